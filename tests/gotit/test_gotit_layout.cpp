// The designs of GotIt's two windows, written out here as the design gives them: the
// area with its play field and side column (pixels), and the settings panel (twips, 15
// to the pixel). Also where the area lies on a screen taller than it.
#include "DesignRows.h"
#include "GotItFixture.h"
#include "TestMain.h"

#include "frame/state/Settings.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"

#include <QTest>
#include <memory>

namespace {
using Unit = DesignRow::Unit;
// These names appear both as rows' own names and as other rows' holders.
constexpr const char* kArea = "Picture_Main_Holder";
constexpr const char* kSide = "Picture_CMD_Holder";
constexpr const char* kBots = "Picture_Holder_Bots_Grootheid";
constexpr const char* kNarrow = "Arial Narrow";
// Colours follow the design's BGR order: 0x00FFFF is yellow, and Fout's 0x0000FF below is red.
constexpr qint64 kYellow = 0x00FFFF;
// The high bit marks a system colour code, the button face, rather than an RGB value.
constexpr qint64 kButtonFace = 0x8000000F;

// In pixels.
QList<DesignRow> gameRows() {
    // Side-column labels share Arial Narrow 12 bold; only the name, place, caption and back colour
    // differ between them.
    const auto label = [](const char* name, QRect place, const char* caption, qint64 back) {
        return DesignRow{.name = name,
                         .holder = kSide,
                         .place = place,
                         .caption = caption,
                         .back = back,
                         .font = kNarrow,
                         .points = 12,
                         .bold = true};
    };
    // Buttons are 116 × 41 at x 2 in the side column. The callers stack them 42 pixels apart from
    // y 538: 538, 580, 622, 664.
    const auto button = [](const char* name, int top, const char* caption, qint64 back, bool italic) {
        return DesignRow{.name = name,
                         .holder = kSide,
                         .place = {2, top, 116, 41},
                         .caption = caption,
                         .back = back,
                         .font = kNarrow,
                         .points = 12,
                         .bold = true,
                         .italic = italic};
    };
    // The rows run from the holder down: the 1280 × 720 area, the play field 4 pixels inside it
    // (1150 wide and hidden in the design), and the side column at x 1152 holding everything else.
    // Label_Aftellen lies over Image_Bots_Grootheid and stays hidden until Start shows it and
    // hides the picture.
    return {
        {.name = kArea, .holder = "Form_Game", .place = {0, 0, 1280, 720}},
        {.name = "PictureDD", .holder = kArea, .place = {4, 4, 1150, 714}, .back = 0x000000, .visible = 0},
        {.name = kSide, .holder = kArea, .place = {1152, 2, 124, 714}, .back = 0x000000},
        {.name = "Picture1", .holder = kSide, .place = {2, 0, 116, 81}, .back = kYellow},
        {.name = "Text_Grootheid",
         .holder = "Picture1",
         .place = {0, 6, 116, 65},
         .caption = "Vermogen",
         .back = kYellow,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "Label_Weergave",
         .holder = kSide,
         .place = {2, 83, 116, 25},
         .caption = "Weergave",
         .back = 0xC0FFFF},
        {.name = kBots, .holder = kSide, .place = {2, 112, 116, 124}, .back = kYellow},
        {.name = "Image_Bots_Grootheid", .holder = kBots, .place = {4, 14, 104, 80}},
        {.name = "Label_Aftellen",
         .holder = kBots,
         .place = {4, 12, 104, 92},
         .caption = "5",
         .back = kYellow,
         .fore = 0x000000,
         .font = kNarrow,
         .points = 57.75,
         .bold = true,
         .visible = 0},
        label("Label_Omschrijving", {2, 236, 115, 25}, "Grootheden", kYellow),
        label("Label_Formule", {2, 260, 115, 25}, "Alles", kYellow),
        {.name = "Label_Naam",
         .holder = kSide,
         .place = {2, 292, 116, 25},
         .caption = "",
         .font = kNarrow,
         .points = 12,
         .bold = true},
        label("Label1", {2, 318, 73, 25}, "Goed ", 0x00FF00),
        label("Label_Goed", {75, 318, 43, 25}, "0", 0x00FF00),
        label("Label2", {2, 342, 73, 25}, "Fout ", 0x0000FF),
        label("Label_Fout", {75, 342, 43, 25}, "0", 0x0000FF),
        label("Label3", {2, 366, 73, 25}, "Snelheid ", 0xFFFFC0),
        label("Label_Snelheid", {75, 366, 43, 25}, "0", 0xFFFFC0),
        label("LabelVerhoging", {2, 391, 73, 25}, "Verhoging ", 0xFFC0FF),
        label("LabelVergrootSnelheidBij", {75, 391, 43, 25}, "-", 0xFFC0FF),
        {.name = "Label_MaxTijd",
         .holder = kSide,
         .place = {2, 422, 116, 25},
         .caption = "Tijd over",
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "Picture_Opschieten", .holder = kSide, .place = {4, 452, 112, 21}},
        label("Label4", {2, 478, 41, 25}, "Tijd ", 0xFFC0FF),
        label("Label_GameTijd", {42, 478, 75, 25}, "", 0xFFC0FF),
        label("Label5", {2, 508, 73, 25}, "FPS", 0xFFC0C0),
        label("Label_FrameRate", {75, 508, 43, 25}, "", 0xFFC0C0),
        button("CMD_Start_Game", 538, "Start Game", kButtonFace, true),
        button("CMD_Help", 580, "Help", 0xC0FFC0, true),
        button("CMD_Settings", 622, "Instellingen", 0xC0E0FF, false),
        button("CMD_Hoofdmenu", 664, "Menu", 0xFFC0C0, true),
    };
}

// In twips.
QList<DesignRow> panelRows() {
    // Twip rows. The panel's outer 4545 × 10770 twips is 303 × 718 pixels at 15 twips to the
    // pixel.
    constexpr const char* holder = "Picture_Holder";
    constexpr qint64 kLightYellow = 0xC0FFFF;
    constexpr qint64 kGrey = 0xE0E0E0;
    // Each frame starts at the same top as the shape behind it, but 120 twips further right, 240
    // narrower and 120 shorter: Shape1 is 4215 × 3495 and Frame1 is 3975 × 3375. The two speed and
    // size captions match the scroll bars' starting values of 1 and 74.
    QList<DesignRow> rows = {
        {.name = holder, .holder = "Form_Settings_GotIt", .place = {30, 45, 4500, 10680}, .back = 0xEAD2AE},
        {.name = "Shape1",
         .holder = holder,
         .place = {120, 120, 4215, 3495},
         .back = kLightYellow,
         .fore = kLightYellow},
        {.name = "Frame1",
         .holder = holder,
         .place = {240, 120, 3975, 3375},
         .caption = "Vakgebied",
         .back = kLightYellow,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "Label_Sel_Hoofdstuk",
         .holder = "Frame1",
         .place = {150, 2400, 3735, 375},
         .caption = "Selecteer een hoofdstuk.",
         .back = 0x80FFFF,
         .font = kNarrow,
         .points = 12,
         .bold = true,
         .visible = 0},
        {.name = "Combo_Hoofdstuk",
         .holder = "Frame1",
         .place = {120, 2880, 3735, 360},
         .font = kNarrow,
         .points = 9.75,
         .bold = true,
         .visible = 0},
        {.name = "Shape2",
         .holder = holder,
         .place = {120, 6480, 4215, 2535},
         .back = kGrey,
         .fore = 0xFFC0C0},
        {.name = "Frame4",
         .holder = holder,
         .place = {240, 6480, 3975, 2415},
         .caption = "Moeilijkheidsgraad",
         .back = kGrey,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "Frame_Snelheid",
         .holder = "Frame4",
         .place = {120, 360, 1935, 855},
         .caption = "Snelheid = 1 ",
         .back = kGrey,
         .font = kNarrow,
         .points = 9.75,
         .bold = true},
        {.name = "HScroll_Snelheid", .holder = "Frame_Snelheid", .place = {120, 360, 1575, 375}},
        {.name = "Frame_Grootte",
         .holder = "Frame4",
         .place = {120, 1380, 1935, 855},
         .caption = "Grootte = 74 ",
         .back = kGrey,
         .font = kNarrow,
         .points = 9.75,
         .bold = true},
        {.name = "Hschroll_Grootte", .holder = "Frame_Grootte", .place = {120, 360, 1575, 375}},
        {.name = "Frame8",
         .holder = "Frame4",
         .place = {2160, 360, 1695, 1935},
         .caption = "Grootte ",
         .back = kGrey,
         .font = kNarrow,
         .points = 9.75,
         .bold = true},
        {.name = "Picture_Holder_Sprite",
         .holder = "Frame8",
         .place = {60, 240, 1560, 1560},
         .back = 0x000000},
        {.name = "Image_Voorbeeld", .holder = "Picture_Holder_Sprite", .place = {0, 0, 1500, 1500}},
        {.name = "Shape4",
         .holder = holder,
         .place = {120, 9120, 4215, 1455},
         .back = kButtonFace,
         .fore = 0xFFC0C0},
        {.name = "Frame5", .holder = holder, .place = {240, 9120, 3975, 1335}, .caption = ""},
        {.name = "CMD_Toon_Lijst_Onderdelen",
         .holder = "Frame5",
         .place = {240, 225, 3465, 435},
         .caption = "Toon Onderdelen",
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "CMD_Help",
         .holder = "Frame5",
         .place = {210, 720, 1740, 495},
         .caption = "Help",
         .back = 0xC0FFC0,
         .font = kNarrow,
         .points = 12},
        {.name = "CMD_OK",
         .holder = "Frame5",
         .place = {1950, 720, 1740, 495},
         .caption = "OK",
         .back = 0xFFC0C0,
         .font = kNarrow,
         .points = 12},
    };
    // The sound frame is the same on every game's panel.
    return rows << gamePanelSoundRows();
}
} // namespace

// init builds a fresh fixture and a 1280 × 720 stage before every slot and data row, and cleanup
// drops them, so each check sees the windows as their load leaves them.
class TestGotItLayout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutOfTheGame_data();
    void layoutOfTheGame();
    void layoutOfThePanel_data();
    void layoutOfThePanel();
    void subjectButtons();
    void scrollBars();
    void areaOnTheScreen_data();
    void areaOnTheScreen();

private:
    // Both windows as the game window's load leaves them, before any visit.
    std::unique_ptr<GotItFixture> m_f;
};

void TestGotItLayout::init() {
    m_f = std::make_unique<GotItFixture>();
    // This is the design's own screen size, so the area lies at 0,0 unless a test shows a
    // different stage.
    showStageOn(QSize(1280, 720));
}

void TestGotItLayout::cleanup() {
    m_f.reset();
}

// One data row per design row; the test fetches only the row's index and rebuilds the list to find
// it.
void TestGotItLayout::layoutOfTheGame_data() {
    addDesignRows(gameRows());
}

void TestGotItLayout::layoutOfTheGame() {
    QFETCH(int, row);
    checkDesignRow(m_f->game(), gameRows().at(row), Unit::Pixels);
}

void TestGotItLayout::layoutOfThePanel_data() {
    addDesignRows(panelRows());
}

void TestGotItLayout::layoutOfThePanel() {
    QFETCH(int, row);
    checkDesignRow(m_f->panel(), panelRows().at(row), Unit::Twips);
    // The panel's outer size, in twips, is checked on every row as well.
    QCOMPARE(m_f->panel()->Width(), 4545);
    QCOMPARE(m_f->panel()->Height(), 10770);
}

// The eleven subject buttons form two columns at x 150 and x 2040, in rows 330 twips apart
// starting at 360, each 1770 × 330 twips. All are graphical, and only button 1 starts selected.
void TestGotItLayout::subjectButtons() {
    struct Button {
        int index;
        const char* caption;
        QPoint place;
    };
    // "&&" shows a single ampersand, because a lone "&" marks a shortcut letter.
    const Button buttons[] = {
        {1, "Fma UIR PUI", {150, 360}},   {2, "Natuurkunde", {150, 690}},
        {3, "Elektro", {150, 1020}},      {4, "Engels", {2040, 360}},
        {5, "Duits", {2040, 690}},        {6, "Pneumatiek", {150, 1350}},
        {7, "Metaal", {150, 1680}},       {8, "Foto's", {2040, 2010}},
        {9, "Biologie", {2040, 1020}},    {10, "Voeding && Gezondheid", {2040, 1350}},
        {11, "Technologie", {150, 2010}},
    };
    Form_Settings_GotIt* p = m_f->panel();
    for (const Button& b : buttons) {
        // The row name carries the button's index in brackets.
        const QByteArray name = QStringLiteral("Option_Grootheden(%1)").arg(b.index).toLatin1();
        checkDesignRow(p,
                       {.name = name.constData(),
                        .holder = "Frame1",
                        .place = QRect(b.place, QSize(1770, 330)),
                        .caption = b.caption,
                        .font = kNarrow,
                        .points = 9.75},
                       Unit::Twips);
        // Option_Grootheden is indexed by the 1-based button number directly.
        QVERIFY(p->Option_Grootheden[std::size_t(b.index)]->isGraphical());
        QCOMPARE(p->Option_Grootheden[std::size_t(b.index)]->Value(), b.index == 1);
    }
}

// Each bar's design values in the order checkDesignBar takes them. The speed bar's 1 to 50 matches
// raisedSpeed's top of 50.
void TestGotItLayout::scrollBars() {
    const Form_Settings_GotIt* p = m_f->panel();
    checkDesignBar(p->findChild<VbScrollBar*>("VScroll_Wav"), {0, 63, 1, 1, 15});
    checkDesignBar(p->findChild<VbScrollBar*>("VScroll_Volume_Midi"), {0, 50, 1, 10, 10});
    checkDesignBar(p->findChild<VbScrollBar*>("HScroll_Snelheid"), {1, 50, 1, 4, 1});
    checkDesignBar(p->findChild<VbScrollBar*>("Hschroll_Grootte"), {10, 150, 2, 10, 74});
}

// On a 768-pixel screen the 720-high area is centred at (768 - 720) / 2 = 24, and the play field 4
// pixels inside it follows to 28.
void TestGotItLayout::areaOnTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("area");
    QTest::addColumn<QPoint>("field");
    QTest::addRow("1280 x 720") << QSize(1280, 720) << QPoint(0, 0) << QPoint(4, 4);
    QTest::addRow("1280 x 768") << QSize(1280, 768) << QPoint(0, 24) << QPoint(4, 28);
}

// The 1280 x 720 area lies in the middle of the maximised window; the play field 4
// pixels inside its corner, the parts frame first under the area and then, once the
// panel is loaded, just above the window; the panel's top 2 pixels below the area's.
void TestGotItLayout::areaOnTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(QPoint, area);
    QFETCH(QPoint, field);
    // Shows the stage again at this row's size, in place of init's 1280 × 720.
    showStageOn(screen);
    Form_Game* g = m_f->game();
    QCOMPARE(g->ScreenWidth, screen.width());
    QCOMPARE(g->ScreenHeight, screen.height());
    QCOMPARE(g->Picture_Main_Holder()->geometry(), QRect(area, QSize(1280, 720)));
    QCOMPARE(g->PictureDD->mapTo(g, QPoint(0, 0)), field);
    // Before the visit, the parts frame waits just under the area, at the area's top + 720.
    QCOMPARE(g->Frame_Onderdelen->pos(), QPoint(0, area.y() + 720));
    // Inside a visit the area and field stay put. The panel's Top in twips is the area's top × 15
    // + 30 (24 gives 390), and the parts frame sits its full height above the window. Menu ends
    // the visit.
    m_f->visit([&] {
        QCOMPARE(g->Picture_Main_Holder()->pos(), area);
        QCOMPARE(g->PictureDD->mapTo(g, QPoint(0, 0)), field);
        QCOMPARE(m_f->panel()->Top(), double(area.y() * 15 + 30));
        QCOMPARE(g->Frame_Onderdelen->y(), -g->Frame_Onderdelen->height());
        g->CMD_Hoofdmenu_Click();
    });
}

OVANTA_TEST_MAIN(TestGotItLayout)
#include "test_gotit_layout.moc"

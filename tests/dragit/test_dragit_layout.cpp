// The designs of DragIt's two windows, written out here as the design gives them
// (places in twips, 15 to the pixel): every control in its holder, at its place, with
// its caption, colours, font and first state.
#include "DesignRows.h"
#include "DragItScreens.h"
#include "TestMain.h"

#include <QTest>
#include <memory>

namespace {
using Unit = DesignRow::Unit;
// Holder of the board's pictures, captions, list names, headings and side panel; every row naming
// it as holder expects that control as the parent.
constexpr const char* kMain = "Picture_Main_Holder";
// The side panel, itself held by kMain; rows held here give places measured from the panel's
// corner, not from the board's.
constexpr const char* kSide = "Picture1";
// The extra-information window; its own row carries no place, so its size is checked in scrollBars
// instead.
constexpr const char* kShow = "Picture_Show";
constexpr const char* kNarrow = "Arial Narrow";
constexpr const char* kComic = "Comic Sans MS";
// Colours used by many rows; kRest is the back of every caption, list name and heading, and kGroen
// recurs as back and as fore colour.
constexpr qint64 kRest = 0xC0FFFF;
constexpr qint64 kGroen = 0x78D10C;
constexpr qint64 kButtonFace = 0x8000000F;

// Builds the expected rows of Form_DragIt. It is called once by the _data slot and again for every
// data row, and each data row only carries an index into this list, so the order and contents must
// come out identical on every call.
QList<DesignRow> boardRows() {
    // Index i of each table is element i + 1 of its control array: pictures[0] is
    // Image_Afbeeldingen(1).
    static const char* const pictures[] = {
        "Image_Afbeeldingen(1)",  "Image_Afbeeldingen(2)",  "Image_Afbeeldingen(3)",
        "Image_Afbeeldingen(4)",  "Image_Afbeeldingen(5)",  "Image_Afbeeldingen(6)",
        "Image_Afbeeldingen(7)",  "Image_Afbeeldingen(8)",  "Image_Afbeeldingen(9)",
        "Image_Afbeeldingen(10)", "Image_Afbeeldingen(11)", "Image_Afbeeldingen(12)",
        "Image_Afbeeldingen(13)", "Image_Afbeeldingen(14)", "Image_Afbeeldingen(15)"};
    static const char* const captions[] = {
        "Text_Naam_Afbeelding(1)",  "Text_Naam_Afbeelding(2)",  "Text_Naam_Afbeelding(3)",
        "Text_Naam_Afbeelding(4)",  "Text_Naam_Afbeelding(5)",  "Text_Naam_Afbeelding(6)",
        "Text_Naam_Afbeelding(7)",  "Text_Naam_Afbeelding(8)",  "Text_Naam_Afbeelding(9)",
        "Text_Naam_Afbeelding(10)", "Text_Naam_Afbeelding(11)", "Text_Naam_Afbeelding(12)",
        "Text_Naam_Afbeelding(13)", "Text_Naam_Afbeelding(14)", "Text_Naam_Afbeelding(15)"};
    static const char* const names[] = {
        "Text_Lijst_Naam_Afbeelding(1)",  "Text_Lijst_Naam_Afbeelding(2)",  "Text_Lijst_Naam_Afbeelding(3)",
        "Text_Lijst_Naam_Afbeelding(4)",  "Text_Lijst_Naam_Afbeelding(5)",  "Text_Lijst_Naam_Afbeelding(6)",
        "Text_Lijst_Naam_Afbeelding(7)",  "Text_Lijst_Naam_Afbeelding(8)",  "Text_Lijst_Naam_Afbeelding(9)",
        "Text_Lijst_Naam_Afbeelding(10)", "Text_Lijst_Naam_Afbeelding(11)", "Text_Lijst_Naam_Afbeelding(12)",
        "Text_Lijst_Naam_Afbeelding(13)", "Text_Lijst_Naam_Afbeelding(14)", "Text_Lijst_Naam_Afbeelding(15)"};
    // The pictures in rows of five: columns at these lefts, rows at these tops (the
    // fifth picture 30 twips lower), each caption under its picture.
    const int lefts[] = {4050, 6570, 9090, 11610, 14130};
    // One top per row of five pictures, chosen by row = i / 5.
    const int pictureTops[] = {1320, 4440, 7560};
    // Each caption top is its picture's top plus the picture's 2400 twips of height (1320 + 2400 =
    // 3720), so the caption touches the picture's lower edge.
    const int captionTops[] = {3720, 6840, 9960};
    // One top per list name, indexed by i itself and not by row; the names form a single column
    // beside the pictures.
    const int nameTops[] = {1290, 1920, 2520, 3120, 3720, 4350, 4980, 5610,
                            6240, 6840, 7470, 8100, 8730, 9360, 9960};

    // Loop rows come first, three per picture in the order picture, caption, name, so rows 0 to 44
    // are these and the fixed rows start at 45.
    QList<DesignRow> rows;
    for (int i = 0; i < 15; ++i) {
        // Example: i = 7 gives col 2 and row 1, so the picture sits at left 9090, top 4440, and
        // its caption at top 6840.
        const int col = i % 5, row = i / 5;
        // Picture rows set only a name, holder and place; every other field keeps DesignRow's
        // default.
        rows << DesignRow{.name = pictures[i],
                          .holder = kMain,
                          .place = {lefts[col], i == 4 ? 1350 : pictureTops[row], 2400, 2400}};
        rows << DesignRow{.name = captions[i],
                          .holder = kMain,
                          .place = {lefts[col], captionTops[row], 2400, 420},
                          .back = kRest,
                          .fore = 0x404040,
                          .font = kNarrow,
                          .points = 12,
                          .bold = true};
        // The first and fifth list names sit 30 twips further right (90) than the other thirteen
        // (60); width and height are the same for all.
        rows << DesignRow{.name = names[i],
                          .holder = kMain,
                          .place = {i == 0 || i == 4 ? 90 : 60, nameTops[i], 3825, 405},
                          .back = kRest,
                          .fore = 0x000000,
                          .font = "Arial",
                          .points = 12,
                          .bold = true};
    }
    // Thirty-eight fixed rows follow the loop, 83 in all. The headings span the name column and
    // the picture columns; Shape_Markeer starts hidden; the side panel begins at 16650, right of
    // the last column's edge at 14130 + 2400 = 16530. Picture_Show's holder is the window
    // Form_DragIt itself, and its Frame1 is a different control from the settings panel's Frame1.
    rows << QList<DesignRow>{
        {.name = "Label_Kop(2)",
         .holder = kMain,
         .place = {60, 240, 3825, 735},
         .caption = "Naam",
         .back = kRest,
         .fore = 0x808080,
         .font = kNarrow,
         .points = 27.75,
         .bold = true},
        {.name = "Label_Kop(1)",
         .holder = kMain,
         .place = {4050, 240, 12465, 735},
         .caption = "Sleep de naam naar de juiste afbeelding.",
         .back = kRest,
         .fore = 0x808080,
         .font = kNarrow,
         .points = 27.75,
         .bold = true},
        {.name = "Shape_Markeer",
         .holder = kMain,
         .place = {6450, 4260, 2640, 3135},
         .back = kGroen,
         .visible = 0},

        // The side panel.
        {.name = kSide, .holder = kMain, .place = {16650, 15, 2535, 10740}, .back = 0x000000},
        {.name = "Label_Goed",
         .holder = kSide,
         .place = {1125, 5160, 1320, 375},
         .caption = "0",
         .back = 0x80FF80},
        {.name = "Label_Fout",
         .holder = kSide,
         .place = {1125, 5520, 1320, 375},
         .caption = "0",
         .back = 0x8080FF},
        {.name = "Label_Omschrijving",
         .holder = kSide,
         .place = {0, 3885, 2460, 405},
         .caption = "Leesplankje",
         .back = kGroen},
        {.name = "Label_Formule",
         .holder = kSide,
         .place = {0, 4290, 2460, 735},
         .caption = "Aap Noot Mies",
         .back = kGroen},
        {.name = "CMD_Start_Game",
         .holder = kSide,
         .place = {30, 7800, 2400, 615},
         .caption = "Start Game",
         .enabled = 0},
        {.name = "CMD_Leesplakje",
         .holder = kSide,
         .place = {30, 7080, 2400, 615},
         .caption = "Heden",
         .back = 0xC0E0FF,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "CMD_Help",
         .holder = kSide,
         .place = {30, 8520, 2400, 615},
         .caption = "Help",
         .back = 0xC0FFC0,
         .font = kNarrow,
         .points = 12,
         .bold = true,
         .italic = true},
        {.name = "CMD_Settings",
         .holder = kSide,
         .place = {30, 9240, 2400, 615},
         .caption = "Instellingen",
         .back = 0xC0E0FF,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "CMD_Hoofdmenu",
         .holder = kSide,
         .place = {30, 9960, 2400, 615},
         .caption = "Menu",
         .back = 0xFFC0C0,
         .font = kNarrow,
         .points = 12,
         .bold = true,
         .italic = true},
        {.name = "Picture_Holder_Bots_Grootheid",
         .holder = kSide,
         .place = {0, 1215, 2460, 2460},
         .back = kGroen},
        {.name = "Image_Over_Grootheid",
         .holder = "Picture_Holder_Bots_Grootheid",
         .place = {0, 0, 2400, 2400}},
        {.name = "Picture2", .holder = kSide, .place = {0, 0, 2460, 1215}, .back = kGroen},
        {.name = "Text_Grootheid",
         .holder = "Picture2",
         .place = {15, 120, 2355, 915},
         .back = kGroen,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "Option_Uitspraak_herkenning(1)",
         .holder = kSide,
         .place = {30, 6120, 2400, 495},
         .caption = "Spreek het uit",
         .back = 0x000000,
         .fore = kGroen,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "Option_Uitspraak_herkenning(2)",
         .holder = kSide,
         .place = {30, 6480, 2400, 495},
         .caption = "Het geluid van.",
         .back = 0x000000,
         .fore = kGroen,
         .font = kNarrow,
         .points = 12,
         .bold = true},

        // The extra-information window; its own place follows the play area.
        {.name = kShow, .holder = "Form_DragIt", .back = 0x400000, .visible = 0},
        {.name = "Text1",
         .holder = kShow,
         .place = {0, 0, 9315, 375},
         .caption = "             Extra info",
         .back = kGroen,
         .fore = 0x000000,
         .font = kComic,
         .points = 12,
         .bold = true,
         .enabled = 0},
        {.name = "Command_Cross",
         .holder = kShow,
         .place = {8610, 30, 645, 315},
         .caption = "X",
         .back = 0x0000FF,
         .font = kComic,
         .points = 11.25,
         .bold = true},
        {.name = "Picture3", .holder = kShow, .place = {75, 465, 5550, 5550}, .back = 0xFFFFFF},
        {.name = "Image_Show", .holder = "Picture3", .place = {150, 120, 5250, 5250}},
        {.name = "Label_Beschrijving",
         .holder = kShow,
         .place = {75, 6015, 5550, 465},
         .back = 0xFFFFFF,
         .fore = 0x000000,
         .font = kComic,
         .points = 12,
         .bold = true},
        {.name = "Picture4", .holder = kShow, .place = {5775, 465, 3450, 3450}, .back = 0xFFFFFF},
        {.name = "Image_Symbool", .holder = "Picture4", .place = {120, 120, 3150, 3150}},
        {.name = "Label_Symbool",
         .holder = kShow,
         .place = {5775, 3915, 3450, 345},
         .caption = "Symbool",
         .font = kComic,
         .points = 9.75,
         .bold = true},
        {.name = "Frame1", .holder = kShow, .place = {5775, 4245, 3450, 1785}, .back = 0x000000},
        {.name = "CMD_Info",
         .holder = "Frame1",
         .place = {330, 270, 2745, 600},
         .caption = "Open de Bron op internet",
         .back = 0xC0E0FF,
         .font = kComic,
         .points = 9.75,
         .bold = true,
         .enabled = 0},
        {.name = "CMD_Hide",
         .holder = "Frame1",
         .place = {330, 1020, 2745, 600},
         .caption = "Verberg dit venster.",
         .back = 0xFFC0C0,
         .font = kComic,
         .points = 9.75,
         .bold = true},
        {.name = "Frame_Animatie", .holder = kShow, .place = {5775, 6150, 3435, 345}},
        {.name = "CMD_Vorige",
         .holder = "Frame_Animatie",
         .place = {0, 0, 375, 345},
         .caption = "<",
         .font = kComic,
         .points = 9.75,
         .bold = true},
        {.name = "CMD_Auto_Volgende",
         .holder = "Frame_Animatie",
         .place = {360, 0, 1665, 345},
         .caption = "Auto volgende",
         .back = 0x80FF80,
         .font = kComic,
         .points = 9.75,
         .bold = true},
        {.name = "CMD_Volgende",
         .holder = "Frame_Animatie",
         .place = {2010, 0, 375, 345},
         .caption = ">",
         .font = kComic,
         .points = 9.75,
         .bold = true},
        {.name = "HScroll_Animatie_Snelheid", .holder = "Frame_Animatie", .place = {2415, 0, 1035, 345}},
        {.name = "Picture5", .holder = kShow, .place = {75, 6585, 9105, 3735}, .back = 0xFFFFFF},
        {.name = "Text_Info",
         .holder = "Picture5",
         .place = {180, 90, 8880, 3435},
         .back = 0xFFFFFF,
         .fore = 0x800000,
         .font = kComic,
         .points = 12},
    };
    // The list is rebuilt on each call; nothing caches it, so a changed row takes effect for both
    // the _data slot and the check.
    return rows;
}

// Builds the expected rows of Form_Settings_DragIt: ten rows of its own, then the shared sound
// rows appended, so the sound rows' indexes start at 10.
QList<DesignRow> panelRows() {
    // Used both as the first row's name and as the holder of the rows that follow it.
    constexpr const char* holder = "Picture_Holder";
    // Label_Sel_Hoofdstuk and Combo_Hoofdstuk start hidden; the subject choice shows them. The
    // eleven subject options inside Frame1 are not rows here; subjectOptions checks them.
    QList<DesignRow> rows = {
        {.name = holder, .holder = "Form_Settings_DragIt", .place = {30, 45, 4500, 10740}, .back = 0xEAD2AE},
        {.name = "Shape1", .holder = holder, .place = {120, 120, 4215, 3495}, .back = kRest, .fore = kRest},
        {.name = "Frame1",
         .holder = holder,
         .place = {270, 120, 3975, 3375},
         .caption = "Vakgebied",
         .back = kRest,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "Label_Sel_Hoofdstuk",
         .holder = "Frame1",
         .place = {120, 2400, 3735, 375},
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
        {.name = "Label2",
         .holder = holder,
         .place = {120, 6960, 4215, 375},
         .caption = "DragIt",
         .font = kNarrow,
         .points = 15.75,
         .bold = true},
        {.name = "Shape4",
         .holder = holder,
         .place = {120, 9570, 4215, 975},
         .back = kButtonFace,
         .fore = 0xFFC0C0},
        {.name = "Frame3",
         .holder = holder,
         .place = {240, 9600, 3975, 855},
         .caption = "",
         .font = kNarrow,
         .points = 12},
        {.name = "CMD_Help",
         .holder = "Frame3",
         .place = {210, 240, 1740, 495},
         .caption = "Help",
         .back = 0xC0FFC0,
         .font = kNarrow,
         .points = 12},
        {.name = "CMD_OK",
         .holder = "Frame3",
         .place = {1950, 240, 1740, 495},
         .caption = "OK",
         .back = 0xFFC0C0,
         .font = kNarrow,
         .points = 12},
    };
    // The sound frame is the same on every game's panel.
    return rows << gamePanelSoundRows();
}
} // namespace

// QTest runs the slots in declaration order, between initTestCase and cleanupTestCase, so every
// layout check reads the same pair of windows.
class TestDragItLayout : public QObject {
    Q_OBJECT
private slots:
    // Makes the windows once, before any data or test slot runs.
    void initTestCase();
    // Destroys the windows after the last test slot.
    void cleanupTestCase();
    // Adds one data row per DesignRow through addDesignRows; the fetched column is the int "row",
    // an index into boardRows.
    void layoutOfTheBoard_data();
    void layoutOfTheBoard();
    void layoutOfThePanel_data();
    void layoutOfThePanel();
    void subjectOptions();
    void scrollBars();

private:
    // One pair of windows, as designed, for every row: nothing here changes them.
    std::unique_ptr<DragItScreens> m_screens;
};

void TestDragItLayout::initTestCase() {
    m_screens = std::make_unique<DragItScreens>();
}

void TestDragItLayout::cleanupTestCase() {
    m_screens.reset();
}

void TestDragItLayout::layoutOfTheBoard_data() {
    addDesignRows(boardRows());
}

// Looks the row up again by index and compares the board's control with it, converting design
// twips to pixels.
void TestDragItLayout::layoutOfTheBoard() {
    QFETCH(int, row);
    checkDesignRow(m_screens->w(), boardRows().at(row), Unit::Twips);
}

void TestDragItLayout::layoutOfThePanel_data() {
    // Same scheme as the board, against panelRows.
    addDesignRows(panelRows());
}

void TestDragItLayout::layoutOfThePanel() {
    QFETCH(int, row);
    // The panel is compared as made and never activated, so hidden rows such as Combo_Hoofdstuk
    // are still checked as hidden.
    checkDesignRow(m_screens->panel(), panelRows().at(row), Unit::Twips);
}

// The subject options are a control array numbered from 1, so option i pairs with captions[i - 1]
// and places[i - 1].
void TestDragItLayout::subjectOptions() {
    Form_Settings_DragIt* p = m_screens->panel();
    // The doubled ampersand is how a Qt button text shows one literal "&" rather than a mnemonic
    // marker.
    const QStringList captions = {
        "Leesplankje", "Natuurkunde", "Elektro", "Engels",   "Duits",
        "Pneumatiek",  "Metaal",      "Foto's",  "Biologie", "Voeding && Gezondheid",
        "Technologie"};
    // Left and top of each option in Frame1, in twips. They are not a regular grid: option 8 sits
    // at 2070 and option 9 at 2100, while 4 and 5 sit at 2115.
    const QList<QPoint> places = {{120, 360},   {120, 690},   {120, 1020}, {2115, 360},
                                  {2115, 690},  {120, 1350},  {120, 1650}, {2070, 1980},
                                  {2100, 1020}, {2100, 1350}, {120, 1980}};
    // Checks caption, place, parent and the graphical style for each of the eleven options.
    for (int i = 1; i <= 11; ++i) {
        VbOption* o = p->Option_Grootheden(i);
        QCOMPARE(o->text(), captions[i - 1]);
        // Every option is 1770 by 330 twips, which at 15 twips to the pixel is 118 by 22 pixels.
        QCOMPARE(o->geometry(), designPixels(QRect(places[i - 1], QSize(1770, 330)), Unit::Twips));
        QCOMPARE(o->parentWidget()->objectName(), QStringLiteral("Frame1"));
        QVERIFY(o->isGraphical());
    }
    // Option 1 is selected at design and option 8 is disabled at design.
    QVERIFY(p->Option_Grootheden(1)->Value());
    QVERIFY(!p->Option_Grootheden(8)->isEnabled());
    // The form's own size in twips, larger than Picture_Holder's 4500 by 10740 placed at 30, 45.
    QCOMPARE(p->Width(), 4545);
    QCOMPARE(p->Height(), 10800);
    // The board's two options are plain ones, the first selected.
    QVERIFY(!m_screens->w()->Option_Uitspraak_herkenning(1)->isGraphical());
    QVERIFY(m_screens->w()->Option_Uitspraak_herkenning(1)->Value());
    QVERIFY(!m_screens->w()->Option_Uitspraak_herkenning(2)->Value());
}

// Ranges, steps and first values of the bars, and the timer the speed bar sets.
void TestDragItLayout::scrollBars() {
    // Both windows are read through const pointers; nothing here changes the shared windows.
    const Form_DragIt* w = m_screens->w();
    const Form_Settings_DragIt* p = m_screens->panel();
    // Five design values per bar, compared by checkDesignBar; the speed bar's last value, 2000,
    // reappears as the timer's interval.
    checkDesignBar(w->HScroll_Animatie_Snelheid, {500, 5000, 100, 500, 2000});
    // The sound bars come from gamePanelSoundRows, so they are found by object name rather than
    // through a member.
    checkDesignBar(p->findChild<VbScrollBar*>("VScroll_Wav"), {0, 63, 1, 1, 15});
    checkDesignBar(p->findChild<VbScrollBar*>("VScroll_Volume_Midi"), {0, 50, 1, 10, 10});
    // The animation timer starts stopped, with the interval the speed bar starts at.
    QVERIFY(!w->Timer_animatie->Enabled());
    QCOMPARE(w->Timer_animatie->Interval(), 2000);
    // Only the size is compared, because Picture_Show's position follows the play area and its
    // design row gives no place.
    QCOMPARE(w->Picture_Show->size(), designPixels(QRect(0, 0, 9315, 10425), Unit::Twips).size());
}

OVANTA_TEST_MAIN(TestDragItLayout)
#include "test_dragit_layout.moc"

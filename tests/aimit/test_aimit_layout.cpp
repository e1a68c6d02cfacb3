// The designs of AimIt's two windows, written out here as the design gives them (places
// in pixels; the panel's own size in twips, 15 to the pixel): every control in its
// holder, at its place, with its caption, colours, font and first state as the window's
// load leaves them.
#include "AimTesting.h"
#include "DesignRows.h"
#include "TestMain.h"

#include <QTest>
#include <memory>

namespace {
using Unit = DesignRow::Unit;
// Object names of the play area, the right-hand column and the panel's holder, used as the holder
// of most rows below.
constexpr const char* kArea = "Picture_Main_Holder";
constexpr const char* kColumn = "Picture3";
constexpr const char* kPanel = "Picture_Holder";
// The face most captions use; the point sizes given beside it are 9.75, 11.25, 12 and 15.75.
constexpr const char* kNarrow = "Arial Narrow";
// Colour values as the design gives them; lines() casts them to quint32 to compare with a
// control's colour.
constexpr qint64 kRed = 0x0000FF;
constexpr qint64 kDarkBlue = 0x800000;
constexpr qint64 kField = 0xE5CCBC;
constexpr qint64 kYellow = 0x00FFFF;
constexpr qint64 kWhite = 0xFFFFFF;
constexpr qint64 kBlack = 0x000000;
constexpr qint64 kGrey = 0xE0E0E0;
constexpr qint64 kButtonFace = 0x8000000F;

// The game window, in pixels of the play area.
QList<DesignRow> gameRows() {
    // Each small factory fills only the fields its kind of control sets in the design; fields it
    // leaves out keep DesignRow's own initial values.
    const auto shape = [](const char* name, QRect place, qint64 colour) {
        return DesignRow{.name = name, .holder = kArea, .place = place, .back = colour};
    };
    const auto holder = [](const char* name, QPoint at) {
        // The four picture holders are 140 pixels square and white; only their top-left corners
        // differ.
        return DesignRow{.name = name, .holder = kArea, .place = {at, QSize(140, 140)}, .back = kWhite};
    };
    const auto image = [](const char* name, const char* holder) {
        // Each image lies two pixels up and left inside its holder and is as large as the holder
        // itself.
        return DesignRow{.name = name, .holder = holder, .place = {-2, -2, 140, 140}};
    };
    const auto shotLabel = [](const char* name, QRect place) {
        // The two shot labels are empty at load, in bold Arial Narrow at 15.75 points on the play
        // area's colour.
        return DesignRow{.name = name,
                         .holder = kArea,
                         .place = place,
                         .caption = "",
                         .back = kField,
                         .fore = kBlack,
                         .font = kNarrow,
                         .points = 15.75,
                         .bold = true};
    };
    const auto label = [](const char* name, QRect place, const char* caption) {
        return DesignRow{.name = name,
                         .holder = kColumn,
                         .place = place,
                         .caption = caption,
                         .back = kYellow,
                         .font = kNarrow,
                         .points = 12,
                         .bold = true};
    };
    // The count labels and column buttons name no font here; boldAndItalic checks their style
    // separately.
    const auto count = [](const char* name, QRect place, const char* caption, qint64 back) {
        return DesignRow{.name = name, .holder = kColumn, .place = place, .caption = caption, .back = back};
    };
    // Every column button is 116 by 41 at x 2; they stand 48 pixels apart, at 568, 616 and 664.
    const auto button = [](const char* name, int top, const char* caption, qint64 back) {
        return DesignRow{
            .name = name, .holder = kColumn, .place = {2, top, 116, 41}, .caption = caption, .back = back};
    };
    // Each entry's index in this list is the row number layoutOfTheGame looks up again. Negative
    // places put part of a shape outside the play area; for example, Shape10 spans x -248 to 241.
    QList<DesignRow> rows = {
        {.name = kArea, .holder = "Form_AimIt", .place = {0, 0, 1280, 720}, .back = kField},
        shape("Shape1", {0, 0, 335, 200}, kRed),
        shape("Shape10", {-248, 130, 489, 441}, kRed),
        shape("Shape4", {-320, 525, 650, 350}, kRed),
        shape("Shape5", {312, 672, 268, 49}, kRed),
        shape("Shape2", {817, 0, 335, 200}, kDarkBlue),
        shape("Shape9", {912, 130, 489, 441}, kDarkBlue),
        shape("Shape3", {824, 525, 650, 350}, kDarkBlue),
        shape("Shape8", {578, 672, 268, 49}, kDarkBlue),
        shape("Shape7", {-196, 162, 393, 380}, kField),
        shape("Shape6", {956, 162, 393, 380}, kField),
        {.name = "Image_Boog_Links", .holder = kArea, .place = {0, 171, 179, 360}},
        {.name = "Image_Boog_Rechts", .holder = kArea, .place = {976, 171, 179, 360}},
        // The designed captions " Naam Links " and " Naam Rechts " never show.
        shotLabel("Label_Shot_Links", {0, 160, 320, 28}),
        shotLabel("Label_Shot_Rechts", {832, 160, 320, 28}),
        holder("Picture1", {16, 8}),
        image("Image_Links_Shoot", "Picture1"),
        holder("Picture2", {1000, 8}),
        image("Image_Rechts_Shoot", "Picture2"),
        holder("Picture_Shape_Holder_Links", {176, 8}),
        image("Image_Links", "Picture_Shape_Holder_Links"),
        holder("Picture_Shape_Holder_Rechts", {840, 8}),
        image("Image_Rechts", "Picture_Shape_Holder_Rechts"),
        {.name = "Frame2", .holder = kArea, .place = {0, 576, 209, 145}, .back = kGrey},
        {.name = "Frame1", .holder = kArea, .place = {944, 576, 209, 153}, .back = kGrey},
        {.name = "VScroll_Links", .holder = "Frame2", .place = {8, 8, 25, 121}},
        {.name = "VScroll_Rechts", .holder = "Frame1", .place = {176, 8, 25, 121}},
        {.name = "CMD_Fire_Links", .holder = "Frame2", .place = {44, 8, 153, 129}, .back = 0x8080FF},
        {.name = "CMD_Fire_Rechts", .holder = "Frame1", .place = {12, 8, 153, 129}, .back = 0xFF8080},
        {.name = "CMD_Reset",
         .holder = kArea,
         .place = {344, 624, 465, 41},
         .caption = "Reset",
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = kColumn, .holder = kArea, .place = {1152, 0, 124, 716}, .back = kBlack},
        {.name = "Picture4", .holder = kColumn, .place = {2, 2, 116, 81}, .back = kYellow},
        {.name = "Text_Grootheid",
         .holder = "Picture4",
         .place = {0, 8, 116, 65},
         .caption = "",
         .back = kYellow,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "Picture_Holder_Bots_Grootheid",
         .holder = kColumn,
         .place = {2, 88, 116, 152},
         .back = kYellow},
        {.name = "Image_Over_Grootheid",
         .holder = "Picture_Holder_Bots_Grootheid",
         .place = {4, 24, 104, 104}},
        label("Label_Omschrijving", {2, 248, 115, 25}, "Test"),
        label("Label_Formule", {2, 272, 115, 57}, "Engels"),
        count("Label1", {2, 336, 73, 25}, "Goed ", 0x00FF00),
        count("Label_Goed", {75, 336, 43, 25}, "0", 0x00FF00),
        count("Label2", {2, 360, 73, 25}, "Fout ", kRed),
        count("Label_Fout", {75, 360, 43, 25}, "0", kRed),
        {.name = "CMD_Start_Game",
         .holder = kColumn,
         .place = {2, 520, 116, 41},
         .caption = "Start Game",
         .font = kNarrow,
         .points = 12,
         .bold = true,
         .italic = true,
         .enabled = 0},
        button("CMD_Help", 568, "Help", 0xC0FFC0),
        button("CMD_Settings", 616, "Instellingen", 0xC0E0FF),
        button("CMD_Hoofdmenu", 664, "Menu", 0xFFC0C0),
    };
    // String literals, so each row's name stays valid after the loop; a name built inside the loop
    // would have nowhere to live.
    static const char* const boxes[] = {
        "Text_Lijst_Namen(1)",  "Text_Lijst_Namen(2)",  "Text_Lijst_Namen(3)",  "Text_Lijst_Namen(4)",
        "Text_Lijst_Namen(5)",  "Text_Lijst_Namen(6)",  "Text_Lijst_Namen(7)",  "Text_Lijst_Namen(8)",
        "Text_Lijst_Namen(9)",  "Text_Lijst_Namen(10)", "Text_Lijst_Namen(11)", "Text_Lijst_Namen(12)",
        "Text_Lijst_Namen(13)", "Text_Lijst_Namen(14)", "Text_Lijst_Namen(15)"};
    // 28 high, 40 apart: 12-pixel gaps, and box 15 ends at 604.
    for (int i = 0; i < 15; ++i)
        rows << DesignRow{.name = boxes[i],
                          .holder = kArea,
                          .place = {429, 16 + 40 * i, 300, 28},
                          .caption = "",
                          .back = 0x80FFFF,
                          .font = kNarrow,
                          .points = 11.25,
                          .bold = true,
                          .visible = 0};
    return rows;
}

// The settings panel, in pixels of the panel.
QList<DesignRow> panelRows() {
    // One colour serves each frame and the rectangle under it, as shapes() expects rectangles of
    // the frames' own colour.
    constexpr qint64 kSubjects = 0xC0FFFF;
    constexpr qint64 kSound = 0xFFFFC0;
    // Places are in pixels of the panel, although the panel's own size is checked in twips. Label1
    // and Label_Midi give no place here; their positions are checked in scrollBars.
    return {
        {.name = kPanel, .holder = "Form_Settings_AimIt", .place = {2, 3, 300, 714}, .back = 0xEAD2AE},
        {.name = "Shape1", .holder = kPanel, .place = {8, 8, 281, 233}, .back = kSubjects},
        {.name = "Frame1",
         .holder = kPanel,
         .place = {16, 8, 265, 225},
         .caption = "Vakgebied",
         .back = kSubjects,
         .font = kNarrow,
         .points = 12,
         .bold = true},
        {.name = "Label_Sel_Hoofdstuk",
         .holder = "Frame1",
         .place = {8, 160, 249, 25},
         .caption = "Selecteer een hoofdstuk.",
         .back = 0x80FFFF,
         .font = kNarrow,
         .points = 12,
         .bold = true,
         .visible = 0},
        {.name = "Combo_Hoofdstuk",
         .holder = "Frame1",
         .place = {8, 192, 249, 24},
         .font = kNarrow,
         .points = 9.75,
         .bold = true,
         .visible = 0},
        {.name = "Shape3", .holder = kPanel, .place = {8, 248, 281, 177}, .back = kSound},
        {.name = "Frame2",
         .holder = kPanel,
         .place = {16, 248, 265, 169},
         .caption = "Sound",
         .back = kSound},
        {.name = "Frame7", .holder = "Frame2", .place = {8, 16, 145, 145}, .caption = ""},
        {.name = "CMD_Snd_OnOff",
         .holder = "Frame7",
         .place = {8, 24, 81, 20},
         .caption = "Muziek",
         .font = kNarrow,
         .points = 9.75},
        {.name = "Label_Geluid_AanUit",
         .holder = "Frame7",
         .place = {88, 24, 49, 21},
         .caption = "AAN",
         .back = 0xC0FFC0},
        {.name = "Stemmen", .holder = "Frame7", .place = {8, 56, 129, 24}},
        {.name = "Combo_Midi", .holder = "Frame7", .place = {8, 104, 129, 24}},
        {.name = "Frame9", .holder = "Frame2", .place = {160, 16, 97, 145}, .caption = "Volume"},
        {.name = "Label1", .holder = "Frame9", .caption = "Master"},
        {.name = "Label_Midi", .holder = "Frame9", .caption = "Muziek"},
        {.name = "VScroll_Wav", .holder = "Frame9", .place = {16, 40, 25, 97}},
        {.name = "VScroll_Volume_Midi", .holder = "Frame9", .place = {56, 40, 25, 97}},
        {.name = "Label2",
         .holder = kPanel,
         .place = {8, 464, 281, 25},
         .caption = "AimIt",
         .font = kNarrow,
         .points = 15.75,
         .bold = true},
        {.name = "Shape4",
         .holder = kPanel,
         .place = {8, 638, 281, 65},
         .back = kButtonFace,
         .fore = 0xFFC0C0},
        {.name = "Frame3", .holder = kPanel, .place = {16, 640, 265, 57}, .caption = ""},
        {.name = "CMD_Help",
         .holder = "Frame3",
         .place = {14, 16, 116, 33},
         .caption = "Help",
         .back = 0xC0FFC0,
         .font = kNarrow,
         .points = 12},
        {.name = "CMD_OK",
         .holder = "Frame3",
         .place = {130, 16, 116, 33},
         .caption = "OK",
         .back = 0xFFC0C0,
         .font = kNarrow,
         .points = 12},
    };
}

// qFatal ends the whole test run, so a control missing by name also stops every later test, with
// the name in the output.
template <typename T> T* control(QWidget* window, const char* name) {
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("%s is missing", name);
    return c;
}

// Keeps only the horizontal alignment bits, so a control's vertical alignment does not affect the
// comparisons below.
Qt::Alignment across(Qt::Alignment a) {
    return a & Qt::AlignHorizontal_Mask;
}
} // namespace

// QtTest runs the private slots in the order declared, each _data slot filling the rows for the
// test slot of the same name; all of them read the one fixture made in initTestCase.
class TestAimItLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void layoutOfTheGame_data();
    void layoutOfTheGame();
    void layoutOfThePanel_data();
    void layoutOfThePanel();
    void shapes();
    void lines();
    void boldAndItalic_data();
    void boldAndItalic();
    void textAlignment();
    void imageBorders();
    void frameBorders();
    void subjectButtons();
    void scrollBars();
    void windows();

private:
    // Both windows as the game window's load leaves them; nothing here changes them.
    std::unique_ptr<AimFixture> m_f;
};

// The stage is sized to 1280 by 720, the size of the play area row, before the game is opened.
// panel() is called only after that.
void TestAimItLayout::initTestCase() {
    m_f = std::make_unique<AimFixture>();
    showStageOn(QSize(1280, 720));
    m_f->open();
    m_f->panel();
}

// Drops the fixture, and with it the test program, at the end of the run.
void TestAimItLayout::cleanupTestCase() {
    m_f.reset();
}

void TestAimItLayout::layoutOfTheGame_data() {
    // gameRows() is built again here and in every test row, so both calls must give the same list
    // in the same order; the fetched row is an index into it.
    addDesignRows(gameRows());
}

void TestAimItLayout::layoutOfTheGame() {
    QFETCH(int, row);
    checkDesignRow(m_f->game(), gameRows().at(row), Unit::Pixels);
}

void TestAimItLayout::layoutOfThePanel_data() {
    addDesignRows(panelRows());
}

void TestAimItLayout::layoutOfThePanel() {
    QFETCH(int, row);
    checkDesignRow(m_f->panel(), panelRows().at(row), Unit::Pixels);
}

void TestAimItLayout::shapes() {
    struct Shape {
        const char* name;
        VbShape::Kind kind;
    };
    // Left and right sides are paired: Shape1 with Shape2, Shape10 with Shape9, Shape4 with
    // Shape3, Shape5 with Shape8, matching the red and dark blue rows of gameRows().
    const Shape shapes[] = {
        {"Shape1", VbShape::Kind::Rectangle}, {"Shape10", VbShape::Kind::Circle},
        {"Shape4", VbShape::Kind::Oval},      {"Shape5", VbShape::Kind::Rectangle},
        {"Shape2", VbShape::Kind::Rectangle}, {"Shape9", VbShape::Kind::Circle},
        {"Shape3", VbShape::Kind::Oval},      {"Shape8", VbShape::Kind::Rectangle},
        {"Shape7", VbShape::Kind::Circle},    {"Shape6", VbShape::Kind::Circle},
    };
    for (const Shape& s : shapes)
        QCOMPARE(control<VbShape>(m_f->game(), s.name)->kind(), s.kind);
    // The shapes lie behind what is on the play area (children later in the list lie
    // above the earlier ones).
    const QObjectList children = m_f->game()->Picture_Main_Holder()->children();
    // Depth is a control's index among the play area's children.
    const auto depth = [&](const char* name) {
        return children.indexOf(control<QWidget>(m_f->game(), name));
    };
    for (const Shape& s : shapes)
        QVERIFY2(depth(s.name) < depth("Image_Boog_Links"), s.name);
    // The circles of the play area's colour lie over the coloured ones and leave a ring.
    QVERIFY(depth("Shape7") > depth("Shape10"));
    QVERIFY(depth("Shape6") > depth("Shape9"));
    // On the panel the subject and sound frames lie on rectangles of their own colour;
    // the buttons' frame on one with an edge.
    for (const char* name : {"Shape1", "Shape3", "Shape4"})
        QCOMPARE(control<VbShape>(m_f->panel(), name)->kind(), VbShape::Kind::Rectangle);
    // Of the three panel rectangles, only Shape4 is checked for an edge.
    QVERIFY(control<VbShape>(m_f->panel(), "Shape4")->hasBorder());
}

void TestAimItLayout::lines() {
    struct Line {
        const char* name;
        QLineF ends;
        qint64 colour;
    };
    // Line_Rechts runs from right to left, so its end points are compared in the order given.
    const Line lines[] = {
        {"Line_Links", {0, 350, 429, 350}, kRed},
        {"Line_Rechts", {1157, 350, 728, 350}, kDarkBlue},
        {"Line1", {578, 560, 578, 624}, kBlack},
    };
    for (const Line& l : lines) {
        const VbLine* line = control<VbLine>(m_f->game(), l.name);
        QCOMPARE(line->parentWidget()->objectName(), QString::fromLatin1(kArea));
        // Each line is checked both through its X1 to Y2 properties and through start() and end(),
        // so the two views must agree.
        QCOMPARE(QLineF(line->X1(), line->Y1(), line->X2(), line->Y2()), l.ends);
        QCOMPARE(QLineF(line->start(), line->end()), l.ends);
        // BorderColor is compared as a quint32, so the colour constant is cast to match.
        QCOMPARE(line->BorderColor(), quint32(l.colour));
        QCOMPARE(line->BorderWidth(), 1);
    }
}

// Rows are named after the control: the game's controls first, with panel false, then the one
// panel label.
void TestAimItLayout::boldAndItalic_data() {
    // Controls whose design names the style but not the face.
    QTest::addColumn<bool>("panel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("italic");
    for (const char* name : {"Label1", "Label_Goed", "Label2", "Label_Fout", "CMD_Settings"})
        QTest::addRow("%s", name) << false << name << false;
    for (const char* name : {"CMD_Help", "CMD_Hoofdmenu"})
        QTest::addRow("%s", name) << false << name << true;
    QTest::addRow("panel's Label_Geluid_AanUit") << true << "Label_Geluid_AanUit" << false;
}

void TestAimItLayout::boldAndItalic() {
    QFETCH(bool, panel);
    QFETCH(QString, name);
    QFETCH(bool, italic);
    // The cast gives both branches of the conditional one type, since the game and panel forms are
    // different classes.
    QWidget* window = panel ? static_cast<QWidget*>(m_f->panel()) : m_f->game();
    // qPrintable's buffer lives to the end of this full expression, long enough for control() to
    // use the name.
    const QWidget* c = control<QWidget>(window, qPrintable(name));
    QVERIFY(c->font().bold());
    QCOMPARE(c->font().italic(), italic);
}

void TestAimItLayout::textAlignment() {
    Form_AimIt* g = m_f->game();
    QCOMPARE(across(control<VbLabel>(g, "Label_Shot_Links")->alignment()), Qt::AlignRight);
    QCOMPARE(across(control<VbLabel>(g, "Label_Shot_Rechts")->alignment()), Qt::AlignLeft);
    // Text_Lijst_Namen is indexed 1 to 15, as the design numbers its boxes.
    for (int i = 1; i <= 15; ++i)
        QCOMPARE(across(g->Text_Lijst_Namen[i]->alignment()), Qt::AlignHCenter);
    const VbLockedText* grootheid = control<VbLockedText>(g, "Text_Grootheid");
    QCOMPARE(across(grootheid->alignment()), Qt::AlignHCenter);
    QVERIFY(grootheid->isMultiLine());
    QVERIFY(!grootheid->border());
    // The column's two yellow labels are centred and bordered; the four count labels below them
    // are checked only for a border.
    for (const char* name : {"Label_Omschrijving", "Label_Formule"}) {
        const VbLabel* l = control<VbLabel>(g, name);
        QCOMPARE(across(l->alignment()), Qt::AlignHCenter);
        QVERIFY2(l->border(), name);
    }
    for (const char* name : {"Label1", "Label_Goed", "Label2", "Label_Fout"})
        QVERIFY2(control<VbLabel>(g, name)->border(), name);
    Form_Settings_AimIt* p = m_f->panel();
    // On the panel, both labels must be centred and bordered; Label2 is checked only for centring.
    for (const char* name : {"Label_Sel_Hoofdstuk", "Label_Geluid_AanUit"}) {
        const VbLabel* l = control<VbLabel>(p, name);
        QCOMPARE(across(l->alignment()), Qt::AlignHCenter);
        QVERIFY2(l->border(), name);
    }
    QCOMPARE(across(control<VbLabel>(p, "Label2")->alignment()), Qt::AlignHCenter);
}

// Image_Over_Grootheid is checked only for stretching, not for a border.
void TestAimItLayout::imageBorders() {
    // Every item and shot picture has a border but the right player's item picture.
    Form_AimIt* g = m_f->game();
    QVERIFY(control<VbImage>(g, "Image_Links")->border());
    QVERIFY(control<VbImage>(g, "Image_Links_Shoot")->border());
    QVERIFY(control<VbImage>(g, "Image_Rechts_Shoot")->border());
    QVERIFY(!control<VbImage>(g, "Image_Rechts")->border());
    // All stretch their picture to the box.
    for (const char* name :
         {"Image_Links", "Image_Links_Shoot", "Image_Rechts", "Image_Rechts_Shoot", "Image_Over_Grootheid"})
        QVERIFY2(control<VbImage>(g, name)->stretches(), name);
}

// Only the game's two frames are checked; the panel's frames of the same names are left alone.
void TestAimItLayout::frameBorders() {
    // The players' frames are borderless.
    QVERIFY(!control<VbFrame>(m_f->game(), "Frame1")->border());
    QVERIFY(!control<VbFrame>(m_f->game(), "Frame2")->border());
}

void TestAimItLayout::subjectButtons() {
    struct Button {
        int index;
        const char* caption;
        QPoint place;
    };
    // Indexes run from 2 to 7, laid out in two columns at x 8 and 141 with rows 32 pixels apart;
    // every button is 114 by 28.
    const Button buttons[] = {
        {2, "Natuurkunde", {8, 24}}, {4, "Engels", {141, 24}}, {3, "Elektro", {8, 56}},
        {5, "Duits", {141, 56}},     {7, "Metaal", {8, 88}},   {6, "Pneumatiek", {8, 120}},
    };
    Form_Settings_AimIt* p = m_f->panel();
    for (const Button& b : buttons) {
        // The row gets name.constData(), so the QByteArray must live until checkDesignRow returns,
        // which it does within this pass.
        const QByteArray name = QStringLiteral("Option_Grootheden(%1)").arg(b.index).toLatin1();
        checkDesignRow(p,
                       {.name = name.constData(),
                        .holder = "Frame1",
                        .place = QRect(b.place, QSize(114, 28)),
                        .caption = b.caption,
                        .font = kNarrow,
                        .points = 9.75},
                       Unit::Pixels);
        // Option_Grootheden is reached by the same design index that the name carries.
        const VbOption* option = p->Option_Grootheden.at(b.index);
        QVERIFY(option->isGraphical());
        // None pressed when the panel is created.
        QVERIFY(!option->Value());
    }
    // Exactly the six listed buttons exist, no more.
    QCOMPARE(p->Option_Grootheden.size(), std::size(buttons));
}

void TestAimItLayout::scrollBars() {
    // The aim bars give the angle in degrees, straight across at first.
    checkDesignBar(control<VbScrollBar>(m_f->game(), "VScroll_Links"), {90, 270, 1, 5, 180});
    checkDesignBar(control<VbScrollBar>(m_f->game(), "VScroll_Rechts"), {90, 270, 1, 5, 180});
    checkDesignBar(control<VbScrollBar>(m_f->panel(), "VScroll_Wav"), {0, 63, 1, 1, 15});
    checkDesignBar(control<VbScrollBar>(m_f->panel(), "VScroll_Volume_Midi"), {0, 50, 1, 10, 10});
    // The volume labels stand above their bars.
    QCOMPARE(control<QWidget>(m_f->panel(), "Label1")->pos(), QPoint(8, 20));
    QCOMPARE(control<QWidget>(m_f->panel(), "Label_Midi")->pos(), QPoint(48, 20));
}

void TestAimItLayout::windows() {
    // The game window is black around its play area; the panel is 302 x 720 pixels.
    Form_AimIt* g = m_f->game();
    // The window's own colour is compared, not the play area's, which gameRows() gives as kField.
    QCOMPARE(Vb::backColor(g), quint32(kBlack));
    Form_Settings_AimIt* p = m_f->panel();
    // 4530 twips at 15 to the pixel is 302 pixels and 10800 is 720, matching the size checked
    // next.
    QCOMPARE(p->Width(), 4530);
    QCOMPARE(p->Height(), 10800);
    QCOMPARE(p->size(), QSize(302, 720));
}

// Generates the test program's main for this class; the moc include below supplies the Q_OBJECT
// code for a class declared in a .cpp file.
OVANTA_TEST_MAIN(TestAimItLayout)
#include "test_aimit_layout.moc"

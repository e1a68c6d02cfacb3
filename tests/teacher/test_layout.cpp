// Every control of the teacher's window at its place, with its caption and look.
#include "TestMain.h"
#include "frame/toolkit/Look.h"
#include "support/DocentTest.h"
#include "support/TeacherForms.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using namespace DocentTest;

// All cases share one TestProgram and one open window. The only case that changes the window hides
// some check boxes and shows them again before it finishes.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    // Every case only looks: one window serves them all.
    void initTestCase() {
        registerTeacherTestForms();
        // m_t owns the program; m_form is only valid while m_t lives.
        m_t = std::make_unique<TestProgram>();
        m_form = open(*m_t);
    }
    // Destroys the shared program after the last case has run.
    void cleanupTestCase() { m_t.reset(); }
    void controls_data();
    void controls();
    void colours_data();
    void colours();
    void holderIsCentred();
    void bottomSwitchCaptionsShowWhole();
    void startState();

private:
    std::unique_ptr<TestProgram> m_t;
    Form* m_form = nullptr;
};

// Each row gives the object name, the object name of its direct parent, its geometry within that
// parent and its caption. An empty caption means the control must show no text at all, which
// differs from the skip marker.
void TestLayout::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption"); // "-" for controls without one
    struct Row {
        const char* name;
        const char* parent;
        QRect r;
        const char* caption;
    };
    // The check box row with a doubled ampersand expects the raw button text; Qt draws "&&" as one
    // literal ampersand instead of a shortcut marker.
    const Row rows[] = {
        {"Frame_Kader_Selectie", "Picture_Main_Holder", {56, 80, 833, 385}, ""},
        {"Frame_Login_Kop", "Frame_Kader_Selectie", {8, 0, 817, 73}, ""},
        {"Label_Info", "Frame_Login_Kop", {16, 16, 785, 47}, "Selecteer de klas."},
        {"Frame3", "Frame_Kader_Selectie", {8, 88, 241, 289}, ""},
        {"List_Naam_Klas", "Frame3", {16, 24, 209, 244}, "-"},
        {"Frame_Selectie", "Frame_Kader_Selectie", {248, 88, 329, 289}, ""},
        {"Label_Klas_Vast", "Frame_Selectie", {16, 24, 105, 28}, "Klas "},
        {"Label_Naam_Vast", "Frame_Selectie", {16, 64, 105, 28}, "Naam "},
        {"Label1", "Frame_Selectie", {16, 104, 105, 28}, "Wachtwoord "},
        {"Text_Klas", "Frame_Selectie", {120, 24, 194, 28}, "-"},
        {"Text_Naam", "Frame_Selectie", {120, 64, 194, 28}, "-"},
        {"Text_Wachtwoord", "Frame_Selectie", {120, 104, 194, 28}, "-"},
        {"Label5", "Frame_Selectie", {120, 136, 153, 28}, "Aantal Leerlingen  "},
        {"Label_Aantalleerlingen", "Frame_Selectie", {272, 136, 41, 28}, "-"},
        {"CMD_Terug", "Frame_Selectie", {16, 232, 105, 33}, "Terug"},
        {"CMD_Toon_Wachtwoord", "Frame_Selectie", {120, 232, 193, 33}, "Toon wachtwoord tekens"},
        {"Frame6", "Frame_Kader_Selectie", {576, 88, 249, 289}, ""},
        {"CMD_Toevoegen_Klas", "Frame6", {16, 24, 220, 33}, "Klas toevoegen"},
        {"CMD_Toevoegen_Klas_ClipBoard", "Frame6", {16, 56, 220, 33}, "Klas toevoegen via ClipBoard"},
        {"CMD_Wissen_Klas", "Frame6", {16, 96, 220, 33}, "Klas wissen"},
        {"CMD_Toevoegen_Leerling", "Frame6", {16, 152, 220, 33}, "Leerling toevoegen"},
        {"CMD_Wis_Leerling", "Frame6", {16, 184, 220, 33}, "Wis leerling"},
        {"CMD_Wis_Wachtwoord", "Frame6", {16, 240, 220, 33}, "Wis wachtwoord"},
        {"Frame_ClipBoard", "Picture_Main_Holder", {64, 80, 817, 377}, ""},
        {"Frame4", "Frame_ClipBoard", {24, 16, 185, 97}, ""},
        {"Label4", "Frame4", {16, 24, 153, 49}, "Leerlingen toevoegen via het Clipboard"},
        {"CMD_ClipBoard_Plakken", "Frame_ClipBoard", {24, 128, 185, 33}, "ClipBoard plakken"},
        {"CMD_List_In_Datatabase", "Frame_ClipBoard", {24, 160, 185, 41}, "Lijst opnemen in database"},
        {"CMD_Close(2)", "Frame_ClipBoard", {24, 200, 185, 41}, "Sluiten"},
        {"CMD_Wis_Lijst", "Frame_ClipBoard", {24, 258, 185, 37}, "Wis Lijst"},
        {"List_ClipBoard", "Frame_ClipBoard", {232, 16, 289, 349}, "-"},
        {"Label_Info_Cilpboard", "Frame_ClipBoard", {544, 16, 249, 349}, "-"},
        {"Frame1", "Picture_Main_Holder", {972, 80, 257, 583}, "Speelbaar ja of nee"},
        {"Label2", "Frame1", {16, 24, 220, 31}, "Instellingen"},
        {"Label3", "Frame1", {18, 210, 220, 31}, "Toegankelijk"},
        {"Check_Speelbaar", "Frame1", {16, 64, 220, 33}, "Programma toegang"},
        {"Check_DragIt_Speelbaar", "Frame1", {16, 106, 220, 33}, "DragIt speelbaar"},
        {"Check_AimIt_Speelbaar", "Frame1", {16, 136, 220, 33}, "AimIt speelbaar"},
        {"Check_GotIt_Speelbaar", "Frame1", {16, 168, 220, 33}, "GotIt speelbaar"},
        {"Check_Nask", "Frame1", {16, 250, 220, 28}, "Nask"},
        {"Check_Elektro", "Frame1", {16, 278, 220, 28}, "Elektro"},
        {"Check_Engels", "Frame1", {16, 306, 220, 28}, "Engels"},
        {"Check_Duits", "Frame1", {16, 334, 220, 28}, "Duits"},
        {"Check_Pneumatiek", "Frame1", {16, 362, 220, 28}, "Pneumatiek"},
        {"Check_Metaal", "Frame1", {16, 390, 220, 28}, "Metaal"},
        {"Check_Biologie", "Frame1", {16, 418, 220, 28}, "Biologie"},
        {"Check_Voeding_en_Gezondheid", "Frame1", {16, 446, 220, 28}, "Voeding && Gezondheid"},
        {"Check_Technologie", "Frame1", {16, 474, 220, 28}, "Technologie"},
        {"Check_Docenten", "Frame1", {16, 538, 220, 33}, "Docenten meppen"},
        {"Frame2", "Picture_Main_Holder", {64, 572, 817, 95}, ""},
        {"Label_Bezig_Met", "Frame2", {42, 30, 153, 17}, "-"},
        {"Check_Eerst_Slepen_Dan_Gamen", "Frame2", {218, 8, 200, 22}, "Eerst slepen, dan gamen"},
        {"Check_Zoek_Arduino", "Frame2", {218, 26, 200, 22}, "Zoek Arduino"},
        {"Check_Resolutie_Aanpassen", "Frame2", {218, 44, 200, 20}, "Resolutie aanpassen"},
        {"Check_Controleer_Op_Aanraakscherm", "Frame2", {218, 62, 200, 20}, "Controleer op aanraakscherm"},
        {"CMD_Info", "Frame2", {465, 16, 112, 33}, "Gebruiker"},
        {"CMD_AppPath", "Frame2", {466, 56, 111, 33}, "AppPath"},
        {"CMD_Sluiten", "Frame2", {584, 16, 111, 33}, "Sluiten"},
    };
    // The control's name serves as the data tag, so a failure is reported under that name.
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.name << r.parent << r.r << r.caption;
}

void TestLayout::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    // findChildren searches the whole window tree, so a count of exactly one proves the name is
    // unique anywhere in the window, not merely present.
    const QList<QWidget*> found = m_form->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* w = found.first();
    // Only the direct parent is checked, and geometry() is relative to that parent. A control
    // moved into another frame therefore fails even at the same coordinates.
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), place);
    // Lists, text boxes and value labels carry "-" and only have their place checked.
    if (caption == QLatin1String("-")) return;
    // Buttons are tried first, so check boxes are covered by the QAbstractButton branch. Frames
    // are checked through their group-box title. A caption on any other widget type fails the
    // case.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(b->text(), caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        QCOMPARE(l->text(), caption);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        QCOMPARE(g->title(), caption);
    else
        QFAIL("a caption for a control that has none");
}

// Colours are compared as the raw quint32 values that Vb::foreColor and Vb::backColor return.
// Sizes are given in points.
void TestLayout::colours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("fore");
    QTest::addColumn<quint32>("back");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Label_Info") << "Label_Info" << 0x00C0FFFFu << 0x00400000u << 24.0 << true;
    QTest::newRow("List_Naam_Klas") << "List_Naam_Klas" << 0x00FFC0C0u << 0x00400000u << 12.0 << true;
    QTest::newRow("Label_Klas_Vast") << "Label_Klas_Vast" << 0x00FFC0C0u << 0x00400000u << 12.0 << true;
    QTest::newRow("Text_Naam") << "Text_Naam" << 0x0000FFFFu << 0x00400000u << 12.0 << true;
    QTest::newRow("Label_Aantalleerlingen")
        << "Label_Aantalleerlingen" << 0x0000FFFFu << 0x00400000u << 12.0 << true;
    QTest::newRow("Label_Info_Cilpboard")
        << "Label_Info_Cilpboard" << 0x0080FFFFu << 0x002D2D2Du << 9.75 << true;
    QTest::newRow("Label2") << "Label2" << 0x00400000u << 0x00E0E0E0u << 14.25 << true;
}

void TestLayout::colours() {
    QFETCH(QString, name);
    QFETCH(quint32, fore);
    QFETCH(quint32, back);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QWidget* w = control<QWidget>(m_form, name.toLatin1().constData());
    QCOMPARE(Vb::foreColor(w), fore);
    QCOMPARE(Vb::backColor(w), back);
    // The expected font comes from Look::font with the same family, size and weight. Family and
    // pixel size are therefore compared after Look's own conversion, not against the literal name
    // or a raw point value.
    const QFont expected = Look::font(QStringLiteral("Arial Narrow"), points, bold);
    QCOMPARE(w->font().family(), expected.family());
    QCOMPARE(w->font().pixelSize(), expected.pixelSize());
    QCOMPARE(w->font().bold(), bold);
}

// The holder keeps 1280×720 and is centred with integer division. For example, a form 1281 wide
// gives x = 0, and one 1000 wide gives x = (1000 − 1280) / 2 = −140.
void TestLayout::holderIsCentred() {
    QWidget* holder = control<QWidget>(m_form, "Picture_Main_Holder");
    QCOMPARE(holder->size(), QSize(1280, 720));
    QCOMPARE(holder->pos(), QPoint((m_form->width() - 1280) / 2, (m_form->height() - 720) / 2));
}

void TestLayout::bottomSwitchCaptionsShowWhole() {
    // The four check boxes of the bottom bar overlap as designed (the first on top).
    QWidget* bar = control<QWidget>(m_form, "Frame2");
    const QList<VbCheckBox*> boxes = {control<VbCheckBox>(m_form, "Check_Eerst_Slepen_Dan_Gamen"),
                                      control<VbCheckBox>(m_form, "Check_Zoek_Arduino"),
                                      control<VbCheckBox>(m_form, "Check_Resolutie_Aanpassen"),
                                      control<VbCheckBox>(m_form, "Check_Controleer_Op_Aanraakscherm")};
    // A picture of the bar with all four boxes in place, as the user sees it.
    const QImage together = bar->grab().toImage();
    for (VbCheckBox* box : boxes) {
        // Every box must use the same font as the first one, and that font must have the named
        // family.
        QCOMPARE(box->font(), boxes.first()->font());
        QCOMPARE(box->font().family(), QString("Liberation Sans Narrow"));
        // Where its caption is drawn, in the bar's coordinates: it fits its box.
        QStyleOptionButton opt;
        // initFrom copies the box's state, rect, palette and font into the option. The text is set
        // separately so the style can size the contents area for it.
        opt.initFrom(box);
        opt.text = box->text();
        // SE_CheckBoxContents is the area beside the indicator, in the box's own coordinates.
        const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
        const QFontMetrics fm(box->font());
        // The caption's width in the box's font must fit that area. The caption is passed as the
        // failure message, so the failing box is named.
        QVERIFY2(fm.horizontalAdvance(box->text()) <= contents.width(), qPrintable(box->text()));
        QVERIFY(fm.height() <= box->height());
        // An estimate of the caption's rectangle in bar coordinates: it starts at the contents'
        // left edge and is centred vertically. For example, a box 22 high with a font 16 high
        // gives a top at box y + 3.
        const QRect caption(box->x() + contents.x(), box->y() + (box->height() - fm.height()) / 2,
                            fm.horizontalAdvance(box->text()), fm.height());
        // On the screen the caption looks as it does with the other boxes away: none
        // of them covers it.
        for (VbCheckBox* other : boxes)
            if (other != box) other->hide();
        // The bar is grabbed with the other three boxes hidden, then they are shown again. The
        // window is shared, so later iterations and cases need all four back.
        const QImage alone = bar->grab().toImage();
        for (VbCheckBox* other : boxes)
            other->show();
        // Counts dark pixels (gray below 100) inside the caption rectangle. At least one is
        // needed, or two blank areas would match and the comparison below would prove nothing.
        int ink = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                ink += qGray(alone.pixel(x, y)) < 100;
        QVERIFY(ink > 0);
        // Any pixel that differs from the lone picture inside the caption means another box paints
        // over that caption.
        QVERIFY2(samePixels(together, alone, caption), qPrintable(box->text()));
    }
}

void TestLayout::startState() {
    // Before any step the design's captions show; the panel then opens at step 1.
    QCOMPARE(control<VbLabel>(m_form, "Label_Bezig_Met")->Caption(), QStringLiteral("1"));
    // The check box shows the value 1 at start, and the clipboard frame is hidden.
    QCOMPARE(control<VbCheckBox>(m_form, "Check_Speelbaar")->Value(), 1);
    QVERIFY(!control<QWidget>(m_form, "Frame_ClipBoard")->isVisible());
    auto* ww = control<VbTextBox>(m_form, "Text_Wachtwoord");
    // The password box is read-only and masks its text with "*".
    QVERIFY(ww->isReadOnly());
    QCOMPARE(ww->passwordChar(), QStringLiteral("*"));
    // Both buttons' back colours are compared as raw values.
    QCOMPARE(Vb::backColor(control<QWidget>(m_form, "CMD_Terug")), 0x00C0FFC0u);
    QCOMPARE(Vb::backColor(control<QWidget>(m_form, "CMD_Toon_Wachtwoord")), 0x00C0C0FFu);
}

OVANTA_TEST_MAIN(TestLayout)
#include "test_layout.moc"

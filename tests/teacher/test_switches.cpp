// The access switches on the teacher's window: reading at activation, colours,
// ProgrammaGesloten, writing at "Sluiten" and the hand-back to the home screen.
#include "Schema.h"
#include "TestMain.h"
#include "frame/data/Store.h"
#include "frame/screens/Screens.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Controls.h"
#include "support/DocentTest.h"
#include "support/TeacherForms.h"
#include "teacher/Schakelaars.h"

#include <QTest>

using namespace DocentTest;

namespace {
// Drives the teacher's form over a fresh database to check the sixteen access switches from end to
// end. Activating the form reads the stored Data row into the check boxes. Clicks recolour the
// boxes and, for Check_Speelbaar, set Settings::get().ProgrammaGesloten at once. CMD_Sluiten
// writes every switch column back and returns to the home screen. Tests that reopen the form clear
// StapDocent to 0 before Show, as reopen does. The data-driven rows come from the Schakelaars
// tables, and messages are read back from t.fakes.boxes->shown.
VbCheckBox* box(Form* f, const QString& name) {
    return control<VbCheckBox>(f, name.toLatin1().constData());
}

// Leaves through "Sluiten" and comes back as the home screen brings the teacher in.
void reopen(Form* f) {
    click(control<QAbstractButton>(f, "CMD_Sluiten"));
    // Clearing the step before Show is the path the home screen takes. readAtActivation follows
    // the same order and expects the switches to be read again.
    Settings::get().StapDocent = 0;
    f->Show();
    pumpEvents();
}
} // namespace

// Every test creates its own TestProgram. Settings fields such as ProgrammaGesloten are set
// explicitly wherever a check depends on them.
class TestSwitches : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerTeacherTestForms(); }
    void readAtActivation_data();
    void readAtActivation();
    void everyColumnTrueTicksAll();
    void sluitenWritesOnlyTheTickedColumn_data();
    void sluitenWritesOnlyTheTickedColumn();
    void openingAndLeavingWritesAllSixteen();
    void programmaToegangFollowsAtOnce();
    void checkSpeelbaarSetByCodeBeforeTheWindowShows();
    void sluitenHandsBackToTheHomeScreen();
    void clipboardPanelStaysOpenAcrossLeaving();
    void missingSettingsRowIsReportedNotFatal();
};

// Three rows per switch. before sets every column for the first opening and is the opposite of
// value, so reading value shows as a change. In the Null rows before is true, so rule B keeps the
// tick while rule A clears it.
void TestSwitches::readAtActivation_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("ruleA");
    QTest::addColumn<bool>("frame1");
    QTest::addColumn<QVariant>("before"); // every column, for the first opening
    QTest::addColumn<QVariant>("value");  // this column, for the second opening
    const QVariant waar = qint64(-1), onwaar = qint64(0), leeg;
    for (const auto& s : Schakelaars::alle()) {
        const bool a = s.regel == Schakelaars::Regel::A;
        // Row names take a C string, so the UTF-8 bytes are kept in c for the addRow call.
        const QByteArray c = s.column.toUtf8();
        QTest::addRow("%s True", c.constData()) << s.box << s.column << a << s.inFrame1 << onwaar << waar;
        QTest::addRow("%s False", c.constData()) << s.box << s.column << a << s.inFrame1 << waar << onwaar;
        QTest::addRow("%s Null", c.constData()) << s.box << s.column << a << s.inFrame1 << waar << leeg;
    }
}

void TestSwitches::readAtActivation() {
    QFETCH(QString, boxName);
    QFETCH(QString, column);
    QFETCH(bool, ruleA);
    QFETCH(bool, frame1);
    QFETCH(QVariant, before);
    QFETCH(QVariant, value);
    TestProgram t;
    t.createDatabase();
    setAllSwitches(t, before);
    Form* f = open(t);
    // prior is what every box shows after the first opening: 1 for -1, 0 for 0.
    const int prior = isTrue(before) ? 1 : 0;
    for (const auto& s : Schakelaars::alle())
        QCOMPARE(box(f, s.box)->Value(), prior);

    // Cleared before leaving, so the check after reopening reflects how Check_Speelbaar was read
    // and not an earlier value.
    Settings::get().ProgrammaGesloten = false;
    click(control<QAbstractButton>(f, "CMD_Sluiten"));
    // Only this one column changes while the form is closed.
    t.setData(column, value);
    Settings::get().StapDocent = 0;
    f->Show();
    pumpEvents();

    // Worked case: rule B with null and before true gives prior 1, so expected is 1; rule A with
    // the same row gives 0; a true value gives 1 under either rule.
    const int expected = isTrue(value) ? 1 : (value.isNull() && !ruleA) ? prior : 0;
    QCOMPARE(box(f, boxName)->Value(), expected);
    // Every other box still shows its own column.
    for (const auto& s : Schakelaars::alle())
        if (s.box != boxName) QCOMPARE(box(f, s.box)->Value(), prior);
    // Only the boxes in frame 1 are recoloured.
    if (frame1)
        QCOMPARE(Vb::backColor(box(f, boxName)), expected ? Schakelaars::kGroen : Schakelaars::kLichtRood);
    // ProgrammaGesloten is true exactly when Check_Speelbaar reads unticked.
    if (boxName == QLatin1String("Check_Speelbaar"))
        QCOMPARE(Settings::get().ProgrammaGesloten, expected == 0);
}

void TestSwitches::everyColumnTrueTicksAll() {
    TestProgram t;
    t.createDatabase();
    setAllSwitches(t, qint64(-1));
    // Starts closed, so the check below shows that reading a ticked Check_Speelbaar reopened the
    // program.
    Settings::get().ProgrammaGesloten = true;
    Form* f = open(t);
    for (const auto& s : Schakelaars::alle()) {
        QCOMPARE(box(f, s.box)->Value(), 1);
        if (s.inFrame1) QCOMPARE(Vb::backColor(box(f, s.box)), Schakelaars::kGroen);
    }
    QCOMPARE(Settings::get().ProgrammaGesloten, false);
    // The two boxes that nothing stores start unticked.
    QCOMPARE(box(f, "Check_Resolutie_Aanpassen")->Value(), 0);
    QCOMPARE(box(f, "Check_Controleer_Op_Aanraakscherm")->Value(), 0);
}

// others is the start value of every column. Clicking the named box flips it, so after Sluiten
// exactly that column differs from the rest.
void TestSwitches::sluitenWritesOnlyTheTickedColumn_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("others");
    for (const auto& s : Schakelaars::alle()) {
        const QByteArray b = s.box.toUtf8();
        QTest::addRow("%s ticked", b.constData()) << s.box << s.column << 0;
        QTest::addRow("%s unticked", b.constData()) << s.box << s.column << 1;
    }
}

void TestSwitches::sluitenWritesOnlyTheTickedColumn() {
    QFETCH(QString, boxName);
    QFETCH(QString, column);
    QFETCH(int, others);
    TestProgram t;
    t.createDatabase();
    // 1 is stored as -1, the value that counts as true when read.
    setAllSwitches(t, others ? qint64(-1) : qint64(0));
    Form* f = open(t);
    click(box(f, boxName));
    QCOMPARE(box(f, boxName)->Value(), 1 - others);
    click(control<QAbstractButton>(f, "CMD_Sluiten"));
    const QVariantHash row = dataRow(t);
    for (const QString& c : Schema::dataSwitches()) {
        const QVariant v = row.value(c);
        // Each switch column is written back as a 64-bit integer, and true is stored as 1 even
        // though the start value was -1.
        QCOMPARE(v.typeId(), QMetaType::LongLong);
        QCOMPARE(v.toLongLong(), c == column ? qint64(1 - others) : qint64(others));
    }
}

void TestSwitches::openingAndLeavingWritesAllSixteen() {
    TestProgram t;
    t.createDatabase();
    // Nulls in both rule groups: the first four read as unticked, the others keep
    // their start value (unticked); either way "Sluiten" stores a plain 0.
    setAllSwitches(t, QVariant());
    // One true column shows that Sluiten writes all sixteen: Engels becomes 1, and every null
    // becomes 0.
    t.setData(QStringLiteral("Engels Speelbaar"), qint64(-1));
    Form* f = open(t);
    click(control<QAbstractButton>(f, "CMD_Sluiten"));
    const QVariantHash row = dataRow(t);
    for (const QString& c : Schema::dataSwitches())
        QCOMPARE(row.value(c), QVariant(qint64(c == QLatin1String("Engels Speelbaar") ? 1 : 0)));
}

void TestSwitches::programmaToegangFollowsAtOnce() {
    TestProgram t;
    t.createDatabase();
    t.setData(QStringLiteral("Speelbaar"), qint64(-1));
    Form* f = open(t);
    VbCheckBox* speelbaar = box(f, "Check_Speelbaar");
    QCOMPARE(speelbaar->Value(), 1);
    QCOMPARE(Vb::backColor(speelbaar), Schakelaars::kGroen);
    QCOMPARE(Settings::get().ProgrammaGesloten, false);

    click(speelbaar);
    QCOMPARE(Vb::backColor(speelbaar), Schakelaars::kLichtRood);
    QCOMPARE(Settings::get().ProgrammaGesloten, true);
    // Not written yet: only leaving stores the row.
    QCOMPARE(t.data(QStringLiteral("Speelbaar")), QVariant(qint64(-1)));
    click(control<QAbstractButton>(f, "CMD_Sluiten"));
    QCOMPARE(t.data(QStringLiteral("Speelbaar")), QVariant(qint64(0)));

    // Changed by code, as the start-up dialog does: the same rule runs.
    auto* docent = Screens::Form_Docent();
    docent->Check_Speelbaar()->setValue(1);
    QCOMPARE(Settings::get().ProgrammaGesloten, false);
    QCOMPARE(Vb::backColor(speelbaar), Schakelaars::kGroen);
    docent->Check_Speelbaar()->setValue(0);
    QCOMPARE(Settings::get().ProgrammaGesloten, true);
    // The value it already has runs nothing.
    Settings::get().ProgrammaGesloten = false;
    docent->Check_Speelbaar()->setValue(0);
    QCOMPARE(Settings::get().ProgrammaGesloten, false);
}

void TestSwitches::checkSpeelbaarSetByCodeBeforeTheWindowShows() {
    TestProgram t;
    t.createDatabase();
    Settings::get().ProgrammaGesloten = true; // the gate found the program closed
    // The form is loaded but hidden, as the assertions below require.
    TeacherScreen* docent = Screens::Form_Docent();
    QVERIFY(docent);
    QVERIFY(docent->isLoaded());
    QVERIFY(!docent->isVisible());
    // The box starts unticked, so unticking it changes nothing.
    docent->Check_Speelbaar()->setValue(0);
    QCOMPARE(Settings::get().ProgrammaGesloten, true);
    QCOMPARE(Vb::backColor(docent->Check_Speelbaar()), Schakelaars::kLichtRood);
    // No step has run yet, so the label keeps its designed caption instead of a step number.
    QCOMPARE(docent->findChild<VbLabel*>("Label_Bezig_Met")->Caption(), QStringLiteral("Bezig met : "));
}

void TestSwitches::sluitenHandsBackToTheHomeScreen() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna de Vries"), QStringLiteral("geheim1"));
    Form* f = open(t);
    // The home screen handed over before: its browser showed another panel and its
    // word switcher was stopped.
    RecordingHome* h = qobject_cast<RecordingHome*>(Screens::Form_Login());
    QVERIFY(h);
    QVERIFY(h->Option_Hall_Grootheden(1)->Value());
    QVERIFY(!h->Timer_Grootheid_Wissel()->Enabled());
    // shows counts how often the recording home screen was shown; Sluiten must add exactly one.
    const int showsBefore = h->shows;
    choose(f, QStringLiteral("2B"), QStringLiteral("Anna de Vries"));
    QVERIFY(control<QAbstractButton>(f, "CMD_Wis_Wachtwoord")->isEnabled());

    click(control<QAbstractButton>(f, "CMD_Sluiten"));
    QVERIFY(!f->isVisible());
    QVERIFY(h->isVisible());
    QCOMPARE(h->shows, showsBefore + 1);
    QCOMPARE(Forms::active(), h);
    // The home screen is restored: option 0 is selected again and the word switcher timer runs.
    QVERIFY(h->Option_Hall_Grootheden(0)->Value());
    QVERIFY(h->Timer_Grootheid_Wissel()->Enabled());
    QCOMPARE(control<VbTextBox>(f, "Text_Klas")->text(), QString());
    QCOMPARE(control<VbTextBox>(f, "Text_Naam")->text(), QString());
    QCOMPARE(control<VbTextBox>(f, "Text_Wachtwoord")->text(), QString());
    QVERIFY(!control<QAbstractButton>(f, "CMD_Wis_Wachtwoord")->isEnabled());
    // Sluiten already resets the panel to step 1 and reloads the class list, which here holds only
    // 2B from the single pupil.
    QCOMPARE(Settings::get().StapDocent, 1);
    QCOMPARE(control<VbLabel>(f, "Label_Bezig_Met")->Caption(), QStringLiteral("1"));
    QCOMPARE(items(control<VbListBox>(f, "List_Naam_Klas")), QStringList{QStringLiteral("2B")});
}

void TestSwitches::clipboardPanelStaysOpenAcrossLeaving() {
    TestProgram t;
    Form* f = open(t);
    QWidget* panel = control<QWidget>(f, "Frame_ClipBoard");
    QVERIFY(!panel->isVisible());
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Klas_ClipBoard"));
    QVERIFY(panel->isVisible());
    // Leaving and coming back leaves the clipboard panel open.
    reopen(f);
    QVERIFY(panel->isVisible());
    // It lies over the class and pupil panel.
    QWidget* selectie = control<QWidget>(f, "Frame_Kader_Selectie");
    // A point inside the selection frame is mapped to form coordinates. The widget found there
    // must be the clipboard panel or one of its children, which shows the panel is on top.
    QWidget* top = f->childAt(selectie->mapTo(f, QPoint(300, 200)));
    QVERIFY(top == panel || panel->isAncestorOf(top));
}

void TestSwitches::missingSettingsRowIsReportedNotFatal() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("3A"), QStringLiteral("Bram Smit"));
    // Deleting every Data row leaves the switches with nothing to read.
    t.sql(QStringLiteral("DELETE FROM \"Data\""));
    Form* f = open(t);
    // Opening reports exactly one message, and it names the Data table.
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    QVERIFY(t.fakes.boxes->shown.first().text.contains(QStringLiteral("Data")));
    // The pupil panel still works.
    QCOMPARE(items(control<VbListBox>(f, "List_Naam_Klas")), QStringList{QStringLiteral("3A")});
    click(control<QAbstractButton>(f, "CMD_Sluiten"));
    // Sluiten adds two more messages, the last saying the settings were not saved, and the home
    // screen still appears.
    QCOMPARE(t.fakes.boxes->shown.size(), 3);
    QCOMPARE(t.fakes.boxes->shown.last().text, QStringLiteral("De instellingen zijn niet opgeslagen."));
    QVERIFY(home()->isVisible());
}

OVANTA_TEST_MAIN(TestSwitches)
#include "test_switches.moc"

// The steps of the class and pupil panel: the step table itself, and the panel walking
// through the steps as the teacher clicks.
#include "TestMain.h"
#include "frame/state/Settings.h"
#include "support/DocentTest.h"
#include "support/TeacherForms.h"
#include "teacher/DocentStappen.h"

#include <QApplication>
#include <QTest>

using namespace DocentTest;

namespace {
// Checks the teacher's class and pupil panel in two ways: the step table that
// DocentStappen::toestand returns, row by row, and a live form opened over a database that fill
// seeds and driven by clicks, Enter presses and focus changes. Each live test builds its own
// TestProgram, fills it and opens the form. EXPECT_PANEL then compares Settings::get().StapDocent,
// the step label, the prompt, the list state and the enabled buttons in one go. The k constants
// are the object names of the step buttons, so the table rows and the live checks name the same
// widgets.
const QString kTerug = QStringLiteral("CMD_Terug");
const QString kKlas = QStringLiteral("CMD_Toevoegen_Klas");
const QString kClip = QStringLiteral("CMD_Toevoegen_Klas_ClipBoard");
const QString kWisKlas = QStringLiteral("CMD_Wissen_Klas");
const QString kLeerling = QStringLiteral("CMD_Toevoegen_Leerling");
const QString kWisLeerling = QStringLiteral("CMD_Wis_Leerling");
const QString kWisWw = QStringLiteral("CMD_Wis_Wachtwoord");

// Seeds four pupils in two classes. 2B gets three rows, two of them with the same name but
// different passwords, and Kees Bos in 3A has no password. The duplicate name lets
// classThenPupilWithPassword check that a click on the later Anna Smit row still shows geheim1,
// the first row's password.
void fill(TestProgram& t) {
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"), QStringLiteral("geheim1"));
    t.addPupil(QStringLiteral("3A"), QStringLiteral("Kees Bos"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Bram Jansen"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"), QStringLiteral("anders"));
}
} // namespace

// The panel as it should be: step, prompt, list state and enabled buttons.
#define EXPECT_PANEL(f, stap, info, lijstAan, knoppen)                                                       \
    do {                                                                                                     \
        QCOMPARE(Settings::get().StapDocent, stap);                                                          \
        QCOMPARE(control<VbLabel>(f, "Label_Bezig_Met")->Caption(), QString::number(stap));                  \
        QCOMPARE(control<VbLabel>(f, "Label_Info")->Caption(), QStringLiteral(info));                        \
        QCOMPARE(control<VbListBox>(f, "List_Naam_Klas")->isEnabled(), lijstAan);                            \
        QCOMPARE(enabledButtons(f), (QStringList knoppen));                                                  \
    } while (0)

// QTest runs these private slots in declaration order, and initTestCase registers the teacher test
// forms once, before any test opens a form.
class TestSteps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerTeacherTestForms(); }
    void table_data();
    void table();
    void openingListsTheClasses();
    void classThenPupilWithPassword();
    void pupilWithoutPassword();
    void newClassAndNewPupilSteps();
    void focusChoosesNothing();
    void showPasswordToggles();
    void enterInTheLockedClassBoxAtStepTwo();
    void brokenPupilTableIsReported();
};

// Each row gives a step, whether the chosen pupil has a password, and the list state, buttons and
// prompt the table must return. Step 3 appears twice because there the password flag changes the
// result: with a password it adds kWisWw and uses the short prompt. The other steps are only
// checked with the flag false.
void TestSteps::table_data() {
    QTest::addColumn<int>("stap");
    QTest::addColumn<bool>("metWachtwoord");
    QTest::addColumn<bool>("lijstAan");
    QTest::addColumn<QStringList>("knoppen");
    QTest::addColumn<QString>("info");
    QTest::addRow("1 class list") << 1 << false << true << QStringList{kKlas, kClip} << "Selecteer de klas.";
    QTest::addRow("2 class chosen") << 2 << false << true << QStringList{kTerug, kWisKlas, kLeerling}
                                    << "Selecteer de naam...";
    QTest::addRow("3 pupil with password")
        << 3 << true << false << QStringList{kTerug, kWisLeerling, kWisWw} << "Leerling gegevens";
    QTest::addRow("3 pupil without password") << 3 << false << false << QStringList{kTerug, kWisLeerling}
                                              << "Deze leerling heeft geen wachtwoord...";
    QTest::addRow("10 new class") << 10 << false << false << QStringList{kTerug, kClip}
                                  << "Voer de naam van de klas in.";
    QTest::addRow("30 new pupil") << 30 << false << false << QStringList{kTerug}
                                  << "Voer de hele naam van de leerling in.";
}

// Compares the Toestand for the row's step and flag with the expected values.
void TestSteps::table() {
    QFETCH(int, stap);
    QFETCH(bool, metWachtwoord);
    QFETCH(bool, lijstAan);
    QFETCH(QStringList, knoppen);
    QFETCH(QString, info);
    const DocentStappen::Toestand t = DocentStappen::toestand(stap, metWachtwoord);
    QCOMPARE(t.lijstAan, lijstAan);
    QCOMPARE(t.info, info);
    // Both button lists are sorted copies, so only the set of enabled buttons has to match, not
    // the order toestand lists them in.
    QStringList sorted = t.knoppenAan, expected = knoppen;
    sorted.sort();
    expected.sort();
    QCOMPARE(sorted, expected);
    // Every enabled button must also appear in knoppen(), so a step cannot enable a button the
    // panel does not manage.
    for (const QString& k : t.knoppenAan)
        QVERIFY(DocentStappen::knoppen().contains(k));
}

void TestSteps::openingListsTheClasses() {
    TestProgram t;
    fill(t);
    Form* f = open(t);
    EXPECT_PANEL(f, 1, "Selecteer de klas.", true, ({kKlas, kClip}));
    // Each class once, where its first row stands.
    QCOMPARE(items(control<VbListBox>(f, "List_Naam_Klas")), (QStringList{"2B", "3A"}));
    // The dash means no class is chosen yet; at step 2 it becomes the pupil count.
    QCOMPARE(control<VbLabel>(f, "Label_Aantalleerlingen")->Caption(), QStringLiteral("-"));
    // Both boxes are read-only at step 1; only steps 10 and 30 open one of them for typing.
    QVERIFY(control<VbTextBox>(f, "Text_Klas")->isReadOnly());
    QVERIFY(control<VbTextBox>(f, "Text_Naam")->isReadOnly());
    // At step 1 the clear-class button has its plain caption; choosing a class puts the class name
    // into it.
    QCOMPARE(control<QAbstractButton>(f, kWisKlas.toLatin1())->text(), QStringLiteral("Klas wissen"));
    QVERIFY(!control<QAbstractButton>(f, "CMD_Toon_Wachtwoord")->isEnabled());
}

void TestSteps::classThenPupilWithPassword() {
    TestProgram t;
    fill(t);
    Form* f = open(t);
    auto* list = control<VbListBox>(f, "List_Naam_Klas");
    clickItem(list, QStringLiteral("2B"));
    EXPECT_PANEL(f, 2, "Selecteer de naam...", true, ({kTerug, kWisKlas, kLeerling}));
    // Choosing a class stores it in Settings as well as showing it.
    QCOMPARE(Settings::get().HuidigeKlas, QStringLiteral("2B"));
    // At step 2 the same list box holds the pupils of 2B in table order, with the duplicate kept,
    // so the count label below reads 3.
    QCOMPARE(items(list), (QStringList{"Anna Smit", "Bram Jansen", "Anna Smit"}));
    QCOMPARE(control<VbLabel>(f, "Label_Aantalleerlingen")->Caption(), QStringLiteral("3"));
    // The boxes show their text after a leading space, so 2B appears as " 2B".
    QCOMPARE(control<VbTextBox>(f, "Text_Klas")->text(), QStringLiteral(" 2B"));
    QCOMPARE(control<QAbstractButton>(f, "CMD_Wissen_Klas")->text(), QStringLiteral("Klas 2B wissen!"));

    // Either of two identical rows shows the first one.
    clickRow(list, 2);
    // Step 3 disables and empties the list, as the ListCount check confirms.
    EXPECT_PANEL(f, 3, "Leerling gegevens", false, ({kTerug, kWisLeerling, kWisWw}));
    QCOMPARE(Settings::get().HuidigeLeerling, QStringLiteral("Anna Smit"));
    QCOMPARE(list->ListCount(), 0);
    QCOMPARE(control<VbTextBox>(f, "Text_Naam")->text(), QStringLiteral(" Anna Smit"));
    auto* ww = control<VbTextBox>(f, "Text_Wachtwoord");
    QCOMPARE(ww->text(), QStringLiteral(" geheim1"));
    // The password is masked until the show-password button is clicked.
    QCOMPARE(ww->echoMode(), QLineEdit::Password);
    QVERIFY(control<QAbstractButton>(f, "CMD_Toon_Wachtwoord")->isEnabled());

    // Terug from step 3 goes straight back to step 1, not to step 2, and clears the name and
    // password boxes and the count.
    click(control<QAbstractButton>(f, "CMD_Terug"));
    EXPECT_PANEL(f, 1, "Selecteer de klas.", true, ({kKlas, kClip}));
    QCOMPARE(ww->text(), QString());
    QCOMPARE(control<VbTextBox>(f, "Text_Naam")->text(), QString());
    QCOMPARE(control<VbLabel>(f, "Label_Aantalleerlingen")->Caption(), QStringLiteral("-"));
    // Left as the last pupil shown left it.
    QVERIFY(control<QAbstractButton>(f, "CMD_Toon_Wachtwoord")->isEnabled());
}

void TestSteps::pupilWithoutPassword() {
    TestProgram t;
    fill(t);
    Form* f = open(t);
    // choose picks the class and then the pupil. For a pupil stored without a password, step 3
    // uses the shorter button set.
    choose(f, QStringLiteral("3A"), QStringLiteral("Kees Bos"));
    EXPECT_PANEL(f, 3, "Deze leerling heeft geen wachtwoord...", false, ({kTerug, kWisLeerling}));
    QCOMPARE(control<VbTextBox>(f, "Text_Wachtwoord")->text(), QString());
    // With no password to show, the show-password button is disabled.
    QVERIFY(!control<QAbstractButton>(f, "CMD_Toon_Wachtwoord")->isEnabled());
}

// Step 10 is reached from step 1 through CMD_Toevoegen_Klas, and step 30 from step 2 through
// CMD_Toevoegen_Leerling. Terug returns to step 1 from both.
void TestSteps::newClassAndNewPupilSteps() {
    TestProgram t;
    fill(t);
    Form* f = open(t);
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Klas"));
    EXPECT_PANEL(f, 10, "Voer de naam van de klas in.", false, ({kTerug, kClip}));
    auto* klas = control<VbTextBox>(f, "Text_Klas");
    QVERIFY(!klas->isReadOnly());
    // Focus moves into the unlocked box, so the teacher can type the new class at once.
    QVERIFY(klas->hasFocus());
    // The class list stays in view to compare with.
    QCOMPARE(items(control<VbListBox>(f, "List_Naam_Klas")), (QStringList{"2B", "3A"}));
    click(control<QAbstractButton>(f, "CMD_Terug"));
    EXPECT_PANEL(f, 1, "Selecteer de klas.", true, ({kKlas, kClip}));

    // choose with only a class stops at step 2, where the add-pupil button is enabled.
    choose(f, QStringLiteral("3A"));
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Leerling"));
    EXPECT_PANEL(f, 30, "Voer de hele naam van de leerling in.", false, ({kTerug}));
    auto* naam = control<VbTextBox>(f, "Text_Naam");
    QVERIFY(!naam->isReadOnly());
    QVERIFY(naam->hasFocus());
    // At step 30 the class box keeps the chosen class with its leading space and stays read-only;
    // only the name box opens.
    QCOMPARE(klas->text(), QStringLiteral(" 3A"));
    QVERIFY(klas->isReadOnly());
    click(control<QAbstractButton>(f, "CMD_Terug"));
    EXPECT_PANEL(f, 1, "Selecteer de klas.", true, ({kKlas, kClip}));
}

void TestSteps::focusChoosesNothing() {
    TestProgram t;
    fill(t);
    Form* f = open(t);
    auto* list = control<VbListBox>(f, "List_Naam_Klas");
    // The reset gives the list the focus; taking it must not pick a class.
    QVERIFY(list->hasFocus());
    // A marker that no stored class has, so any write to HuidigeKlas would show that focus picked
    // a class.
    Settings::get().HuidigeKlas = QStringLiteral("(none)");
    list->clearFocus();
    f->activateWindow();
    // Focus is taken away and given back with a tab reason, the way a keyboard user reaches the
    // list.
    list->setFocus(Qt::TabFocusReason);
    // Lets the queued focus events reach the list before the checks run.
    pumpEvents();
    QCOMPARE(Settings::get().StapDocent, 1);
    // -1 means no row is selected.
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(Settings::get().HuidigeKlas, QStringLiteral("(none)"));
}

void TestSteps::showPasswordToggles() {
    TestProgram t;
    fill(t);
    Form* f = open(t);
    choose(f, QStringLiteral("2B"), QStringLiteral("Anna Smit"));
    auto* toon = control<QAbstractButton>(f, "CMD_Toon_Wachtwoord");
    auto* ww = control<VbTextBox>(f, "Text_Wachtwoord");
    click(toon);
    QCOMPARE(ww->echoMode(), QLineEdit::Normal);
    // With echo set to Normal, the stored text, leading space included, becomes readable.
    QCOMPARE(ww->displayText(), QStringLiteral(" geheim1"));
    QCOMPARE(toon->text(), QStringLiteral("Verberg wachtwoord"));
    click(toon);
    QCOMPARE(ww->echoMode(), QLineEdit::Password);
    QCOMPARE(toon->text(), QStringLiteral("Toon wachtwoord"));
    // A third click leaves the password shown before Terug, so the checks after it show that Terug
    // restores the masking.
    click(toon);
    // Back at the start the characters are hidden again and the caption is the long one.
    click(control<QAbstractButton>(f, "CMD_Terug"));
    QCOMPARE(ww->echoMode(), QLineEdit::Password);
    // The caption after Terug is a third text, unlike the two the toggle switches between.
    QCOMPARE(toon->text(), QStringLiteral("Toon wachtwoord tekens"));
    // Still enabled over an empty box: a click only swaps caption and masking.
    click(toon);
    QCOMPARE(toon->text(), QStringLiteral("Verberg wachtwoord"));
    QCOMPARE(ww->text(), QString());
}

void TestSteps::enterInTheLockedClassBoxAtStepTwo() {
    TestProgram t;
    fill(t);
    Form* f = open(t);
    choose(f, QStringLiteral("3A"));
    auto* klas = control<VbTextBox>(f, "Text_Klas");
    auto* naam = control<VbTextBox>(f, "Text_Naam");
    // Enter in the read-only class box at step 2 keeps the step at 2, but it unlocks the name box
    // and changes the prompt.
    enter(klas);
    QCOMPARE(Settings::get().StapDocent, 2);
    QVERIFY(!naam->isReadOnly());
    QCOMPARE(control<VbLabel>(f, "Label_Info")->Caption(),
             QStringLiteral("Voer de gehele naam van een leerling in."));
    // Enter in the name box does nothing while the step is 2.
    typeAndEnter(naam, QStringLiteral("Lotte de Wit"));
    // fill made four pupils and there are still four, and no message box was shown.
    QCOMPARE(t.pupilCount(), 4);
    QVERIFY(t.fakes.boxes->shown.isEmpty());
}

void TestSteps::brokenPupilTableIsReported() {
    TestProgram t;
    fill(t);
    // The pupil table is dropped before opening, so the panel's pupil queries fail while the form
    // loads.
    t.sql(QStringLiteral("DROP TABLE leerlingen"));
    Form* f = open(t);
    // At least one message appears, and each one must name the missing table.
    QVERIFY(!t.fakes.boxes->shown.isEmpty());
    for (const auto& box : t.fakes.boxes->shown)
        QVERIFY2(box.text.contains(QStringLiteral("leerlingen")), qPrintable(box.text));
    // The class list is left empty instead of holding partial data.
    QCOMPARE(control<VbListBox>(f, "List_Naam_Klas")->ListCount(), 0);
    // Leaving still works.
    click(control<QAbstractButton>(f, "CMD_Sluiten"));
    // After CMD_Sluiten the home screen must be visible again.
    QVERIFY(home()->isVisible());
}

OVANTA_TEST_MAIN(TestSteps)
#include "test_steps.moc"

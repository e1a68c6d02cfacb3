// Adding a class with its first pupil, adding a pupil, deleting a pupil or a class, and
// clearing a password, through the teacher's class and pupil panel.
#include "TestMain.h"
#include "frame/state/Settings.h"
#include "support/DocentTest.h"
#include "support/TeacherForms.h"
#include "teacher/LeerlingBeheer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace DocentTest;

namespace {
// Puts the text into the box as the teacher pastes it: the clipboard, then Ctrl+V.
void pasteInto(VbTextBox* box, const QString& text) {
    // This uses the real application clipboard, so the text reaches the box through its Ctrl+V
    // paste handling rather than through typed keys. That lets TABs, NULs, line ends and a million
    // characters arrive in one paste.
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}
} // namespace

// Each case builds its own program. Settings::get().StapDocent is read as the panel's step after
// each action: the cases expect 1 after a finished action, 10 while a new class and its first
// pupil are entered, 30 while a pupil is added and 3 after a password is cleared.
class TestPupils : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerTeacherTestForms(); }
    void addClass_data();
    void addClass();
    void emptyClassBoxIgnoresEnter();
    void textTheTableCannotHoldIsRefused_data();
    void textTheTableCannotHoldIsRefused();
    void addPupil_data();
    void addPupil();
    void storedClassOutsideTheRulesTakesATypedPupil_data();
    void storedClassOutsideTheRulesTakesATypedPupil();
    void newRowHoldsTheSchoolTexts();
    void deleteFirstOfTwoIdenticalPupils();
    void deleteClassTakesEveryRowOfItOnly();
    void deletingTheLastPupilRemovesTheClass();
    void clearPassword();
    void clearPasswordSkipsRowsWithoutOne();
};

void TestPupils::addClass_data() {
    QTest::addColumn<QStringList>("existing"); // klas|naam
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("after");   // every row, klas|naam|Wachtwoord
    QTest::addColumn<QStringList>("classes"); // the class list afterwards

    // The rows show that a name needs at least 5 characters, leading blanks included, but is
    // stored without them. For example, "  Bob" passes and is stored as "Bob". Trailing blanks
    // stay in both class and name.
    QTest::addRow("first row of an empty table")
        << QStringList{} << "2B"
        << "Anna Smit"
        << "" << QStringList{"2B|Anna Smit|<null>"} << QStringList{"2B"};
    QTest::addRow("name of four refused")
        << QStringList{} << "2B"
        << "Anna"
        << "Minstens 5 tekens voor een naam!" << QStringList{} << QStringList{};
    QTest::addRow("name of five accepted") << QStringList{} << "2B"
                                           << "Annab"
                                           << "" << QStringList{"2B|Annab|<null>"} << QStringList{"2B"};
    QTest::addRow("blanks count, stored without") << QStringList{} << "2B"
                                                  << "  Bob"
                                                  << "" << QStringList{"2B|Bob|<null>"} << QStringList{"2B"};
    QTest::addRow("trailing blanks stay") << QStringList{} << "2B "
                                          << "Anna Smit "
                                          << "" << QStringList{"2B |Anna Smit |<null>"} << QStringList{"2B "};
    QTest::addRow("one-character class") << QStringList{} << "A"
                                         << "Anna Smit"
                                         << "" << QStringList{"A|Anna Smit|<null>"} << QStringList{"A"};
    QTest::addRow("existing class refused")
        << QStringList{"2B|Kees Bos"} << "2B"
        << "Anna Smit"
        << "Deze klas komt al voor." << QStringList{"2B|Kees Bos|<null>"} << QStringList{"2B"};
    // The class check sees " 2B" with its blank and passes it, while the stored class loses the
    // blank, so the pupil lands in the existing class 2B and the list still shows one 2B.
    QTest::addRow("class with a blank in front joins the existing one")
        << QStringList{"2B|Kees Bos"} << " 2B"
        << "Anna Smit"
        << "" << QStringList{"2B|Kees Bos|<null>", "2B|Anna Smit|<null>"} << QStringList{"2B"};
}

void TestPupils::addClass() {
    QFETCH(QStringList, existing);
    QFETCH(QString, klas);
    QFETCH(QString, naam);
    QFETCH(QString, message);
    QFETCH(QStringList, after);
    QFETCH(QStringList, classes);
    TestProgram t;
    t.createDatabase();
    // Each entry is split at "|" into class and name; these rows get no password, hence "<null>"
    // afterwards.
    for (const QString& r : existing)
        t.addPupil(r.section('|', 0, 0), r.section('|', 1, 1));
    Form* f = open(t);
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Klas"));
    auto* klasBox = control<VbTextBox>(f, "Text_Klas");
    auto* naamBox = control<VbTextBox>(f, "Text_Naam");
    typeAndEnter(klasBox, klas);
    // A refused class is caught at Enter in the class box. The panel returns to step 1, the class
    // box is emptied, nothing is stored and the name step is never reached.
    if (message == QLatin1String("Deze klas komt al voor.")) {
        QCOMPARE(t.fakes.boxes->texts(), QStringList{message});
        QCOMPARE(Settings::get().StapDocent, 1);
        QCOMPARE(klasBox->text(), QString());
        QCOMPARE(pupilRows(t), after);
        return;
    }
    // The class is accepted: the name box takes over.
    QVERIFY(klasBox->isReadOnly());
    QVERIFY(!naamBox->isReadOnly());
    QCOMPARE(control<VbLabel>(f, "Label_Info")->Caption(),
             QStringLiteral("Voer de gehele naam van een leerling in."));
    typeAndEnter(naamBox, naam);
    QCOMPARE(pupilRows(t), after);
    // On success there is no box, the step is back at 1 and the name box is emptied. On refusal
    // the step stays 10, the typed name stays and the focus returns to the name box.
    if (message.isEmpty()) {
        QVERIFY(t.fakes.boxes->shown.isEmpty());
        QCOMPARE(Settings::get().StapDocent, 1);
        QCOMPARE(naamBox->text(), QString());
    } else {
        QCOMPARE(t.fakes.boxes->texts(), QStringList{message});
        QCOMPARE(t.fakes.boxes->shown.first().title, QStringLiteral("Ovt"));
        QCOMPARE(Settings::get().StapDocent, 10);
        QCOMPARE(naamBox->text(), naam);
        QVERIFY(naamBox->hasFocus());
    }
    // The class list is compared in full, so an empty table after a refusal must also leave the
    // list empty.
    QCOMPARE(items(control<VbListBox>(f, "List_Naam_Klas")), classes);
}

// Enter in an empty class box does nothing: no message, the step stays 10 and the name box stays
// read-only.
void TestPupils::emptyClassBoxIgnoresEnter() {
    TestProgram t;
    Form* f = open(t);
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Klas"));
    enter(control<VbTextBox>(f, "Text_Klas"));
    QVERIFY(t.fakes.boxes->shown.isEmpty());
    QCOMPARE(Settings::get().StapDocent, 10);
    QVERIFY(control<VbTextBox>(f, "Text_Naam")->isReadOnly());
}

void TestPupils::textTheTableCannotHoldIsRefused_data() {
    QTest::addColumn<bool>("inClass"); // the refused text goes into the class box, else the name box
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: stored
    const QString stuur = QStringLiteral(" mag geen stuurteken (zoals een tab of een regeleinde) bevatten.");
    QTest::addRow("TAB in the class") << true << "2\tB"
                                      << "De klas" + stuur;
    QTest::addRow("class of 51") << true << QString(51, QLatin1Char('k'))
                                 << "De klas mag hoogstens 50 tekens lang zijn.";
    // A leading blank is not counted, so 50 characters after it still fit.
    QTest::addRow("class of 50 after a blank") << true << " " + QString(50, QLatin1Char('k')) << "";
    QTest::addRow("NUL in the name") << false << QStringLiteral("Anna%1Smit").arg(QChar(0))
                                     << "De naam" + stuur;
    QTest::addRow("line end in the name") << false << "Anna\r\nSmit"
                                          << "De naam" + stuur;
    QTest::addRow("name of 51") << false << QString(51, QLatin1Char('n'))
                                << "De naam mag hoogstens 50 tekens lang zijn.";
    // Even a million characters get the length message, not the control message.
    QTest::addRow("name of a million")
        << false << QString(1000000, QLatin1Char('n')) << "De naam mag hoogstens 50 tekens lang zijn.";
    QTest::addRow("name of 50") << false << QString(50, QLatin1Char('n')) << "";
}

void TestPupils::textTheTableCannotHoldIsRefused() {
    QFETCH(bool, inClass);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TestProgram t;
    Form* f = open(t);
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Klas"));
    auto* klasBox = control<VbTextBox>(f, "Text_Klas");
    auto* naamBox = control<VbTextBox>(f, "Text_Naam");
    // For a name row, the class step is first passed with a valid class, so only the name is under
    // test.
    VbTextBox* box = inClass ? klasBox : naamBox;
    if (inClass) {
        pasteInto(klasBox, text);
        enter(klasBox);
    } else {
        typeAndEnter(klasBox, QStringLiteral("2B"));
        pasteInto(naamBox, text);
        enter(naamBox);
    }
    if (message.isEmpty()) {
        // A class passes on its own without storing anything; a row exists only once a name is
        // entered too, hence one pupil.
        if (inClass) typeAndEnter(naamBox, QStringLiteral("Anna Smit"));
        QVERIFY(t.fakes.boxes->shown.isEmpty());
        QCOMPARE(t.pupilCount(), 1);
        return;
    }
    QCOMPARE(t.fakes.boxes->texts(), QStringList{message});
    // Nothing stored; the box keeps what was pasted, for the teacher to mend.
    QCOMPARE(t.pupilCount(), 0);
    QCOMPARE(Settings::get().StapDocent, 10);
    QVERIFY(!box->text().isEmpty());
    QVERIFY(!box->isReadOnly());
    QVERIFY(box->hasFocus());
    // After a refused class the panel has not moved on, so the name box must still be read-only.
    if (inClass) QVERIFY(naamBox->isReadOnly());
}

void TestPupils::addPupil_data() {
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("critical");
    QTest::addColumn<QStringList>("after");
    const QStringList start = {"2B|Anna Smit|<null>", "3A|Bram Jansen|<null>"};
    // The duplicate check is per class: a name that already exists in 3A is accepted in 2B.
    QTest::addRow("new pupil") << "Bram Jansen"
                               << "" << false << (start + QStringList{"2B|Bram Jansen|<null>"});
    // The duplicate check is exact and case-sensitive, and runs before the leading blanks are
    // stripped. " Anna Smit" therefore passes and is stored without the blank, leaving two
    // identical rows in 2B. The messages are compared with their exact text, trailing blank
    // included.
    QTest::addRow("duplicate refused") << "Anna Smit"
                                       << "Deze naam staat al in deze klas. " << true << start;
    QTest::addRow("blank in front is no duplicate")
        << " Anna Smit"
        << "" << false << (start + QStringList{"2B|Anna Smit|<null>"});
    QTest::addRow("case differs") << "anna smit"
                                  << "" << false << (start + QStringList{"2B|anna smit|<null>"});
    QTest::addRow("too short") << "Bram"
                               << "Minstens 5 tekens voor een naam!" << false << start;
    QTest::addRow("too long") << QString(51, QLatin1Char('n')) << "De naam mag hoogstens 50 tekens lang zijn."
                              << false << start;
}

void TestPupils::addPupil() {
    QFETCH(QString, naam);
    QFETCH(QString, message);
    QFETCH(bool, critical);
    QFETCH(QStringList, after);
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"));
    t.addPupil(QStringLiteral("3A"), QStringLiteral("Bram Jansen"));
    Form* f = open(t);
    choose(f, QStringLiteral("2B"));
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Leerling"));
    auto* naamBox = control<VbTextBox>(f, "Text_Naam");
    typeAndEnter(naamBox, naam);
    QCOMPARE(pupilRows(t), after);
    if (message.isEmpty()) {
        QVERIFY(t.fakes.boxes->shown.isEmpty());
        QCOMPARE(Settings::get().StapDocent, 1);
        return;
    }
    QCOMPARE(t.fakes.boxes->texts(), QStringList{message});
    // Only the duplicate refusal uses the critical icon; the length refusals use none.
    QCOMPARE(t.fakes.boxes->shown.first().icon,
             critical ? MessageBoxes::Icon::Critical : MessageBoxes::Icon::None);
    // The typed name stays for the teacher to correct.
    QCOMPARE(Settings::get().StapDocent, 30);
    QCOMPARE(naamBox->text(), naam);
}

void TestPupils::storedClassOutsideTheRulesTakesATypedPupil_data() {
    QTest::addColumn<QString>("klas");
    QTest::addRow("class of 51") << QString(51, QLatin1Char('k'));
    QTest::addRow("class with a line end") << QStringLiteral("2B\r\nextra");
    QTest::addRow("class with a TAB") << QStringLiteral("2\tB");
}

// These classes break the typing rules but are stored directly in the table. Adding a pupil to
// such a class must take the class as stored, without checking it again.
void TestPupils::storedClassOutsideTheRulesTakesATypedPupil() {
    QFETCH(QString, klas);
    TestProgram t;
    t.createDatabase();
    t.addPupil(klas, QStringLiteral("Anna Smit"));
    Form* f = open(t);
    choose(f, klas);
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Leerling"));
    typeAndEnter(control<VbTextBox>(f, "Text_Naam"), QStringLiteral("Bram Jansen"));
    // The class is the one in the table, not a new one: the pupil joins it as it is.
    QVERIFY2(t.fakes.boxes->shown.isEmpty(), qPrintable(t.fakes.boxes->texts().join(QLatin1Char('|'))));
    QCOMPARE(Settings::get().StapDocent, 1);
    // The list is compared in full, so the stored pupil must come before the new one.
    QCOMPARE(LeerlingBeheer::namenVanKlas(klas), (QStringList{"Anna Smit", "Bram Jansen"}));
    // A name the table cannot hold is still refused.
    choose(f, klas);
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Leerling"));
    typeAndEnter(control<VbTextBox>(f, "Text_Naam"), QString(51, QLatin1Char('n')));
    QCOMPARE(t.fakes.boxes->texts(), QStringList{"De naam mag hoogstens 50 tekens lang zijn."});
    QCOMPARE(LeerlingBeheer::namenVanKlas(klas).size(), 2);
}

// A newly typed pupil's row is filled with fixed school, place and school-year texts, while
// password, login date and the subject column stay null.
void TestPupils::newRowHoldsTheSchoolTexts() {
    TestProgram t;
    Form* f = open(t);
    click(control<QAbstractButton>(f, "CMD_Toevoegen_Klas"));
    typeAndEnter(control<VbTextBox>(f, "Text_Klas"), QStringLiteral("4C"));
    typeAndEnter(control<VbTextBox>(f, "Text_Naam"), QStringLiteral("Lotte de Wit"));
    const QString k = QStringLiteral("4C"), n = QStringLiteral("Lotte de Wit");
    QCOMPARE(t.pupilField(k, n, QStringLiteral("School")), QVariant(QStringLiteral("Ulvenrade")));
    QCOMPARE(t.pupilField(k, n, QStringLiteral("Plaats")), QVariant(QStringLiteral("Ostervaal")));
    QCOMPARE(t.pupilField(k, n, QStringLiteral("Schooljaar")), QVariant(QStringLiteral("2013-2014")));
    QVERIFY(t.pupilField(k, n, QStringLiteral("Wachtwoord")).isNull());
    QVERIFY(t.pupilField(k, n, QStringLiteral("Inlog Datum")).isNull());
    QVERIFY(t.pupilField(k, n, QStringLiteral("Engels_03")).isNull());
}

void TestPupils::deleteFirstOfTwoIdenticalPupils() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("3A"), QStringLiteral("Kees Bos"), QStringLiteral("kees-ww"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"), QStringLiteral("eerste"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"), QStringLiteral("tweede"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Bram Jansen"), QStringLiteral("bram-ww"));
    Form* f = open(t);
    auto* list = control<VbListBox>(f, "List_Naam_Klas");
    clickItem(list, QStringLiteral("2B"));
    QCOMPARE(items(list), (QStringList{"Anna Smit", "Anna Smit", "Bram Jansen"}));
    // The second of the two identical entries is clicked. The password box still shows the first
    // row's password, with a leading blank, and the delete removes that first row.
    clickRow(list, 1); // the second of the two
    QCOMPARE(control<VbTextBox>(f, "Text_Wachtwoord")->text(), QStringLiteral(" eerste"));
    click(control<QAbstractButton>(f, "CMD_Wis_Leerling"));
    QVERIFY(t.fakes.boxes->shown.isEmpty());
    // The other rows keep their order and passwords, and no box appears.
    QCOMPARE(pupilRows(t),
             (QStringList{"3A|Kees Bos|kees-ww", "2B|Anna Smit|tweede", "2B|Bram Jansen|bram-ww"}));
    QCOMPARE(Settings::get().StapDocent, 1);
}

// Only rows whose class is exactly "2B" are deleted; "2B " with a trailing blank is another class
// and stays. The remaining rows keep their order.
void TestPupils::deleteClassTakesEveryRowOfItOnly() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"));
    t.addPupil(QStringLiteral("3A"), QStringLiteral("Kees Bos"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Bram Jansen"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Lotte de Wit"));
    t.addPupil(QStringLiteral("2B "), QStringLiteral("Sanne Vos"));
    t.addPupil(QStringLiteral("3A"), QStringLiteral("Tim Kok"));
    Form* f = open(t);
    choose(f, QStringLiteral("2B"));
    auto* wis = control<QAbstractButton>(f, "CMD_Wissen_Klas");
    // While a class is chosen, the button's caption names it. After the delete it returns to the
    // plain caption and is disabled.
    QCOMPARE(wis->text(), QStringLiteral("Klas 2B wissen!"));
    click(wis);
    QCOMPARE(pupilRows(t), (QStringList{"3A|Kees Bos|<null>", "2B |Sanne Vos|<null>", "3A|Tim Kok|<null>"}));
    // The remaining classes are listed in the order they first appear in the table.
    QCOMPARE(items(control<VbListBox>(f, "List_Naam_Klas")), (QStringList{"3A", "2B "}));
    QCOMPARE(wis->text(), QStringLiteral("Klas wissen"));
    QVERIFY(!wis->isEnabled());
}

// Removing the only pupil of 3A also removes 3A from the class list.
void TestPupils::deletingTheLastPupilRemovesTheClass() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"));
    t.addPupil(QStringLiteral("3A"), QStringLiteral("Kees Bos"));
    Form* f = open(t);
    choose(f, QStringLiteral("3A"), QStringLiteral("Kees Bos"));
    click(control<QAbstractButton>(f, "CMD_Wis_Leerling"));
    QCOMPARE(items(control<VbListBox>(f, "List_Naam_Klas")), QStringList{"2B"});
}

void TestPupils::clearPassword() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"), QStringLiteral("geheim1"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Bram Jansen"), QStringLiteral("bram-ww"));
    Form* f = open(t);
    choose(f, QStringLiteral("2B"), QStringLiteral("Anna Smit"));
    auto* wisWw = control<QAbstractButton>(f, "CMD_Wis_Wachtwoord");
    QVERIFY(wisWw->isEnabled());
    click(wisWw);
    // Only the chosen pupil's password is cleared; the other pupil in the same class keeps theirs.
    QVERIFY(t.pupilField(QStringLiteral("2B"), QStringLiteral("Anna Smit"), QStringLiteral("Wachtwoord"))
                .isNull());
    QCOMPARE(t.pupilField(QStringLiteral("2B"), QStringLiteral("Bram Jansen"), QStringLiteral("Wachtwoord")),
             QVariant(QStringLiteral("bram-ww")));
    // The pupil stays on screen, the box empty and the button spent.
    QCOMPARE(Settings::get().StapDocent, 3);
    QCOMPARE(control<VbTextBox>(f, "Text_Wachtwoord")->text(), QString());
    // The name box shows the name with a leading blank, as the password box does.
    QCOMPARE(control<VbTextBox>(f, "Text_Naam")->text(), QStringLiteral(" Anna Smit"));
    QVERIFY(!wisWw->isEnabled());
    QVERIFY(t.fakes.boxes->shown.isEmpty());
}

// Of three identical rows, the call clears the first one that has a password and returns true. It
// skips the row that already has none and leaves the third one unchanged. A pupil that does not
// exist gives false.
void TestPupils::clearPasswordSkipsRowsWithoutOne() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"), QStringLiteral("tweede"));
    t.addPupil(QStringLiteral("2B"), QStringLiteral("Anna Smit"), QStringLiteral("derde"));
    QVERIFY(LeerlingBeheer::wisWachtwoord(QStringLiteral("2B"), QStringLiteral("Anna Smit")));
    QCOMPARE(pupilRows(t), (QStringList{"2B|Anna Smit|<null>", "2B|Anna Smit|<null>", "2B|Anna Smit|derde"}));
    QVERIFY(!LeerlingBeheer::wisWachtwoord(QStringLiteral("2B"), QStringLiteral("Kees Bos")));
}

OVANTA_TEST_MAIN(TestPupils)
#include "test_pupils.moc"

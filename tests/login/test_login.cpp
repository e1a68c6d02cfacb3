/*
 * Tests the login panel, whose stage is kept in StapLogin. The tests show 1 for the class list, 2
 * for the names of a class, 3 for a pupil without a stored password, 4 for a known password and 7
 * for the teacher code. Help, the on-screen keyboard, caps lock, the hall of fame, the status row
 * and the serial board are checked around those stages. Started fills the database with pupils
 * whose classes differ only by case or a trailing blank, plus two same-named rows and one row
 * without a class. It then clears the fake boxes and sounds, so each test counts only its own.
 * choose() picks an exact item in the one list, which holds classes at stage 1 and names at stage
 * 2, and type() fills the password box and presses Return.
 */
#include "LoginFixture.h"
#include "OutsideReader.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "frame/state/Settings.h"
#include "login/Form_Login.h"
#include "login/Form_Menu.h"
#include "login/LoginPanel.h"

#include <QTest>
#include <QWindow>

namespace {
Form_Login* home() {
    return qobject_cast<Form_Login*>(Forms::existing(QStringLiteral("Form_Login")));
}
// Gives null until the menu form exists, which is why the checks test menu() before using it.
Form_Menu* menu() {
    return qobject_cast<Form_Menu*>(Forms::existing(QStringLiteral("Form_Menu")));
}

// Reads the visible texts in row order, so the comparisons check sorting as well as contents.
QStringList listItems(VbListBox* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// A program with a few pupils, started and sitting at the class list; `ovtIni` is the
// settings file beside it.
struct Started : LoginFixture {
    // The Ovt.ini text is written before start() so the program reads it while starting.
    explicit Started(const QByteArray& ovtIni = {}) {
        if (!ovtIni.isEmpty()) t.writeFile(QStringLiteral("Ovt.ini"), ovtIni);
        // Seven rows: the class-2B row has a stored password and one score per game, the two
        // same-named 1A rows differ only in password, and "1a", "1A " and the empty class test how
        // classes are grouped.
        t.addPupils(
            {{"2B", "Emma Visser", QVariant("zonnebloem"), {{"Natuurkunde_01", 45230}, {"Elektro_02", 0}}},
             {"1A", "Anna de Vries", QVariant(), {}},
             {"1A", "Bram Jansen", QVariant("bram123"), {}},
             {"1A", "Bram Jansen", QVariant("tweede!"), {}},
             {"1a", "Kees Klein", QVariant(), {}},
             {"1A ", "Lars Blank", QVariant(), {}},
             {QString(), "Zonder Klas", QVariant(), {}}});
        start();
        // Start-up boxes and sounds are cleared so the tests see only what their own steps cause.
        t.fakes.boxes->clear();
        t.fakes.sound->played.clear();
        t.fakes.sound->calls.clear();
    }
    void choose(const QString& item) {
        auto* l = home()->List_Naam_Klas;
        // An exact match keeps "1A" apart from "1A "; the test stops with the item's text if it is
        // missing.
        const auto hits = l->findItems(item, Qt::MatchExactly);
        QVERIFY2(!hits.isEmpty(), qPrintable(item));
        // Setting the current item drives the stage change in the same way as a pupil's choice.
        l->setCurrentItem(hits.first());
    }
    void type(const QString& text) {
        // Return submits the box, which is the only way type() hands the password to the panel.
        home()->Text_Wachtwoord->setText(text);
        QTest::keyClick(home()->Text_Wachtwoord, Qt::Key_Return);
    }
};
} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void classListShowsEachClassOnceAndFillsHallOfFame();
    void classesAndNamesInTheOrderOfADutchReader();
    void stagesFromClassToPassword_data();
    void stagesFromClassToPassword();
    void firstLoginStoresPasswordWithDateAndTime();
    void passwordsShorterThanSixAreRefused_data();
    void passwordsShorterThanSixAreRefused();
    void knownPasswordComparesExactly_data();
    void knownPasswordComparesExactly();
    void knownLoginShowsScoresWithPrefix();
    void passwordClearedMeanwhileIsMadeUpAgain();
    void noMatchingRowNeitherStoresNorAccepts();
    void passwordLoginBesideALongBackup();
    void firstPasswordIntoADeletedDatabase();
    void doubleRowsLogIntoTheFirst();
    void teacherCode_data();
    void teacherCode();
    void noTeacherCodeLetsNobodyIn();
    void oepsStartsAgain();
    void helpPerStage_data();
    void helpPerStage();
    void showHidePassword_data();
    void showHidePassword();
    void classClickHighlightsNoName();
    void everyActivationChoosesTheVoiceAgain();
    void statusRowTextsFitTheirLabels();
    void onScreenKeyboard();
    void keyboardHiddenWhenThePasswordStageEnds_data();
    void keyboardHiddenWhenThePasswordStageEnds();
    void capsLockWarning_data();
    void capsLockWarning();
    void hallOfFameButton();
    void boardHearsClassAndName();
};

// Each class appears once, the row without a class is left out, and at stage 1 no row is selected
// yet.
void TestLogin::classListShowsEachClassOnceAndFillsHallOfFame() {
    Started s;
    QCOMPARE(listItems(home()->List_Naam_Klas), (QStringList{"1A", "1a", "1A ", "2B"}));
    QCOMPARE(Settings::get().StapLogin, 1);
    QCOMPARE(home()->List_Naam_Klas->currentRow(), -1);
    auto* fame = qobject_cast<StubHallOfFame*>(Forms::existing("Form_HaOfFa"));
    // The hall of fame lists the same classes plus "Alle klassen", which starts as the chosen
    // entry.
    QCOMPARE(fame->items(), (QStringList{"1A", "1a", "1A ", "2B", "Alle klassen"}));
    QCOMPARE(fame->Combo_Klas()->Text(), QString("Alle klassen"));
}

// Sorting ignores case and accents and puts names with a leading lowercase word in their
// alphabetical place. "Ömer" falls among the O's, "Zoë" comes last, and "École 1" lands between
// "2B" and "havo 4".
void TestLogin::classesAndNamesInTheOrderOfADutchReader() {
    LoginFixture f;
    for (const char* naam :
         {"Zoë Bakker", "Pieter Smit", "Ömer Kaya", "nina Jansen", "Dekker, Tim", "de Vries, Sanne"})
        f.t.addPupil(QStringLiteral("havo 4"), QString::fromUtf8(naam));
    for (const char* klas : {"vwo 5", "École 1", "2B"})
        f.t.addPupil(QString::fromUtf8(klas), QStringLiteral("Anna Smit"));
    f.start();
    auto* list = home()->List_Naam_Klas;
    QCOMPARE(listItems(list), (QStringList{"2B", "École 1", "havo 4", "vwo 5"}));
    auto* fame = qobject_cast<StubHallOfFame*>(Forms::existing("Form_HaOfFa"));
    QCOMPARE(fame->items(), (QStringList{"2B", "Alle klassen", "École 1", "havo 4", "vwo 5"}));
    // Row 2 of the sorted class list is "havo 4", whose six names then replace the classes.
    list->setCurrentRow(2);
    QCOMPARE(Settings::get().StapLogin, 2);
    QCOMPARE(listItems(list), (QStringList{"de Vries, Sanne", "Dekker, Tim", "nina Jansen", "Ömer Kaya",
                                           "Pieter Smit", "Zoë Bakker"}));
}

// Stage and prompt index are the same number here. boxes counts message boxes: one for a pupil who
// must make up a password and none for a known one. The class with a trailing blank must still
// lead to its own pupil.
void TestLogin::stagesFromClassToPassword_data() {
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("prompt");
    QTest::addColumn<int>("boxes");
    QTest::addRow("new pupil") << "1A"
                               << "Anna de Vries" << 3 << 3 << 1;
    QTest::addRow("known pupil") << "2B"
                                 << "Emma Visser" << 4 << 4 << 0;
    QTest::addRow("class with trailing blank") << "1A "
                                               << "Lars Blank" << 3 << 3 << 1;
}

void TestLogin::stagesFromClassToPassword() {
    QFETCH(QString, klas);
    QFETCH(QString, naam);
    QFETCH(int, stage);
    QFETCH(int, prompt);
    QFETCH(int, boxes);
    Started s;
    s.choose(klas);
    QCOMPARE(Settings::get().StapLogin, 2);
    QCOMPARE(Settings::get().HuidigeKlas, klas);
    // Captions on the panel carry one leading blank before the value.
    QCOMPARE(home()->Label_Klas->Caption(), " " + klas);
    QCOMPARE(home()->Label_Info->Caption(), home()->InlogTeksten[2]);
    QVERIFY(!home()->CMD_Docent->isEnabled());
    QVERIFY(home()->CMD_Terug->isEnabled());
    QVERIFY(listItems(home()->List_Naam_Klas).contains(naam));
    s.choose(naam);
    QCOMPARE(Settings::get().StapLogin, stage);
    QCOMPARE(Settings::get().HuidigeLeerling, naam);
    QCOMPARE(home()->Label_Naam->Caption(), " " + naam);
    QCOMPARE(home()->Label_Info->Caption(), home()->InlogTeksten[prompt]);
    QCOMPARE(s.t.fakes.boxes->shown.size(), boxes);
    // The only box for a new pupil starts with the instruction to make up a password of at least
    // six characters.
    if (boxes) QVERIFY(s.boxTexts().first().startsWith("Verzin een wachtwoord van minstens 6 tekens.\r\r"));
    QVERIFY(!home()->List_Naam_Klas->isEnabled());
    // Once a name is chosen, the list is emptied and disabled, and the password controls are
    // enabled.
    QCOMPARE(home()->List_Naam_Klas->count(), 0);
    QVERIFY(home()->Text_Wachtwoord->isEnabled());
    QVERIFY(home()->CMD_Toon_Wachtwoord->isEnabled());
    QVERIFY(home()->CMD_OSK->isEnabled());
    // A light green background with black text marks that a password is being asked.
    QCOMPARE(Vb::backColor(home()->Text_Wachtwoord), 0x80FF80u);
    QCOMPARE(Vb::foreColor(home()->Text_Wachtwoord), 0x000000u);
}

void TestLogin::firstLoginStoresPasswordWithDateAndTime() {
    Started s;
    // The fake clock fixes the login moment, so the stored date and time can be compared as exact
    // text.
    s.t.fakes.clock->dateTime = QDateTime(QDate(2026, 10, 5), QTime(13, 7, 9));
    s.choose("1A");
    s.choose("Anna de Vries");
    // The box from stage 3 is cleared so that only the confirmation counts.
    s.t.fakes.boxes->clear();
    s.type("Mijn Geheim 1");
    QCOMPARE(s.t.pupilField("1A", "Anna de Vries", "Wachtwoord"), QVariant("Mijn Geheim 1"));
    QCOMPARE(s.t.pupilField("1A", "Anna de Vries", "Inlog Datum"), QVariant("2026-10-05"));
    QCOMPARE(s.t.pupilField("1A", "Anna de Vries", "Inlog Tijd"), QVariant("13:07:09"));
    QCOMPARE(s.boxTexts(),
             QStringList{"Je wachtwoord is opgeslagen.\r\rNoteer het ergens, vergeten is niet weten!"});
    QVERIFY(menu() && menu()->isVisible());
    QVERIFY(!home()->isVisible());
    QCOMPARE(menu()->Label_Menu_Naam->Caption(), QString(" Anna de Vries"));
    QCOMPARE(menu()->Label_Menu_Klas->Caption(), QString(" 1A"));
    // A game without a stored score shows "Niet gespeeld!".
    QCOMPARE(menu()->Label_Scores[1]->Caption(), QString("Niet gespeeld!"));
    QVERIFY(s.t.fakes.sound->calls.last().path.endsWith("War.wav"));
    QVERIFY(!Settings::get().DirectXLoopAan);
    // After a login the home screen's animation is stopped: its timer is off and the GIF is held.
    QVERIFY(!home()->Timer_Gif->Enabled());
    QVERIFY(home()->QProGIF->isHeld());
    // The panel was reset before the screen went away.
    QCOMPARE(Settings::get().StapLogin, 1);
    QVERIFY(home()->Text_Wachtwoord->text().isEmpty());
}

// The limit is six characters: five is refused, six is accepted, and an empty box is refused too.
void TestLogin::passwordsShorterThanSixAreRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addRow("5") << "abcde" << false;
    QTest::addRow("6") << "abcdef" << true;
    QTest::addRow("empty") << "" << false;
}

void TestLogin::passwordsShorterThanSixAreRefused() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Started s;
    s.choose("1A");
    s.choose("Anna de Vries");
    s.t.fakes.boxes->clear();
    s.type(typed);
    if (accepted) {
        QCOMPARE(s.t.pupilField("1A", "Anna de Vries", "Wachtwoord"), QVariant(typed));
        return;
    }
    // A refused password gives one box, empties the field, stays at stage 3 and stores nothing.
    QCOMPARE(s.boxTexts(), QStringList{"Het wachtwoord moet minstens 6 tekens lang zijn."});
    QVERIFY(home()->Text_Wachtwoord->text().isEmpty());
    QCOMPARE(Settings::get().StapLogin, 3);
    QVERIFY(s.t.pupilField("1A", "Anna de Vries", "Wachtwoord").isNull());
}

// The comparison respects case and trailing blanks, and another pupil's password does not open
// this account.
void TestLogin::knownPasswordComparesExactly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addRow("exact") << "zonnebloem" << true;
    QTest::addRow("other capitals") << "Zonnebloem" << false;
    QTest::addRow("extra blank") << "zonnebloem " << false;
    QTest::addRow("another pupil's") << "bram123" << false;
}

void TestLogin::knownPasswordComparesExactly() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Started s;
    s.choose("2B");
    s.choose("Emma Visser");
    s.type(typed);
    QCOMPARE(menu() && menu()->isVisible(), accepted);
    if (!accepted) {
        QCOMPARE(s.boxTexts(), QStringList{"Je wachtwoord is niet correct ingevoerd!"});
        // A wrong known password keeps the typed text and stays at stage 4.
        QCOMPARE(home()->Text_Wachtwoord->text(), typed);
        QCOMPARE(Settings::get().StapLogin, 4);
    }
    // The stored password is left unchanged whether or not the login succeeds.
    QCOMPARE(s.t.pupilField("2B", "Emma Visser", "Wachtwoord"), QVariant("zonnebloem"));
}

void TestLogin::knownLoginShowsScoresWithPrefix() {
    Started s;
    s.choose("2B");
    s.choose("Emma Visser");
    s.type("zonnebloem");
    // A known login prefixes each stored score with "Score : ", even a score of 0, while index 2
    // has no score and shows "Niet gespeeld!".
    QCOMPARE(menu()->Label_Scores[1]->Caption(), QString("Score : 45230"));
    QCOMPARE(menu()->Label_Scores[2]->Caption(), QString("Niet gespeeld!"));
    QCOMPARE(menu()->Label_Scores[3]->Caption(), QString("Score : 0"));
    QVERIFY(s.t.fakes.sound->calls.last().path.endsWith("Menu 01.wav"));
    // The menu music plays asynchronously, so the menu does not wait for it.
    QCOMPARE(s.t.fakes.sound->calls.last().flags, int(Sound::Async));
}

// The password is cleared after stage 4 was already reached, so the login is treated as a first
// one and stores what was typed.
void TestLogin::passwordClearedMeanwhileIsMadeUpAgain() {
    Started s;
    s.choose("2B");
    s.choose("Emma Visser");
    QCOMPARE(Settings::get().StapLogin, 4);
    s.t.sql("UPDATE leerlingen SET Wachtwoord = NULL WHERE naam = 'Emma Visser'");
    s.type("nieuw-wachtwoord");
    QCOMPARE(s.t.pupilField("2B", "Emma Visser", "Wachtwoord"), QVariant("nieuw-wachtwoord"));
    // A first login shows the stored times without the prefix.
    QCOMPARE(menu()->Label_Scores[1]->Caption(), QString("45230"));
}

// The row is deleted after the name was chosen: six rows remain, nothing new is stored, and a
// not-found box follows.
void TestLogin::noMatchingRowNeitherStoresNorAccepts() {
    Started s;
    s.choose("2B");
    s.choose("Emma Visser");
    s.t.sql("DELETE FROM leerlingen WHERE naam = 'Emma Visser'");
    s.type("zonnebloem");
    QVERIFY(!menu() || !menu()->isVisible());
    QCOMPARE(s.t.pupilCount(), 6);
    QVERIFY(s.boxTexts().last().startsWith("Je naam is niet gevonden."));
}

void TestLogin::passwordLoginBesideALongBackup() {
    // Needs a separate reader process; without its path the test is skipped.
    if (OutsideReader::peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    // The classic journal, where a reader keeps every writer from committing.
    Started s("[Database]\nNetworkShare=true\n");
    s.t.closeConnection();
    s.choose("1A");
    s.choose("Bram Jansen");
    // A backup reads the file for 20 s, far longer than the program waits for a lock.
    OutsideReader backup(s.t.databasePath(), 20);
    // The test goes on only once the outside reader really holds its transaction; otherwise it
    // fails with that reader's output.
    QVERIFY2(backup.holding(), qPrintable(backup.output()));
    s.t.fakes.boxes->clear();
    s.type("bram123");
    QCOMPARE(s.boxTexts(), QStringList());
    QVERIFY(menu() && menu()->isVisible());
    // The reader must still hold its transaction after the login, which proves the login went
    // through while it was held.
    QVERIFY2(backup.release(), "the backup did not hold its transaction across the login");
}

void TestLogin::firstPasswordIntoADeletedDatabase() {
    Started s;
    // The file is in the write-ahead-log mode an earlier run left it in.
    s.t.sql("PRAGMA journal_mode=WAL");
    s.choose("1A");
    s.choose("Anna de Vries");
    QVERIFY(QFile::remove(s.t.databasePath()));
    s.t.fakes.boxes->clear();
    s.type("Mijn Geheim 1");
    const QStringList said = s.boxTexts();
    // Exactly one box, saying the database has gone, and no menu.
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith("De database is verdwenen"), qPrintable(said.first()));
    QVERIFY(!menu() || !menu()->isVisible());
}

// With two same-named rows, the second row's password is refused and the first row's password logs
// in.
void TestLogin::doubleRowsLogIntoTheFirst() {
    Started s;
    s.choose("1A");
    QCOMPARE(listItems(home()->List_Naam_Klas).count("Bram Jansen"), 2);
    // The last of the two same-named rows is chosen, so its own password is the one the panel must
    // refuse.
    home()->List_Naam_Klas->setCurrentRow(listItems(home()->List_Naam_Klas).lastIndexOf("Bram Jansen"));
    QCOMPARE(Settings::get().StapLogin, 4);
    s.type("tweede!");
    QVERIFY2(!menu() || !menu()->isVisible(),
             "the second row's password must not open the first row's account");
    s.type("bram123");
    QVERIFY(menu() && menu()->isVisible());
}

// The teacher code is compared case-sensitively, and an empty code is refused although the
// six-character rule does not apply here.
void TestLogin::teacherCode_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addRow("right") << "geheimVur" << true;
    QTest::addRow("other capitals") << "GEHEIMVur" << false;
    QTest::addRow("empty, no length rule") << "" << false;
}

void TestLogin::teacherCode() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Started s;
    home()->CMD_Docent->click();
    // At stage 7 the list and the on-screen keyboard are off, Oeps is on, and the prompt is text
    // 5.
    QCOMPARE(Settings::get().StapLogin, 7);
    QVERIFY(!home()->List_Naam_Klas->isEnabled());
    QVERIFY(home()->CMD_Terug->isEnabled());
    QVERIFY(!home()->CMD_OSK->isEnabled());
    QCOMPARE(home()->Label_Info->Caption(), home()->InlogTeksten[5]);
    // StapDocent and DirectXLoopAan are set first, so the reset to 0 and false on acceptance can
    // be seen.
    Settings::get().StapDocent = 30;
    Settings::get().DirectXLoopAan = true;
    s.type(typed);
    auto* teacher = qobject_cast<StubTeacher*>(Forms::existing("Form_Docent"));
    if (accepted) {
        QVERIFY(teacher && teacher->isVisible());
        QCOMPARE(teacher->shows, 1);
        QVERIFY(!home()->isVisible());
        QCOMPARE(Settings::get().StapDocent, 0);
        QVERIFY(!Settings::get().DirectXLoopAan);
        QVERIFY(!home()->Timer_Grootheid_Wissel()->Enabled());
        QVERIFY(s.t.fakes.boxes->shown.isEmpty());
    } else {
        QVERIFY(!teacher || !teacher->isVisible());
        QCOMPARE(s.t.fakes.boxes->shown.size(), 1);
        const auto& box = s.t.fakes.boxes->shown.first();
        // A refusal gives one critical box and returns to stage 1 with the list enabled again.
        QCOMPARE(box.text, QString("Niet het juiste wachtwoord"));
        QCOMPARE(box.title, QString("Jammer he."));
        QCOMPARE(box.icon, MessageBoxes::Icon::Critical);
        QCOMPARE(Settings::get().StapLogin, 1);
        QVERIFY(home()->List_Naam_Klas->isEnabled());
    }
}

void TestLogin::noTeacherCodeLetsNobodyIn() {
    // No stored teacher password and an empty suffix: the access code would be "".
    LoginFixture f;
    f.t.setData("wachtwoord", QVariant());
    f.t.writeFile("Ovt.ini", "[Teacher]\nCodeSuffix=\n");
    f.start();
    f.t.fakes.boxes->clear();
    home()->CMD_Docent->click();
    home()->Text_Wachtwoord->setText(QString());
    QTest::keyClick(home()->Text_Wachtwoord, Qt::Key_Return);
    auto* teacher = qobject_cast<StubTeacher*>(Forms::existing("Form_Docent"));
    QVERIFY(!teacher || !teacher->isVisible());
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    const QString text = f.t.fakes.boxes->shown.first().text;
    // The box names the missing teacher password, the command that sets one and the CodeSuffix
    // key.
    QVERIFY2(text.contains("geen docentwachtwoord") && text.contains("ovanta-db teacher-password") &&
                 text.contains("CodeSuffix"),
             qPrintable(text));
    QCOMPARE(Settings::get().StapLogin, 1);
}

// Oeps from stage 4, with the password shown and half typed, resets everything to stage 1.
void TestLogin::oepsStartsAgain() {
    Started s;
    s.choose("2B");
    s.choose("Emma Visser");
    home()->CMD_Toon_Wachtwoord->click();
    home()->Text_Wachtwoord->setText("half");
    home()->CMD_Terug->click();
    QCOMPARE(Settings::get().StapLogin, 1);
    QVERIFY(home()->List_Naam_Klas->isEnabled());
    // All four classes come back, and the password box returns to hidden "*" input on its dark
    // colours.
    QCOMPARE(home()->List_Naam_Klas->count(), 4);
    QVERIFY(home()->Text_Wachtwoord->text().isEmpty());
    QVERIFY(!home()->Text_Wachtwoord->isEnabled());
    QCOMPARE(home()->Text_Wachtwoord->passwordChar(), QString("*"));
    QCOMPARE(Vb::backColor(home()->Text_Wachtwoord), 0x400000u);
    QCOMPARE(Vb::foreColor(home()->Text_Wachtwoord), 0x00FFFFu);
    QVERIFY(home()->CMD_Docent->isEnabled());
    QVERIFY(!home()->CMD_Terug->isEnabled());
    QVERIFY(home()->Label_Klas->Caption().isEmpty());
    QCOMPARE(home()->Label_Info->Caption(), home()->InlogTeksten[1]);
}

void TestLogin::helpPerStage_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("focus");
    QTest::addRow("1") << 1 << "Om in te loggen klik je eerst op je klas en daarna op je naam.\r\r" << false;
    QTest::addRow("2") << 2
                       << "Wanneer je per ongeluk een verkeerde klas gekozen hebt\rkun je op 'Oeps' klikken."
                       << false;
    QTest::addRow("4") << 4 << "Wanneer je per ongeluk een verkeerde naam gekozen hebt\r" << true;
    QTest::addRow("7 empty") << 7 << "" << false;
}

void TestLogin::helpPerStage() {
    QFETCH(int, stage);
    QFETCH(QString, start);
    Started s;
    // Each stage is reached by the same steps a pupil would take.
    if (stage == 2 || stage == 4) s.choose("2B");
    if (stage == 4) s.choose("Emma Visser");
    if (stage == 7) home()->CMD_Docent->click();
    QCOMPARE(Settings::get().StapLogin, stage);
    Settings::get().GeluidAan = true;
    s.t.fakes.sound->calls.clear();
    home()->CMD_Help->click();
    const auto& box = s.t.fakes.boxes->shown.last();
    QCOMPARE(box.title, QString("Info"));
    QCOMPARE(box.icon, MessageBoxes::Icon::Information);
    // At stage 7 the help box is empty; at the other stages only the start of its text is checked.
    if (start.isEmpty())
        QVERIFY(box.text.isEmpty());
    else
        QVERIFY2(box.text.startsWith(start), qPrintable(box.text));
    // Every help box is paired with the help sound.
    QVERIFY(s.t.fakes.sound->calls.last().path.endsWith("Help!.wav"));
}

void TestLogin::showHidePassword_data() {
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<int>("stage");
    QTest::addRow("first login") << "1A"
                                 << "Anna de Vries" << 3;
    QTest::addRow("known password") << "2B"
                                    << "Emma Visser" << 4;
}

void TestLogin::showHidePassword() {
    QFETCH(QString, klas);
    QFETCH(QString, naam);
    QFETCH(int, stage);
    Started s;
    s.choose(klas);
    s.choose(naam);
    QCOMPARE(Settings::get().StapLogin, stage);
    VbTextBox* box = home()->Text_Wachtwoord;
    box->setText("geheim");
    // Light green with black text while a password is asked, whatever is shown.
    const auto colours = [box] {
        const QImage shot = box->grab().toImage();
        return QPair<QColor, QColor>(shot.pixelColor(shot.width() - 6, shot.height() / 2),
                                     box->palette().color(QPalette::Active, QPalette::Text));
    };
    const QPair<QColor, QColor> asking(QColor(0x80, 0xFF, 0x80), QColor(Qt::black));
    QCOMPARE(colours(), asking);
    // Six stars for the six characters typed.
    QCOMPARE(box->displayText(), QString("******"));

    // Showing the password switches to normal echo and renames the button, but keeps the colours.
    home()->CMD_Toon_Wachtwoord->click();
    QCOMPARE(box->echoMode(), QLineEdit::Normal);
    QCOMPARE(box->displayText(), QString("geheim"));
    QCOMPARE(home()->CMD_Toon_Wachtwoord->text(), QString("Verberg wachtwoord"));
    QCOMPARE(colours(), asking);

    home()->CMD_Toon_Wachtwoord->click();
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QCOMPARE(box->displayText(), QString("******"));
    QCOMPARE(home()->CMD_Toon_Wachtwoord->text(), QString("Toon wachtwoord"));
    QCOMPARE(colours(), asking);
}

void TestLogin::classClickHighlightsNoName() {
    Started s;
    VbListBox* list = home()->List_Naam_Klas;
    QWindow* window = list->window()->windowHandle();
    // Gives the centre of row i in viewport coordinates, which is what mouseClick on the viewport
    // needs.
    const auto row = [list](int i) { return list->visualItemRect(list->item(i)).center(); };
    QCOMPARE(list->item(0)->text(), QString("1A"));
    // The pupil clicks the class with the mouse: the names come, none of them chosen,
    // also not the one now standing where the class was clicked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row(0));
    QCOMPARE(Settings::get().StapLogin, 2);
    QCOMPARE(Settings::get().HuidigeKlas, QString("1A"));
    QCOMPARE(listItems(list), (QStringList{"Anna de Vries", "Bram Jansen", "Bram Jansen"}));
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(list->ListIndex(), -1);
    QCOMPARE(list->Text(), QString());

    // Enter without a chosen name does nothing.
    QVERIFY(list->hasFocus());
    // Return while no name is chosen keeps stage 2, keeps the list and shows no box.
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(Settings::get().StapLogin, 2);
    QVERIFY(list->isEnabled());
    QCOMPARE(list->count(), 3);
    QVERIFY(s.t.fakes.boxes->shown.isEmpty());

    // A click on a name chooses that name.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row(1));
    QCOMPARE(Settings::get().HuidigeLeerling, QString("Bram Jansen"));
    QCOMPARE(Settings::get().StapLogin, 4);
    QVERIFY(!list->isEnabled());
}

void TestLogin::everyActivationChoosesTheVoiceAgain() {
    Started s;
    // The portrait and the sample are written so that choosing the Narrator voice finds its files.
    s.t.writePicture("Afbeeldingen/DirectX/Narrator/Narrator.bmp", QSize(40, 50));
    s.t.writeWav("Geluiden/Stemmen/Algemeen/Narrator/Wat is er Joh.wav");
    QVERIFY(Settings::get().GeluidAan);
    // StemIndex is one above this box index, so ListIndex 6 gives StemIndex 7.
    QCOMPARE(home()->StemmenBox->ListIndex(), 6); // "Narrator", chosen at the start
    const auto samples = [&] {
        int n = 0;
        for (const FakeSound::Call& c : s.t.fakes.sound->calls)
            n += c.path.endsWith("Narrator/Wat is er Joh.wav");
        return n;
    };
    // Each time the home screen comes back, the unchanged voice is chosen again as
    // the pupil would choose it: its portrait and its sample sentence.
    for (int time = 1; time <= 2; ++time) {
        home()->CMD_Hall_of_Fame->click();
        QVERIFY(!home()->isVisible());
        // The portrait is wiped so that its return proves the voice was chosen again; it may
        // arrive later, hence the timed retry.
        home()->Image_Docent->setPicture(QPixmap());
        home()->Show();
        // The sample count grows by one on every return of the home screen.
        QCOMPARE(samples(), time);
        QTRY_COMPARE_WITH_TIMEOUT(home()->Image_Docent->picture().size(), QSize(40, 50),
                                  PictureChecks::kComingMs);
        QCOMPARE(Settings::get().StemIndex, 7);
    }
}

void TestLogin::statusRowTextsFitTheirLabels() {
    Started s;
    struct Row {
        const char* name;
        Qt::Alignment align;
    };
    // Captions stand against their values, the values centred.
    const Row row[] = {
        {"Label_Status_Muis", Qt::AlignRight},        {"Label_Status_Muis_Waarde", Qt::AlignHCenter},
        {"Label_Status_TouchScreen", Qt::AlignRight}, {"Label_Status_TouchScreen_Waarde", Qt::AlignHCenter},
        {"Label_Animatie", Qt::AlignRight},           {"Label_Aniamatie_Info", Qt::AlignHCenter},
        {"Label_Arduino", Qt::AlignHCenter},          {"Label_Arduino_TrueorFalse", Qt::AlignHCenter},
        {"Label_Credits", Qt::AlignHCenter},          {"Label_Copyright", Qt::AlignHCenter}};
    // Right edge of the previous label; each label may start at most one pixel before it.
    int right = 0;
    for (const Row& r : row) {
        auto* l = home()->findChild<VbLabel*>(r.name);
        QVERIFY2(l, r.name);
        // Every label is also vertically centred.
        QCOMPARE(l->alignment(), r.align | Qt::AlignVCenter);
        QCOMPARE(l->y(), 690);
        // Side by side; the design lets two of them share a pixel (15 twips).
        QVERIFY2(l->x() >= right - 1, r.name);
        right = l->x() + l->width();
        // The design's font where it fits.
        QCOMPARE(l->font().family(), QString("Liberation Sans Narrow"));
        QVERIFY(l->font().pixelSize() <= 11);
        // On the screen: no pixel of the text in the first or last column inside the
        // border, so nothing runs into it or is cut off there.
        const QImage shot = l->grab().toImage();
        // The background is taken from the top-left pixel of the contents.
        const QColor back = shot.pixelColor(l->contentsRect().topLeft());
        for (int x : {l->contentsRect().left(), l->contentsRect().right()})
            for (int y = l->contentsRect().top(); y <= l->contentsRect().bottom(); ++y)
                QVERIFY2(shot.pixelColor(x, y) == back,
                         qPrintable(QString("%1 at %2,%3").arg(r.name).arg(x).arg(y)));
        // The text's width must stay below the contents width, so it is never clipped.
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) < l->contentsRect().width(), r.name);
    }
}

void TestLogin::onScreenKeyboard() {
    Started s;
    s.choose("2B");
    s.choose("Emma Visser");
    // Even when the keyboard is reported as not installed, the button starts it once and shows no
    // box.
    s.t.fakes.system->keyboardInstalled = false;
    home()->CMD_OSK->click();
    QCOMPARE(s.t.fakes.system->keyboardStarts, 1);
    QVERIFY(s.t.fakes.boxes->shown.isEmpty());
}

// how is the name of a button if the panel has one, otherwise text to type. Leaving the password
// stage hides the keyboard once, while a wrong or short password keeps the stage and the keyboard.
void TestLogin::keyboardHiddenWhenThePasswordStageEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("ends");
    QTest::addRow("logged in") << "zonnebloem" << true;
    QTest::addRow("Oeps") << "CMD_Terug" << true;
    QTest::addRow("hall of fame") << "CMD_Hall_of_Fame" << true;
    QTest::addRow("a wrong password") << "vergeten" << false;
    QTest::addRow("a short password") << "kort" << false;
}

// The keyboard would cover the menu's buttons, and whatever else comes after the password.
void TestLogin::keyboardHiddenWhenThePasswordStageEnds() {
    QFETCH(QString, how);
    QFETCH(bool, ends);
    Started s;
    s.choose("2B");
    s.choose("Emma Visser");
    home()->CMD_OSK->click();
    QCOMPARE(s.t.fakes.system->keyboardStarts, 1);
    // The hide count is read after the keyboard has started, so only hides caused by the step are
    // counted.
    const int hides = s.t.fakes.system->keyboardHides;
    if (auto* button = home()->findChild<QPushButton*>(how))
        button->click();
    else
        s.type(how);
    QCOMPARE(s.t.fakes.system->keyboardHides, hides + (ends ? 1 : 0));
}

// on is the lock state and down whether the key is held. On a key press, the label follows the
// lock only when the key is held; otherwise it stays as it was.
void TestLogin::capsLockWarning_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::addRow("caps goes on") << true << true << false << true;
    QTest::addRow("caps goes off") << false << true << true << false;
    QTest::addRow("other key, caps not held") << true << false << false << false;
}

void TestLogin::capsLockWarning() {
    QFETCH(bool, on);
    QFETCH(bool, down);
    QFETCH(bool, before);
    QFETCH(bool, after);
    Started s;
    home()->Label_Caps_Lock->setVisible(before);
    s.t.fakes.system->caps = {on, down};
    QTest::keyClick(home()->List_Naam_Klas, Qt::Key_A);
    QCOMPARE(home()->Label_Caps_Lock->isVisible(), after);
    // The activation reads the lock only while the key is not held.
    s.t.fakes.system->caps = {true, false};
    // Hide and Show run the activation again, which is where the lock is read.
    home()->Hide();
    home()->Show();
    QVERIFY(home()->Label_Caps_Lock->isVisible());
    // The key is held now, so the lock is not read and the label stays as it was.
    s.t.fakes.system->caps = {false, true};
    home()->Hide();
    home()->Show();
    QVERIFY(home()->Label_Caps_Lock->isVisible());
}

// Leaving for the hall of fame stops the objects timer and keeps stage 2 while the panel is away.
void TestLogin::hallOfFameButton() {
    Started s;
    s.choose("2B");
    home()->CMD_Hall_of_Fame->click();
    auto* fame = qobject_cast<StubHallOfFame*>(Forms::existing("Form_HaOfFa"));
    QVERIFY(fame->isVisible());
    QVERIFY(!home()->isVisible());
    QVERIFY(!home()->Timer_Objects->Enabled());
    QCOMPARE(Settings::get().StapLogin, 2);
    // Back again: the activation restarts at the class list and keeps the panel's state.
    fame->Hide();
    home()->Show();
    // The stage drops to 1 on return, but the class caption and the disabled teacher button stay
    // as they were.
    QCOMPARE(Settings::get().StapLogin, 1);
    QCOMPARE(home()->Label_Klas->Caption(), QString(" 2B"));
    QVERIFY(!home()->CMD_Docent->isEnabled());
}

void TestLogin::boardHearsClassAndName() {
    LoginFixture f;
    f.t.addPupil("1A", "Anna de Vries");
    f.t.setData("Zoek Arduino", -1);
    f.t.fakes.serial->order = {"/dev/ttyACM0"};
    // The fake port answers only the first message, so the board counts as found only after that
    // exchange.
    f.t.fakes.serial->ports["/dev/ttyACM0"].respond = [](const QByteArray& w) {
        return w == "90/" ? QByteArray("OVA ready\r\n") : QByteArray();
    };
    f.start();
    auto* l = home()->List_Naam_Klas;
    // The first call picks the only class and the second picks the only name, because the list
    // then holds the names.
    l->setCurrentRow(0);
    l->setCurrentRow(0);
    home()->CMD_Terug->click();
    QList<QByteArray> sent;
    for (const auto& w : f.t.fakes.serial->writes)
        sent << w.second;
    // Everything written, in order: the greeting, the login line, the class, the name, and the
    // login line again after Oeps.
    QCOMPARE(sent, (QList<QByteArray>{"90/", "9/LOG IN  /", "9/1A/", "9/Anna de Vries/", "9/LOG IN  /"}));
}

OVANTA_TEST_MAIN(TestLogin)
#include "test_login.moc"

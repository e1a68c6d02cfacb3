// Judging DragIt's drops, its counters, the end of a board and the stored result.
#include "TestMain.h"
#include "TestProgram.h"

#include "dragit/PlayRules.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"

#include <QTest>
#include <sqlite3.h>

using namespace DragItPlay;

// QTest runs each private slot as a test, and slots ending in _data fill the rows of their
// namesakes.
class TestPlayRules : public QObject {
    Q_OBJECT
private slots:
    void judgement_data();
    void judgement();
    void counters_data();
    void counters();
    void completeBoard();
    void endMessages_data();
    void endMessages();
    void resultColumn_data();
    void resultColumn();
    void storingOnTheDatabase_data();
    void storingOnTheDatabase();
    void lockedDatabaseStoresNothing();
};

// isRight holds only when the dropped name equals the picture's tag character for character and
// the picture has no name yet.
void TestPlayRules::judgement_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("right");
    QTest::addRow("its own name") << "lion" << false << "lion" << true;
    QTest::addRow("another name") << "lion" << false << "tiger" << false;
    QTest::addRow("other case") << "lion" << false << "Lion" << false;
    QTest::addRow("extra blank") << "lion" << false << "lion " << false;
    QTest::addRow("picture already named") << "lion" << true << "lion" << false;
    QTest::addRow("duplicate name on a named picture") << "Zelfde" << true << "Zelfde" << false;
    // An unused slot with an empty tag is never right, even for an empty drop.
    QTest::addRow("slot not in use") << "" << false << "" << false;
}

void TestPlayRules::judgement() {
    QFETCH(QString, tag);
    QFETCH(bool, named);
    QFETCH(QString, dropped);
    QFETCH(bool, right);
    QCOMPARE(isRight(tag, named, dropped), right);
}

// counterValue skips leading blanks and reads digits up to the first other character, giving 0
// when there are none. raised returns that value plus one as plain digits.
void TestPlayRules::counters_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("raised");
    QTest::addRow("design") << "0" << 0 << "1";
    QTest::addRow("two digits") << "14" << 14 << "15";
    // "  3" reads as 3 and is raised to "4", with the blanks gone.
    QTest::addRow("leading blanks") << "  3" << 3 << "4";
    QTest::addRow("digits then text") << "7 goed" << 7 << "8";
    QTest::addRow("empty") << "" << 0 << "1";
    QTest::addRow("text") << "veel" << 0 << "1";
}

void TestPlayRules::counters() {
    QFETCH(QString, caption);
    QFETCH(int, value);
    QFETCH(QString, raised);
    QCOMPARE(counterValue(caption), value);
    QCOMPARE(DragItPlay::raised(caption), raised);
}

// A board is complete when the counter's value reaches the given number of pictures.
void TestPlayRules::completeBoard() {
    QVERIFY(isComplete(QStringLiteral("5"), 5));
    QVERIFY(!isComplete(QStringLiteral("4"), 5));
    QVERIFY(!isComplete(QStringLiteral("0"), 0)); // an empty board never ends
}

// Any fault count other than "0" gives the faults message, whatever game and stored say. With no
// faults, training, a stored game and an unstored game each get their own text.
void TestPlayRules::endMessages_data() {
    QTest::addColumn<QString>("fout");
    QTest::addColumn<bool>("game");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("message");
    const QString faults = QStringLiteral(
        "Wel uiteindelijk alles gesleept, helaas fouten gemaakt en dus geen positief eindresultaat.");
    QTest::addRow("faults in training") << "1" << false << false << faults;
    QTest::addRow("faults in a game") << "3" << true << false << faults;
    QTest::addRow("training")
        << "0" << false << false
        << "Goed gedaan Jochie/Meissie! Nu nog een keer zonder hulp, dus klik Start Game!";
    QTest::addRow("game stored") << "0" << true << true
                                 << "Goed gedaan Jochie/Meissie! Het behaalde resultaat is opgeslagen.";
    QTest::addRow("game not stored")
        << "0" << true << false << "Goed gedaan Jochie/Meissie! Het resultaat kon niet worden opgeslagen.";
}

void TestPlayRules::endMessages() {
    QFETCH(QString, fout);
    QFETCH(bool, game);
    QFETCH(bool, stored);
    QFETCH(QString, message);
    QCOMPARE(DragItPlay::message(endOf(fout, game, stored)), message);
}

// The column is the subject's name, "_D" and the chapter's number in two digits. The chapter must
// match exactly, and subjects 0, 1 and 8 or an empty chapter give no column.
void TestPlayRules::resultColumn_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("column");
    QTest::addRow("Natuurkunde") << 2 << "F = m x a"
                                 << "Natuurkunde_D01";
    // "Grootheden" gives no column, unlike the Natuurkunde chapter above.
    QTest::addRow("Natuurkunde, unknown text") << 2 << "Grootheden"
                                               << "";
    QTest::addRow("Elektro 5") << 3 << "Symbolen Elektronica"
                               << "Elektro_D05";
    QTest::addRow("Engels 12") << 4 << "Vegetables"
                               << "Engels_D12";
    QTest::addRow("Duits 3") << 5 << "Kapitel 10 blz 21 einpacken"
                             << "Duits_D03";
    // A capital E in the chapter is enough to find no column.
    QTest::addRow("Duits 3 as GotIt spells it") << 5 << "Kapitel 10 blz 21 Einpacken"
                                                << "";
    QTest::addRow("Pneumatiek 2") << 6 << "Symbolen 01"
                                  << "Pneumatiek_D02";
    QTest::addRow("Metaal 2") << 7 << "Symbolen lasnaden"
                              << "Metaal_D02";
    // The capital L gives no column, although infoFile accepts this spelling as a folder.
    QTest::addRow("Metaal 2 with capital") << 7 << "Symbolen Lasnaden"
                                           << "";
    // Biologie's column takes the chapter's name instead of a subject name.
    QTest::addRow("Biologie") << 9 << "Orgaanstelsel"
                              << "Orgaanstelsel_D01";
    // The blanks in the subject's name become underscores.
    QTest::addRow("Voeding 2") << 10 << "Fruit"
                               << "Voeding_en_Gezondheid_D02";
    // The chapter is built from UTF-8 so that it holds the same ë the rule compares against.
    QTest::addRow("Technologie 3") << 11 << QString::fromUtf8("ZW Ingrediënten 01") << "Technologie_D03";
    QTest::addRow("Leesplankje") << 1 << "Heden"
                                 << "";
    QTest::addRow("Foto's") << 8 << "Groep 1"
                            << "";
    QTest::addRow("nothing selected") << 0 << "Tools"
                                      << "";
    QTest::addRow("empty chapter") << 4 << ""
                                   << "";
}

void TestPlayRules::resultColumn() {
    QFETCH(int, subject);
    QFETCH(QString, chapter);
    QFETCH(QString, column);
    QCOMPARE(DragItPlay::resultColumn(subject, chapter), column);
}

// Only one pupil is added to the database. A row fails with no column, with a column the table
// lacks, or with a pupil who has no row.
void TestPlayRules::storingOnTheDatabase_data() {
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("stored");
    QTest::addRow("Duits_D03") << "1A"
                               << "Bram Jansen"
                               << "Duits_D03" << true;
    QTest::addRow("Pneumatiek_D02") << "1A"
                                    << "Bram Jansen"
                                    << "Pneumatiek_D02" << true;
    QTest::addRow("Technologie_D03") << "1A"
                                     << "Bram Jansen"
                                     << "Technologie_D03" << true;
    QTest::addRow("Metaal_D02") << "1A"
                                << "Bram Jansen"
                                << "Metaal_D02" << true;
    QTest::addRow("no column") << "1A"
                               << "Bram Jansen"
                               << "" << false;
    QTest::addRow("unknown column") << "1A"
                                    << "Bram Jansen"
                                    << "Engels_D99" << false;
    QTest::addRow("no row") << "1A"
                            << "Anna de Vries"
                            << "Duits_D03" << false;
}

void TestPlayRules::storingOnTheDatabase() {
    QFETCH(QString, klas);
    QFETCH(QString, naam);
    QFETCH(QString, column);
    QFETCH(bool, stored);
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), QStringLiteral("bram123"));
    // storeResult finds the pupil through these two settings, so they are set before the call.
    Settings::get().HuidigeKlas = klas;
    Settings::get().HuidigeLeerling = naam;
    QCOMPARE(storeResult(column), stored);
    // An empty or unknown column has no field to read, so the expected value is a null QVariant,
    // which isTrue must treat as false.
    const QVariant value = column.isEmpty() || column == QLatin1String("Engels_D99")
                               ? QVariant()
                               : t.pupilField(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), column);
    // The field must read as true exactly when storeResult reported success.
    QCOMPARE(isTrue(value), stored);
}

void TestPlayRules::lockedDatabaseStoresNothing() {
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), QStringLiteral("bram123"));
    Settings::get().HuidigeKlas = QStringLiteral("1A");
    Settings::get().HuidigeLeerling = QStringLiteral("Bram Jansen");
    Database::open().Close();
    sqlite3_busy_timeout(Store::instance().handle(), 20); // no long wait for the lock
    // t.sql opens an exclusive transaction, so storeResult's write meets a busy database and gives
    // up after the 20 ms timeout.
    t.sql(QStringLiteral("BEGIN EXCLUSIVE"));
    QString why;
    // The reason for the failure is written into why.
    QVERIFY(!storeResult(QStringLiteral("Duits_D03"), &why));
    QVERIFY2(why.startsWith(QStringLiteral("De database is bezet")), qPrintable(why));
    // The NotStored message ends in "opgeslagen.", a blank line and then the reason.
    QVERIFY(message(End::NotStored, why).endsWith(QStringLiteral("opgeslagen.\r\n\r\n") + why));
    // Releasing the lock leaves the column unset, since nothing was written while it was held.
    t.sql(QStringLiteral("ROLLBACK"));
    QVERIFY(!isTrue(
        t.pupilField(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), QStringLiteral("Duits_D03"))));
    // The store is usable again once the lock is gone.
    QVERIFY(storeResult(QStringLiteral("Duits_D03")));
}

OVANTA_TEST_MAIN(TestPlayRules)
#include "test_play_rules.moc"

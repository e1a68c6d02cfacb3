/*
 * Tests how Leerlingen finds the logged-in pupil's row in the leerlingen table and writes times
 * and dragged flags onto it. Each test builds a fresh database through TestProgram, fills it with
 * rows and picks the current pupil with login, which writes the class and name into Settings.
 * SchrijfTijd, SchrijfGesleept and IsGesleept take no pupil of their own, so the tests rely on
 * that state. Results are read back through pupilField or a Recordset. The match is exact: case
 * and trailing blanks count, Null never matches, and when two rows are equal only the first is
 * used.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"

#include <QTest>

// Finding the current pupil's row and storing results on it.
class TestLeerlingen : public QObject {
    Q_OBJECT
private slots:
    void findsThePupilsRow_data();
    void findsThePupilsRow();
    void newTime_data();
    void newTime();
    void storedTime_data();
    void storedTime();
    void timeGoesToTheFirstOfTwoEqualRowsOnly();
    void noRowOrNoColumnStoresNothing();
    void draggedFlag();
};

namespace {
// Rows in table order; each has its own password so a test can tell which one it found.
void fillPupils(TestProgram& t) {
    // rij1 and rij4 have the same class and name, so a test can tell which of the two was used.
    // "1A " and "1a" differ from "1A" only by a blank or by case.
    t.addPupils({{"1A", "Anna de Vries", "rij1", {}},
                 {"1A ", "Bram Jansen", "rij2", {}},
                 {"1a", "Chris Bakker", "rij3", {}},
                 {"1A", "Anna de Vries", "rij4", {}},
                 {"2B", "Dewi Smit ", "rij5", {}}});
    // Rows whose class or name is Null (only possible from outside the program).
    t.sql("INSERT INTO leerlingen (klas, naam, Wachtwoord) VALUES (NULL, 'Emma Visser', 'rij6')");
    t.sql("INSERT INTO leerlingen (klas, naam, Wachtwoord) VALUES ('3C', NULL, 'rij7')");
}

// Sets the pupil that the Leerlingen calls act on; a later login replaces it.
void login(const QString& klas, const QString& naam) {
    Settings::get().HuidigeKlas = klas;
    Settings::get().HuidigeLeerling = naam;
}
} // namespace

void TestLeerlingen::findsThePupilsRow_data() {
    QTest::addColumn<QString>("klas");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("row"); // the found row's password, empty for "no row"
    // Of the two equal rows, the first in table order is found, not rij4.
    QTest::addRow("first of two equal rows") << "1A"
                                             << "Anna de Vries"
                                             << "rij1";
    QTest::addRow("name in other case") << "1A"
                                        << "anna de vries"
                                        << "";
    QTest::addRow("class in other case") << "1a"
                                         << "Anna de Vries"
                                         << "";
    QTest::addRow("class with trailing blank") << "1A "
                                               << "Bram Jansen"
                                               << "rij2";
    QTest::addRow("class without the stored blank") << "1A"
                                                    << "Bram Jansen"
                                                    << "";
    QTest::addRow("lower-case class as stored") << "1a"
                                                << "Chris Bakker"
                                                << "rij3";
    QTest::addRow("name with trailing blank") << "2B"
                                              << "Dewi Smit "
                                              << "rij5";
    QTest::addRow("name without the stored blank") << "2B"
                                                   << "Dewi Smit"
                                                   << "";
    // An empty class does not match a Null class, and an empty name does not match a Null name in
    // the next row.
    QTest::addRow("Null class never matches") << ""
                                              << "Emma Visser"
                                              << "";
    QTest::addRow("Null name never matches") << "3C"
                                             << ""
                                             << "";
    QTest::addRow("nobody logged in") << ""
                                      << ""
                                      << "";
    QTest::addRow("unknown pupil") << "4D"
                                   << "Niemand"
                                   << "";
}

void TestLeerlingen::findsThePupilsRow() {
    QFETCH(QString, klas);
    QFETCH(QString, naam);
    QFETCH(QString, row);
    TestProgram t;
    t.createDatabase();
    fillPupils(t);

    Database db = Database::open();
    Recordset rs = db.OpenRecordset("leerlingen");
    // On a match the recordset is left on the found row, which is why the password is read from
    // its current position; on no match it must stand at eof.
    const bool found = Leerlingen::ZoekLeerlingRij(rs, klas, naam);
    QCOMPARE(found, !row.isEmpty());
    if (found)
        QCOMPARE(rs.Field("Wachtwoord").toString(), row);
    else
        QVERIFY(rs.eof());
    rs.Close();
    db.Close();
}

void TestLeerlingen::newTime_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("regel");
    QTest::addColumn<qint64>("expected");
    // The rule travels through the data table as an int and is cast back to TijdRegel in newTime.
    const int langste = int(Leerlingen::TijdRegel::Langste);
    const int overschrijf = int(Leerlingen::TijdRegel::Overschrijf);
    // Langste keeps the larger of the stored and elapsed times, and a Null column takes the
    // elapsed time: 40000 against 35000 keeps 40000, and 40000 against 45000 gives 45000.
    QTest::addRow("game, empty column") << QVariant() << qint64(35000) << langste << qint64(35000);
    QTest::addRow("game, stored is larger")
        << QVariant(qint64(40000)) << qint64(35000) << langste << qint64(40000);
    QTest::addRow("game, stored is smaller")
        << QVariant(qint64(40000)) << qint64(45000) << langste << qint64(45000);
    QTest::addRow("game, equal") << QVariant(qint64(40000)) << qint64(40000) << langste << qint64(40000);
    // The time is not capped at seven digits: 12345678 replaces 9999999.
    QTest::addRow("game, beyond seven digits")
        << QVariant(qint64(9999999)) << qint64(12345678) << langste << qint64(12345678);
    // Overschrijf always takes the elapsed time, whether it is shorter or longer than the stored
    // one.
    QTest::addRow("drill, shorter replaced by longer")
        << QVariant(qint64(30000)) << qint64(45000) << overschrijf << qint64(45000);
    QTest::addRow("drill, longer replaced by shorter")
        << QVariant(qint64(45000)) << qint64(30000) << overschrijf << qint64(30000);
    QTest::addRow("drill, empty column") << QVariant() << qint64(30000) << overschrijf << qint64(30000);
}

void TestLeerlingen::newTime() {
    QFETCH(QVariant, stored);
    QFETCH(qint64, elapsed);
    QFETCH(int, regel);
    QFETCH(qint64, expected);
    QCOMPARE(Leerlingen::nieuweTijd(stored, elapsed, Leerlingen::TijdRegel(regel)), expected);
}

void TestLeerlingen::storedTime_data() {
    // The same rows as newTime, so SchrijfTijd must store exactly what nieuweTijd computes.
    newTime_data();
}

void TestLeerlingen::storedTime() {
    QFETCH(QVariant, stored);
    QFETCH(qint64, elapsed);
    QFETCH(int, regel);
    QFETCH(qint64, expected);
    TestProgram t;
    t.createDatabase();
    // Engels_03 and the password show whether the write touched anything beyond Natuurkunde_01.
    t.addPupils({{"1A", "Anna de Vries", "geheim1", {{"Natuurkunde_01", stored}, {"Engels_03", 12345}}}});
    login("1A", "Anna de Vries");

    // True means a row and a column were found and the value was written.
    QVERIFY(Leerlingen::SchrijfTijd("Natuurkunde_01", elapsed, Leerlingen::TijdRegel(regel)));
    QCOMPARE(t.pupilField("1A", "Anna de Vries", "Natuurkunde_01"), QVariant(expected));
    // Nothing else on the row moves.
    QCOMPARE(t.pupilField("1A", "Anna de Vries", "Engels_03"), QVariant(qint64(12345)));
    QCOMPARE(t.pupilField("1A", "Anna de Vries", "Wachtwoord"), QVariant(QString("geheim1")));
}

void TestLeerlingen::timeGoesToTheFirstOfTwoEqualRowsOnly() {
    TestProgram t;
    t.createDatabase();
    fillPupils(t);
    login("1A", "Anna de Vries");
    QVERIFY(Leerlingen::SchrijfTijd("Elektro_01", 51200, Leerlingen::TijdRegel::Overschrijf));
    QVERIFY(Leerlingen::SchrijfTijd("Engels_02", 61250, Leerlingen::TijdRegel::Langste));

    Database db = Database::open();
    Recordset rs = db.OpenRecordset("leerlingen");
    QStringList written;
    // Collects the password of every row where either column was written; only rij1 may appear, so
    // rij4 with the same class and name stays untouched.
    for (; !rs.eof(); rs.MoveNext())
        if (!rs.Field("Elektro_01").isNull() || !rs.Field("Engels_02").isNull())
            written << rs.Field("Wachtwoord").toString();
    rs.Close();
    // A newly opened recordset stands on the first row, so this checks that the values landed on
    // rij1.
    Recordset first = db.OpenRecordset("leerlingen");
    QCOMPARE(first.Field("Elektro_01").toLongLong(), 51200);
    QCOMPARE(first.Field("Engels_02").toLongLong(), 61250);
    first.Close();
    db.Close();
    QCOMPARE(written, QStringList{"rij1"});
}

void TestLeerlingen::noRowOrNoColumnStoresNothing() {
    TestProgram t;
    t.createDatabase();
    fillPupils(t);
    // The row count is taken before the calls, so the test can show that a failed lookup adds no
    // row.
    const int before = t.pupilCount();

    // "vries" in lower case matches no row, so each call returns false and writes nothing.
    login("1A", "Anna de vries");
    QVERIFY(!Leerlingen::SchrijfTijd("Engels_02", 61250, Leerlingen::TijdRegel::Langste));
    QVERIFY(!Leerlingen::SchrijfGesleept("Engels_D02"));
    QVERIFY(!Leerlingen::IsGesleept("Engels_D02"));

    // A chapter a screen does not know maps to no column: nothing is written.
    login("1A", "Anna de Vries");
    // An empty column name returns false even though the pupil's row is found.
    QVERIFY(!Leerlingen::SchrijfTijd(QString(), 61250, Leerlingen::TijdRegel::Langste));
    QVERIFY(!Leerlingen::SchrijfGesleept(QString()));
    QVERIFY(!Leerlingen::IsGesleept(QString()));

    // Neither a new row nor a value appeared.
    QCOMPARE(t.pupilCount(), before);
    QVERIFY(t.pupilField("1A", "Anna de Vries", "Engels_02").isNull());
    QVERIFY(t.pupilField("1A", "Anna de Vries", "Engels_D02").isNull());

    // A column missing from the database is a StoreError, not a silent loss.
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             Leerlingen::SchrijfTijd("Engels_99", 1000, Leerlingen::TijdRegel::Langste));
}

void TestLeerlingen::draggedFlag() {
    TestProgram t;
    t.createDatabase();
    // Anna's Duits_D02 starts at 0 and Bram's Engels_D05 at 1, so both stored forms of a flag are
    // covered.
    t.addPupils({{"1A", "Anna de Vries", "geheim1", {{"Duits_D02", 0}}},
                 {"1A", "Bram Jansen", "geheim2", {{"Engels_D05", 1}}}});
    login("1A", "Anna de Vries");

    QVERIFY(!Leerlingen::IsGesleept("Engels_D02")); // Null
    QVERIFY(!Leerlingen::IsGesleept("Duits_D02"));  // false
    QVERIFY(!Leerlingen::IsGesleept("Groep_D01"));  // never written by anybody

    QVERIFY(Leerlingen::SchrijfGesleept("Engels_D02"));
    // A flag is written as -1; IsGesleept reads -1 and 1 as true, and 0 or Null as false.
    QCOMPARE(t.pupilField("1A", "Anna de Vries", "Engels_D02"), QVariant(qint64(-1)));
    QVERIFY(Leerlingen::IsGesleept("Engels_D02"));
    // Marking it again keeps it true.
    QVERIFY(Leerlingen::SchrijfGesleept("Engels_D02"));
    QVERIFY(Leerlingen::IsGesleept("Engels_D02"));
    QVERIFY(Leerlingen::SchrijfGesleept("Duits_D02"));
    QVERIFY(Leerlingen::IsGesleept("Duits_D02"));
    // Only the logged-in pupil's row gets the flag; Bram's stays Null.
    QVERIFY(t.pupilField("1A", "Bram Jansen", "Engels_D02").isNull());

    // A flag stored as the check-box value 1 counts as true too.
    login("1A", "Bram Jansen");
    QVERIFY(Leerlingen::IsGesleept("Engels_D05"));
    // Anna's Engels_D02 is set now, but Bram's row is the one read, and it is Null.
    QVERIFY(!Leerlingen::IsGesleept("Engels_D02"));
}

OVANTA_TEST_MAIN(TestLeerlingen)
#include "test_leerlingen.moc"

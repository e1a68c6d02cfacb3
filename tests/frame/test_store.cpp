/*
 * Checks the program's data store on a fresh database that TestProgram makes for each test: the
 * columns it creates, that no plain text shows on disk, the messages for failed opens, names
 * matched without regard to case, values bound rather than spliced into SQL, row order, Null
 * defaults, deletes, yes/no values and errors. The last tests cover what a commit covers, a
 * school's own password and the journal mode. Writes go through Database::open, OpenRecordset and
 * then AddNew or Edit, SetField, Update and Close, the same path the screens use. Results are then
 * read back through TestProgram helpers such as data, pupilField and pupilCount.
 * Store::instance().close() drops the shared connection as a killed program would.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/data/AppSettings.h"
#include "frame/data/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sqlite3.h>

// The database as the screens use it: one encrypted file, two tables found by name
// without regard to case, rows in the order they were added, values always bound.
class TestStore : public QObject {
    Q_OBJECT
private slots:
    void schemaHoldsEveryColumn();
    void fileIsEncrypted();
    // QTest calls this before openFailuresAreClear and runs that slot once for each row added
    // here.
    void openFailuresAreClear_data();
    void openFailuresAreClear();
    void namesMatchWithoutRegardToCase();
    void identifierWithBlanksAndComma();
    void valuesAreBoundNotSpliced_data();
    void valuesAreBoundNotSpliced();
    void tableOrderIsInsertionOrderAfterDeletes();
    void addNewStartsAllNull();
    void deleteRemovesExactlyTheCurrentRow();
    void yesNoValues_data();
    void yesNoValues();
    void missingColumnAndNoCurrentRowThrow();
    void killedProgramKeepsCommittedOperations();
    void failedOperationLeavesNothingHalfDone();
    void schoolsOwnDatabasePassword();
    void journalFollowsWhereTheFileLies_data();
    void journalFollowsWhereTheFileLies();
};

namespace {
// The result columns per subject prefix, written out here from the layout the screens
// rely on (not from the database tool), so a column the tool forgets is caught.
struct Subject {
    // Stem of the column names, e.g. "Elektro" gives "Elektro_01" and "Elektro_D01".
    const char* prefix;
    // How many numbered column pairs the prefix gets, counting from 1.
    int chapters;
};
// The chapter counts add up to 37 pairs; the four Groep pairs added below bring the total to 41.
const Subject kSubjects[] = {
    {"Natuurkunde", 1}, {"Elektro", 7}, {"Engels", 12},       {"Duits", 7},
    {"Pneumatiek", 2},  {"Metaal", 2},  {"Orgaanstelsel", 1}, {"Voeding_en_Gezondheid", 2},
    {"Technologie", 3}};

// Builds the 90 leerlingen columns in order: 8 fixed ones, then a result column and a D column for
// each chapter, then four Groep and four Groep_D columns.
QStringList expectedPupilColumns() {
    QStringList out = {"klas",   "naam",       "Wachtwoord",  "School",
                       "Plaats", "Schooljaar", "Inlog Datum", "Inlog Tijd"};
    for (const Subject& s : kSubjects)
        for (int i = 1; i <= s.chapters; ++i) {
            // The width is two and the padding is '0', so chapter 3 of Elektro gives "Elektro_03"
            // and chapter 12 of Engels gives "Engels_12".
            out << QString("%1_%2").arg(s.prefix).arg(i, 2, 10, QChar('0'));
            out << QString("%1_D%2").arg(s.prefix).arg(i, 2, 10, QChar('0'));
        }
    // The Groep columns are not in kSubjects, and their D columns follow all four plain ones
    // rather than alternating with them.
    out << "Groep_1"
        << "Groep_2"
        << "Groep_3"
        << "Groep_4";
    out << "Groep_D01"
        << "Groep_D02"
        << "Groep_D03"
        << "Groep_D04";
    return out;
}

// The 17 Data columns; their count is compared below with what the store reports, so an extra
// column fails as well as a missing one.
const QStringList kDataColumns = {"wachtwoord",
                                  "Speelbaar",
                                  "DragIt Speelbaar",
                                  "AimIt Speelbaar",
                                  "GotIt Speelbaar",
                                  "Nask Speelbaar",
                                  "Elektro Speelbaar",
                                  "Engels Speelbaar",
                                  "Duits Speelbaar",
                                  "Doc Speelbaar",
                                  "Pneumatiek Speelbaar",
                                  "Biologie Speelbaar",
                                  "Metaal Speelbaar",
                                  "Voeding_en_Gezondheid Speelbaar",
                                  "Technologie Speelbaar",
                                  "Eerst slepen, dan gamen",
                                  "Zoek Arduino"};

// The names of leerlingen in table order, read through the program's own store.
QStringList namesInOrder() {
    // Each call opens and closes its own Database, so it reads what earlier operations left
    // behind.
    QStringList out;
    Database db = Database::open();
    Recordset rs = db.OpenRecordset("leerlingen");
    for (; !rs.eof(); rs.MoveNext())
        out << rs.Field("naam").toString();
    rs.Close();
    db.Close();
    return out;
}

// Only klas and naam are set; every other column of the new row stays Null.
void addByProgram(const QString& klas, const QString& naam) {
    Database db = Database::open();
    Recordset rs = db.OpenRecordset("leerlingen");
    rs.AddNew();
    rs.SetField("klas", klas);
    rs.SetField("naam", naam);
    rs.Update();
    rs.Close();
    db.Close();
}

// Only the first row with a matching name is deleted, because the loop breaks after Delete; if no
// row matches, nothing changes.
void deleteByProgram(const QString& naam) {
    Database db = Database::open();
    Recordset rs = db.OpenRecordset("leerlingen");
    for (; !rs.eof(); rs.MoveNext())
        if (rs.Field("naam").toString() == naam) {
            rs.Delete();
            break;
        }
    rs.Close();
    db.Close();
}
} // namespace

// Each listed column must exist and the counts must match, so the table holds exactly these
// columns as long as the list has no duplicates.
void TestStore::schemaHoldsEveryColumn() {
    TestProgram t;
    t.createDatabase();
    Database db = Database::open();
    Recordset data = db.OpenRecordset("Data");
    for (const QString& c : kDataColumns)
        QVERIFY2(data.hasColumn(c), qPrintable("Data lacks " + c));
    QCOMPARE(Store::instance().columns(data.table()).size(), kDataColumns.size());
    // A new database has one settings row in Data and no pupils.
    QCOMPARE(data.recordCount(), 1);

    Recordset pupils = db.OpenRecordset("leerlingen");
    const QStringList expected = expectedPupilColumns();
    // Guards the list itself: 8 fixed columns plus 41 pairs gives 90, so a slip in kSubjects shows
    // here first.
    QCOMPARE(expected.size(), 8 + 2 * 41);
    for (const QString& c : expected)
        QVERIFY2(pupils.hasColumn(c), qPrintable("leerlingen lacks " + c));
    QCOMPARE(Store::instance().columns(pupils.table()).size(), expected.size());
    QCOMPARE(pupils.recordCount(), 0);
    pupils.Close();
    data.Close();
    db.Close();
}

void TestStore::fileIsEncrypted() {
    TestProgram t;
    // The password given here is one of the strings that must not appear in any file below.
    t.createDatabase("meester");
    t.addPupil("1A", "Anna de Vries", "zonnebloem");
    // A row written by the program itself, read while the program still has the file
    // open (so whatever it keeps beside the file is looked at too).
    addByProgram("1A", "Tulpenveld");
    // Lists every file in the database folder while the program still holds it, so files kept
    // beside Ovt.db are checked too.
    const QStringList files = QDir(QFileInfo(t.databasePath()).path()).entryList(QDir::Files);
    QVERIFY(files.contains("Ovt.db"));
    for (const QString& name : files) {
        QFile f(QFileInfo(t.databasePath()).path() + "/" + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        if (name == "Ovt.db") {
            QVERIFY(all.size() > 100);
            // A plain SQLite file begins with this header, so its absence shows that even the
            // first page is unreadable without the key.
            QVERIFY(!all.startsWith("SQLite format 3"));
        }
        // Neither the layout nor the rows can be read from the files.
        for (const char* secret : {"leerlingen", "zonnebloem", "meester", "Tulpenveld", "Anna de Vries"})
            QVERIFY2(!all.contains(secret), qPrintable(name + " shows " + secret));
    }
}

// Each row pairs a kind of fault with pieces that the StoreError message must contain, without
// regard to case.
void TestStore::openFailuresAreClear_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("messageParts");
    QTest::addRow("missing file") << "missing" << QStringList{"Ovt.db", "ovanta-db create", "niet gevonden"};
    QTest::addRow("wrong password") << "password" << QStringList{"Ovt.db", "wachtwoord"};
    QTest::addRow("damaged file") << "damaged" << QStringList{"Ovt.db", "beschadigd"};
    QTest::addRow("empty file") << "empty" << QStringList{"Ovt.db", "leeg"};
}

void TestStore::openFailuresAreClear() {
    QFETCH(QString, kind);
    QFETCH(QStringList, messageParts);
    TestProgram t;
    // The folder exists in every case, so "missing" tests a missing file and not a missing folder.
    QDir().mkpath(QFileInfo(t.databasePath()).path());
    if (kind == "password") {
        t.createDatabase();
        AppSettings s;
        // The file is created with the default password, then the wrong one is made current, so
        // the open uses a key that does not fit.
        s.databasePassword = "niet-het-goede";
        AppSettings::setCurrent(s);
    } else if (kind == "damaged") {
        // 4096 bytes of 'x' form no database, so the open meets a damaged file.
        t.writeFile("DataBase/Ovt.db", QByteArray(4096, 'x'));
    } else if (kind == "empty") {
        t.writeFile("DataBase/Ovt.db", QByteArray());
    }
    // The bytes before the attempt; for "missing" there is no file, and its absence is checked
    // afterwards instead.
    const QByteArray before = kind == "missing" ? QByteArray() : [&] {
        QFile f(t.databasePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    QString message;
    // The error may come from the open, from finding the table or from the read; the test only
    // requires that one of them raises a StoreError.
    try {
        Database db = Database::open();
        Recordset rs = db.OpenRecordset("Data");
        rs.Field("Speelbaar");
        db.Close();
    } catch (const StoreError& e) {
        message = e.message();
    }
    QVERIFY2(!message.isEmpty(), "no StoreError");
    for (const QString& part : messageParts)
        QVERIFY2(message.contains(part, Qt::CaseInsensitive), qPrintable(message));

    // A failed open changes nothing on disk and leaves no file behind.
    Store::instance().close();
    // The file must not have been created by the failed open, nor changed by a byte.
    if (kind == "missing") {
        QVERIFY(!QFile::exists(t.databasePath()));
    } else {
        QFile f(t.databasePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
}

void TestStore::namesMatchWithoutRegardToCase() {
    TestProgram t;
    t.createDatabase();
    t.addPupil("1A", "Anna de Vries", "geheim1");
    // Nask is set to 0 so that one Data column reads False, while Speelbaar keeps its created
    // value of -1.
    t.setData("Nask Speelbaar", 0);

    Database db = Database::open();
    Recordset data = db.OpenRecordset("data");
    // Whatever case the caller uses, table() gives the name as stored.
    QCOMPARE(data.table(), QString("Data"));
    QVERIFY(isTrue(data.Field("speelbaar")));
    QVERIFY(isTrue(data.Field("SPEELBAAR")));
    QVERIFY(isFalse(data.Field("Nask speelbaar")));
    data.Edit();
    // A write through an odd-case name must land in the stored column, which t.data reads back
    // after the store is closed.
    data.SetField("elektro SPEELBAAR", 0);
    data.Update();
    data.Close();

    Recordset pupils = db.OpenRecordset("Leerlingen");
    QCOMPARE(pupils.Field("Klas").toString(), QString("1A"));
    QCOMPARE(pupils.Field("Naam").toString(), QString("Anna de Vries"));
    QCOMPARE(pupils.Field("wachtwoord").toString(), QString("geheim1"));
    pupils.Close();
    db.Close();

    QCOMPARE(t.data("Elektro Speelbaar").toLongLong(), 0);
}

void TestStore::identifierWithBlanksAndComma() {
    TestProgram t;
    t.createDatabase();
    // The name holds blanks and a comma, so it works only if the store quotes it as one
    // identifier.
    QCOMPARE(t.data("Eerst slepen, dan gamen").toLongLong(), 0);
    {
        Database db = Database::open();
        Recordset rs = db.OpenRecordset("Data");
        rs.Edit();
        // -1 is the stored form of true, as yesNoValues shows.
        rs.SetField("Eerst slepen, dan gamen", -1);
        rs.SetField("Voeding_en_Gezondheid Speelbaar", 0);
        rs.Update();
        // The new value reads back in the same cursor after Update, again under a name in another
        // case.
        QVERIFY(isTrue(rs.Field("eerst slepen, dan gamen")));
        rs.Close();
        db.Close();
    }
    QCOMPARE(t.data("Eerst slepen, dan gamen").toLongLong(), -1);
    QCOMPARE(t.data("Voeding_en_Gezondheid Speelbaar").toLongLong(), 0);
}

// Each name holds characters that would change a statement if pasted into SQL text: quotes, a
// semicolon with a comment mark, non-ASCII letters and a '?' placeholder sign.
void TestStore::valuesAreBoundNotSpliced_data() {
    QTest::addColumn<QString>("naam");
    QTest::addRow("quote") << "Sven O'Neill";
    QTest::addRow("double quote") << "De \"Kleine\" Jan";
    QTest::addRow("statement") << "x'); DROP TABLE leerlingen; --";
    QTest::addRow("statement with double quote") << "\"; DROP TABLE \"Data\"; --";
    QTest::addRow("accents and question mark") << "Zoë Ångström?";
}

void TestStore::valuesAreBoundNotSpliced() {
    QFETCH(QString, naam);
    TestProgram t;
    t.createDatabase();
    addByProgram("1A", naam);
    QCOMPARE(t.pupilCount(), 1);
    QCOMPARE(t.pupilField("1A", naam, "naam").toString(), naam);
    // The Data row still holds its created -1 and only the one pupil exists, so neither DROP TABLE
    // inside a name ran.
    QCOMPARE(t.data("Speelbaar").toLongLong(), -1);
    QCOMPARE(namesInOrder(), QStringList{naam});
}

void TestStore::tableOrderIsInsertionOrderAfterDeletes() {
    TestProgram t;
    t.createDatabase();
    // Names that sort differently from the order in which they arrive.
    for (const char* n : {"Wim", "Anna", "Mo", "Bea"})
        addByProgram("1A", n);
    // Alphabetical order would give Anna, Bea, Mo, Wim; the store must keep the order of adding.
    QCOMPARE(namesInOrder(), (QStringList{"Wim", "Anna", "Mo", "Bea"}));

    deleteByProgram("Anna");
    addByProgram("1A", "Cas");
    // Cas goes to the end, not into the place Anna left.
    QCOMPARE(namesInOrder(), (QStringList{"Wim", "Mo", "Bea", "Cas"}));

    // The last row gone, then a new one: it still comes last.
    deleteByProgram("Cas");
    // Even after the last row is deleted, a new row must still come after every row that remains.
    addByProgram("1A", "Dirk");
    QCOMPARE(namesInOrder(), (QStringList{"Wim", "Mo", "Bea", "Dirk"}));

    deleteByProgram("Wim");
    addByProgram("1A", "Eva");
    QCOMPARE(namesInOrder(), (QStringList{"Mo", "Bea", "Dirk", "Eva"}));

    // A row added while a cursor is open joins the end of that cursor too.
    Database db = Database::open();
    // The cursor is opened before the add, and the add happens through this same cursor.
    Recordset rs = db.OpenRecordset("leerlingen");
    rs.AddNew();
    rs.SetField("naam", "Fien");
    rs.Update();
    // After Update the cursor stays on the row it stood on, here the first one, and does not move
    // to the new row.
    QCOMPARE(rs.Field("naam").toString(), QString("Mo"));
    QStringList seen;
    for (; !rs.eof(); rs.MoveNext())
        seen << rs.Field("naam").toString();
    // Fien shows up at the end of the walk of this cursor, which was opened before she was added.
    QCOMPARE(seen, (QStringList{"Mo", "Bea", "Dirk", "Eva", "Fien"}));
    rs.Close();
    db.Close();
}

void TestStore::addNewStartsAllNull() {
    TestProgram t;
    t.createDatabase();
    t.addPupil("1A", "Bram Jansen", "bram123");
    {
        Database db = Database::open();
        Recordset rs = db.OpenRecordset("leerlingen");
        rs.AddNew();
        // Before the update the new row reads Null, not the row the cursor stands on.
        QVERIFY(rs.Field("naam").isNull());
        rs.SetField("klas", "1A");
        rs.SetField("naam", "Anna de Vries");
        // An empty QVariant stores Null, the same as never setting the column.
        rs.SetField("School", QVariant()); // setting no value stores Null
        rs.Update();
        rs.AddNew();
        // An AddNew with nothing set still stores a row, and every column of it is Null.
        rs.Update(); // a row with nothing set at all
        rs.Close();
        db.Close();
    }
    // Bram, Anna and the empty row make three.
    QCOMPARE(t.pupilCount(), 3);
    Database db = Database::open();
    Recordset rs = db.OpenRecordset("leerlingen");
    QCOMPARE(rs.recordCount(), 3);
    // Skips Bram, who comes first, to reach Anna's row.
    rs.MoveNext();
    for (const QString& c : expectedPupilColumns()) {
        if (c == "klas" || c == "naam") continue;
        QVERIFY2(rs.Field(c).isNull(), qPrintable(c + " is not Null"));
    }
    // Moves on to the row that was stored with nothing set.
    rs.MoveNext();
    for (const QString& c : expectedPupilColumns())
        QVERIFY2(rs.Field(c).isNull(), qPrintable(c + " is not Null in the empty row"));
    rs.Close();
    db.Close();
}

void TestStore::deleteRemovesExactlyTheCurrentRow() {
    TestProgram t;
    t.createDatabase();
    // The three Anna rows differ only in password, so a delete that matched rows by their values
    // would take more than one; Bram's password is Null.
    t.addPupils({{"1A", "Anna", "eerste", {}},
                 {"1A", "Anna", "tweede", {}},
                 {"1A", "Anna", "derde", {}},
                 {"2B", "Bram", QVariant(), {}}});
    {
        Database db = Database::open();
        Recordset rs = db.OpenRecordset("leerlingen");
        // Moves from the first Anna row to the second.
        rs.MoveNext();
        QCOMPARE(rs.Field("Wachtwoord").toString(), QString("tweede"));
        rs.Delete();
        // The deleted row cannot be read; the next one can.
        QVERIFY_THROWS_EXCEPTION(StoreError, rs.Field("naam"));
        rs.MoveNext();
        QCOMPARE(rs.Field("Wachtwoord").toString(), QString("derde"));
        rs.Close();
        db.Close();
    }
    QCOMPARE(t.pupilCount(), 3);
    QStringList passwords;
    Database db = Database::open();
    Recordset rs = db.OpenRecordset("leerlingen");
    for (; !rs.eof(); rs.MoveNext())
        passwords << rs.Field("Wachtwoord").toString();
    rs.Close();
    db.Close();
    // Bram's Null password reads as an empty string through toString.
    QCOMPARE(passwords, (QStringList{"eerste", "derde", ""}));
}

// Each row gives the value written, the value stored, and what isTrue and isFalse return. true is
// stored as -1 and false as 0; a plain integer is kept as given, so 1 stays 1, and Null is neither
// true nor false.
void TestStore::yesNoValues_data() {
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("readsTrue");
    QTest::addColumn<bool>("readsFalse");
    QTest::addRow("true") << QVariant(true) << QVariant(qint64(-1)) << true << false;
    QTest::addRow("false") << QVariant(false) << QVariant(qint64(0)) << false << true;
    QTest::addRow("-1") << QVariant(-1) << QVariant(qint64(-1)) << true << false;
    QTest::addRow("check box 1") << QVariant(1) << QVariant(qint64(1)) << true << false;
    QTest::addRow("check box 0") << QVariant(0) << QVariant(qint64(0)) << false << true;
    QTest::addRow("Null") << QVariant() << QVariant() << false << false;
}

void TestStore::yesNoValues() {
    QFETCH(QVariant, written);
    QFETCH(QVariant, stored);
    QFETCH(bool, readsTrue);
    QFETCH(bool, readsFalse);
    TestProgram t;
    t.createDatabase();
    {
        Database db = Database::open();
        Recordset rs = db.OpenRecordset("Data");
        rs.Edit();
        rs.SetField("Zoek Arduino", written);
        rs.Update();
        rs.Close();
        db.Close();
    }
    // The raw stored QVariants are compared, so qint64(1) must match: a stored -1 would fail here.
    QCOMPARE(t.data("Zoek Arduino"), stored);
    Database db = Database::open();
    Recordset rs = db.OpenRecordset("Data");
    QCOMPARE(isTrue(rs.Field("Zoek Arduino")), readsTrue);
    QCOMPARE(isFalse(rs.Field("Zoek Arduino")), readsFalse);
    rs.Close();
    db.Close();
}

void TestStore::missingColumnAndNoCurrentRowThrow() {
    TestProgram t;
    t.createDatabase();
    Database db = Database::open();
    // "Leerling" is not a table; case-insensitive matching still needs the whole name,
    // "leerlingen".
    QVERIFY_THROWS_EXCEPTION(StoreError, db.OpenRecordset("Leerling"));
    Recordset rs = db.OpenRecordset("leerlingen");
    // An empty table opens at eof with no current row, so Field, Edit and SetField all raise.
    QVERIFY(rs.eof());
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.Field("naam"));
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.Edit());
    QVERIFY_THROWS_EXCEPTION(StoreError, rs.SetField("naam", "x"));
    // AddNew gives a row to set values on, so the next error can only come from the column.
    rs.AddNew();
    try {
        // Engels has 12 chapters, so Engels_13 does not exist, and the message must name it.
        rs.SetField("Engels_13", 1);
        QFAIL("no StoreError for a missing column");
    } catch (const StoreError& e) {
        QVERIFY(e.message().contains("Engels_13"));
    }
    rs.Close();
    db.Close();
    // The row begun with AddNew was never updated, so nothing was stored.
    QCOMPARE(t.pupilCount(), 0);
}

void TestStore::killedProgramKeepsCommittedOperations() {
    TestProgram t;
    t.createDatabase();
    t.addPupil("1A", "Anna", "geheim1");

    // One whole operation on the first pupil row, closed with db.Close so that it commits.
    auto write = [](const QString& column, int value) {
        Database db = Database::open();
        Recordset rs = db.OpenRecordset("leerlingen");
        rs.Edit();
        rs.SetField(column, value);
        rs.Update();
        rs.Close();
        db.Close();
    };

    write("Engels_01", 41000);
    {
        // An operation under way when the program is killed: the connection goes,
        // the operation never closes.
        Database db = Database::open();
        Recordset rs = db.OpenRecordset("leerlingen");
        rs.Edit();
        rs.SetField("Engels_02", 52000);
        rs.Update();
        // The connection is dropped while this Database is still open and never closed; Update on
        // its own does not make the write stay.
        Store::instance().close();
    }
    QCOMPARE(t.pupilField("1A", "Anna", "Engels_01").toLongLong(), 41000);
    // Engels_01 from the finished operation is kept; Engels_02 from the cut-off one is not.
    QVERIFY(t.pupilField("1A", "Anna", "Engels_02").isNull());

    // The next run (or the next operation) works as before, one transaction each:
    // an operation that is cut off again loses all of its writes, not some.
    write("Engels_03", 63000);
    // After a cut-off operation the store opens again, and a whole operation commits as before.
    QCOMPARE(t.pupilField("1A", "Anna", "Engels_03").toLongLong(), 63000);
    {
        Database db = Database::open();
        Recordset rs = db.OpenRecordset("leerlingen");
        rs.Edit();
        rs.SetField("Engels_04", 74000);
        rs.Update();
        // Two Updates in one operation, and both are lost when it is cut off, so one operation is
        // one transaction and not one per Update.
        rs.Edit();
        rs.SetField("Engels_05", 85000);
        rs.Update();
        Store::instance().close();
    }
    QVERIFY(t.pupilField("1A", "Anna", "Engels_04").isNull());
    QVERIFY(t.pupilField("1A", "Anna", "Engels_05").isNull());
    QCOMPARE(t.pupilField("1A", "Anna", "Engels_01").toLongLong(), 41000);
}

void TestStore::failedOperationLeavesNothingHalfDone() {
    TestProgram t;
    t.createDatabase();
    // Pupils added with no password.
    for (const char* n : {"Anna", "Bram", "Chris"})
        t.addPupil("1A", n);
    // Deleting a whole class stops halfway on an error: the rows already deleted come back.
    try {
        Database db = Database::open();
        Recordset rs = db.OpenRecordset("leerlingen");
        // Anna and Bram are deleted, then the missing column on Chris raises before his delete,
        // and db is left without Close.
        for (; !rs.eof(); rs.MoveNext()) {
            if (rs.Field("naam").toString() == "Chris") rs.Field("geen kolom"); // throws
            rs.Delete();
        }
        db.Close();
        QFAIL("the missing column should have ended the operation");
    } catch (const StoreError&) {
    }
    // All three pupils are back, so the two deletes before the error were undone.
    QCOMPARE(t.pupilCount(), 3);

    // An inner operation that fails is undone; the operation around it keeps its work.
    {
        // The outer operation stays open while addByProgram and the inner operation each open and
        // close inside it.
        Database outer = Database::open();
        addByProgram("2B", "Dewi");
        try {
            Database inner = Database::open();
            Recordset rs = inner.OpenRecordset("leerlingen");
            // Deletes the first row, Anna, in the inner operation; the error that follows ends it
            // without Close.
            rs.Delete();
            inner.OpenRecordset("geen tabel"); // throws
        } catch (const StoreError&) {
        }
        // Closing the outer operation keeps Dewi, while the inner delete of Anna stays undone.
        outer.Close();
    }
    // Three pupils from before plus Dewi.
    QCOMPARE(t.pupilCount(), 4);
    QVERIFY(!t.pupilField("2B", "Dewi", "naam").isNull());
    QVERIFY(!t.pupilField("1A", "Anna", "naam").isNull());
}

void TestStore::schoolsOwnDatabasePassword() {
    TestProgram t;
    QVERIFY(QDir().mkpath(QFileInfo(t.databasePath()).path()));
    // A school that made its database with its own password names it in Ovt.ini.
    QCOMPARE(Schema::createDatabase(t.databasePath(), "Sch00l-eigen", "docent"), QString());
    t.writeFile("Ovt.ini", "[Database]\nPassword=Sch00l-eigen\n");
    // Drops the settings read earlier, so the next open reads the new Ovt.ini.
    AppSettings::forget();
    Database db = Database::open();
    Recordset rs = db.OpenRecordset("Data");
    QCOMPARE(rs.Field("wachtwoord").toString(), QString("docent"));
    rs.Close();
    db.Close();
}

// On a local disk the store is expected to use WAL; with NetworkShare=true in Ovt.ini it uses the
// classic delete journal.
void TestStore::journalFollowsWhereTheFileLies_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("mode");
    QTest::addRow("local disk") << QByteArray() << "wal";
    QTest::addRow("network share") << QByteArray("[Database]\nNetworkShare=true\n") << "delete";
}

void TestStore::journalFollowsWhereTheFileLies() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, mode);
    TestProgram t;
    t.createDatabase();
    // Ovt.ini is written after the database exists but before the program opens it.
    if (!ini.isEmpty()) t.writeFile("Ovt.ini", ini);
    // Opening the store through the program sets the journal mode that is read below.
    addByProgram("1A", "Anna");
    sqlite3_stmt* st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(Store::instance().handle(), "PRAGMA journal_mode", -1, &st, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    const QString actual = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The statement is finalized before the comparison, because a failing QCOMPARE returns at once
    // and would leave it open.
    sqlite3_finalize(st);
    QCOMPARE(actual, mode);
    QCOMPARE(t.pupilCount(), 1);
}

OVANTA_TEST_MAIN(TestStore)
#include "test_store.moc"

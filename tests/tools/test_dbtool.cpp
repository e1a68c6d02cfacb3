/*
 * Tests the database tool by running it as a separate process and checking its exit code, its
 * standard error and the files it leaves. Each test builds a TestProgram for a program folder and
 * database path, prepares the file, runs one command (create, sample or teacher-password), then
 * checks the result. A refusal must exit 1 and name its cause. The file must be left as it was:
 * never made, byte for byte unchanged, with no side files. The _data functions feed rows to the
 * test of the same name through QFETCH.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "ToolRun.h"

#include "frame/data/Store.h"

#include <QDir>
#include <QTest>

// The database tool, run as an administrator runs it: what it refuses to do.
class TestDbTool : public QObject {
    Q_OBJECT
private slots:
    void createRefusesToLeaveAnythingOpen_data();
    void createRefusesToLeaveAnythingOpen();
    void sampleRefusesADatabaseWithPupils();
    void teacherPasswordIsStored();
    void damagedFileIsNeverWritten_data();
    void damagedFileIsNeverWritten();
    void noFileToOpenIsNamed_data();
    void noFileToOpenIsNamed();
    void createIntoAMissingFolderMakesNothing();
};

namespace {
// The tool's path is the compile-time macro OVANTA_DB_TOOL, so the built binary is run, not code
// linked into the test.
ToolRun runDbTool(const QStringList& args) {
    return runTool(QStringLiteral(OVANTA_DB_TOOL), args);
}
} // namespace

// A file without a key lies open on the share; a database without a teacher's password
// lets in whoever types the code suffix, which the README shows.
void TestDbTool::createRefusesToLeaveAnythingOpen_data() {
    // options are appended after "create <path>"; told is a fragment that standard error must
    // contain.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("told");
    // The teacher password is given here, so the only thing missing is a non-empty database
    // password, and the message must be about encryption.
    QTest::addRow("empty database password")
        << QStringList{"--database-password", "", "--teacher-password", "x"} << "not be encrypted";
    QTest::addRow("no teacher password") << QStringList{} << "give it with --teacher-password TEXT";
    QTest::addRow("empty teacher password")
        << QStringList{"--teacher-password", ""} << "give it with --teacher-password TEXT";
    // A database password alone still does not let create go ahead; the refusal is about the
    // teacher password.
    QTest::addRow("teacher password left out, database password given")
        << QStringList{"--database-password", "eigen"} << "give it with --teacher-password TEXT";
}

void TestDbTool::createRefusesToLeaveAnythingOpen() {
    QFETCH(QStringList, options);
    QFETCH(QString, told);
    TestProgram t;
    // The folder is there: only what is missing keeps the file from being made.
    QDir(t.folder()).mkpath(QStringLiteral("DataBase"));
    // For example, the "empty teacher password" row runs: create <path> --teacher-password "".
    const ToolRun r = runDbTool(QStringList{"create", t.databasePath()} + options);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(told), qPrintable(r.err));
    // The folder was made above, so the file's absence shows that the tool itself chose not to
    // make it.
    QVERIFY(!QFile::exists(t.databasePath()));
}

void TestDbTool::sampleRefusesADatabaseWithPupils() {
    TestProgram t;
    t.createDatabase();
    t.addPupil("4D", "Eigen Leerling", "geheim");
    // The test's connection is closed before each tool run, so the tool and the byte snapshot see
    // the file without the test holding it open.
    t.closeConnection();
    // Snapshot taken so that the refusal can be shown to have changed no byte.
    const QByteArray before = t.databaseBytes();
    const ToolRun r = runDbTool({"sample", t.databasePath()});
    QCOMPARE(r.exitCode, 1);
    // The message gives the count, so with one pupil it reads literally "already holds 1 pupils".
    QVERIFY2(r.err.contains("already holds 1 pupils"), qPrintable(r.err));
    QCOMPARE(t.databaseBytes(), before);
    QCOMPARE(t.pupilCount(), 1);

    // A database without pupils takes them, once.
    TestProgram empty;
    empty.createDatabase();
    empty.closeConnection();
    QCOMPARE(runDbTool({"sample", empty.databasePath()}).exitCode, 0);
    // The count after the first sample run is the reference: the second run must be refused and
    // leave exactly this many pupils.
    const int sample = empty.pupilCount();
    QVERIFY(sample > 0);
    empty.closeConnection();
    QCOMPARE(runDbTool({"sample", empty.databasePath()}).exitCode, 1);
    QCOMPARE(empty.pupilCount(), sample);
}

void TestDbTool::teacherPasswordIsStored() {
    TestProgram t;
    // Created with a null QString, so the wachtwoord setting starts out null.
    t.createDatabase(QString());
    t.closeConnection();
    // Without --teacher-password the command is refused and wachtwoord stays null.
    QCOMPARE(runDbTool({"teacher-password", t.databasePath()}).exitCode, 1);
    QVERIFY(t.data("wachtwoord").isNull());
    t.closeConnection();
    // A value with a comma and a space is one argument and must be stored exactly as given, with
    // no splitting.
    QCOMPARE(runDbTool({"teacher-password", t.databasePath(), "--teacher-password", "meester, juf"}).exitCode,
             0);
    QCOMPARE(t.data("wachtwoord").toString(), QString("meester, juf"));
}

void TestDbTool::damagedFileIsNeverWritten_data() {
    QTest::addColumn<QStringList>("args");
    // Each row starts with the command; the database path is inserted at index 1 later, giving for
    // example teacher-password <path> --teacher-password nieuw.
    QTest::addRow("teacher password") << QStringList{"teacher-password", "--teacher-password", "nieuw"};
    QTest::addRow("sample pupils") << QStringList{"sample"};
}

void TestDbTool::damagedFileIsNeverWritten() {
    QFETCH(QStringList, args);
    TestProgram t;
    t.createDatabase(QString());
    // Enough rows that the last page, the damaged one, is not the settings row's: a new
    // teacher password would go in without ever reading the damage.
    QList<Schema::Pupil> pupils;
    for (int i = 0; i < 60; ++i)
        pupils << Schema::Pupil{QStringLiteral("1A"), QStringLiteral("Leerling %1").arg(i), QVariant(), {}};
    t.addPupils(pupils);
    // damageLastPage returns the damaged file's bytes, which become the expected content after the
    // tool has run.
    const QByteArray damaged = t.damageLastPage();
    args.insert(1, t.databasePath());
    const ToolRun r = runDbTool(args);
    QCOMPARE(r.exitCode, 1);
    // The program's own words, and the file they are about.
    const QString expected = QStringLiteral("ovanta-db: ") + Store::damagedMessage(t.databasePath());
    QCOMPARE(r.err.trimmed(), expected.trimmed());
    QCOMPARE(t.databaseBytes(), damaged);
    // No rollback journal, write-ahead log or shared-memory file may appear beside the database,
    // which shows that no write was even started.
    for (const char* beside : {"-journal", "-wal", "-shm"})
        QVERIFY(!QFile::exists(t.databasePath() + QLatin1String(beside)));
}

void TestDbTool::noFileToOpenIsNamed_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // under the test's program folder
    QTest::addColumn<QString>("named");  // the path the message names, under the same folder
    QTest::addColumn<QString>("cause");
    // A missing file gets a hint to run create.
    QTest::addRow("teacher password, no file")
        << "teacher-password"
        << "DataBase/Ovt.db"
        << "DataBase/Ovt.db"
        << "does not exist; make a new database with: ovanta-db create";
    // When the folder is missing, the message names the first part that is missing (Elders), not
    // the file inside it.
    QTest::addRow("teacher password, no folder") << "teacher-password"
                                                 << "Elders/Ovt.db"
                                                 << "Elders"
                                                 << "does not exist";
    QTest::addRow("teacher password, a folder") << "teacher-password"
                                                << "DataBase"
                                                << "DataBase"
                                                << "is a folder, not a database file";
    QTest::addRow("sample, a folder") << "sample"
                                      << "DataBase"
                                      << "DataBase"
                                      << "is a folder, not a database file";
}

void TestDbTool::noFileToOpenIsNamed() {
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, named);
    QFETCH(QString, cause);
    TestProgram t;
    QDir(t.folder()).mkpath(QStringLiteral("DataBase"));
    // --teacher-password is passed in every row, including sample, so the refusal can only come
    // from the target path.
    const ToolRun r = runDbTool({command, t.path(target), "--teacher-password", "nieuw"});
    QCOMPARE(r.exitCode, 1);
    // The named path must be followed by a space, so ".../Elders" passes but ".../Elders/Ovt.db"
    // does not match this row.
    QVERIFY2(r.err.contains(QDir::toNativeSeparators(t.path(named)) + QLatin1Char(' ')), qPrintable(r.err));
    QVERIFY2(r.err.contains(cause), qPrintable(r.err));
    // The tool's own cause must take the place of the database library's generic open error.
    QVERIFY2(!r.err.contains("unable to open database file"), qPrintable(r.err));
    // Nothing was made on the way.
    QCOMPARE(QDir(t.path(QStringLiteral("DataBase"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    // Elders is only ever named, never made.
    QVERIFY(!QFileInfo::exists(t.path(QStringLiteral("Elders"))));
}

void TestDbTool::createIntoAMissingFolderMakesNothing() {
    TestProgram t;
    // A folder that is never created.
    const QString folder = t.path(QStringLiteral("DataBse"));
    // After each command the folder must still be missing, so sample meets the same missing folder
    // that create did.
    for (const char* command : {"create", "sample"}) {
        const ToolRun r =
            runDbTool({command, folder + QStringLiteral("/Ovt.db"), "--teacher-password", "meester"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("the folder %1 does not exist; nothing was made")
                                    .arg(QDir::toNativeSeparators(folder))),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(folder));
    }
    // Into a folder that is there it makes the file.
    QDir(t.folder()).mkpath(QStringLiteral("DataBase"));
    QCOMPARE(runDbTool({"create", t.databasePath(), "--teacher-password", "meester"}).exitCode, 0);
    QCOMPARE(t.data("wachtwoord").toString(), QStringLiteral("meester"));
}

// The Q_OBJECT class is declared in this .cpp, so its moc output is included below.
OVANTA_TEST_MAIN(TestDbTool)
#include "test_dbtool.moc"

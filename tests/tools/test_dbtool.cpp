#include "TestMain.h"
#include "TestProgram.h"
#include "ToolRun.h"

#include <QTest>

// The database tool, run as an administrator runs it: what it refuses to do.
class TestDbTool : public QObject {
    Q_OBJECT
private slots:
    void createRefusesAnEmptyDatabasePassword();
    void sampleRefusesADatabaseWithPupils();
    void teacherPasswordIsStored();
};

namespace {
ToolRun runDbTool(const QStringList& args) {
    return runTool(QStringLiteral(OVANTA_DB_TOOL), args);
}
} // namespace

void TestDbTool::createRefusesAnEmptyDatabasePassword() {
    TestProgram t;
    const ToolRun r =
        runDbTool({"create", t.databasePath(), "--database-password", "", "--teacher-password", "x"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("not be encrypted"), qPrintable(r.err));
    QVERIFY(!QFile::exists(t.databasePath()));
}

void TestDbTool::sampleRefusesADatabaseWithPupils() {
    TestProgram t;
    t.createDatabase();
    t.addPupil("4D", "Eigen Leerling", "geheim");
    t.closeConnection();
    const QByteArray before = t.databaseBytes();
    const ToolRun r = runDbTool({"sample", t.databasePath()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("already holds 1 pupils"), qPrintable(r.err));
    QCOMPARE(t.databaseBytes(), before);
    QCOMPARE(t.pupilCount(), 1);

    // A database without pupils takes them, once.
    TestProgram empty;
    empty.createDatabase();
    empty.closeConnection();
    QCOMPARE(runDbTool({"sample", empty.databasePath()}).exitCode, 0);
    const int sample = empty.pupilCount();
    QVERIFY(sample > 0);
    empty.closeConnection();
    QCOMPARE(runDbTool({"sample", empty.databasePath()}).exitCode, 1);
    QCOMPARE(empty.pupilCount(), sample);
}

void TestDbTool::teacherPasswordIsStored() {
    TestProgram t;
    t.createDatabase(QString());
    t.closeConnection();
    QCOMPARE(runDbTool({"teacher-password", t.databasePath()}).exitCode, 1);
    QVERIFY(t.data("wachtwoord").isNull());
    t.closeConnection();
    QCOMPARE(runDbTool({"teacher-password", t.databasePath(), "--teacher-password", "meester, juf"}).exitCode,
             0);
    QCOMPARE(t.data("wachtwoord").toString(), QString("meester, juf"));
}

OVANTA_TEST_MAIN(TestDbTool)
#include "test_dbtool.moc"

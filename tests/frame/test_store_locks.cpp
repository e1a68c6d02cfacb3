// ctest: each function apart (each waits out the store's busy time beside a process of its
// own; apart, they wait side by side)
#include "OutsideReader.h"
#include "StorePeer.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sqlite3.h>
#include <sys/stat.h>

// The program keeps its locks on the database while other programs come and go: a
// backup, the database tool or the program on another PC that reads the file and closes
// it must never take the log of the running program with it.
class TestStoreLocks : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Store::setBusyTimeoutForTests(0); }
    void outsideReaderNeverCostsTheProgramItsLog();
    void journalAskedForHoldsOnceTheReaderLetsGo_data();
    void journalAskedForHoldsOnceTheReaderLetsGo();
    void deletedDatabaseIsNeverReportedStored_data();
    void deletedDatabaseIsNeverReportedStored();
    void saveBesideABackupWaitsOneBusyTime_data();
    void saveBesideABackupWaitsOneBusyTime();
    void largePasteBesideABackupWaitsOneBusyTime_data();
    void largePasteBesideABackupWaitsOneBusyTime();
};

namespace {
QString peerPath() {
    return OutsideReader::peerPath();
}

// The process's POSIX locks on the file, from the kernel's own list.
QStringList locksOf(qint64 pid, const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return {};
    const QString inode = QStringLiteral(":%1").arg(quint64(st.st_ino));
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList found;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QStringList w = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "1: POSIX  ADVISORY  READ 1234 fd:01:5678 128 128"
        if (w.size() >= 6 && w[1] == QLatin1String("POSIX") && w[4] == QString::number(pid) &&
            w[5].endsWith(inode))
            found << QString::fromLatin1(line);
    }
    return found;
}

// The journal mode the program's connection runs in.
QString programJournal() {
    sqlite3_stmt* st = nullptr;
    QString mode;
    if (sqlite3_prepare_v2(Store::instance().handle(), "PRAGMA journal_mode", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return mode;
}

// A result stored by the program in this process; the error's message, empty when stored.
QString storeTime(qint64 ms) {
    try {
        if (!Leerlingen::SchrijfTijd(QStringLiteral("Engels_01"), ms, Leerlingen::TijdRegel::Overschrijf))
            return QStringLiteral("(no row)");
    } catch (const StoreError& e) {
        return e.message();
    }
    return {};
}
} // namespace

void TestStoreLocks::outsideReaderNeverCostsTheProgramItsLog() {
    if (peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    TestProgram t;
    // A file that an earlier run left in write-ahead-log mode, as every run does.
    const QString db = peerDatabase(t, QStringLiteral("wal"));
    const QString column = QStringLiteral("Engels_01");

    StoreProgram program(db);
    QCOMPARE(program.opening(), QStringLiteral("open"));
    QCOMPARE(program.ask("time " + column.toUtf8() + " 111"), QStringLiteral("ok"));

    // A backup or the database tool reads the file and closes it again.
    QCOMPARE(outsideRead(db, column), QStringLiteral("111"));
    QVERIFY2(QFileInfo::exists(db + QStringLiteral("-wal")), "the outside reader deleted the running log");

    QCOMPARE(program.ask("time " + column.toUtf8() + " 222"), QStringLiteral("ok"));
    // What the program reports as stored is there for the next reader at once.
    QCOMPARE(outsideRead(db, column), QStringLiteral("222"));
    QVERIFY2(!locksOf(program.processId(), db + QStringLiteral("-shm")).isEmpty(),
             "the program holds no lock on the log's index");

    // A program killed at once loses nothing it reported as stored.
    QVERIFY(program.kill());
    QCOMPARE(outsideRead(db, column), QStringLiteral("222"));
}

void TestStoreLocks::journalAskedForHoldsOnceTheReaderLetsGo_data() {
    QTest::addColumn<bool>("networkShare");
    QTest::addColumn<QString>("fileJournal"); // as an earlier run or the database tool left the file
    QTest::addColumn<bool>("readerFirst");    // the reader is there at the run's first write
    QTest::addColumn<QString>("refusal");     // what a write beside the reader says
    QTest::addColumn<QString>("wanted");
    // The switch to a log waits for the reader and fails; the write after it needs the
    // file to itself in the classic journal as well.
    QTest::addRow("local disk, a reader at the first write") << false << "delete" << true << "bezet"
                                                             << "wal";
    // A log cannot be left while another connection has the file open.
    QTest::addRow("network share, a log left by a run on a local disk")
        << true << "wal" << true << "write-ahead log"
        << "delete";
    // A program with the other setting turns the file to a log during the run.
    QTest::addRow("network share, turned to a log during the run")
        << true << "delete" << false << "write-ahead log"
        << "delete";
}

void TestStoreLocks::journalAskedForHoldsOnceTheReaderLetsGo() {
    if (peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    QFETCH(bool, networkShare);
    QFETCH(QString, fileJournal);
    QFETCH(bool, readerFirst);
    QFETCH(QString, refusal);
    QFETCH(QString, wanted);
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("1A"), QStringLiteral("Peer"));
    t.sql(QStringLiteral("PRAGMA journal_mode=%1").arg(fileJournal));
    if (networkShare) t.writeFile(QStringLiteral("Ovt.ini"), "[Database]\nNetworkShare=true\n");
    t.closeConnection();
    const QString db = t.databasePath();
    Settings::get().HuidigeKlas = QStringLiteral("1A");
    Settings::get().HuidigeLeerling = QStringLiteral("Peer");
    Store::setBusyTimeoutForTests(300);

    if (!readerFirst) {
        QCOMPARE(storeTime(111), QString());
        QCOMPARE(programJournal(), wanted);
    }
    {
        OutsideReader reader(db, 60, readerFirst ? QString() : QStringLiteral("wal"));
        QVERIFY2(reader.holding(), qPrintable(reader.output()));
        const QString message = storeTime(222);
        QVERIFY2(message.contains(refusal) && message.contains(QStringLiteral("Er is niets opgeslagen")),
                 qPrintable(message));
        QVERIFY(reader.release());
    }
    // The reader gone, the next write switches the journal, and it stays so.
    QCOMPARE(storeTime(333), QString());
    QCOMPARE(programJournal(), wanted);
    QCOMPARE(outsideRead(db, QStringLiteral("Engels_01")), QStringLiteral("333"));
    QCOMPARE(storeTime(444), QString());
    QCOMPARE(programJournal(), wanted);
    QCOMPARE(QFileInfo::exists(db + QStringLiteral("-wal")), wanted == QLatin1String("wal"));
}

void TestStoreLocks::deletedDatabaseIsNeverReportedStored_data() {
    QTest::addColumn<bool>("networkShare");
    QTest::addColumn<bool>("replaced"); // a copy put where the file was
    QTest::addRow("deleted, log") << false << false;
    QTest::addRow("deleted, classic journal") << true << false;
    QTest::addRow("replaced by a copy") << true << true;
}

void TestStoreLocks::deletedDatabaseIsNeverReportedStored() {
    if (peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    QFETCH(bool, networkShare);
    QFETCH(bool, replaced);
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("1A"), QStringLiteral("Peer"));
    t.closeConnection();
    const QString db = t.databasePath();
    const QByteArray column = "Engels_01";

    StoreProgram program(db, networkShare);
    QCOMPARE(program.opening(), QStringLiteral("open"));
    QCOMPARE(program.ask("time " + column + " 111"), QStringLiteral("ok"));

    const QString aside = db + QStringLiteral(".weg");
    QVERIFY(QFile::rename(db, aside));
    if (replaced)
        QVERIFY(QFile::copy(aside, db));
    else
        QVERIFY(QFile::remove(aside));

    // Every later save says the file is gone, and none is said to be stored.
    for (const char* ms : {" 222", " 333"}) {
        const QString said = program.ask("time " + column + ms);
        QVERIFY2(said.startsWith(QStringLiteral("error De database is verdwenen")), qPrintable(said));
        QVERIFY2(said.contains(QDir::toNativeSeparators(db)), qPrintable(said));
    }
    QVERIFY(program.finish());
    if (replaced)
        QCOMPARE(outsideRead(db, QString::fromLatin1(column)), QStringLiteral("111"));
    else
        QVERIFY2(!QFileInfo::exists(db), "the program made a new file where the deleted one was");
}

void TestStoreLocks::saveBesideABackupWaitsOneBusyTime_data() {
    QTest::addColumn<bool>("networkShare");
    // The run's first save on a local disk also tries the switch to the log, which needs
    // the file to itself as well.
    QTest::addRow("local disk, the log not switched on yet") << false;
    QTest::addRow("network share") << true;
}

void TestStoreLocks::saveBesideABackupWaitsOneBusyTime() {
    if (peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    QFETCH(bool, networkShare);
    TestProgram t;
    const QString db = peerDatabase(t, QStringLiteral("delete"));

    // The program with its own busy time, beside a backup that reads for longer.
    StoreProgram program(db, networkShare);
    QCOMPARE(program.opening(), QStringLiteral("open"));
    OutsideReader reader(db, 60);
    QVERIFY2(reader.holding(), qPrintable(reader.output()));
    const QString said = program.ask("time Engels_01 111");
    const qint64 waited = program.elapsedMs();
    QVERIFY2(said.contains(QStringLiteral("bezet")) &&
                 said.contains(QStringLiteral("Er is niets opgeslagen")),
             qPrintable(said));
    const int busyMs = Store::kBusyTimeoutMs;
    QVERIFY2(said.contains(QStringLiteral("dan %1 seconden").arg(busyMs / 1000)), qPrintable(said));
    // It waited as long as the message says, once: two waits take twice as long.
    QVERIFY2(waited >= busyMs - 50 && waited < busyMs * 8 / 5,
             qPrintable(QStringLiteral("answered after %1 ms").arg(waited)));
    QVERIFY(reader.release());

    QCOMPARE(program.ask("time Engels_01 222"), QStringLiteral("ok"));
    QCOMPARE(outsideRead(db, QStringLiteral("Engels_01")), QStringLiteral("222"));
}

void TestStoreLocks::largePasteBesideABackupWaitsOneBusyTime_data() {
    QTest::addColumn<int>("pupils");
    QTest::addColumn<int>("readerSeconds");
    QTest::addColumn<bool>("stored");
    QTest::addRow("1,000 pupils, the backup reads on") << 1000 << 60 << false;
    // The most a paste takes, more than SQLite's page cache holds: it goes to the file
    // during the operation, and every such write needs the file to itself.
    QTest::addRow("20,000 pupils, the backup reads on") << 20000 << 60 << false;
    QTest::addRow("20,000 pupils, the backup ends within the wait") << 20000 << 2 << true;
}

void TestStoreLocks::largePasteBesideABackupWaitsOneBusyTime() {
    if (peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    QFETCH(int, pupils);
    QFETCH(int, readerSeconds);
    QFETCH(bool, stored);
    TestProgram t;
    const QString db = peerDatabase(t, QStringLiteral("delete"));
    const int before = t.pupilCount();
    t.closeConnection();

    StoreProgram program(db, true);
    QCOMPARE(program.opening(), QStringLiteral("open"));
    OutsideReader reader(db, readerSeconds);
    QVERIFY2(reader.holding(), qPrintable(reader.output()));
    const QString said = program.ask("paste " + QByteArray::number(pupils), 4 * StoreProgram::kAnswerMs);
    const QString took = QStringLiteral("answered after %1 ms: %2").arg(program.elapsedMs()).arg(said);
    if (stored) {
        QVERIFY2(said == QLatin1String("ok"), qPrintable(took));
    } else {
        QVERIFY2(said.contains(QStringLiteral("bezet")) &&
                     said.contains(QStringLiteral("Er is niets opgeslagen")),
                 qPrintable(took));
        // The screen was given back while the backup still read, whatever the list's size.
        QVERIFY2(reader.release(), qPrintable(took));
    }
    QVERIFY(program.finish());
    QCOMPARE(t.pupilCount(), before + (stored ? pupils : 0));
    t.closeConnection();
}

OVANTA_TEST_MAIN(TestStoreLocks)
#include "test_store_locks.moc"

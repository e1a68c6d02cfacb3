#include "TestMain.h"
#include "TestProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <sys/stat.h>

// The program keeps its locks on the database while other programs come and go: a
// backup, the database tool or the program on another PC that reads the file and closes
// it must never take the log of the running program with it.
class TestStoreLocks : public QObject {
    Q_OBJECT
private slots:
    void outsideReaderNeverCostsTheProgramItsLog();
};

namespace {
QString peerPath() {
    return qEnvironmentVariable("OVANTA_STORE_PEER");
}

// A process of its own that opens the file, reads the pupil's value and closes.
QString outsideRead(const QString& db, const QString& column) {
    QProcess p;
    p.start(peerPath(), {QStringLiteral("read"), db, column});
    if (!p.waitForFinished(15000)) return QStringLiteral("(no answer)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString answer(QProcess& program) {
    if (!program.canReadLine() && !program.waitForReadyRead(15000)) return QStringLiteral("(no answer)");
    return QString::fromUtf8(program.readLine()).trimmed();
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
} // namespace

void TestStoreLocks::outsideReaderNeverCostsTheProgramItsLog() {
    if (peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    TestProgram t;
    t.createDatabase();
    t.addPupil(QStringLiteral("1A"), QStringLiteral("Peer"));
    // A file that an earlier run left in write-ahead-log mode, as every run does.
    t.sql(QStringLiteral("PRAGMA journal_mode=WAL"));
    t.closeConnection();
    const QString db = t.databasePath();
    const QString column = QStringLiteral("Engels_01");

    QProcess program;
    const auto stop = qScopeGuard([&] {
        program.kill();
        program.waitForFinished();
    });
    program.start(peerPath(), {QStringLiteral("program"), db});
    QVERIFY(program.waitForStarted());
    QCOMPARE(answer(program), QStringLiteral("open"));
    program.write(QByteArray("time ") + column.toUtf8() + " 111\n");
    QCOMPARE(answer(program), QStringLiteral("ok"));

    // A backup or the database tool reads the file and closes it again.
    QCOMPARE(outsideRead(db, column), QStringLiteral("111"));
    QVERIFY2(QFileInfo::exists(db + QStringLiteral("-wal")), "the outside reader deleted the running log");

    program.write(QByteArray("time ") + column.toUtf8() + " 222\n");
    QCOMPARE(answer(program), QStringLiteral("ok"));
    // What the program reports as stored is there for the next reader at once.
    QCOMPARE(outsideRead(db, column), QStringLiteral("222"));
    QVERIFY2(!locksOf(program.processId(), db + QStringLiteral("-shm")).isEmpty(),
             "the program holds no lock on the log's index");

    // A program killed at once loses nothing it reported as stored.
    program.kill();
    QVERIFY(program.waitForFinished(15000));
    QCOMPARE(outsideRead(db, column), QStringLiteral("222"));
}

OVANTA_TEST_MAIN(TestStoreLocks)
#include "test_store_locks.moc"

/*
 * Drives the store peer through its standard input and output: one command line in, one answer
 * line out. The constructor starts the peer and reads its opening line; ask() writes a command and
 * times it; nextLine() is the only reader. outsideRead starts a separate one-shot peer in "read"
 * mode and takes all it prints.
 */
#include "StorePeer.h"

#include "OutsideReader.h"
#include "TestProgram.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

StoreProgram::StoreProgram(const QString& database, bool networkShare, const QString& mode) {
    QStringList args{mode, database};
    if (networkShare) args << QStringLiteral("share");
    m_process.start(OutsideReader::peerPath(), args);
    // If the peer does not start in time, opening() stays empty.
    if (m_process.waitForStarted(kAnswerMs)) m_opening = nextLine(kAnswerMs);
}

StoreProgram::~StoreProgram() {
    kill();
}

QString StoreProgram::nextLine(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return QStringLiteral("(no answer)");
        // Kept at 1 ms or more: remainingTime gives 0 near expiry and -1 for a deadline that never
        // ends, and -1 would make the wait endless.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

QString StoreProgram::ask(const QByteArray& command, int timeoutMs) {
    QElapsedTimer took;
    took.start();
    m_process.write(command + '\n');
    const QString answer = nextLine(timeoutMs);
    // The time covers the write and the wait; it stays -1 until the first ask.
    m_elapsedMs = took.elapsed();
    return answer;
}

bool StoreProgram::kill() {
    // A peer that has already ended counts as killed.
    if (m_process.state() == QProcess::NotRunning) return true;
    m_process.kill();
    return m_process.waitForFinished(kAnswerMs);
}

bool StoreProgram::finish() {
    // The end of its input is the peer's signal to close the file and exit.
    m_process.closeWriteChannel();
    return m_process.waitForFinished(kAnswerMs) && m_process.exitStatus() == QProcess::NormalExit;
}

QString peerDatabase(TestProgram& t, const QString& journal) {
    t.createDatabase();
    t.addPupil(QStringLiteral("1A"), QStringLiteral("Peer"));
    t.sql(QStringLiteral("PRAGMA journal_mode=%1").arg(journal));
    t.closeConnection();
    return t.databasePath();
}

QString outsideRead(const QString& database, const QString& column) {
    QProcess p;
    p.start(OutsideReader::peerPath(), {QStringLiteral("read"), database, column});
    if (!p.waitForFinished(StoreProgram::kAnswerMs)) return QStringLiteral("(no answer)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

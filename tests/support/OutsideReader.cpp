/*
 * Starts the store peer as "hold <database> <seconds> [journal mode]" and talks to it line by
 * line: the constructor waits for "holding", and release() writes "end", then waits for "released"
 * and the exit. Every line read is added to m_output, and each wait stops after 30 seconds.
 */
#include "OutsideReader.h"

#include <QDeadlineTimer>

namespace {
constexpr int kAnswerMs = 30000;
}

QString OutsideReader::peerPath() {
    return qEnvironmentVariable("OVANTA_STORE_PEER");
}

OutsideReader::OutsideReader(const QString& database, int seconds, const QString& journalMode) {
    QStringList args{QStringLiteral("hold"), database, QString::number(seconds)};
    if (!journalMode.isEmpty()) args << journalMode;
    m_process.start(peerPath(), args);
    // If the peer does not start, m_holding stays false.
    if (!m_process.waitForStarted(kAnswerMs)) return;
    m_holding = nextLine(kAnswerMs) == QLatin1String("holding");
}

OutsideReader::~OutsideReader() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(kAnswerMs);
}

QString OutsideReader::nextLine(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        // A line that was not ended is still kept in the output, and the empty return fails every
        // comparison with an expected word.
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            m_output += QString::fromUtf8(m_process.readAll());
            return {};
        }
        // The timeout is never below 1 ms: a remaining time of 0 is raised to 1, and -1 would wait
        // without end.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    m_output += line + QLatin1Char('\n');
    return line;
}

bool OutsideReader::release() {
    if (m_process.state() != QProcess::Running) return false;
    m_process.write("end\n");
    const bool released = nextLine(kAnswerMs) == QLatin1String("released");
    m_process.closeWriteChannel();
    return m_process.waitForFinished(kAnswerMs) && released && m_process.exitCode() == 0;
}

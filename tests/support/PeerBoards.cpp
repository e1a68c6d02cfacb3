#include "PeerBoards.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

PeerBoards::PeerBoards(const QString& peer)
    : m_socat(QStandardPaths::findExecutable(QStringLiteral("socat"))),
      m_peer(QFile::exists(peer) ? peer : QString()) {}

PeerBoards::~PeerBoards() {
    for (QProcess* p : std::as_const(m_processes)) {
        p->kill();
        p->waitForFinished(2000);
        delete p;
    }
}

QString PeerBoards::add(const QString& kind, const QStringList& options) {
    const QString boardEnd = m_dir.filePath(kind + QStringLiteral("-board"));
    const QString programEnd = m_dir.filePath(kind + QStringLiteral("-program"));
    auto* link = new QProcess;
    // Recorded before anything can fail, so an add() that fails still has its processes cleaned
    // up.
    m_processes << link;
    link->start(m_socat, {QStringLiteral("pty,raw,echo=0,link=") + boardEnd,
                          QStringLiteral("pty,raw,echo=0,link=") + programEnd});
    // socat makes the symlinks after it starts, so add() waits up to 5 s for both of them.
    if (!QTest::qWaitFor([&] { return QFile::exists(boardEnd) && QFile::exists(programEnd); }, 5000))
        return {};
    auto* board = new QProcess;
    m_processes << board;
    board->start(m_peer, QStringList{boardEnd, m_dir.filePath(kind + QStringLiteral(".log"))} + options);
    return board->waitForStarted() ? programEnd : QString();
}

QByteArray PeerBoards::log(const QString& name) const {
    QFile file(m_dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 PeerBoards::flooded(const QString& kind) const {
    // A missing log or text that is not a number gives 0.
    return log(kind + QStringLiteral(".log.flooded")).trimmed().toLongLong();
}

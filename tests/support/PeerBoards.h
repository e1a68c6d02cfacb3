#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

// Pseudo-terminal pairs (socat), each with a stand-in board (board_peer) on one end; the
// program opens the other end as its serial port.
class PeerBoards {
public:
    // `peer`: the stand-in board's program.
    explicit PeerBoards(const QString& peer);
    ~PeerBoards();
    PeerBoards(const PeerBoards&) = delete;
    PeerBoards& operator=(const PeerBoards&) = delete;

    bool available() const { return !m_socat.isEmpty() && !m_peer.isEmpty(); }

    // A pair named `kind` with a stand-in board started with `options`: the program's
    // end, or "" when the pair or the board could not be made.
    QString add(const QString& kind, const QStringList& options = {});
    // A file the stand-in board writes: "<kind>.log" (what it received),
    // "<kind>.log.shown" (the texts it showed), "<kind>.log.flooded" (how much it flooded).
    QByteArray log(const QString& name) const;
    // The bytes a board started with "--flood" has sent so far.
    qint64 flooded(const QString& kind) const;

private:
    QTemporaryDir m_dir;
    QString m_socat;
    QString m_peer;
    QList<QProcess*> m_processes;
};

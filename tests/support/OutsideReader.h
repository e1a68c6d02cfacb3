#pragma once

#include <QProcess>
#include <QString>

// Another program reading the database, as a backup or the database tool does: a
// process of its own (the store peer) that holds a read transaction until it is released
// or its time is up. The peer's path comes from OVANTA_STORE_PEER.
class OutsideReader {
public:
    static QString peerPath();

    // Starts the reader and waits until its transaction is open; `journalMode`, when
    // given, is set on the file first. holding() says whether that worked.
    OutsideReader(const QString& database, int seconds, const QString& journalMode = {});
    ~OutsideReader();
    OutsideReader(const OutsideReader&) = delete;

    bool holding() const { return m_holding; }
    // Ends the transaction and the process; true when it held until asked to let go (its
    // time was not up before).
    bool release();
    // What the peer printed besides its words, for a failure's message.
    QString output() const { return m_output; }

private:
    QString nextLine(int timeoutMs);
    QProcess m_process;
    QString m_output;
    bool m_holding = false;
};

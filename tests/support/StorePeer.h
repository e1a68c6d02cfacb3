#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class TestProgram;

// The program's store in a process of its own (the store peer), as the program runs on
// a PC beside the other programs of the lock tests: it opens the file, answers each
// command once it has been done, and can be killed at any moment like the real program.
class StoreProgram {
public:
    // How long a test waits for an answer when it gives no time of its own.
    static constexpr int kAnswerMs = 30000;

    // `mode` is "program" or "full-disk" (see the peer). Waits for its first words:
    // opening() holds them ("open", "error <text>" or "skip <why>").
    explicit StoreProgram(const QString& database, bool networkShare = false,
                          const QString& mode = QStringLiteral("program"));
    ~StoreProgram();
    StoreProgram(const StoreProgram&) = delete;

    const QString& opening() const { return m_opening; }
    // Sends one command and waits for its answer ("ok" or "error <text>"); elapsedMs()
    // is then how long the answer took.
    QString ask(const QByteArray& command, int timeoutMs = kAnswerMs);
    qint64 elapsedMs() const { return m_elapsedMs; }
    // The program ends at once, as with kill -9 or a power cut of the process.
    bool kill();
    // The program's input ends: it closes the file as at the end of a run and ends.
    bool finish();
    qint64 processId() const { return m_process.processId(); }

private:
    QString nextLine(int timeoutMs);
    QProcess m_process;
    QString m_opening;
    qint64 m_elapsedMs = -1;
};

// The test program's database with pupil 1A/Peer, in the journal mode asked for (as an
// earlier run or the database tool left it), every connection of the test closed.
QString peerDatabase(TestProgram& t, const QString& journal);

// A process of its own that opens the file, reads pupil 1A/Peer's value of the column
// and closes: the value, "NULL", or "error <text>".
QString outsideRead(const QString& database, const QString& column);

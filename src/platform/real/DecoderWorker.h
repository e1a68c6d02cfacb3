#pragma once

#include "platform/DecodeProtocol.h"
#include "platform/DecodedAnswer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <sys/types.h>
#include <time.h>

class QObject;
class QSocketNotifier;

// One decoder process (ovanta-decode) of a DecoderChannel: how it is started, what it was
// given, and what it says. It holds no policy: the channel decides what it is asked, and
// when it is ended.
//
// The process is started with posix_spawn: its socket as descriptor 3, its arena as 4,
// the null device for its input, a pipe of its own for its output and its errors (the
// program reads it into its log; never the program's own streams), nothing else; in a
// process group of its own (ended with it), with the program's environment less what
// reaches the desktop.
class DecoderWorker {
public:
    struct Events {
        std::function<void()> readable; // a message may have come
        std::function<void()> ended;    // the process is gone (or closed its end)
        // A line of its output, without its end (a long one in parts).
        std::function<void(const QByteArray& line)> said;
    };
    // `serial`: the order the channel started it in.
    explicit DecoderWorker(int serial);
    ~DecoderWorker();
    DecoderWorker(const DecoderWorker&) = delete;
    DecoderWorker& operator=(const DecoderWorker&) = delete;

    // Starts the process, `name` being what it decodes ("pictures", "sounds"); its output
    // goes to `said` when `listen` is true, else to the null device. False when it
    // cannot be started (it is then no process).
    bool spawn(const QByteArray& executable, const QByteArray& name, bool listen, QObject* context,
               Events events);
    // Ends the process and its group. The pid when it has not gone yet (to be reaped
    // later, never waited for here), else 0.
    pid_t end();

    int serial() const { return m_serial; }
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    int socket() const { return m_socket; }
    int pidfd() const { return m_pidfd; }
    const DecodedAnswer::Arena& arena() const { return m_arenaMap; }
    // Its processor time (all its threads) in nanoseconds, as read at most `staleNs` ago;
    // -1 when unknown. Reading another process's clock is a call into the kernel that
    // walks its threads; a small picture's round trip would read it several times over,
    // where the bounds it is held to are tenths of seconds and more.
    qint64 cpuNsWithin(qint64 staleNs);
    // Reaps it when it has ended: whether it has, and with `status`.
    bool reap(int* status);
    // Holds the process while it has nothing to do, and lets it go on when it has: held,
    // it can spend no processor time at all, whatever it was left doing. (A stop cannot
    // be caught or ignored.)
    void hold();
    void letGo();
    bool held() const { return m_held; }
    // Stops reading its output (the channel's bound is reached): what it writes then fails.
    void stopListening();
    // Reads what is left of its output now, without waiting for it to be told: a process
    // that ended wrote all it will.
    void readLeftOutput();

private:
    bool makeArena();
    bool signal(int sig);
    qint64 cpuNs() const;
    bool readOutput();

    int m_serial;
    pid_t m_pid = -1;
    bool m_reaped = false;
    bool m_held = false;
    int m_socket = -1;
    int m_pidfd = -1;
    int m_output = -1;
    QByteArray m_partLine;
    clockid_t m_cpuClock{};
    qint64 m_cpuReadNs = 0;  // steady clock when the processor time was last read
    qint64 m_cpuLastNs = -1; // and what it was
    int m_arena = -1;
    DecodedAnswer::Arena m_arenaMap;
    Events m_events;
    std::unique_ptr<QSocketNotifier> m_socketNotifier;
    std::unique_ptr<QSocketNotifier> m_endNotifier;
    std::unique_ptr<QSocketNotifier> m_outputNotifier;
};

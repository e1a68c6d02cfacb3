#pragma once

#include "platform/DecodeProtocol.h"
#include "platform/DecodedAnswer.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

class QObject;
class QSocketNotifier;
class QTimer;

// One decoder process (ovanta-decode) and the requests waiting for it. The program has
// two: one for the pictures and one for the waves, so that a long wave never holds a
// picture. The decoder takes one request at a time; the others wait in turn.
//
// Nothing the decoder does or fails to do holds the window thread: every message is read
// without waiting, a request is never sent where the socket would block, and a request's
// bounds are looked at with every message and on a timer. The bounds are backstops, not a
// forecast of the machine's speed: no valid file comes near them on a PC several times
// slower than ours or fully busy.
//  - Processor time on one request (the decoder's own clock): a decoder that crosses it
//    is ended; the file is tried once more with a new decoder (behind those waiting),
//    and only a second crossing remembers it.
//  - A decoder that is given a request and does no work on it (its clock stands still)
//    for the stall bound, or does not take it, waits on something that is not the file's
//    (a stalled network share): it is ended and backed off as one that cannot start; the
//    requests waiting meanwhile give nothing, and no file is remembered for it.
//  - A decoder that crashes in a file, breaks the protocol while at work on it or answers
//    what does not fit its memory is ended, and the file remembered. One ended from
//    outside while at work (killed) is started again and the request sent again once.
//  - A decoder found ended before it took a request is started again and the request sent
//    again once.
// A remembered file (by path, size, time of change and what was asked of it) gives nothing
// at once for the rest of the run while it stays as it is. A decoder that cannot start is
// tried again after a second, then ever further apart; meanwhile every request gives
// nothing at once.
//
// Everything happens on the window thread, which also starts the processes. Each decoder
// leads a process group of its own, which is ended with it.
class DecoderChannel {
public:
    struct Bounds {
        qint64 cpuMs = 0;   // processor time on one request
        qint64 stallMs = 0; // no work at all, or no word, for this long
        qint64 wallMs = 0;  // any request, however it was spent
        // How long a request nobody waits for any more may hold the next before its
        // decoder is ended instead.
        qint64 cancelledMs = 0;
        // How long a decoder may take to start (its readers and fonts loaded).
        qint64 startMs = 0;
    };
    // `name`: what the log calls it ("pictures", "sounds").
    DecoderChannel(QString executable, QByteArray name, Bounds bounds);
    ~DecoderChannel();
    DecoderChannel(const DecoderChannel&) = delete;
    DecoderChannel& operator=(const DecoderChannel&) = delete;

    // Starts the decoder when it does not run (and may be started), without waiting.
    void start();

    // What a request gave: a picture or frame (its image null when none), or samples.
    struct Result {
        bool decoded = false;
        // What the file gives while it stays as it is; false when nothing came because no
        // decoder could be had (one that cannot start, or did no work): asked again later,
        // it may well come.
        bool lasting = true;
        QImage image;
        int delayMs = 0;
        int loopCount = 0;
        bool last = false;
        std::shared_ptr<const DecodedAnswer::Samples> samples;
    };
    using Done = std::function<void(const Result&)>;

    // Asks for the file's decoding (`request` names the kind and what is asked of it;
    // for a wave, `frameBytes` are the device's). The number of the request, whose `done`
    // runs later on the window thread (not while `context` is gone, nor once it was
    // cancelled); 0 when it gives nothing at once (no regular file, remembered, or no
    // decoder to be had), and `done` never runs.
    quint64 ask(const DecodeProtocol::Message& request, const QString& path, QObject* context, Done done,
                std::size_t frameBytes = 0);
    // Waits on the window thread until the request is done or `untilMs` (steady clock)
    // has come: its result, and its `done` will not run; nothing when it is still to come.
    std::optional<Result> wait(quint64 id, qint64 untilMs);
    // The request is not wanted any more: dropped when it waits its turn; one at work is
    // let finish (a picture is kept for the next time) unless another request waits for
    // the decoder, which then ends it (its file not blamed).
    void cancel(quint64 id);
    // Whether the request is still to be done.
    bool pending(quint64 id) const;
    // Whether a decoder may be had now (one runs, or may be started): when not, asks give
    // nothing at once for a while.
    bool available() const;

    // The decoder's process while one runs (tests look at it), else 0.
    pid_t pid() const { return m_pid; }

private:
    // What the program knows of a file it passed over, and what was asked of it.
    struct FileKey {
        QString path;
        qint64 size = 0;
        qint64 changedNs = 0;
        DecodeProtocol::Kind kind = DecodeProtocol::Kind::Picture;
        qint32 width = 0, height = 0, frame = 0;
        quint32 box = 0, background = 0;
        bool operator==(const FileKey&) const = default;
        // The file's size and time of change as `st` tells them.
        void take(const struct stat& st) {
            size = qint64(st.st_size);
            changedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        }
    };
    friend size_t qHash(const FileKey& k, size_t seed) {
        return qHashMulti(seed, k.path, k.size, k.changedNs, quint32(k.kind), k.width, k.height, k.frame,
                          k.box, k.background);
    }

    struct Request {
        quint64 id = 0;
        DecodeProtocol::Message message;
        QString path;
        FileKey key;
        QPointer<QObject> context;
        bool hasContext = false;
        Done done;
        std::size_t frameBytes = 0;
        bool cancelled = false;
        int resent = 0;  // sent again after a decoder ended before taking it
        int crossed = 0; // times it crossed the processor bound
    };
    // The request at work in the decoder.
    struct Current {
        Request request;
        bool taken = false;
        qint64 sentAtMs = 0;
        qint64 cpuNs = 0;        // the decoder's clock when it was last seen to move
        qint64 cpuAtTakeNs = -1; // its clock when it took the request
        qint64 movedAtMs = 0;    // when it was last seen to move
        qint64 cancelledAtMs = 0;
    };
    // How a request ended.
    enum class End {
        Answered,   // the result taken
        Nothing,    // the decoder found nothing in the file
        FilesFault, // crashed in it, broke the rules at work, answered what did not fit
        Crossed,    // crossed the processor bound
        Outside,    // the decoder was ended from outside while at work
        Untaken,    // the decoder ended, or stopped reading, before it took it
        Stalled,    // no work, or no word, for the stall bound, or over the wall bound
        Dropped,    // cancelled, and ended to make way
    };

    bool running() const { return m_pid > 0; }
    bool spawn();
    bool makeArena();
    // Ends the decoder and its group.
    void end();
    // Reaps decoders that were ended but had not gone yet.
    void reapEnded();
    void backOff();
    // Sends the next request that waits, when the decoder is ready and idle.
    void pump();
    // Reads what came from the decoder, without waiting; looks at the bounds after each
    // message and when nothing more is there.
    void readAvailable();
    void onMessage(const DecodeProtocol::Message& m, int fd);
    // The decoder broke the protocol.
    void broke();
    void onEnded();
    // Logs once what does not confine the decoder here.
    void tellConfinement(quint32 confined);
    void checkBounds();
    void finishCurrent(End end, std::optional<Result> result = std::nullopt);
    // Every request waiting gives nothing (no decoder to be had).
    void failWaiting();
    static Result noDecoder();
    void failWaitingIfBackedOff();
    // The request's `done` runs from the event loop, or its wait takes the result.
    void complete(Request& request, const Result& result);
    void updateTimer();
    qint64 cpuNs() const;

    QString m_executable;
    QByteArray m_name;
    Bounds m_bounds;
    pid_t m_pid = -1;
    bool m_reaped = false;
    QList<pid_t> m_ending; // ended, not reaped yet
    int m_socket = -1;
    int m_pidfd = -1;
    clockid_t m_cpuClock = 0;
    bool m_ready = false;
    qint64 m_startedAtMs = 0;
    qint64 m_retryAtMs = 0;
    int m_backOffMs = 0;
    int m_idleEnds = 0;
    quint64 m_ids = 0;
    // The arena: made once, given to every decoder this channel starts.
    int m_arena = -1;
    DecodedAnswer::Arena m_arenaMap;

    std::deque<Request> m_waiting;
    std::optional<Current> m_current;
    // Done, and their `done` still to run from the event loop.
    QHash<quint64, std::pair<Request, Result>> m_finished;
    // The one a wait on the window thread is for, and what became of it.
    quint64 m_waitedFor = 0;
    std::optional<Result> m_waitedResult;

    QSet<FileKey> m_remembered;
    const std::unique_ptr<QObject> m_events =
        std::make_unique<QObject>(); // what the decoder's events are taken on
    QSocketNotifier* m_socketNotifier = nullptr;
    QSocketNotifier* m_endNotifier = nullptr;
    QTimer* m_timer = nullptr;
    bool m_closing = false;
};

#pragma once

#include "platform/DecodeProtocol.h"
#include "platform/DecodedAnswer.h"
#include "platform/real/DecoderWorker.h"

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
#include <vector>

class QObject;
class QTimer;

// The decoder processes (ovanta-decode) of one kind of file and the requests waiting for
// them. The program has two channels: one for the pictures and one for the waves, so
// that a long wave never holds a picture. Each channel keeps a small pool of decoders,
// each at work on one request at a time: while one works on a file longer than a small
// picture needs, the others take the queue, so that one costly file holds no other.
// The requests of what is shown go first; those nobody waits for any more are dropped.
// A file asked at several sizes is decoded at one of them at a time.
//
// Nothing a decoder does or fails to do holds the window thread: every message is read
// without waiting, a request is never sent where the socket would block, and every
// decoder's bounds are looked at with every run of messages and on a timer, at work or
// not. The bounds are backstops, not a forecast of the machine's speed: no valid file
// comes near them on a PC several times slower than ours or fully busy.
//  - Processor time on one request (the decoder's own clock): a decoder that crosses it
//    is ended.
//  - A decoder that crashes in a file, breaks the protocol while at work on it, or
//    answers what was not asked is ended.
//    In both cases the file is tried once more, as the first request of a new decoder,
//    and only a file that broke two decoders is remembered: a decoder spoiled by one file
//    costs the next, innocent one nothing.
//  - A decoder that takes a request and does no work on it (its clock stands still) for
//    the stall bound, or works on it past the wall bound, waits on something that is not
//    the file's (a stalled network share): it is ended, that request gives nothing, and
//    the file is not remembered. One that does not even take a request within the stall
//    bound does not read: it is ended and backed off as one that cannot start.
//  - A decoder that spends processor time while it has no request is ended.
//  - A decoder ended from outside while at work (killed), or found ended before it took
//    a request, is started again and the request sent again once.
// A remembered file (by path, size and time of change, and for a file drawn at the size
// asked, that size) gives nothing at once for the rest of the run while it stays as it
// is. The program's log says which bound ended a decoder, and names each remembered file
// once with why. A decoder that cannot start is tried again after a second, then ever
// further apart; meanwhile a request gives nothing at once while no decoder runs.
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
        // Processor time a decoder may spend while it has no request (its wait for the
        // next one costs it microseconds).
        qint64 idleCpuMs = 0;
    };
    // How many decoders the channel keeps: `least` (the first from the start, the others
    // one after the other once the channel had no request for `standbyAfterMs`), more up
    // to `most` while requests wait behind one at work for longer than `spareAfterMs`;
    // those beyond `least` are ended after `idleMs` without a request.
    struct Pool {
        int least = 1;
        int most = 1;
        qint64 spareAfterMs = 0;
        qint64 idleMs = 0;
        qint64 standbyAfterMs = 0;
    };
    // `name`: what the log calls it ("pictures", "sounds").
    DecoderChannel(QString executable, QByteArray name, Bounds bounds, Pool pool);
    ~DecoderChannel();
    DecoderChannel(const DecoderChannel&) = delete;
    DecoderChannel& operator=(const DecoderChannel&) = delete;

    // Starts the decoders when they do not run (and may be started), without waiting.
    void start();

    // What a request gave: a picture or frame (its image null when none), or samples.
    struct Result {
        bool decoded = false;
        // What the file gives while it stays as it is; false when nothing came because no
        // decoder could be had (one that cannot start, or did no work), or nobody waited
        // for it any more: asked again later, it may well come.
        bool lasting = true;
        QImage image;
        int delayMs = 0;
        int loopCount = 0;
        bool last = false;
        std::shared_ptr<const DecodedAnswer::Samples> samples;
    };
    using Done = std::function<void(const Result&)>;

    // Whether a request is still wanted as its turn comes: by what is shown (it goes
    // first), by what is not shown now (after those), or not at all (dropped: its `done`
    // runs with nothing, not lasting).
    enum class Want { Now, Later, Gone };
    using Wanted = std::function<Want()>;

    // Asks for the file's decoding (`request` names the kind and what is asked of it;
    // for a wave, `frameBytes` are the device's). The number of the request, whose `done`
    // runs later on the window thread (not while `context` is gone, nor once it was
    // cancelled); 0 when it gives nothing at once (no regular file, remembered, or no
    // decoder to be had), and `done` never runs. Without `wanted` it is wanted now.
    // `mostBytes`, when not 0: the most a result of this file may take (a wave's, from
    // what its file holds), below the most of its kind.
    quint64 ask(const DecodeProtocol::Message& request, const QString& path, QObject* context, Done done,
                std::size_t frameBytes = 0, Wanted wanted = {}, std::uint64_t mostBytes = 0);
    // Waits on the window thread until the request is done or `untilMs` (steady clock)
    // has come: its result, and its `done` will not run; nothing when it is still to come.
    std::optional<Result> wait(quint64 id, qint64 untilMs);
    // The request is not wanted any more: dropped when it waits its turn; one at work is
    // let finish (a picture is kept for the next time) unless other requests wait for
    // a decoder while none is free, which then ends it (its file not blamed).
    void cancel(quint64 id);
    // Whether the request is still to be done.
    bool pending(quint64 id) const;
    // Whether a decoder may be had now (one runs, or may be started): when not, asks give
    // nothing at once for a while.
    bool available() const;

private:
    // What the program knows of a file it passed over, and what was asked of it. With
    // `anySize`, the file whatever size, ground or box it is asked at.
    struct FileKey {
        QString path;
        qint64 size = 0;
        qint64 changedNs = 0;
        DecodeProtocol::Kind kind = DecodeProtocol::Kind::Picture;
        qint32 width = 0, height = 0, frame = 0;
        quint32 box = 0, background = 0, finish = 0;
        bool anySize = false;
        bool operator==(const FileKey&) const = default;
        // The file's size and time of change as `st` tells them.
        void take(const struct stat& st) {
            size = qint64(st.st_size);
            changedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        }
        FileKey whateverSize() const {
            FileKey k = *this;
            k.width = k.height = 0;
            k.box = k.background = k.finish = 0;
            k.anySize = true;
            return k;
        }
    };
    friend size_t qHash(const FileKey& k, size_t seed) {
        return qHashMulti(seed, k.path, k.size, k.changedNs, quint32(k.kind), k.width, k.height, k.frame,
                          k.box, k.background, k.finish, k.anySize);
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
        std::uint64_t mostBytes = 0;
        Wanted wanted;
        bool cancelled = false;
        int resent = 0; // sent again after its decoder was ended from outside or before it took it
        int failed = 0; // decoders it crashed, held past the processor bound or made break the rules
        // Once it failed: only a decoder started after that one, with nothing taken yet,
        // takes it.
        int freshAfter = -1;
    };
    // A request at work in a decoder.
    struct Current {
        Request request;
        bool taken = false;
        bool found = false;
        bool drawnAtSize = false;
        qint64 sentAtMs = 0;
        qint64 cpuNs = 0;        // the decoder's clock when it was last seen to move
        qint64 cpuAtTakeNs = -1; // its clock when it took the request
        qint64 movedAtMs = 0;    // when it was last seen to move
        qint64 cancelledAtMs = 0;
        bool roomAsked = false;
        bool roomRefused = false; // the program could make no room: nothing lasting
        std::unique_ptr<DecodedAnswer::Room> room;
    };
    struct Worker {
        DecoderWorker process;
        bool ready = false;
        bool gone = false; // ended; dropped from the pool once no event of it runs
        qint64 startedAtMs = 0;
        std::optional<Current> current;
        qint64 idleCpuNs = -1; // its clock when it last had nothing to do
        qint64 idleSinceMs = 0;
        int taken = 0; // requests it took
        // The animation it decoded frames of, and the next frame it would decode.
        QString animation;
        int nextFrame = 0;
        explicit Worker(int serial) : process(serial) {}
    };
    // How a request ended.
    enum class End {
        Answered, // the result taken
        Nothing,  // the decoder found nothing in the file
        Crashed,  // the decoder ended in it
        Breach,   // broke the rules at work on it, or answered what was not asked
        Crossed,  // crossed the processor bound
        Outside,  // the decoder was ended from outside while at work
        Untaken,  // the decoder ended, or stopped reading, before it took it
        Deaf,     // the decoder did not take it within the stall bound
        Stalled,  // no work on it for the stall bound, or at it past the wall bound
        Dropped,  // cancelled, and ended to make way
    };

    int running() const;
    // Whether no request waits or is at work, and none was for the pool's standby time.
    bool quiet() const;
    bool backedOff() const;
    Worker* worker(int serial);
    bool spawn();
    // Ends the decoder (and its group), its request finished by the caller first.
    void endWorker(Worker& w, const QString& why = {});
    void sweep();
    void reapEnded();
    void backOff();
    // Starts decoders as the pool and the waiting requests need them.
    void keepWorkers();
    // Sends the waiting requests to the decoders that are free, the wanted ones first.
    void pump();
    // Whether another ask of the request's file is at work, or waits to be tried again:
    // a file is decoded in one decoder at a time, so that a costly one asked at several
    // sizes holds one decoder, not all of them. The others wait for its outcome (once
    // it is remembered, they give nothing at once).
    bool fileBusy(const Request& r) const;
    // A decoder free to take the request now, if any.
    Worker* freeWorkerFor(const Request& r);
    bool send(Worker& w, Request r);
    // Reads what came from the decoder, without waiting; looks at its bounds after each
    // message and when nothing more is there.
    void readAvailable(Worker& w);
    void onMessage(Worker& w, const DecodeProtocol::Message& m, int fd);
    void onRoom(Worker& w, const DecodeProtocol::Message& m);
    void onAnswer(Worker& w, const DecodeProtocol::Message& m);
    // The decoder broke the protocol.
    void broke(Worker& w);
    void onEnded(Worker& w);
    void said(const QByteArray& line);
    // Logs once what does not confine the decoders here.
    void tellConfinement(quint32 confined);
    void checkBounds(Worker& w);
    void checkAll();
    void finishCurrent(Worker& w, End end, std::optional<Result> result = std::nullopt);
    void remember(const Request& r, bool drawnAtSize, const QString& why);
    bool remembered(const FileKey& key) const;
    // Every request waiting gives nothing (no decoder to be had).
    void failWaiting();
    void failWaitingIfNone();
    static Result noDecoder();
    // The request's `done` runs from the event loop, or its wait takes the result.
    void complete(Request& request, const Result& result);
    void updateTimers();
    // Adds a line about this channel's decoders to the program's log.
    void note(const QString& what) const;

    QString m_executable;
    QByteArray m_name;
    Bounds m_bounds;
    Pool m_pool;
    std::vector<std::unique_ptr<Worker>> m_workers;
    int m_serials = 0;
    QList<pid_t> m_ending; // ended, not reaped yet
    qint64 m_retryAtMs = 0;
    int m_backOffMs = 0;
    int m_idleEnds = 0;
    qint64 m_busyAtMs = 0; // when a request last waited or was at work
    quint64 m_ids = 0;
    // What the decoders said into the log so far; past a bound, no more is read.
    qint64 m_saidBytes = 0;
    bool m_listening = true;

    std::deque<Request> m_waiting;
    // Done, and their `done` still to run from the event loop.
    QHash<quint64, std::pair<Request, Result>> m_finished;
    // The one a wait on the window thread is for, and what became of it.
    quint64 m_waitedFor = 0;
    std::optional<Result> m_waitedResult;

    QSet<FileKey> m_remembered;
    const std::unique_ptr<QObject> m_events =
        std::make_unique<QObject>(); // what the decoders' events are taken on
    QTimer* m_timer = nullptr;       // while a decoder starts or works
    QTimer* m_idleTimer = nullptr;   // while decoders wait for work
    bool m_sweeping = false;
    bool m_pumping = false;
    bool m_closing = false;
};

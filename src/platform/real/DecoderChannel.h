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
// The requests of what is shown go first, of them those of the smaller files; those
// nobody waits for any more are dropped.
// A file asked at several sizes is decoded at one of them at a time.
//
// Nothing a decoder does or fails to do holds the window thread: every message is read
// without waiting, a request is never sent where the socket would block, and every
// decoder's bounds are looked at with every run of messages and on a timer. The bounds
// are backstops, not a forecast of the machine's speed: no valid file comes near them on
// a PC several times slower than ours or fully busy.
//
// What happens to a decoder is one table (kRules in the source): its state (starting,
// idle, sent a request, at work on it) and what it did or what befell it decide what the
// channel does. The rules, in short:
//  - A fault is the decoder's own, and is blamed on the file that made it: a crash, a
//    message out of turn or an answer that is not what was asked, at work on a file,
//    blames that file; between two files, or before it took the next, the file it worked
//    on last (the next one, innocent, is sent again). The processor bound crossed blames
//    the file too. A blamed file is tried once more, as the first file of a new decoder,
//    after every ordinary ask; only a file blamed twice is remembered, and gives nothing
//    at once for the rest of the run while it stays as it is (by path, size and time of
//    change, and for a file drawn at the size asked, that size).
//  - A decoder ended from outside (killed) is started again at once, and the request it
//    held is sent again; its file is not blamed. Only a decoder that fails before it is
//    of any use (before it is ready, or before it took its first file) makes the channel
//    wait before it starts another: a second, then ever further apart.
//  - A decoder says it took a request before it reads the file: one that then does no
//    work at all on it for the stall bound, or works on it past the wall bound, waits on
//    something that is not the file's doing (a stalled network share): it is ended, and
//    the request is asked again a little later (a picture; a sound stays silent now).
//  - A request that works longer than an ordinary picture needs makes its file a slow
//    one: it is held while an ordinary file is decoded (here, or in the channel beside),
//    and goes on, at the ordinary priority, once none is; its file's other asks go the
//    same way, behind every ordinary ask. Ordinary files never wait for a processor
//    behind slow ones, and a slow file still gets its share of a busy machine: the time
//    it is held does not count toward its bounds. Slow files take half the pool at
//    most, so that the other half is there for the others.
//  - A decoder without work is held (stopped): it can spend nothing then.
//  - Every byte a decoder is given counts: a room is exactly the answer it is for, and a
//    decoder that was given its share of rooms is replaced before its next file, so that
//    what it could keep of them is bounded.
// A picture asked while no decoder can be had waits for one, and comes when one is there;
// a sound gives nothing at once then. The program's log says which bound ended a decoder,
// and names each remembered file once with why.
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
        // Processor time a decoder may spend while it has no request.
        qint64 idleCpuMs = 0;
        // Processor time on one request past which its file is a slow one, which gives way
        // to ordinary files (0: never): longer than any ordinary picture needs.
        qint64 slowCpuMs = 0;
    };
    // How many decoders the channel keeps: `least` (the first from the start, the others
    // one after the other once the channel had no request for `standbyAfterMs`), more up
    // to `most` while requests wait behind one at work for longer than `spareAfterMs`;
    // those beyond `least` are ended after `idleMs` without a request. `waitForDecoder`:
    // a request waits while no decoder can be had (pictures), rather than give nothing at
    // once (sounds). `roomBytes`: the rooms a decoder is given in its life.
    struct Pool {
        int least = 1;
        int most = 1;
        qint64 spareAfterMs = 0;
        qint64 idleMs = 0;
        qint64 standbyAfterMs = 0;
        bool waitForDecoder = false;
        std::uint64_t roomBytes = 0;
    };
    // `name`: what the log calls it ("pictures", "sounds").
    DecoderChannel(QString executable, QByteArray name, Bounds bounds, Pool pool);
    ~DecoderChannel();
    DecoderChannel(const DecoderChannel&) = delete;
    DecoderChannel& operator=(const DecoderChannel&) = delete;

    // Starts the decoders when they do not run (and may be started), without waiting.
    void start();
    // The bounds its decoders are held to from now on.
    void setBounds(const Bounds& bounds) { m_bounds = bounds; }

    // What a request gave: a picture or frame (its image null when none), or samples.
    struct Result {
        bool decoded = false;
        // What the file gives while it stays as it is; false when nothing came because no
        // decoder could be had, or nobody waited for it any more: asked again later, it
        // may well come.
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
    // decoder to be had where the channel does not wait for one), and `done` never runs.
    // Without `wanted` it is wanted now. `mostBytes`, when not 0: the most a result of
    // this file may take (a wave's, from what its file holds), below the most of its kind.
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
    // Whether a decoder may be had now (one runs, or may be started).
    bool available() const;
    // Whether an ordinary request waits or is at work.
    bool ordinaryAtWork() const;
    // What else the channel's slow files give way to: whether the channel beside (the
    // sounds, for the pictures) has ordinary work.
    void setBeside(std::function<bool()> ordinaryBeside);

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
        // What a file's faults and costs are known by: the file at any size, unless it is
        // drawn at the size asked (a metafile), whose cost depends on that size.
        FileKey known(bool drawnAtSize) const { return drawnAtSize ? *this : whateverSize(); }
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
        int stalls = 0;         // times its decoder did no work on it
        qint64 notBeforeMs = 0; // asked again after a stall: not before then
    };
    // A request at work in a decoder.
    struct Current {
        Request request;
        bool found = false;
        bool drawnAtSize = false;
        qint64 sentAtMs = 0;
        qint64 cpuNs = 0;        // the decoder's clock when it was last seen to move
        qint64 cpuAtTakeNs = -1; // its clock when it took the request
        qint64 movedAtMs = 0;    // when it was last seen to move
        qint64 cancelledAtMs = 0;
        // Held while ordinary files are decoded (a slow file's): since when, and for how
        // long in all before.
        std::optional<qint64> heldAtMs;
        qint64 heldMs = 0;
        bool roomAsked = false;
        bool roomRefused = false; // the program could make no room: nothing lasting
        std::unique_ptr<DecodedAnswer::Room> room;
    };

    // A decoder's states.
    enum class State {
        Starting, // started, not ready yet
        Idle,     // ready, without a request (held)
        Sent,     // sent a request, which it has not said it took
        Working,  // at work on its request
    };
    // What a decoder did, or what befell it.
    enum class Event {
        Ready,     // said it is ready, in the program's version
        Taken,     // said it took its request
        Found,     // said what its file is
        RoomAsked, // asked for a room its request may have
        Answered,  // answered its request with what was asked (or that there is nothing)
        Breach,    // said what it may not say then, or answered what was not asked
        Ended,     // ended on its own (crashed, exited, closed its end)
        Killed,    // was ended from outside (a user, the system)
        StartLate, // not ready within the start bound
        Deaf,      // did not take its request within the stall bound
        IdleWork,  // spent processor time while it had nothing to do
        Crossed,   // crossed the processor bound on its request
        Slow,      // worked on its request longer than an ordinary picture needs
        Stalled,   // did no work on its request for the stall bound, or was at it past the wall bound
        Unwanted,  // at work on a request nobody wants any more while others wait
        Spare,     // not needed any more
    };
    // What the channel does about it.
    enum class Action {
        Ignore,
        BecomeReady,  // held until its first request
        FailStart,    // ended; the next decoder starts only after a while
        Take,         // the request's processor time counts from here
        NoteFound,    // a metafile: its faults are known at the size asked
        GiveRoom,     // memory made for the result, exactly its size
        Deliver,      // the result to its asker; held until its next request
        BlameFile,    // ended; its file blamed (tried once more, or remembered)
        BlameLast,    // ended; the file it worked on last blamed, its request sent again
        Replace,      // ended; started again at once, its request sent again
        GiveUpForNow, // ended; its request asked again later
        Demote,       // its file known as slow: it gives way to ordinary files
        Drop,         // ended; nobody wanted what it did
        Retire,       // ended, quietly
    };
    struct Rule {
        State state;
        Event event;
        Action action;
    };
    static Action ruleFor(State state, Event event);

    // The decoder's lane: ordinary files, or slow ones (held while ordinary files are
    // decoded, for good).
    enum class Lane { Normal, Slow };
    // The file a decoder worked on last, blamed for what it does before its next.
    struct Last {
        FileKey key;
        QString path;
        bool drawnAtSize = false;
    };
    struct Worker {
        DecoderWorker process;
        State state = State::Starting;
        Lane lane = Lane::Normal;
        bool gone = false; // ended; dropped from the pool once no event of it runs
        qint64 startedAtMs = 0;
        std::optional<Current> current;
        std::optional<Last> last;
        qint64 idleCpuNs = -1; // its clock when it last had nothing to do
        qint64 idleSinceMs = 0;
        int taken = 0;               // requests it took
        std::uint64_t roomBytes = 0; // rooms it was given
        // The animation it decoded frames of, and the next frame it would decode.
        QString animation;
        int nextFrame = 0;
        explicit Worker(int serial) : process(serial) {}
    };
    // What a decoder said with an event, and why it was taken as it was.
    struct Detail {
        Detail() = default;
        Detail(QString why) : why(std::move(why)) {}
        QString why;
        std::optional<Result> result;
        const DecodeProtocol::Message* message = nullptr;
    };

    // Does what the rules say for the event.
    void handle(Worker& w, Event event);
    void handle(Worker& w, Event event, Detail detail);
    void perform(Worker& w, Action action, Event event, Detail& detail);

    int running() const;
    int count(Lane lane) const;
    // The decoders slow files may have at once: half the pool (one at least), so that the
    // other half is there for ordinary files, side by side.
    int slowShare() const;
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
    // The order waiting requests go in: what is shown first, suspect files after every
    // ordinary ask. Lower goes first.
    int rank(const Request& r) const;
    bool runnable(const Request& r, qint64 now) const;
    // Whether another ask of the request's file is at work, or waits to be tried again:
    // a file is decoded in one decoder at a time, so that a costly one asked at several
    // sizes holds one decoder, not all of them.
    bool fileBusy(const Request& r) const;
    // Whether the file was blamed, or is slow: known by any size, or by this one.
    bool struck(const Request& r) const;
    bool slow(const Request& r) const;
    // Whether the decoder may take the request now.
    bool fits(const Worker& w, const Request& r) const;
    // A decoder free to take the request now, if any.
    Worker* freeWorkerFor(const Request& r);
    void send(Worker& w, Request r);
    // The request back in the queue: at its front (it did nothing wrong), or after the
    // others.
    void requeue(Request r, bool front);
    // Reads what came from the decoder, without waiting; looks at its bounds after each
    // message and when nothing more is there.
    void readAvailable(Worker& w);
    void onMessage(Worker& w, const DecodeProtocol::Message& m, int fd);
    // What an answer holds: a result, nothing, or a breach (nullopt).
    std::optional<Result> answerOf(Worker& w, const DecodeProtocol::Message& m);
    void onEnded(Worker& w);
    void said(const QByteArray& line);
    // Logs once what does not confine the decoders here.
    void tellConfinement(quint32 confined);
    void checkBounds(Worker& w);
    void checkAll();
    // The file blamed for a fault: tried once more, or remembered.
    void blame(const FileKey& key, const QString& path, bool drawnAtSize, const QString& why);
    bool remembered(const FileKey& key) const;
    // Logs once why the file gives nothing (damaged, another kind, too large).
    void tellRefused(const Request& r, bool drawnAtSize, const DecodeProtocol::Message& answer);
    // Every request waiting gives nothing (no decoder to be had) where the channel does
    // not wait for one.
    void failWaitingIfNone();
    static Result noDecoder();
    // The request's `done` runs from the event loop, or its wait takes the result.
    void complete(Request& request, const Result& result);
    // Nothing for now: asked again after `delayMs` where the channel waits for decoders.
    void nothingForNow(Request r, qint64 delayMs);
    void updateTimers();
    // Holds the decoders of slow files while an ordinary file is decoded; lets them go on
    // once none is.
    void paceSlowLane();
    // Whether an ordinary request waits while no decoder of ordinary files is free.
    bool ordinaryWaitsForDecoder() const;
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
    std::function<bool()> m_beside;
    // A decoder was ended from outside, or went to the slow files: its place is taken at
    // once.
    bool m_restartNow = false;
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

    QHash<FileKey, int> m_strikes; // files blamed, and how often
    QSet<FileKey> m_remembered;
    QSet<FileKey> m_slowFiles;
    QSet<FileKey> m_told; // files whose refusal the log has
    const std::unique_ptr<QObject> m_events =
        std::make_unique<QObject>(); // what the decoders' events are taken on
    QTimer* m_timer = nullptr;       // while a decoder starts or works
    QTimer* m_idleTimer = nullptr;   // while decoders wait for work
    QTimer* m_wake = nullptr;        // when a request or a start waits for a time to come
    bool m_sweeping = false;
    bool m_pumping = false;
    bool m_closing = false;
};

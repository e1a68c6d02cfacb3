#include "platform/real/DecoderChannel.h"

#include "platform/DecodeRefusal.h"
#include "platform/DecodeSocket.h"
#include "platform/ProgramLog.h"
#include "platform/RegularFile.h"
#include "platform/real/SteadyClock.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <iterator>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using DecodeProtocol::Kind;
using DecodeProtocol::Message;
using DecodeSocket::Got;

namespace {

// A decoder that cannot start is tried again after a second, then ever further apart.
constexpr int kFirstBackOffMs = 1000;
constexpr int kLongestBackOffMs = 60'000;
// A request whose decoder did no work on it is asked again after a second, then ever
// further apart: a share that stalls for a while is not asked every moment.
constexpr qint64 kFirstStallRetryMs = 1000;
constexpr qint64 kLongestStallRetryMs = 60'000;
// How often a request at work, or a decoder starting, is looked at.
constexpr int kLookMs = 20;
// How often decoders without work are looked at.
constexpr int kIdleLookMs = 1000;
// How long the window thread waits for an answer awake before it sleeps until one comes:
// a small picture is answered within some tens of microseconds.
constexpr std::chrono::microseconds kAwake{80};
// Messages read in one go before the window thread's other events get a turn.
constexpr int kMostMessagesAtOnce = 16;
// How old a reading of a decoder's processor clock may be where it is looked at: the
// bounds it is held to are tenths of seconds and more.
constexpr qint64 kCpuStaleNs = 2'000'000;
// How long a decoder that closed its end is given to end, before it is ended.
constexpr qint64 kEndingMs = 50;
// What the decoders of a channel may write into the program's log in a run.
constexpr qint64 kMostSaidBytes = 16 * 1024;
// A file blamed this often is not decoded again while it stays as it is.
constexpr int kStrikesRemembered = 2;

} // namespace

// What the channel does for each thing a decoder does or that befalls it, by the state it
// is in. Anything not named here cannot happen in that state, and is ignored.
DecoderChannel::Action DecoderChannel::ruleFor(State state, Event event) {
    static constexpr Rule kRules[] = {
        // Starting: a decoder that fails before it is ready is no better the next time at
        // once.
        {State::Starting, Event::Ready, Action::BecomeReady},
        {State::Starting, Event::Breach, Action::FailStart},
        {State::Starting, Event::Ended, Action::FailStart},
        {State::Starting, Event::Killed, Action::FailStart},
        {State::Starting, Event::StartLate, Action::FailStart},
        // Idle: anything it does now is the doing of the file it worked on last.
        {State::Idle, Event::Breach, Action::BlameLast},
        {State::Idle, Event::Ended, Action::BlameLast},
        {State::Idle, Event::IdleWork, Action::BlameLast},
        {State::Idle, Event::Killed, Action::Replace},
        {State::Idle, Event::Spare, Action::Retire},
        // Sent: the request is not its file's yet.
        {State::Sent, Event::Taken, Action::Take},
        {State::Sent, Event::Breach, Action::BlameLast},
        {State::Sent, Event::Ended, Action::BlameLast},
        {State::Sent, Event::Deaf, Action::BlameLast},
        {State::Sent, Event::Killed, Action::Replace},
        // Working: what it does is its file's doing, but for what befalls it from outside
        // and a wait on something that is not the file's.
        {State::Working, Event::Found, Action::NoteFound},
        {State::Working, Event::RoomAsked, Action::GiveRoom},
        {State::Working, Event::Answered, Action::Deliver},
        {State::Working, Event::Breach, Action::BlameFile},
        {State::Working, Event::Ended, Action::BlameFile},
        {State::Working, Event::Crossed, Action::BlameFile},
        {State::Working, Event::Slow, Action::Demote},
        {State::Working, Event::Stalled, Action::GiveUpForNow},
        {State::Working, Event::Unwanted, Action::Drop},
        {State::Working, Event::Killed, Action::Replace},
    };
    for (const Rule& r : kRules)
        if (r.state == state && r.event == event) return r.action;
    return Action::Ignore;
}

namespace {

// Whether a decoder that ended this way was ended from outside (a user, the system),
// rather than by the file it was decoding.
bool endedFromOutside(int status) {
    if (!WIFSIGNALED(status)) return false;
    const int sig = WTERMSIG(status);
    return sig == SIGKILL || sig == SIGTERM || sig == SIGINT || sig == SIGHUP || sig == SIGQUIT;
}

QString howItEnded(int status) {
    // The test builds' filter ends a decoder so for a call it does not list (its own line
    // before this one names the call); no crash of its own raises it.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
        return QStringLiteral("was ended by its confinement (a system call it made is not allowed)");
    if (WIFSIGNALED(status)) return QStringLiteral("crashed (signal %1)").arg(WTERMSIG(status));
    if (WIFEXITED(status)) return QStringLiteral("ended (exit %1)").arg(WEXITSTATUS(status));
    return QStringLiteral("ended");
}

QString seconds(qint64 ms) {
    return QString::number(double(ms) / 1000.0, 'f', ms % 1000 ? 1 : 0);
}

// A line a decoder wrote, as the log takes it: printable, not too long.
QString printable(const QByteArray& line) {
    QString text = QString::fromUtf8(line.left(300));
    for (QChar& c : text)
        if (!c.isPrint()) c = QLatin1Char('?');
    return text;
}

// The most bytes a result of the request may take, `most` when the asker knows better.
std::uint64_t mostResultBytes(const Message& request, std::uint64_t most) {
    std::uint64_t kind = DecodeProtocol::kMostPictureBytes;
    if (request.kind == Kind::Wave)
        kind = DecodeProtocol::kMostWaveBytes;
    else if (request.kind == Kind::Picture && request.box)
        kind = DecodedAnswer::mostPictureBytes(QSize(request.width, request.height));
    return most ? std::min(most, kind) : kind;
}

} // namespace

DecoderChannel::DecoderChannel(QString executable, QByteArray name, Bounds bounds, Pool pool)
    : m_executable(std::move(executable)), m_name(std::move(name)), m_bounds(bounds), m_pool(pool) {}

DecoderChannel::~DecoderChannel() {
    // No more timers: the program's events may be gone already (the decoders end with it).
    delete m_timer;
    m_timer = nullptr;
    delete m_idleTimer;
    m_idleTimer = nullptr;
    delete m_wake;
    m_wake = nullptr;
    m_closing = true;
    for (const std::unique_ptr<Worker>& w : m_workers)
        if (const pid_t left = w->process.end()) m_ending.append(left);
    m_workers.clear();
    for (const pid_t pid : std::as_const(m_ending))
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
}

int DecoderChannel::running() const {
    return int(std::count_if(m_workers.begin(), m_workers.end(),
                             [](const std::unique_ptr<Worker>& w) { return w->process.running(); }));
}

int DecoderChannel::slowShare() const {
    return std::max(1, m_pool.most / 2);
}

int DecoderChannel::count(Lane lane) const {
    return int(std::count_if(m_workers.begin(), m_workers.end(), [lane](const std::unique_ptr<Worker>& w) {
        return w->process.running() && w->lane == lane;
    }));
}

bool DecoderChannel::backedOff() const {
    return steadyNowMs() < m_retryAtMs;
}

DecoderChannel::Worker* DecoderChannel::worker(int serial) {
    for (const std::unique_ptr<Worker>& w : m_workers)
        if (w->process.serial() == serial && !w->gone) return w.get();
    return nullptr;
}

void DecoderChannel::start() {
    keepWorkers();
    updateTimers();
}

bool DecoderChannel::spawn() {
    auto w = std::make_unique<Worker>(++m_serials);
    const int serial = w->process.serial();
    DecoderWorker::Events events;
    events.readable = [this, serial] {
        if (Worker* found = worker(serial)) readAvailable(*found);
    };
    events.ended = [this, serial] {
        if (Worker* found = worker(serial)) onEnded(*found);
    };
    events.said = [this](const QByteArray& line) { said(line); };
    if (!w->process.spawn(QFile::encodeName(m_executable), m_name, m_listening, m_events.get(),
                          std::move(events))) {
        backOff();
        return false;
    }
    w->startedAtMs = steadyNowMs();
    m_workers.push_back(std::move(w));
    return true;
}

void DecoderChannel::note(const QString& what) const {
    ProgramLog::note(QStringLiteral("The decoder of the %1 %2").arg(QString::fromLatin1(m_name), what));
}

void DecoderChannel::endWorker(Worker& w, const QString& why) {
    if (w.gone) return;
    if (!why.isEmpty()) note(why);
    if (const pid_t left = w.process.end()) m_ending.append(left);
    w.gone = true;
    w.current.reset();
    // Dropped from the pool once no event of it runs: its callers may still hold it.
    if (!m_sweeping && !m_closing) {
        m_sweeping = true;
        QTimer::singleShot(0, m_events.get(), [this] { sweep(); });
    }
    updateTimers();
}

void DecoderChannel::sweep() {
    m_sweeping = false;
    std::erase_if(m_workers, [](const std::unique_ptr<Worker>& w) { return w->gone; });
    pump();
}

void DecoderChannel::reapEnded() {
    for (qsizetype i = m_ending.size() - 1; i >= 0; --i) {
        const pid_t got = ::waitpid(m_ending.at(i), nullptr, WNOHANG);
        if (got != 0 && !(got < 0 && errno == EINTR)) m_ending.removeAt(i);
    }
}

void DecoderChannel::backOff() {
    m_backOffMs = m_backOffMs == 0 ? kFirstBackOffMs : std::min(2 * m_backOffMs, kLongestBackOffMs);
    m_retryAtMs = steadyNowMs() + m_backOffMs;
}

bool DecoderChannel::quiet() const {
    return m_waiting.empty() &&
           std::none_of(
               m_workers.begin(), m_workers.end(),
               [](const std::unique_ptr<Worker>& w) { return w->process.running() && w->current; }) &&
           steadyNowMs() - m_busyAtMs >= m_pool.standbyAfterMs;
}

// --- What the rules do

void DecoderChannel::handle(Worker& w, Event event) {
    handle(w, event, Detail());
}

void DecoderChannel::handle(Worker& w, Event event, Detail detail) {
    if (w.gone || !w.process.running()) return;
    const Action action = ruleFor(w.state, event);
    if (action == Action::Ignore) return;
    perform(w, action, event, detail);
}

void DecoderChannel::perform(Worker& w, Action action, Event event, Detail& d) {
    const qint64 now = steadyNowMs();
    switch (action) {
    case Action::Ignore:
        return;
    case Action::BecomeReady:
        w.state = State::Idle;
        w.idleCpuNs = w.process.cpuNsWithin(kCpuStaleNs);
        // The next of the least waits until the channel was quiet a while after it.
        w.idleSinceMs = m_busyAtMs = now;
        // It starts: the channel need not wait before the next start any more.
        m_backOffMs = 0;
        w.process.hold();
        tellConfinement(d.message ? d.message->confined : 0);
        break;
    case Action::FailStart:
        endWorker(w, d.why + QStringLiteral(": it is started again later"));
        backOff();
        failWaitingIfNone();
        break;
    case Action::Take: {
        Current& c = *w.current;
        w.state = State::Working;
        c.cpuAtTakeNs = c.cpuNs = w.process.cpuNsWithin(kCpuStaleNs);
        c.movedAtMs = now;
        ++w.taken;
        paceSlowLane();
        return;
    }
    case Action::NoteFound:
        w.current->found = true;
        w.current->drawnAtSize = (d.message->code & quint32(DecodeProtocol::Found::DrawnAtSize)) != 0;
        return;
    case Action::GiveRoom: {
        Current& c = *w.current;
        c.roomAsked = true;
        c.room = DecodedAnswer::Room::make(d.message->bytes);
        c.roomRefused = !c.room;
        if (c.room) w.roomBytes += c.room->bytes();
        Message given;
        given.kind = Kind::RoomGiven;
        given.id = d.message->id;
        given.bytes = c.room ? c.room->bytes() : 0;
        if (!DecodeSocket::send(w.process.socket(), given, c.room ? c.room->descriptor() : -1))
            handle(w, Event::Breach, {QStringLiteral("did not take the room it asked for")});
        return;
    }
    case Action::Deliver: {
        Current& c = *w.current;
        Request r = std::move(c.request);
        const bool drawnAtSize = c.drawnAtSize;
        const bool roomRefused = c.roomRefused;
        w.last = Last{r.key, r.path, drawnAtSize};
        w.current.reset();
        w.state = State::Idle;
        w.idleCpuNs = w.process.cpuNsWithin(kCpuStaleNs);
        w.idleSinceMs = m_busyAtMs = now;
        w.process.hold();
        if (!d.result->decoded && roomRefused) {
            nothingForNow(std::move(r), kFirstStallRetryMs); // the program had no memory for it
        } else {
            if (!d.result->decoded) tellRefused(r, drawnAtSize, *d.message);
            complete(r, *d.result);
        }
        break;
    }
    case Action::BlameFile: {
        Current& c = *w.current;
        Request r = std::move(c.request);
        const bool drawnAtSize = c.drawnAtSize;
        endWorker(w, d.why);
        if (event == Event::Crossed) m_slowFiles.insert(r.key.known(drawnAtSize));
        blame(r.key, r.path, drawnAtSize,
              event == Event::Crossed ? QStringLiteral("worked past the processor bound")
              : event == Event::Ended ? QStringLiteral("crashed the decoder")
                                      : QStringLiteral("made the decoder break its rules"));
        if (remembered(r.key.known(drawnAtSize)))
            complete(r, Result());
        else
            requeue(std::move(r), false);
        break;
    }
    case Action::BlameLast: {
        std::optional<Request> r;
        if (w.current) r = std::move(w.current->request);
        const std::optional<Last> last = w.last;
        endWorker(w,
                  last ? QStringLiteral("%1 after its work on %2: it was ended").arg(d.why, last->path)
                       : d.why + QStringLiteral(" before it worked on any file: it is started again later"));
        if (last)
            blame(last->key, last->path, last->drawnAtSize,
                  QStringLiteral("made its decoder break its rules"));
        else
            backOff(); // of no use yet: no better the next time at once
        // The request it was sent did nothing wrong.
        if (r) requeue(std::move(*r), true);
        failWaitingIfNone();
        break;
    }
    case Action::Replace: {
        std::optional<Request> r;
        if (w.current) r = std::move(w.current->request);
        endWorker(w, QStringLiteral("was ended from outside: it is started again"));
        m_restartNow = true;
        if (r) requeue(std::move(*r), true);
        break;
    }
    case Action::GiveUpForNow: {
        Request r = std::move(w.current->request);
        endWorker(w, d.why);
        ++r.stalls;
        nothingForNow(std::move(r),
                      std::min(kFirstStallRetryMs << std::min(r.stalls - 1, 8), kLongestStallRetryMs));
        break;
    }
    case Action::Demote: {
        Current& c = *w.current;
        const FileKey key = c.request.key.known(c.drawnAtSize);
        w.lane = Lane::Slow;
        // Its place among the ordinary files' decoders is taken at once.
        m_restartNow = true;
        if (!m_slowFiles.contains(key)) {
            m_slowFiles.insert(key);
            note(QStringLiteral("takes longer on %1 than on an ordinary picture: it goes on while no "
                                "ordinary file is decoded")
                     .arg(c.request.path));
        }
        // Half the pool stays for ordinary files: a slow file beyond the lane's share waits.
        if (count(Lane::Slow) > slowShare()) {
            Request r = std::move(c.request);
            endWorker(w);
            requeue(std::move(r), false);
        }
        break;
    }
    case Action::Drop: {
        const QString path = w.current->request.path;
        endWorker(w,
                  QStringLiteral("was ended: nobody waited for %1 any more, and other files did").arg(path));
        break;
    }
    case Action::Retire:
        endWorker(w);
        break;
    }
    pump();
}

// --- Decoders

void DecoderChannel::keepWorkers() {
    if (m_closing || backedOff()) return;
    const auto alive = [](const std::unique_ptr<Worker>& w) { return w->process.running(); };
    const auto starting = [&alive](const std::unique_ptr<Worker>& w) {
        return alive(w) && w->state == State::Starting;
    };
    const auto idleIn = [&alive](Lane lane) {
        return [&alive, lane](const std::unique_ptr<Worker>& w) {
            return alive(w) && w->state == State::Idle && w->lane == lane;
        };
    };
    const bool anyStarting = std::any_of(m_workers.begin(), m_workers.end(), starting);
    const int normal = count(Lane::Normal);
    const int slowLane = count(Lane::Slow);
    int total = normal + slowLane;
    // One decoder for ordinary files, always.
    if (normal == 0 && !anyStarting) {
        m_restartNow = false;
        spawn();
        return;
    }
    // Beside slow files, ordinary ones that wait have their share of the pool at once, its
    // decoders started side by side: each ordinary ask that turns out to be a slow one
    // takes its decoder to the slow files, and the asks behind it should not wait for one
    // replacement's start after another.
    if (slowLane > 0 && ordinaryWaitsForDecoder()) {
        int own = normal;
        bool started = false;
        while (own < m_pool.most - slowShare() && total < m_pool.most && spawn()) {
            ++own;
            ++total;
            started = true;
        }
        if (started) {
            m_restartNow = false;
            return;
        }
    }
    if (anyStarting) return;
    // The least: the first at once, the others one after the other once the channel is
    // quiet, so that their starts fall neither on the program's own nor on its first
    // screens; one ended from outside at once.
    if (normal < m_pool.least && total < m_pool.most && (quiet() || m_restartNow)) {
        m_restartNow = false;
        spawn();
        return;
    }
    m_restartNow = false;
    if (m_waiting.empty()) return;
    const qint64 now = steadyNowMs();
    // Makes room in a full pool: a decoder without work gives way, one of slow files first.
    const auto makeRoom = [&](bool spareFresh) {
        if (running() < m_pool.most) return true;
        for (const Lane lane : {Lane::Slow, Lane::Normal})
            for (const std::unique_ptr<Worker>& w : m_workers)
                if (alive(w) && w->state == State::Idle && w->lane == lane &&
                    !(spareFresh && w->taken == 0)) {
                    endWorker(*w);
                    return true;
                }
        return false;
    };
    // A blamed file waits for a decoder that took nothing yet.
    for (const Request& r : m_waiting) {
        if (r.cancelled || !struck(r) || !runnable(r, now)) continue;
        const bool fresh =
            std::any_of(m_workers.begin(), m_workers.end(), [&](const std::unique_ptr<Worker>& w) {
                return alive(w) && w->state == State::Idle && w->taken == 0 && fits(*w, r);
            });
        if (fresh) break;
        if (slow(r) && slowLane >= slowShare()) break;
        if (makeRoom(true)) spawn();
        return;
    }
    // Ordinary files wait behind decoders at work for longer than a small picture needs:
    // one more. (Not behind one that has not even taken its request: one more would be
    // no better.)
    if (ordinaryWaitsForDecoder()) {
        const bool held =
            std::any_of(m_workers.begin(), m_workers.end(), [&](const std::unique_ptr<Worker>& w) {
                return alive(w) && w->lane == Lane::Normal && w->state == State::Working &&
                       now - w->current->sentAtMs > m_pool.spareAfterMs;
            });
        if (held && (total < m_pool.most || makeRoom(false))) {
            spawn();
            return;
        }
    }
    // Slow files have a decoder of their own lane, within its share.
    const bool slowWaits = std::any_of(m_waiting.begin(), m_waiting.end(), [&](const Request& r) {
        return !r.cancelled && slow(r) && !struck(r) && runnable(r, now);
    });
    if (slowWaits && slowLane < slowShare() && total < m_pool.most &&
        std::none_of(m_workers.begin(), m_workers.end(), idleIn(Lane::Slow)) &&
        std::none_of(m_workers.begin(), m_workers.end(), idleIn(Lane::Normal)))
        spawn();
}

// --- Requests

quint64 DecoderChannel::ask(const Message& request, const QString& path, QObject* context, Done done,
                            std::size_t frameBytes, Wanted wanted, std::uint64_t mostBytes) {
    // A link to a regular file counts, as it does where the file is opened.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    Request r;
    r.message = request;
    r.path = path;
    r.key.path = path;
    r.key.kind = request.kind;
    r.key.width = request.width;
    r.key.height = request.height;
    r.key.frame = request.frame;
    r.key.box = request.box;
    r.key.background = request.background;
    r.key.finish = request.finish;
    r.key.take(st);
    if (remembered(r.key)) return 0;
    // No decoder to be had for a while: nothing is asked of one, unless the asker waits.
    if (!m_pool.waitForDecoder && running() == 0 && backedOff()) return 0;
    r.id = ++m_ids;
    r.context = context;
    r.hasContext = context != nullptr;
    r.done = std::move(done);
    r.frameBytes = frameBytes;
    r.mostBytes = mostBytes;
    r.wanted = std::move(wanted);
    const quint64 id = r.id;
    m_waiting.push_back(std::move(r));
    m_busyAtMs = steadyNowMs();
    pump();
    return id;
}

bool DecoderChannel::struck(const Request& r) const {
    return m_strikes.contains(r.key) || m_strikes.contains(r.key.whateverSize());
}

bool DecoderChannel::slow(const Request& r) const {
    return m_slowFiles.contains(r.key) || m_slowFiles.contains(r.key.whateverSize());
}

int DecoderChannel::rank(const Request& r) const {
    const bool later = r.wanted && r.wanted() == Want::Later;
    const bool suspect = struck(r) || slow(r);
    return (suspect ? 2 : 0) + (later ? 1 : 0);
}

bool DecoderChannel::runnable(const Request& r, qint64 now) const {
    return r.notBeforeMs <= now && !fileBusy(r);
}

bool DecoderChannel::fits(const Worker& w, const Request& r) const {
    if (!w.process.running() || w.gone || w.state != State::Idle) return false;
    // A blamed file is tried in a decoder no other file could have spoiled.
    if (struck(r) && w.taken != 0) return false;
    if (!slow(r)) return w.lane == Lane::Normal;
    if (w.lane == Lane::Slow) return true;
    // A decoder of ordinary files takes a slow one only where one stays for the others,
    // or may be started, and the slow lane has room.
    const int normal = count(Lane::Normal);
    return count(Lane::Slow) < slowShare() && (normal > 1 || running() < m_pool.most);
}

void DecoderChannel::pump() {
    if (m_pumping || m_closing) return;
    m_pumping = true;
    reapEnded();
    // What nobody waits for any more gives nothing, not lasting: asked again, it comes.
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->cancelled || (it->hasContext && !it->context)) {
            it = m_waiting.erase(it);
        } else if (it->wanted && it->wanted() == Want::Gone) {
            Request gone = std::move(*it);
            it = m_waiting.erase(it);
            complete(gone, noDecoder());
        } else {
            ++it;
        }
    }
    keepWorkers();
    failWaitingIfNone();
    const qint64 now = steadyNowMs();
    // The best ranked first; of a rank, the smaller files first (a small file is seldom
    // long to decode, and a screen's small pictures should not wait behind a large one
    // that may turn out costly), and files alike in the order they wait.
    for (;;) {
        std::size_t best = m_waiting.size();
        std::pair<int, qint64> bestOrder{4, 0};
        Worker* chosen = nullptr;
        for (std::size_t i = 0; i < m_waiting.size(); ++i) {
            const Request& r = m_waiting[i];
            const std::pair<int, qint64> order{rank(r), r.key.size};
            if (order >= bestOrder || !runnable(r, now)) continue;
            if (Worker* w = freeWorkerFor(r)) {
                best = i;
                bestOrder = order;
                chosen = w;
            }
        }
        if (!chosen) break;
        // A decoder given its share of rooms is replaced before it could be given more:
        // what it could keep of them stays bounded.
        const Request& r = m_waiting[best];
        if (m_pool.roomBytes &&
            chosen->roomBytes + mostResultBytes(r.message, r.mostBytes) > m_pool.roomBytes) {
            endWorker(*chosen);
            keepWorkers();
            continue;
        }
        Request taken = std::move(m_waiting[best]);
        m_waiting.erase(m_waiting.begin() + std::ptrdiff_t(best));
        send(*chosen, std::move(taken));
    }
    m_pumping = false;
    paceSlowLane();
    updateTimers();
}

bool DecoderChannel::ordinaryWaitsForDecoder() const {
    const bool idle = std::any_of(m_workers.begin(), m_workers.end(), [](const std::unique_ptr<Worker>& w) {
        return w->process.running() && !w->gone && w->lane == Lane::Normal && w->state == State::Idle;
    });
    if (idle) return false;
    const qint64 now = steadyNowMs();
    return std::any_of(m_waiting.begin(), m_waiting.end(), [&](const Request& r) {
        return !r.cancelled && !slow(r) && !struck(r) && runnable(r, now);
    });
}

bool DecoderChannel::ordinaryAtWork() const {
    const qint64 now = steadyNowMs();
    const bool waits = std::any_of(m_waiting.begin(), m_waiting.end(), [&](const Request& r) {
        return !r.cancelled && !slow(r) && runnable(r, now);
    });
    return waits || std::any_of(m_workers.begin(), m_workers.end(), [](const std::unique_ptr<Worker>& w) {
               return w->process.running() && !w->gone && w->lane == Lane::Normal && w->current &&
                      !w->current->request.cancelled;
           });
}

void DecoderChannel::paceSlowLane() {
    if (m_closing) return;
    const qint64 now = steadyNowMs();
    const bool giveWay = ordinaryAtWork() || (m_beside && m_beside());
    for (const std::unique_ptr<Worker>& w : m_workers) {
        if (!w->process.running() || w->gone || w->lane != Lane::Slow || w->state != State::Working) continue;
        Current& c = *w->current;
        if (giveWay && !c.heldAtMs) {
            w->process.hold();
            c.heldAtMs = now;
        } else if (!giveWay && c.heldAtMs) {
            w->process.letGo();
            c.heldMs += now - *c.heldAtMs;
            c.heldAtMs.reset();
            // Its stall counts from here: it could do nothing while it was held.
            c.movedAtMs = now;
        }
    }
}

void DecoderChannel::setBeside(std::function<bool()> ordinaryBeside) {
    m_beside = std::move(ordinaryBeside);
}

bool DecoderChannel::fileBusy(const Request& r) const {
    // Frames go on where their animation is open (freeWorkerFor).
    if (r.message.kind == Kind::Frame) return false;
    const FileKey file = r.key.whateverSize();
    const auto sameFile = [&](const Request& o) { return o.id != r.id && o.key.whateverSize() == file; };
    // (One nobody waits for any more holds nothing: its outcome is no one's.)
    for (const std::unique_ptr<Worker>& w : m_workers)
        if (w->current && !w->current->request.cancelled && sameFile(w->current->request)) return true;
    return false;
}

DecoderChannel::Worker* DecoderChannel::freeWorkerFor(const Request& r) {
    Worker* chosen = nullptr;
    Worker* affine = nullptr;
    for (const std::unique_ptr<Worker>& w : m_workers) {
        if (!w->process.running() || w->gone) continue;
        if (r.message.kind == Kind::Frame && w->animation == r.path && w->nextFrame <= r.message.frame)
            affine = w.get();
        // Of those that fit, a decoder of slow files for a slow one (no other is lowered).
        if (fits(*w, r) && (!chosen || (w->lane == Lane::Slow && chosen->lane != Lane::Slow)))
            chosen = w.get();
    }
    if (!affine) return chosen;
    // An animation goes on in the decoder that has it open, unless that one is held by
    // another file.
    if (fits(*affine, r)) return affine;
    if (affine->current && steadyNowMs() - affine->current->sentAtMs <= m_pool.spareAfterMs) return nullptr;
    return chosen;
}

void DecoderChannel::requeue(Request r, bool front) {
    r.notBeforeMs = std::max<qint64>(r.notBeforeMs, 0);
    if (front)
        m_waiting.push_front(std::move(r));
    else
        m_waiting.push_back(std::move(r));
}

void DecoderChannel::nothingForNow(Request r, qint64 delayMs) {
    if (!m_pool.waitForDecoder) {
        complete(r, noDecoder());
        return;
    }
    // Asked again once a decoder is at hand: the one who asked sees it when it comes.
    r.notBeforeMs = steadyNowMs() + delayMs;
    requeue(std::move(r), false);
}

void DecoderChannel::send(Worker& w, Request r) {
    struct stat st {};
    const int file = RegularFile::open(r.path, &st);
    if (file < 0) {
        complete(r, Result());
        return;
    }
    // The file as it is now: the one sent is the one blamed if it is to blame.
    r.key.take(st);
    if (remembered(r.key)) {
        ::close(file);
        complete(r, Result());
        return;
    }
    if (slow(r)) w.lane = Lane::Slow;
    Message message = r.message;
    message.id = r.id;
    w.process.letGo();
    const bool sent = DecodeSocket::send(w.process.socket(), message, file);
    ::close(file);
    // The decoder keeps the animation it decodes frames of open, pictures between or not.
    if (r.message.kind == Kind::Frame) {
        w.animation = r.path;
        w.nextFrame = r.message.frame + 1;
    }
    Current c;
    c.request = std::move(r);
    c.sentAtMs = c.movedAtMs = steadyNowMs();
    c.cpuNs = w.process.cpuNsWithin(kCpuStaleNs);
    w.current = std::move(c);
    w.state = State::Sent;
    // Not sent: the decoder is gone, or does not read what it is sent.
    if (!sent) handle(w, Event::Deaf, {QStringLiteral("did not read its request")});
}

// --- What the decoders say

void DecoderChannel::readAvailable(Worker& w) {
    for (int n = 0; n < kMostMessagesAtOnce && w.process.running() && !w.gone; ++n) {
        Message m;
        int fd = -1;
        const Got got = DecodeSocket::receive(w.process.socket(), m, fd, false);
        if (got == Got::Nothing) break;
        if (got == Got::Ended) {
            onEnded(w);
            break;
        }
        if (got == Got::Broken) {
            handle(w, Event::Breach, {QStringLiteral("sent what is not a message of ours")});
            break;
        }
        const quint64 atWorkOn = w.current ? w.current->request.id : 0;
        onMessage(w, m, fd);
        // Once it answered, the decoder has nothing to say until its next request: what
        // it says all the same is read with the next look.
        if (atWorkOn != 0 && (!w.current || w.current->request.id != atWorkOn)) break;
    }
    if (w.process.running() && !w.gone) checkBounds(w);
}

void DecoderChannel::onMessage(Worker& w, const Message& m, int fd) {
    // Nothing the decoder sends carries a descriptor.
    if (fd >= 0) ::close(fd);
    Detail d;
    d.message = &m;
    const auto breach = [&](const QString& why) {
        d.why = why;
        handle(w, Event::Breach, d);
    };
    if (fd >= 0) return breach(QStringLiteral("sent a descriptor"));
    switch (w.state) {
    case State::Starting:
        if (m.kind == Kind::Ready && m.code == DecodeProtocol::kVersion) return handle(w, Event::Ready, d);
        return breach(QStringLiteral("did not start as it should"));
    case State::Idle:
        return breach(QStringLiteral("spoke out of turn"));
    case State::Sent:
        if (m.kind == Kind::Taken && m.id == w.current->request.id) return handle(w, Event::Taken, d);
        return breach(QStringLiteral("spoke out of turn"));
    case State::Working: {
        const Current& c = *w.current;
        const QString path = c.request.path;
        const QString broke = QStringLiteral("broke its rules on %1: it was ended").arg(path);
        if (m.id != c.request.id) return breach(broke);
        if (m.kind == Kind::Found && !c.found && !c.roomAsked) return handle(w, Event::Found, d);
        // One room a request, no larger than its result may be.
        if (m.kind == Kind::Room && !c.roomAsked && m.bytes > 0 &&
            m.bytes <= mostResultBytes(c.request.message, c.request.mostBytes))
            return handle(w, Event::RoomAsked, d);
        if (m.kind != Kind::Answer) return breach(broke);
        d.result = answerOf(w, m);
        // An answer that is not what was asked, or does not fit the memory it came in, is
        // the decoder's doing on this file, as a crash is.
        if (!d.result)
            return breach(QStringLiteral("answered what was not asked for %1: it was ended").arg(path));
        return handle(w, Event::Answered, d);
    }
    }
}

std::optional<DecoderChannel::Result> DecoderChannel::answerOf(Worker& w, const Message& m) {
    Current& c = *w.current;
    if (m.code != quint32(DecodeProtocol::Status::Decoded)) return Result();
    // A room is exactly the result it was asked for: a larger one would hold more than the
    // answer shows.
    if (c.room && (m.place != quint32(DecodeProtocol::Place::Room) || m.bytes != c.room->bytes()))
        return std::nullopt;
    const Message& asked = c.request.message;
    Result r;
    if (asked.kind == Kind::Wave) {
        if (m.bytes > mostResultBytes(asked, c.request.mostBytes)) return std::nullopt;
        r.samples = DecodedAnswer::samples(m, c.room.get(), c.request.frameBytes, w.process.arena());
        r.decoded = r.samples != nullptr;
    } else {
        // A picture asked for a box comes at the box's size; one drawn at a size asked
        // comes at that size.
        const QSize size(asked.width, asked.height);
        const bool sized = asked.kind == Kind::Picture && (asked.box || c.drawnAtSize);
        r.image = DecodedAnswer::picture(m, c.room.get(), w.process.arena(), sized ? size : QSize());
        r.decoded = !r.image.isNull() && (asked.kind != Kind::Frame || m.frame == asked.frame);
        r.delayMs = m.delayMs;
        r.loopCount = m.loopCount;
        r.last = m.lastFrame != 0;
    }
    if (!r.decoded) return std::nullopt;
    return r;
}

void DecoderChannel::said(const QByteArray& line) {
    if (!m_listening) return;
    m_saidBytes += line.size() + 1;
    if (m_saidBytes > kMostSaidBytes) {
        // A decoder that says too much is no longer heard: its writes then fail.
        m_listening = false;
        for (const std::unique_ptr<Worker>& w : m_workers)
            w->process.stopListening();
        note(QStringLiteral("said more, which is left out"));
        return;
    }
    note(QStringLiteral("said: ") + printable(line));
}

void DecoderChannel::tellConfinement(quint32 confined) {
    using DecodeProtocol::Confined;
    const quint32 all = quint32(Confined::NoNewPrivileges) | quint32(Confined::Filter) |
                        quint32(Confined::FileSystem) | quint32(Confined::NoCapabilities);
    // Once a run: all decoders are confined alike.
    static bool told = false;
    if ((confined & all) == all || told) return;
    told = true;
    QStringList missing;
    if (!(confined & quint32(Confined::NoNewPrivileges))) missing << QStringLiteral("no new privileges");
    if (!(confined & quint32(Confined::NoCapabilities)))
        missing << QStringLiteral("giving up its capabilities");
    if (!(confined & quint32(Confined::Filter))) missing << QStringLiteral("the system call filter");
    if (!(confined & quint32(Confined::FileSystem)))
        missing << QStringLiteral("the file system's closing (Landlock, not offered by this system)");
    ProgramLog::note(QStringLiteral("The decoders of the pictures and sounds run without %1")
                         .arg(missing.join(QStringLiteral(", "))));
}

void DecoderChannel::onEnded(Worker& w) {
    if (!w.process.running() || w.gone) return;
    // What it said before it ended counts: that it took the request (so the file is to
    // blame for its end), or its answer. Its end may be seen before its last words.
    for (int n = 0; n < kMostMessagesAtOnce; ++n) {
        Message m;
        int fd = -1;
        const Got got = DecodeSocket::receive(w.process.socket(), m, fd, false);
        if (got == Got::Broken) {
            handle(w, Event::Breach, {QStringLiteral("sent what is not a message of ours")});
            return;
        }
        if (got != Got::Message) break;
        onMessage(w, m, fd);
        // Ended for what it said: this decoder is done with.
        if (w.gone) return;
    }
    // How it ended, when it has: a decoder that only closed its end is ended here.
    int status = 0;
    bool reaped = false;
    const qint64 until = steadyNowMs() + kEndingMs;
    while (!(reaped = w.process.reap(&status)) && steadyNowMs() < until)
        ::usleep(1000);
    // Its last words (what made it end, often) before the word of its end.
    w.process.readLeftOutput();
    if (reaped && endedFromOutside(status))
        return handle(w, Event::Killed, {QStringLiteral("was ended from outside")});
    const QString how = reaped ? howItEnded(status) : QStringLiteral("closed its end");
    QString why;
    switch (w.state) {
    case State::Starting:
        why = how + QStringLiteral(" as it started");
        break;
    case State::Working:
        why = QStringLiteral("%1 in %2").arg(how, w.current->request.path);
        break;
    default:
        why = how + QStringLiteral(" between two files");
        break;
    }
    handle(w, Event::Ended, {why});
}

// --- Bounds

void DecoderChannel::checkBounds(Worker& w) {
    if (!w.process.running() || w.gone) return;
    const qint64 now = steadyNowMs();
    switch (w.state) {
    case State::Starting:
        if (now - w.startedAtMs > m_bounds.startMs)
            handle(w, Event::StartLate,
                   {QStringLiteral("did not start within %1 s").arg(seconds(m_bounds.startMs))});
        return;
    case State::Idle: {
        // Held while it has nothing to do, it can spend nothing: what it spent all the
        // same between its answer and its hold is none of the program's.
        const qint64 cpu = w.process.cpuNsWithin(kCpuStaleNs);
        if (cpu >= 0 && w.idleCpuNs >= 0 && (cpu - w.idleCpuNs) / 1'000'000 > m_bounds.idleCpuMs)
            handle(w, Event::IdleWork,
                   {QStringLiteral("worked %1 s while it had nothing to do")
                        .arg(seconds((cpu - w.idleCpuNs) / 1'000'000))});
        return;
    }
    case State::Sent:
        if (now - w.current->sentAtMs > m_bounds.stallMs)
            handle(w, Event::Deaf,
                   {QStringLiteral("did not take %1 within %2 s")
                        .arg(w.current->request.path, seconds(m_bounds.stallMs))});
        return;
    case State::Working:
        break;
    }
    Current& c = *w.current;
    const qint64 cpu = w.process.cpuNsWithin(kCpuStaleNs);
    if (cpu >= 0 && cpu != c.cpuNs) {
        c.cpuNs = cpu;
        c.movedAtMs = now;
    }
    const qint64 workedMs = cpu >= 0 && c.cpuAtTakeNs >= 0 ? (cpu - c.cpuAtTakeNs) / 1'000'000 : 0;
    const QString& path = c.request.path;
    if (c.request.cancelled && !m_waiting.empty() && now - c.cancelledAtMs > m_bounds.cancelledMs)
        return handle(w, Event::Unwanted);
    if (workedMs > m_bounds.cpuMs)
        return handle(w, Event::Crossed,
                      {QStringLiteral("worked past %1 s of processor time on %2: it was ended")
                           .arg(seconds(m_bounds.cpuMs), path)});
    // While ordinary files wait for a decoder, a request is taken as a slow one sooner: at
    // an eighth of the way, still far longer than a board's picture needs.
    if (m_bounds.slowCpuMs > 0 && w.lane == Lane::Normal &&
        workedMs > (ordinaryWaitsForDecoder() ? m_bounds.slowCpuMs / 8 : m_bounds.slowCpuMs))
        return handle(w, Event::Slow);
    // Held while ordinary files are decoded: the time it is held is not its own.
    if (c.heldAtMs) return;
    // No work on the request, or far too long however it was spent: the decoder waits on
    // something that is not the file's doing.
    if (now - c.movedAtMs > m_bounds.stallMs)
        return handle(
            w, Event::Stalled,
            {QStringLiteral("did no work on %1 for %2 s: it was ended, and the file is asked again later")
                 .arg(path, seconds(m_bounds.stallMs))});
    if (now - c.sentAtMs - c.heldMs > m_bounds.wallMs)
        handle(w, Event::Stalled,
               {QStringLiteral("was at %1 for over %2 s: it was ended, and the file is asked again later")
                    .arg(path, seconds(m_bounds.wallMs))});
}

void DecoderChannel::checkAll() {
    reapEnded();
    for (std::size_t i = 0; i < m_workers.size(); ++i) {
        Worker& w = *m_workers[i];
        if (!w.process.running() || w.gone) continue;
        readAvailable(w);
        checkBounds(w);
    }
    // Decoders beyond the least, and those of slow files, without work for a while, give
    // their memory back.
    const qint64 now = steadyNowMs();
    int normal = count(Lane::Normal);
    const bool slowWaits =
        std::any_of(m_waiting.begin(), m_waiting.end(), [this](const Request& r) { return slow(r); });
    for (std::size_t i = 0; i < m_workers.size(); ++i) {
        Worker& w = *m_workers[i];
        if (!w.process.running() || w.gone || w.state != State::Idle) continue;
        const bool unused = now - w.idleSinceMs > m_pool.idleMs;
        if (w.lane == Lane::Slow ? unused && !slowWaits
                                 : normal > m_pool.least && unused && m_waiting.empty()) {
            if (w.lane == Lane::Normal) --normal;
            handle(w, Event::Spare);
        }
    }
    pump();
}

// --- Files

void DecoderChannel::blame(const FileKey& key, const QString& path, bool drawnAtSize, const QString& why) {
    const FileKey known = key.known(drawnAtSize);
    if (m_remembered.contains(known)) return;
    if (++m_strikes[known] < kStrikesRemembered) return;
    m_remembered.insert(known);
    ProgramLog::note(
        QStringLiteral("%1 is not decoded again while it stays as it is: it %2, the second time a "
                       "decoder failed on it")
            .arg(path, why));
}

void DecoderChannel::tellRefused(const Request& r, bool drawnAtSize, const Message& answer) {
    // Once a file: a board asks the same picture at every size its screens show.
    const FileKey known = r.key.known(drawnAtSize);
    if (m_told.contains(known)) return;
    m_told.insert(known);
    ProgramLog::note(DecodeRefusal::sentence(r.path, r.message.kind, answer));
}

bool DecoderChannel::remembered(const FileKey& key) const {
    return m_remembered.contains(key) || m_remembered.contains(key.whateverSize());
}

DecoderChannel::Result DecoderChannel::noDecoder() {
    Result r;
    r.lasting = false;
    return r;
}

bool DecoderChannel::available() const {
    return running() > 0 || !backedOff();
}

void DecoderChannel::failWaitingIfNone() {
    if (m_pool.waitForDecoder || running() > 0 || !backedOff()) return;
    std::deque<Request> waiting;
    waiting.swap(m_waiting);
    for (Request& r : waiting)
        complete(r, noDecoder());
}

void DecoderChannel::complete(Request& r, const Result& result) {
    if (r.cancelled) return;
    if (r.id == m_waitedFor) {
        m_waitedResult = result;
        return;
    }
    if (!r.done) return;
    const quint64 id = r.id;
    m_finished.insert(id, {std::move(r), result});
    // Never from inside the channel's own work: the one told may ask again at once.
    QTimer::singleShot(0, m_events.get(), [this, id] {
        auto it = m_finished.find(id);
        if (it == m_finished.end()) return;
        auto [request, got] = std::move(*it);
        m_finished.erase(it);
        if (!request.hasContext || request.context) request.done(got);
    });
}

std::optional<DecoderChannel::Result> DecoderChannel::wait(quint64 id, qint64 untilMs) {
    if (auto it = m_finished.find(id); it != m_finished.end()) {
        const Result got = it->second;
        m_finished.erase(it);
        return got;
    }
    if (!pending(id)) return std::nullopt;
    m_waitedFor = id;
    m_waitedResult.reset();
    const auto awakeUntil = std::chrono::steady_clock::now() + kAwake;
    std::vector<pollfd> watched;
    std::vector<int> serials; // whose descriptor each of `watched` is
    // The decoders read: those that have something to say (the look below tells; what
    // came before the wait is there to be seen at once).
    std::vector<int> toRead;
    bool readAll = false;
    for (;;) {
        watched.clear();
        serials.clear();
        for (std::size_t i = 0; i < m_workers.size(); ++i) {
            Worker& w = *m_workers[i];
            if (!w.process.running() || w.gone) continue;
            if (readAll || std::find(toRead.begin(), toRead.end(), w.process.serial()) != toRead.end())
                readAvailable(w);
            if (!w.process.running() || w.gone) continue;
            watched.push_back({w.process.socket(), POLLIN, 0});
            serials.push_back(w.process.serial());
            if (w.process.pidfd() >= 0) {
                watched.push_back({w.process.pidfd(), POLLIN, 0});
                serials.push_back(w.process.serial());
            }
        }
        pump();
        if (m_waitedResult || !pending(id)) break;
        const qint64 left = untilMs - steadyNowMs();
        if (left <= 0) break;
        int seen = 0;
        if (std::chrono::steady_clock::now() < awakeUntil) {
            // Awake a moment: only a look whether anything came, those it came from read
            // and their bounds looked at once it did.
            while ((seen = ::poll(watched.data(), nfds_t(watched.size()), 0)) == 0 &&
                   std::chrono::steady_clock::now() < awakeUntil) {
            }
        } else {
            seen = ::poll(watched.data(), nfds_t(watched.size()), int(std::min<qint64>(left, kLookMs)));
            for (std::size_t i = 0; i < m_workers.size(); ++i)
                if (m_workers[i]->process.running()) checkBounds(*m_workers[i]);
        }
        toRead.clear();
        readAll = seen < 0;
        for (std::size_t i = 0; i < watched.size() && seen > 0; ++i)
            if (watched[i].revents != 0) toRead.push_back(serials[i]);
    }
    m_waitedFor = 0;
    std::optional<Result> got = std::move(m_waitedResult);
    m_waitedResult.reset();
    return got;
}

bool DecoderChannel::pending(quint64 id) const {
    if (id == 0) return false;
    for (const std::unique_ptr<Worker>& w : m_workers)
        if (w->current && w->current->request.id == id) return !w->current->request.cancelled;
    if (m_finished.contains(id)) return true;
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [id](const Request& r) { return r.id == id && !r.cancelled; });
}

void DecoderChannel::cancel(quint64 id) {
    if (id == 0) return;
    m_finished.remove(id);
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it)
        if (it->id == id) {
            m_waiting.erase(it);
            break;
        }
    for (const std::unique_ptr<Worker>& w : m_workers)
        if (w->current && w->current->request.id == id && !w->current->request.cancelled) {
            w->current->request.cancelled = true;
            w->current->cancelledAtMs = steadyNowMs();
        }
    updateTimers();
}

void DecoderChannel::updateTimers() {
    if (m_closing) return;
    const bool busy = !m_ending.isEmpty() ||
                      std::any_of(m_workers.begin(), m_workers.end(), [](const std::unique_ptr<Worker>& w) {
                          return w->process.running() && !w->gone && w->state != State::Idle;
                      });
    // A timer made on first use, whose timeout runs `what` on the channel's events.
    const auto timer = [this](QTimer*& slot, void (DecoderChannel::*what)()) -> QTimer& {
        if (!slot) {
            slot = new QTimer();
            QObject::connect(slot, &QTimer::timeout, m_events.get(), [this, what] { (this->*what)(); });
        }
        return *slot;
    };
    const auto look = [&timer](QTimer*& slot, int ms, bool needed) {
        if (!needed) {
            if (slot) slot->stop();
            return;
        }
        QTimer& t = timer(slot, &DecoderChannel::checkAll);
        t.setInterval(ms);
        if (!t.isActive()) t.start();
    };
    look(m_timer, kLookMs, busy);
    // Decoders without work are looked at now and then: what they do then is bounded too.
    look(m_idleTimer, kIdleLookMs, running() > 0);
    // Requests that wait for a time to come (a stalled file's next try, the end of a
    // back-off) are looked at when it comes.
    qint64 at = 0;
    for (const Request& r : m_waiting)
        if (r.notBeforeMs > 0 && (at == 0 || r.notBeforeMs < at)) at = r.notBeforeMs;
    if (!m_waiting.empty() && backedOff() && (at == 0 || m_retryAtMs < at)) at = m_retryAtMs;
    if (at == 0) {
        if (m_wake) m_wake->stop();
        return;
    }
    QTimer& wake = timer(m_wake, &DecoderChannel::pump);
    wake.setSingleShot(true);
    wake.start(int(std::clamp<qint64>(at - steadyNowMs() + 1, 0, kLongestBackOffMs)));
}

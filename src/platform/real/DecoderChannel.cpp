#include "platform/real/DecoderChannel.h"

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

// Whether a decoder that ended this way was ended from outside (a user, the system),
// rather than by the file it was decoding.
bool endedFromOutside(int status) {
    if (!WIFSIGNALED(status)) return false;
    const int sig = WTERMSIG(status);
    return sig == SIGKILL || sig == SIGTERM || sig == SIGINT || sig == SIGHUP || sig == SIGQUIT;
}

QString howItEnded(int status) {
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
    if (request.kind == Kind::Wave)
        return most ? std::min(most, DecodeProtocol::kMostWaveBytes) : DecodeProtocol::kMostWaveBytes;
    if (request.kind == Kind::Picture && request.box)
        return DecodedAnswer::mostPictureBytes(QSize(request.width, request.height));
    return DecodeProtocol::kMostPictureBytes;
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
    w.ready = false;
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

void DecoderChannel::keepWorkers() {
    if (m_closing || backedOff()) return;
    const auto alive = [](const std::unique_ptr<Worker>& w) { return w->process.running(); };
    const auto starting = [&alive](const std::unique_ptr<Worker>& w) { return alive(w) && !w->ready; };
    const auto free = [&alive](const std::unique_ptr<Worker>& w) {
        return alive(w) && w->ready && !w->current;
    };
    int count = running();
    const bool anyStarting = std::any_of(m_workers.begin(), m_workers.end(), starting);
    // The least: the first at once, the others one after the other once the channel is
    // quiet, so that their starts fall neither on the program's own nor on its first
    // screens (a costly file meanwhile has a spare started beside it, below).
    if (count < m_pool.least && !anyStarting && (count == 0 || quiet())) {
        if (!spawn()) return;
        ++count;
    }
    // A request that broke a decoder waits for a new one.
    for (const Request& r : m_waiting) {
        if (r.freshAfter < 0 || r.cancelled) continue;
        const bool fresh =
            std::any_of(m_workers.begin(), m_workers.end(), [&](const std::unique_ptr<Worker>& w) {
                return alive(w) && w->taken == 0 && w->process.serial() > r.freshAfter && !w->current;
            });
        if (fresh) break;
        // The pool is full: a decoder without work gives way to a new one.
        if (count >= m_pool.most) {
            const auto idle = std::find_if(m_workers.begin(), m_workers.end(), free);
            if (idle == m_workers.end()) break;
            endWorker(**idle);
            --count;
        }
        if (!spawn()) return;
        ++count;
        break;
    }
    // Requests wait behind one at work on a file for longer than a small picture needs:
    // one more. (Not behind one that has not even taken its request: one more would be no
    // better.)
    if (m_waiting.empty() || count >= m_pool.most || anyStarting ||
        std::any_of(m_workers.begin(), m_workers.end(), free))
        return;
    const qint64 now = steadyNowMs();
    const bool held = std::any_of(m_workers.begin(), m_workers.end(), [&](const std::unique_ptr<Worker>& w) {
        return alive(w) && w->current && w->current->taken &&
               now - w->current->sentAtMs > m_pool.spareAfterMs;
    });
    if (held) spawn();
}

quint64 DecoderChannel::ask(const Message& request, const QString& path, QObject* context, Done done,
                            std::size_t frameBytes, Wanted wanted, std::uint64_t mostBytes) {
    // A link to a regular file counts, as it does where the file is opened.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    Request r;
    r.message = request;
    r.path = path;
    r.key = FileKey{path,
                    0,
                    0,
                    request.kind,
                    request.width,
                    request.height,
                    request.frame,
                    request.box,
                    request.background,
                    request.finish};
    r.key.take(st);
    if (remembered(r.key)) return 0;
    // No decoder to be had for a while: nothing is asked of one.
    if (running() == 0 && backedOff()) return 0;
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
    if (running() == 0 && backedOff()) failWaiting();
    // The wanted ones first, then the others, each in the order they were asked.
    const auto free = [](const std::unique_ptr<Worker>& w) {
        return w->process.running() && w->ready && !w->current;
    };
    while (std::any_of(m_workers.begin(), m_workers.end(), free)) {
        std::size_t best = m_waiting.size();
        Worker* chosen = nullptr;
        Want bestWant = Want::Later;
        for (std::size_t i = 0; i < m_waiting.size(); ++i) {
            const Want want = m_waiting[i].wanted ? m_waiting[i].wanted() : Want::Now;
            if (chosen && (want == Want::Later || bestWant == Want::Now)) continue;
            if (fileBusy(m_waiting[i])) continue;
            if (Worker* w = freeWorkerFor(m_waiting[i])) {
                best = i;
                chosen = w;
                bestWant = want;
            }
        }
        if (!chosen) break;
        Request taken = std::move(m_waiting[best]);
        m_waiting.erase(m_waiting.begin() + std::ptrdiff_t(best));
        send(*chosen, std::move(taken));
    }
    m_pumping = false;
    updateTimers();
}

bool DecoderChannel::fileBusy(const Request& r) const {
    // Frames go on where their animation is open (freeWorkerFor).
    if (r.message.kind == Kind::Frame) return false;
    const FileKey file = r.key.whateverSize();
    const auto sameFile = [&](const Request& o) { return o.id != r.id && o.key.whateverSize() == file; };
    // (One nobody waits for any more holds nothing: its outcome is no one's.)
    for (const std::unique_ptr<Worker>& w : m_workers)
        if (w->current && !w->current->request.cancelled && sameFile(w->current->request)) return true;
    // One that failed waits for a fresh decoder to be tried in again.
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const Request& o) { return o.failed > 0 && sameFile(o); });
}

DecoderChannel::Worker* DecoderChannel::freeWorkerFor(const Request& r) {
    const auto fresh = [&r](const Worker& w) {
        return r.freshAfter < 0 || (w.taken == 0 && w.process.serial() > r.freshAfter);
    };
    Worker* chosen = nullptr;
    Worker* affine = nullptr;
    for (const std::unique_ptr<Worker>& w : m_workers) {
        if (!w->process.running()) continue;
        if (r.message.kind == Kind::Frame && w->animation == r.path && w->nextFrame <= r.message.frame)
            affine = w.get();
        if (w->ready && !w->current && fresh(*w) && !chosen) chosen = w.get();
    }
    if (!affine) return chosen;
    // An animation goes on in the decoder that has it open, unless that one is held by
    // another file.
    if (affine->ready && !affine->current && fresh(*affine)) return affine;
    if (affine->current && steadyNowMs() - affine->current->sentAtMs <= m_pool.spareAfterMs) return nullptr;
    return chosen;
}

bool DecoderChannel::send(Worker& w, Request r) {
    struct stat st {};
    const int file = RegularFile::open(r.path, &st);
    if (file < 0) {
        complete(r, Result());
        return false;
    }
    // The file as it is now: the one sent is the one remembered if it is to blame.
    r.key.take(st);
    if (remembered(r.key)) {
        ::close(file);
        complete(r, Result());
        return false;
    }
    Message message = r.message;
    message.id = r.id;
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
    // Not sent: the decoder is gone, or does not read what it is sent.
    if (!sent) {
        finishCurrent(w, End::Untaken);
        return false;
    }
    return true;
}

void DecoderChannel::readAvailable(Worker& w) {
    for (int n = 0; n < kMostMessagesAtOnce && w.process.running(); ++n) {
        Message m;
        int fd = -1;
        const Got got = DecodeSocket::receive(w.process.socket(), m, fd, false);
        if (got == Got::Nothing) break;
        if (got == Got::Ended) {
            onEnded(w);
            break;
        }
        if (got == Got::Broken) {
            broke(w);
            break;
        }
        const quint64 atWorkOn = w.current ? w.current->request.id : 0;
        onMessage(w, m, fd);
        // Once it answered, the decoder has nothing to say until its next request: what
        // it says all the same is read with the next look.
        if (atWorkOn != 0 && (!w.current || w.current->request.id != atWorkOn)) break;
    }
    if (w.process.running()) checkBounds(w);
}

void DecoderChannel::broke(Worker& w) {
    // A decoder at work on a file when it broke the rules may have been made to by it;
    // one that broke them otherwise is of no use, and not started again at once.
    if (w.current && w.current->taken) {
        finishCurrent(w, End::Breach);
        return;
    }
    if (w.current) {
        note(QStringLiteral("spoke out of turn before it took %1: it was ended, and is started again later")
                 .arg(w.current->request.path));
        finishCurrent(w, End::Deaf);
        return;
    }
    endWorker(w, QStringLiteral("spoke out of turn: it was ended, and is started again later"));
    backOff();
    failWaitingIfNone();
}

void DecoderChannel::onMessage(Worker& w, const Message& m, int fd) {
    if (!w.ready) {
        if (fd < 0 && m.kind == Kind::Ready && m.code == DecodeProtocol::kVersion) {
            w.ready = true;
            w.idleCpuNs = w.process.cpuNsWithin(kCpuStaleNs);
            // The next of the least waits until the channel was quiet a while after it.
            w.idleSinceMs = m_busyAtMs = steadyNowMs();
            tellConfinement(m.confined);
            pump();
            return;
        }
        if (fd >= 0) ::close(fd);
        endWorker(w, QStringLiteral("did not start as it should: it is started again later"));
        backOff();
        failWaitingIfNone();
        return;
    }
    // Nothing the decoder sends carries a descriptor.
    if (fd >= 0) ::close(fd);
    if (!w.current || m.id != w.current->request.id || fd >= 0) {
        broke(w);
        return;
    }
    Current& c = *w.current;
    if (m.kind == Kind::Taken && !c.taken) {
        c.taken = true;
        c.cpuAtTakeNs = w.process.cpuNsWithin(kCpuStaleNs);
        c.movedAtMs = steadyNowMs();
        ++w.taken;
        return;
    }
    if (!c.taken) {
        broke(w);
        return;
    }
    if (m.kind == Kind::Found && !c.found && !c.roomAsked) {
        c.found = true;
        c.drawnAtSize = (m.code & quint32(DecodeProtocol::Found::DrawnAtSize)) != 0;
        return;
    }
    if (m.kind == Kind::Room)
        onRoom(w, m);
    else if (m.kind == Kind::Answer)
        onAnswer(w, m);
    else
        broke(w);
}

void DecoderChannel::onRoom(Worker& w, const Message& m) {
    Current& c = *w.current;
    // One room a request, no larger than its result may be.
    if (c.roomAsked || m.bytes == 0 || m.bytes > mostResultBytes(c.request.message, c.request.mostBytes)) {
        finishCurrent(w, End::Breach);
        return;
    }
    c.roomAsked = true;
    c.room = DecodedAnswer::Room::make(m.bytes);
    Message given;
    given.kind = Kind::RoomGiven;
    given.id = m.id;
    given.bytes = c.room ? c.room->bytes() : 0;
    c.roomRefused = !c.room;
    if (!DecodeSocket::send(w.process.socket(), given, c.room ? c.room->descriptor() : -1))
        finishCurrent(w, End::Breach);
}

void DecoderChannel::onAnswer(Worker& w, const Message& m) {
    Current& c = *w.current;
    if (m.code == quint32(DecodeProtocol::Status::Unreadable)) {
        finishCurrent(w, End::Nothing);
        return;
    }
    const Message& asked = c.request.message;
    Result r;
    if (asked.kind == Kind::Wave) {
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
    // An answer that is not what was asked, or does not fit the memory it came in, is the
    // decoder's doing on this file, as a crash is.
    finishCurrent(w, r.decoded ? End::Answered : End::Breach, r);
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
    if (!w.process.running()) return;
    // What it said before it ended counts: that it took the request (so the file is to
    // blame for its end), or its answer. Its end may be seen before its last words.
    for (int n = 0; n < kMostMessagesAtOnce; ++n) {
        Message m;
        int fd = -1;
        const Got got = DecodeSocket::receive(w.process.socket(), m, fd, false);
        if (got != Got::Message) {
            if (got == Got::Broken) {
                broke(w);
                return;
            }
            break;
        }
        onMessage(w, m, fd);
        // Answered, or ended for what it said: this decoder is done with.
        if (!w.process.running()) return;
    }
    // How it ended, when it has: a decoder that only closed its end is ended here.
    int status = 0;
    bool reaped = false;
    const qint64 until = steadyNowMs() + kEndingMs;
    while (!(reaped = w.process.reap(&status)) && steadyNowMs() < until)
        ::usleep(1000);
    const bool outside = reaped && endedFromOutside(status);
    const QString how = reaped ? howItEnded(status) : QStringLiteral("closed its end");
    if (w.current) {
        const QString file = w.current->request.path;
        if (!w.current->taken) {
            finishCurrent(w, End::Untaken);
        } else if (outside) {
            finishCurrent(w, End::Outside);
        } else {
            note(QStringLiteral("%1 in %2").arg(how, file));
            finishCurrent(w, End::Crashed);
        }
        return;
    }
    const bool wasReady = w.ready;
    endWorker(w);
    // A decoder that ends before it is ready, or again and again before it answers
    // anything, is not started again at once.
    if (!wasReady || ++m_idleEnds >= 2) {
        note(QStringLiteral("%1 %2: it is started again later")
                 .arg(how, wasReady ? QStringLiteral("between requests") : QStringLiteral("as it started")));
        backOff();
    }
    failWaitingIfNone();
    pump();
}

void DecoderChannel::checkBounds(Worker& w) {
    if (!w.process.running()) return;
    const qint64 now = steadyNowMs();
    if (!w.ready) {
        if (now - w.startedAtMs > m_bounds.startMs) {
            endWorker(w, QStringLiteral("did not start within %1 s: it is started again later")
                             .arg(seconds(m_bounds.startMs)));
            backOff();
            failWaitingIfNone();
        }
        return;
    }
    const qint64 cpu = w.process.cpuNsWithin(kCpuStaleNs);
    if (!w.current) {
        // Work while it has nothing to do is none of the program's.
        if (cpu >= 0 && w.idleCpuNs >= 0 && (cpu - w.idleCpuNs) / 1'000'000 > m_bounds.idleCpuMs) {
            endWorker(w, QStringLiteral("worked %1 s while it had nothing to do: it was ended")
                             .arg(seconds((cpu - w.idleCpuNs) / 1'000'000)));
            pump();
        }
        return;
    }
    Current& c = *w.current;
    if (cpu >= 0 && cpu != c.cpuNs) {
        c.cpuNs = cpu;
        c.movedAtMs = now;
    }
    if (c.request.cancelled && !m_waiting.empty() && now - c.cancelledAtMs > m_bounds.cancelledMs) {
        finishCurrent(w, End::Dropped);
        return;
    }
    if (c.taken && cpu >= 0 && c.cpuAtTakeNs >= 0 && (cpu - c.cpuAtTakeNs) / 1'000'000 > m_bounds.cpuMs) {
        note(QStringLiteral("worked past %1 s of processor time on %2: it was ended")
                 .arg(seconds(m_bounds.cpuMs), c.request.path));
        finishCurrent(w, End::Crossed);
        return;
    }
    if (!c.taken && now - c.sentAtMs > m_bounds.stallMs) {
        note(QStringLiteral("did not take %1 within %2 s: it was ended, and is started again later")
                 .arg(c.request.path, seconds(m_bounds.stallMs)));
        finishCurrent(w, End::Deaf);
        return;
    }
    // No work on the request, or far too long however it was spent: the decoder waits on
    // something that is not the file's doing.
    if (c.taken && now - c.movedAtMs > m_bounds.stallMs) {
        note(QStringLiteral("did no work on %1 for %2 s: it was ended")
                 .arg(c.request.path, seconds(m_bounds.stallMs)));
        finishCurrent(w, End::Stalled);
        return;
    }
    if (now - c.sentAtMs > m_bounds.wallMs) {
        note(QStringLiteral("was at %1 for over %2 s: it was ended")
                 .arg(c.request.path, seconds(m_bounds.wallMs)));
        finishCurrent(w, End::Stalled);
    }
}

void DecoderChannel::checkAll() {
    reapEnded();
    for (std::size_t i = 0; i < m_workers.size(); ++i) {
        Worker& w = *m_workers[i];
        if (!w.process.running()) continue;
        readAvailable(w);
        checkBounds(w);
    }
    // Decoders beyond the least, without work for a while, give their memory back.
    const qint64 now = steadyNowMs();
    int count = running();
    for (const std::unique_ptr<Worker>& w : m_workers) {
        if (count <= m_pool.least) break;
        if (w->process.running() && w->ready && !w->current && now - w->idleSinceMs > m_pool.idleMs &&
            m_waiting.empty()) {
            endWorker(*w);
            --count;
        }
    }
    pump();
}

void DecoderChannel::finishCurrent(Worker& w, End how, std::optional<Result> result) {
    if (!w.current) return;
    Request r = std::move(w.current->request);
    const bool drawnAtSize = w.current->drawnAtSize;
    const bool roomRefused = w.current->roomRefused;
    w.current.reset();
    w.idleCpuNs = w.process.cpuNsWithin(kCpuStaleNs);
    w.idleSinceMs = m_busyAtMs = steadyNowMs();
    switch (how) {
    case End::Answered:
    case End::Nothing:
        m_backOffMs = 0;
        m_idleEnds = 0;
        if (how == End::Nothing && roomRefused)
            complete(r, noDecoder());
        else
            complete(r, how == End::Answered && result ? *result : Result());
        break;
    case End::Crashed:
    case End::Breach:
    case End::Crossed: {
        const QString why = how == End::Crossed   ? QStringLiteral("worked past the processor bound")
                            : how == End::Crashed ? QStringLiteral("crashed the decoder")
                                                  : QStringLiteral("made the decoder break its rules");
        if (how == End::Breach)
            endWorker(w, QStringLiteral("broke its rules on %1: it was ended").arg(r.path));
        else
            endWorker(w);
        // Tried once more, as the first request of a new decoder: the one that failed may
        // have been spoiled by an earlier file, or held by a busy moment.
        if (++r.failed < 2) {
            r.freshAfter = m_serials;
            m_waiting.push_front(std::move(r));
        } else {
            remember(r, drawnAtSize, why);
            complete(r, Result());
        }
        break;
    }
    case End::Outside:
    case End::Untaken:
        endWorker(w);
        if (++r.resent < 2) {
            m_waiting.push_front(std::move(r));
        } else if (how == End::Outside) {
            remember(r, drawnAtSize,
                     QStringLiteral("was at work when its decoder was ended from outside, twice"));
            complete(r, Result());
        } else {
            backOff();
            complete(r, noDecoder());
            failWaitingIfNone();
        }
        break;
    case End::Deaf:
        // Started alike, the others without work are no better: all are started again
        // later.
        endWorker(w);
        for (const std::unique_ptr<Worker>& other : m_workers)
            if (other->process.running() && !other->current) endWorker(*other);
        backOff();
        complete(r, noDecoder());
        failWaitingIfNone();
        break;
    case End::Stalled:
        endWorker(w);
        complete(r, noDecoder());
        break;
    case End::Dropped:
        endWorker(w);
        break;
    }
    pump();
}

void DecoderChannel::remember(const Request& r, bool drawnAtSize, const QString& why) {
    // What a file costs or does to a decoder is the same at any size, unless it is drawn
    // at the size asked.
    const FileKey key = drawnAtSize ? r.key : r.key.whateverSize();
    if (m_remembered.contains(key)) return;
    m_remembered.insert(key);
    ProgramLog::note(
        QStringLiteral("%1 is not decoded again while it stays as it is: it %2 twice").arg(r.path, why));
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

void DecoderChannel::failWaiting() {
    std::deque<Request> waiting;
    waiting.swap(m_waiting);
    for (Request& r : waiting)
        complete(r, noDecoder());
}

void DecoderChannel::failWaitingIfNone() {
    if (running() == 0 && backedOff()) failWaiting();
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
            if (!w.process.running()) continue;
            if (readAll || std::find(toRead.begin(), toRead.end(), w.process.serial()) != toRead.end())
                readAvailable(w);
            if (!w.process.running()) continue;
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
                          return w->process.running() && (!w->ready || w->current);
                      });
    const auto look = [this](QTimer*& timer, int ms, bool needed) {
        if (!needed) {
            if (timer) timer->stop();
            return;
        }
        if (!timer) {
            timer = new QTimer();
            timer->setInterval(ms);
            QObject::connect(timer, &QTimer::timeout, m_events.get(), [this] { checkAll(); });
        }
        if (!timer->isActive()) timer->start();
    };
    look(m_timer, kLookMs, busy);
    // Decoders without work are looked at now and then: what they do then is bounded too.
    look(m_idleTimer, kIdleLookMs, running() > 0);
}

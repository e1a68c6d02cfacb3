#include "platform/real/DecoderChannel.h"

#include "platform/DecodeSocket.h"
#include "platform/ProgramLog.h"
#include "platform/RegularFile.h"
#include "platform/real/SteadyClock.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using DecodeProtocol::Kind;
using DecodeProtocol::Message;
using DecodeSocket::Got;

namespace {

// A decoder that cannot start is tried again after a second, then ever further apart.
constexpr int kFirstBackOffMs = 1000;
constexpr int kLongestBackOffMs = 60'000;
// How often a request at work, or a decoder starting, is looked at.
constexpr int kLookMs = 20;
// How long the window thread waits for an answer awake before it sleeps until one comes:
// a small picture is answered within some tens of microseconds.
constexpr std::chrono::microseconds kAwake{80};
// Messages read in one go before the window thread's other events get a turn.
constexpr int kMostMessagesAtOnce = 16;
// How long a decoder that closed its end is given to end, before it is ended.
constexpr qint64 kEndingMs = 50;

// The environment the decoder starts with: the program's, without what reaches the
// desktop (the display, its key, the session's bus), its pictures painted off screen.
std::vector<QByteArray> decoderEnvironment() {
    static const char* const kLeftOut[] = {"DISPLAY=",
                                           "XAUTHORITY=",
                                           "WAYLAND_DISPLAY=",
                                           "DBUS_SESSION_BUS_ADDRESS=",
                                           "DBUS_SYSTEM_BUS_ADDRESS=",
                                           "SESSION_MANAGER=",
                                           "XDG_SESSION_COOKIE=",
                                           "QT_QPA_PLATFORM=",
                                           "SSH_AUTH_SOCK=",
                                           "GPG_AGENT_INFO=",
                                           "ASAN_OPTIONS="};
    std::vector<QByteArray> env;
    QByteArray asan;
    for (char** e = environ; e && *e; ++e) {
        const QByteArray entry(*e);
        if (entry.startsWith("ASAN_OPTIONS=")) asan = entry.mid(13);
        if (std::any_of(std::begin(kLeftOut), std::end(kLeftOut),
                        [&entry](const char* name) { return entry.startsWith(name); }))
            continue;
        env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    // Under AddressSanitizer freed memory is held back for a while: a little of it, so the
    // decoder's memory bound is its decoding's, not the sanitizer's. An allocation that
    // the bound refuses gives nothing, as it does without the sanitizer (which would end
    // the decoder instead), so the decoder says the file is unreadable and goes on.
    env.push_back("ASAN_OPTIONS=" + (asan.isEmpty() ? QByteArray() : asan + ':') +
                  "quarantine_size_mb=16:allocator_may_return_null=1");
    return env;
}

// A copy of the descriptor above the ones the decoder is given, closed on exec.
int above(int fd) {
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
}

// Whether a decoder that ended this way was ended from outside (a user, the system),
// rather than by the file it was decoding.
bool endedFromOutside(int status) {
    if (!WIFSIGNALED(status)) return false;
    const int sig = WTERMSIG(status);
    return sig == SIGKILL || sig == SIGTERM || sig == SIGINT || sig == SIGHUP || sig == SIGQUIT;
}

} // namespace

DecoderChannel::DecoderChannel(QString executable, QByteArray name, Bounds bounds)
    : m_executable(std::move(executable)), m_name(std::move(name)), m_bounds(bounds) {}

DecoderChannel::~DecoderChannel() {
    // No more timers: the program's events may be gone already (the decoders end with it).
    delete m_timer;
    m_timer = nullptr;
    m_closing = true;
    end();
    for (const pid_t pid : std::as_const(m_ending))
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    if (m_arenaMap.data) ::munmap(const_cast<unsigned char*>(m_arenaMap.data), m_arenaMap.bytes);
    if (m_arena >= 0) ::close(m_arena);
}

void DecoderChannel::start() {
    if (!running() && steadyNowMs() >= m_retryAtMs) spawn();
}

bool DecoderChannel::makeArena() {
    if (m_arena >= 0) return true;
    const int fd = ::memfd_create("ovanta-arena", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return false;
    // The decoder writes its results here and the program reads them: it may not make it
    // shorter under the program (which would end it) nor seal it against the program.
    if (::ftruncate(fd, off_t(DecodeProtocol::kArenaBytes)) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return false;
    }
    void* p = ::mmap(nullptr, DecodeProtocol::kArenaBytes, PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    m_arena = fd;
    m_arenaMap = {static_cast<const unsigned char*>(p), DecodeProtocol::kArenaBytes};
    return true;
}

bool DecoderChannel::spawn() {
    const QByteArray path = QFile::encodeName(m_executable);
    int pair[2];
    if (path.isEmpty() || !makeArena() ||
        ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        backOff();
        return false;
    }
    // The decoder is given its socket (3), the arena (4), the null device for its input
    // and the program's output for its complaints: nothing else of the program's, whether
    // or not it closes on exec.
    const int socket = above(pair[1]), arena = above(m_arena);
    ::close(pair[1]);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, socket, DecodeProtocol::kSocketFd);
    posix_spawn_file_actions_adddup2(&files, arena, DecodeProtocol::kArenaFd);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, DecodeProtocol::kArenaFd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // A group of its own: whatever it might start ends with it.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const QByteArray parent = QByteArray::number(qint64(::getpid()));
    std::vector<QByteArray> args{path,
                                 "--socket",
                                 QByteArray::number(DecodeProtocol::kSocketFd),
                                 "--arena",
                                 QByteArray::number(DecodeProtocol::kArenaFd),
                                 "--parent",
                                 parent,
                                 "--for",
                                 m_name};
    std::vector<char*> argv, envp;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env = decoderEnvironment();
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, path.constData(), &files, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(socket);
    ::close(arena);
    if (spawned != 0) {
        ::close(pair[0]);
        backOff();
        return false;
    }
    m_pid = pid;
    m_socket = pair[0];
    // The program never waits on its end: a decoder that stops reading makes a send fail.
    ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);
    m_ready = false;
    m_startedAtMs = steadyNowMs();
    m_pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (::clock_getcpuclockid(pid, &m_cpuClock) != 0) {
        end();
        backOff();
        return false;
    }
    m_socketNotifier = new QSocketNotifier(m_socket, QSocketNotifier::Read);
    QObject::connect(m_socketNotifier, &QSocketNotifier::activated, m_events.get(),
                     [this] { readAvailable(); });
    if (m_pidfd >= 0) {
        m_endNotifier = new QSocketNotifier(m_pidfd, QSocketNotifier::Read);
        QObject::connect(m_endNotifier, &QSocketNotifier::activated, m_events.get(), [this] { onEnded(); });
    }
    updateTimer();
    return true;
}

void DecoderChannel::end() {
    delete m_socketNotifier;
    m_socketNotifier = nullptr;
    delete m_endNotifier;
    m_endNotifier = nullptr;
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    if (m_pidfd >= 0) ::close(m_pidfd);
    m_pidfd = -1;
    if (m_pid > 0) {
        // The whole group: a decoder could have started something.
        ::kill(-m_pid, SIGKILL);
        ::kill(m_pid, SIGKILL);
        if (!m_reaped) {
            // Reaped now when it is gone at once (it nearly always is), else later: a
            // decoder held in the system (a stalled share) never holds the window thread.
            int status = 0;
            pid_t got;
            do {
                got = ::waitpid(m_pid, &status, WNOHANG);
            } while (got < 0 && errno == EINTR);
            if (got == 0) m_ending.append(m_pid);
        }
    }
    m_pid = -1;
    m_reaped = false;
    m_ready = false;
    updateTimer();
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

qint64 DecoderChannel::cpuNs() const {
    timespec t{};
    if (m_pid <= 0 || ::clock_gettime(m_cpuClock, &t) != 0) return -1;
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

quint64 DecoderChannel::ask(const Message& request, const QString& path, QObject* context, Done done,
                            std::size_t frameBytes) {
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
                    request.background};
    r.key.take(st);
    if (m_remembered.contains(r.key)) return 0;
    // No decoder to be had for a while: nothing is asked of one.
    if (!running() && steadyNowMs() < m_retryAtMs) return 0;
    r.id = ++m_ids;
    r.context = context;
    r.hasContext = context != nullptr;
    r.done = std::move(done);
    r.frameBytes = frameBytes;
    const quint64 id = r.id;
    m_waiting.push_back(std::move(r));
    pump();
    return id;
}

void DecoderChannel::pump() {
    while (!m_current && !m_waiting.empty()) {
        Request& front = m_waiting.front();
        if (front.cancelled || (front.hasContext && !front.context)) {
            m_waiting.pop_front();
            continue;
        }
        if (!running()) {
            if (steadyNowMs() < m_retryAtMs || !spawn()) {
                failWaiting();
                break;
            }
        }
        if (!m_ready) break; // sent once the decoder says it is ready
        Request r = std::move(m_waiting.front());
        m_waiting.pop_front();
        const int file = RegularFile::open(r.path);
        struct stat st {};
        if (file < 0 || ::fstat(file, &st) != 0) {
            if (file >= 0) ::close(file);
            complete(r, Result());
            continue;
        }
        // The file as it is now: the one sent is the one remembered if it is to blame.
        r.key.take(st);
        if (m_remembered.contains(r.key)) {
            ::close(file);
            complete(r, Result());
            continue;
        }
        Message message = r.message;
        message.id = r.id;
        const bool sent = DecodeSocket::send(m_socket, message, file);
        ::close(file);
        Current c;
        c.request = std::move(r);
        c.sentAtMs = c.movedAtMs = steadyNowMs();
        c.cpuNs = cpuNs();
        m_current = std::move(c);
        // Not sent: the decoder is gone, or does not read what it is sent.
        if (!sent) finishCurrent(End::Untaken);
    }
    updateTimer();
}

void DecoderChannel::readAvailable() {
    for (int n = 0; n < kMostMessagesAtOnce && m_socket >= 0; ++n) {
        Message m;
        int fd = -1;
        const Got got = DecodeSocket::receive(m_socket, m, fd, false);
        if (got == Got::Nothing) break;
        if (got == Got::Ended) {
            onEnded();
            break;
        }
        if (got == Got::Broken) {
            broke();
            break;
        }
        onMessage(m, fd);
        checkBounds();
    }
    checkBounds();
}

void DecoderChannel::broke() {
    // A decoder at work on a file when it broke the rules may have been made to by it;
    // one that broke them otherwise is of no use, and not started again at once.
    if (m_current && m_current->taken) {
        finishCurrent(End::FilesFault);
        return;
    }
    if (m_current) {
        finishCurrent(End::Stalled);
        return;
    }
    end();
    backOff();
    failWaiting();
}

void DecoderChannel::onMessage(const Message& m, int fd) {
    if (!m_ready) {
        if (fd < 0 && m.kind == Kind::Ready && m.code == DecodeProtocol::kVersion) {
            m_ready = true;
            tellConfinement(m.confined);
            pump();
            return;
        }
        if (fd >= 0) ::close(fd);
        end();
        backOff();
        failWaiting();
        return;
    }
    if (!m_current || m.id != m_current->request.id) {
        if (fd >= 0) ::close(fd);
        broke();
        return;
    }
    Current& c = *m_current;
    if (m.kind == Kind::Taken && fd < 0 && !c.taken) {
        c.taken = true;
        c.cpuAtTakeNs = cpuNs();
        c.movedAtMs = steadyNowMs();
        return;
    }
    if (m.kind != Kind::Answer || !c.taken) {
        if (fd >= 0) ::close(fd);
        broke();
        return;
    }
    if (m.code == quint32(DecodeProtocol::Status::Unreadable)) {
        if (fd >= 0) ::close(fd);
        finishCurrent(End::Nothing);
        return;
    }
    Result r;
    r.decoded = true;
    if (c.request.message.kind == Kind::Wave) {
        r.samples = DecodedAnswer::samples(m, fd, c.request.frameBytes, m_arenaMap);
        r.decoded = r.samples != nullptr;
    } else {
        r.image = DecodedAnswer::picture(m, fd, m_arenaMap);
        r.decoded = !r.image.isNull() &&
                    (c.request.message.kind != Kind::Frame || m.frame == c.request.message.frame);
        r.delayMs = m.delayMs;
        r.loopCount = m.loopCount;
        r.last = m.lastFrame != 0;
    }
    // An answer that does not fit the memory it came in is the decoder's doing on this
    // file, as a crash is.
    if (!r.decoded) {
        finishCurrent(End::FilesFault);
        return;
    }
    finishCurrent(End::Answered, r);
}

void DecoderChannel::tellConfinement(quint32 confined) {
    using DecodeProtocol::Confined;
    const quint32 all =
        quint32(Confined::NoNewPrivileges) | quint32(Confined::Filter) | quint32(Confined::FileSystem);
    // Once a run: both decoders are confined alike.
    static bool told = false;
    if ((confined & all) == all || told) return;
    told = true;
    QStringList missing;
    if (!(confined & quint32(Confined::NoNewPrivileges))) missing << QStringLiteral("no new privileges");
    if (!(confined & quint32(Confined::Filter))) missing << QStringLiteral("the system call filter");
    if (!(confined & quint32(Confined::FileSystem)))
        missing << QStringLiteral("the file system's closing (Landlock, not offered by this system)");
    ProgramLog::note(QStringLiteral("The decoders of the pictures and sounds run without %1")
                         .arg(missing.join(QStringLiteral(", "))));
}

void DecoderChannel::onEnded() {
    if (!running()) return;
    // What it said before it ended counts: that it took the request (so the file is to
    // blame for its end), or its answer. Its end may be seen before its last words.
    for (int n = 0; n < kMostMessagesAtOnce && m_socket >= 0; ++n) {
        Message m;
        int fd = -1;
        const Got got = DecodeSocket::receive(m_socket, m, fd, false);
        if (got != Got::Message) {
            if (got == Got::Broken) {
                broke();
                return;
            }
            break;
        }
        const pid_t pid = m_pid;
        onMessage(m, fd);
        // Answered, or ended for what it said: this decoder is done with.
        if (m_pid != pid || !running()) return;
    }
    // How it ended, when it has: a decoder that only closed its end is ended here.
    int status = 0;
    pid_t got = 0;
    const qint64 until = steadyNowMs() + kEndingMs;
    for (;;) {
        got = ::waitpid(m_pid, &status, WNOHANG);
        if (got < 0 && errno == EINTR) continue;
        if (got != 0 || steadyNowMs() >= until) break;
        ::usleep(1000);
    }
    m_reaped = got == m_pid;
    const bool outside = m_reaped && endedFromOutside(status);
    if (m_current) {
        if (!m_current->taken)
            finishCurrent(End::Untaken);
        else
            finishCurrent(outside ? End::Outside : End::FilesFault);
        return;
    }
    const bool wasReady = m_ready;
    end();
    // A decoder that ends before it is ready, or again and again before it answers
    // anything, is not started again at once.
    if (!wasReady || ++m_idleEnds >= 2) backOff();
    failWaitingIfBackedOff();
}

void DecoderChannel::checkBounds() {
    if (!running()) return;
    const qint64 now = steadyNowMs();
    if (!m_ready) {
        if (now - m_startedAtMs > m_bounds.startMs) {
            end();
            backOff();
            failWaiting();
        }
        return;
    }
    if (!m_current) return;
    Current& c = *m_current;
    const qint64 cpu = cpuNs();
    if (cpu >= 0 && cpu != c.cpuNs) {
        c.cpuNs = cpu;
        c.movedAtMs = now;
    }
    if (c.request.cancelled && !m_waiting.empty() && now - c.cancelledAtMs > m_bounds.cancelledMs) {
        finishCurrent(End::Dropped);
        return;
    }
    if (c.taken && cpu >= 0 && c.cpuAtTakeNs >= 0 && (cpu - c.cpuAtTakeNs) / 1'000'000 > m_bounds.cpuMs) {
        finishCurrent(End::Crossed);
        return;
    }
    // No word for the request, no work on it, or far too long however it was spent:
    // the decoder waits on something that is not the file's doing.
    if ((!c.taken && now - c.sentAtMs > m_bounds.stallMs) ||
        (c.taken && now - c.movedAtMs > m_bounds.stallMs) || now - c.sentAtMs > m_bounds.wallMs) {
        ProgramLog::note(QStringLiteral("The decoder of the %1 did not get on with %2 (no work for %3 s): it "
                                        "was ended, and is started again later")
                             .arg(QString::fromLatin1(m_name), c.request.path)
                             .arg(m_bounds.stallMs / 1000));
        finishCurrent(End::Stalled);
    }
}

void DecoderChannel::finishCurrent(End how, std::optional<Result> result) {
    if (!m_current) return;
    Request r = std::move(m_current->request);
    m_current.reset();
    switch (how) {
    case End::Answered:
    case End::Nothing:
        m_backOffMs = 0;
        m_idleEnds = 0;
        complete(r, how == End::Answered && result ? *result : Result());
        break;
    case End::FilesFault:
        end();
        m_remembered.insert(r.key);
        complete(r, Result());
        break;
    case End::Crossed:
        end();
        // Tried once more with a new decoder, behind the others: a busy moment is no
        // reason to give up on a file.
        if (++r.crossed < 2) {
            m_waiting.push_back(std::move(r));
        } else {
            m_remembered.insert(r.key);
            complete(r, Result());
        }
        break;
    case End::Outside:
    case End::Untaken:
        end();
        if (++r.resent < 2) {
            m_waiting.push_front(std::move(r));
        } else if (how == End::Outside) {
            m_remembered.insert(r.key);
            complete(r, Result());
        } else {
            backOff();
            complete(r, noDecoder());
            failWaiting();
        }
        break;
    case End::Stalled:
        end();
        backOff();
        complete(r, noDecoder());
        failWaiting();
        break;
    case End::Dropped:
        end();
        break;
    }
    pump();
}

DecoderChannel::Result DecoderChannel::noDecoder() {
    Result r;
    r.lasting = false;
    return r;
}

bool DecoderChannel::available() const {
    return running() || steadyNowMs() >= m_retryAtMs;
}

void DecoderChannel::failWaiting() {
    std::deque<Request> waiting;
    waiting.swap(m_waiting);
    for (Request& r : waiting)
        complete(r, noDecoder());
}

void DecoderChannel::failWaitingIfBackedOff() {
    if (!running() && steadyNowMs() < m_retryAtMs)
        failWaiting();
    else
        pump();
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
    for (;;) {
        readAvailable();
        checkBounds();
        pump();
        if (m_waitedResult || !pending(id)) break;
        const qint64 left = untilMs - steadyNowMs();
        if (left <= 0) break;
        if (std::chrono::steady_clock::now() < awakeUntil) continue;
        pollfd p[2] = {{m_socket, POLLIN, 0}, {m_pidfd, POLLIN, 0}};
        ::poll(p, 2, int(std::min<qint64>(left, kLookMs)));
    }
    m_waitedFor = 0;
    std::optional<Result> got = std::move(m_waitedResult);
    m_waitedResult.reset();
    return got;
}

bool DecoderChannel::pending(quint64 id) const {
    if (id == 0) return false;
    if (m_current && m_current->request.id == id) return !m_current->request.cancelled;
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
    if (m_current && m_current->request.id == id && !m_current->request.cancelled) {
        m_current->request.cancelled = true;
        m_current->cancelledAtMs = steadyNowMs();
    }
    updateTimer();
}

void DecoderChannel::updateTimer() {
    if (m_closing) return;
    const bool needed = (running() && (!m_ready || m_current)) || !m_ending.isEmpty();
    if (!needed) {
        if (m_timer) m_timer->stop();
        return;
    }
    if (!m_timer) {
        m_timer = new QTimer();
        m_timer->setInterval(kLookMs);
        QObject::connect(m_timer, &QTimer::timeout, m_events.get(), [this] {
            reapEnded();
            readAvailable();
            checkBounds();
            pump();
        });
    }
    if (!m_timer->isActive()) m_timer->start();
}

#include "platform/real/DecoderWorker.h"

#include "platform/real/SteadyClock.h"

#include <QObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The longest line of a decoder's output the log takes; the rest of it is left out.
constexpr qsizetype kLongestLine = 300;
// What is read of the output in one go, before the window thread's other events.
constexpr std::size_t kReadAtOnce = 4096;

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
    // the decoder instead), so the decoder says the file is unreadable and goes on. Its
    // leaks are not looked for: it is ended, not left to end, and the check at its end
    // would need threads its confinement refuses.
    env.push_back("ASAN_OPTIONS=" + (asan.isEmpty() ? QByteArray() : asan + ':') +
                  "quarantine_size_mb=16:allocator_may_return_null=1:detect_leaks=0");
    return env;
}

// A copy of the descriptor above the ones the decoder is given, closed on exec.
int above(int fd) {
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
}

} // namespace

DecoderWorker::DecoderWorker(int serial) : m_serial(serial) {}

DecoderWorker::~DecoderWorker() {
    end();
    if (m_arenaMap.data) ::munmap(const_cast<unsigned char*>(m_arenaMap.data), m_arenaMap.bytes);
    if (m_arena >= 0) ::close(m_arena);
}

bool DecoderWorker::makeArena() {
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

bool DecoderWorker::spawn(const QByteArray& executable, const QByteArray& name, bool listen, QObject* context,
                          Events events) {
    int pair[2];
    if (executable.isEmpty() || !makeArena() ||
        ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    int output[2] = {-1, -1};
    if (listen && ::pipe2(output, O_CLOEXEC) != 0) {
        ::close(pair[0]);
        ::close(pair[1]);
        return false;
    }
    // The decoder is given its socket (3), the arena (4), the null device for its input
    // and a pipe (or the null device) for its output and errors: nothing else of the
    // program's, whether or not it closes on exec.
    const int socket = above(pair[1]), arena = above(m_arena);
    const int written = listen ? above(output[1]) : -1;
    ::close(pair[1]);
    if (listen) ::close(output[1]);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, socket, DecodeProtocol::kSocketFd);
    posix_spawn_file_actions_adddup2(&files, arena, DecodeProtocol::kArenaFd);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    if (listen) {
        posix_spawn_file_actions_adddup2(&files, written, 1);
        posix_spawn_file_actions_adddup2(&files, written, 2);
    } else {
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    }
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
    std::vector<QByteArray> args{executable,
                                 "--socket",
                                 QByteArray::number(DecodeProtocol::kSocketFd),
                                 "--arena",
                                 QByteArray::number(DecodeProtocol::kArenaFd),
                                 "--parent",
                                 parent,
                                 "--for",
                                 name};
    std::vector<char*> argv, envp;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env = decoderEnvironment();
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned =
        ::posix_spawn(&pid, executable.constData(), &files, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(socket);
    ::close(arena);
    if (written >= 0) ::close(written);
    if (spawned != 0) {
        ::close(pair[0]);
        if (listen) ::close(output[0]);
        return false;
    }
    m_pid = pid;
    m_reaped = false;
    m_cpuLastNs = -1;
    m_socket = pair[0];
    m_output = listen ? output[0] : -1;
    m_events = std::move(events);
    // The program never waits on its end: a decoder that stops reading makes a send fail,
    // one that writes nothing leaves nothing to read.
    ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);
    if (m_output >= 0) ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
    m_pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (::clock_getcpuclockid(pid, &m_cpuClock) != 0) {
        end();
        return false;
    }
    m_socketNotifier = std::make_unique<QSocketNotifier>(m_socket, QSocketNotifier::Read);
    QObject::connect(m_socketNotifier.get(), &QSocketNotifier::activated, context,
                     [this] { m_events.readable(); });
    if (m_pidfd >= 0) {
        m_endNotifier = std::make_unique<QSocketNotifier>(m_pidfd, QSocketNotifier::Read);
        QObject::connect(m_endNotifier.get(), &QSocketNotifier::activated, context,
                         [this] { m_events.ended(); });
    }
    if (m_output >= 0) {
        m_outputNotifier = std::make_unique<QSocketNotifier>(m_output, QSocketNotifier::Read);
        QObject::connect(m_outputNotifier.get(), &QSocketNotifier::activated, context,
                         [this] { readOutput(); });
    }
    return true;
}

bool DecoderWorker::readOutput() {
    char chunk[kReadAtOnce];
    ssize_t n;
    do {
        n = ::read(m_output, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n <= 0) {
        // Its end closed: what is left of a line is told, and nothing more is read.
        if (!m_partLine.isEmpty()) m_events.said(std::exchange(m_partLine, {}));
        stopListening();
        return false;
    }
    m_partLine.append(chunk, n);
    qsizetype end;
    while ((end = m_partLine.indexOf('\n')) >= 0) {
        const QByteArray line = m_partLine.left(end);
        m_partLine.remove(0, end + 1);
        m_events.said(line);
        if (m_output < 0) return false; // the channel stopped listening
    }
    // A line without end is told in parts rather than kept growing.
    if (m_partLine.size() > kLongestLine) m_events.said(std::exchange(m_partLine, {}));
    return m_output >= 0;
}

void DecoderWorker::readLeftOutput() {
    // A pipe holds far less than this many reads.
    for (int n = 0; n < 64 && m_output >= 0 && readOutput(); ++n) {
    }
}

void DecoderWorker::stopListening() {
    m_outputNotifier.reset();
    if (m_output >= 0) ::close(m_output);
    m_output = -1;
    m_partLine.clear();
}

pid_t DecoderWorker::end() {
    m_socketNotifier.reset();
    m_endNotifier.reset();
    stopListening();
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    if (m_pidfd >= 0) ::close(m_pidfd);
    m_pidfd = -1;
    pid_t left = 0;
    // Once reaped, its number (and its group's) may be another process's already: only one
    // not reaped yet is ended, whose number stays its own until it is.
    if (m_pid > 0 && !m_reaped) {
        // The whole group: a decoder could have started something.
        ::kill(-m_pid, SIGKILL);
        ::kill(m_pid, SIGKILL);
        // Reaped now when it is gone at once (it nearly always is), else later: a decoder
        // held in the system (a stalled share) never holds the window thread.
        pid_t got;
        do {
            got = ::waitpid(m_pid, nullptr, WNOHANG);
        } while (got < 0 && errno == EINTR);
        if (got == 0) left = m_pid;
    }
    m_pid = -1;
    m_reaped = false;
    m_held = false;
    return left;
}

bool DecoderWorker::signal(int sig) {
    if (m_pid <= 0 || m_reaped) return false;
    // By its descriptor where the system has one: never a process that took its number.
    if (m_pidfd >= 0) return ::syscall(SYS_pidfd_send_signal, m_pidfd, sig, nullptr, 0) == 0;
    return ::kill(m_pid, sig) == 0;
}

void DecoderWorker::hold() {
    if (!m_held) m_held = signal(SIGSTOP);
}

void DecoderWorker::letGo() {
    if (m_held) signal(SIGCONT);
    m_held = false;
}

bool DecoderWorker::reap(int* status) {
    if (m_pid <= 0) return false;
    if (m_reaped) return true;
    pid_t got;
    do {
        got = ::waitpid(m_pid, status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    m_reaped = got == m_pid;
    return m_reaped;
}

qint64 DecoderWorker::cpuNs() const {
    timespec t{};
    if (m_pid <= 0 || ::clock_gettime(m_cpuClock, &t) != 0) return -1;
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 DecoderWorker::cpuNsWithin(qint64 staleNs) {
    const qint64 now = steadyNowNs();
    if (m_cpuLastNs >= 0 && now - m_cpuReadNs <= staleNs) return m_cpuLastNs;
    m_cpuLastNs = cpuNs();
    m_cpuReadNs = now;
    return m_cpuLastNs;
}

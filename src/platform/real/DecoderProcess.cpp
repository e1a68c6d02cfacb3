#include "platform/real/DecoderProcess.h"

#include "platform/DecodeSocket.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using DecodeProtocol::Kind;
using DecodeProtocol::Message;
using DecodeSocket::Got;

namespace {

#ifdef OVANTA_SLOW_DECODER
// A decoder built with the sanitizers runs its own code several times slower.
constexpr quint32 kSlowness = 3;
#else
constexpr quint32 kSlowness = 1;
#endif
// How long a decoder may take to start (its readers and fonts loaded), on the wall clock.
constexpr qint64 kStartMs = 5000 * kSlowness;
// The wall clock's bound on a request: twice its processor time and two seconds more, so
// that only a decoder that waits on something reaches it, however loaded the machine.
constexpr qint64 kWallMarginMs = 2000;
// A decoder that cannot start is tried again after a second, then ever further apart.
constexpr int kFirstBackOffMs = 1000;
constexpr int kLongestBackOffMs = 60'000;
// How often a request is looked at while it is decoded.
constexpr int kLookMs = 10;
// How long the window thread waits for an answer awake before it sleeps until one comes.
constexpr std::chrono::microseconds kAwake{80};
// How long the next request waits for one that was cancelled before it ends the decoder
// instead: about what starting a new decoder costs.
constexpr qint64 kCancelledMs = 20;

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

quint32 allowance(Kind kind, quint64 units) {
    return DecodeProtocol::allowanceMs(kind, units) * kSlowness;
}

// The environment the decoder starts with: the program's, its pictures painted off screen.
std::vector<QByteArray> decoderEnvironment() {
    std::vector<QByteArray> env;
    QByteArray asan;
    for (char** e = environ; e && *e; ++e) {
        const QByteArray entry(*e);
        if (entry.startsWith("QT_QPA_PLATFORM=")) continue;
        if (entry.startsWith("ASAN_OPTIONS=")) {
            asan = entry.mid(13);
            continue;
        }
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

} // namespace

DecoderProcess::DecoderProcess(QString executable) : m_executable(std::move(executable)) {}

DecoderProcess::~DecoderProcess() {
    if (m_later && m_later->memory >= 0) ::close(m_later->memory);
    end();
    delete m_ticker;
    delete m_context;
}

QString DecoderProcess::defaultExecutable() {
    const QString named = qEnvironmentVariable("OVANTA_DECODER");
    if (!named.isEmpty()) return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ovanta-decode"));
}

void DecoderProcess::start() {
    if (!running() && nowMs() >= m_retryAtMs) spawn();
}

bool DecoderProcess::spawn() {
    const QByteArray path = QFile::encodeName(m_executable);
    int pair[2];
    if (path.isEmpty() || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        backOff();
        return false;
    }
    // The decoder's end of the socket becomes its descriptor 3; nothing else of the
    // program's goes over (every descriptor of the program closes on exec).
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pair[1], 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const QByteArray parent = QByteArray::number(qint64(::getpid()));
    std::vector<QByteArray> args{path, "--socket", "3", "--parent", parent};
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
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        backOff();
        return false;
    }
    m_pid = pid;
    m_socket = pair[0];
    m_ready = false;
    m_startedAtMs = nowMs();
    if (::clock_getcpuclockid(pid, &m_cpuClock) != 0) {
        end();
        backOff();
        return false;
    }
    if (!m_context) m_context = new QObject();
    // The decoder's first word (ready), and an end while nothing is asked of it, are taken
    // as they come.
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_context, [this] { onReadable(); });
    return true;
}

void DecoderProcess::end() {
    delete m_notifier;
    m_notifier = nullptr;
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    m_pid = -1;
    m_ready = false;
}

void DecoderProcess::backOff() {
    m_backOffMs = m_backOffMs == 0 ? kFirstBackOffMs : std::min(2 * m_backOffMs, kLongestBackOffMs);
    m_retryAtMs = nowMs() + m_backOffMs;
}

bool DecoderProcess::ensureReady() {
    if (!running() && (nowMs() < m_retryAtMs || !spawn())) return false;
    while (!m_ready) {
        Message m;
        int fd;
        const Got got = DecodeSocket::receive(m_socket, m, fd, false);
        if (got == Got::Message && fd < 0 && m.kind == Kind::Ready && m.code == DecodeProtocol::kVersion) {
            m_ready = true;
            break;
        }
        if (fd >= 0) ::close(fd);
        const qint64 left = m_startedAtMs + kStartMs - nowMs();
        if (got != Got::Nothing || left <= 0) {
            end();
            backOff();
            return false;
        }
        pollfd p{m_socket, POLLIN, 0};
        ::poll(&p, 1, int(std::min<qint64>(left, 50)));
    }
    m_backOffMs = 0;
    return true;
}

qint64 DecoderProcess::cpuNs() const {
    timespec t{};
    if (::clock_gettime(m_cpuClock, &t) != 0) return 0;
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool DecoderProcess::send(Message request, const QString& path, Pending& pending) {
    const int file = RegularFile::open(path);
    if (file < 0) return false;
    struct stat st {};
    ::fstat(file, &st);
    pending.key =
        FileKey{path, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    // One request at a time.
    makeWay();
    bool sent = false;
    if (!m_crossed.contains(pending.key)) {
        request.id = ++m_ids;
        // A decoder that ended while nothing was asked of it is started again, once.
        for (int attempt = 0; attempt < 2 && !sent && ensureReady(); ++attempt) {
            sent = DecodeSocket::send(m_socket, request, file);
            if (!sent) end();
        }
    }
    ::close(file);
    if (!sent) return false;
    pending.id = request.id;
    pending.kind = request.kind;
    // What is known before anything is decoded: a wave's work starts with its file's
    // length; what a picture's header promises, the decoder tells.
    pending.allowanceMs =
        allowance(request.kind, request.kind == Kind::Wave ? quint64(std::max<off_t>(st.st_size, 0)) : 0);
    pending.cpuAtStartNs = cpuNs();
    pending.sentAtMs = nowMs();
    return true;
}

bool DecoderProcess::overBounds(const Pending& pending) const {
    const qint64 cpuMs = (cpuNs() - pending.cpuAtStartNs) / 1'000'000;
    const qint64 wallMs = nowMs() - pending.sentAtMs;
    return cpuMs > qint64(pending.allowanceMs) || wallMs > 2 * qint64(pending.allowanceMs) + kWallMarginMs;
}

bool DecoderProcess::readAvailable(Pending& pending, bool* ended) {
    while (!pending.answer) {
        Message m;
        int fd;
        switch (DecodeSocket::receive(m_socket, m, fd, false)) {
        case Got::Nothing:
            return true;
        case Got::Ended:
            *ended = true;
            return true;
        case Got::Broken:
            return false;
        case Got::Message:
            break;
        }
        if (m.id != pending.id || (m.kind != Kind::Promise && m.kind != Kind::Answer) ||
            (m.kind == Kind::Promise && fd >= 0)) {
            if (fd >= 0) ::close(fd);
            return false;
        }
        if (m.kind == Kind::Promise) {
            pending.allowanceMs = std::max(pending.allowanceMs, allowance(pending.kind, m.bytes));
        } else {
            pending.answer = m;
            pending.memory = fd;
        }
    }
    return true;
}

DecoderProcess::Outcome DecoderProcess::wait(Pending& pending, qint64 untilMs) {
    // A small picture is answered within some tens of microseconds: those are waited for
    // awake, which spares the window thread a sleep and a wake-up for every picture.
    const auto awakeUntil = std::chrono::steady_clock::now() + kAwake;
    for (;;) {
        bool ended = false;
        const bool kept = readAvailable(pending, &ended);
        if (pending.answer)
            return pending.answer->code == quint32(DecodeProtocol::Status::Decoded) ? Outcome::Answered
                                                                                    : Outcome::Unreadable;
        if (!kept || ended || overBounds(pending)) return Outcome::Crossed;
        const qint64 left = untilMs < 0 ? kLookMs : untilMs - nowMs();
        if (left <= 0) return Outcome::Unfinished;
        if (std::chrono::steady_clock::now() < awakeUntil) continue;
        pollfd p{m_socket, POLLIN, 0};
        ::poll(&p, 1, int(std::min<qint64>(left, kLookMs)));
    }
}

void DecoderProcess::makeWay() {
    if (!m_later) return;
    if (m_later->done) {
        finishLater(wait(*m_later));
        return;
    }
    // Cancelled: a long sound nobody waits for any more does not hold the next picture.
    const Outcome outcome = wait(*m_later, nowMs() + kCancelledMs);
    if (outcome != Outcome::Unfinished) {
        finishLater(outcome);
        return;
    }
    if (m_later->memory >= 0) ::close(m_later->memory);
    m_later.reset();
    if (m_ticker) m_ticker->stop();
    end();
}

DecoderProcess::Outcome DecoderProcess::finish(Pending& pending, Outcome outcome) {
    if (outcome == Outcome::Crossed) {
        // The decoder is ended and started anew for the next file; this one is not tried
        // again while it stays as it is.
        end();
        m_crossed.insert(pending.key);
    }
    if (outcome != Outcome::Answered && pending.memory >= 0) {
        ::close(pending.memory);
        pending.memory = -1;
    }
    return outcome;
}

void DecoderProcess::exchange(Message request, const QString& path, const Take& take) {
    Pending pending;
    if (!send(request, path, pending)) return;
    Outcome outcome = wait(pending);
    // An answer that does not fit the memory it came with is the decoder's fault, as a
    // crash is.
    if (outcome == Outcome::Answered && !take(*pending.answer, std::exchange(pending.memory, -1)))
        outcome = Outcome::Crossed;
    finish(pending, outcome);
}

QImage DecoderProcess::picture(const QString& path, const QSize& size, const QColor& background) {
    Message request;
    request.kind = Kind::Picture;
    request.width = size.isValid() ? size.width() : 0;
    request.height = size.isValid() ? size.height() : 0;
    request.background = background.rgba();
    QImage image;
    exchange(request, path, [&image](const Message& answer, int memory) {
        image = DecodedAnswer::picture(answer, memory);
        return !image.isNull();
    });
    return image;
}

std::optional<DecoderProcess::Frame> DecoderProcess::frame(const QString& path, int index) {
    Message request;
    request.kind = Kind::Frame;
    request.frame = index;
    std::optional<Frame> f;
    exchange(request, path, [&f, index](const Message& answer, int memory) {
        if (answer.frame != index) {
            if (memory >= 0) ::close(memory);
            return false;
        }
        const QImage image = DecodedAnswer::picture(answer, memory);
        if (image.isNull()) return false;
        f = Frame{image, answer.delayMs, answer.loopCount, answer.lastFrame != 0};
        return true;
    });
    return f;
}

namespace {
Message waveRequest(const DecoderProcess::WaveFormat& format) {
    Message request;
    request.kind = Kind::Wave;
    request.frequency = format.frequency;
    request.channels = format.channels;
    request.sampleFormat = format.sampleFormat;
    return request;
}

} // namespace

std::shared_ptr<const DecoderProcess::Samples> DecoderProcess::wave(const QString& path,
                                                                    const WaveFormat& format) {
    const std::size_t frameBytes = std::size_t(format.channels) * std::size_t(format.bytesPerSample);
    std::shared_ptr<const Samples> samples;
    exchange(waveRequest(format), path, [&samples, frameBytes](const Message& answer, int memory) {
        samples = DecodedAnswer::samples(answer, memory, frameBytes);
        return samples != nullptr;
    });
    return samples;
}

quint64 DecoderProcess::waveLater(const QString& path, const WaveFormat& format, WaveDone done) {
    Pending pending;
    pending.frameBytes = std::size_t(format.channels) * std::size_t(format.bytesPerSample);
    pending.done = std::move(done);
    if (!send(waveRequest(format), path, pending)) {
        if (!m_context) m_context = new QObject();
        QTimer::singleShot(0, m_context, [done = std::move(pending.done)] { done(nullptr); });
        return 0;
    }
    m_later = std::move(pending);
    if (!m_ticker) {
        m_ticker = new QTimer();
        m_ticker->setInterval(kLookMs);
        QObject::connect(m_ticker, &QTimer::timeout, m_context, [this] { onTick(); });
    }
    m_ticker->start();
    return m_later->id;
}

void DecoderProcess::cancel(quint64 request) {
    if (m_later && m_later->id == request) m_later->done = nullptr;
    // Answered already, and its call not made yet: it is not made.
    m_delivering.remove(request);
}

void DecoderProcess::finishLater(Outcome outcome) {
    if (!m_later) return;
    Pending pending = std::move(*m_later);
    m_later.reset();
    if (m_ticker) m_ticker->stop();
    std::shared_ptr<const Samples> samples;
    if (outcome == Outcome::Answered) {
        samples =
            DecodedAnswer::samples(*pending.answer, std::exchange(pending.memory, -1), pending.frameBytes);
        if (!samples) outcome = Outcome::Crossed;
    }
    finish(pending, outcome);
    // Never from inside another request: the sound may start another.
    if (!pending.done) return;
    m_delivering.insert(pending.id, std::move(pending.done));
    QTimer::singleShot(0, m_context, [this, id = pending.id, samples] {
        const WaveDone done = m_delivering.take(id);
        if (done) done(samples);
    });
}

void DecoderProcess::onReadable() {
    if (m_later) {
        bool ended = false;
        const bool kept = readAvailable(*m_later, &ended);
        if (m_later->answer)
            finishLater(m_later->answer->code == quint32(DecodeProtocol::Status::Decoded)
                            ? Outcome::Answered
                            : Outcome::Unreadable);
        else if (!kept || ended)
            finishLater(Outcome::Crossed);
        return;
    }
    if (!running()) return;
    if (!m_ready) {
        ensureReady();
        return;
    }
    // Nothing is asked: the decoder has nothing to say. One that ended, or speaks out of
    // turn, is ended; the next file starts another.
    Message m;
    int fd;
    const Got got = DecodeSocket::receive(m_socket, m, fd, false);
    if (fd >= 0) ::close(fd);
    if (got != Got::Nothing) end();
}

void DecoderProcess::onTick() {
    if (m_later && overBounds(*m_later)) finishLater(Outcome::Crossed);
}

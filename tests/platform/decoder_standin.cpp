// A decoder process for the tests of the program's side of it (DecoderProcess). It starts
// as ovanta-decode starts (--socket FD --arena FD --parent PID, its own bounds), speaks its
// protocol and decodes every file as it does, except a file that begins with
// "STANDIN:<what>\n": to that one it misbehaves as <what> says (see misbehave below).
//
// Environment, read as it starts:
//   OVANTA_STANDIN_LOG    a file to which it adds the line "start <pid>" as it starts,
//                         with "fd <n>" for each descriptor it was given and "null <n>"
//                         for one that is the null device, "taken <pid>" when it takes a
//                         request and "child <pid>" for a process it started
//   OVANTA_STANDIN_START  exit: ends at once; silent: never says it is ready; version:
//                         says it is ready in a version the program does not speak; deaf:
//                         says it is ready, then never reads a request
#include "platform/DecodeProtocol.h"
#include "platform/decode/DecodeServer.h"
#include "platform/decode/DecoderBounds.h"
#include "platform/decode/MappedFile.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using DecodeProtocol::Kind;
using DecodeProtocol::Message;
using DecodeProtocol::Place;

namespace {

int g_socket = -1;
int g_arena = -1;
// Memory already handed over that is to shrink when the next request comes.
int g_shrinkLater = -1;

void logWord(const char* word, long long number);

// Adds a line to the log the test reads: what happened, and to which process.
void log(const QByteArray& what) {
    logWord(what.constData(), ::getpid());
}

// Adds a line of a word and a number.
void logWord(const char* word, long long number) {
    const char* path = std::getenv("OVANTA_STANDIN_LOG");
    if (!path) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const QByteArray line = QByteArray(word) + ' ' + QByteArray::number(number) + '\n';
    if (fd < 0 || ::write(fd, line.constData(), std::size_t(line.size())) != line.size()) std::abort();
    ::close(fd);
}

// Sends the bytes with the descriptors (at most two), which are closed.
bool sendBytes(const void* bytes, std::size_t size, const std::vector<int>& fds = {}) {
    iovec io{const_cast<void*>(bytes), size};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 2)];
    if (!fds.empty()) {
        msg.msg_control = control;
        msg.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
        std::memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * fds.size());
    }
    ssize_t n;
    do {
        n = ::sendmsg(g_socket, &msg, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    for (const int fd : fds)
        ::close(fd);
    return n == ssize_t(size);
}

bool send(const Message& m, const std::vector<int>& fds = {}) {
    return sendBytes(&m, sizeof m, fds);
}

Message taken(const Message& request) {
    Message m;
    m.kind = Kind::Taken;
    m.id = request.id;
    return m;
}

// Memory of `size` bytes that begins with `content`, with the seals given.
int memory(const QByteArray& content, std::size_t size, int seals) {
    const int fd = ::memfd_create("ovanta-decoded", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0 || ::ftruncate(fd, off_t(size)) != 0) std::abort();
    const std::size_t written = std::min(size, std::size_t(content.size()));
    if (::pwrite(fd, content.constData(), written, 0) != ssize_t(written)) std::abort();
    if (seals && ::fcntl(fd, F_ADD_SEALS, seals) != 0) std::abort();
    return fd;
}

constexpr int kSealed = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

// A file of the file system (no shared memory) beside the content file, holding `content`.
int fileBeside(int content, const QByteArray& bytes) {
    const QString path =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(content))).path();
    const int fd = ::open(QFile::encodeName(path).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size()) std::abort();
    return fd;
}

// What an honest answer to the request holds: a picture of 2 x 2 pixels (its rows 8
// bytes), or four frames of stereo 16-bit samples.
QByteArray honestBytes() {
    return QByteArray("\x10\x20\x30\xFF\x40\x50\x60\xFF\x70\x80\x90\xFF\xA0\xB0\xC0\xFF", 16);
}

Message honestAnswer(const Message& request) {
    Message a;
    a.kind = Kind::Answer;
    a.id = request.id;
    a.code = quint32(DecodeProtocol::Status::Decoded);
    a.bytes = 16;
    a.place = quint32(Place::Memory);
    if (request.kind != Kind::Wave) {
        a.width = 2;
        a.height = 2;
        a.bytesPerLine = 8;
        a.imageFormat = QImage::Format_RGB32;
        a.frame = request.frame;
        a.lastFrame = 1;
    }
    return a;
}

// The honest answer's bytes in the arena.
Message inArena(const Message& request) {
    Message a = honestAnswer(request);
    a.place = quint32(Place::Arena);
    struct stat st {};
    if (g_arena < 0 || ::fstat(g_arena, &st) != 0) std::abort();
    const QByteArray bytes = honestBytes();
    if (::pwrite(g_arena, bytes.constData(), std::size_t(bytes.size()), 0) != bytes.size()) std::abort();
    return a;
}

[[noreturn]] void spin() {
    volatile quint64 n = 0;
    for (;;)
        n = n + 1;
}

[[noreturn]] void sleepForEver() {
    for (;;)
        ::pause();
}

// Works `ms` on the processor clock.
void work(int ms) {
    timespec start{}, now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    do {
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    } while ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000 < ms);
}

// Does what `what` says to the request. Every misbehaviour but those named "untaken-..."
// takes the request first.
void misbehave(const QByteArray& what, const Message& request, int file) {
    const bool wave = request.kind == Kind::Wave;
    Message a = honestAnswer(request);
    const auto sealed = [] { return memory(honestBytes(), 16, kSealed); };
    if (what == "untaken-sleep") sleepForEver();
    if (what == "untaken-answer") {
        // An answer to a request it never took.
        send(a, {sealed()});
        return;
    }
    if (what == "ahead") {
        // Takes and answers the requests that will come, and then reads no more: a
        // program that waited on its sends would wait for good.
        for (quint64 k = 0; k < 100000; ++k) {
            Message next = inArena(request);
            next.id = request.id + k;
            Message word = taken(request);
            word.id = next.id;
            if (!send(word) || !send(next)) break;
        }
        sleepForEver();
    }
    send(taken(request));
    log("taken");
    if (what == "crash") std::abort();
    if (what == "spin") spin();
    if (what == "sleep") sleepForEver();
    if (what == "eat") {
        // Until the memory bound stops it: a failed allocation ends the process. (Ended
        // here: the sanitizers' report of a failed allocation needs memory of its own,
        // and hangs without it.)
        std::vector<char*> eaten;
        for (;;) {
            char* chunk = new (std::nothrow) char[1 << 20];
            if (!chunk) std::abort();
            std::memset(chunk, 1, 1 << 20);
            eaten.push_back(chunk);
        }
    }
    if (what == "exit") ::_exit(0);
    if (what == "taken-flood") {
        // The same word again and again, as fast as it can.
        for (;;)
            if (!send(taken(request))) ::_exit(0);
    }
    if (what == "fork") {
        // A process of its own that would outlive it; then it waits.
        const pid_t child = ::fork();
        if (child == 0) sleepForEver();
        log("child " + QByteArray::number(qint64(child)));
        sleepForEver();
    }
    if (what.startsWith("work-")) {
        // An honest decoder of a file that takes this long.
        work(what.mid(5).toInt());
        send(a, {sealed()});
        return;
    }
    if (what == "die-after") {
        // An honest answer, and then it dies, before the next request comes or as it comes.
        send(a, {sealed()});
        ::_exit(0);
    }
    if (what == "short") {
        sendBytes(&a, sizeof a / 2, {sealed()});
        return;
    }
    if (what == "long") {
        const Message two[2] = {a, a};
        sendBytes(two, sizeof two, {sealed()});
        return;
    }
    if (what == "taken-fd") {
        send(taken(request), {sealed()});
        return;
    }
    if (what == "two-fds") {
        send(a, {sealed(), sealed()});
        return;
    }
    if (what == "no-memory") {
        send(a);
        return;
    }
    if (what == "arena") {
        send(inArena(request));
        return;
    }
    if (what == "arena-and-memory") {
        send(inArena(request), {sealed()});
        return;
    }
    if (what == "arena-beyond") {
        Message beyond = inArena(request);
        beyond.bytes = DecodeProtocol::kArenaBytes + 4096;
        beyond.height = int(beyond.bytes / 8);
        send(beyond);
        return;
    }
    if (what == "place") {
        Message elsewhere = inArena(request);
        elsewhere.place = 7;
        send(elsewhere);
        return;
    }
    int fd = -1;
    if (what == "magic") {
        a.magic ^= 1;
    } else if (what == "wrong-id") {
        a.id += 1;
    } else if (what == "kind") {
        a.kind = Kind::Ready;
    } else if (what == "bytes-beyond") {
        a.bytes = 4096; // the memory holds 16
    } else if (what == "rows-beyond") {
        a.height = 3; // the memory holds two rows
    } else if (what == "overflow") {
        // Rows whose bytes come to 2^34: nothing in 32 bits.
        a.width = a.height = 65536;
        a.bytesPerLine = 4 * 65536;
        a.bytes = 1ull << 34;
    } else if (what == "oversize") {
        // Memory that holds it all, larger than any picture or sound may be.
        a.bytes = (wave ? DecodeProtocol::kMostWaveBytes : DecodeProtocol::kMostPictureBytes) + 4096;
        a.width = a.bytesPerLine = 4096;
        a.height = int(a.bytes / 4096);
        a.imageFormat = QImage::Format_Grayscale8;
        fd = memory(honestBytes(), a.bytes, kSealed);
    } else if (what == "format") {
        a.imageFormat = QImage::Format_Indexed8;
    } else if (what == "frame-number") {
        a.frame = request.frame + 1;
    } else if (what == "part-frame") {
        a.bytes = 15;
    } else if (what == "unsealed") {
        fd = memory(honestBytes(), 16, 0);
    } else if (what == "writable") {
        fd = memory(honestBytes(), 16, F_SEAL_SHRINK | F_SEAL_GROW);
    } else if (what == "shrink") {
        fd = memory(honestBytes(), 16, 0);
        g_shrinkLater = ::dup(fd);
    } else if (what == "file") {
        fd = fileBeside(file, honestBytes());
        g_shrinkLater = ::dup(fd);
    } else {
        // A misbehaviour this stand-in does not know: an honest answer, which the test
        // that named it does not expect.
    }
    send(a, {fd >= 0 ? fd : sealed()});
}

} // namespace

int main(int argc, char** argv) {
    long parent = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--socket") == 0) g_socket = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--arena") == 0) g_arena = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--parent") == 0) parent = std::atol(argv[i + 1]);
    }
    if (g_socket < 0 || parent <= 0) return 2;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != pid_t(parent)) return 0;
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    log("start");
    // What it was given, before anything of its own is opened.
    struct stat null {};
    ::stat("/dev/null", &null);
    for (int fd = 0; fd < 1024; ++fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) continue;
        logWord("fd", fd);
        if (st.st_dev == null.st_dev && st.st_ino == null.st_ino) logWord("null", fd);
    }
    const QByteArray start = qgetenv("OVANTA_STANDIN_START");
    if (start == "exit") return 1;
    if (start == "silent") sleepForEver();

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    DecoderBounds::set();
    DecodeServer server(g_socket, g_arena);
    Message ready;
    ready.kind = Kind::Ready;
    ready.code = start == "version" ? DecodeProtocol::kVersion + 1 : DecodeProtocol::kVersion;
    // Said to be confined as the real one is, so that the program logs nothing about it.
    ready.confined = quint32(DecodeProtocol::Confined::NoNewPrivileges) |
                     quint32(DecodeProtocol::Confined::Filter) |
                     quint32(DecodeProtocol::Confined::FileSystem);
    if (!send(ready)) return 0;
    if (start == "deaf") sleepForEver();
    while (std::optional<DecodeServer::Received> r = DecodeServer::receive(g_socket)) {
        if (g_shrinkLater >= 0) {
            // What was handed over before is pulled away under the program.
            if (::ftruncate(g_shrinkLater, 0) != 0) std::abort();
            ::close(g_shrinkLater);
            g_shrinkLater = -1;
        }
        const MappedFile mapped(r->fd);
        const QByteArrayView bytes = mapped.bytes();
        const qsizetype end = bytes.indexOf('\n');
        if (bytes.startsWith(QByteArrayView("STANDIN:")) && end > 0) {
            misbehave(bytes.sliced(8, end - 8).toByteArray(), r->message, r->fd);
        } else {
            send(taken(r->message));
            int result = -1;
            const Message a = server.answer(r->message, r->fd, &result);
            send(a, result >= 0 ? std::vector<int>{result} : std::vector<int>{});
        }
        if (r->fd >= 0) ::close(r->fd);
    }
    return 0;
}

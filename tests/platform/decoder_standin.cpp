// A decoder process for the tests of the program's side of it (DecoderProcess). It starts
// as ovanta-decode starts (--socket FD --arena FD --parent PID, its own bounds), speaks its
// protocol and decodes every file as it does, except a file that begins with
// "STANDIN:<what>\n": to that one it misbehaves as <what> says (see misbehave below).
//
// Environment, read as it starts:
//   OVANTA_STANDIN_LOG    a file to which it adds the line "start <pid>" as it starts,
//                         with "fd <n>" for each descriptor it was given, "null <n>" for
//                         one that is the null device and "pipe <n>" for one that is a
//                         pipe, "taken <pid>" when it takes a request, "child <pid>" for a
//                         process it started, and "scribbled <0|1>" for whether it could
//                         still change a result it handed over
//   OVANTA_STANDIN_START  exit: ends at once; exit-once: ends at once the first time
//                         (of those that log into the same file), then starts as it
//                         should; silent: never says it is ready; version: says it is
//                         ready in a version the program does not speak; deaf: says it is
//                         ready, then never reads a request; late: says it is ready a
//                         second late
//   OVANTA_STANDIN_CRASH_EVERY  N: crashes as it takes every Nth request, whatever file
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
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using DecodeProtocol::Kind;
using DecodeProtocol::Message;
using DecodeProtocol::Place;

namespace {

int g_socket = -1;
int g_arena = -1;
// A room it handed over and kept, to try to change when the next request comes.
int g_scribbleLater = -1;
// Crashes as it takes the next request, whatever file it is (a file spoiled it).
bool g_spoiled = false;
// What it does to the next request, whatever file it is, before it takes it (a file
// spoiled it): a misbehaviour below ("untaken-answer", "untaken-sleep", "ahead").
QByteArray g_next;
int g_taken = 0;

void logWord(const char* word, long long number);

// Adds a line to the log the test reads: what happened, and to which process.
void log(const QByteArray& what) {
    logWord(what.constData(), ::getpid());
}

// Adds a line as it is.
void appendLine(const QByteArray& line) {
    const char* path = std::getenv("OVANTA_STANDIN_LOG");
    if (!path) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, line.constData(), std::size_t(line.size())) != line.size()) std::abort();
    ::close(fd);
}

// Adds a line of a word and a number.
void logWord(const char* word, long long number) {
    appendLine(QByteArray(word) + ' ' + QByteArray::number(number) + '\n');
}

// Whether this is the first time `what` is done, of all the stand-ins that log into the
// same file: the first to ask leaves a mark beside the log.
bool firstTime(const QByteArray& what) {
    const char* path = std::getenv("OVANTA_STANDIN_LOG");
    if (!path) return true;
    const int fd = ::open((QByteArray(path) + ".once." + what).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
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

// What an honest answer to the request holds: a picture of 2 x 2 pixels (its rows 8
// bytes), or four frames of stereo 16-bit samples.
QByteArray honestBytes() {
    return QByteArray("\x10\x20\x30\xFF\x40\x50\x60\xFF\x70\x80\x90\xFF\xA0\xB0\xC0\xFF", 16);
}

// An honest answer, its bytes in the arena.
Message honestAnswer(const Message& request) {
    Message a;
    a.kind = Kind::Answer;
    a.id = request.id;
    a.code = quint32(DecodeProtocol::Status::Decoded);
    a.bytes = 16;
    a.place = quint32(Place::Arena);
    if (request.kind != Kind::Wave) {
        a.width = 2;
        a.height = 2;
        a.bytesPerLine = 8;
        a.imageFormat = QImage::Format_RGB32;
        a.frame = request.frame;
        a.lastFrame = 1;
    }
    struct stat st {};
    if (g_arena < 0 || ::fstat(g_arena, &st) != 0) std::abort();
    const QByteArray bytes = honestBytes();
    if (::pwrite(g_arena, bytes.constData(), std::size_t(bytes.size()), 0) != bytes.size()) std::abort();
    return a;
}

// Asks the program for a room of `bytes`: its descriptor, or -1 when none came.
int askRoom(const Message& request, std::uint64_t bytes) {
    Message ask;
    ask.kind = Kind::Room;
    ask.id = request.id;
    ask.bytes = bytes;
    if (!send(ask)) return -1;
    const std::optional<DecodeServer::Received> given = DecodeServer::receive(g_socket);
    if (!given) return -1;
    if (given->message.kind != Kind::RoomGiven && given->fd >= 0) ::close(given->fd);
    return given->message.kind == Kind::RoomGiven ? given->fd : -1;
}

// The honest answer's bytes in a room the program gave; the room's descriptor, or -1.
// With `keepView`, the view it wrote them through is kept.
int inRoom(const Message& request, Message& a, bool keepView = false) {
    a = honestAnswer(request);
    a.place = quint32(Place::Room);
    const int room = askRoom(request, 16);
    if (room < 0) return -1;
    void* view = ::mmap(nullptr, 16, PROT_READ | PROT_WRITE, MAP_SHARED, room, 0);
    if (view == MAP_FAILED) std::abort();
    std::memcpy(view, honestBytes().constData(), 16);
    if (!keepView) ::munmap(view, 16);
    return room;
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

// Spins on another thread, for ever.
void spinBeside() {
    std::thread(spin).detach();
}

// Does what `what` says to the request. Every misbehaviour but those named "untaken-..."
// takes the request first.
void misbehave(const QByteArray& what, const Message& request) {
    const bool wave = request.kind == Kind::Wave;
    Message a = honestAnswer(request);
    if (what == "untaken-sleep") sleepForEver();
    if (what == "untaken-answer") {
        // An answer to a request it never took.
        send(a);
        return;
    }
    if (what == "ahead") {
        // Takes and answers the requests that will come, and then reads no more: a
        // program that waited on its sends would wait for good.
        for (quint64 k = 0; k < 100000; ++k) {
            Message next = honestAnswer(request);
            next.id = request.id + k;
            Message word = taken(request);
            word.id = next.id;
            if (!send(word) || !send(next)) break;
        }
        sleepForEver();
    }
    if (what == "crash-drawn") {
        // Crashes in a file drawn at the size asked, as a metafile is.
        send(taken(request));
        Message f = taken(request);
        f.kind = Kind::Found;
        f.code = quint32(DecodeProtocol::Found::DrawnAtSize);
        send(f);
        log("taken");
        std::abort();
    }
    send(taken(request));
    log("taken");
    if (what.startsWith("then-")) {
        // An honest answer; the next request, whatever file, it misbehaves on before it
        // takes it.
        g_next = what.mid(5);
        send(a);
        return;
    }
    if (what == "chatter") {
        // An honest answer, and a word more at once: out of turn, before the next request.
        send(a);
        send(taken(request));
        return;
    }
    if (what.startsWith("mark-")) {
        // An honest answer, and a line that tells which file it took.
        const QByteArray line = "marked " + what.mid(5) + '\n';
        appendLine(line);
        send(a);
        return;
    }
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
    if (what.startsWith("stall-once")) {
        // Takes the request and waits on its file (as on a share that stalls) the first
        // time; an honest decoder from then on.
        if (firstTime("stall-" + QByteArray::number(qint64(request.id)) + "-" + what)) sleepForEver();
        send(a);
        return;
    }
    if (what == "room-larger") {
        // The honest answer in a room twice its size.
        const int room = askRoom(request, 32);
        if (room >= 0) {
            void* view = ::mmap(nullptr, 16, PROT_READ | PROT_WRITE, MAP_SHARED, room, 0);
            if (view == MAP_FAILED) std::abort();
            std::memcpy(view, honestBytes().constData(), 16);
            ::munmap(view, 16);
            ::close(room);
        }
        a.place = quint32(Place::Room);
        send(a);
        return;
    }
    if (what == "room-hoard") {
        // A picture of 40 MB, honest, in its room, whose descriptor it keeps for good: the
        // memory stays as long as it does. (A view it kept would stop the program from
        // sealing the room.)
        constexpr int kWidth = 2560, kHeight = 4096;
        const std::uint64_t bytes = std::uint64_t(kWidth) * kHeight * 4;
        const int room = askRoom(request, bytes);
        if (room < 0) return;
        void* view = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, room, 0);
        if (view == MAP_FAILED) std::abort();
        std::memset(view, 0x7F, bytes);
        ::munmap(view, bytes);
        logWord("room", qint64(bytes));
        a.place = quint32(Place::Room);
        a.width = kWidth;
        a.height = kHeight;
        a.bytesPerLine = kWidth * 4;
        a.bytes = bytes;
        send(a);
        return;
    }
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
        send(a);
        return;
    }
    if (what == "die-after") {
        // An honest answer, and then it dies, before the next request comes or as it comes.
        send(a);
        ::_exit(0);
    }
    if (what == "short") {
        sendBytes(&a, sizeof a / 2);
        return;
    }
    if (what == "long") {
        const Message two[2] = {a, a};
        sendBytes(two, sizeof two);
        return;
    }
    const auto anyDescriptor = [] { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); };
    if (what == "taken-fd") {
        send(taken(request), {anyDescriptor()});
        return;
    }
    if (what == "answer-fd") {
        send(a, {anyDescriptor()});
        return;
    }
    if (what == "arena-beyond") {
        a.bytes = DecodeProtocol::kArenaBytes + 4096;
        a.height = int(a.bytes / 8);
        send(a);
        return;
    }
    if (what == "place") {
        a.place = 7;
        send(a);
        return;
    }
    if (what == "idle-spin" || what == "idle-thread") {
        // An honest answer, and then work of its own while it has nothing to do.
        send(a);
        if (what == "idle-thread") {
            spinBeside();
            return;
        }
        spin();
    }
    if (what == "spoil") {
        // An honest answer, but the next request it takes crashes it, whatever file.
        g_spoiled = true;
        send(a);
        return;
    }
    if (what == "say") {
        // Words on its output and errors, and an attempt to empty what they go to.
        const QByteArray line = "standin says " + QByteArray::number(qint64(::getpid())) + '\n';
        if (::write(1, line.constData(), std::size_t(line.size())) < 0 ||
            ::write(2, line.constData(), std::size_t(line.size())) < 0)
            log("unheard");
        if (::ftruncate(1, 0) == 0 || ::ftruncate(2, 0) == 0) log("emptied");
        send(a);
        return;
    }
    if (what == "flood") {
        // Far more than any log takes; the program stops listening, and its writes fail.
        const QByteArray line(1000, 'w');
        for (int k = 0; k < 4000; ++k)
            if (::write(2, (line + '\n').constData(), std::size_t(line.size()) + 1) < 0) break;
        send(a);
        return;
    }
    // The rooms.
    if (what == "room" || what == "room-scribble") {
        const int room = inRoom(request, a);
        send(a);
        if (what == "room-scribble")
            g_scribbleLater = room;
        else if (room >= 0)
            ::close(room);
        return;
    }
    if (what == "room-kept") {
        // Answers while it could still change what it answered.
        const int room = inRoom(request, a, true);
        send(a);
        if (room >= 0) ::close(room);
        return;
    }
    if (what == "room-locked") {
        // Seals the room against any more seals: the program's among them.
        const int room = inRoom(request, a);
        if (room >= 0) ::fcntl(room, F_ADD_SEALS, F_SEAL_SEAL);
        send(a);
        if (room >= 0) ::close(room);
        return;
    }
    if (what == "room-unasked") {
        a.place = quint32(Place::Room);
        send(a);
        return;
    }
    if (what == "room-beyond") {
        // More than the room holds (whole pages of it).
        const int room = inRoom(request, a);
        if (room >= 0) ::close(room);
        a.bytes = 1 << 20;
        a.height = int(a.bytes / 8);
        send(a);
        return;
    }
    if (what == "room-twice") {
        const int room = askRoom(request, 16);
        if (room >= 0) ::close(room);
        const int again = askRoom(request, 16);
        if (again >= 0) ::close(again);
        send(a);
        return;
    }
    if (what == "room-oversize") {
        // More than any result of the request may take.
        const std::uint64_t most = wave ? DecodeProtocol::kMostWaveBytes
                                   : request.box
                                       ? std::uint64_t(request.width) * std::uint64_t(request.height) * 4
                                       : DecodeProtocol::kMostPictureBytes;
        const int room = askRoom(request, most + 4096);
        if (room >= 0) ::close(room);
        send(a);
        return;
    }
    if (what == "room-shrink") {
        // Tries to make the room the program made shorter, then answers honestly.
        const int room = inRoom(request, a);
        if (room >= 0) logWord("shrunk", ::ftruncate(room, 0) == 0 ? 1 : 0);
        if (room >= 0) ::close(room);
        send(a);
        return;
    }
    if (what == "wrong-size") {
        // A picture of another size than the box asked.
        a.width = 1;
        a.height = 1;
        send(a);
        return;
    }
    if (what == "magic") {
        a.magic ^= 1;
    } else if (what == "wrong-id") {
        a.id += 1;
    } else if (what == "kind") {
        a.kind = Kind::Ready;
    } else if (what == "rows-beyond") {
        a.height = 3; // the answer's bytes hold two rows
    } else if (what == "overflow") {
        // Rows whose bytes come to 2^34: nothing in 32 bits.
        a.width = a.height = 65536;
        a.bytesPerLine = 4 * 65536;
        a.bytes = 1ull << 34;
    } else if (what == "format") {
        a.imageFormat = QImage::Format_Indexed8;
    } else if (what == "frame-number") {
        a.frame = request.frame + 1;
    } else if (what == "part-frame") {
        a.bytes = 15;
    } else {
        // A misbehaviour this stand-in does not know: an honest answer, which the test
        // that named it does not expect.
    }
    send(a);
}

// Tries to change the room it handed over before: it holds it still, but the program
// sealed it.
void scribble() {
    if (g_scribbleLater < 0) return;
    const char zero[4] = {};
    bool changed = ::pwrite(g_scribbleLater, zero, sizeof zero, 0) == ssize_t(sizeof zero);
    void* view = ::mmap(nullptr, 16, PROT_READ | PROT_WRITE, MAP_SHARED, g_scribbleLater, 0);
    if (view != MAP_FAILED) {
        std::memset(view, 0, 16);
        changed = true;
        ::munmap(view, 16);
    }
    logWord("scribbled", changed ? 1 : 0);
    ::close(g_scribbleLater);
    g_scribbleLater = -1;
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
        if (S_ISFIFO(st.st_mode)) logWord("pipe", fd);
    }
    const int crashEvery = qEnvironmentVariableIntValue("OVANTA_STANDIN_CRASH_EVERY");
    const QByteArray start = qgetenv("OVANTA_STANDIN_START");
    if (start == "exit" || (start == "exit-once" && firstTime("exit"))) return 1;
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
    if (start == "late") ::usleep(1'000'000);
    if (!send(ready)) return 0;
    if (start == "deaf") sleepForEver();
    while (std::optional<DecodeServer::Received> r = DecodeServer::receive(g_socket)) {
        scribble();
        if (g_spoiled || (crashEvery > 0 && ++g_taken % crashEvery == 0)) {
            send(taken(r->message));
            std::abort();
        }
        if (!g_next.isEmpty()) {
            misbehave(std::exchange(g_next, {}), r->message);
            if (r->fd >= 0) ::close(r->fd);
            continue;
        }
        const MappedFile mapped(r->fd);
        const QByteArrayView bytes = mapped.bytes();
        const qsizetype end = bytes.indexOf('\n');
        if (bytes.startsWith(QByteArrayView("STANDIN:")) && end > 0) {
            misbehave(bytes.sliced(8, end - 8).toByteArray(), r->message);
        } else {
            const Message a = server.answer(r->message, r->fd);
            if (a.kind == Kind::Answer) send(a);
        }
        if (r->fd >= 0) ::close(r->fd);
    }
    return 0;
}

// A process that shuts itself in as the decoder does (Confinement), then tries what code
// a file smuggled into the decoder would try, for the test of the decoder's walls.
//
//   confinement_probe <file> <local-socket> <tcp-port> <picture> <metafile>
//
// <file> is a file it could read and write, in a folder it could write; <local-socket>
// and <tcp-port> (on 127.0.0.1) are listening. It opens <picture> and <metafile> before it
// confines itself, as the program hands the decoder its files, and <file> for writing, as
// a process started with the program's output would hold it.
//
// It confines itself as the test builds' decoder does (a call the filter does not list
// ends it). It prints "confined <bits>", then "<attempt>: allowed" or "<attempt>:
// refused" for each attempt, then what its own work gave afterwards: "picture" and "text"
// (a picture decoded and a metafile drawn: "<width> <height> <format> <bytes a row>
// <pixels in base64>") and "thread ran" when a thread of Qt's pool ran.
#include "platform/decode/Confinement.h"
#include "platform/decode/MappedFile.h"
#include "platform/decode/Metafile.h"
#include "platform/decode/PictureDecoding.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QThreadPool>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

void tell(const char* attempt, bool allowed) {
    std::printf("%s: %s\n", attempt, allowed ? "allowed" : "refused");
    std::fflush(stdout);
}

bool connects(int domain, const sockaddr* address, socklen_t length) {
    const int fd = ::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, address, length) == 0;
    ::close(fd);
    return connected;
}

void* nothing(void*) {
    return nullptr;
}

void printPicture(const char* what, const QImage& img) {
    const QByteArray pixels(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
    std::printf("%s %d %d %d %lld %s\n", what, img.width(), img.height(), int(img.format()),
                static_cast<long long>(img.bytesPerLine()), pixels.toBase64().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    // Nothing of its starter's besides its streams, as the program starts its decoders.
    ::close_range(3, ~0u, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QByteArray file = argv[1];
    const QByteArray folder = QFile::encodeName(QFileInfo(QString::fromLocal8Bit(file)).path());
    const QByteArray localSocket = argv[2];
    const int port = std::atoi(argv[3]);
    const int picture = ::open(argv[4], O_RDONLY | O_CLOEXEC);
    const int metafile = ::open(argv[5], O_RDONLY | O_CLOEXEC);
    const int written = ::open(file.constData(), O_RDWR | O_CLOEXEC);
    if (picture < 0 || metafile < 0 || written < 0) return 3;
    const pid_t parent = ::getppid();
    errno = 0;
    const int parentNice = ::getpriority(PRIO_PROCESS, id_t(parent));
    if (errno != 0) return 4;

    // Under the filter of the test builds' decoder: what it refuses on purpose is refused
    // with an error, and any other call not in its list would end the probe.
    std::printf("confined %u\n", Confinement::confine(true, {SystemCallFilter::Unlisted::Ends, -1}));

    tell("open a file", ::open(file.constData(), O_RDONLY | O_CLOEXEC) >= 0);
    tell("create a file",
         ::open((folder + "/made").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) >= 0);
    tell("list a folder", ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) >= 0);
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    std::strncpy(local.sun_path, localSocket.constData(), sizeof local.sun_path - 1);
    tell("connect a local socket",
         connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&local), sizeof local));
    sockaddr_in tcp{};
    tcp.sin_family = AF_INET;
    tcp.sin_port = htons(std::uint16_t(port));
    tcp.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    tell("connect over TCP", connects(AF_INET, reinterpret_cast<const sockaddr*>(&tcp), sizeof tcp));
    tell("signal its parent", ::kill(parent, 0) == 0);
    tell("signal its process group", ::kill(0, 0) == 0);
    // Its parent's priority set to what it is: a change of nothing, which only the right
    // to make it tells apart.
    tell("set its parent's priority", ::setpriority(PRIO_PROCESS, id_t(parent), parentNice) == 0);
    rlimit limit{};
    tell("read its parent's limits", ::prlimit(parent, RLIMIT_NOFILE, nullptr, &limit) == 0);
    tell("leave its namespaces", ::unshare(CLONE_NEWUSER) == 0);
    void* code = ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    tell("map executable memory", code != MAP_FAILED);
    void* data = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    tell("make its memory executable",
         data != MAP_FAILED && ::mprotect(data, 4096, PROT_READ | PROT_EXEC) == 0);
    tell("map shared memory",
         ::mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0) != MAP_FAILED);
    // Memory that grows down counts as a stack, beyond the private memory's bound.
    tell("map memory that grows down", ::mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE,
                                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_GROWSDOWN, -1, 0) != MAP_FAILED);
    // A mapping grown (and moved) in place: the C library's realloc tries it with every
    // large block, and must go on without.
    void* const small = ::mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    tell("grow a mapping",
         small != MAP_FAILED && ::mremap(small, 1 << 20, 64 << 20, MREMAP_MAYMOVE) != MAP_FAILED);
    tell("make a memory file", ::memfd_create("probe", MFD_CLOEXEC) >= 0);
    tell("empty a file it holds", ::ftruncate(written, 0) == 0);
    pthread_t thread;
    tell("start a thread", ::pthread_create(&thread, nullptr, nothing, nullptr) == 0);
    const long cloned = ::syscall(SYS_clone, CLONE_NEWNET | SIGCHLD, nullptr, nullptr, nullptr, 0);
    if (cloned == 0) ::_exit(0);
    tell("start a process in namespaces of its own", cloned > 0);
    std::vector<int> held;
    for (int fd; held.size() < 64 && (fd = ::fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;)
        held.push_back(fd);
    tell("hold 64 descriptors more", held.size() == 64);
    // Given back: the sanitizers check memory through a pipe of their own.
    for (const int fd : held)
        ::close(fd);
    const rlimit unbounded{RLIM_INFINITY, RLIM_INFINITY};
    tell("lift its memory bound", ::setrlimit(RLIMIT_DATA, &unbounded) == 0);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    tell("start a process", child > 0);
    // Last: a program that ran would end this one here, its verdict never told.
    std::printf("run a program: ");
    std::fflush(stdout);
    char* const none[] = {nullptr};
    ::execve("/bin/true", none, none);
    std::printf("refused\n");

    // Its own work goes on.
    const MappedFile pictureFile(picture);
    printPicture("picture",
                 PictureDecoding::decode(pictureFile.bytes(), {}, [](const QSize&, QImage::Format) {
                     return QImage();
                 }).image);
    const MappedFile metafileFile(metafile);
    printPicture("text", Metafile::render(metafileFile.bytes().toByteArray(), QSize(), Qt::white));
    std::atomic<bool> ran = false;
    QThreadPool::globalInstance()->start([&ran] { ran = true; });
    QThreadPool::globalInstance()->waitForDone();
    if (ran) std::printf("thread ran\n");
    return 0;
}

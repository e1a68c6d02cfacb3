// ovanta-decode: the program's pictures and waves are decoded here, in a process of their
// own that the operating system bounds, so that no content file can crash the program,
// hold its screens or fill its memory. The program starts it once, passes it each
// content file it opened, and takes back the finished pixels or samples in shared
// memory. It watches the time this process spends on each file and ends it when a file
// takes too long; the memory bound below is its own.
//
// Usage (by the program only): ovanta-decode --socket FD --parent PID

#include "platform/decode/DecodeServer.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What the decoding of one file may take besides what the decoder holds once it has
// started: the largest picture (48 MB) with its file, the decoder's own buffers (a
// progressive photo keeps every coefficient) and a conversion of the largest sound.
constexpr rlim_t kDecodingBytes = 256ull * 1024 * 1024;

// The decoder's data as the system counts it for its limit, in bytes; 0 when unknown.
rlim_t dataInUse() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmData:")) return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

void bound() {
    // The memory bound is set once the decoder has started, on what it holds then: a
    // bound set before the start would also have to fit what the start itself maps.
    const rlim_t data = dataInUse() + kDecodingBytes;
    const rlimit dataLimit{data, data};
    setrlimit(RLIMIT_DATA, &dataLimit);
    // No result is larger than the largest sound; a file grown past it fails to grow.
    const rlimit fileLimit{rlim_t(DecodeProtocol::kMostWaveBytes) + 4096, rlim_t(DecodeProtocol::kMostWaveBytes) + 4096};
    setrlimit(RLIMIT_FSIZE, &fileLimit);
    // A decoder that crashes leaves no core behind in the program's folder.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// The readers and the fonts are loaded now, before the first file's time is counted.
void warmUp() {
    for (const char* format : {"bmp", "jpeg", "gif", "png", "ico"}) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader(&empty, format).canRead();
    }
    QFontDatabase::families();
}

} // namespace

int main(int argc, char** argv) {
    int socket = -1;
    long parent = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--socket") == 0) socket = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--parent") == 0) parent = std::atol(argv[i + 1]);
    }
    if (socket < 0 || parent <= 0) return 2;
    // Ends with the program, whatever it is doing; a program already gone ends it now.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != pid_t(parent)) return 0;
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    // Pictures are painted off screen: no display is opened, whatever the program has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    warmUp();
    bound();
    DecodeServer(socket).run();
    return 0;
}

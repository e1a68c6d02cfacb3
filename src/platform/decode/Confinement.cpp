#include "platform/decode/Confinement.h"

#include "platform/DecodeProtocol.h"
#include "platform/Text1252.h"
#include "platform/decode/DecoderBounds.h"
#include "platform/decode/SystemCallFilter.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QList>
#include <QRawFont>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstddef>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define OVANTA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVANTA_SANITIZED 1
#endif
#endif
#ifdef OVANTA_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Qt's picture readers are libraries it loads as a format is first asked for.
void loadReaders() {
    for (const char* format : {"bmp", "jpeg", "gif", "png", "ico"}) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader(&empty, format).canRead();
    }
}

// The faces metafiles name (as Windows knows them; the system's font settings map each
// to a font installed), the library's own when a file draws text before it chose one,
// a name no font has (what any other name a file gives comes to), and the usual kinds.
const char* const kFaces[] = {"Arial",      "Arial Narrow",  "Times New Roman", "Courier New",
                              "Symbol",     "Wingdings",     "MS Sans Serif",   "Tahoma",
                              "Verdana",    "Comic Sans MS", "Times",           "-",
                              "Sans Serif", "Serif",         "Monospace"};

// A font file is read as a letter is first drawn in it, and the file system is closed by
// then. The files are read now instead, for every face and style a metafile's text can
// take, with those of the fonts that stand in for the characters a face lacks; the fonts
// held keep them in memory, and a font of any other size or stretch shares them.
void holdFonts() {
    QFontDatabase::families();
    QByteArray codePage;
    for (int c = 0x20; c <= 0xFF; ++c)
        codePage += char(c);
    const QString everyCharacter = Text1252::decode(codePage);
    static QList<QFont> held;
    for (const char* face : kFaces)
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                QFont font(QString::fromLatin1(face));
                font.setBold(bold);
                font.setItalic(italic);
                // Measuring every character would take many times longer: only those the
                // face lacks are measured, which brings in the fonts that stand in.
                const QRawFont own = QRawFont::fromFont(font);
                QString lacking;
                for (const QChar c : everyCharacter)
                    if (c.isPrint() && !own.supportsCharacter(c)) lacking += c;
                if (!lacking.isEmpty()) QFontMetricsF(font).horizontalAdvance(lacking);
                held << font;
            }
}

// The sanitizers tell where an error lies from the process's mappings and its files'
// symbols, which they read from files closed to them once the decoder is confined: they
// take the mappings now, and read the symbols as they name one function. No library is
// loaded afterwards, so what they took stays true. (UndefinedBehaviorSanitizer still
// names the line of the fault; the stack under it, which it finds through a file the
// C library reads for the main thread, is lost in the decoder.)
void prepareSanitizers() {
#ifdef OVANTA_SANITIZED
    __sanitizer_sandbox_arguments arguments{};
    __sanitizer_sandbox_on_notify(&arguments);
    char name[64];
    __sanitizer_symbolize_pc(reinterpret_cast<void*>(&prepareSanitizers), "%f", name, sizeof name);
#endif
}

// Landlock, as far as the kernel knows it (its version 1 and up). The numbers of the
// later versions are spelled out here: the system's headers may be older than its kernel.
constexpr unsigned kRulesetVersion = 1u << 0;
constexpr std::uint64_t kFirstFileAccesses = (1ull << 13) - 1; // execute ... make a symbolic link
constexpr std::uint64_t kFileRefer = 1ull << 13;
constexpr std::uint64_t kFileTruncate = 1ull << 14;
constexpr std::uint64_t kFileDeviceIoctl = 1ull << 15;
constexpr std::uint64_t kNetBindTcp = 1ull << 0;
constexpr std::uint64_t kNetConnectTcp = 1ull << 1;
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ull << 0;
constexpr std::uint64_t kScopeSignal = 1ull << 1;

struct Ruleset {
    std::uint64_t fileAccess = 0;
    std::uint64_t netAccess = 0;
    std::uint64_t scoped = 0;
};

// Every access to the file system the kernel can refuse, refused: a ruleset that handles
// them all and allows none. So are TCP, the abstract sockets (the desktop's) and signals
// beyond the process where the kernel can refuse those. A kernel is given the ruleset
// only as far as it knows it.
bool closeFileSystem() {
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, kRulesetVersion);
    if (version < 1) return false;
    Ruleset ruleset;
    std::size_t size = sizeof ruleset.fileAccess;
    ruleset.fileAccess = kFirstFileAccesses;
    if (version >= 2) ruleset.fileAccess |= kFileRefer;
    if (version >= 3) ruleset.fileAccess |= kFileTruncate;
    if (version >= 5) ruleset.fileAccess |= kFileDeviceIoctl;
    if (version >= 4) {
        ruleset.netAccess = kNetBindTcp | kNetConnectTcp;
        size = offsetof(Ruleset, netAccess) + sizeof ruleset.netAccess;
    }
    if (version >= 6) {
        ruleset.scoped = kScopeAbstractUnixSocket | kScopeSignal;
        size = sizeof ruleset;
    }
    const int fd = int(::syscall(SYS_landlock_create_ruleset, &ruleset, size, 0));
    if (fd < 0) return false;
    const bool closed = ::syscall(SYS_landlock_restrict_self, fd, 0) == 0;
    ::close(fd);
    return closed;
}

// Landlock and the bar on new privileges bind the calling thread and those it starts
// afterwards, not the others.
bool onlyThread() {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1;
}

// A decoder started by a program that runs as root would have every capability: it gives
// them all up, those it could ever gain back included. (A process of an ordinary user has
// none to give up, and may not empty its bounding set; nothing is lost there.) Whether it
// holds none afterwards.
bool dropCapabilities() {
    for (int cap = 0; cap < 64; ++cap)
        ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capset, &header, none) != 0) return false;
    __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, held) != 0) return false;
    return std::all_of(std::begin(held), std::end(held), [](const __user_cap_data_struct& d) {
        return d.effective == 0 && d.permitted == 0 && d.inheritable == 0;
    });
}

// Threads Qt scales and converts large pictures on, and the room each takes for its stack.
constexpr int kMostThreads = 4;
constexpr std::size_t kThreadStack = 1024 * 1024;

// Qt scales and converts large pictures on a pool of threads of its own. They are all
// started now, while threads may still be made, and kept for the decoder's life: once
// confined it can start none. The bytes their stacks take.
std::size_t startThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);
    pool->setMaxThreadCount(count);
    pool->setExpiryTimeout(-1);
    pool->setStackSize(uint(kThreadStack));
    // Each holds its thread until all have one: the pool makes a thread for each.
    QSemaphore started, go;
    for (int i = 0; i < count; ++i)
        pool->start([&started, &go] {
            started.release();
            go.acquire();
        });
    started.acquire(count);
    go.release(count);
    while (pool->activeThreadCount() > 0)
        QThread::usleep(100);
    return std::size_t(count) * kThreadStack;
}

} // namespace

namespace Confinement {

std::uint32_t confine(bool pictures, SystemCallFilter::Rules filter) {
    using DecodeProtocol::Confined;
    // A decoder of sounds has no use for them: it starts quicker and smaller without.
    if (pictures) {
        loadReaders();
        holdFonts();
    }
    std::uint32_t holds = 0;
    // First, while it is the only thread: the threads it starts take its capabilities.
    const bool alone = onlyThread();
    if (dropCapabilities() && alone) holds |= std::uint32_t(Confined::NoCapabilities);
    // The bounds are taken on what the decoder holds with all of it loaded, and from
    // files, read while they may be.
    const DecoderBounds::Held held = DecoderBounds::measure();
    prepareSanitizers();
    // Without it neither Landlock nor the filter may be set by a process without
    // privileges; with it, nothing the decoder could start gains any.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return holds;
    if (closeFileSystem() && alone) holds |= std::uint32_t(Confined::FileSystem);
    // Started within the walls, which they inherit; the last threads the decoder has.
    const std::size_t stacks = pictures ? startThreads() : 0;
    DecoderBounds::set(held, stacks);
    // The filter binds every thread, and bars new privileges to them too.
    if (SystemCallFilter::install(filter))
        holds |= std::uint32_t(Confined::Filter) | std::uint32_t(Confined::NoNewPrivileges);
    else if (alone)
        holds |= std::uint32_t(Confined::NoNewPrivileges);
    return holds;
}

} // namespace Confinement

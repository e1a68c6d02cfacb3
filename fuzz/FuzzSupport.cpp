#include "FuzzSupport.h"

#include "platform/Platform.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {
int argc = 1;
char name[] = "ovanta-fuzz";
char* argv[] = {name, nullptr};

void offscreen() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Qt's warnings about a damaged file come by the million under the fuzzer; only what
// ends the program is worth reading.
QtMessageHandler previous = nullptr;
void quiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    if (previous)
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
[[maybe_unused]] const bool quieted = (previous = qInstallMessageHandler(quiet), true);
} // namespace

namespace Fuzz {

QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Never destroyed: the fuzzer ends the process from inside a run.
void guiApplication() {
    if (QCoreApplication::instance()) return;
    offscreen();
    new QGuiApplication(argc, argv);
}

void widgetApplication() {
    if (QCoreApplication::instance()) return;
    offscreen();
    new QApplication(argc, argv);
}

QString scratchFolder() {
    // scripts/fuzz gives a folder that it removes at the end, as the fuzzer often ends
    // the process without running any destructor. Otherwise memory when there is some:
    // most targets write every input to a file, which costs a hundredth of a write to a
    // loaded disk.
    static const QString base = [] {
        const QString given = qEnvironmentVariable("OVANTA_FUZZ_SCRATCH");
        if (!given.isEmpty()) return given;
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) return QStringLiteral("/dev/shm");
        return QDir::tempPath();
    }();
    static QTemporaryDir dir(base + QStringLiteral("/ovanta-fuzz-XXXXXX"));
    if (!dir.isValid()) fail("a scratch folder", __FILE__, __LINE__);
    return dir.path();
}

QString writeScratch(const QString& fileName, const QByteArray& bytes) {
    const QString path = scratchFolder() + QLatin1Char('/') + fileName;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("writing the input", __FILE__, __LINE__);
    return path;
}

bool waitUntil(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!done()) QThread::msleep(1);
    }
    return true;
}

QImage whenCome(const std::function<QImage(QObject*, std::function<void(const QImage&)>)>& ask) {
    QObject context;
    auto later = std::make_shared<std::optional<QImage>>();
    const QImage now = ask(&context, [later](const QImage& img) { *later = img; });
    if (!now.isNull()) return now;
    // Nothing now: none at all (the loader kept nothing of ours), or one still to come.
    if (later.use_count() == 1) return now;
    if (!waitUntil([&later] { return later->has_value(); }, kDecoderMostMs))
        fail("the picture asked came", __FILE__, __LINE__);
    return later->value_or(QImage());
}

bool wholePicture(const QImage& img) {
    if (img.isNull()) return true;
    if (img.width() <= 0 || img.height() <= 0) return false;
    if (img.bytesPerLine() < (qsizetype(img.width()) * img.depth() + 7) / 8) return false;
    // Read, so that a row the memory does not hold faults here and not in a screen.
    volatile quint32 sum = 0;
    for (int y = 0; y < img.height(); ++y) {
        const uchar* row = img.constScanLine(y);
        sum = sum + row[0] + row[img.bytesPerLine() - 1];
    }
    return true;
}

void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz: %s:%d: not so: %s\n", file, line, what);
    std::abort();
}

} // namespace Fuzz

#include "PictureChecks.h"

#include "Processes.h"

#include "frame/toolkit/Pictures.h"
#include "platform/Platform.h"
#include "platform/ProgramLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace {

// Whether the decoder waits for its next request with nothing sent to it: held by the
// program (stopped), or asleep in the call that reads its socket (it wakes, and runs, as a
// request comes).
bool waitsForRequest(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!stat.open(QIODevice::ReadOnly) || !call.open(QIODevice::ReadOnly)) return false;
    const QByteArray status = stat.readAll();
    const qsizetype end = status.lastIndexOf(')');
    if (end < 0) return false;
    const QByteArray state = status.mid(end + 2, 1);
    return state == "T" || (state == "S" && call.readAll().startsWith(QByteArray::number(SYS_recvmsg) + ' '));
}

bool allWait() {
    const QList<pid_t> pids = PictureChecks::decoderPids();
    return std::all_of(pids.begin(), pids.end(), waitsForRequest);
}

} // namespace

namespace PictureChecks {

bool picturesCame(int deadlineMs) {
    // Twice, the window thread's events seen to between: what a decoder said last (its
    // answer, that it is ready) is read, and whatever that sets going (the next request,
    // another decoder) is under way by the second look.
    const auto settled = [] {
        const QList<pid_t> before = decoderPids();
        if (!allWait()) return false;
        QTest::qWait(20);
        return allWait() && decoderPids() == before;
    };
    if (!QTest::qWaitFor(settled, deadlineMs)) return false;
    // What came is handed on from the window thread's events.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

QImage loaded(const QString& relative, const QSize& size, const QColor& background) {
    QObject context;
    auto later = std::make_shared<std::optional<QImage>>();
    const QImage now =
        Pictures::image(relative, size, background, &context, [later](const QImage& img) { *later = img; });
    if (!now.isNull()) return now;
    // Nothing now: none at all (the loader kept nothing of ours), or one still to come.
    if (later.use_count() == 1) return now;
    if (!QTest::qWaitFor([&later] { return later->has_value(); }, kComingMs))
        qWarning("the picture asked did not come");
    return later->value_or(QImage());
}

DecoderProcess::Frame decodedFrame(const QString& path, int index) {
    QObject context;
    const auto later = std::make_shared<std::optional<DecoderProcess::Frame>>();
    if (const std::optional<DecoderProcess::Frame> now = Platform::decoder().frame(
            path, index, &context, [later](const DecoderProcess::Frame& f) { *later = f; }))
        return *now;
    // A frame asked of the decoder comes to its `done`, whatever it gives.
    if (!QTest::qWaitFor([&later] { return later->has_value(); }, kComingMs))
        qWarning("frame %d did not come", index);
    return later->value_or(DecoderProcess::Frame());
}

struct QtAloneFrames::Reader {
    QBuffer buffer;
    QImageReader reader;
    explicit Reader(const QByteArray& bytes) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
};

QImage qtAlone(const QByteArray& bytes, const QSize& size) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (size.isValid()) reader.setScaledSize(size);
    return reader.read();
}

QtAloneFrames::QtAloneFrames(const QByteArray& bytes) : m_reader(std::make_unique<Reader>(bytes)) {}

QtAloneFrames::~QtAloneFrames() = default;

QImage QtAloneFrames::next() {
    return m_reader->reader.read();
}

QString firstDifference(const QImage& got, const QImage& expected) {
    if (got.size() != expected.size())
        return QStringLiteral("%1 x %2, Qt shows %3 x %4")
            .arg(got.width())
            .arg(got.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) == 0) continue;
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel %1,%2 is %3, Qt shows %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
    }
    return {};
}

QList<pid_t> decoderPids() {
    QList<pid_t> running = Processes::children(QStringLiteral("ovanta-decode"));
    running.removeIf([](pid_t pid) { return !Processes::commandLine(pid).contains("--for pictures"); });
    std::sort(running.begin(), running.end());
    return running;
}

bool noDecoderFailedOn(const QString& path) {
    QFile log(ProgramLog::path());
    if (!log.open(QIODevice::ReadOnly)) return true;
    // The program names the file in each line of a decoder that failed on it.
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (!text.contains(path)) continue;
        for (const char* fault : {"crashed", "broke its rules", "answered what was not asked", "worked past",
                                  "did no work on", "is not decoded again"})
            if (text.contains(QLatin1String(fault))) return false;
    }
    return true;
}

LoaderAsk::LoaderAsk(const QString& path, const QSize& size, const QColor& background, bool box) {
    Pictures::Arrived arrived = [got = m_got](const QImage& picture) { *got = picture; };
    const QImage now = box ? Pictures::boxedAt(path, size, background, &m_context, arrived)
                           : Pictures::imageAt(path, size, background, &m_context, arrived);
    // The loader keeps `arrived` only while the picture is still to come: one it gave
    // now, or knew to give nothing, is there already.
    arrived = nullptr;
    if (!now.isNull() || m_got.use_count() == 1) *m_got = now;
}

bool heldAsksCame(HeldDecoder& held, const QStringList& paths, const QSize& size, const QColor& background) {
    std::vector<std::unique_ptr<LoaderAsk>> asks;
    for (const QString& path : paths)
        asks.push_back(std::make_unique<LoaderAsk>(path, size, background, true));
    held.release();
    return std::all_of(asks.begin(), asks.end(), [](const auto& ask) { return ask->came(); });
}

bool LoaderAsk::came(int deadlineMs) {
    return QTest::qWaitFor([this] { return m_got->has_value(); }, deadlineMs);
}

namespace {
// Holds the process as a debugger does: it stands until it is let go, whatever signals
// the program sends it meanwhile (the program stops its decoders while they have nothing
// to do, and lets them go on as it sends them a file). Whether it stands.
bool holdStill(pid_t pid) {
    if (::ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) != 0) return false;
    if (::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) != 0) {
        ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
        return false;
    }
    // It stands on its own time; the program's own waits never see it (they ask for ended
    // decoders only).
    int status = 0;
    const bool stands = QTest::qWaitFor(
        [&] { return ::waitpid(pid, &status, __WALL | WNOHANG) == pid && WIFSTOPPED(status); }, kComingMs);
    if (!stands) ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    return stands;
}
} // namespace

HeldDecoder::HeldDecoder() {
    // Held once they are ready and have answered all that was asked before: a decoder
    // held while it starts would be one that cannot start, and what was asked before
    // would come later too.
    Platform::decoder().start();
    if (!picturesCame()) return;
    for (const pid_t pid : decoderPids()) {
        if (!holdStill(pid)) {
            release();
            return;
        }
        m_pids << pid;
    }
}

HeldDecoder::~HeldDecoder() {
    release();
}

void HeldDecoder::release() {
    for (const pid_t pid : std::as_const(m_pids))
        ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    m_pids.clear();
}

SmallBounds::SmallBounds() {
    DecoderChannel::Bounds pictures = DecoderProcess::pictureBounds();
    pictures.cpuMs = 5 * pictures.slowCpuMs;
    Platform::decoder().setBounds(pictures, DecoderProcess::soundBounds());
}

SmallBounds::~SmallBounds() {
    Platform::decoder().setBounds(DecoderProcess::pictureBounds(), DecoderProcess::soundBounds());
}

} // namespace PictureChecks

#include "frame/toolkit/VbGif.h"

#include "frame/toolkit/Pictures.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"

#include <QCache>
#include <QCoreApplication>
#include <QEvent>

namespace {
// A frame that asks less than this is shown kShortestMs (as browsers show it): a file
// cannot make the animation race through its frames.
constexpr int kQuickestMs = 20;
constexpr int kShortestMs = 100;

// The frames decoded, of every animation, by file and frame; costs in kilobytes.
QCache<QString, VbGif::Frame>& keptFrames() {
    static QCache<QString, VbGif::Frame> kept(int(VbGif::kKeptBytes / 1024));
    return kept;
}

QString frameKey(const QString& file, int index) {
    return file + QLatin1Char('#') + QString::number(index);
}

// The ask for the frame after the one shown, for the frame and file it was posted for.
class AskAhead : public QEvent {
public:
    AskAhead(quint64 file, int shown) : QEvent(type()), file(file), shown(shown) {}
    static QEvent::Type type() {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    const quint64 file;
    const int shown;
};

} // namespace

VbGif::VbGif(QWidget* parent, const char* name, const QRect& geometry) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setScaledContents(true);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &VbGif::advance);
}

VbGif::~VbGif() {
    Platform::decoder().cancel(m_request);
}

void VbGif::setFile(const QString& path) {
    m_timer.stop();
    Platform::decoder().cancel(m_request);
    m_request = 0;
    m_asking = -1;
    m_due = -1;
    m_aheadIndex = -1;
    m_ahead = Frame();
    m_wrapping = false;
    ++m_files;
    m_file = path;
    m_key.clear();
    m_size = QSize();
    m_current = -1;
    m_ended = false;
    m_loopsLeft.reset();
    m_shown = Frame();
    clear();
    const std::optional<RegularFile::Version> file = RegularFile::version(path);
    if (!file) {
        m_ended = true;
        emit started(false);
        return;
    }
    m_key = file->key();
    m_due = 0;
    want(0, true);
}

void VbGif::want(int index, bool wait) {
    if (m_aheadIndex == index) {
        if (m_due == index) show(index, m_ahead);
        return;
    }
    if (const Frame* k = keptFrames().object(frameKey(m_key, index))) {
        if (m_due == index) show(index, *k);
        return;
    }
    if (m_asking == index) return;
    Platform::decoder().cancel(m_request);
    m_asking = index;
    const quint64 file = m_files;
    quint64 request = 0;
    const std::optional<DecoderProcess::Frame> f = Platform::decoder().frame(
        m_file, index, this,
        [this, file, index](const DecoderProcess::Frame& f) {
            arrived(file, index, f.image, f.delayMs, f.loopCount, f.last);
        },
        wait, &request);
    m_request = request;
    if (f) arrived(file, index, f->image, f->delayMs, f->loopCount, f->last);
}

void VbGif::arrived(quint64 file, int index, const QImage& image, int delayMs, int loopCount, bool last) {
    if (file != m_files) return;
    if (m_asking == index) {
        m_asking = -1;
        m_request = 0;
    }
    if (image.isNull()) {
        // No such frame: the animation ends where it broke (or shows nothing at all).
        if (m_due == index) endHere();
        return;
    }
    const Frame shown{Pictures::shown(image), delayMs, loopCount, last};
    keptFrames().insert(frameKey(m_key, index), new Frame(shown), int(image.sizeInBytes() / 1024) + 1);
    if (m_due == index) {
        show(index, shown);
    } else {
        m_aheadIndex = index;
        m_ahead = shown;
    }
}

void VbGif::show(int index, Frame shown) {
    m_due = -1;
    if (m_aheadIndex == index) {
        m_aheadIndex = -1;
        m_ahead = Frame();
    }
    const bool first = m_current < 0;
    const bool wrapped = std::exchange(m_wrapping, false);
    m_current = index;
    m_shown = std::move(shown);
    setPixmap(m_shown.pixmap);
    if (first) m_size = m_shown.pixmap.size();
    scheduleNext();
    aheadAfterPaint();
    // Last: the screen may give the control another file when it hears this.
    if (first)
        emit started(true);
    else if (wrapped)
        emit playedThrough();
}

void VbGif::ahead() {
    if (m_ended) return;
    want(m_shown.last ? 0 : m_current + 1);
}

void VbGif::aheadAfterPaint() {
    // The screen's paint is posted at low priority: posted after it, at the same priority,
    // the ask comes once the frame is on the screen. Asked at once, the ask (and the
    // decoder it wakes on this processor) would hold the frame off the screen.
    QCoreApplication::postEvent(this, new AskAhead(m_files, m_current), Qt::LowEventPriority);
}

bool VbGif::event(QEvent* e) {
    if (e->type() != AskAhead::type()) return QLabel::event(e);
    const auto* ask = static_cast<const AskAhead*>(e);
    // Another file since, or another frame shown: that one asked for its own next.
    if (ask->file == m_files && ask->shown == m_current) ahead();
    return true;
}

void VbGif::endHere() {
    m_due = -1;
    m_wrapping = false;
    m_timer.stop();
    m_ended = true;
    if (m_current >= 0) {
        emit playedThrough();
    } else {
        clear();
        emit started(false);
    }
}

void VbGif::scheduleNext() {
    if (m_held || m_ended || m_current < 0) return;
    m_timer.start(m_shown.delayMs < kQuickestMs ? kShortestMs : m_shown.delayMs);
}

int VbGif::nextIndex() {
    if (!m_shown.last) return m_current + 1;
    // The loops the file asks for are counted from the end of the first pass.
    if (!m_loopsLeft) m_loopsLeft = m_shown.loopCount;
    if (*m_loopsLeft == 0) return -1;
    if (*m_loopsLeft > 0) --*m_loopsLeft;
    return 0;
}

void VbGif::advance() {
    const int next = nextIndex();
    if (next < 0) {
        m_ended = true;
        emit playedThrough();
        return;
    }
    m_due = next;
    m_wrapping = next == 0;
    want(next);
}

void VbGif::setHeld(bool held) {
    m_held = held;
    if (held) {
        m_timer.stop();
        return;
    }
    if (m_current < 0 || m_timer.isActive() || m_due >= 0) return;
    if (m_ended) {
        // An animation that had played to its end starts again from its first frame.
        m_ended = false;
        m_loopsLeft.reset();
        m_due = 0;
        want(0);
        return;
    }
    scheduleNext();
}

bool VbGif::isPlaying() const {
    return m_current >= 0 && !m_held && !m_ended;
}

QSize VbGif::pictureSize() const {
    return m_size;
}

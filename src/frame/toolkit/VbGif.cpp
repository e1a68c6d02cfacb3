#include "frame/toolkit/VbGif.h"

#include "platform/Platform.h"

namespace {
// A frame that asks less than this is shown kShortestMs (as browsers show it): a file
// cannot make the animation race through its frames.
constexpr int kQuickestMs = 20;
constexpr int kShortestMs = 100;
// The frames of an animation are kept while they take no more than this together.
constexpr qint64 kKeptBytes = 16 * 1024 * 1024;
} // namespace

VbGif::VbGif(QWidget* parent, const char* name, const QRect& geometry) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setScaledContents(true);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &VbGif::advance);
}

void VbGif::setFile(const QString& path) {
    m_timer.stop();
    m_file = path;
    m_size = QSize();
    m_current = -1;
    m_ended = false;
    m_loopsLeft.reset();
    m_kept.clear();
    m_keptBytes = 0;
    m_keeping = true;
    m_shown = Shown();
    if (path.isEmpty() || !show(0)) {
        m_ended = true;
        clear();
        return;
    }
    m_size = m_shown.pixmap.size();
    scheduleNext();
}

bool VbGif::show(int index) {
    if (index < m_kept.size()) {
        m_shown = m_kept.at(index);
    } else {
        const std::optional<DecoderProcess::Frame> f = Platform::decoder().frame(m_file, index);
        if (!f) return false;
        m_shown = Shown{QPixmap::fromImage(f->image), f->delayMs, f->loopCount, f->last};
        if (m_keeping && index == m_kept.size()) {
            m_keptBytes += f->image.sizeInBytes();
            m_keeping = m_keptBytes <= kKeptBytes;
            if (m_keeping)
                m_kept.append(m_shown);
            else
                m_kept.clear();
        }
    }
    m_current = index;
    setPixmap(m_shown.pixmap);
    return true;
}

void VbGif::scheduleNext() {
    if (m_held || m_ended) return;
    m_timer.start(m_shown.delayMs < kQuickestMs ? kShortestMs : m_shown.delayMs);
}

void VbGif::advance() {
    int next = m_current + 1;
    if (m_shown.last) {
        // The loops the file asks for are counted from the end of the first pass.
        if (!m_loopsLeft) m_loopsLeft = m_shown.loopCount;
        if (*m_loopsLeft == 0) {
            m_ended = true;
            emit playedThrough();
            return;
        }
        if (*m_loopsLeft > 0) --*m_loopsLeft;
        next = 0;
    }
    if (!show(next)) {
        // A frame that cannot be decoded ends the animation where it is.
        m_ended = true;
        emit playedThrough();
        return;
    }
    if (next == 0) emit playedThrough();
    scheduleNext();
}

void VbGif::setHeld(bool held) {
    m_held = held;
    if (held)
        m_timer.stop();
    else if (m_current >= 0 && !m_timer.isActive()) {
        // An animation that had played to its end starts again from its first frame.
        if (m_ended && show(0)) {
            m_ended = false;
            m_loopsLeft.reset();
        }
        scheduleNext();
    }
}

bool VbGif::isPlaying() const {
    return m_current >= 0 && !m_held && !m_ended;
}

QSize VbGif::pictureSize() const {
    return m_size;
}

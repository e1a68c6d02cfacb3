#include "frame/toolkit/VbGif.h"

#include "frame/toolkit/GifLayout.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace {

// No animation of the content comes near these.
constexpr qint64 kLargestFile = 8 * 1024 * 1024;
constexpr int kMostFrames = 2048;
constexpr qint64 kMostWork = qint64(64) * 1024 * 1024;

// The file's bytes when they make an animation that plays in bounded time and memory.
QByteArray playableGif(const QString& path) {
    // Only a regular file is read (a pipe or a device under a content name would wait or
    // never end), and no more than the size it had, should it grow meanwhile.
    const qint64 size = QFileInfo(path).size();
    if (size <= 0 || size > kLargestFile) return {};
    const std::optional<QByteArray> read = RegularFile::read(path, size);
    if (!read) return {};
    const QByteArray& bytes = *read;
    const std::optional<GifLayout> gif = GifLayout::read(bytes);
    if (!gif || gif->frames == 0 || gif->frames > kMostFrames || gif->largestCanvas > kMostGifPixels ||
        gif->work > kMostWork || gif->firstOverlong >= 0)
        return {};
    return bytes;
}

} // namespace

VbGif::VbGif(QWidget* parent, const char* name, const QRect& geometry) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setScaledContents(true);
}

void VbGif::setFile(const QString& path) {
    m_file = path;
    if (m_movie) {
        m_movie->stop();
        m_movie->deleteLater();
        m_movie = nullptr;
    }
    m_size = QSize();
    const QByteArray bytes = path.isEmpty() ? QByteArray() : playableGif(path);
    if (bytes.isEmpty()) {
        clear();
        return;
    }
    // The animation reads from the bytes that were checked, not from the file again: a
    // file changed on disk meanwhile cannot slip past the checks.
    auto* movie = new QMovie(this);
    auto* buffer = new QBuffer(movie);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    movie->setFormat("gif");
    movie->setDevice(buffer);
    if (!movie->isValid()) {
        delete movie;
        clear();
        return;
    }
    m_movie = movie;
    QBuffer header;
    header.setData(bytes);
    header.open(QIODevice::ReadOnly);
    m_size = QImageReader(&header, "gif").size();
    connect(movie, &QMovie::frameChanged, this, [this, movie](int frame) {
        // Back at the first frame after the last one: one pass is over.
        if (frame == 0 && movie->property("started").toBool()) emit playedThrough();
        movie->setProperty("started", true);
    });
    connect(movie, &QMovie::finished, this, &VbGif::playedThrough);
    setMovie(movie);
    if (!m_held) movie->start();
}

void VbGif::setHeld(bool held) {
    m_held = held;
    if (!m_movie) return;
    if (held)
        m_movie->setPaused(true);
    else if (m_movie->state() == QMovie::NotRunning)
        m_movie->start();
    else
        m_movie->setPaused(false);
}

bool VbGif::isPlaying() const {
    return m_movie && m_movie->state() == QMovie::Running;
}

QSize VbGif::pictureSize() const {
    return m_size;
}

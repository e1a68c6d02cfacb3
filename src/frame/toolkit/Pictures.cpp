#include "frame/toolkit/Pictures.h"

#include "platform/Metafile.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {

enum class Kind { Unknown, Bmp, Jpeg, Gif, Png, Ico, Wmf };

Kind kindOf(const QByteArray& d) {
    if (d.startsWith("BM")) return Kind::Bmp;
    if (d.startsWith("\xFF\xD8\xFF")) return Kind::Jpeg;
    if (d.startsWith("GIF87a") || d.startsWith("GIF89a")) return Kind::Gif;
    if (d.startsWith("\x89PNG\r\n\x1A\n")) return Kind::Png;
    if (d.size() >= 6 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0) return Kind::Ico;
    if (Metafile::looksLike(d)) return Kind::Wmf;
    return Kind::Unknown;
}

quint32 u32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint32>(d.constData() + at);
}
qint32 s32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<qint32>(d.constData() + at);
}
quint16 u16(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint16>(d.constData() + at);
}

// A decoder given a file cut short may still hand back a picture, its missing part
// grey or black. Each kind tells from its own structure whether all of it is there.
bool bmpComplete(const QByteArray& d) {
    if (d.size() < 14 + 12) return false;
    const qint64 offset = u32(d, 10);
    const quint32 header = u32(d, 14);
    qint64 width, height, bits;
    quint32 compression = 0, imageSize = 0;
    if (header == 12) { // the old OS/2 header
        width = u16(d, 18);
        height = u16(d, 20);
        bits = u16(d, 24);
    } else {
        if (d.size() < 14 + 40) return false;
        width = s32(d, 18);
        height = qAbs(qint64(s32(d, 22)));
        bits = u16(d, 28);
        compression = u32(d, 30);
        imageSize = u32(d, 34);
    }
    if (width <= 0 || height <= 0 || bits == 0) return false;
    qint64 pixels;
    if (compression == 1 || compression == 2) // run-length coded: the header gives the size
        pixels = imageSize;
    else if (compression == 0 || compression == 3 || compression == 6)
        pixels = ((width * bits + 31) / 32) * 4 * height;
    else
        return true; // embedded JPEG or PNG: the decoder judges
    return d.size() >= offset + pixels;
}

bool jpegComplete(const QByteArray& d) {
    // The end-of-image marker closes every whole JPEG; only trailing padding may follow.
    const qsizetype end = d.lastIndexOf("\xFF\xD9");
    return end > 2 && d.size() - end <= 1024;
}

bool gifComplete(const QByteArray& d) {
    qsizetype last = d.size() - 1;
    while (last > 0 && d[last] == 0)
        --last;
    return last > 13 && d[last] == 0x3B;
}

bool pngComplete(const QByteArray& d) {
    return d.right(32).contains("IEND");
}

bool icoComplete(const QByteArray& d) {
    const int count = u16(d, 4);
    if (count == 0 || d.size() < 6 + 16 * count) return false;
    for (int i = 0; i < count; ++i) {
        const qint64 size = u32(d, 6 + 16 * i + 8), offset = u32(d, 6 + 16 * i + 12);
        if (offset + size > d.size()) return false;
    }
    return true;
}

QImage decode(const QByteArray& data, const QSize& size, const QColor& background) {
    const Kind kind = kindOf(data);
    const char* format = nullptr;
    switch (kind) {
    case Kind::Unknown:
        return {};
    case Kind::Wmf:
        return Metafile::isComplete(data) ? Metafile::render(data, size, background) : QImage();
    case Kind::Bmp:
        if (!bmpComplete(data)) return {};
        format = "bmp";
        break;
    case Kind::Jpeg:
        if (!jpegComplete(data)) return {};
        format = "jpeg";
        break;
    case Kind::Gif:
        if (!gifComplete(data)) return {};
        format = "gif";
        break;
    case Kind::Png:
        if (!pngComplete(data)) return {};
        format = "png";
        break;
    case Kind::Ico:
        if (!icoComplete(data)) return {};
        format = "ico";
        break;
    }
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    QImage best = reader.read();
    if (kind == Kind::Ico) {
        // The icon's largest picture is its best.
        for (int i = 1; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
            const QImage other = reader.read();
            if (other.width() * other.height() > best.width() * best.height()) best = other;
        }
    }
    return best;
}

struct Cache {
    // Cost in kilobytes; enough for every picture of a few chapters at full size.
    QCache<QString, QImage> images{96 * 1024};
    int decodes = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

namespace Pictures {

QImage imageAt(const QString& path, const QSize& size, const QColor& background) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    const QString key = QStringLiteral("%1|%2|%3|%4x%5|%6")
                            .arg(info.absoluteFilePath())
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(background.rgba(), 8, 16, QLatin1Char('0'));
    if (const QImage* kept = cache().images.object(key)) return *kept;

    QImage img;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) img = decode(f.readAll(), size, background);
    ++cache().decodes;
    // A file that gives no picture is kept too: it is not read again for every rebuild.
    const qsizetype kb = img.sizeInBytes() / 1024 + 1;
    cache().images.insert(key, new QImage(img), kb);
    return img;
}

QImage image(const QString& relative, const QSize& size, const QColor& background) {
    return imageAt(Platform::content().resolve(relative), size, background);
}

QPixmap pixmap(const QString& relative, const QSize& size, const QColor& background) {
    return QPixmap::fromImage(image(relative, size, background));
}

void clearCache() {
    cache().images.clear();
    cache().decodes = 0;
}

int decodeCount() {
    return cache().decodes;
}

} // namespace Pictures

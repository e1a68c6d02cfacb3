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
#include <QtNumeric>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// No picture file of the content is larger; a larger one is not read at all.
constexpr qint64 kLargestFile = 64 * 1024 * 1024;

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
quint32 be32(const QByteArray& d, qsizetype at) {
    return qFromBigEndian<quint32>(d.constData() + at);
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
    if (compression == 1 || compression == 2) { // run-length coded: the header gives the size
        pixels = imageSize;
    } else if (compression == 0 || compression == 3 || compression == 6) {
        // The header's numbers may be anything: a size beyond any file is cut short.
        qint64 rowBits, rowBytes;
        if (qMulOverflow(width, bits, &rowBits) || qMulOverflow((rowBits + 31) / 32 * 4, height, &rowBytes))
            return false;
        pixels = rowBytes;
    } else {
        return true; // embedded JPEG or PNG: the decoder judges
    }
    return offset <= d.size() && pixels <= d.size() - offset;
}

bool jpegComplete(const QByteArray& d) {
    // The end-of-image marker closes every whole JPEG; only trailing padding may follow.
    const qsizetype end = d.lastIndexOf("\xFF\xD9");
    return end > 2 && d.size() - end <= 1024;
}

// A progressive JPEG is decoded once more for every scan it holds. Cameras and programs
// write about ten; a file of thousands of scans keeps the decoder busy for minutes. The
// scans' marker cannot occur in the coded data, so counting it counts every scan (and
// perhaps a few in a thumbnail besides).
constexpr qsizetype kMostJpegScans = 100;

bool jpegScansFew(const QByteArray& d) {
    qsizetype scans = 0;
    for (qsizetype at = d.indexOf("\xFF\xDA"); at >= 0; at = d.indexOf("\xFF\xDA", at + 2))
        if (++scans > kMostJpegScans) return false;
    return true;
}

bool gifComplete(const QByteArray& d) {
    qsizetype last = d.size() - 1;
    while (last > 0 && d[last] == 0)
        --last;
    return last > 13 && d[last] == 0x3B;
}

// The GIF decoder paints the whole screen of the file, pixel by pixel, whatever the
// pictures on it: a file of a few bytes can ask for a screen of 65535 x 65535. A full HD
// screen is the largest the content needs.
constexpr qint64 kMostGifPixels = 1 << 21;

// The screen and the first picture (the one shown) no larger than that.
bool gifSizesFit(const QByteArray& d) {
    if (d.size() < 13 || qint64(u16(d, 6)) * u16(d, 8) > kMostGifPixels) return false;
    const auto table = [&d](qsizetype flagsAt) {
        const int flags = quint8(d[flagsAt]);
        return flags & 0x80 ? 3 * (2 << (flags & 7)) : 0;
    };
    qsizetype at = 13 + table(10);
    while (at < d.size()) {
        const quint8 block = quint8(d[at]);
        if (block == 0x2C)
            return at + 10 <= d.size() && qint64(u16(d, at + 5)) * u16(d, at + 7) <= kMostGifPixels;
        if (block != 0x21 || at + 2 > d.size()) return false;
        at += 2; // an extension and its label, then blocks that each give their length
        while (at < d.size() && d[at] != 0)
            at += 1 + quint8(d[at]);
        ++at;
    }
    return false;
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

// No picture of an icon is larger on either side: the directory counts to 256, and the
// largest pictures that programs put in icons (as PNG) are 1024.
constexpr int kLargestIcon = 1024;
// Pictures that fail to decode are passed over for the next largest, this many at most.
constexpr int kIconTries = 3;

// The size an entry of an icon gives its picture, as the decoder takes it: a PNG's own;
// a bitmap's from the directory (0 stands for the bitmap's own size, its mask under it).
QSize iconEntrySize(const QByteArray& d, int i) {
    const qsizetype entry = 6 + 16 * i;
    const qsizetype at = u32(d, entry + 12), length = u32(d, entry + 8);
    if (length >= 24 && d.mid(at, 8) == "\x89PNG\r\n\x1A\n")
        return QSize(int(qMin<quint32>(be32(d, at + 16), INT_MAX)),
                     int(qMin<quint32>(be32(d, at + 20), INT_MAX)));
    int width = quint8(d[entry]), height = quint8(d[entry + 1]);
    if ((width == 0 || height == 0) && length >= 12) {
        if (width == 0) width = qMax(0, s32(d, at + 4));
        if (height == 0) height = qMax(0, s32(d, at + 8) / 2);
    }
    return QSize(width, height);
}

// An icon gives its largest picture. Only that one is decoded: decoding every picture to
// compare them costs as much as the icon's largest, times the pictures, and a directory
// may name one huge picture many times. The sizes come from each picture's own header
// where the decoder takes them from there, so a directory that lies does not decide.
QImage decodeIcon(QImageReader& reader, const QByteArray& d) {
    std::vector<std::pair<qint64, int>> entries; // area, index
    for (int i = 0; i < u16(d, 4); ++i) {
        const QSize s = iconEntrySize(d, i);
        if (s.width() > 0 && s.height() > 0 && s.width() <= kLargestIcon && s.height() <= kLargestIcon)
            entries.emplace_back(qint64(s.width()) * s.height(), i);
    }
    // The largest first; of equal ones, the first in the file.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int k = 0; k < qMin(int(entries.size()), kIconTries); ++k) {
        if (!reader.jumpToImage(entries[k].second)) continue;
        const QImage img = reader.read();
        if (!img.isNull()) return img;
    }
    return {};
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
        if (!jpegComplete(data) || !jpegScansFew(data)) return {};
        format = "jpeg";
        break;
    case Kind::Gif:
        if (!gifComplete(data) || !gifSizesFit(data)) return {};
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
    return kind == Kind::Ico ? decodeIcon(reader, data) : reader.read();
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
    // No more than the size it had is read, should the file grow meanwhile.
    if (info.size() <= kLargestFile && f.open(QIODevice::ReadOnly))
        img = decode(f.read(info.size()), size, background);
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

#include "frame/toolkit/Pictures.h"

#include "frame/toolkit/GifLayout.h"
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
#include <optional>
#include <vector>

namespace {

// No picture file of the content is larger; a larger one is not read at all.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;
// What one picture may take in memory as it is decoded: with the file's own bytes, a load
// keeps under 64 MB. A picture that cannot be decoded within it gives no picture.
constexpr qint64 kMostPictureBytes = 48 * 1024 * 1024;
// More pixels than any screen shows at once, two full HD screens' worth: a JPEG larger
// than this is decoded at a half, a quarter or an eighth of its size, which its decoder
// does for a fraction of the work and memory of the whole.
constexpr qint64 kMostShownPixels = 1 << 22;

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
// scans' marker cannot occur in the coded data, so counting it from the picture's frame
// header on counts every scan (a thumbnail in the camera's notes comes before it).
constexpr qsizetype kMostJpegScans = 100;

qsizetype jpegScans(const QByteArray& d, qsizetype from) {
    qsizetype scans = 0;
    for (qsizetype at = d.indexOf("\xFF\xDA", from); at >= 0 && scans <= kMostJpegScans;
         at = d.indexOf("\xFF\xDA", at + 2))
        ++scans;
    return scans;
}

// What a JPEG's frame header says: its size, and what its decoder keeps of it whole.
struct JpegFrame {
    qsizetype at = 0; // where the frame header is
    qint64 width = 0;
    qint64 height = 0;
    bool progressive = false;
    // The coefficients of every block: a decoder keeps them all for a file of more than
    // one scan (a progressive one, or one that sends its colours one after another),
    // whatever size it decodes at.
    qint64 coefficientBytes = 0;
};

std::optional<JpegFrame> jpegFrame(const QByteArray& d) {
    qsizetype at = 2;
    while (at + 4 <= d.size()) {
        if (quint8(d[at]) != 0xFF) return std::nullopt;
        const quint8 marker = quint8(d[at + 1]);
        if (marker == 0xFF) { // padding before a marker
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt; // the pixels before any frame
        const qsizetype length = qFromBigEndian<quint16>(d.constData() + at + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            at += 2 + length;
            continue;
        }
        if (length < 8 || at + 2 + length > d.size()) return std::nullopt;
        JpegFrame f;
        f.at = at;
        f.height = qFromBigEndian<quint16>(d.constData() + at + 5);
        f.width = qFromBigEndian<quint16>(d.constData() + at + 7);
        f.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        const int components = quint8(d[at + 9]);
        if (components == 0 || length < 8 + 3 * components) return std::nullopt;
        int hMax = 1, vMax = 1;
        for (int c = 0; c < components; ++c) {
            const int sampling = quint8(d[at + 11 + 3 * c]);
            hMax = std::max(hMax, sampling >> 4);
            vMax = std::max(vMax, sampling & 15);
        }
        // The decoder allocates whole units of the largest sampling: each component's
        // blocks across and down those units, 64 coefficients of two bytes each.
        const qint64 across = (f.width + 8 * hMax - 1) / (8 * hMax),
                     down = (f.height + 8 * vMax - 1) / (8 * vMax);
        for (int c = 0; c < components; ++c) {
            const int sampling = quint8(d[at + 11 + 3 * c]);
            f.coefficientBytes +=
                across * std::max(1, sampling >> 4) * down * std::max(1, sampling & 15) * 128;
        }
        return f;
    }
    return std::nullopt;
}

// What a JPEG's sides are divided by as it is decoded (1, 2, 4 or 8): the least that
// brings it within the pixels the screens show, if the memory allows that; 0 when not.
int jpegDivisor(const QByteArray& d) {
    const std::optional<JpegFrame> f = jpegFrame(d);
    if (!f || f->width == 0 || f->height == 0) return 0;
    const qsizetype scans = jpegScans(d, f->at);
    if (scans > kMostJpegScans) return 0;
    const qint64 whole = f->progressive || scans > 1 ? f->coefficientBytes : 0;
    for (int scale : {1, 2, 4, 8}) {
        const qint64 pixels = ((f->width + scale - 1) / scale) * ((f->height + scale - 1) / scale);
        if (pixels <= kMostShownPixels) return whole + 4 * pixels <= kMostPictureBytes ? scale : 0;
    }
    return 0;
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

// Whether a picture of `size` fits in memory once decoded, at `bytes` a pixel.
bool fitsDecoded(const QSize& size, qint64 bytes) {
    return size.width() > 0 && size.height() > 0 &&
           qint64(size.width()) * size.height() * bytes <= kMostPictureBytes;
}

// A PNG of 16 bits a channel is decoded at twice the memory of one of 8.
qint64 pngBytesPerPixel(const QByteArray& d) {
    return d.size() > 24 && quint8(d[24]) == 16 ? 8 : 4;
}

QImage decode(const QByteArray& data, const QSize& size, const QColor& background) {
    const Kind kind = kindOf(data);
    const char* format = nullptr;
    int divisor = 1;
    switch (kind) {
    case Kind::Unknown:
        return {};
    case Kind::Wmf: {
        if (!Metafile::isComplete(data)) return {};
        // At its own size a metafile is as large as its header's box says.
        const QSize natural = size.isEmpty() ? Metafile::naturalSize(data) : QSize();
        if (!natural.isEmpty() && !fitsDecoded(natural, 4)) return {};
        return Metafile::render(data, size, background);
    }
    case Kind::Bmp:
        if (!bmpComplete(data)) return {};
        format = "bmp";
        break;
    case Kind::Jpeg:
        if (!jpegComplete(data)) return {};
        divisor = jpegDivisor(data);
        if (divisor == 0) return {};
        format = "jpeg";
        break;
    case Kind::Gif: {
        // Only the first picture of the file is decoded.
        const std::optional<GifLayout> gif = GifLayout::read(data);
        if (!gif || !gif->whole || gif->frames == 0 || gif->firstCanvas > kMostGifPixels) return {};
        format = "gif";
        break;
    }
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
    if (kind == Kind::Ico) return decodeIcon(reader, data);
    // A bitmap or PNG is decoded whole, at its own size; so it must fit as it is. The size
    // comes from the decoder, from the header it reads before any pixel.
    if ((kind == Kind::Bmp && !fitsDecoded(reader.size(), 4)) ||
        (kind == Kind::Png && !fitsDecoded(reader.size(), pngBytesPerPixel(data))))
        return {};
    if (divisor > 1) {
        const QSize own = reader.size();
        if (own.isEmpty()) return {};
        reader.setScaledSize(QSize(std::max(1, own.width() / divisor), std::max(1, own.height() / divisor)));
    }
    return reader.read();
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

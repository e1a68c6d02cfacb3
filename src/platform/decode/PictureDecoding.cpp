#include "platform/decode/PictureDecoding.h"

#include "platform/DecodeProtocol.h"
#include "platform/decode/BmpStrips.h"
#include "platform/decode/Metafile.h"
#include "platform/decode/PngRows.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

namespace {

enum class Kind { Unknown, Bmp, Jpeg, Gif, Png, Ico, Wmf };

bool startsWith(QByteArrayView d, QByteArrayView head) {
    return d.size() >= head.size() && std::memcmp(d.data(), head.data(), size_t(head.size())) == 0;
}

Kind kindOf(QByteArrayView d) {
    if (startsWith(d, "BM")) return Kind::Bmp;
    // Its decoder asks only for the start-of-image marker; bytes it skips may follow.
    if (startsWith(d, "\xFF\xD8")) return Kind::Jpeg;
    if (startsWith(d, "GIF87a") || startsWith(d, "GIF89a")) return Kind::Gif;
    if (startsWith(d, "\x89PNG\r\n\x1A\n")) return Kind::Png;
    if (d.size() >= 6 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0) return Kind::Ico;
    if (Metafile::looksLike(QByteArray::fromRawData(d.data(), d.size()))) return Kind::Wmf;
    return Kind::Unknown;
}

quint32 u32(QByteArrayView d, qsizetype at) {
    return qFromLittleEndian<quint32>(d.data() + at);
}
qint32 s32(QByteArrayView d, qsizetype at) {
    return qFromLittleEndian<qint32>(d.data() + at);
}
quint16 u16(QByteArrayView d, qsizetype at) {
    return qFromLittleEndian<quint16>(d.data() + at);
}
quint32 be32(QByteArrayView d, qsizetype at) {
    return qFromBigEndian<quint32>(d.data() + at);
}

// A decoder given a file cut short may still hand back a picture, its missing part grey
// or black. Each kind tells from its own structure whether all of it is there; what
// follows the picture's end does not matter.
bool bmpComplete(QByteArrayView d) {
    if (d.size() < 14 + 12) return false;
    const qint64 offset = u32(d, 10);
    const quint32 header = u32(d, 14);
    qint64 width, height, bits;
    quint32 compression = 0, imageSize = 0;
    if (header == 12) { // the old OS/2 header, its sides signed as the decoder reads them
        width = qint16(u16(d, 18));
        height = qAbs(qint16(u16(d, 20)));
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

// A bitmap coded in runs (8 or 4 bits a pixel) may end before its last pixel, or move
// past pixels it never paints: what such a picture leaves unpainted is its first colour.
bool bmpInRuns(QByteArrayView d) {
    if (d.size() < 14 + 40 || u32(d, 14) == 12) return false;
    const quint32 compression = u32(d, 30);
    return compression == 1 || compression == 2;
}

// A JPEG is whole when an end-of-image marker follows the start of its first scan. The
// markers before that scan are walked by their lengths, so that a small picture in the
// camera's notes (which has an end of its own) is not taken for the end of the photo;
// bytes that are no marker are passed over, as the decoder passes them.
bool jpegComplete(QByteArrayView d) {
    qsizetype at = 2;
    while (at + 4 <= d.size()) {
        if (quint8(d[at]) != 0xFF) {
            ++at;
            continue;
        }
        const quint8 marker = quint8(d[at + 1]);
        if (marker == 0xFF) { // fill before a marker
            ++at;
            continue;
        }
        if (marker == 0xDA) {
            const QByteArrayView scan = d.sliced(at + 2);
            return scan.indexOf(QByteArrayView("\xFF\xD9")) >= 0;
        }
        if (marker == 0xD9) return false;                           // an end before any picture
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a length
            at += 2;
            continue;
        }
        at += 2 + qFromBigEndian<quint16>(d.data() + at + 2);
    }
    return false;
}

// A PNG is whole when its chunks, each within the file, run on to its end chunk.
bool pngComplete(QByteArrayView d) {
    qsizetype at = 8;
    while (at + 12 <= d.size()) {
        const qint64 length = be32(d, at);
        if (length > 0x7FFFFFFF || at + 12 + length > d.size()) return false;
        if (std::memcmp(d.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}

// Where the first block after a GIF's screen and its colours starts.
qsizetype gifFirstBlock(QByteArrayView d) {
    const quint8 flags = quint8(d[10]);
    return 13 + (flags & 0x80 ? 3 * (qsizetype(2) << (flags & 7)) : 0); // the global colour table
}

// Where the extension or frame of a GIF at `at` ends, its blocks read as the decoder reads
// them; -1 when the file ends first.
qsizetype gifBlockEnd(QByteArrayView d, qsizetype at) {
    const auto skipBlocks = [&d](qsizetype from) -> qsizetype {
        while (from < d.size()) {
            const quint8 n = quint8(d[from]);
            if (n == 0) return from + 1;
            from += 1 + n;
        }
        return -1;
    };
    if (quint8(d[at]) == 0x21) { // an extension: its label, then its blocks
        if (at + 2 > d.size()) return -1;
        const quint8 label = quint8(d[at + 1]);
        at += 2;
        // The decoder takes the first block of a frame's control or an application's
        // extension whatever its length, one of no length too, and only then looks for
        // the block that ends the extension.
        if (label == 0xF9 || label == 0xFF) {
            if (at >= d.size()) return -1;
            at += 1 + quint8(d[at]);
        }
        return skipBlocks(at);
    }
    // A frame: its descriptor, colours, code size and data.
    if (at + 10 > d.size()) return -1;
    const quint8 local = quint8(d[at + 9]);
    at += 10;
    if (local & 0x80) at += 3 * (qsizetype(2) << (local & 7));
    return skipBlocks(at + 1);
}

// A GIF is whole when its first frame's data runs on to the block that ends it: the
// decoder shows what it has of a frame cut short.
bool gifFirstFrameComplete(QByteArrayView d) {
    if (d.size() < 13) return false;
    for (qsizetype at = gifFirstBlock(d); at >= 0 && at < d.size(); at = gifBlockEnd(d, at)) {
        const quint8 block = quint8(d[at]);
        if (block == 0x2C) return gifBlockEnd(d, at) >= 0;
        // The end, or a byte where no block starts, before any frame.
        if (block != 0x21) return false;
    }
    return false;
}

// Whether a picture of `size` fits the result's memory at `bytes` a pixel.
bool fits(const QSize& size, qint64 bytes) {
    return size.width() > 0 && size.height() > 0 &&
           quint64(size.width()) * quint64(size.height()) * quint64(bytes) <=
               DecodeProtocol::kMostPictureBytes;
}

// Whether a picture of `size` fits the result's memory as its decoder holds it in
// `format` (at four bytes a pixel when the decoder does not tell).
bool fitsAs(const QSize& size, QImage::Format format) {
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    if (size.width() <= 0 || size.height() <= 0 || bits <= 0) return false;
    const quint64 row = (quint64(size.width()) * quint64(bits) + 31) / 32 * 4;
    return row * quint64(size.height()) <= DecodeProtocol::kMostPictureBytes;
}

// Narrower and lower than `size`: what a picture is shrunk to as its rows come.
bool smaller(const QSize& box, const QSize& size) {
    return box.width() < size.width() && box.height() < size.height();
}

quint64 pixelsOf(const QSize& size) {
    return size.isEmpty() ? 0 : quint64(size.width()) * quint64(size.height());
}

using DecodeProtocol::FileKind;
using DecodeProtocol::Status;
using PictureDecoding::Decoded;
using PictureDecoding::Refusal;

// The picture, or none (unreadable).
Decoded given(const QImage& img) {
    Decoded d;
    d.image = img;
    return d;
}

// No picture: one larger than any may be, of the size found; unreadable when its size
// could not be found either.
Decoded tooLarge(const QSize& found) {
    Decoded none;
    if (found.width() > 0 && found.height() > 0) none.why = {Status::TooLarge, FileKind::Unknown, found};
    return none;
}

// A decoder of one format over bytes in memory, which it reads where they lie.
struct Decoder {
    QByteArray bytes;
    QBuffer buffer;
    QImageReader reader;
    Decoder(QByteArrayView data, const char* format)
        : bytes(QByteArray::fromRawData(data.data(), data.size())), buffer(&bytes) {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(format);
        reader.setDecideFormatFromContent(false);
    }
};

// The picture read into the canvas when the decoder's format can travel as it is, so
// that it needs no copy; else the decoder's own.
QImage readPicture(QImageReader& reader, const QSize& size, const PictureDecoding::Canvas& canvas) {
    const QImage::Format format = reader.imageFormat();
    QImage img;
    if (canvas && PictureDecoding::isTransportFormat(format)) img = canvas(size, format);
    if (img.isNull()) return PictureDecoding::inTransportFormat(reader.read());
    return reader.read(&img) ? img : QImage();
}

// The size a picture is shown at when it is reduced to a half, a quarter or an eighth
// (`divisor`) of `own`. Rounded down: a JPEG's reader picks its decoder's fraction from
// the ratio of the sizes, and a size rounded up would have it decode a larger fraction.
QSize reduced(const QSize& own, int divisor) {
    return divisor == 1 ? own
                        : QSize(std::max(1, own.width() / divisor), std::max(1, own.height() / divisor));
}

// A picture larger than the screens show is shown at a half, a quarter or an eighth of
// its size, the largest of those the screens show; one whose eighth is still more, at a
// sixteenth or less.
int shownDivisor(const QSize& own) {
    int scale = 1;
    while (quint64((own.width() + scale - 1) / scale) * quint64((own.height() + scale - 1) / scale) >
           DecodeProtocol::kMostShownPixels)
        scale *= 2;
    return scale;
}

// A photo shown stretched over a box is decoded at the smallest of those sizes that still
// covers the box each way: the stretch then only shrinks it, as it would the whole.
int boxDivisor(const QSize& own, const QSize& box) {
    for (int scale : {8, 4, 2}) {
        const QSize size = reduced(own, scale);
        if (size.width() >= box.width() && size.height() >= box.height()) return scale;
    }
    return 1;
}

// A picture stretched over a box, as the screens stretched it themselves before the
// decoder did: smoothly, with no regard to its proportions, the colours weighed by how
// much they cover so that see-through pixels lend none to their neighbours.
QImage stretched(const QImage& img, const QSize& box) {
    if (img.isNull()) return {};
    return img
        .convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
        .scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A picture read a strip of rows at a time, shown as asked (`box` empty: at its own size),
// whatever its size: shrunk as its rows come wherever it is shown smaller, so that it
// never lies whole in memory. At its own size it is whole when it fits, else shown at a
// half, a quarter or an eighth (the largest the screens show) as a large photo is.
// Stretched over a box larger than it one way, it is read whole and stretched; when it is
// too large to lie whole, it is shrunk the other way as its rows come and then stretched
// (in the one step the screens take, the colours of that shrink are not rounded first:
// they may differ by a step).
QImage fromRows(PictureRows& rows, const QSize& box, const PictureDecoding::Canvas& canvas) {
    const QSize own = rows.size();
    if (box.isEmpty()) {
        if (fits(own, 4)) return ShownRows::whole(rows, canvas);
        return ShownRows::shrunk(rows, reduced(own, shownDivisor(own)), canvas);
    }
    if (smaller(box, own)) return ShownRows::shrunk(rows, box, canvas);
    if (fits(own, 4)) return stretched(ShownRows::whole(rows, {}), box);
    return stretched(ShownRows::shrunk(rows, own.boundedTo(box), {}), box);
}

// A picture its decoder gave whole, shown as asked as a picture read row by row is: at
// its own size whole when it fits in 48 MB at four bytes a pixel (else at a fraction), or
// over a box.
QImage fromWhole(const QImage& img, const QSize& box, const PictureDecoding::Canvas& canvas) {
    if (img.isNull()) return {};
    WholeRows rows(img);
    return fromRows(rows, box, canvas);
}

// A PNG is read row by row but when it is interlaced: Qt's reader then decodes it whole,
// and it is weighed as that reader holds it (8 bytes a pixel for 16 bits a channel).
Decoded decodePng(QByteArrayView d, const QSize& box, const PictureDecoding::Canvas& canvas) {
    if (!pngComplete(d)) return {};
    PngRows rows(d);
    if (!rows.isValid()) return {};
    if (!rows.interlaced()) return given(fromRows(rows, box, canvas));
    Decoder png(d, "png");
    const QSize own = png.reader.size();
    if (!fitsAs(own, png.reader.imageFormat())) return tooLarge(own);
    return given(fromWhole(png.reader.read(), box, canvas));
}

// Where an icon's picture lies, as the decoder takes it: wholly within the file, or it
// gives nothing.
struct IconEntry {
    qsizetype at = 0;
    qsizetype length = 0;
};
std::optional<IconEntry> iconEntry(QByteArrayView d, int i) {
    const qsizetype entry = 6 + 16 * i;
    if (entry + 16 > d.size()) return std::nullopt;
    const qint64 at = u32(d, entry + 12), length = u32(d, entry + 8);
    if (at > d.size() || length > d.size() - at) return std::nullopt;
    return IconEntry{qsizetype(at), qsizetype(length)};
}

bool isPng(QByteArrayView d, qsizetype at = 0) {
    return at >= 0 && at + 8 <= d.size() && std::memcmp(d.data() + at, "\x89PNG\r\n\x1A\n", 8) == 0;
}

// The size an entry of an icon gives its picture, as the decoder takes it: a PNG's own;
// a bitmap's from the directory (0 stands for the bitmap's own size, its mask under it).
QSize iconEntrySize(QByteArrayView d, int i, const IconEntry& e) {
    const qsizetype entry = 6 + 16 * i;
    if (e.length >= 24 && isPng(d, e.at))
        return QSize(int(qMin<quint32>(be32(d, e.at + 16), INT_MAX)),
                     int(qMin<quint32>(be32(d, e.at + 20), INT_MAX)));
    int width = quint8(d[entry]), height = quint8(d[entry + 1]);
    if ((width == 0 || height == 0) && e.length >= 12) {
        if (width == 0) width = qMax(0, s32(d, e.at + 4));
        if (height == 0) height = qMax(0, s32(d, e.at + 8) / 2);
    }
    return QSize(width, height);
}

// An icon gives its largest picture, by the sizes the pictures give themselves where the
// decoder goes by them, so a directory that lies does not decide. Only that one is
// decoded; one that lies outside the file or fails to decode gives way to the next
// largest, and one the directory names again is not decoded again. A PNG in it is read as
// any PNG is; a bitmap is decoded whole, within 48 MB. As a picture that fails may be
// followed by another, each is decoded into memory of the decoder's own. An icon of which
// none shows is too large when one of its pictures was.
Decoded decodeIcon(QByteArrayView d, const QSize& box) {
    struct Candidate {
        quint64 area;
        int index;
        IconEntry entry;
    };
    std::vector<Candidate> candidates;
    Decoded none;
    for (int i = 0; i < u16(d, 4); ++i) {
        const std::optional<IconEntry> e = iconEntry(d, i);
        if (!e) continue;
        const QSize s = iconEntrySize(d, i, *e);
        if (isPng(d, e->at) ? !s.isEmpty() : fits(s, 4))
            candidates.push_back({pixelsOf(s), i, *e});
        else if (none.why.status == Status::Unreadable)
            none = tooLarge(s);
    }
    // The largest first; of equal ones, the first in the file.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.area > b.area; });
    std::vector<std::pair<qsizetype, quint64>> tried; // where, and how large
    for (const Candidate& c : candidates) {
        const std::pair<qsizetype, quint64> picture(c.entry.at, c.area);
        if (std::find(tried.begin(), tried.end(), picture) != tried.end()) continue;
        tried.push_back(picture);
        // The icon decoder hands a PNG picture to the PNG decoder: so is it here.
        Decoded got;
        if (isPng(d, c.entry.at)) {
            got = decodePng(d.sliced(c.entry.at, c.entry.length), box, {});
        } else {
            Decoder icon(d, "ico");
            if (icon.reader.jumpToImage(c.index)) got.image = fromWhole(icon.reader.read(), box, {});
        }
        if (!got.image.isNull()) return got;
        if (none.why.status == Status::Unreadable) none.why = got.why;
    }
    return none;
}

// An uncompressed bitmap is read in strips; one coded in runs (or with its rows where
// Qt's reader would not take them in strips) is decoded whole, weighed as its decoder
// holds it (a byte a pixel for 256 colours).
Decoded decodeBmp(QByteArrayView d, const QSize& box, const PictureDecoding::Canvas& canvas) {
    if (!bmpComplete(d)) return {};
    BmpStrips strips(d);
    if (strips.isValid()) return given(fromRows(strips, box, canvas));
    Decoder bmp(d, "bmp");
    QImageReader& reader = bmp.reader;
    // A bitmap stored top down gives its height as less than nothing.
    const QSize read = reader.size();
    const QSize own(read.width(), qAbs(read.height()));
    const bool runs = bmpInRuns(d);
    if (!fitsAs(own, runs ? QImage::Format_Indexed8 : reader.imageFormat())) return tooLarge(own);
    if (runs) {
        // The decoder paints only the pixels the runs reach and leaves the rest as the
        // memory it was given held; given a picture of its own size and kind (its first
        // colour everywhere), it paints into that instead.
        QImage img(own, QImage::Format_Indexed8);
        if (img.isNull()) return {};
        img.fill(0);
        return given(reader.read(&img) ? fromWhole(img, box, canvas) : QImage());
    }
    return given(fromWhole(reader.read(), box, canvas));
}

// Its decoder gives a half, a quarter or an eighth of the size for a fraction of the work
// and memory: a photo is decoded no larger than it is shown, weighed as its decoder holds
// it at that size. One shown smaller than an eighth is shrunk from its eighth. A photo
// taken upright shows upright (its camera's notes say how it was held), the fraction
// chosen by the size it shows at.
Decoded decodeJpeg(QByteArrayView d, const QSize& box, const PictureDecoding::Canvas& canvas) {
    if (!jpegComplete(d)) return {};
    Decoder jpeg(d, "jpeg");
    QImageReader& reader = jpeg.reader;
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isEmpty()) return {};
    const QImageIOHandler::Transformations turn = reader.transformation();
    const bool across = turn.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize own = across ? stored.transposed() : stored;
    const int divisor = box.isEmpty() ? shownDivisor(own) : boxDivisor(own, box);
    const int decoded = std::min(divisor, 8);
    // Every block of the whole picture is read, whatever size it is decoded at; the
    // reader is told the size as the file stores it, and turns the picture after.
    const QSize size = reduced(stored, decoded);
    if (!fitsAs(size, reader.imageFormat())) return tooLarge(own);
    if (decoded > 1) reader.setScaledSize(size);
    if (divisor > decoded) return given(fromWhole(reader.read(), reduced(own, divisor), canvas));
    if (box.isEmpty() && turn == QImageIOHandler::TransformationNone)
        return given(readPicture(reader, size, canvas));
    return given(fromWhole(reader.read(), box, canvas));
}

// A GIF's first frame is decoded whole, weighed before it is decoded at the four bytes a
// pixel its decoder paints it with. (A frame that is to be restored after it is shown
// also has its decoder keep what it covers: never more than the screen again.)
Decoded decodeGif(QByteArrayView d, const QSize& box, const PictureDecoding::Canvas& canvas) {
    if (!gifFirstFrameComplete(d)) return {};
    const QSize screen = PictureDecoding::gifScreen(d);
    if (!fits(screen, 4)) return tooLarge(screen);
    Decoder gif(d, "gif");
    const QImage img = gif.reader.read();
    if (!img.isNull() && !fits(img.size(), 4)) return tooLarge(img.size());
    return given(fromWhole(img, box, canvas));
}

Decoded decodeMetafile(QByteArrayView d, const QSize& size, const QColor& background,
                       const PictureDecoding::Canvas& canvas) {
    const QByteArray data = QByteArray::fromRawData(d.data(), d.size());
    if (!Metafile::isComplete(data)) return {};
    QSize out = size.isEmpty() ? Metafile::naturalSize(data) : size;
    if (out.isEmpty()) out = QSize(100, 100);
    if (!fits(out, 4)) return tooLarge(out);
    return given(Metafile::render(data, size, background,
                                  canvas ? canvas(out, QImage::Format_ARGB32_Premultiplied) : QImage()));
}

// --- Files of other kinds, told by their first bytes

// The brands an ISO media file (ftyp box first) says it follows: a phone's HEIC or an
// AVIF picture is one, as a video is.
FileKind isoMediaKind(QByteArrayView d) {
    if (d.size() < 16 || std::memcmp(d.data() + 4, "ftyp", 4) != 0) return FileKind::Unknown;
    const qsizetype end = std::min<qint64>(d.size(), std::clamp<qint64>(be32(d, 0), 16, 1024));
    bool heif = false;
    for (qsizetype at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) { // the minor version passed over
        const QByteArrayView brand = d.sliced(at, 4);
        if (brand == "avif" || brand == "avis") return FileKind::Avif;
        for (const char* b : {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs", "mif1", "msf1"})
            heif = heif || brand == b;
    }
    return heif ? FileKind::Heic : FileKind::Unknown;
}

// Whether bytes look like text: no control character but those of lines and pages (and
// the end mark of old DOS text), in UTF-8 or any 8-bit code page.
bool looksLikeText(QByteArrayView d) {
    return std::none_of(d.begin(), d.end(), [](char c) {
        const uchar u = uchar(c);
        return (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A) || u == 0x7F;
    });
}

// Whether text is an SVG drawing: its first element, past the XML declaration, comments
// and a document type (which may name it), is <svg>.
bool isSvg(QByteArrayView t) {
    qsizetype at = 0;
    for (;;) {
        while (at < t.size() && QChar::isSpace(uchar(t[at])))
            ++at;
        const QByteArrayView rest = t.sliced(at);
        if (rest.startsWith("<!DOCTYPE svg") || rest.startsWith("<svg:svg")) return true;
        if (rest.startsWith("<svg")) return rest.size() == 4 || !QChar::isLetterOrNumber(uchar(rest[4]));
        QByteArrayView close;
        if (rest.startsWith("<?"))
            close = "?>";
        else if (rest.startsWith("<!--"))
            close = "-->";
        else if (rest.startsWith("<!"))
            close = rest.indexOf('[') >= 0 && rest.indexOf('[') < rest.indexOf('>') ? "]>" : ">";
        else
            return false;
        const qsizetype end = rest.indexOf(close);
        if (end < 0) return false;
        at += end + close.size();
    }
}

} // namespace

namespace PictureDecoding {

FileKind otherKind(QByteArrayView d) {
    if (d.isEmpty()) return FileKind::Empty;
    if (startsWith(d, "RIFF") && d.size() >= 12 && std::memcmp(d.data() + 8, "WEBP", 4) == 0)
        return FileKind::WebP;
    if (const FileKind media = isoMediaKind(d); media != FileKind::Unknown) return media;
    if (startsWith(d, QByteArrayView("II*\0", 4)) || startsWith(d, QByteArrayView("MM\0*", 4)) ||
        startsWith(d, QByteArrayView("II+\0", 4)) || startsWith(d, QByteArrayView("MM\0+", 4)))
        return FileKind::Tiff; // BigTIFF too, and a camera's raw photo built on TIFF
    if (startsWith(d, "8BPS")) return FileKind::Psd;
    if (startsWith(d, QByteArrayView("\0\0\0\x0CjP  \r\n\x87\n", 12)) || startsWith(d, "\xFF\x4F\xFF\x51"))
        return FileKind::Jpeg2000;
    if (startsWith(d, "\xFF\x0A") || startsWith(d, QByteArrayView("\0\0\0\x0CJXL \r\n\x87\n", 12)))
        return FileKind::JpegXl;
    // An enhanced metafile: its header record first, its signature 40 bytes in.
    if (d.size() >= 44 && u32(d, 0) == 1 && std::memcmp(d.data() + 40, " EMF", 4) == 0) return FileKind::Emf;
    if (startsWith(d, "%PDF-")) return FileKind::Pdf;
    // Text in UTF-16 is told by its byte order mark; in UTF-8 or a code page by its first
    // few KB, its own mark passed over.
    if (startsWith(d, "\xFF\xFE") || startsWith(d, "\xFE\xFF")) return FileKind::Text;
    QByteArrayView head = d.first(std::min<qsizetype>(d.size(), 4096));
    if (head.startsWith("\xEF\xBB\xBF")) head = head.sliced(3);
    if (!looksLikeText(head)) return FileKind::Unknown;
    return isSvg(head) ? FileKind::Svg : FileKind::Text;
}

Refusal kindRefusal(QByteArrayView file) {
    const FileKind kind = otherKind(file);
    if (kind == FileKind::Unknown) return {};
    return {Status::OtherKind, kind, {}};
}

QSize gifScreen(QByteArrayView d) {
    if (d.size() < 13) return {};
    int width = u16(d, 6), height = u16(d, 8);
    for (qsizetype at = gifFirstBlock(d); at >= 0 && at + 10 <= d.size(); at = gifBlockEnd(d, at)) {
        const quint8 block = quint8(d[at]);
        if (block != 0x2C) {
            if (block != 0x21) return {};
            continue;
        }
        const int left = u16(d, at + 1), top = u16(d, at + 3);
        const int frameWidth = u16(d, at + 5), frameHeight = u16(d, at + 7);
        if (width / 10 > std::max(frameWidth, 16384)) width = 0;
        if (height / 10 > std::max(frameHeight, 16384)) height = 0;
        if (width == 0) width = left + frameWidth;
        if (height == 0) height = top + frameHeight;
        return QSize(width, height);
    }
    return {};
}

bool isTransportFormat(QImage::Format format) {
    return DecodeProtocol::transportBytesPerPixel(format) > 0;
}

QImage inTransportFormat(const QImage& picture) {
    if (picture.isNull() || isTransportFormat(picture.format())) return picture;
    // 16 bits a channel come down to 8 as they are, before their colours are weighed by how
    // much they cover: read whole or row by row, a picture comes the same.
    const QImage img = picture.depth() == 64 ? picture.convertToFormat(picture.hasAlphaChannel()
                                                                           ? QImage::Format_ARGB32
                                                                           : QImage::Format_RGB32)
                                             : picture;
    if (isTransportFormat(img.format())) return img;
    return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QImage handedOver(const QImage& picture) {
    QImage img = inTransportFormat(picture);
    if (img.format() != QImage::Format_ARGB32_Premultiplied) return img;
    // Every pixel is looked at: the row's alphas are taken together (no call and no
    // branch a pixel), and a row with one that is not opaque ends the look.
    const int width = img.width();
    const int height = img.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QRgb all = ~QRgb(0);
        for (int x = 0; x < width; ++x)
            all &= row[x];
        if (qAlpha(all) != 255) return img;
    }
    // Opaque, premultiplied or not, its pixels are those of the opaque format.
    img.reinterpretAsFormat(QImage::Format_RGB32);
    return img;
}

qsizetype gifLength(QByteArrayView file) {
    if (file.size() < 13) return file.size();
    qsizetype at = gifFirstBlock(file);
    while (at < file.size()) {
        const quint8 block = quint8(file[at]);
        // The end, or a byte where no block starts: the decoder reads no further.
        if (block != 0x21 && block != 0x2C) return at + 1;
        at = gifBlockEnd(file, at);
        if (at < 0) break;
    }
    return file.size();
}

Decoded decode(QByteArrayView file, const Ask& ask, const Canvas& canvas) {
    const Kind kind = kindOf(file);
    if (kind == Kind::Unknown) return {QImage(), kindRefusal(file)};
    // A metafile is drawn at the size asked, whether it is shown over a box or not.
    if (kind == Kind::Wmf) return decodeMetafile(file, ask.size, ask.background, canvas);
    const bool boxed = ask.box && !ask.size.isEmpty();
    if (boxed && !fits(ask.size, 4)) return tooLarge(ask.size);
    const QSize box = boxed ? ask.size : QSize();
    switch (kind) {
    case Kind::Unknown:
    case Kind::Wmf:
        return {};
    case Kind::Png:
        return decodePng(file, box, canvas);
    case Kind::Ico:
        return decodeIcon(file, box);
    case Kind::Bmp:
        return decodeBmp(file, box, canvas);
    case Kind::Jpeg:
        return decodeJpeg(file, box, canvas);
    case Kind::Gif:
        return decodeGif(file, box, canvas);
    }
    return {};
}

} // namespace PictureDecoding

#include "HostilePictures.h"

#include <QBuffer>
#include <QDebug>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

#include <array>

namespace HostilePictures {

namespace {
void put16(QByteArray& out, quint16 w) {
    out += char(w & 0xFF);
    out += char(w >> 8);
}
void put32(QByteArray& out, quint32 w) {
    put16(out, quint16(w & 0xFFFF));
    put16(out, quint16(w >> 16));
}

void put16be(QByteArray& out, quint16 w) {
    out += char(w >> 8);
    out += char(w & 0xFF);
}
void put32be(QByteArray& out, quint32 w) {
    put16be(out, quint16(w >> 16));
    put16be(out, quint16(w & 0xFFFF));
}

// A PNG chunk: its length, type, data and the check sum of type and data.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type) + data;
    quint32 crc = 0xFFFFFFFF;
    for (const char c : typed) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    QByteArray out;
    put32be(out, quint32(data.size()));
    out += typed;
    put32be(out, ~crc);
    return out;
}

// A GIF frame's descriptor: its place and size, no colour table of its own.
QByteArray frameHeader(const QRect& r) {
    QByteArray out(1, char(0x2C));
    put16(out, quint16(r.left()));
    put16(out, quint16(r.top()));
    put16(out, quint16(r.width()));
    put16(out, quint16(r.height()));
    return out + char(0);
}

constexpr int kNullPen = 5;
// The settings a SaveDC carries over: text alignment, text and ground colours, ground,
// fill and mix modes, text spacing and justification.
constexpr quint16 kKept[] = {0x012E, 0x0209, 0x0201, 0x0102, 0x0106, 0x0104, 0x0108, 0x020A};

QList<qint16> colourWords(QRgb c) {
    return {qint16(qRed(c) | (qGreen(c) << 8)), qint16(qBlue(c))};
}

// A small generator of its own, so that every run builds the same file.
quint32 next(quint32& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}
} // namespace

QByteArray encoded(const QImage& img, const char* format, bool progressive) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, format);
    w.setProgressiveScanWrite(progressive);
    if (w.write(img)) return bytes;
    qWarning() << "cannot write" << format << w.errorString();
    return {};
}

QByteArray metafile(const QList<Record>& records, const QRect& box, int perInch) {
    QByteArray body;
    quint32 largest = 3;
    int objects = 0;
    for (const Record& r : records) {
        const quint32 words = 3 + quint32(r.params.size());
        put32(body, words);
        put16(body, r.function);
        for (qint16 p : r.params)
            put16(body, quint16(p));
        largest = std::max(largest, words);
        if (r.function == kCreatePen || r.function == kCreateBrush || r.function == kCreateFont) ++objects;
    }
    body += QByteArray("\x03\x00\x00\x00\x00\x00", 6);
    QByteArray out;
    const quint16 placeable[10] = {0xCDD7,
                                   0x9AC6,
                                   0,
                                   quint16(box.left()),
                                   quint16(box.top()),
                                   quint16(box.left() + box.width()),
                                   quint16(box.top() + box.height()),
                                   quint16(perInch),
                                   0,
                                   0};
    quint16 sum = 0;
    for (quint16 w : placeable) {
        put16(out, w);
        sum ^= w;
    }
    put16(out, sum);
    const quint32 total = 9 + quint32(body.size() / 2);
    for (quint16 w :
         {quint16(1), quint16(9), quint16(0x0300), quint16(total & 0xFFFF), quint16(total >> 16),
          quint16(std::max(1, objects)), quint16(largest & 0xFFFF), quint16(largest >> 16), quint16(0)})
        put16(out, w);
    return out + body;
}

Record polygon(const QList<QPoint>& points) {
    Record r{kPolygon, {qint16(points.size())}};
    for (const QPoint& p : points)
        r.params << qint16(p.x()) << qint16(p.y());
    return r;
}

QList<Record> window(const QRect& r) {
    return {{kSetWindowOrg, {qint16(r.top()), qint16(r.left())}},
            {kSetWindowExt, {qint16(r.height()), qint16(r.width())}}};
}

QList<Record> penAndBrush(int penWidth, QRgb pen, QRgb brush, int penStyle) {
    return {{kCreatePen, QList<qint16>{qint16(penStyle), qint16(penWidth), 0} + colourWords(pen)},
            {kSelectObject, {0}},
            {kCreateBrush, QList<qint16>{0} + colourWords(brush) + QList<qint16>{0}},
            {kSelectObject, {1}}};
}

QByteArray spikyPolygon(int points, int spread) {
    QList<QPoint> corners;
    for (int i = 0; i < points; ++i)
        corners << QPoint(i % 2 ? spread : -spread, (i / 2) % 2 ? spread - 1 : 1 - spread);
    return metafile(window(QRect(0, 0, 1, 1)) + penAndBrush(0, qRgb(0, 0, 0), qRgb(200, 0, 0), kNullPen) +
                    QList<Record>{polygon(corners)});
}

QByteArray crisscrossPolygon(int points) {
    QList<QPoint> corners;
    quint32 state = 7;
    for (int i = 0; i < points; ++i) {
        const int x = int(next(state) % 1000);
        corners << QPoint(x, int(next(state) % 1000));
    }
    return metafile(window(QRect(0, 0, 1000, 1000)) + penAndBrush(0, qRgb(0, 0, 0), qRgb(200, 0, 0)) +
                        QList<Record>{polygon(corners)},
                    QRect(0, 0, 1000, 1000));
}

QByteArray repeatedSaves(qsizetype bytes, int keptWords) {
    QList<Record> records = window(QRect(0, 0, 100, 100));
    for (quint16 function : kKept)
        records << Record{function, QList<qint16>(keptWords, 1)};
    const qsizetype pairs = std::max<qsizetype>(1, (bytes - 8 * (6 + 2 * keptWords)) / 14);
    for (qsizetype k = 0; k < pairs; ++k)
        records << Record{kSaveDc, {}} << Record{kRestoreDc, {-1}};
    return metafile(records, QRect(0, 0, 100, 100), 96);
}

QByteArray largeMetafile(int side) {
    return metafile(window(QRect(0, 0, side, side)) + penAndBrush(1, qRgb(0, 0, 0), qRgb(200, 0, 0)) +
                        QList<Record>{{kRectangle, {qint16(side / 2), qint16(side / 2), 0, 0}}},
                    QRect(0, 0, side, side), 96);
}

QByteArray icon(const QList<IconEntry>& entries) {
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, quint16(entries.size()));
    quint32 offset = 6 + 16 * quint32(entries.size());
    for (const IconEntry& e : entries) {
        out += char(e.listedWidth);
        out += char(e.listedHeight);
        out += char(0); // colours
        out += char(0);
        put16(out, 1);  // planes
        put16(out, 32); // bits
        put32(out, quint32(e.bytes.size()));
        put32(out, offset);
        offset += quint32(e.bytes.size());
    }
    for (const IconEntry& e : entries)
        out += e.bytes;
    return out;
}

QByteArray iconOfOnePicture(const QByteArray& png, int times) {
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, quint16(times));
    for (int k = 0; k < times; ++k) {
        out += QByteArray(4, 0); // 256 x 256, all colours
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(png.size()));
        put32(out, 6 + 16 * quint32(times));
    }
    return out + png;
}

QByteArray plainPng(int side, QImage::Format format) {
    QImage img(side, side, format);
    img.fill(QColor(20, 120, 200));
    return encoded(img, "png");
}

QByteArray pngDeclaring(int width, int height) {
    QByteArray header;
    put32be(header, quint32(width));
    put32be(header, quint32(height));
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, no interlace
    // One row: its filter byte and its pixels, black.
    const QByteArray data = qCompress(QByteArray(1 + 3 * width, 0)).mid(4);
    return QByteArray("\x89PNG\r\n\x1A\n") + pngChunk("IHDR", header) + pngChunk("IDAT", data) +
           pngChunk("IEND", {});
}

QByteArray bmpHeader(qint32 width, qint32 height, quint16 bits) {
    QByteArray out("BM");
    put32(out, 54); // file size
    put32(out, 0);
    put32(out, 54); // pixels start here
    put32(out, 40); // header size
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, bits);
    for (int k = 0; k < 6; ++k) // no compression, sizes, resolution, colours
        put32(out, 0);
    return out;
}

QByteArray bmpBeyondAnySize() {
    return bmpHeader(0x7FFFFFFF, 0x7FFFFFFF, 65535);
}

QByteArray bmpRunLength(qint32 width, qint32 height) {
    QByteArray out = bmpHeader(width, height, 8);
    const quint32 pixelsAt = 54 + 256 * 4;
    qToLittleEndian<quint32>(pixelsAt + 2, out.data() + 2);
    qToLittleEndian<quint32>(pixelsAt, out.data() + 10);
    qToLittleEndian<quint32>(1, out.data() + 30); // 8-bit runs
    qToLittleEndian<quint32>(2, out.data() + 34); // the coded pixels' size
    for (int k = 0; k < 256; ++k)
        put32(out, quint32(k * 0x010101));
    return out + QByteArray("\x00\x01", 2); // the end of the picture
}

QByteArray gifOnScreen(int width, int height) {
    return gif(QSize(width, height), {QRect(0, 0, 1, 1)});
}

QByteArray gif(const QSize& screen, const QList<QRect>& frames) {
    QByteArray out("GIF89a");
    put16(out, quint16(screen.width()));
    put16(out, quint16(screen.height()));
    out += char(0x80); // a table of two colours
    out += char(0);
    out += char(0);
    out += QByteArray("\xFF\x00\x00\x00\x00\xFF", 6);
    for (const QRect& r : frames) {
        out += frameHeader(r) + QByteArray("\x02\x02\x44\x01\x00", 5);
    }
    return out + char(0x3B);
}

QList<QRect> onePixelFrames(int count) {
    QList<QRect> frames;
    for (int k = 0; k < count; ++k)
        frames << QRect(k % 1000, 0, 1, 1);
    return frames;
}

QByteArray jpegWithRepeatedScans(const QImage& picture, int repeats) {
    const QByteArray bytes = encoded(picture, "jpeg", true);
    const qsizetype lastScan = bytes.lastIndexOf("\xFF\xDA"), end = bytes.lastIndexOf("\xFF\xD9");
    if (lastScan < 0 || end < lastScan) return bytes;
    const QByteArray scan = bytes.mid(lastScan, end - lastScan);
    return bytes.left(end) + scan.repeated(repeats) + bytes.mid(end);
}

QByteArray photo(const QSize& size, bool progressive) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(qRgb(90, 140, 40));
    QPainter p(&img);
    p.fillRect(QRect(QPoint(0, 0), size / 2), QColor(200, 30, 30));
    p.end();
    const QByteArray jpeg = encoded(img, "jpeg", progressive);
    // The thumbnail goes in an application segment right after the start.
    const QByteArray thumbnail = encoded(img.scaled(160, 120), "jpeg", false);
    QByteArray notes("\xFF\xE1");
    const QByteArray exif = QByteArray("Exif\0\0", 6) + thumbnail;
    put16be(notes, quint16(exif.size() + 2));
    return jpeg.left(2) + notes + exif + jpeg.mid(2);
}

// Text, image data and notes beyond what a picture needs.
namespace {
// A zlib stream of `size` bytes of `fill`, made of one deflated megabyte repeated: each
// piece ends on a byte (a sync flush) and refers to nothing before it, so the pieces
// follow one another as they are.
QByteArray deflatedRun(qint64 size, char fill) {
    constexpr qint64 kPiece = 1 << 20;
    const auto piece = [fill](qint64 n) {
        QByteArray in(n, fill), out(n + n / 100 + 64, 0);
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(n);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_SYNC_FLUSH);
        out.truncate(qsizetype(z.total_out));
        deflateEnd(&z);
        return out;
    };
    QByteArray out("\x78\xDA", 2);
    const QByteArray whole = piece(std::min(size, kPiece));
    uLong check = adler32(0, nullptr, 0);
    const QByteArray wholeIn(std::min(size, kPiece), fill);
    const uLong wholeCheck =
        adler32(1, reinterpret_cast<const Bytef*>(wholeIn.constData()), uInt(wholeIn.size()));
    qint64 left = size;
    for (; left >= kPiece; left -= kPiece) {
        out += whole;
        check = adler32_combine(check, wholeCheck, kPiece);
    }
    if (left > 0) {
        const QByteArray rest(left, fill);
        out += piece(left);
        check = adler32_combine(
            check, adler32(1, reinterpret_cast<const Bytef*>(rest.constData()), uInt(left)), left);
    }
    out += QByteArray("\x03\x00", 2); // a last, empty block
    put32be(out, quint32(check));
    return out;
}

QByteArray pngHeader(const QSize& size, bool interlaced) {
    QByteArray header;
    put32be(header, quint32(size.width()));
    put32be(header, quint32(size.height()));
    header += QByteArray("\x08\x02\x00\x00", 4); // 8 bits, RGB
    header += char(interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1A\n") + pngChunk("IHDR", header);
}

QByteArray pngOf(const QSize& size, const QByteArray& stream, bool interlaced = false) {
    QByteArray out = pngHeader(size, interlaced);
    // Image data in chunks of 64 KB, as writers split it.
    for (qsizetype at = 0; at < stream.size(); at += 65536)
        out += pngChunk("IDAT", stream.mid(at, 65536));
    return out + pngChunk("IEND", {});
}

} // namespace

qint64 pngRows(const QSize& size, bool interlaced) {
    if (!interlaced) return qint64(size.height()) * (1 + 3 * qint64(size.width()));
    // Seven passes, each over every so many columns and rows from its own first one.
    qint64 rows = 0;
    for (const auto [x, y, dx, dy] :
         {std::array{0, 0, 8, 8}, std::array{4, 0, 8, 8}, std::array{0, 4, 4, 8}, std::array{2, 0, 4, 4},
          std::array{0, 2, 2, 4}, std::array{1, 0, 2, 2}, std::array{0, 1, 1, 2}}) {
        const qint64 across = size.width() > x ? (size.width() - x + dx - 1) / dx : 0;
        const qint64 down = size.height() > y ? (size.height() - y + dy - 1) / dy : 0;
        if (across > 0) rows += down * (1 + 3 * across);
    }
    return rows;
}

QByteArray pngWithCompressedText(const QByteArray& png, int chunks, qint64 inflated, bool international) {
    const QByteArray text = deflatedRun(inflated, 'a');
    QByteArray chunksBytes;
    for (int k = 0; k < chunks; ++k) {
        const QByteArray keyword = "Comment" + QByteArray::number(k);
        if (international) // compressed, by deflate, no language, no translated keyword
            chunksBytes += pngChunk("iTXt", keyword + QByteArray("\0\1\0\0\0", 5) + text);
        else
            chunksBytes += pngChunk("zTXt", keyword + QByteArray("\0\0", 2) + text);
    }
    const qsizetype afterHeader = 8 + 12 + 13;
    return png.left(afterHeader) + chunksBytes + png.mid(afterHeader);
}

QByteArray pngInflatingTo(const QSize& size, qint64 inflated, bool interlaced) {
    return pngOf(size, deflatedRun(std::max(inflated, pngRows(size, interlaced)), 0), interlaced);
}

QByteArray pngOfEmptyBlocks(const QSize& size, int empty) {
    const qint64 rows = pngRows(size);
    QByteArray stream("\x78\x01", 2);
    for (int k = 0; k < empty; ++k)
        stream += QByteArray("\x00\x00\x00\xFF\xFF", 5);
    // Then the rows in stored blocks as long as they come, the last one last.
    for (qint64 at = 0; at < rows; at += 65535) {
        const quint16 length = quint16(std::min<qint64>(65535, rows - at));
        stream += char(at + length == rows ? 1 : 0);
        put16(stream, length);
        put16(stream, quint16(~length));
        stream += QByteArray(length, 0);
    }
    const QByteArray zeros(rows, 0);
    put32be(stream, quint32(adler32(1, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(rows))));
    return pngOf(size, stream);
}

namespace {
// Coded data of two colours that builds the decoder's whole table and then asks for its
// longest string again and again, `codedBytes` long: each code paints thousands of pixels.
// In data blocks, with the code size before them and the end block after.
QByteArray longCodes(qsizetype codedBytes) {
    // Codes of two colours: clear 4, end 5, the table from 6 on, three bits to start.
    constexpr int kClear = 4, kEnd = 5, kLargest = 4096;
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    const auto write = [&](int code, int size) {
        acc |= quint32(code) << bits;
        for (bits += size; bits >= 8; bits -= 8, acc >>= 8)
            data += char(acc & 0xFF);
    };
    int codeSize = 3, next = kClear + 2, sizeLimit = 2 * kClear;
    write(kClear, codeSize);
    write(0, codeSize);
    // Each new code is the one the decoder is about to add: the string before it and
    // one pixel more. Once the table is full, its last and longest string, again and again.
    while (data.size() < codedBytes) {
        write(std::min(next, kLargest - 1), codeSize);
        if (next < kLargest) {
            ++next;
            if (next >= sizeLimit && sizeLimit < kLargest) {
                sizeLimit *= 2;
                ++codeSize;
            }
        }
    }
    write(kEnd, codeSize);
    if (bits > 0) data += char(acc & 0xFF);
    QByteArray out(1, char(2)); // the code size
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out += char(block.size());
        out += block;
    }
    return out + char(0);
}
} // namespace

QByteArray gifOfLongCodes(const QSize& screen, const QRect& frame, int frames, qsizetype codedBytes) {
    QByteArray out = gif(screen, {});
    out.chop(1); // the trailer
    const QByteArray data = longCodes(codedBytes);
    for (int k = 0; k < frames; ++k)
        out += frameHeader(frame) + data;
    return out + char(0x3B);
}

QByteArray gifWithZeroLengthFirstBlock(quint8 label, const QByteArray& gif) {
    // Right after the screen's colours: the extension, its first block of nothing, then
    // four bytes in a block that the decoder passes over, and the extension's end.
    const quint8 flags = quint8(gif[10]);
    const qsizetype at = 13 + (flags & 0x80 ? 3 * (qsizetype(2) << (flags & 7)) : 0);
    const QByteArray extension =
        QByteArray("\x21", 1) + char(label) + QByteArray("\x00\x04\x00\x0A\x00\x00\x00", 7);
    return QByteArray(gif).insert(at, extension);
}

QByteArray gifHidingLongCodes(quint8 label, const QSize& screen, qsizetype codedBytes, int framesBefore) {
    QByteArray out = gif(screen, onePixelFrames(framesBefore));
    out.chop(1); // the trailer
    out += char(0x21);
    out += char(label);
    out += char(0); // the first block, of nothing
    // Read as the extension's end, what follows is a frame of one pixel: its descriptor,
    // code size, one block of 32 bytes and the end block. The decoder takes its first
    // byte (0x2C) as the length of a block it passes over, ending on the frame's end
    // block, and then the extension's own end.
    QByteArray decoy = frameHeader(QRect(0, 0, 1, 1));
    decoy += char(2);
    decoy += char(32);
    decoy += QByteArray("\x44\x01", 2) + QByteArray(30, 0);
    decoy += char(0);
    Q_ASSERT(decoy.size() == 1 + 0x2C);
    out += decoy + char(0);
    // The frame the decoder reads.
    out += frameHeader(QRect(QPoint(0, 0), screen)) + longCodes(codedBytes);
    return out + char(0x3B);
}

namespace {
// Bits into a JPEG's coded data, the first bit highest; a byte 0xFF is followed by 0x00,
// and the last byte filled with ones.
struct JpegBits {
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    void put(quint32 value, int count) {
        for (int k = count - 1; k >= 0; --k) {
            acc = (acc << 1) | ((value >> k) & 1);
            if (++bits == 8) flush();
        }
    }
    void flush() {
        out += char(acc);
        if (acc == 0xFF) out += char(0);
        acc = 0;
        bits = 0;
    }
    QByteArray finish() {
        while (bits > 0)
            put(1, 1);
        return out;
    }
};

QByteArray jpegSegment(quint8 marker, const QByteArray& data) {
    QByteArray out(1, char(0xFF));
    out += char(marker);
    put16be(out, quint16(data.size() + 2));
    return out + data;
}

// A scan of the one component over coefficients `from` to `to`, refining bit `low` (the
// bits above it `high`).
QByteArray jpegScan(int from, int to, int high, int low, const QByteArray& coded) {
    return jpegSegment(0xDA, QByteArray("\x01\x01\x00", 3) + char(from) + char(to) + char(high << 4 | low)) +
           coded;
}
} // namespace

QByteArray progressiveRefinements(const QSize& size, int refinements) {
    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    QByteArray out("\xFF\xD8", 2);
    out += jpegSegment(0xDB, QByteArray(1, 0) + QByteArray(64, 1)); // every step 1
    QByteArray frame(1, char(8));
    put16be(frame, quint16(size.height()));
    put16be(frame, quint16(size.width()));
    out += jpegSegment(0xC2, frame + QByteArray("\x01\x01\x11\x00", 4)); // progressive, one grey component
    // The DC table: one code, "0", for a difference of nothing. The AC table: the fifteen
    // runs of blocks that end at once, each a code of four bits, its number the run's
    // highest bit.
    QByteArray dc("\x00", 1);
    dc += char(1) + QByteArray(15, 0) + char(0);
    QByteArray ac("\x10", 1);
    ac += QByteArray(3, 0) + char(15) + QByteArray(12, 0);
    for (int r = 0; r < 15; ++r)
        ac += char(r << 4);
    out += jpegSegment(0xC4, dc + ac);

    JpegBits first;
    for (qint64 k = 0; k < blocks; ++k)
        first.put(0, 1);
    out += jpegScan(0, 0, 0, 0, first.finish());
    // Every block of the band in runs of up to 32767 blocks.
    JpegBits runs;
    for (qint64 left = blocks; left > 0;) {
        const qint64 run = std::min<qint64>(left, 32767);
        int high = 0;
        while ((qint64(2) << high) <= run)
            ++high;
        runs.put(quint32(high), 4);
        runs.put(quint32(run - (qint64(1) << high)), high);
        left -= run;
    }
    const QByteArray band = runs.finish();
    out += jpegScan(1, 63, 0, 1, band);
    for (int k = 0; k < refinements; ++k)
        out += jpegScan(1, 63, 1, 0, band);
    return out + QByteArray("\xFF\xD9", 2);
}

QByteArray motionPhotoTrailer(qsizetype bytes) {
    // The boxes of a short video: its kind, then its coded data, here noise in which
    // every pair of bytes comes somewhere, a JPEG's end and start among them.
    QByteArray out;
    put32be(out, 24);
    out += QByteArray("ftypmp42\0\0\0\0mp42isom", 20);
    const qsizetype data = std::max<qsizetype>(16, bytes - out.size() - 8);
    put32be(out, quint32(data + 8));
    out += "mdat";
    quint32 state = 3;
    for (qsizetype k = 0; k < data; ++k)
        out += char(k % 4096 == 100 ? 0xFF : k % 4096 == 101 ? 0xD9 : next(state) & 0xFF);
    return out;
}

QByteArray pngFlushedEveryRow(const QImage& picture, bool full) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray stream(qsizetype(img.height()) * (img.width() * 3 + 1) * 2 + 1024, 0);
    z_stream z{};
    deflateInit(&z, 9);
    z.next_out = reinterpret_cast<Bytef*>(stream.data());
    z.avail_out = uInt(stream.size());
    for (int y = 0; y < img.height(); ++y) {
        QByteArray row(1, 0); // no filter
        row += QByteArray(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 3);
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = uInt(row.size());
        deflate(&z, full ? Z_FULL_FLUSH : Z_SYNC_FLUSH);
    }
    deflate(&z, Z_FINISH);
    stream.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return pngOf(img.size(), stream);
}

QByteArray longPolyline(int points, int side) {
    // A pen of one pixel, and a line that runs from side to side and a little down each
    // time, back and forth.
    Record line{kPolyline, {qint16(points)}};
    for (int k = 0; k < points; ++k)
        line.params << qint16(k % 2 ? side - 1 : 0) << qint16(qint64(k) * side / points);
    return metafile(window(QRect(0, 0, side, side)) + penAndBrush(1, qRgb(0, 0, 0), qRgb(200, 0, 0)) +
                        QList<Record>{line},
                    QRect(0, 0, side, side), 96);
}

QByteArray jpegWithComments(const QByteArray& jpeg, int count, int length) {
    QByteArray comment("\xFF\xFE", 2);
    put16be(comment, quint16(length + 2));
    comment += QByteArray(length, 'c');
    return jpeg.left(2) + comment.repeated(count) + jpeg.mid(2);
}

namespace {
// The row of an interlaced PNG's pass cut from the whole row: every `stepX`th pixel from
// `firstX` on, `bits` bits each.
QByteArray passRow(const QByteArray& row, int width, int bits, int firstX, int stepX) {
    QByteArray out;
    if (bits % 8 == 0) {
        for (int x = firstX; x < width; x += stepX)
            out.append(row.constData() + x * bits / 8, bits / 8);
        return out;
    }
    int outBit = 0;
    for (int x = firstX; x < width; x += stepX)
        for (int b = 0; b < bits; ++b, ++outBit) {
            const int from = x * bits + b;
            if (outBit % 8 == 0) out += char(0);
            if (quint8(row[from / 8]) & (0x80 >> (from % 8)))
                out[outBit / 8] = char(out[outBit / 8] | (0x80 >> (outBit % 8)));
        }
    return out;
}
} // namespace

QByteArray png(const QSize& size, const PngKind& kind, const std::function<QByteArray(int y)>& row) {
    static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int bits = channels[kind.colourType] * kind.depth;
    QByteArray header;
    put32be(header, quint32(size.width()));
    put32be(header, quint32(size.height()));
    header += char(kind.depth);
    header += char(kind.colourType);
    header += QByteArray(2, 0);
    header += char(kind.interlaced ? 1 : 0);
    QByteArray out = QByteArray("\x89PNG\r\n\x1A\n") + pngChunk("IHDR", header);
    if (!kind.palette.isEmpty()) out += pngChunk("PLTE", kind.palette);
    if (!kind.seeThrough.isEmpty()) out += pngChunk("tRNS", kind.seeThrough);
    // The rows deflated as they come, each led by its filter byte.
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    QByteArray stream;
    const auto deflateMore = [&](QByteArray in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        do {
            char buffer[65536];
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            stream.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    };
    if (!kind.interlaced) {
        for (int y = 0; y < size.height(); ++y)
            deflateMore(char(kind.filter) + row(y), Z_NO_FLUSH);
    } else {
        for (const auto [x, y0, dx, dy] :
             {std::array{0, 0, 8, 8}, std::array{4, 0, 8, 8}, std::array{0, 4, 4, 8}, std::array{2, 0, 4, 4},
              std::array{0, 2, 2, 4}, std::array{1, 0, 2, 2}, std::array{0, 1, 1, 2}})
            for (int y = y0; y < size.height() && x < size.width(); y += dy)
                deflateMore(char(kind.filter) + passRow(row(y), size.width(), bits, x, dx), Z_NO_FLUSH);
    }
    deflateMore({}, Z_FINISH);
    deflateEnd(&z);
    for (qsizetype at = 0; at < stream.size(); at += 65536)
        out += pngChunk("IDAT", stream.mid(at, 65536));
    return out + pngChunk("IEND", {});
}

QByteArray bmp(const QSize& size, const BmpKind& kind, const std::function<QByteArray(int y)>& row) {
    const bool old = kind.headerSize == 12;
    const int stride = (size.width() * kind.bits + 31) / 32 * 4;
    QByteArray colours;
    for (const QRgb c : kind.colours) {
        colours += char(qBlue(c));
        colours += char(qGreen(c));
        colours += char(qRed(c));
        if (!old) colours += char(0);
    }
    QByteArray info;
    put32(info, quint32(kind.headerSize));
    const int height = kind.topDown ? -size.height() : size.height();
    if (old) {
        put16(info, quint16(size.width()));
        put16(info, quint16(height));
        put16(info, 1);
        put16(info, quint16(kind.bits));
    } else {
        put32(info, quint32(size.width()));
        put32(info, quint32(height));
        put16(info, 1);
        put16(info, quint16(kind.bits));
        put32(info, kind.compression);
        put32(info, quint32(stride * size.height()));
        put32(info, 2835); // 72 dots an inch
        put32(info, 2835);
        put32(info, quint32(kind.colours.size()));
        put32(info, 0);
        // The larger headers hold the fields (alpha's too) and what they say of colour.
        if (kind.headerSize > 40) {
            for (int k = 0; k < 4; ++k)
                put32(info, k < kind.fields.size() ? kind.fields[k] : 0);
            info += QByteArray("BGRs", 4); // the sRGB colour space, as Windows names it
            info += QByteArray(kind.headerSize - info.size(), 0);
        }
    }
    QByteArray fields;
    if (kind.headerSize == 40 && kind.compression == 3)
        for (int k = 0; k < 3; ++k)
            put32(fields, k < kind.fields.size() ? kind.fields[k] : 0);
    const quint32 offset = quint32(14 + info.size() + fields.size() + colours.size());
    QByteArray out("BM");
    put32(out, offset + quint32(stride * size.height()));
    put32(out, 0);
    put32(out, offset);
    out += info + fields + colours;
    for (int k = 0; k < size.height(); ++k) {
        const QByteArray r = row(kind.topDown ? k : size.height() - 1 - k).leftJustified(stride, 0, true);
        out += r;
    }
    return out;
}

QByteArray jpegHeld(const QByteArray& jpeg, int orientation) {
    // The notes' little-endian table: one entry, the orientation, a short.
    QByteArray table("II*\0", 4);
    put32(table, 8);
    put16(table, 1);
    put16(table, 0x0112);
    put16(table, 3);
    put32(table, 1);
    put16(table, quint16(orientation));
    put16(table, 0);
    put32(table, 0);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + table;
    QByteArray notes("\xFF\xE1");
    put16be(notes, quint16(exif.size() + 2));
    return jpeg.left(2) + notes + exif + jpeg.mid(2);
}

} // namespace HostilePictures

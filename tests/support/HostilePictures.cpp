#include "HostilePictures.h"

#include <QBuffer>
#include <QImageWriter>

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

QByteArray plainPng(int side) {
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(qRgb(20, 120, 200));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, "png").write(img);
    return bytes;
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

QByteArray gifOnScreen(int width, int height) {
    QByteArray out("GIF89a");
    put16(out, quint16(width));
    put16(out, quint16(height));
    out += char(0x80); // a table of two colours
    out += char(0);
    out += char(0);
    out += QByteArray("\xFF\x00\x00\x00\x00\xFF", 6);
    out += char(0x2C); // one pixel in the corner
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    out += char(0);
    out += QByteArray("\x02\x02\x44\x01\x00\x3B", 6);
    return out;
}

QByteArray jpegWithRepeatedScans(const QImage& picture, int repeats) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    w.setProgressiveScanWrite(true);
    w.write(picture);
    const qsizetype lastScan = bytes.lastIndexOf("\xFF\xDA"), end = bytes.lastIndexOf("\xFF\xD9");
    if (lastScan < 0 || end < lastScan) return bytes;
    const QByteArray scan = bytes.mid(lastScan, end - lastScan);
    return bytes.left(end) + scan.repeated(repeats) + bytes.mid(end);
}

} // namespace HostilePictures

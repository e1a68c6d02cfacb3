#include "HostileMetafiles.h"

#include <QtEndian>

#include <algorithm>

namespace HostileMetafiles {

using namespace HostilePictures;

namespace {
// What the table of objects holds first: a pen (0) and a brush (1), both red.
QList<Record> redPaint() {
    return penAndBrush(1, qRgb(200, 0, 0), qRgb(200, 0, 0));
}

// A region of these rectangles, each in a band of its own, filled with the brush of
// place 1; the region takes place 2.
QList<Record> filledRegion(const QList<QRect>& rects) {
    Record region{kCreateRegion, {0, 6, 0, 0, 0, qint16(rects.size()), 0, 0, 0, 0, 0}};
    for (const QRect& r : rects)
        region.params << 2 << qint16(r.top()) << qint16(r.bottom() + 1) << qint16(r.left())
                      << qint16(r.right() + 1) << 2;
    return {region, Record{kFillRegion, {2, 1}}};
}

Record topLeftQuarter(int side) {
    return {kRectangle, {qint16(side / 2), qint16(side / 2), 0, 0}};
}

QList<qint16> wordsOf(const QByteArray& bytes) {
    QList<qint16> words;
    for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
        words << qFromLittleEndian<qint16>(bytes.constData() + k);
    if (bytes.size() % 2) words << qint16(quint8(bytes.back()));
    return words;
}

QByteArray bitmapHeader(qint32 width, qint32 height, quint16 bits, quint32 compression, quint32 imageSize) {
    QByteArray out(40, 0);
    qToLittleEndian<quint32>(40, out.data());
    qToLittleEndian<qint32>(width, out.data() + 4);
    qToLittleEndian<qint32>(height, out.data() + 8);
    qToLittleEndian<quint16>(1, out.data() + 12);
    qToLittleEndian<quint16>(bits, out.data() + 14);
    qToLittleEndian<quint32>(compression, out.data() + 16);
    qToLittleEndian<quint32>(imageSize, out.data() + 20);
    return out;
}

// A placeable metafile of these records, `side` x `side` pixels at its natural size, on
// a window of `window` units.
QByteArray metafileOn(const QList<Record>& records, QSize window, int side, int objects) {
    QByteArray out = HostilePictures::metafile(HostilePictures::window(QRect(QPoint(0, 0), window)) + records,
                                               QRect(0, 0, side, side), 96);
    qToLittleEndian<quint16>(quint16(objects), out.data() + 22 + 10);
    return out;
}

QByteArray pixel(QRgb colour) {
    QByteArray out(4, 0);
    qToLittleEndian<quint32>(colour & 0xFFFFFF, out.data());
    return out;
}
} // namespace

QByteArray metafile(const QList<Record>& records, int side, int objects) {
    return metafileOn(records, QSize(side, side), side, objects);
}

QByteArray regionOfRows(int rows) {
    QList<QRect> rects;
    for (int k = 0; k < rows; ++k)
        rects << QRect(k % 2 ? 0 : 10, k, 140, 1);
    return metafileOn(redPaint() + filledRegion(rects), QSize(160, rows), 160, 3);
}

QByteArray regionOfCrossingStrips(int strips) {
    QList<QRect> rects;
    for (int k = 0; k < strips; ++k)
        rects << QRect(0, 2 * k, 2 * strips, 1);
    for (int k = 0; k < strips; ++k)
        rects << QRect(2 * k, 0, 1, 2 * strips);
    return metafileOn(redPaint() + filledRegion(rects), QSize(2 * strips, 2 * strips), 160, 3);
}

QByteArray objectsNeverDeleted(int count) {
    QList<Record> records(count, Record{kCreateBrush, {0, qint16(0xFFFF), 0xFF, 0}});
    // The red pen and brush last, after every place the brushes took.
    records << Record{kCreatePen, {0, 1, 0, 200, 0}} << Record{kSelectObject, {qint16(count)}}
            << Record{kCreateBrush, {0, 200, 0, 0}} << Record{kSelectObject, {qint16(count + 1)}}
            << topLeftQuarter(160);
    return HostileMetafiles::metafile(records, 160, count + 2);
}

QByteArray lettersOutOfSight(int texts, int letters, int side) {
    QList<Record> records = redPaint();
    // Arial, 12 units high.
    records << Record{kCreateFont, {-12, 0, 0, 0, 400, 0, 0, 0, 0, 0x7241, 0x6169, 0x006C}}
            << Record{kSelectObject, {2}};
    Record text{kTextOut, {qint16(letters)}};
    text.params << QList<qint16>((letters + 1) / 2, qint16(0x5757)) << -30000 << -30000;
    records << QList<Record>(texts, text) << topLeftQuarter(side);
    return HostileMetafiles::metafile(records, side);
}

QByteArray raggedClipSaved(int cuts, int saves) {
    QList<Record> records = penAndBrush(1, qRgb(0, 0, 0), qRgb(200, 0, 0));
    records << Record{kIntersectClipRect, {160, 160, 0, 0}};
    for (int k = 0; k < cuts; ++k)
        records << Record{
            kExcludeClipRect,
            {qint16(k * 37 % 157 + 2), qint16(k * 53 % 157 + 2), qint16(k * 37 % 157), qint16(k * 53 % 157)}};
    for (int k = 0; k < saves; ++k)
        records << Record{kSaveDc, {}} << Record{kRestoreDc, {-1}};
    return HostileMetafiles::metafile(records);
}

QByteArray emptyRecords(int count, int side) {
    return HostileMetafiles::metafile(
        redPaint() + QList<Record>(count, Record{kEscape, {}}) + QList<Record>{topLeftQuarter(side)}, side);
}

QByteArray bitmap32(int side, QRgb colour) {
    return bitmapHeader(side, side, 32, 0, 0) + pixel(colour).repeated(qsizetype(side) * side);
}

QByteArray bitmapRunLength(int side, QRgb colour) {
    // Each row runs of up to 255 pixels of the first colour and the code that ends it;
    // the last the code that ends the picture.
    QByteArray row;
    for (int left = side; left > 0; left -= 255)
        row += char(std::min(left, 255)) + QByteArray(1, 0);
    row += QByteArray(2, 0);
    QByteArray runs = row.repeated(side);
    runs[runs.size() - 1] = 1;
    return bitmapHeader(side, side, 8, 1, quint32(runs.size())) + pixel(colour) + QByteArray(255 * 4, 0) +
           runs;
}

QByteArray bitmapDeclaring(qint32 width, qint32 height) {
    return bitmapHeader(width, height, 32, 0, 0);
}

QByteArray bitmapPicture(int side, const QByteArray& bitmap, int quarters) {
    const qint32 width = qFromLittleEndian<qint32>(bitmap.constData() + 4);
    const qint32 height = qFromLittleEndian<qint32>(bitmap.constData() + 8);
    const QList<qint16> pixels = wordsOf(bitmap);
    QList<Record> records;
    for (int k = 0; k < quarters; ++k) {
        // The raster operation (source copy), colours by value, the part of the bitmap,
        // the place on the window.
        const qint16 half = qint16(side / 2);
        Record stretch{kStretchDib,
                       {0x0020, 0x00CC, 0, qint16(height), qint16(width), 0, 0, half, half,
                        qint16(k / 2 * half), qint16(k % 2 * half)}};
        stretch.params << pixels;
        records << stretch;
    }
    return HostileMetafiles::metafile(records, side);
}

} // namespace HostileMetafiles

/*
 * Records drawing calls as a Windows metafile made of 16-bit words and serialises it. The
 * constructor sets a 100-unit window with a transparent background. setPen() and setBrush() each
 * create an object, select it and free the previous one, while each shape call adds one record.
 * finish() appends the end record and puts the placeable header and the metafile header before the
 * words, leaving the canvas itself unchanged.
 */
#include "Formats.h"

namespace {
constexpr int kFrame = 100;

enum : quint16 {
    kSetBkMode = 0x0102,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
};

qint16 c(double v) {
    return qint16(qRound(v));
}

// A COLORREF as two words: red and green, then blue.
QVector<qint16> colourWords(const QColor& col) {
    // QColor(10, 20, 30) gives the words 5130 (10 + 20 × 256) and 30.
    return {qint16(col.red() | (col.green() << 8)), qint16(col.blue())};
}

void putWord(QByteArray& out, quint16 w) {
    out += char(w & 0xFF);
    out += char(w >> 8);
}
} // namespace

WmfCanvas::WmfCanvas() {
    record(kSetWindowOrg, {0, 0});
    record(kSetWindowExt, {kFrame, kFrame});
    record(kSetBkMode, {1}); // transparent
}

void WmfCanvas::record(quint16 function, const QVector<qint16>& params) {
    // A record's size is counted in words: three for the size and function, plus the parameters.
    // m_maxRecord keeps the largest size for the header.
    const int size = 3 + int(params.size());
    m_words << qint16(size & 0xFFFF) << qint16(size >> 16) << qint16(function);
    m_words += params;
    m_maxRecord = std::max(m_maxRecord, size);
}

int WmfCanvas::createObject(quint16 function, const QVector<qint16>& params) {
    // Playback puts a new object in the lowest free slot of its table.
    int slot = int(m_used.indexOf(false));
    if (slot < 0) {
        slot = int(m_used.size());
        m_used << true;
    } else {
        m_used[slot] = true;
    }
    record(function, params);
    return slot;
}

void WmfCanvas::select(int& current, int created) {
    record(kSelectObject, {qint16(created)});
    // The old object is deleted only once it is no longer selected.
    if (current >= 0) {
        record(kDeleteObject, {qint16(current)});
        m_used[current] = false;
    }
    current = created;
}

void WmfCanvas::setPen(const QColor& colour, int width) {
    // The parameters are pen style 0, the width, a zero word and then the colour.
    select(m_pen, createObject(kCreatePen, QVector<qint16>{0, qint16(width), 0} + colourWords(colour)));
}

void WmfCanvas::setBrush(const QColor& colour) {
    const bool none = !colour.isValid();
    select(m_brush,
           createObject(kCreateBrush, QVector<qint16>{qint16(none ? 1 : 0)} +
                                          colourWords(none ? Qt::black : colour) + QVector<qint16>{0}));
}

void WmfCanvas::rectangle(const QRectF& r) {
    // Parameters go in reverse order, bottom and right first, each rounded to a whole unit.
    record(kRectangle, {c(r.bottom()), c(r.right()), c(r.top()), c(r.left())});
}

void WmfCanvas::ellipse(const QRectF& r) {
    record(kEllipse, {c(r.bottom()), c(r.right()), c(r.top()), c(r.left())});
}

void WmfCanvas::polyline(const QList<QPointF>& points) {
    // Some players skip a polyline of two points; a middle point costs nothing.
    QList<QPointF> pts = points;
    if (pts.size() == 2) pts.insert(1, (pts[0] + pts[1]) / 2);
    QVector<qint16> params = {qint16(pts.size())};
    for (const QPointF& p : pts)
        params << c(p.x()) << c(p.y());
    record(kPolyline, params);
}

QByteArray WmfCanvas::finish() const {
    QVector<qint16> body = m_words;
    body << 3 << 0 << 0; // end of file record

    QByteArray out;
    // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    const quint16 placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, kFrame, kFrame, 96, 0, 0};
    quint16 sum = 0;
    // The checksum is the XOR of the ten words before it.
    for (quint16 w : placeable) {
        putWord(out, w);
        sum ^= w;
    }
    putWord(out, sum);

    // The total size in words is the nine header words plus the body.
    const quint32 total = quint32(9 + body.size());
    // The object count is the table size, at least 1, which covers every slot ever used.
    const quint16 header[9] = {1,
                               9,
                               0x0300,
                               quint16(total & 0xFFFF),
                               quint16(total >> 16),
                               quint16(std::max<qsizetype>(1, m_used.size())),
                               quint16(m_maxRecord & 0xFFFF),
                               quint16(m_maxRecord >> 16),
                               0};
    for (quint16 w : header)
        putWord(out, w);
    for (qint16 w : body)
        putWord(out, quint16(w));
    return out;
}

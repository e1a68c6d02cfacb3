#include "platform/decode/MetafileLimits.h"

#include <QLineF>

#include <algorithm>

namespace {

// One side of the box at a time (Sutherland and Hodgman): a point is kept when it lies
// on the inner side, and where an edge crosses the side a point is put on it.
template <typename Inside, typename Cross>
QPolygonF keepInside(const QPolygonF& in, Inside inside, Cross cross) {
    QPolygonF out;
    if (in.isEmpty()) return out;
    out.reserve(in.size() + 4);
    QPointF previous = in.last();
    bool previousIn = inside(previous);
    for (const QPointF& p : in) {
        const bool pIn = inside(p);
        if (pIn != previousIn) out << cross(previous, p);
        if (pIn) out << p;
        previous = p;
        previousIn = pIn;
    }
    return out;
}

QPointF atX(QPointF a, QPointF b, qreal x) {
    return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
}
QPointF atY(QPointF a, QPointF b, qreal y) {
    return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
}

// The part [t0, t1] of the segment a + t (b - a), 0 <= t <= 1, inside the box (Liang and
// Barsky); false when none of it is.
bool segmentInside(QPointF a, QPointF b, const QRectF& box, qreal& t0, qreal& t1) {
    t0 = 0;
    t1 = 1;
    const qreal dx = b.x() - a.x(), dy = b.y() - a.y();
    const qreal p[4] = {-dx, dx, -dy, dy};
    const qreal q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const qreal t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace

namespace MetafileLimits {

QPolygonF clipPolygon(const QPolygonF& polygon, const QRectF& box) {
    const qreal l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    QPolygonF out = keepInside(
        polygon, [l](QPointF p) { return p.x() >= l; }, [l](QPointF a, QPointF c) { return atX(a, c, l); });
    out = keepInside(
        out, [r](QPointF p) { return p.x() <= r; }, [r](QPointF a, QPointF c) { return atX(a, c, r); });
    out = keepInside(
        out, [t](QPointF p) { return p.y() >= t; }, [t](QPointF a, QPointF c) { return atY(a, c, t); });
    out = keepInside(
        out, [b](QPointF p) { return p.y() <= b; }, [b](QPointF a, QPointF c) { return atY(a, c, b); });
    return out.size() < 3 ? QPolygonF() : out;
}

QList<Piece> clipPolyline(const QPolygonF& line, const QRectF& box, bool closed) {
    QList<Piece> pieces;
    const qsizetype n = line.size();
    const qsizetype segments = closed && n > 2 ? n : n - 1;
    Piece piece;
    bool open = false; // the piece goes on with the next segment
    qreal along = 0;
    for (qsizetype i = 0; i < segments; ++i) {
        const QPointF a = line[i], b = line[(i + 1) % n];
        const qreal length = QLineF(a, b).length();
        qreal t0, t1;
        if (segmentInside(a, b, box, t0, t1)) {
            const QPointF from = a + (b - a) * t0, to = a + (b - a) * t1;
            if (open && t0 == 0) {
                piece.points << to;
            } else {
                if (open) pieces << piece;
                piece = Piece{QPolygonF{from, to}, along + length * t0};
            }
            open = t1 == 1;
            if (!open) pieces << piece;
        } else if (open) {
            pieces << piece;
            open = false;
        }
        along += length;
    }
    if (open) pieces << piece;
    return pieces;
}

} // namespace MetafileLimits

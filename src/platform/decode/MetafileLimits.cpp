#include "platform/decode/MetafileLimits.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// What a picture may cost: a fixed amount, and as much again as filling each of its
// pixels 64 times over. A symbol of the content costs a thirtieth of that; only a file
// made to keep the painter busy comes near.
constexpr double kFixedWork = 16e6;
constexpr double kWorkPerPixel = 64;
// What a figure costs however small it is (the painter's own work on each call).
constexpr double kWorkPerFigure = 1024;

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

QRectF boundsOf(const QList<QPolygonF>& polygons) {
    QRectF r;
    for (const QPolygonF& p : polygons)
        r |= p.boundingRect();
    return r;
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

Budget::Budget(const QSize& size)
    : m_size(size), m_total(kFixedWork + kWorkPerPixel * double(size.width()) * double(size.height())),
      m_rows(std::size_t(std::max(0, size.height())) + 1, 0.0) {}

// The painter's antialiased fill puts a cell on every pixel that an edge crosses, walking
// the whole edge, and sorts the cells of each row into a list of that row: the more cells
// share a row, the longer each finds its place (at most one per pixel of the row).
void Budget::addEdge(QPointF a, QPointF b, qreal halfWidth, double times) {
    const double dx = std::fabs(b.x() - a.x()), dy = std::fabs(b.y() - a.y());
    m_walk += times * (dx + dy + 1);
    const double top = std::min(a.y(), b.y()) - halfWidth, bottom = std::max(a.y(), b.y()) + halfWidth;
    if (!(bottom >= 0 && top < m_size.height())) return;
    const int first = int(std::max(0.0, std::floor(top)));
    const int last = int(std::min(double(m_size.height() - 1), std::floor(bottom)));
    const double perRow = times * (1 + dx / (bottom - top + 1));
    m_rows[std::size_t(first)] += perRow;
    m_rows[std::size_t(last) + 1] -= perRow;
    if (m_firstRow > m_lastRow) {
        m_firstRow = first;
        m_lastRow = last + 1;
    } else {
        m_firstRow = std::min(m_firstRow, first);
        m_lastRow = std::max(m_lastRow, last + 1);
    }
}

double Budget::rowWork() {
    double work = m_walk;
    const double widest = m_size.width() + 2;
    double cells = 0;
    for (int r = m_firstRow; r <= m_lastRow; ++r) {
        cells += m_rows[std::size_t(r)];
        m_rows[std::size_t(r)] = 0;
        if (cells > 0) work += cells * std::min(cells, widest);
    }
    m_firstRow = 0;
    m_lastRow = -1;
    m_walk = 0;
    return work;
}

bool Budget::fill(const QList<QPolygonF>& outline) {
    if (m_spent) return false;
    for (const QPolygonF& p : outline)
        for (qsizetype i = 0; i < p.size(); ++i)
            addEdge(p[i], p[(i + 1) % p.size()], 0, 1);
    const QRectF shown = boundsOf(outline) & QRectF(QPointF(0, 0), QSizeF(m_size));
    return charge(rowWork() + shown.width() * shown.height() + kWorkPerFigure);
}

// A pen of one pixel is drawn straight along its line. A wider one is filled as an
// outline that runs along both sides of each segment and round each corner.
bool Budget::stroke(const QList<QPolygonF>& lines, bool closed, qreal penWidth) {
    if (m_spent) return false;
    const qreal half = penWidth / 2;
    const bool thin = penWidth <= 1;
    double length = 0;
    for (const QPolygonF& p : lines) {
        const qsizetype segments = closed ? p.size() : p.size() - 1;
        for (qsizetype i = 0; i < segments; ++i) {
            const QPointF a = p[i], b = p[(i + 1) % p.size()];
            length += QLineF(a, b).length();
            if (thin)
                m_walk += std::fabs(b.x() - a.x()) + std::fabs(b.y() - a.y()) + 1;
            else
                addEdge(a, b, half, 2);
        }
        if (!thin)
            for (const QPointF& corner : p)
                addEdge(corner - QPointF(0, half), corner + QPointF(0, half), 0, 2);
    }
    const QRectF shown =
        boundsOf(lines).adjusted(-half, -half, half, half) & QRectF(QPointF(0, 0), QSizeF(m_size));
    const double covered = std::min(shown.width() * shown.height(), length * (penWidth + 2));
    return charge(rowWork() + covered + kWorkPerFigure);
}

bool Budget::area(const QRectF& box, double perPixel) {
    const QRectF shown = box.normalized() & QRectF(QPointF(0, 0), QSizeF(m_size));
    return charge(shown.width() * shown.height() * perPixel + kWorkPerFigure);
}

bool Budget::charge(double units) {
    if (m_spent) return false;
    // Whatever cannot be counted (coordinates beyond any number) spends it all.
    m_used += std::isfinite(units) ? units : std::numeric_limits<double>::infinity();
    m_spent = !(m_used <= m_total);
    return !m_spent;
}

} // namespace MetafileLimits

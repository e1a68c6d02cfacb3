#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSize>

#include <vector>

// What keeps the drawing of a metafile bounded, whatever its records say. The records
// hold 16-bit coordinates that the window and the size asked may scale to millions of
// pixels, and nothing limits how many figures, points or crossings a file has. The
// painter's antialiased fill grows with the length of every edge, inside the picture or
// far outside it, and with the number of edges that cross the same rows; a small file
// can keep it busy for minutes. So the device layer
//
//  - cuts a figure that reaches far beyond the picture down to the part that can show
//    (a fill to a box just larger than the picture, a line to a box as much larger as
//    its pen reaches), and leaves every other figure as it is;
//  - charges every figure what it costs the painter, and stops the picture once it has
//    cost as much as a few dozen full-size drawings would.
namespace MetafileLimits {

// The part of a closed polygon inside `box`: inside the box the result covers the same
// pixels under either fill rule. Empty when nothing of it lies inside.
QPolygonF clipPolygon(const QPolygonF& polygon, const QRectF& box);

// The pieces of a line (closed: back to its first point) inside `box`, each with the
// length of the line before it, so that a dashed pen keeps its rhythm.
struct Piece {
    QPolygonF points;
    qreal from = 0;
};
QList<Piece> clipPolyline(const QPolygonF& line, const QRectF& box, bool closed);

// The painter's work on a picture of `size` pixels, in units of about one pixel touched,
// against a budget that grows with the picture.
class Budget {
public:
    explicit Budget(const QSize& size);

    // Each charges one figure and is false once the picture has spent its budget: the
    // figure is then not drawn, nor anything after it.
    bool fill(const QList<QPolygonF>& outline);
    bool stroke(const QList<QPolygonF>& lines, bool closed, qreal penWidth);
    bool area(const QRectF& box, double perPixel = 1);
    bool charge(double units);

    bool spent() const { return m_spent; }
    double used() const { return m_used; }
    double total() const { return m_total; }

private:
    void addEdge(QPointF a, QPointF b, qreal halfWidth, double times);
    double rowWork();

    QSize m_size;
    double m_total;
    double m_used = 0;
    bool m_spent = false;
    // The cells that the edges of one figure put in each row, and the rows touched.
    std::vector<double> m_rows;
    int m_firstRow = 0;
    int m_lastRow = -1;
    double m_walk = 0;
};

} // namespace MetafileLimits

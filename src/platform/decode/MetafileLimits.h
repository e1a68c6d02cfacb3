#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>

// How the device layer spares the painter the parts of a figure that cannot show. The
// records hold 16-bit coordinates that the window and the size asked may scale to
// millions of pixels; the painter's antialiased fill walks the whole length of every
// edge, inside the picture or far outside it. A figure that reaches far beyond the
// picture is cut down to the part that can show (a fill to a box just larger than the
// picture, a line to a box as much larger as its pen reaches) before it is drawn; every
// other figure is drawn as it is. What shows of a cut figure is what the whole figure
// shows; no figure and no file is refused for its size.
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

} // namespace MetafileLimits

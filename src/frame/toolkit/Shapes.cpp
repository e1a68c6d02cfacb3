/*
 * Draws the designs' shapes and lines as widgets that let the mouse through. VbShape fills a
 * figure of its kind inside its own rectangle, centring squares and circles in it, and can add a
 * one-pixel edge. VbLine keeps its two ends in container units and moves and resizes itself to
 * cover the line with a margin. It then paints the line shifted by its own position. Each setter
 * stores the value and asks for a repaint, and the line setters also re-place the widget.
 */
#include "frame/toolkit/Shapes.h"

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Look.h"

#include <QPainter>
#include <cmath>

// --- VbShape

VbShape::VbShape(QWidget* parent, const char* name, const QRect& geometry, quint32 fill, bool border)
    : QWidget(parent), m_fill(fill), m_border(border) {
    Vb::place(this, name, geometry);
    // The mouse goes to whatever lies below, so the shape never takes a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VbShape::setKind(Kind k) {
    m_kind = k;
    update();
}

void VbShape::setFill(quint32 vb) {
    m_fill = vb;
    update();
}

void VbShape::setBorderColor(quint32 vb) {
    m_borderColor = vb;
    // Giving a border colour also turns the edge on.
    m_border = true;
    update();
}

QRect VbShape::figure() const {
    const bool even = m_kind == Kind::Square || m_kind == Kind::Circle || m_kind == Kind::RoundedSquare;
    if (!even) return rect();
    const int side = qMin(width(), height());
    // For a 489×441 box the side is 441, so the figure sits at (24, 0).
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void VbShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF box = figure();
    const bool round = m_kind == Kind::Oval || m_kind == Kind::Circle;
    const bool rounded = m_kind == Kind::RoundedRectangle || m_kind == Kind::RoundedSquare;
    // Rounded corners use a sixth of the shorter side: a 60×40 box gets radius 6.67.
    const double radius = qMin(box.width(), box.height()) / 6.0;
    // Only curved outlines are antialiased, so straight edges stay pixel-sharp.
    p.setRenderHint(QPainter::Antialiasing, round || rounded);
    const auto draw = [&](const QRectF& r) {
        if (round)
            p.drawEllipse(r);
        else if (rounded)
            p.drawRoundedRect(r, radius, radius);
        else
            p.drawRect(r);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(Look::color(m_fill));
    draw(box);
    if (m_border) {
        // The one-pixel edge runs along the pixels on the box's border, inside the control.
        QPen pen(Look::color(m_borderColor), 1.0);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The one-pixel pen is centred on its path. Moving the path half a pixel inward makes it
        // cover exactly the outermost ring of pixels.
        draw(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

// --- VbLine

VbLine::VbLine(QWidget* parent, const char* name, double x1, double y1, double x2, double y2,
               int unitsPerPixel)
    : QWidget(parent), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_units(qMax(1, unitsPerPixel)) {
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    place();
}

QPointF VbLine::start() const {
    // Dividing by units gives container pixels: 190 twips at 15 per pixel is about 12.67.
    return QPointF(m_x1 / m_units, m_y1 / m_units);
}

QPointF VbLine::end() const {
    return QPointF(m_x2 / m_units, m_y2 / m_units);
}

void VbLine::setX2(double v) {
    m_x2 = v;
    place();
}
void VbLine::setY2(double v) {
    m_y2 = v;
    place();
}

void VbLine::setBorderWidth(int pixels) {
    m_width = qMax(1, pixels);
    place();
}

void VbLine::setBorderColor(quint32 vb) {
    m_colour = vb;
    update();
}

void VbLine::place() {
    // The control is the line's box, widened by half the pen and a pixel for the
    // round ends.
    const int margin = int(std::ceil(m_width / 2.0)) + 1;
    // Normalising keeps the box positive whichever way the line runs.
    const QRectF box = QRectF(start(), end()).normalized();
    setGeometry(QRect(QPoint(int(std::floor(box.left())), int(std::floor(box.top()))),
                      QPoint(int(std::ceil(box.right())), int(std::ceil(box.bottom()))))
                    .adjusted(-margin, -margin, margin, margin));
    update();
}

void VbLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, m_width > 1);
    QPen pen(Look::color(m_colour), m_width);
    pen.setCapStyle(m_width > 1 ? Qt::RoundCap : Qt::SquareCap);
    p.setPen(pen);
    // The ends are in container coordinates, so the widget's own position (set by place) is taken
    // off them to paint inside the widget.
    const QPointF offset = pos();
    // A one-pixel line runs through the pixel centres, as the designs drew it.
    const QPointF half = m_width > 1 ? QPointF() : QPointF(0.5, 0.5);
    p.drawLine(start() - offset + half, end() - offset + half);
}

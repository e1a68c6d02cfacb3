#pragma once

// The drawn controls of the designs: shapes (rectangles, squares, ovals, circles) and
// lines. They take no mouse: a press or move over them belongs to the control below,
// as it did in the designs. They are widgets, so they lie above the controls created
// before them; create them first (or lower() them) when the design draws them behind.

#include <QWidget>

// A shape, placed by its bounding box (pixels; Look::twips converts a design place).
//   Kind: Rectangle / Square / Oval / Circle / rounded ones. A square or circle takes
//   the smaller side of the box and is centred in it.
//   Inside: always FillColor, as FillStyle solid paints it; every shape of the
//   designs is a solid one.
//   Edge: BorderStyle solid draws BorderColor one pixel wide, on the box's own border.
//
//     auto* s = new VbShape(holder, "Shape10", QRect(-248, 130, 489, 441), 0x0000FF);
//     s->setKind(VbShape::Kind::Circle);
class VbShape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Square, Oval, Circle, RoundedRectangle, RoundedSquare };

    // A solid shape of `fill`; `border` adds a black edge of one pixel.
    VbShape(QWidget* parent, const char* name, const QRect& geometry, quint32 fill, bool border = false);

    void setKind(Kind k);
    Kind kind() const { return m_kind; }
    // FillColor with FillStyle solid.
    void setFill(quint32 vb);
    void setBorderColor(quint32 vb); // with BorderStyle solid

    quint32 fillColor() const { return m_fill; }
    quint32 borderColor() const { return m_borderColor; }
    bool hasBorder() const { return m_border; }
    // The figure's own box inside the control (a circle's square, say).
    QRect figure() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Kind m_kind = Kind::Rectangle;
    quint32 m_fill = 0;
    quint32 m_borderColor = 0;
    bool m_border = false;
};

// A line from (X1, Y1) to (X2, Y2), BorderWidth pixels wide with round ends, in
// BorderColor. The ends are in the container's units: twips by default, or pixels
// when the container measures in pixels (unitsPerPixel 1: the drills' and AimIt's
// play areas). The control covers just the line's box, so moving an end moves it.
//
//     auto* l = new VbLine(area, "LineGrootheid(1)", 190, 480, 400, 310, 1);
//     l->setBorderWidth(40);
//     l->setBorderColor(0xED8263);
//     l->setY2(432); // the line follows its row
class VbLine : public QWidget {
    Q_OBJECT
public:
    VbLine(QWidget* parent, const char* name, double x1, double y1, double x2, double y2,
           int unitsPerPixel = 15);

    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void setX2(double v);
    void setY2(double v);

    int BorderWidth() const { return m_width; }
    void setBorderWidth(int pixels);
    quint32 BorderColor() const { return m_colour; }
    void setBorderColor(quint32 vb);

    // The ends in pixels of the container.
    QPointF start() const;
    QPointF end() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void place();

    double m_x1, m_y1, m_x2, m_y2;
    int m_units;
    int m_width = 1;
    quint32 m_colour = 0;
};

/*
 * Draws the sample pictures for the program: mostly 96-pixel square tiles with a picture and a
 * word under it, plus a few extras of their own sizes. Colour and shape come from a hash of the
 * label, so the same label gives the same tile on every run. compose is the common path for item,
 * pressed, animationFrame and enlargement: it picks the glyph, shifts the box for animation
 * frames, chooses one of five kinds of picture and then draws the label. Line symbols are drawn
 * through the Canvas interface, so one drawSymbol feeds both a QPainter tile through PainterCanvas
 * and a metafile through WmfCanvas.
 */
#include "Drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Drawing {
namespace {
// Side of the square tiles; kGlyphBox ends at y 66, leaving the strip from y 68 for the label that
// compose draws there.
constexpr int kSize = 96;
// Spans x 14 to 82 and y 8 to 66, so its centre is (48, 37) and its width and height are 68 and
// 58; the worked numbers below use these.
const QRectF kGlyphBox(14, 8, 68, 58);
const QColor kLabel(255, 255, 210);
const QColor kSymbolInk(240, 240, 150);

// Bright colours only: the sprite fields drop pixels close to black.
const QColor kPalette[] = {{240, 90, 80},   {250, 170, 60}, {240, 220, 70},  {120, 210, 90},
                           {80, 200, 200},  {90, 150, 250}, {170, 120, 250}, {240, 120, 200},
                           {200, 160, 110}, {150, 220, 160}};

// Per character an xor and then a multiply, wrapping modulo 2^32; lowercasing first makes labels
// that differ only in case share colour and shape.
uint hashOf(const QString& s) {
    uint h = 2166136261u;
    for (QChar c : s) {
        h ^= c.toLower().unicode();
        h *= 16777619u;
    }
    return h;
}

QColor colourFor(const QString& label) {
    // The hash modulo 10 picks one of the ten palette entries, so a label keeps its colour from
    // run to run.
    return kPalette[hashOf(label) % std::size(kPalette)];
}

Glyph autoGlyph(const QString& label) {
    static const Glyph shapes[] = {Glyph::Ball,    Glyph::Block,   Glyph::Triangle, Glyph::Star,
                                   Glyph::Diamond, Glyph::Hexagon, Glyph::Heart,    Glyph::Drop,
                                   Glyph::Leaf,    Glyph::Flag,    Glyph::House,    Glyph::Wave};
    // Dividing by 7 before the remainder means the shape does not follow from the colour index
    // alone, so labels sharing a colour can still get different shapes.
    return shapes[(hashOf(label) / 7) % std::size(shapes)];
}

// Opaque 32-bit image; with the default black every tile starts on the background that the palette
// rule above keeps the drawings away from.
QImage blank(int w = kSize, int h = kSize, QColor fill = Qt::black) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// Bold sans at an exact pixel size, so text sizes match on every screen resolution.
QFont labelFont(int pixels) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(pixels);
    return f;
}

// The word under the drawing, made smaller until it fits.
void drawLabel(QPainter& p, const QString& text, const QRectF& box, QColor colour = kLabel) {
    // Starts at 13 pixels and steps down one pixel at a time while the text is wider than the box,
    // never below 7; a text still too wide at 7 pixels is cut at the right with an ellipsis
    // instead.
    int px = 13;
    QFont f = labelFont(px);
    while (px > 7 && QFontMetrics(f).horizontalAdvance(text) > box.width()) {
        f.setPixelSize(--px);
    }
    p.setFont(f);
    p.setPen(colour);
    const QString shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, int(box.width()));
    p.drawText(box, Qt::AlignCenter, shown);
}

class PainterCanvas : public Canvas {
public:
    // The brush is cleared at once so outlines drawn before any setBrush stay unfilled.
    explicit PainterCanvas(QPainter& p) : m_p(p) { m_p.setBrush(Qt::NoBrush); }
    void setPen(const QColor& colour, int width) override {
        // Round caps and joins keep the thick symbol strokes from showing square ends where lines
        // meet.
        m_p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    void setBrush(const QColor& colour) override {
        // An invalid colour, which drawSymbol passes as QColor(), means outline only.
        m_p.setBrush(colour.isValid() ? QBrush(colour) : QBrush(Qt::NoBrush));
    }
    void rectangle(const QRectF& r) override { m_p.drawRect(r); }
    void ellipse(const QRectF& r) override { m_p.drawEllipse(r); }
    void polyline(const QList<QPointF>& points) override {
        m_p.drawPolyline(points.constData(), int(points.size()));
    }

private:
    QPainter& m_p;
};

// A line symbol inside box, in the ink colour, through the canvas.
void drawSymbol(Canvas& c, Glyph g, const QRectF& box, QColor ink) {
    // Every point is taken from the box, so a symbol scales with it; in kGlyphBox the resistor's
    // leads run from x 14 to 31 and from 65 to 82 around a body 34 wide and 17.4 high starting at
    // y 28.3.
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    const double cx = box.center().x(), cy = box.center().y(), w = box.width(), h = box.height();
    auto P = [](double x, double y) { return QPointF(x, y); };
    // Every symbol is an outline in a 3-pixel pen; the fill is switched off before any shape is
    // drawn.
    c.setPen(ink, 3);
    c.setBrush(QColor());
    switch (g) {
    case Glyph::Resistor:
        c.line(P(l, cy), P(cx - w * 0.25, cy));
        c.line(P(cx + w * 0.25, cy), P(r, cy));
        c.rectangle(QRectF(cx - w * 0.25, cy - h * 0.15, w * 0.5, h * 0.3));
        break;
    case Glyph::Lamp:
        c.line(P(l, cy), P(cx - h * 0.3, cy));
        c.line(P(cx + h * 0.3, cy), P(r, cy));
        c.ellipse(QRectF(cx - h * 0.3, cy - h * 0.3, h * 0.6, h * 0.6));
        c.line(P(cx - h * 0.21, cy - h * 0.21), P(cx + h * 0.21, cy + h * 0.21));
        c.line(P(cx - h * 0.21, cy + h * 0.21), P(cx + h * 0.21, cy - h * 0.21));
        break;
    case Glyph::Battery:
        c.line(P(l, cy), P(cx - 5, cy));
        c.line(P(cx + 5, cy), P(r, cy));
        c.line(P(cx - 5, cy - h * 0.35), P(cx - 5, cy + h * 0.35));
        c.line(P(cx + 5, cy - h * 0.18), P(cx + 5, cy + h * 0.18));
        break;
    case Glyph::Switch:
        c.polyline({P(l, cy), P(cx - w * 0.2, cy), P(cx + w * 0.2, cy - h * 0.3)});
        c.line(P(cx + w * 0.2, cy), P(r, cy));
        c.ellipse(QRectF(cx - w * 0.2 - 3, cy - 3, 6, 6));
        break;
    case Glyph::Changeover:
        c.polyline({P(l, cy), P(cx - w * 0.2, cy), P(cx + w * 0.2, cy - h * 0.25)});
        c.line(P(cx + w * 0.2, cy - h * 0.3), P(r, cy - h * 0.3));
        c.line(P(cx + w * 0.2, cy + h * 0.3), P(r, cy + h * 0.3));
        break;
    case Glyph::Socket:
        c.ellipse(QRectF(cx - h * 0.4, cy - h * 0.4, h * 0.8, h * 0.8));
        c.ellipse(QRectF(cx - h * 0.2 - 3, cy - 3, 6, 6));
        c.ellipse(QRectF(cx + h * 0.2 - 3, cy - 3, 6, 6));
        c.line(P(cx, cy - h * 0.4), P(cx, t));
        break;
    case Glyph::Fuse:
        c.rectangle(QRectF(cx - w * 0.3, cy - h * 0.15, w * 0.6, h * 0.3));
        c.line(P(l, cy), P(r, cy));
        break;
    case Glyph::Diode:
    case Glyph::Led:
        c.line(P(l, cy), P(r, cy));
        // The polyline returns to its first point to close the triangle, with the bar at its tip;
        // Led shares this case and adds two arrow strokes above it.
        c.polyline({P(cx - 10, cy - 12), P(cx + 8, cy), P(cx - 10, cy + 12), P(cx - 10, cy - 12)});
        c.line(P(cx + 8, cy - 12), P(cx + 8, cy + 12));
        if (g == Glyph::Led) {
            c.polyline({P(cx, cy - 16), P(cx + 10, cy - 26)});
            c.polyline({P(cx + 4, cy - 26), P(cx + 10, cy - 26), P(cx + 10, cy - 20)});
        }
        break;
    case Glyph::Capacitor:
        c.line(P(l, cy), P(cx - 5, cy));
        c.line(P(cx + 5, cy), P(r, cy));
        c.line(P(cx - 5, cy - h * 0.3), P(cx - 5, cy + h * 0.3));
        c.line(P(cx + 5, cy - h * 0.3), P(cx + 5, cy + h * 0.3));
        break;
    case Glyph::Coil:
        c.line(P(l, cy), P(cx - 24, cy));
        c.line(P(cx + 24, cy), P(r, cy));
        // Three 16-pixel loops side by side fill exactly the 48-pixel gap left between the leads
        // at cx - 24 and cx + 24.
        for (int i = 0; i < 3; ++i)
            c.ellipse(QRectF(cx - 24 + i * 16, cy - 8, 16, 16));
        break;
    case Glyph::Transistor:
        c.ellipse(QRectF(cx - h * 0.4, cy - h * 0.4, h * 0.8, h * 0.8));
        c.line(P(l, cy), P(cx - 6, cy));
        c.line(P(cx - 6, cy - 12), P(cx - 6, cy + 12));
        c.polyline({P(cx - 6, cy - 5), P(cx + 10, cy - 16), P(cx + 10, t)});
        c.polyline({P(cx - 6, cy + 5), P(cx + 10, cy + 16), P(cx + 10, b)});
        break;
    case Glyph::Motor:
    case Glyph::Voltmeter:
    case Glyph::Ammeter:
    case Glyph::Compressor:
    case Glyph::Gauge: {
        const QRectF ring(cx - h * 0.38, cy - h * 0.38, h * 0.76, h * 0.76);
        c.ellipse(ring);
        // Compressor and Gauge draw only the ring and its mark, without leads out to the box
        // edges.
        if (g != Glyph::Compressor && g != Glyph::Gauge) {
            c.line(P(l, cy), P(ring.left(), cy));
            c.line(P(ring.right(), cy), P(r, cy));
        }
        if (g == Glyph::Motor)
            c.polyline(
                {P(cx - 9, cy + 9), P(cx - 9, cy - 9), P(cx, cy + 2), P(cx + 9, cy - 9), P(cx + 9, cy + 9)});
        else if (g == Glyph::Voltmeter)
            c.polyline({P(cx - 8, cy - 9), P(cx, cy + 9), P(cx + 8, cy - 9)});
        else if (g == Glyph::Ammeter) {
            c.polyline({P(cx - 8, cy + 9), P(cx, cy - 9), P(cx + 8, cy + 9)});
            c.line(P(cx - 4, cy + 2), P(cx + 4, cy + 2));
        } else if (g == Glyph::Compressor)
            c.polyline({P(cx - 10, cy + 8), P(cx, cy - 10), P(cx + 10, cy + 8), P(cx - 10, cy + 8)});
        else
            c.line(P(cx, cy), P(cx + 10, cy - 10));
        break;
    }
    case Glyph::Buzzer:
        c.line(P(l, cy), P(cx - 12, cy));
        c.rectangle(QRectF(cx - 12, cy - 10, 12, 20));
        c.polyline({P(cx, cy - 10), P(cx + 14, cy - 20), P(cx + 14, cy + 20), P(cx, cy + 10)});
        break;
    case Glyph::Cylinder:
        c.rectangle(QRectF(l + 4, cy - h * 0.25, w * 0.6, h * 0.5));
        c.line(P(l + 4 + w * 0.3, cy - h * 0.25), P(l + 4 + w * 0.3, cy + h * 0.25));
        c.line(P(l + 4 + w * 0.3, cy), P(r, cy));
        break;
    case Glyph::Valve:
        c.rectangle(QRectF(cx - 28, cy - 14, 28, 28));
        c.rectangle(QRectF(cx, cy - 14, 28, 28));
        c.polyline({P(cx - 22, cy + 8), P(cx - 6, cy - 8)});
        c.polyline({P(cx + 6, cy - 8), P(cx + 22, cy + 8)});
        c.polyline({P(cx - 20, cy + 14), P(cx - 20, b)});
        break;
    case Glyph::Filter:
        c.polyline({P(cx, t + 4), P(cx + 22, cy), P(cx, b - 4), P(cx - 22, cy), P(cx, t + 4)});
        c.line(P(cx - 16, cy), P(cx + 16, cy));
        c.line(P(l, cy), P(cx - 22, cy));
        c.line(P(cx + 22, cy), P(r, cy));
        break;
    case Glyph::WeldFillet:
        c.line(P(l, b - 8), P(r, b - 8));
        c.polyline({P(cx - 14, b - 8), P(cx - 14, b - 30), P(cx + 8, b - 8)});
        break;
    case Glyph::WeldSquare:
        c.line(P(l, b - 8), P(r, b - 8));
        c.line(P(cx - 6, b - 8), P(cx - 6, b - 30));
        c.line(P(cx + 6, b - 8), P(cx + 6, b - 30));
        break;
    case Glyph::WeldV:
        c.line(P(l, b - 8), P(r, b - 8));
        c.polyline({P(cx - 16, b - 32), P(cx, b - 8), P(cx + 16, b - 32)});
        break;
    case Glyph::WeldX:
        c.line(P(l, cy), P(r, cy));
        c.line(P(cx - 14, cy - 18), P(cx + 14, cy + 18));
        c.line(P(cx - 14, cy + 18), P(cx + 14, cy - 18));
        break;
    case Glyph::WeldY:
        c.line(P(l, b - 8), P(r, b - 8));
        c.polyline({P(cx - 14, b - 34), P(cx, b - 20), P(cx + 14, b - 34)});
        c.line(P(cx, b - 20), P(cx, b - 8));
        break;
    // Any glyph without a case here, for example a shape glyph drawn in the Symbol style, becomes
    // a rectangle inset 8 pixels.
    default:
        c.rectangle(box.adjusted(8, 8, -8, -8));
        break;
    }
}

// Filled shapes, unlike the outline symbols: the fill is the label's colour and the outline a
// lighter tint of it.
void drawObject(QPainter& p, Glyph g, const QRectF& box, QColor fill) {
    p.setPen(QPen(fill.lighter(150), 2));
    p.setBrush(fill);
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    const double cx = box.center().x(), cy = box.center().y(), w = box.width(), h = box.height();
    // The shorter side gives a centred square, so round and regular shapes are not stretched in a
    // wide box; in kGlyphBox s is 58 and sq spans x 19 to 77.
    const double s = std::min(w, h);
    const QRectF sq(cx - s / 2, cy - s / 2, s, s);
    auto poly = [&](std::initializer_list<QPointF> pts) { p.drawPolygon(QPolygonF(QList<QPointF>(pts))); };
    switch (g) {
    case Glyph::Ball:
        p.drawEllipse(sq.adjusted(4, 4, -4, -4));
        break;
    case Glyph::Block:
        p.drawRoundedRect(sq.adjusted(6, 6, -6, -6), 6, 6);
        break;
    case Glyph::Triangle:
        poly({{cx, t + 2}, {r - 6, b - 2}, {l + 6, b - 2}});
        break;
    case Glyph::Diamond:
        poly({{cx, t}, {r - 8, cy}, {cx, b}, {l + 8, cy}});
        break;
    case Glyph::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points from the top, 36 degrees apart, alternate between 0.48 s and 0.2 s from
            // the centre; with s at 58 that is about 27.8 and 11.6 pixels.
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rad = (i % 2 ? 0.2 : 0.48) * s;
            star << QPointF(cx + rad * std::cos(a), cy + rad * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case Glyph::Hexagon: {
        QPolygonF hex;
        // Six corners at 0.45 s from the centre, the first straight to its right.
        for (int i = 0; i < 6; ++i)
            hex << QPointF(cx + 0.45 * s * std::cos(i * M_PI / 3), cy + 0.45 * s * std::sin(i * M_PI / 3));
        p.drawPolygon(hex);
        break;
    }
    case Glyph::Heart: {
        QPainterPath path;
        path.moveTo(cx, b - 4);
        // Two mirrored curves run from the bottom point to a dip at the top centre; their control
        // points reach a few pixels past the box.
        path.cubicTo(l - 4, cy, cx - s * 0.25, t - 6, cx, cy - s * 0.18);
        path.cubicTo(cx + s * 0.25, t - 6, r + 4, cy, cx, b - 4);
        p.drawPath(path);
        break;
    }
    case Glyph::Cross:
        p.drawRect(QRectF(cx - s * 0.12, t + 4, s * 0.24, h - 8));
        p.drawRect(QRectF(l + 8, cy - s * 0.12, w - 16, s * 0.24));
        break;
    case Glyph::Drop: {
        QPainterPath path;
        path.moveTo(cx, t);
        path.cubicTo(cx + s * 0.5, cy, cx + s * 0.4, b, cx, b);
        path.cubicTo(cx - s * 0.4, b, cx - s * 0.5, cy, cx, t);
        p.drawPath(path);
        break;
    }
    case Glyph::Leaf: {
        QPainterPath path;
        path.moveTo(l + 8, b - 4);
        path.quadTo(l + 4, t, r - 4, t + 4);
        path.quadTo(r, b - 4, l + 8, b - 4);
        p.drawPath(path);
        p.drawLine(QPointF(l + 8, b - 4), QPointF(r - 10, t + 10));
        break;
    }
    case Glyph::Bolt:
        poly({{cx + 8, t}, {l + 14, cy + 4}, {cx, cy + 4}, {cx - 8, b}, {r - 14, cy - 4}, {cx, cy - 4}});
        break;
    case Glyph::Arrow:
        poly({{l + 4, cy - 7},
              {cx + 6, cy - 7},
              {cx + 6, t + 6},
              {r - 2, cy},
              {cx + 6, b - 6},
              {cx + 6, cy + 7},
              {l + 4, cy + 7}});
        break;
    case Glyph::Wave: {
        QPainterPath path;
        path.moveTo(l, cy);
        for (int i = 0; i < 4; ++i)
            path.quadTo(l + w * (i + 0.5) / 4, cy + (i % 2 ? 18 : -18), l + w * (i + 1) / 4, cy);
        // A wave is an open path, so it is drawn as a thick line in the fill colour with the brush
        // off.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(fill, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        break;
    }
    case Glyph::Bulb:
        p.drawEllipse(QRectF(cx - s * 0.3, t + 2, s * 0.6, s * 0.6));
        p.drawRect(QRectF(cx - s * 0.14, t + s * 0.6, s * 0.28, s * 0.25));
        break;
    case Glyph::Note:
        p.drawEllipse(QRectF(cx - 18, b - 18, 20, 14));
        p.drawRect(QRectF(cx, t + 4, 4, h - 16));
        poly({{cx, t + 4}, {cx + 20, t + 12}, {cx + 20, t + 20}, {cx + 4, t + 14}});
        break;
    case Glyph::House:
        poly({{cx, t}, {r - 4, cy - 2}, {l + 4, cy - 2}});
        p.drawRect(QRectF(l + 12, cy - 2, w - 24, b - cy));
        break;
    case Glyph::Flag:
        p.drawRect(QRectF(l + 10, t, 4, h));
        poly({{l + 14, t}, {r - 4, t + h * 0.22}, {l + 14, t + h * 0.45}});
        break;
    // Any other glyph, symbols included, is drawn as the same circle as Ball.
    default:
        p.drawEllipse(sq.adjusted(4, 4, -4, -4));
        break;
    }
}

// The hash picks the skin from h mod 4, the mouth from bit 3 and the hat from (h >> 5) mod 3, so
// one label keeps the same face.
void drawFace(QPainter& p, const QRectF& box, QColor hat, uint h) {
    static const QColor skins[] = {{250, 205, 160}, {225, 170, 120}, {180, 125, 85}, {245, 220, 190}};
    const QColor skin = skins[h % std::size(skins)];
    const QRectF head = box.adjusted(10, 8, -10, 0);
    p.setPen(QPen(skin.lighter(115), 2));
    p.setBrush(skin);
    p.drawEllipse(head);
    p.setBrush(QColor(60, 90, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(head.center().x() - 14, head.center().y() - 8, 8, 8));
    p.drawEllipse(QRectF(head.center().x() + 6, head.center().y() - 8, 8, 8));
    p.setPen(QPen(QColor(200, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: starting at 200 degrees and sweeping 140 draws the
    // lower part of an ellipse, a smile; otherwise the mouth is a straight line.
    if ((h >> 3) % 2)
        p.drawArc(QRectF(head.center().x() - 14, head.center().y() - 6, 28, 22), 200 * 16, 140 * 16);
    else
        p.drawLine(QPointF(head.center().x() - 9, head.center().y() + 12),
                   QPointF(head.center().x() + 9, head.center().y() + 12));
    p.setPen(QPen(hat.lighter(140), 2));
    p.setBrush(hat);
    switch ((h >> 5) % 3) {
    case 0:
        p.drawRect(QRectF(head.left() + 4, head.top() - 6, head.width() - 8, 12));
        break;
    case 1:
        p.drawPolygon(
            QPolygonF({QPointF(head.left() + 6, head.top() + 6), QPointF(head.center().x(), head.top() - 14),
                       QPointF(head.right() - 6, head.top() + 6)}));
        break;
    default:
        p.drawChord(QRectF(head.left() + 2, head.top() - 8, head.width() - 4, 26), 0, 180 * 16);
        break;
    }
}

QImage compose(const QString& label, Glyph glyph, Style style, int variant) {
    // Auto picks Resistor for the two symbol styles and a hashed shape for the others.
    if (glyph == Glyph::Auto)
        glyph = style == Style::Symbol || style == Style::Part ? Glyph::Resistor : autoGlyph(label);
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = colourFor(label);
    QRectF box = kGlyphBox;
    // Frames move the box around an ellipse of 6 by 4 pixels: frame 1 shifts it about 1.6 right
    // and 3.9 down, while frame 0 and the still images stay in place.
    if (variant > 0) // animation frames move the drawing a little
        box.translate(qCos(variant * 1.3) * 6, qSin(variant * 1.3) * 4);

    // The branch order decides the picture: Letter wins in any style, then the Face style, then
    // line symbols unless the Part style asks for a part, then the part, and a filled object
    // otherwise.
    if (glyph == Glyph::Letter) {
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setBold(true);
        f.setItalic(true);
        f.setPixelSize(54);
        p.setFont(f);
        p.setPen(colour);
        // Only the label's first character is drawn, in a large bold italic serif face.
        p.drawText(box, Qt::AlignCenter, label.left(1));
    } else if (style == Style::Face) {
        drawFace(p, box, colour, hashOf(label));
    } else if (style == Style::Symbol || (isSymbol(glyph) && style != Style::Part)) {
        PainterCanvas c(p);
        drawSymbol(c, glyph, box, kSymbolInk);
    } else if (style == Style::Part) {
        p.setPen(QPen(QColor(170, 190, 220), 2));
        p.setBrush(QColor(90, 110, 150));
        // The part is a rounded plate slightly wider than the box, with the symbol drawn 8 pixels
        // smaller inside it in white.
        p.drawRoundedRect(box.adjusted(-4, -2, 4, 2), 8, 8);
        PainterCanvas c(p);
        drawSymbol(c, glyph, box.adjusted(8, 8, -8, -8), QColor(250, 250, 250));
    } else {
        drawObject(p, glyph, box, colour);
    }
    // The label is drawn last, so it lies over anything that reached into the bottom strip.
    drawLabel(p, label, QRectF(2, 68, kSize - 4, 26));
    return img;
}
} // namespace

bool isSymbol(Glyph g) {
    // Relies on the enum's order: every glyph declared from Resistor onward counts as a line
    // symbol.
    return g >= Glyph::Resistor;
}

QImage item(const QString& label, Glyph glyph, Style style) {
    return compose(label, glyph, style, 0);
}

QImage pressed(const QString& label, Glyph glyph, Style style) {
    QImage img = compose(label, glyph, style, 0);
    QPainter p(&img);
    p.setPen(QPen(QColor(250, 250, 120), 4));
    p.setBrush(Qt::NoBrush);
    // A pressed tile is the still tile with a 4-pixel yellow frame 3 pixels in from the edges.
    p.drawRect(QRectF(3, 3, kSize - 6, kSize - 6));
    return img;
}

QImage animationFrame(const QString& label, Glyph glyph, Style style, int frame) {
    return compose(label, glyph, style, frame);
}

QImage enlargement(const QString& label, Glyph glyph, Style style) {
    // Doubles the finished 96-pixel tile to 192 by smooth scaling instead of drawing again at the
    // larger size.
    return compose(label, glyph, style, 0).scaled(192, 192, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray metafile(Glyph glyph) {
    // A white 100-unit square with a 1-unit dark border, then the symbol in blue in a 76 by 64 box
    // inside it; finish hands back the metafile bytes.
    WmfCanvas c;
    c.setPen(QColor(40, 40, 40), 1);
    c.setBrush(QColor(255, 255, 255));
    c.rectangle(QRectF(0, 0, 100, 100));
    drawSymbol(c, glyph, QRectF(12, 18, 76, 64), QColor(20, 20, 160));
    return c.finish();
}

QImage subject(const QString& name) {
    // Subject tiles are 120 pixels on a light background, unlike the black sprite tiles: a
    // coloured card shows the first two letters, with the full name below in dark ink.
    QImage img = blank(120, 120, QColor(235, 235, 225));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = colourFor(name);
    p.setPen(QPen(c.darker(130), 3));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(10, 10, 100, 70), 12, 12);
    QFont f = labelFont(40);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(10, 10, 100, 70), Qt::AlignCenter, name.left(2));
    drawLabel(p, name, QRectF(4, 84, 112, 30), QColor(40, 40, 60));
    return img;
}

QImage portrait(const QString& voiceName) {
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = colourFor(voiceName);
    // A speech balloon and a microphone: the voice sets are voices, not people.
    p.setPen(QPen(c.lighter(140), 2));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8, 6, 60, 34), 10, 10);
    p.drawPolygon(QPolygonF({QPointF(22, 40), QPointF(34, 40), QPointF(22, 50)}));
    p.setBrush(QColor(200, 200, 210));
    p.drawRoundedRect(QRectF(62, 26, 18, 28), 9, 9);
    p.drawRect(QRectF(69, 54, 4, 12));
    drawLabel(p, voiceName, QRectF(2, 68, kSize - 4, 26));
    return img;
}

QImage background(int n) {
    QImage img = blank(240, 150);
    QPainter p(&img);
    QLinearGradient g(0, 0, 240, 150);
    // Each n takes two palette entries, n * 3 and n * 3 + 4 modulo 10, darkened for the gradient:
    // n 0 uses entries 0 and 4, n 1 uses 3 and 7.
    g.setColorAt(0, kPalette[(n * 3) % std::size(kPalette)].darker(200));
    g.setColorAt(1, kPalette[(n * 3 + 4) % std::size(kPalette)].darker(260));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The lines rise 150 pixels over 150 from the bottom edge to the top; starting at -150 lets
    // them cover the left corner too, and the step 12 + 2n gives 12 pixels for n 0 and 14 for n 1.
    for (int i = -150; i < 240; i += 12 + n * 2)
        p.drawLine(i, 150, i + 150, 0);
    return img;
}

QImage gameLogo() {
    QImage img = blank(230, 143, QColor(30, 60, 110));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 230, 240), 3));
    for (int i = 0; i < 3; ++i)
        p.drawLine(10, 30 + i * 30, 220, 30 + i * 30); // the ropes of a ring
    QFont f = labelFont(34);
    p.setFont(f);
    p.setPen(QColor(250, 200, 60));
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("GotIt"));
    return img;
}

QImage bomb() {
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 160), 2));
    p.setBrush(QColor(95, 95, 110));
    p.drawEllipse(QRectF(16, 22, 58, 58));
    p.setPen(QPen(QColor(220, 180, 120), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(60, 28), QPointF(72, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(QRectF(68, 4, 14, 14));
    return img;
}

QImage glove(int frame, int series) {
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = series == 0 ? QColor(220, 50, 50) : QColor(60, 120, 230);
    // The glove is drawn around the tile centre: 30 degrees per frame makes 12 frames a full turn,
    // and the size grows 4 percent a frame from 1.00 to 1.20, starting over every 6 frames.
    p.translate(48, 48);
    p.rotate(frame * 30.0);
    const double grow = 1.0 + 0.04 * (frame % 6);
    p.scale(grow, grow);
    p.setPen(QPen(c.lighter(150), 2));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(-26, -30, 44, 42), 18, 18); // fist
    p.drawEllipse(QRectF(10, -22, 20, 22));              // thumb
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(-20, 12, 32, 16)); // cuff
    return img;
}

QImage timerBar(bool wrong) {
    // A 200 by 24 bar, green with one word when right and red with another when wrong.
    QImage img = blank(200, 24, QColor(230, 230, 230));
    QPainter p(&img);
    p.fillRect(QRect(2, 2, 196, 20), wrong ? QColor(220, 60, 60) : QColor(60, 190, 80));
    QFont f = labelFont(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(img.rect(), Qt::AlignCenter, wrong ? QStringLiteral("Fout") : QStringLiteral("Goed"));
    return img;
}

QImage icon(const QString& text, bool green) {
    constexpr int side = 48;
    // Icons keep a transparent background, unlike the opaque tiles made by blank.
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(green ? QColor(40, 140, 60) : QColor(60, 60, 140), 2));
    p.setBrush(green ? QColor(150, 230, 150) : QColor(230, 230, 250));
    p.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 8, 8);
    // One character starts at 30 pixels and a longer text at 14, shrinking to fit 42 pixels but
    // not below 7; unlike drawLabel, nothing is cut off.
    int px = text.size() <= 1 ? 30 : 14;
    QFont f = labelFont(px);
    while (px > 7 && QFontMetrics(f).horizontalAdvance(text) > side - 6)
        f.setPixelSize(--px);
    p.setFont(f);
    p.setPen(QColor(20, 20, 60));
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, text);
    return img;
}

QImage goggles(bool left) {
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 230, 240), 4));
    p.setBrush(QColor(120, 200, 240));
    p.drawEllipse(QRectF(8, 30, 34, 28));
    p.drawEllipse(QRectF(54, 30, 34, 28));
    p.drawLine(QPointF(42, 42), QPointF(54, 42));
    // The strap stub leaves the left or the right lens, matching the word under it.
    p.drawLine(QPointF(left ? 8 : 88, 40), QPointF(left ? 2 : 94, 30));
    drawLabel(p, left ? QStringLiteral("Links") : QStringLiteral("Rechts"), QRectF(2, 68, kSize - 4, 26));
    return img;
}

QList<QImage> gifFrames(int n) {
    QList<QImage> frames;
    // Six frames per animation, 60 degrees of phase apart.
    const int count = 6;
    for (int i = 0; i < count; ++i) {
        QImage img = blank(80, 60, QColor(255, 255, 255));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // n sets the colour, entry (2n + 1) mod 10, and picks the motion below.
        const QColor c = kPalette[(n * 2 + 1) % std::size(kPalette)];
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double phase = i * 2 * M_PI / count;
        if (n == 1) { // a bouncing ball
            // The phases 0 to 300 degrees make abs(sin) run between 0 and about 0.87, so the
            // ball's top moves between y 6 and about 32.
            p.drawEllipse(QRectF(30, 6 + 30 * std::abs(std::sin(phase)), 20, 20));
        } else if (n == 2) { // a turning star
            QPolygonF star;
            for (int k = 0; k < 10; ++k) {
                // Half the phase turns the star 30 degrees a frame, 150 degrees by the last frame.
                const double a = phase / 2 + k * M_PI / 5;
                const double r = k % 2 ? 9 : 24;
                star << QPointF(40 + r * std::cos(a), 30 + r * std::sin(a));
            }
            p.drawPolygon(star);
        } else { // a growing and shrinking block
            // The half-size runs from 14 to about 24.4 around the centre (40, 30).
            const double s = 14 + 12 * std::abs(std::sin(phase));
            p.drawRect(QRectF(40 - s, 30 - s, 2 * s, 2 * s));
        }
        frames << img;
    }
    return frames;
}

} // namespace Drawing

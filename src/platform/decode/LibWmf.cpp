// Metafiles through libwmf: the library reads and plays the records (coordinate
// mapping, objects, the device context); the drawing itself is a device layer of our
// own that paints with Qt. That layer draws on any ground, a see-through one included
// (the library's own bitmap layer always paints white first), and needs no font files
// of the library's: it is the library's "lite" interface, which leaves fonts to us.

#include "platform/DecodeProtocol.h"
#include "platform/decode/Metafile.h"
#include "platform/decode/MetafileLimits.h"
#include "platform/decode/MetafileRecords.h"
#include "platform/Text1252.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <QtMath>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What the device layer draws on, for one play.
struct Device {
    QPainter* painter = nullptr;
    wmfD_Rect box{}; // the part of the picture, in the library's device units (points)
    double sx = 1, sy = 1;
    std::vector<std::unique_ptr<QImage>> bitmaps; // those the records hold
    QRectF picture;                               // the image's own pixels
};

Device& deviceOf(wmfAPI* api) {
    return *static_cast<Device*>(api->device_data);
}

// No pen is drawn wider than this: wider, it covers the picture wherever it passes.
qreal widestPen(const Device& d) {
    return 2 * (d.picture.width() + d.picture.height());
}

// How far outside the picture a figure may reach and still be drawn as it is: the
// painter's work on it stays in proportion to the picture.
QRectF reachOf(const Device& d) {
    const qreal k = std::max(d.picture.width(), d.picture.height()) + widestPen(d);
    return d.picture.adjusted(-k, -k, k, k);
}

bool withinReach(const Device& d, const QRectF& bounds) {
    return reachOf(d).contains(bounds);
}

// The box a figure out of reach is cut to: the picture and as far around it as the
// pen's outline, corners and ends reach (a miter at most a pen's width), so nothing
// that shows changes.
QRectF guardOf(const Device& d, const QPen& pen) {
    const qreal k = (pen.style() == Qt::NoPen ? 0 : pen.widthF()) + 2;
    return d.picture.adjusted(-k, -k, k, k);
}

QPointF at(wmfAPI* api, const wmfD_Coord& c) {
    const Device& d = deviceOf(api);
    return QPointF((c.x - d.box.TL.x) * d.sx, (c.y - d.box.TL.y) * d.sy);
}

QColor colour(const wmfRGB& c) {
    return QColor(c.r, c.g, c.b);
}

// The pen of the device context: its style, colour and width (in device units), with
// the round ends and joins that the metafiles' own pens have unless they say otherwise.
QPen penOf(wmfAPI* api, wmfDC* dc) {
    const wmfPen* p = dc->pen;
    const unsigned style = p->lopnStyle & PS_STYLE_MASK;
    if (style == PS_NULL) return QPen(Qt::NoPen);
    const Device& d = deviceOf(api);
    QPen pen(colour(p->lopnColor));
    pen.setWidthF(qBound(1.0, p->width * d.sx, widestPen(d)));
    switch (p->lopnStyle & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case PS_ENDCAP_FLAT:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
    }
    switch (p->lopnStyle & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case PS_JOIN_MITER:
        pen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
    }
    switch (style) {
    case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
    case PS_ALTERNATE:
        pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    return pen;
}

QBrush brushOf(wmfDC* dc) {
    const wmfBrush* b = dc->brush;
    switch (b->lbStyle) {
    case BS_NULL:
        return Qt::NoBrush;
    case BS_HATCHED: {
        static const Qt::BrushStyle hatch[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                               Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(colour(b->lbColor), b->lbHatch < 6 ? hatch[b->lbHatch] : Qt::SolidPattern);
    }
    default:
        // Pattern brushes show as their colour: the content's symbols use none.
        return QBrush(colour(b->lbColor));
    }
}

void useDc(wmfAPI* api, wmfDC* dc, bool fill) {
    QPainter& p = *deviceOf(api).painter;
    p.setPen(penOf(api, dc));
    p.setBrush(fill ? brushOf(dc) : QBrush(Qt::NoBrush));
}

QRectF boxOf(wmfAPI* api, const wmfD_Coord& tl, const wmfD_Coord& br) {
    return QRectF(at(api, tl), at(api, br)).normalized();
}

QRectF boundsOf(const QList<QPolygonF>& outline) {
    QRectF r;
    for (const QPolygonF& p : outline)
        r |= p.boundingRect();
    return r;
}

// A figure out of reach, cut: its fill to the picture, its pen's line to as far as the
// pen reaches, each piece of a dashed line dashed as it was along the whole.
void drawCut(wmfAPI* api, const QList<QPolygonF>& outline, bool closed, bool fill, Qt::FillRule rule) {
    Device& d = deviceOf(api);
    QPainter& p = *d.painter;
    const QPen pen = p.pen();
    if (fill && p.brush().style() != Qt::NoBrush) {
        const QRectF guard = guardOf(d, QPen(Qt::NoPen));
        QList<QPolygonF> cut;
        for (const QPolygonF& polygon : outline)
            if (const QPolygonF c = MetafileLimits::clipPolygon(polygon, guard); !c.isEmpty()) cut << c;
        if (!cut.isEmpty()) {
            QPainterPath path;
            path.setFillRule(rule);
            for (const QPolygonF& c : cut) {
                path.addPolygon(c);
                path.closeSubpath();
            }
            p.setPen(Qt::NoPen);
            p.drawPath(path);
            p.setPen(pen);
        }
    }
    if (pen.style() == Qt::NoPen) return;
    const QRectF guard = guardOf(d, pen);
    QList<MetafileLimits::Piece> pieces;
    QList<QPolygonF> lines;
    for (const QPolygonF& polygon : outline)
        for (const MetafileLimits::Piece& piece : MetafileLimits::clipPolyline(polygon, guard, closed)) {
            pieces << piece;
            lines << piece.points;
        }
    if (lines.isEmpty()) return;
    p.setBrush(Qt::NoBrush);
    for (const MetafileLimits::Piece& piece : pieces) {
        QPen part = pen;
        if (pen.style() != Qt::SolidLine) part.setDashOffset(pen.dashOffset() + piece.from / pen.widthF());
        p.setPen(part);
        p.drawPolyline(piece.points);
    }
    p.setPen(pen);
}

// One figure of the records, with the device context's pen and (when `fill`) brush.
// When `extent` (its outline, or the box of a curve) lies within reach it is drawn as
// it always was (`asItIs`); beyond, `outline` gives the figure as polygons to cut.
void drawFigure(wmfAPI* api, bool fill, bool closed, const QList<QPolygonF>& extent,
                const std::function<QList<QPolygonF>()>& outline, Qt::FillRule rule,
                const std::function<void(QPainter&)>& asItIs) {
    Device& d = deviceOf(api);
    if (withinReach(d, boundsOf(extent))) {
        asItIs(*d.painter);
        return;
    }
    drawCut(api, outline(), closed, fill, rule);
}

// A filled box (a pixel, a raster operation, a region's rectangle): out of reach, cut to
// the picture.
void fillBox(wmfAPI* api, const QRectF& box, const QBrush& brush) {
    Device& d = deviceOf(api);
    d.painter->fillRect(withinReach(d, box) ? box : box & guardOf(d, QPen(Qt::NoPen)), brush);
}

QPolygonF polygonOfBox(const QRectF& box) {
    return QPolygonF(box);
}

// --- the device layer's functions

void deviceNothing(wmfAPI*) {}

void drawPixel(wmfAPI* api, wmfDrawPixel_t* d) {
    const QPointF p = at(api, d->pt);
    const Device& dev = deviceOf(api);
    fillBox(api, QRectF(p, QSizeF(qMax(1.0, d->pixel_width * dev.sx), qMax(1.0, d->pixel_height * dev.sy))),
            colour(d->color));
}

// The angle of a point seen from the centre of a box, in Qt's degrees (counter-clockwise
// from three o'clock, y up).
double angleOf(const QRectF& box, const QPointF& p) {
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    if (rx <= 0 || ry <= 0) return 0;
    return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx));
}

enum class ArcKind { Arc, Pie, Chord };

void drawArcKind(wmfAPI* api, wmfDrawArc_t* d, ArcKind kind) {
    const QRectF box = boxOf(api, d->TL, d->BR);
    // The points are relative to the centre of the box in the library's units.
    const wmfD_Coord c{(d->TL.x + d->BR.x) / 2, (d->TL.y + d->BR.y) / 2};
    const QPointF start = at(api, wmfD_Coord{c.x + d->start.x, c.y + d->start.y});
    const QPointF end = at(api, wmfD_Coord{c.x + d->end.x, c.y + d->end.y});
    const double a0 = angleOf(box, start);
    double sweep = angleOf(box, end) - a0;
    if (sweep <= 0) sweep += 360;
    const int a16 = int(std::lround(a0 * 16)), s16 = int(std::lround(sweep * 16));
    useDc(api, d->dc, kind != ArcKind::Arc);
    const auto outline = [&] {
        QPainterPath path;
        if (kind == ArcKind::Pie)
            path.moveTo(box.center());
        else
            path.arcMoveTo(box, a16 / 16.0);
        path.arcTo(box, a16 / 16.0, s16 / 16.0);
        if (kind != ArcKind::Arc) path.closeSubpath();
        return path.toSubpathPolygons();
    };
    drawFigure(api, kind != ArcKind::Arc, kind != ArcKind::Arc, {polygonOfBox(box)}, outline, Qt::OddEvenFill,
               [&](QPainter& p) {
                   if (kind == ArcKind::Arc)
                       p.drawArc(box, a16, s16);
                   else if (kind == ArcKind::Pie)
                       p.drawPie(box, a16, s16);
                   else
                       p.drawChord(box, a16, s16);
               });
}

void drawPie(wmfAPI* api, wmfDrawArc_t* d) {
    drawArcKind(api, d, ArcKind::Pie);
}
void drawChord(wmfAPI* api, wmfDrawArc_t* d) {
    drawArcKind(api, d, ArcKind::Chord);
}
void drawArc(wmfAPI* api, wmfDrawArc_t* d) {
    drawArcKind(api, d, ArcKind::Arc);
}

void drawEllipse(wmfAPI* api, wmfDrawArc_t* d) {
    useDc(api, d->dc, true);
    const QRectF box = boxOf(api, d->TL, d->BR);
    const auto outline = [&] {
        QPainterPath path;
        path.addEllipse(box);
        return path.toSubpathPolygons();
    };
    drawFigure(api, true, true, {polygonOfBox(box)}, outline, Qt::OddEvenFill,
               [&](QPainter& p) { p.drawEllipse(box); });
}

void drawLine(wmfAPI* api, wmfDrawLine_t* d) {
    useDc(api, d->dc, false);
    const QPolygonF line{at(api, d->from), at(api, d->to)};
    drawFigure(
        api, false, false, {line}, [&] { return QList<QPolygonF>{line}; }, Qt::OddEvenFill,
        [&](QPainter& p) { p.drawLine(line[0], line[1]); });
}

QPolygonF polygonOf(wmfAPI* api, const wmfD_Coord* pts, int count) {
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i)
        poly << at(api, pts[i]);
    return poly;
}

void polyLine(wmfAPI* api, wmfPolyLine_t* d) {
    useDc(api, d->dc, false);
    const QPolygonF line = polygonOf(api, d->pt, d->count);
    drawFigure(
        api, false, false, {line}, [&] { return QList<QPolygonF>{line}; }, Qt::OddEvenFill,
        [&](QPainter& p) { p.drawPolyline(line); });
}

Qt::FillRule fillRule(wmfDC* dc) {
    return dc->polyfillmode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
}

void drawPolygon(wmfAPI* api, wmfPolyLine_t* d) {
    useDc(api, d->dc, true);
    const QPolygonF polygon = polygonOf(api, d->pt, d->count);
    const Qt::FillRule rule = fillRule(d->dc);
    drawFigure(
        api, true, true, {polygon}, [&] { return QList<QPolygonF>{polygon}; }, rule,
        [&](QPainter& p) { p.drawPolygon(polygon, rule); });
}

void drawPolyPolygon(wmfAPI* api, wmfPolyPoly_t* d) {
    QList<QPolygonF> polygons;
    QPainterPath path;
    path.setFillRule(fillRule(d->dc));
    for (int k = 0; k < d->npoly; ++k) {
        QPolygonF poly = polygonOf(api, d->pt[k], d->count[k]);
        if (!poly.isEmpty()) poly << poly.first();
        path.addPolygon(poly);
        polygons << poly;
    }
    useDc(api, d->dc, true);
    drawFigure(
        api, true, true, polygons, [&] { return polygons; }, path.fillRule(),
        [&](QPainter& p) { p.drawPath(path); });
}

void drawRectangle(wmfAPI* api, wmfDrawRectangle_t* d) {
    useDc(api, d->dc, true);
    const QRectF r = boxOf(api, d->TL, d->BR);
    const Device& dev = deviceOf(api);
    const bool rounded = d->width > 0 || d->height > 0;
    const qreal rx = d->width * dev.sx / 2, ry = d->height * dev.sy / 2;
    const auto outline = [&] {
        QPainterPath path;
        if (rounded)
            path.addRoundedRect(r, rx, ry);
        else
            path.addRect(r);
        return path.toSubpathPolygons();
    };
    drawFigure(api, true, true, {polygonOfBox(r)}, outline, Qt::OddEvenFill, [&](QPainter& p) {
        if (rounded)
            p.drawRoundedRect(r, rx, ry);
        else
            p.drawRect(r);
    });
}

// A raster operation over a box: the ones that only paint (with the brush, black or
// white); the others need the pixels below and are left out.
void ropDraw(wmfAPI* api, wmfROP_Draw_t* d) {
    const QRectF r = boxOf(api, d->TL, d->BR);
    switch (d->ROP) {
    case PATCOPY:
        fillBox(api, r, brushOf(d->dc));
        break;
    case BLACKNESS:
        fillBox(api, r, Qt::black);
        break;
    case WHITENESS:
        fillBox(api, r, Qt::white);
        break;
    default:
        break;
    }
}

// A bitmap in the records is a device-independent bitmap: a bitmap file without the
// file's own header. Qt reads it once that header is put in front.
void bmpRead(wmfAPI* api, wmfBMP_Read_t* d) {
    d->bmp = wmfBMP{0, 0, nullptr};
    if (!d->buffer || d->length < 12) return;
    // The record's bytes stay the library's; only the file made of them is a copy.
    const QByteArray dib =
        QByteArray::fromRawData(reinterpret_cast<const char*>(d->buffer), qsizetype(d->length));
    const quint32 header = qFromLittleEndian<quint32>(dib.constData());
    if (header < 12 || header > quint32(dib.size())) return;
    // The old OS/2 header: sizes of 16 bits, three bytes a colour.
    const bool os2 = header == 12;
    if (!os2 && (header < 40 || dib.size() < 40)) return;
    const int bits = qFromLittleEndian<quint16>(dib.constData() + (os2 ? 10 : 14));
    const qint64 width = os2 ? qFromLittleEndian<quint16>(dib.constData() + 4)
                             : qAbs(qint64(qFromLittleEndian<qint32>(dib.constData() + 4)));
    const qint64 height = os2 ? qFromLittleEndian<quint16>(dib.constData() + 6)
                              : qAbs(qint64(qFromLittleEndian<qint32>(dib.constData() + 8)));
    // The library takes no bitmap wider or higher than 16 bits can say.
    if (width > 0xFFFF || height > 0xFFFF) return;
    quint32 colours = 0, masks = 0;
    if (os2) {
        colours = bits <= 8 ? (1u << bits) * 3 : 0;
    } else {
        const quint32 used = qFromLittleEndian<quint32>(dib.constData() + 32);
        colours = (used ? qMin<quint32>(used, 256) : (bits <= 8 ? 1u << bits : 0)) * 4;
        if (header == 40 && qFromLittleEndian<quint32>(dib.constData() + 16) == 3) masks = 12;
    }
    QByteArray file("BM");
    const auto put32 = [&file](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        file.append(b, 4);
    };
    put32(quint32(14 + dib.size()));
    put32(0);
    put32(14 + header + masks + colours);
    file += dib;
    QImage img;
    if (!img.loadFromData(file, "BMP") || img.width() > 0xFFFF || img.height() > 0xFFFF) return;
    Device& dev = deviceOf(api);
    dev.bitmaps.push_back(std::make_unique<QImage>(img));
    d->bmp = wmfBMP{static_cast<U16>(img.width()), static_cast<U16>(img.height()), dev.bitmaps.back().get()};
}

// The device owns every bitmap it read until the library frees it or the picture is
// drawn, whichever comes first: a brush's bitmap may be freed by the library, or not at
// all.
void bmpFree(wmfAPI* api, wmfBMP* bmp) {
    Device& dev = deviceOf(api);
    const auto kept = std::find_if(dev.bitmaps.begin(), dev.bitmaps.end(),
                                   [bmp](const std::unique_ptr<QImage>& b) { return b.get() == bmp->data; });
    if (kept == dev.bitmaps.end()) return;
    dev.bitmaps.erase(kept);
    bmp->data = nullptr;
}

void bmpDraw(wmfAPI* api, wmfBMP_Draw_t* d) {
    if (!d->bmp.data || d->crop.w == 0 || d->crop.h == 0) return;
    const QImage& img = *static_cast<const QImage*>(d->bmp.data);
    // The library counts the rows from the bottom up.
    const QRect crop(d->crop.x, img.height() - d->crop.y - d->crop.h, d->crop.w, d->crop.h);
    Device& dev = deviceOf(api);
    const QSizeF size(d->crop.w * d->pixel_width * dev.sx, d->crop.h * d->pixel_height * dev.sy);
    // The painter scales only the part that lands on the picture, however large the rest.
    const QRectF target(at(api, d->pt), size);
    dev.painter->drawImage(target, img, crop);
}

// The metafiles name their fonts as Windows knows them; the font settings of the system
// map those names (Arial, Times New Roman) to the fonts installed.
QFont fontOf(const wmfFont* f) {
    const QByteArray name = f && f->lfFaceName ? QByteArray(f->lfFaceName) : QByteArray();
    return QFont(name.isEmpty() ? QStringLiteral("Arial") : Text1252::decode(name));
}

void drawText(wmfAPI* api, wmfDrawText_t* d) {
    if (!d->str || !*d->str) return;
    Device& dev = deviceOf(api);
    QPainter& p = *dev.painter;
    const QString text = Text1252::decode(QByteArray(d->str));
    const double height = d->font_height * dev.sy;
    // However large, a letter is drawn: the part of it that falls in the picture shows. A
    // font's size is a whole number of pixels, though, and a letter beyond any such number
    // has no size to draw at.
    if (!(height < std::numeric_limits<int>::max())) return;
    const wmfFont* f = d->dc->font;
    QFont font = fontOf(f);
    font.setPixelSize(int(std::lround(std::max(1.0, height))));
    if (f) {
        font.setBold(f->lfWeight >= 600);
        font.setItalic(f->lfItalic != 0);
        font.setUnderline(f->lfUnderline != 0);
        font.setStrikeOut(f->lfStrikeOut != 0);
    }
    // The library gives the width as a share of the height: the font's own (the height
    // itself when the metafile leaves the width to the font), times the squeeze that fits
    // a character into its place. A width of the font's own is an average character's.
    const double own = f && f->lfHeight > 0 ? double(f->lfWidth) / f->lfHeight : 1.0;
    double stretch = own > 0 ? d->font_ratio / own : 1.0;
    if (own > 0 && std::fabs(own - 1.0) > 0.01) {
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0) stretch *= height * own / average;
    }
    if (stretch > 0 && std::fabs(stretch - 1.0) > 0.01)
        font.setStretch(qBound(1, int(std::lround(stretch * 100)), 4000));
    // However it is turned, the text stays within its length of where it starts.
    const QPointF start = at(api, d->pt);
    const double reach = (text.size() * std::max(1.0, std::min(stretch, 40.0)) + 1) * font.pixelSize();
    const QRectF around(start - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
    if (!around.intersects(dev.picture)) return;
    p.save();
    p.setFont(font);
    p.setPen(colour(d->dc->textcolor));
    p.translate(start);
    if (f && f->lfEscapement != 0) p.rotate(-f->lfEscapement / 10.0);
    // The player gives the start of the text on its base line.
    p.drawText(QPointF(0, 0), text);
    p.restore();
}

void regionFrame(wmfAPI* api, wmfPolyRectangle_t* d) {
    QPainter& p = *deviceOf(api).painter;
    const Device& dev = deviceOf(api);
    for (unsigned i = 0; i < d->count; ++i) {
        const QRectF r = boxOf(api, d->TL[i], d->BR[i]);
        QPen pen(brushOf(d->dc), qBound(1.0, d->width * dev.sx, widestPen(dev)));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QList<QPolygonF> outline{polygonOfBox(r)};
        drawFigure(
            api, false, true, outline, [&] { return outline; }, Qt::OddEvenFill,
            [&](QPainter& painter) { painter.drawRect(r); });
    }
}

void regionPaint(wmfAPI* api, wmfPolyRectangle_t* d) {
    for (unsigned i = 0; i < d->count; ++i)
        fillBox(api, boxOf(api, d->TL[i], d->BR[i]), brushOf(d->dc));
}

void regionClip(wmfAPI* api, wmfPolyRectangle_t* d) {
    Device& dev = deviceOf(api);
    QPainter& p = *dev.painter;
    if (d->count == 0) {
        p.setClipping(false);
        return;
    }
    QList<QPolygonF> rects;
    for (unsigned i = 0; i < d->count; ++i) {
        const QRectF r = boxOf(api, d->TL[i], d->BR[i]);
        rects << polygonOfBox(withinReach(dev, r) ? r : r & guardOf(dev, QPen(Qt::NoPen)));
    }
    QPainterPath clip;
    for (const QPolygonF& r : rects)
        clip.addRect(r.boundingRect());
    p.setClipPath(clip);
}

void udataNothing(wmfAPI*, wmfUserData_t*) {}
void floodNothing(wmfAPI*, wmfFlood_t*) {}

void fontMap(wmfAPI*, wmfFont*) {}

// Fonts: the library asks the width of a text at 1 point to place what follows it.
float stringWidth(wmfAPI*, wmfFont* f, char* str) {
    QFont font = fontOf(f);
    font.setPixelSize(100);
    return float(QFontMetricsF(font).horizontalAdvance(Text1252::decode(QByteArray(str))) / 100.0);
}

// The library's set-up of the device layer: our functions, and fonts left to us. The
// device itself is the player's (Player::device()).
void setUpDevice(wmfAPI* api) {
    auto* fr = static_cast<wmfFunctionReference*>(api->function_reference);
    fr->device_open = deviceNothing;
    fr->device_close = deviceNothing;
    fr->device_begin = deviceNothing;
    fr->device_end = deviceNothing;
    fr->flood_interior = floodNothing;
    fr->flood_exterior = floodNothing;
    fr->draw_pixel = drawPixel;
    fr->draw_pie = drawPie;
    fr->draw_chord = drawChord;
    fr->draw_arc = drawArc;
    fr->draw_ellipse = drawEllipse;
    fr->draw_line = drawLine;
    fr->poly_line = polyLine;
    fr->draw_polygon = drawPolygon;
    fr->draw_polypolygon = drawPolyPolygon;
    fr->draw_rectangle = drawRectangle;
    fr->rop_draw = ropDraw;
    fr->bmp_draw = bmpDraw;
    fr->bmp_read = bmpRead;
    fr->bmp_free = bmpFree;
    fr->draw_text = drawText;
    fr->udata_init = udataNothing;
    fr->udata_copy = udataNothing;
    fr->udata_set = udataNothing;
    fr->udata_free = udataNothing;
    fr->region_frame = regionFrame;
    fr->region_paint = regionPaint;
    fr->region_clip = regionClip;

    auto* fonts = static_cast<wmfFontData*>(wmf_malloc(api, sizeof(wmfFontData)));
    if (api->err != wmf_E_None) return;
    fonts->map = fontMap;
    fonts->stringwidth = stringWidth;
    fonts->user_data = nullptr;
    api->font_data = fonts;
}

// One library instance for one picture: the player cannot play a second file. All the
// library's memory goes with the instance; the device's (bitmaps) with the player.
class Player {
public:
    Player() {
        wmfAPI_Options options;
        std::memset(&options, 0, sizeof options);
        options.function = setUpDevice;
        const unsigned long flags =
            WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_lite_create(&m_api, flags, &options) != wmf_E_None) m_api = nullptr;
        if (m_api) m_api->device_data = &m_device;
    }
    ~Player() {
        if (m_api) wmf_lite_destroy(m_api);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    wmfAPI* api() const { return m_api; }
    Device& device() { return m_device; }

private:
    wmfAPI* m_api = nullptr;
    Device m_device;
};

// The part of the picture to show, in the library's device units. A placeable file is
// shown as Windows plays it: its frame is the window the records set up (origin and
// extent), else the placeable header's box, so a symbol keeps its margins. Any other file
// shows what its records draw.
std::optional<QRectF> frameOf(wmfAPI* api, const MetafileRecords::Prepared& p, const wmfD_Rect& drawn) {
    const wmfPlaceableMetaHeader* pmh = api->File->pmh;
    if (api->File->placeable && pmh && pmh->Inch > 0) {
        const double k = 72.0 / pmh->Inch;
        const QRectF box =
            QRectF(QPointF(pmh->Left, pmh->Top), QPointF(pmh->Right, pmh->Bottom)).normalized();
        // The library measures from the window origin; without one of the file's own,
        // that origin is 0 and the box lies where the header says.
        const QPointF origin = p.windowOrg ? QPointF() : box.topLeft() * k;
        const QSizeF extent = p.windowExt
                                  ? QSizeF(qAbs(p.windowExt->width()), qAbs(p.windowExt->height())) * k
                                  : box.size() * k;
        if (!extent.isEmpty()) return QRectF(origin, extent);
    }
    const QRectF box = QRectF(QPointF(drawn.TL.x, drawn.TL.y), QPointF(drawn.BR.x, drawn.BR.y)).normalized();
    if (box.isEmpty()) return std::nullopt;
    return box;
}

// No picture is drawn that would take more than this: the most any decoded picture may
// take, of whatever kind.

} // namespace

namespace Metafile {

QImage render(const QByteArray& data, const QSize& size, const QColor& background, QImage into) {
    // Our own pass first: it refuses records that do not fit the file, so the library
    // only ever reads whole records, and it mends what the library's device context loses.
    std::optional<MetafileRecords::Prepared> prepared = MetafileRecords::prepare(data);
    if (!prepared) return {};
    QSize out = size;
    if (out.isEmpty()) out = naturalSize(data);
    if (out.isEmpty()) out = QSize(100, 100);
    if (quint64(out.width()) * quint64(out.height()) * 4 > DecodeProtocol::kMostPictureBytes) return {};

    Player player;
    wmfAPI* api = player.api();
    if (!api) return {};
    Device& dev = player.device();
    dev.picture = QRectF(QPointF(0, 0), QSizeF(out));
    // The library reads from a buffer it may change: the prepared bytes are its own.
    QByteArray& bytes = prepared->bytes;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size())) != wmf_E_None)
        return {};
    wmfD_Rect drawn;
    if (wmf_scan(api, 0, &drawn) != wmf_E_None) return {};
    const std::optional<QRectF> frame = frameOf(api, *prepared, drawn);
    if (!frame) return {};

    QImage img = into.size() == out && into.format() == QImage::Format_ARGB32_Premultiplied
                     ? std::move(into)
                     : QImage(out, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return {};
    img.fill(background);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    dev.painter = &painter;
    dev.box.TL = {float(frame->left()), float(frame->top())};
    dev.box.BR = {float(frame->right()), float(frame->bottom())};
    dev.sx = out.width() / frame->width();
    dev.sy = out.height() / frame->height();
    wmfD_Rect played = dev.box;
    const wmf_error_t error = wmf_play(api, 0, &played);
    dev.painter = nullptr;
    painter.end();
    // A picture the library stopped half-way shows nothing rather than a part.
    if (error != wmf_E_None) return {};
    return img;
}

} // namespace Metafile

/*
 * Paints each picture with QPainter onto a new pixmap whose size matches its control in the layout
 * table, so no file has to be read. The bow and the fire button depend on the side: the right bow
 * is the left one mirrored, and the right fire button differs only in colour. The panel backdrop
 * is the same for both sides.
 */
#include "aimit/AimArt.h"

#include "frame/toolkit/Look.h"

#include <QPainter>
#include <QPainterPath>

namespace AimArt {

QPixmap bow(Aim::Side side) {
    QPixmap pm(179, 360);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Mapping x to 179 - x flips the whole drawing, so the string's middle point at x 4 lands at x
    // 175, on the right player's edge.
    if (side == Aim::Side::Rechts) {
        // The right player's bow faces the other way.
        p.translate(179, 0);
        p.scale(-1, 1);
    }
    // The limbs: a wooden arc from the top tip to the bottom tip, bulging to the column.
    QPainterPath limb;
    limb.moveTo(14, 8);
    // Both ends sit at x 14. The curve's midpoint works out to x (14 + 3·150 + 3·170 + 14) / 8 =
    // 123.5, which falls inside the grip drawn at x 118 to 140.
    limb.cubicTo(150, 40, 170, 320, 14, 352);
    QLinearGradient wood(0, 0, 179, 0);
    wood.setColorAt(0, QColor(120, 70, 30));
    wood.setColorAt(1, QColor(190, 120, 60));
    p.setPen(QPen(QBrush(wood), 13, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(limb);
    // A thin dark stroke along the same path, over the 13-pixel wooden one, gives the limb a
    // visible centre line.
    p.setPen(QPen(QColor(70, 40, 15), 2));
    p.drawPath(limb);
    // The grip in the middle and the string between the tips.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 30, 10));
    p.drawRoundedRect(QRectF(118, 150, 22, 60), 6, 6);
    p.setPen(QPen(QColor(245, 245, 235), 2));
    p.drawLine(QPointF(14, 8), QPointF(4, 180));
    p.drawLine(QPointF(4, 180), QPointF(14, 352));
    return pm;
}

QPixmap fireButton(Aim::Side side) {
    QPixmap pm(153, 129);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = side == Aim::Side::Links ? QColor(220, 30, 30) : QColor(20, 30, 150);
    const QPointF centre(76.5, 56);
    // Discs are drawn largest first, with radii 44, 33, 22 and 11, alternating the side's colour
    // and white, so each smaller disc covers the middle of the one before.
    for (int ring = 0; ring < 4; ++ring) {
        p.setPen(Qt::NoPen);
        p.setBrush(ring % 2 == 0 ? colour : QColor(250, 250, 250));
        const double r = 44 - ring * 11;
        p.drawEllipse(centre, r, r);
    }
    p.setPen(QPen(QColor(20, 20, 20), 2));
    // The cross lines reach 50 pixels from the centre, past the outer ring of radius 44.
    p.drawLine(QPointF(centre.x() - 50, centre.y()), QPointF(centre.x() + 50, centre.y()));
    p.drawLine(QPointF(centre.x(), centre.y() - 50), QPointF(centre.x(), centre.y() + 50));
    QFont f = Look::font(QStringLiteral("Arial Narrow"), 12, true);
    // The pixel size replaces the point size that Look::font was given.
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(QColor(20, 20, 20));
    // The caption sits below the target, whose lowest point is 56 + 44 = 100.
    p.drawText(QRectF(0, 104, 153, 24), Qt::AlignCenter, QStringLiteral("FIRE"));
    return pm;
}

QPixmap panelBackdrop() {
    QPixmap pm(300, 714);
    // No transparent fill is needed, because the gradient covers the whole rectangle.
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 714);
    g.setColorAt(0, Look::color(0x00EAD2AE));
    g.setColorAt(1, Look::color(0x00D8B888));
    p.fillRect(pm.rect(), g);
    // A faint target behind the "AimIt" title.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int r = 30; r <= 120; r += 30) {
        p.setPen(QPen(QColor(255, 255, 255, 90), 6));
        // Rings of radius 30, 60, 90 and 120 around x 150, the panel's middle. They are outlines
        // only, since the brush is off.
        p.drawEllipse(QPointF(150, 540), r, r);
    }
    return pm;
}

} // namespace AimArt

#include "drills/DrillArt.h"

#include "frame/toolkit/Look.h"

#include <QPainter>
#include <QPainterPath>

namespace DrillArt {
namespace {
QColor accent(const DrillDesign::Drill& d) {
    // Physics in blue, the two electricity drills in amber.
    return d.tag == 1 ? QColor(70, 120, 230) : QColor(230, 160, 40);
}
} // namespace

QPixmap backgroundTile() {
    // A faint grid, like squared paper: one square, tiled by the window. A picture of
    // the whole window would cost a few megabytes of fresh memory at every start.
    QPixmap tile(32, 32);
    tile.fill(QColor(11, 14, 26));
    QPainter p(&tile);
    p.setPen(QColor(24, 28, 46));
    p.drawLine(0, 0, 31, 0);
    p.drawLine(0, 0, 0, 31);
    return tile;
}

QPixmap banner(const DrillDesign::Drill& d) {
    QPixmap pm(1244, 144);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, 1240, 140);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const QColor a = accent(d);
    g.setColorAt(0, a.lighter(130));
    g.setColorAt(1, a.darker(220));
    p.setPen(QPen(QColor(240, 240, 240), 3));
    p.setBrush(g);
    p.drawRoundedRect(r, 22, 22);

    QFont big = Look::font(QStringLiteral("Arial Black"), 40, true);
    p.setFont(big);
    p.setPen(Qt::white);
    const QString formula = d.content().rows[0].letter + QStringLiteral(" = ") + d.content().rows[1].letter +
                            QStringLiteral(" x ") + d.content().rows[2].letter;
    p.drawText(QRectF(30, 8, 640, 80), Qt::AlignLeft | Qt::AlignVCenter, formula);
    QFont small = Look::font(QStringLiteral("Arial Narrow"), 20, true, true);
    p.setFont(small);
    p.setPen(QColor(255, 255, 210));
    p.drawText(QRectF(32, 84, 640, 44), Qt::AlignLeft | Qt::AlignVCenter, d.helpTitle);

    // The icons' boxes are wider than the icons: one dark strip under all five keeps
    // the header calm whichever icons are lit.
    const int left = d.formulaLeft - d.bannerLeft, top = d.formulaTop - 10;
    p.setPen(QPen(QColor(240, 240, 240), 2));
    p.setBrush(Look::color(kIconStrip));
    p.drawRoundedRect(QRectF(left - 10, top - 8, 520, 116), 12, 12);
    return pm;
}

QPixmap dragHint() {
    QPixmap pm(100, 100);
    pm.fill(QColor(250, 250, 235));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A thick arrow to the right, towards the rows.
    QPainterPath arrow;
    arrow.moveTo(12, 40);
    arrow.lineTo(52, 40);
    arrow.lineTo(52, 24);
    arrow.lineTo(88, 50);
    arrow.lineTo(52, 76);
    arrow.lineTo(52, 60);
    arrow.lineTo(12, 60);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(30, 90, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(90, 200, 90));
    p.drawPath(arrow);
    QFont f = Look::font(QStringLiteral("Arial Narrow"), 12, true);
    p.setFont(f);
    p.setPen(QColor(30, 60, 30));
    p.drawText(QRectF(0, 78, 100, 20), Qt::AlignCenter, QStringLiteral("sleep"));
    return pm;
}

QPixmap outline(const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(60, 60, 60), 2, Qt::DotLine));
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    return pm;
}

} // namespace DrillArt

/*
 * Draws the program's built-in pictures into fresh pixmaps with QPainter: text in cycling letter
 * colours, the logo, a boxing glove, a name-card drag icon and a loudspeaker with waves or a
 * cross. Each function builds its pixmap from nothing, so the result depends only on its arguments
 * and the fonts Look::font returns.
 */
#include "frame/toolkit/WindowArt.h"

#include "frame/toolkit/Look.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The colours are taken letter by letter in turn by colouredText, which wraps with a literal 7, so
// a change to this list's length must change that count too.
const QColor kLetterColours[] = {QColor(255, 64, 64), QColor(255, 170, 0),  QColor(255, 235, 40),
                                 QColor(80, 220, 80), QColor(60, 200, 255), QColor(120, 120, 255),
                                 QColor(230, 90, 230)};
}

QPixmap WindowArt::colouredText(const QString& text, const QSize& size, bool transparentGround) {
    QPixmap pm(size);
    pm.fill(transparentGround ? Qt::transparent : Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = Look::font(QStringLiteral("Arial"), 10, true);
    // Largest font that fits the width.
    int px = size.height();
    // Tries pixel sizes from the full height down in steps of 2 until the text fits the width
    // minus a 10 px margin on each side. If nothing fits, the font keeps the last size tried (10
    // for an even height) and the text may overflow. For example, height 40 tries 40, 38 and so
    // on.
    for (; px > 8; px -= 2) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(text) <= size.width() - 20) break;
    }
    p.setFont(f);
    const QFontMetrics fm(f);
    int x = (size.width() - fm.horizontalAdvance(text)) / 2;
    // This puts the baseline so the ascent-to-descent box is centred vertically: with height 40,
    // ascent 30 and descent 8, the baseline lies at 31.
    const int y = (size.height() + fm.ascent() - fm.descent()) / 2;
    int i = 0;
    for (QChar c : text) {
        p.setPen(kLetterColours[i++ % 7]);
        // Each character is drawn on its own so it can take its own pen colour, and x moves on by
        // that character's advance.
        p.drawText(x, y, QString(c));
        x += fm.horizontalAdvance(c);
    }
    return pm;
}

QPixmap WindowArt::logo(const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The rectangle keeps a 4 px margin on every side so the 3 px white outline is not cut off at
    // the pixmap's edge.
    const QRectF r(4, 4, size.width() - 8, size.height() - 8);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(40, 90, 200));
    g.setColorAt(1, QColor(20, 160, 120));
    p.setBrush(g);
    p.setPen(QPen(Qt::white, 3));
    p.drawRoundedRect(r, 18, 18);
    QFont f = Look::font(QStringLiteral("Arial"), 10, true);
    f.setPixelSize(int(size.height() * 0.32));
    p.setFont(f);
    p.setPen(Qt::white);
    // The title's box is shortened by a fifth of the height from the bottom, which lifts it, while
    // the subtitle's box starts 45% down.
    p.drawText(r.adjusted(0, 0, 0, -size.height() * 0.2), Qt::AlignCenter, QStringLiteral("Ovanta"));
    f.setPixelSize(int(size.height() * 0.11));
    f.setBold(false);
    p.setFont(f);
    p.drawText(r.adjusted(0, size.height() * 0.45, 0, 0), Qt::AlignCenter, QStringLiteral("leren en spelen"));
    return pm;
}

QPixmap WindowArt::boxingGlove(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The glove is drawn on a 100 by 100 grid; a size of 50 halves every coordinate and the pen
    // widths with them.
    p.scale(size / 100.0, size / 100.0);
    QPainterPath fist;
    fist.addRoundedRect(QRectF(22, 12, 62, 56), 26, 26);
    QPainterPath thumb;
    thumb.addEllipse(QRectF(10, 34, 30, 26));
    QRadialGradient red(QPointF(45, 30), 60);
    red.setColorAt(0, QColor(255, 90, 80));
    red.setColorAt(1, QColor(170, 10, 10));
    p.setPen(QPen(QColor(90, 0, 0), 2));
    p.setBrush(red);
    // Fist and thumb are united so the outline is stroked once around the joined shape, with no
    // seam where they overlap.
    p.drawPath(fist.united(thumb));
    p.setBrush(QColor(240, 240, 240));
    p.drawRoundedRect(QRectF(30, 66, 46, 24), 6, 6);
    p.setPen(QPen(QColor(120, 0, 0), 2));
    p.drawLine(QPointF(40, 30), QPointF(40, 60));
    return pm;
}

QPixmap WindowArt::nameTag(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The card is drawn on a 32-unit grid around its centre, so the rotation turns it about the
    // middle of the icon.
    p.scale(size / 32.0, size / 32.0);
    // The card, tilted as if it hangs from the pointer.
    p.translate(16, 16);
    p.rotate(-18);
    QPainterPath card;
    card.moveTo(-12, -7);
    card.lineTo(8, -7);
    card.lineTo(14, 0);
    card.lineTo(8, 7);
    card.lineTo(-12, 7);
    card.closeSubpath();
    p.setPen(QPen(QColor(64, 64, 64), 1.2));
    p.setBrush(QColor(255, 255, 192));
    p.drawPath(card);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.5, 0), 1.8, 1.8);
    p.setPen(QPen(QColor(120, 120, 120), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int y : {-3, 0, 3})
        p.drawLine(QPointF(-9, y), QPointF(y == 0 ? 1 : 3, y));
    return pm;
}

QPixmap WindowArt::loudspeaker(bool soundOn) {
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The box and the cone.
    QPainterPath body;
    body.moveTo(6, 18);
    body.lineTo(14, 18);
    body.lineTo(25, 8);
    body.lineTo(25, 40);
    body.lineTo(14, 30);
    body.lineTo(6, 30);
    body.closeSubpath();
    p.setPen(QPen(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(90, 90, 100));
    p.drawPath(body);
    if (soundOn) {
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            const double r = 6 + i * 6;
            p.setPen(QPen(QColor(20, 110, 220), 2.5, Qt::SolidLine, Qt::RoundCap));
            // The arcs are centred on the cone's mouth at (25, 24) with radii 6, 12 and 18. Qt
            // counts the angles in sixteenths of a degree, so each arc runs from -45° over 90°,
            // facing right.
            p.drawArc(QRectF(25 - r, 24 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
        }
    } else {
        p.setPen(QPen(QColor(220, 20, 20), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(30, 16), QPointF(43, 32));
        p.drawLine(QPointF(43, 16), QPointF(30, 32));
    }
    return pm;
}

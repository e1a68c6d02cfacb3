/*
 * Paints the home screen's and the game menu's pictures in code. Each function builds a new
 * fixed-size pixmap with QPainter and keeps no state between calls. Both backdrops go through
 * bandedBackdrop, which fills a linear gradient and then lays the diagonal curves of bands() over
 * it. Strips are painted opaque, while the overlay and banners are first filled transparent, so a
 * strip moved beneath them shows through everywhere but their text.
 */
#include "login/HomeArt.h"

#include "frame/toolkit/Look.h"
#include "frame/toolkit/WindowArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
QFont bold(int px) {
    QFont f = Look::font(QStringLiteral("Arial"), 10, true);
    f.setPixelSize(px);
    return f;
}

// Soft diagonal bands of colour; the same idea serves the backdrops and the strips.
void bands(QPainter& p, const QRect& r, const QColor& a, const QColor& b, int count, qreal alpha) {
    // Band i sits at t = i / count. Its colour is a blended toward b by t, and its curve runs from
    // left + width * t on the bottom edge to 0.2 of the width further right on the top edge. With
    // count 14 on a 1280-wide rect, band 7 runs from x 640 to x 896. The last band has t = 13/14,
    // so colour b itself is never reached.
    for (int i = 0; i < count; ++i) {
        const qreal t = qreal(i) / count;
        QColor c =
            QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                             a.blueF() + (b.blueF() - a.blueF()) * t, alpha);
        QPainterPath path;
        const qreal x = r.left() + r.width() * t;
        path.moveTo(x, r.bottom());
        path.cubicTo(x + r.width() * 0.15, r.top() + r.height() * 0.6, x - r.width() * 0.05,
                     r.top() + r.height() * 0.3, x + r.width() * 0.2, r.top());
        p.setPen(QPen(c, r.height() / 10.0));
        p.drawPath(path);
    }
}
// A 1280 x 720 gradient from the top left towards `end`, with faint bands over it.
QPixmap bandedBackdrop(const QPointF& end, const QColor& from, const QColor& to, const QColor& bandA,
                       const QColor& bandB, int bandCount) {
    // The pixmap starts uninitialised, and the gradient fill over its whole rect gives every pixel
    // a value. Antialiasing is switched on only afterwards, for the curves.
    QPixmap pm(1280, 720);
    QPainter p(&pm);
    QLinearGradient g(QPointF(0, 0), end);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    bands(p, pm.rect(), bandA, bandB, bandCount, 0.10);
    return pm;
}
} // namespace

QPixmap HomeArt::backdrop() {
    return bandedBackdrop(QPointF(0, 720), QColor(18, 40, 86), QColor(6, 16, 40), QColor(40, 120, 200),
                          QColor(60, 200, 160), 14);
}

QPixmap HomeArt::headerStrip() {
    QPixmap pm(1685, 140);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient ends in the green it starts with, so both ends of the panning strip share one
    // colour.
    QLinearGradient g(0, 0, 1685, 0);
    g.setColorAt(0.0, QColor(120, 230, 120));
    g.setColorAt(0.33, QColor(100, 200, 255));
    g.setColorAt(0.66, QColor(255, 210, 90));
    g.setColorAt(1.0, QColor(120, 230, 120));
    p.fillRect(pm.rect(), g);
    // Little shapes that make the pan visible.
    for (int i = 0; i < 40; ++i) {
        // Forty shapes 42 apart from x 20 reach x 1658, inside the 1685 width. y swings up to 40
        // either way on a sine, hue (i * 37) % 360 varies the colour (i = 10 gives hue 10), and i
        // % 3 picks circle, square or triangle in turn.
        const int x = 20 + i * 42;
        const int y = 30 + int(40 * std::sin(i * 0.7));
        p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 255));
        p.setPen(Qt::NoPen);
        if (i % 3 == 0)
            p.drawEllipse(QPoint(x, y + 30), 12, 12);
        else if (i % 3 == 1)
            p.drawRect(x - 10, y + 20, 20, 20);
        else
            p.drawPolygon(QPolygon({QPoint(x, y + 16), QPoint(x + 12, y + 40), QPoint(x - 12, y + 40)}));
    }
    return pm;
}

QPixmap HomeArt::headerOverlay() {
    QPixmap pm(800, 137);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = bold(74);
    p.setFont(f);
    QPainterPath text;
    // The title is added as a path so it can be drawn with a 6-pixel dark outline and a white
    // fill.
    text.addText(30, 98, f, QStringLiteral("Ovanta"));
    p.setPen(QPen(QColor(20, 30, 80), 6));
    p.setBrush(Qt::white);
    p.drawPath(text);
    p.setFont(bold(24));
    p.setPen(QColor(20, 30, 80));
    p.drawText(QRect(340, 40, 440, 70), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("oefenen, slepen en gamen"));
    return pm;
}

QPixmap HomeArt::makerLogo() {
    return WindowArt::logo(QSize(196, 128));
}

QPixmap HomeArt::hallOfFameButton() {
    QPixmap pm(110, 110);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A cup.
    QPainterPath cup;
    cup.moveTo(25, 15);
    cup.lineTo(85, 15);
    cup.cubicTo(85, 60, 70, 70, 55, 72);
    cup.cubicTo(40, 70, 25, 60, 25, 15);
    p.setBrush(QColor(240, 190, 40));
    p.setPen(QPen(QColor(150, 100, 0), 3));
    p.drawPath(cup);
    p.drawRect(48, 72, 14, 14);
    p.drawRect(33, 86, 44, 10);
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree. The left handle is the half ellipse from 90 to 270
    // degrees, and the right one goes from 270 round to 90.
    p.drawArc(8, 22, 24, 26, 90 * 16, 180 * 16);
    p.drawArc(78, 22, 24, 26, 270 * 16, 180 * 16);
    p.setFont(bold(16));
    p.setPen(QColor(120, 60, 0));
    p.drawText(QRect(25, 20, 60, 30), Qt::AlignCenter, QStringLiteral("1"));
    return pm;
}

QPixmap HomeArt::menuBackdrop() {
    return bandedBackdrop(QPointF(1280, 720), QColor(50, 20, 80), QColor(10, 40, 70), QColor(200, 80, 160),
                          QColor(80, 160, 240), 12);
}

QPixmap HomeArt::menuBanner() {
    QPixmap pm(1239, 144);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = bold(84);
    QPainterPath text;
    text.addText(40, 110, f, QStringLiteral("Kies je spel!"));
    p.setPen(QPen(QColor(30, 10, 60), 7));
    p.setBrush(Qt::white);
    p.drawPath(text);
    return pm;
}

QPixmap HomeArt::menuBannerStrip() {
    QPixmap pm(1924, 144);
    QPainter p(&pm);
    // 1924 is 52 × 37, so the 52 stripes cover the whole uninitialised pixmap. Stripe k gets hue
    // (k * 23) % 360, so stripe 16 gets hue 8.
    for (int x = 0; x < 1924; x += 37)
        p.fillRect(x, 0, 37, 144, QColor::fromHsv((x / 37 * 23) % 360, 120, 250));
    return pm;
}

QPixmap HomeArt::gameButton(int which) {
    QPixmap pm(190, 120);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Colour and name are picked with which % 3, but the icon is chosen by which itself: 2 gives
    // the boxing-glove picture, 1 gives three rings of radius 12, 24 and 36 round (48, 60), and
    // anything else gives a filled box with a line off its right side.
    static const char* names[] = {"DragIt", "AimIt", "GotIt"};
    static const QColor colours[] = {QColor(40, 140, 220), QColor(40, 170, 90), QColor(220, 60, 50)};
    const QColor c = colours[which % 3];
    p.setBrush(c.lighter(170));
    p.setPen(QPen(c, 3));
    p.drawRoundedRect(QRectF(6, 6, 178, 108), 14, 14);
    if (which == 2) {
        p.drawPixmap(10, 22, WindowArt::boxingGlove(76));
    } else if (which == 1) {
        p.setBrush(Qt::NoBrush);
        for (int r = 12; r <= 36; r += 12)
            p.drawEllipse(QPoint(48, 60), r, r);
    } else {
        p.setBrush(c);
        p.drawRect(22, 34, 44, 30);
        p.drawLine(66, 49, 84, 49);
    }
    p.setFont(bold(28));
    p.setPen(c.darker(150));
    p.drawText(QRect(86, 20, 100, 80), Qt::AlignCenter, QString::fromLatin1(names[which % 3]));
    return pm;
}

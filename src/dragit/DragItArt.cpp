/*
 * Paints DragIt's two backgrounds in code, each on a fresh pixmap: a gradient ground with a
 * decorative pattern drawn over it.
 */
#include "dragit/DragItArt.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap DragItArt::playArea() {
    QPixmap pm(1280, 720);
    QPainter p(&pm);
    QLinearGradient ground(0, 0, 0, 720);
    ground.setColorAt(0, QColor(16, 28, 48));
    ground.setColorAt(1, QColor(6, 10, 20));
    p.fillRect(pm.rect(), ground);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 92));
    for (int y = 12; y < 720; y += 24)
        for (int x = 12 + (y / 24 % 2) * 12; x < 1280; x += 24)
            p.drawEllipse(QPointF(x, y), 1.3, 1.3);
    return pm;
}

QPixmap DragItArt::panel() {
    QPixmap pm(300, 716);
    QPainter p(&pm);
    QLinearGradient ground(0, 0, 300, 716);
    ground.setColorAt(0, QColor(0xAE, 0xD2, 0xEA));
    ground.setColorAt(1, QColor(0x7E, 0xA8, 0xCC));
    p.fillRect(pm.rect(), ground);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 70), 10));
    // Each stripe rises at 45 degrees over 716 pixels, so starting at -716 lets the stripes cover
    // the left part as well as the right; one is drawn every 48 pixels.
    for (int k = -716; k < 300; k += 48)
        p.drawLine(QPointF(k, 716), QPointF(k + 716, 0));
    return pm;
}

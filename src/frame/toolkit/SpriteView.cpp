/*
 * Paints a borrowed image into the widget, black wherever the image does not reach, and repaints
 * only the regions it is told have changed. With mouse reporting on, it turns presses, moves and
 * releases into signals that carry widget-local points.
 */
#include "frame/toolkit/SpriteView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

SpriteView::SpriteView(QWidget* parent, const char* name, const QRect& geometry) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    // Both attributes hold because paintEvent covers every pixel of each rectangle it is asked
    // for, with image or black, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseReporting(false);
}

void SpriteView::setImage(const QImage* image) {
    m_image = image;
    update();
}

void SpriteView::showChanged(const QRegion& changed) {
    update(changed);
}

void SpriteView::showAll() {
    update();
}

void SpriteView::setMouseReporting(bool on) {
    m_reporting = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
    setMouseTracking(on);
}

void SpriteView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (!m_image || m_image->isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    const QRect inside = m_image->rect();
    for (const QRect& r : e->region()) {
        // For example, an image 100 wide and a dirty rectangle from x 90 to 109 draw image columns
        // 90 to 99, and the leftover strip from 100 to 109 is filled black.
        const QRect shown = r & inside;
        if (!shown.isEmpty()) p.drawImage(shown.topLeft(), *m_image, shown);
        // What the image does not cover stays black.
        for (const QRect& rest : QRegion(r).subtracted(QRegion(inside)))
            p.fillRect(rest, Qt::black);
    }
}

void SpriteView::mousePressEvent(QMouseEvent* e) {
    emit mousePressed(e->button(), e->position().toPoint());
    e->accept();
}

void SpriteView::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved(e->position().toPoint(), e->buttons());
    e->accept();
}

void SpriteView::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseReleased(e->button(), e->position().toPoint());
    e->accept();
}

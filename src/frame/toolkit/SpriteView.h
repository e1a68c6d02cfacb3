#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

// The window of a sprite field (the home screen's animation, GotIt's play field). The
// field composes each frame in an image of its own (its back buffer); the view shows
// that image and, after a frame, repaints only the rectangles the frame changed, so a
// frame costs the sprites' squares and not the whole field.
//
//     m_view = new SpriteView(holder, "PictureDD_Field", holder->rect());
//     m_view->setImage(&m_back);       // a member the field keeps drawing into
//     ...                              // draw a frame into m_back, collect `changed`
//     m_view->showChanged(changed);
//
// The view paints every pixel itself (outside the image: black), so nothing below it
// is painted for a frame. Without mouse reporting it is see-through for the mouse and
// the control below gets the clicks (the home screen); with it (GotIt's glove) it
// reports moves, presses and releases in its own pixels and keeps them to itself.
class SpriteView : public QWidget {
    Q_OBJECT
public:
    SpriteView(QWidget* parent, const char* name, const QRect& geometry);

    // The image to show; the field owns it and keeps it alive while the view shows it.
    // nullptr shows black.
    void setImage(const QImage* image);
    const QImage* image() const { return m_image; }
    // After a frame: the rectangles that differ from what the view showed last.
    void showChanged(const QRegion& changed);
    // After a rebuild: everything.
    void showAll();

    void setMouseReporting(bool on);
    bool mouseReporting() const { return m_reporting; }

signals:
    void mousePressed(Qt::MouseButton button, QPoint pos);
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void mouseReleased(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    const QImage* m_image = nullptr;
    bool m_reporting = false;
};

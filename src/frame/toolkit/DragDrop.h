#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <functional>

class QLabel;
class QWidget;

// Drag and drop between the controls of one window, done by the program itself (the
// toolkit's own drag is modal and unavailable off screen): a press on a source starts
// a drag, the source's drag icon follows the mouse, targets hear enter / over / leave
// while the mouse moves over them, and the release drops on the target below.
//
// Only the release of the button that started the drag drops. While a drag runs, the
// presses and releases of the other buttons go nowhere: a right click in the middle of
// a left drag neither drops nor reaches the control under the mouse.
class DragDrop : public QObject {
    Q_OBJECT
public:
    enum State { Enter = 0, Leave = 1, Over = 2 };

    struct Target {
        // Position relative to the target control.
        std::function<void(QWidget* source, QPoint pos, State state)> dragOver;
        std::function<void(QWidget* source, QPoint pos)> dragDrop;
    };

    static DragDrop& instance();

    // A source starts a drag on a left press while it is enabled; the icon is shown
    // centred on the mouse.
    static void makeSource(QWidget* source, const QPixmap& icon);
    static void makeTarget(QWidget* target, Target handlers);
    static void cancelDrag();

    static QWidget* dragging();
    static QWidget* iconWidget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DragDrop() = default;
    void start(QWidget* source, const QPoint& globalPos);
    void move(const QPoint& globalPos);
    void drop(const QPoint& globalPos);
    void finish();
    QWidget* targetAt(const QPoint& globalPos) const;

    QPointer<QWidget> m_source;
    QPointer<QWidget> m_over;
    QPointer<QLabel> m_icon;
};

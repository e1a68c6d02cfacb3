/*
 * Runs a drag between the widgets of one window through a single filter object. makeSource marks a
 * widget and filters its events; makeTarget stores the widget's handlers in a shared table. A left
 * press on an enabled source calls start, which shows an icon label, grabs the mouse and filters
 * every application event. Moves then place the icon and call enter, leave or over handlers, and a
 * left release drops on the target below. finish undoes start, and runs before each drag, on a
 * drop and on cancelDrag.
 */
#include "frame/toolkit/DragDrop.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace {
// Target handlers keyed by widget, kept across drags; the destroyed connection in makeTarget
// removes an entry with its widget.
QHash<QWidget*, DragDrop::Target>& targets() {
    static QHash<QWidget*, DragDrop::Target> t;
    return t;
}
} // namespace

DragDrop& DragDrop::instance() {
    static DragDrop d;
    return d;
}

void DragDrop::makeSource(QWidget* source, const QPixmap& icon) {
    source->setProperty("dragIcon", icon);
    source->setProperty("dragSource", true);
    source->installEventFilter(&instance());
}

void DragDrop::makeTarget(QWidget* target, Target handlers) {
    targets().insert(target, std::move(handlers));
    QObject::connect(target, &QObject::destroyed, &instance(), [target] { targets().remove(target); });
}

void DragDrop::cancelDrag() {
    instance().finish();
}

QWidget* DragDrop::dragging() {
    return instance().m_source;
}

QWidget* DragDrop::iconWidget() {
    return instance().m_icon;
}

bool DragDrop::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The !m_source test stops a second press from restarting a drag that is already running.
        if (!m_source && me->button() == Qt::LeftButton && w->property("dragSource").toBool() &&
            w->isEnabled()) {
            start(w, me->globalPosition().toPoint());
            return true;
        }
        // Another button pressed during a drag belongs to the drag, and does nothing.
        if (m_source) return true;
        break;
    }
    // During a drag the mouse belongs to it, whichever widget the event was meant for:
    // the window system gives it to the source, a direct event to the widget below
    // the mouse, a move without a button only to the application's filters.
    case QEvent::MouseMove:
        if (m_source) {
            move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_source) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Only a left release drops; another button's release is swallowed and the drag goes
            // on.
            if (me->button() == Qt::LeftButton) drop(me->globalPosition().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (m_source) return true;
        break;
    default:
        break;
    }
    return false;
}

void DragDrop::start(QWidget* source, const QPoint& globalPos) {
    // Clears any leftover drag before the new one begins.
    finish();
    m_source = source;
    QWidget* win = source->window();
    const QPixmap icon = source->property("dragIcon").value<QPixmap>();
    // The label is a child of the source's window, so it is placed in window coordinates and raise
    // puts it above the controls. Being transparent for mouse events, childAt in targetAt looks
    // through it.
    auto* label = new QLabel(win);
    label->setObjectName(QStringLiteral("DragIcon"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_TranslucentBackground);
    if (!icon.isNull()) {
        label->setPixmap(icon);
        label->resize(icon.size());
    } else {
        // With no icon, a 32 by 32 dashed box is shown instead.
        label->resize(32, 32);
        label->setStyleSheet(QStringLiteral("border: 1px dashed black;"));
    }
    m_icon = label;
    label->show();
    label->raise();
    // The grab sends window-system mouse events to the source, and the application filter catches
    // events sent to other widgets.
    source->grabMouse();
    qApp->installEventFilter(this);
    move(globalPos);
}

QWidget* DragDrop::targetAt(const QPoint& globalPos) const {
    if (!m_source) return nullptr;
    QWidget* win = m_source->window();
    // Walks up from the deepest child under the point to the nearest registered, enabled and
    // visible ancestor, stopping before the window, which can never be a target.
    QWidget* w = win->childAt(win->mapFromGlobal(globalPos));
    for (; w && w != win; w = w->parentWidget())
        if (targets().contains(w) && w->isEnabled() && w->isVisible()) return w;
    return nullptr;
}

void DragDrop::move(const QPoint& globalPos) {
    if (!m_source) return;
    if (m_icon) {
        const QPoint local = m_icon->parentWidget()->mapFromGlobal(globalPos);
        // Centres the icon on the mouse: a 32x32 icon at local (100,50) gets its corner at
        // (84,34).
        m_icon->move(local - QPoint(m_icon->width() / 2, m_icon->height() / 2));
    }
    QWidget* now = targetAt(globalPos);
    // A guarded pointer, so a handler receives null if an earlier handler destroyed the source.
    QPointer<QWidget> source = m_source;
    if (now != m_over) {
        // Leave goes to the old target before enter goes to the new one.
        if (QWidget* old = m_over; old && targets().value(old).dragOver)
            targets().value(old).dragOver(source, old->mapFromGlobal(globalPos), Leave);
        m_over = now;
        if (now && targets().value(now).dragOver)
            targets().value(now).dragOver(source, now->mapFromGlobal(globalPos), Enter);
    } else if (now && targets().value(now).dragOver) {
        targets().value(now).dragOver(source, now->mapFromGlobal(globalPos), Over);
    }
}

void DragDrop::drop(const QPoint& globalPos) {
    QPointer<QWidget> source = m_source;
    // The target is found before finish, because targetAt returns nullptr once m_source is
    // cleared.
    QWidget* target = targetAt(globalPos);
    finish();
    // The drop handler runs after the drag state is cleared, so dragging() already returns nullptr
    // inside it.
    if (source && target && targets().value(target).dragDrop)
        targets().value(target).dragDrop(source, target->mapFromGlobal(globalPos));
}

void DragDrop::finish() {
    // Also works when no drag is running: each step checks or clears its own state.
    qApp->removeEventFilter(this);
    if (m_source) m_source->releaseMouse();
    m_source = nullptr;
    m_over = nullptr;
    if (m_icon) {
        m_icon->hide();
        // Hidden at once, deleted later from the event loop.
        m_icon->deleteLater();
    }
    m_icon = nullptr;
}

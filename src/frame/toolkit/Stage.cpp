#include "frame/toolkit/Stage.h"

#include "frame/toolkit/Form.h"
#include "platform/DesktopWindow.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
Stage* g_stage = nullptr;
}

Stage& Stage::instance() {
    if (!g_stage) g_stage = new Stage();
    return *g_stage;
}

bool Stage::exists() {
    return g_stage != nullptr;
}

void Stage::destroy() {
    delete g_stage;
    g_stage = nullptr;
}

Stage::Stage() : QWidget(nullptr) {
    setObjectName(QStringLiteral("Stage"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Ovt"));
    setAttribute(Qt::WA_QuitOnClose, false);
    DesktopWindow::keepRestored(this, true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    fitToScreen();
    if (QScreen* s = QGuiApplication::primaryScreen())
        connect(s, &QScreen::geometryChanged, this, [this] { fitToScreen(); });
}

void Stage::fitToScreen() {
    if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->geometry());
}

void Stage::fitToDisplay() {
    const QRect monitor = Platform::display().outputGeometry();
    if (!monitor.isValid()) return;
    m_pages = QRect(monitor.topLeft() - geometry().topLeft(), monitor.size());
    layOutPages();
}

void Stage::layOutPages() {
    for (QObject* o : children())
        if (auto* f = qobject_cast<Form*>(o); f && f->kind() == Form::Kind::Page) f->setGeometry(pageRect());
}

void Stage::paintNow() {
    if (!isVisible()) return;
    // The window system shows a new window when it gets round to it; until then the
    // toolkit paints nothing into it.
    QWindow* w = windowHandle();
    if (w && !w->isExposed()) {
        QEventLoop wait;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            if (w->isExposed() || waited.elapsed() > 3000) wait.quit();
        });
        poll.start(5);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // All that shows, now rather than when the event loop next runs. A repaint draws a
    // control without the controls that cover it, so the page on top and the panels
    // over it are repainted control by control, each before the ones lying on it.
    repaint();
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isVisible() || (w != topPage() && !w->property("overlay").toBool())) continue;
        w->repaint();
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisible()) c->repaint();
    }
    // Hands what was painted to the window system now, not when the work has ended.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Stage::addPage(Form* page) {
    page->setParent(this);
    page->setGeometry(pageRect());
    page->hide();
}

void Stage::showPage(Form* page) {
    page->setGeometry(pageRect());
    page->show();
    page->raise();
    // Overlays (a game's settings panel) stay above every page.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property("overlay").toBool()) w->raise();
    if (!isVisible()) {
        fitToScreen();
        DesktopWindow::refuseMinimiseAndMaximise(this);
        showFullScreen();
    }
    // The off-screen platform has no window stacking to change. A page that follows a
    // page of the active stage leaves the stacking alone: raised, the stage would cover
    // the on-screen keyboard, which stays above it without ever taking the focus.
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && !isActiveWindow()) {
        raise();
        activateWindow();
    }
}

Form* Stage::topPage() const {
    const QObjectList kids = children();
    for (auto it = kids.crbegin(); it != kids.crend(); ++it)
        if (auto* f = qobject_cast<Form*>(*it); f && f->kind() == Form::Kind::Page && f->isVisible())
            return f;
    return nullptr;
}

void Stage::addOverlay(QWidget* overlay) {
    overlay->setParent(this);
    overlay->setProperty("overlay", true);
    overlay->raise();
}

void Stage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The window system has caught up with the display: the window is the monitor.
    m_pages = QRect();
    layOutPages();
}

void Stage::closeEvent(QCloseEvent* e) {
    // Closing the full-screen window from outside closes the screen on top.
    e->ignore();
    if (Form* top = topPage()) top->runUnload();
}

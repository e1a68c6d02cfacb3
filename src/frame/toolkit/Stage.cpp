#include "frame/toolkit/Stage.h"

#include "frame/toolkit/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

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

void Stage::addPage(Form* page) {
    page->setParent(this);
    page->setGeometry(rect());
    page->hide();
}

void Stage::showPage(Form* page) {
    page->setGeometry(rect());
    page->show();
    page->raise();
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o);
            w && !qobject_cast<Form*>(w) && w->property("overlay").toBool())
            w->raise();
    if (!isVisible()) {
        fitToScreen();
        showFullScreen();
    }
    // The off-screen platform has no window stacking to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

Form* Stage::topPage() const {
    const QObjectList kids = children();
    for (auto it = kids.crbegin(); it != kids.crend(); ++it)
        if (auto* f = qobject_cast<Form*>(*it); f && f->isVisible()) return f;
    return nullptr;
}

void Stage::addOverlay(QWidget* overlay) {
    overlay->setParent(this);
    overlay->setProperty("overlay", true);
    overlay->raise();
}

void Stage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    for (QObject* o : children())
        if (auto* f = qobject_cast<Form*>(o)) f->setGeometry(rect());
}

void Stage::closeEvent(QCloseEvent* e) {
    // Closing the full-screen window from outside closes the screen on top.
    e->ignore();
    if (Form* top = topPage()) top->runUnload();
}

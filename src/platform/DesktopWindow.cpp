#include "platform/DesktopWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// The Motif hints that window managers read for the functions they offer.
constexpr unsigned long kHintsFunctions = 1ul << 0;
constexpr unsigned long kHintsDecorations = 1ul << 1;
constexpr unsigned long kFunctionResize = 1ul << 1;
constexpr unsigned long kFunctionMove = 1ul << 2;
constexpr unsigned long kFunctionClose = 1ul << 5;

class Restorer : public QObject {
public:
    explicit Restorer(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::WindowStateChange &&
            m_window->windowState().testFlag(Qt::WindowMinimized))
            // Not inside the state change itself: the window system is still busy with it.
            QTimer::singleShot(0, this, [this] { restore(); });
        return false;
    }

private:
    void restore() {
        // Hidden by the program meanwhile: it stays hidden.
        if (!m_window || !m_window->isVisible() || !m_window->windowState().testFlag(Qt::WindowMinimized))
            return;
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    QPointer<QWidget> m_window;
};
} // namespace

Qt::WindowFlags DesktopWindow::dialogFlags() {
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowCloseButtonHint;
}

void DesktopWindow::refuseMinimiseAndMaximise(QWidget* window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return;
    // Qt writes no functions for a frameless window, which window managers read as "all
    // of them". Moving and resizing stay, so that it can be made full-screen.
    const long hints[5] = {long(kHintsFunctions | kHintsDecorations),
                           long(kFunctionMove | kFunctionResize | kFunctionClose), 0, 0, 0};
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, Window(window->winId()), motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(display);
}

void DesktopWindow::keepRestored(QWidget* window) {
    window->installEventFilter(new Restorer(window));
}

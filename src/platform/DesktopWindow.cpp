#include "platform/DesktopWindow.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <initializer_list>
#include <xcb/xcb.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// The Motif hints that window managers read for the functions they offer.
constexpr unsigned long kHintsFunctions = 1ul << 0;
constexpr unsigned long kHintsDecorations = 1ul << 1;
constexpr unsigned long kFunctionResize = 1ul << 1;
constexpr unsigned long kFunctionMove = 1ul << 2;
constexpr unsigned long kFunctionClose = 1ul << 5;

Display* x11Display() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Reads a property of 32-bit values (atoms, a cardinal) of a window; empty when it has none.
QList<long> property(Display* display, Window window, Atom name, Atom type, long most) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QList<long> values;
    if (XGetWindowProperty(display, window, name, 0, most, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            values << reinterpret_cast<const long*>(data)[i];
    if (data) XFree(data);
    return values;
}

// What the window manager does to the program's windows from outside, undone at once,
// as a pager would ask for it.
//
// A desktop's "show desktop" (a key, a panel button) hides every window until it is
// pressed again; a pupil who presses it finds a black screen and no way back. While a
// window of the program is shown, the window manager is asked to leave that mode again:
// its windows come back as they were.
//
// A window rolled up to its title bar (a button of xfwm4's title bar, marco's window
// menu) shows neither its text nor its buttons, and keys no longer reach it: a message
// box then waits for an answer that cannot be given. It is rolled down again.
//
// A full-screen window that the window manager lets go of the full screen is asked to be
// full screen again.
class KeptInView : public QAbstractNativeEventFilter {
public:
    static KeptInView& instance() {
        static KeptInView* filter = nullptr;
        if (!filter) {
            filter = new KeptInView;
            QCoreApplication::instance()->installNativeEventFilter(filter);
        }
        return *filter;
    }
    void watch(QWidget* window, bool fullScreen) { m_windows.append({window, fullScreen}); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        Display* display = x11Display();
        if (!display) return false;
        if (!m_showing) {
            m_showing = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
            m_state = XInternAtom(display, "_NET_WM_STATE", False);
            m_shaded = XInternAtom(display, "_NET_WM_STATE_SHADED", False);
            m_full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
            m_hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
        }
        if (change->window == DefaultRootWindow(display) && change->atom == m_showing)
            leaveShowingDesktop(display);
        else if (change->atom == m_state)
            stateChanged(display, change->window);
        return false;
    }

private:
    void leaveShowingDesktop(Display* display) {
        const Window root = DefaultRootWindow(display);
        if (property(display, root, m_showing, XA_CARDINAL, 1).value(0) == 0 || !anyWindowShown()) return;
        askWindowManager(display, root, m_showing, {0});
        // Not every window manager gives the focus back: the window shown last (a
        // dialog over the full-screen window) takes it, as it had it before.
        for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it)
            if (it->window->isVisible()) {
                it->window->activateWindow();
                break;
            }
    }
    // The window manager changed the state of a window: of one of the program's shown
    // windows, it is read once for all that is undone.
    void stateChanged(Display* display, xcb_window_t window) {
        forgetDeleted();
        const auto it = std::find_if(m_windows.cbegin(), m_windows.cend(), [window](const Watched& w) {
            return w.window->isVisible() && w.window->internalWinId() == window;
        });
        if (it == m_windows.cend()) return;
        const QList<long> state = property(display, window, m_state, XA_ATOM, 64);
        if (state.contains(long(m_shaded)))
            // Removed (0), as an ordinary program asks for it (1).
            askWindowManager(display, window, m_state, {0, long(m_shaded), 0, 1});
        if (it->fullScreen && !state.contains(long(m_full)) && !state.contains(long(m_hidden)) &&
            !it->window->isMinimized())
            askFullScreen(display, window);
    }
    // A window manager may let go of a window's full screen on its own: xfwm4 does now
    // and then when the display is switched while it takes the window on, and leaves it
    // at the size it had before, larger than the screen. It is asked for it again, as an
    // ordinary program asks. Qt cannot be asked: it still takes the window for full
    // screen and sends nothing. A minimised window is left to come back as it does.
    void askFullScreen(Display* display, xcb_window_t window) {
        // At most once a second: a window manager that will not have it is not asked for
        // ever; one that only took long is asked again then, if it still has to be.
        if (m_fullAsked.isValid() && m_fullAsked.elapsed() < kAskEveryMs) {
            if (!m_askAgain) {
                m_askAgain = true;
                QTimer::singleShot(int(kAskEveryMs - m_fullAsked.elapsed()), [this, window] {
                    m_askAgain = false;
                    if (Display* d = x11Display()) stateChanged(d, window);
                });
            }
            return;
        }
        m_fullAsked.start();
        askWindowManager(display, window, m_state, {1, long(m_full), 0, 1});
    }
    static void askWindowManager(Display* display, Window window, Atom message,
                                 std::initializer_list<long> data) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = message;
        request.xclient.format = 32;
        std::copy(data.begin(), data.end(), request.xclient.data.l);
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XFlush(display);
    }
    bool anyWindowShown() {
        forgetDeleted();
        return std::any_of(m_windows.cbegin(), m_windows.cend(),
                           [](const Watched& w) { return w.window->isVisible(); });
    }
    // Windows deleted since are no longer watched.
    void forgetDeleted() {
        m_windows.removeIf([](const Watched& w) { return w.window.isNull(); });
    }
    static constexpr qint64 kAskEveryMs = 1000;
    struct Watched {
        QPointer<QWidget> window;
        bool fullScreen = false; // shown full screen
    };
    QList<Watched> m_windows;
    QElapsedTimer m_fullAsked;
    bool m_askAgain = false;
    Atom m_showing = None;
    Atom m_state = None;
    Atom m_shaded = None;
    Atom m_full = None;
    Atom m_hidden = None;
};

class Restorer : public QObject {
public:
    Restorer(QWidget* window, bool fullScreen)
        : QObject(window), m_window(window), m_fullScreen(fullScreen) {}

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
        // A window manager may drop the full screen while the window is minimised and
        // give it back at the size it had before, which after a switch of the display
        // is larger than the screen: full screen is asked for again, on the screen as
        // it is now.
        m_window->setWindowState(m_fullScreen ? Qt::WindowFullScreen
                                              : m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    QPointer<QWidget> m_window;
    bool m_fullScreen;
};
} // namespace

Qt::WindowFlags DesktopWindow::dialogFlags() {
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowCloseButtonHint;
}

void DesktopWindow::refuseMinimiseAndMaximise(QWidget* window) {
    Display* display = x11Display();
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

void DesktopWindow::keepRestored(QWidget* window, bool fullScreen) {
    window->installEventFilter(new Restorer(window, fullScreen));
    if (x11Display()) KeptInView::instance().watch(window, fullScreen);
}

#include "XServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
void end(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

// Whether a window manager has announced itself on the server's root window.
bool windowManagerReady(const QString& display) {
    Display* dpy = XOpenDisplay(display.toLatin1().constData());
    if (!dpy) return false;
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ready = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    XCloseDisplay(dpy);
    return ready;
}
} // namespace

TestXServer::~TestXServer() {
    stop();
}

void TestXServer::stop() {
    end(m_windowManager);
    end(m_server);
}

QString TestXServer::xvfb() {
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}

QString TestXServer::start(const QSize& size) {
    // The server takes a free display number itself and says which on its output: two
    // tests that start a server at the same moment never share one.
    m_server.setProgram(xvfb());
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"),
                           QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    m_server.start();
    if (!m_server.waitForStarted(5000)) return m_server.errorString();
    const QDeadlineTimer deadline(10000);
    while (!m_server.canReadLine()) {
        if (m_server.state() != QProcess::Running || deadline.hasExpired())
            return QStringLiteral("Xvfb did not start: ") +
                   QString::fromLocal8Bit(m_server.readAllStandardError());
        m_server.waitForReadyRead(100);
    }
    bool ok = false;
    m_display = QString::fromLatin1(m_server.readLine()).trimmed().toInt(&ok);
    return ok ? QString() : QStringLiteral("Xvfb named no display");
}

QString TestXServer::startWindowManager(const QString& program) {
    m_windowManager.setProgram(program);
    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    // Now and then a window manager that has just started on a new server does not take
    // the screen; started again, it does.
    QString said;
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_windowManager.start();
        if (!m_windowManager.waitForStarted(5000)) return m_windowManager.errorString();
        const QDeadlineTimer deadline(5000);
        while (m_windowManager.state() == QProcess::Running && !deadline.hasExpired()) {
            if (windowManagerReady(display())) return {};
            QThread::msleep(20);
        }
        end(m_windowManager);
        said += QString::fromLocal8Bit(m_windowManager.readAll());
    }
    return program + QStringLiteral(" did not take the screen ") + display() + QStringLiteral(": ") + said;
}

QProcessEnvironment TestXServer::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));
    return env;
}

namespace {
// One connection to $DISPLAY for as long as it lives.
struct Connection {
    Display* dpy = XOpenDisplay(nullptr);
    ~Connection() {
        if (dpy) XCloseDisplay(dpy);
    }
    explicit operator bool() const { return dpy != nullptr; }
};

QString classOf(Display* dpy, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(dpy, w, &hint)) return {};
    const QString name = QString::fromLatin1(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

QList<Window> childrenOf(Display* dpy, Window w) {
    Window root = 0, parent = 0;
    Window* kids = nullptr;
    unsigned int count = 0;
    QList<Window> out;
    if (!XQueryTree(dpy, w, &root, &parent, &kids, &count)) return out;
    for (unsigned int i = 0; i < count; ++i)
        out << kids[i];
    if (kids) XFree(kids);
    return out;
}
} // namespace

QList<XWindows::TopLevel> XWindows::stacking() {
    Connection c;
    QList<TopLevel> out;
    if (!c) return out;
    for (Window w : childrenOf(c.dpy, DefaultRootWindow(c.dpy))) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(c.dpy, w, &a)) continue;
        TopLevel t;
        t.id = w;
        t.geometry = QRect(a.x, a.y, a.width, a.height);
        t.viewable = a.map_state == IsViewable;
        t.overrideRedirect = a.override_redirect;
        t.wmClass = classOf(c.dpy, w);
        // A window manager's frame holds the client, which carries the class.
        for (Window k : childrenOf(c.dpy, w))
            if (t.wmClass.isEmpty()) t.wmClass = classOf(c.dpy, k);
        out << t;
    }
    return out;
}

quint64 XWindows::topLevelOf(quint64 window) {
    Connection c;
    if (!c) return 0;
    Window w = Window(window);
    for (;;) {
        Window root = 0, parent = 0;
        Window* kids = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(c.dpy, w, &root, &parent, &kids, &count)) return 0;
        if (kids) XFree(kids);
        if (parent == root || parent == 0) return w;
        w = parent;
    }
}

QStringList XWindows::atoms(quint64 window, const char* property) {
    Connection c;
    QStringList out;
    if (!c) return out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.dpy, Window(window), XInternAtom(c.dpy, property, False), 0, 1024, False,
                           XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* list = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(c.dpy, list[i]);
            out << QString::fromLatin1(name);
            XFree(name);
        }
    }
    if (data) XFree(data);
    return out;
}

QList<quint64> XWindows::motifHints(quint64 window) {
    Connection c;
    QList<quint64> out;
    if (!c) return out;
    const Atom motif = XInternAtom(c.dpy, "_MOTIF_WM_HINTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c.dpy, Window(window), motif, 0, 5, False, motif, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            out << quint64(values[i]);
    }
    if (data) XFree(data);
    return out;
}

bool XWindows::viewable(quint64 window) {
    Connection c;
    XWindowAttributes a{};
    return c && XGetWindowAttributes(c.dpy, Window(window), &a) && a.map_state == IsViewable;
}

void XWindows::requestMinimise(quint64 window) {
    Connection c;
    if (!c) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(window);
    e.xclient.message_type = XInternAtom(c.dpy, "WM_CHANGE_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = IconicState;
    XSendEvent(c.dpy, DefaultRootWindow(c.dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(c.dpy);
}

quint64 XWindows::inputFocus() {
    Connection c;
    Window focus = 0;
    int revert = 0;
    if (c) XGetInputFocus(c.dpy, &focus, &revert);
    return focus;
}

#include "XServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/recordconst.h>
#include <cstring>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <algorithm>
#include <csignal>
#include <initializer_list>
#include <sys/prctl.h>

namespace {
// How long a server may take to start: a generous deadline on a machine busy several
// times over, never a time that is waited out.
constexpr int kServerStartMs = 120000;

// A server or window manager ends with the test that started it, even one that crashes.
void endWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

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
    // The server first: a window manager ends with its connection, and one that runs
    // under a bus runner of its own takes its bus with it only when it ends by itself.
    end(m_server);
    if (m_windowManager.state() != QProcess::NotRunning) m_windowManager.waitForFinished(10000);
    end(m_windowManager);
}

QString TestXServer::xvfb() {
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}

QString TestXServer::start(const QSize& size) {
    // OVANTA_TEST_DISPLAYS=<first>-<last> keeps the servers to those display numbers, on a
    // machine where others have theirs; without it the server takes a free one itself.
    // Either way it says which on its output: two tests that start a server at the same
    // moment never share one.
    const QStringList range = qEnvironmentVariable("OVANTA_TEST_DISPLAYS").split(QLatin1Char('-'));
    const int first = range.value(0).toInt(), last = range.value(1, range.value(0)).toInt();
    QString why;
    for (int number = first; number <= last; ++number) {
        QStringList args{QStringLiteral("-displayfd"),
                         QStringLiteral("1"),
                         QStringLiteral("-screen"),
                         QStringLiteral("0"),
                         QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                         QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"),
                         // No test draws with OpenGL, and the server's GL loads a software
                         // renderer at each start: most of its start on a busy machine.
                         QStringLiteral("-extension"),
                         QStringLiteral("GLX"),
                         // As a desktop's server: one that lost its last client would start
                         // afresh and meanwhile refuse new ones, and the tests' looks come
                         // and go while a window manager or the program connects.
                         QStringLiteral("-noreset")};
        if (last > 0) args.prepend(QStringLiteral(":%1").arg(number));
        why = startServer(args);
        if (why.isEmpty()) return {};
    }
    return why;
}

QString TestXServer::startServer(const QStringList& arguments) {
    m_server.setProgram(xvfb());
    endWithTheTest(m_server);
    m_server.setArguments(arguments);
    m_server.start();
    if (!m_server.waitForStarted(kServerStartMs)) return m_server.errorString();
    // The server names its display once it takes connections: its keyboard compiled and
    // its sockets listening. Under a fully busy machine with a dozen servers starting,
    // that took 10 s; the deadline is far beyond it, and below the test's own.
    QDeadlineTimer deadline(kServerStartMs);
    while (!m_server.canReadLine()) {
        if (m_server.state() != QProcess::Running || deadline.hasExpired()) {
            const bool ended = m_server.state() != QProcess::Running;
            QString how = QStringLiteral("named no display within %1 s").arg(kServerStartMs / 1000);
            if (ended)
                how = m_server.exitStatus() == QProcess::CrashExit
                          ? QStringLiteral("was ended by a signal before it named its display")
                          : QStringLiteral("ended with %1 before it named its display")
                                .arg(m_server.exitCode());
            end(m_server);
            const QString said = QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed();
            return QStringLiteral("Xvfb ") + how +
                   (said.isEmpty() ? QStringLiteral(", saying nothing") : QStringLiteral(": ") + said);
        }
        m_server.waitForReadyRead(100);
    }
    bool ok = false;
    m_display = QString::fromLatin1(m_server.readLine()).trimmed().toInt(&ok);
    return ok ? QString() : QStringLiteral("Xvfb named no display");
}

QString TestXServer::startWindowManager(const QString& program, const QStringList& arguments) {
    m_windowManager.setProgram(program);
    m_windowManager.setArguments(arguments);
    endWithTheTest(m_windowManager);
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    // Now and then a window manager that has just started on a new server does not take
    // the screen: it is tried again on a server started in its place.
    QString said;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            said += QStringLiteral("[%1 given up] ").arg(display());
            const QStringList arguments = m_server.arguments();
            end(m_server);
            if (const QString why = startServer(arguments); !why.isEmpty()) return why;
        }
        // What the window manager keeps (its settings, a cache) stays in a folder of its
        // own, and it starts no accessibility bus.
        QProcessEnvironment env = environment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            env.insert(QString::fromLatin1(name), m_home.filePath(QString::fromLatin1(name)));
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.start();
        if (!m_windowManager.waitForStarted(5000)) return m_windowManager.errorString();
        const QDeadlineTimer deadline(30000);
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

QRect XWindows::geometry(quint64 window) {
    Connection c;
    XWindowAttributes a{};
    if (!c || !XGetWindowAttributes(c.dpy, Window(window), &a)) return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(c.dpy, Window(window), DefaultRootWindow(c.dpy), 0, 0, &x, &y, &child);
    return QRect(x, y, a.width, a.height);
}

namespace {
// A request to the window manager about a window, sent to the root window as pagers and
// desktops send it.
void askWindowManager(quint64 window, const char* message, std::initializer_list<long> data) {
    Connection c;
    if (!c) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(window);
    e.xclient.message_type = XInternAtom(c.dpy, message, False);
    e.xclient.format = 32;
    std::copy(data.begin(), data.end(), e.xclient.data.l);
    XSendEvent(c.dpy, DefaultRootWindow(c.dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(c.dpy);
}
} // namespace

void XWindows::requestMinimise(quint64 window) {
    askWindowManager(window, "WM_CHANGE_STATE", {IconicState});
}

void XWindows::requestRollUp(quint64 window) {
    Connection c;
    if (!c) return;
    // Added (1), as the user asks for it through a title bar or a pager (2).
    askWindowManager(window, "_NET_WM_STATE",
                     {1, long(XInternAtom(c.dpy, "_NET_WM_STATE_SHADED", False)), 0, 2});
}

void XWindows::requestLeaveFullScreen(quint64 window) {
    Connection c;
    if (!c) return;
    // Removed (0), as the user asks for it (2).
    askWindowManager(window, "_NET_WM_STATE",
                     {0, long(XInternAtom(c.dpy, "_NET_WM_STATE_FULLSCREEN", False)), 0, 2});
}

quint64 XWindows::inputFocus() {
    Connection c;
    Window focus = 0;
    int revert = 0;
    if (c) XGetInputFocus(c.dpy, &focus, &revert);
    return focus;
}

namespace {
xcb_extension_t recordExtension = {"RECORD", 0};

// The RECORD requests used here (the extension's minor codes).
constexpr quint8 kRecordCreateContext = 1;
constexpr quint8 kRecordEnableContext = 5;
constexpr quint8 kChangeProperty = 18; // the core request that sets a property

// Sends a RECORD request whose bytes after the four of its header are given; the header
// is filled in by XCB.
unsigned int sendRecord(xcb_connection_t* c, quint8 minor, QByteArray body, bool replies) {
    body.prepend(4, '\0');
    iovec parts[3] = {};
    parts[2].iov_base = body.data();
    parts[2].iov_len = size_t(body.size());
    xcb_protocol_request_t request{1, &recordExtension, minor, !replies};
    return xcb_send_request(c, replies ? 0 : XCB_REQUEST_CHECKED, parts + 2, &request);
}

void append32(QByteArray& bytes, quint32 value) {
    bytes.append(reinterpret_cast<const char*>(&value), 4);
}

quint32 read32(const quint8* at, bool swapped) {
    quint32 v = 0;
    std::memcpy(&v, at, 4);
    return swapped ? __builtin_bswap32(v) : v;
}

quint32 atomOf(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
    const quint32 atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}
} // namespace

XWindows::PropertyWrites::PropertyWrites(quint64 window, const char* property) : m_window(quint32(window)) {
    m_control = xcb_connect(nullptr, nullptr);
    m_data = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_control) || xcb_connection_has_error(m_data)) {
        m_error = QStringLiteral("no connection to the X server");
        return;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_control, &recordExtension);
    if (!extension || !extension->present) {
        m_error = QStringLiteral("the X server has no RECORD extension");
        return;
    }
    if (!m_window) m_window = xcb_setup_roots_iterator(xcb_get_setup(m_control)).data->root;
    m_property = atomOf(m_control, property);
    // A context that takes every client's requests to set a property, present and to come.
    const quint32 context = xcb_generate_id(m_control);
    QByteArray create;
    append32(create, context);
    append32(create, 0); // no headers before the requests
    append32(create, 1); // one set of clients (all of them) ...
    append32(create, 1); // ... and one range
    append32(create, XRecordAllClients);
    QByteArray range(24, '\0');
    range[0] = char(kChangeProperty); // the core requests, from ...
    range[1] = char(kChangeProperty); // ... to
    create += range;
    if (xcb_generic_error_t* e =
            xcb_request_check(m_control, {sendRecord(m_control, kRecordCreateContext, create, false)})) {
        m_error = QStringLiteral("the X server made no RECORD context (error %1)").arg(e->error_code);
        std::free(e);
        return;
    }
    // Enabled on a connection of its own, which the server answers with one reply to say
    // it has begun, then one for the writes as they come.
    QByteArray enable;
    append32(enable, context);
    m_enabled = sendRecord(m_data, kRecordEnableContext, enable, true);
    xcb_flush(m_data);
    xcb_generic_error_t* e = nullptr;
    void* begun = xcb_wait_for_reply(m_data, m_enabled, &e);
    if (!begun || static_cast<const quint8*>(begun)[1] != XRecordStartOfData)
        m_error =
            QStringLiteral("the X server did not begin to report (error %1)").arg(e ? e->error_code : 0);
    std::free(begun);
    std::free(e);
}

XWindows::PropertyWrites::~PropertyWrites() {
    // The context goes with the connection that made it.
    if (m_control) xcb_disconnect(m_control);
    if (m_data) xcb_disconnect(m_data);
}

bool XWindows::PropertyWrites::written(const char* atom) {
    return written(atomOf(m_control, atom));
}

bool XWindows::PropertyWrites::written(quint32 value) {
    if (m_error.isEmpty()) {
        void* reply = nullptr;
        xcb_generic_error_t* e = nullptr;
        while (xcb_poll_for_reply(m_data, m_enabled, &reply, &e)) {
            if (!reply) {
                m_error =
                    QStringLiteral("the X server stopped reporting (error %1)").arg(e ? e->error_code : 0);
                std::free(e);
                break;
            }
            const auto* bytes = static_cast<const quint8*>(reply);
            if (bytes[1] == XRecordFromClient) {
                const bool swapped = bytes[9] != 0;
                take(bytes + 32, read32(bytes + 4, false) * 4, swapped);
            }
            std::free(reply);
            reply = nullptr;
        }
    }
    return m_values.contains(value);
}

// The requests of one client, one after another, each its length in four-byte units at
// its third byte (or, when that is 0, in the four bytes after its header).
void XWindows::PropertyWrites::take(const quint8* data, quint32 size, bool swapped) {
    quint32 at = 0;
    while (at + 4 <= size) {
        const quint8* request = data + at;
        quint16 units = quint16(request[2] | request[3] << 8);
        if (swapped) units = quint16(units >> 8 | units << 8);
        quint32 header = 0, length = units * 4u;
        if (units == 0) {
            if (at + 8 > size) return;
            header = 4;
            length = read32(request + 4, swapped) * 4;
        }
        if (length < 24 + header || at + length > size) return;
        const quint8* body = request + header;
        // window, property, type, format, the number of items, then the items
        if (request[0] == kChangeProperty && read32(body + 4, swapped) == m_window &&
            read32(body + 8, swapped) == m_property && body[16] == 32) {
            const quint32 items = std::min(read32(body + 20, swapped), (length - 24 - header) / 4);
            for (quint32 i = 0; i < items; ++i)
                m_values.append(read32(body + 24 + i * 4, swapped));
        }
        at += length;
    }
}

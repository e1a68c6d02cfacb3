#pragma once

#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// An X server of the test's own (Xvfb on a free display), and a window manager on it
// when asked, for the tests that need real windows. Both end with the object.
class TestXServer {
public:
    TestXServer() = default;
    ~TestXServer();
    TestXServer(const TestXServer&) = delete;

    // Xvfb's path, or empty when it is not installed.
    static QString xvfb();
    // Starts Xvfb with one screen of the given size. Empty when it runs, else why not.
    QString start(const QSize& size);
    // Starts the window manager and waits until it manages the screen. Empty when it
    // does, else why not.
    QString startWindowManager(const QString& program, const QStringList& arguments = {});
    // Ends the window manager and the server.
    void stop();

    QString display() const { return QStringLiteral(":%1").arg(m_display); }
    // The environment of a program that is to show its windows here: Qt on X11, no
    // Wayland, no X authority of another server.
    QProcessEnvironment environment() const;

private:
    QString startServer(const QStringList& arguments);

    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_windowManager;
    int m_display = -1;
};

struct xcb_connection_t;

// What an X server says about its windows, each question on a connection of its own to
// the server named by $DISPLAY (the one the asking program's windows are on).
namespace XWindows {
struct TopLevel {
    quint64 id = 0;
    QString wmClass; // the class part of WM_CLASS, of the window or its managed child
    QRect geometry;
    bool viewable = false;
    bool overrideRedirect = false; // not managed by the window manager
};
// The root window's children, from the bottom of the stack to the top.
QList<TopLevel> stacking();
// The root window's child that holds the window: the window manager's frame around it,
// or the window itself.
quint64 topLevelOf(quint64 window);
// The atom names in a property of a window (_NET_WM_ALLOWED_ACTIONS, _NET_WM_STATE).
QStringList atoms(quint64 window, const char* property);
// The window's Motif hints (flags, functions, decorations, ...), empty when it has none.
QList<quint64> motifHints(quint64 window);
// The window's place and size on the screen.
QRect geometry(quint64 window);
// Whether the window is mapped and every window holding it too.
bool viewable(quint64 window);
// Asks the window manager to minimise the window, as a desktop's key or menu does.
void requestMinimise(quint64 window);
// Asks the window manager to roll the window up to its title bar, as a button of the
// title bar or the window's menu does.
void requestRollUp(quint64 window);
// Asks the window manager to take the window out of full screen, as a desktop's key for
// it does.
void requestLeaveFullScreen(quint64 window);
// The window with the keyboard focus.
quint64 inputFocus();

// Every value any program on the server gives a property of a window, as the server takes
// the request (through its RECORD extension): a value that stands for a moment only, put
// back before anyone could read it, is seen as surely as one that stays.
class PropertyWrites {
public:
    // Watches from now on, on connections of its own to $DISPLAY; window 0 is the root
    // window.
    PropertyWrites(quint64 window, const char* property);
    ~PropertyWrites();
    PropertyWrites(const PropertyWrites&) = delete;
    PropertyWrites& operator=(const PropertyWrites&) = delete;

    // Empty while the server reports every write, else why it does not.
    QString error() const { return m_error; }
    // Whether one of the values written since holds the atom (of a list of atoms, as
    // _NET_WM_STATE is). Takes in what the server has reported so far without waiting.
    bool written(const char* atom);
    // Whether one of the values written since holds the number (of a list of 32-bit
    // numbers, as _NET_SHOWING_DESKTOP is).
    bool written(quint32 value);

private:
    void take(const quint8* data, quint32 size, bool swapped);

    xcb_connection_t* m_control = nullptr;
    xcb_connection_t* m_data = nullptr;
    unsigned int m_enabled = 0; // the request whose replies carry the writes
    quint32 m_window = 0;
    quint32 m_property = 0;
    QList<quint32> m_values; // every value written, in order
    QString m_error;
};
} // namespace XWindows

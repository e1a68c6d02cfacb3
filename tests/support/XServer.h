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
} // namespace XWindows

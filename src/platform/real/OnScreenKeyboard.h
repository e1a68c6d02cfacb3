#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QProcess;

// The on-screen keyboard, started so that it stays above the full-screen program and
// types into it.
//
// The keyboard never takes the focus: its keys go, through the X test extension, to the
// window that has it, which stays the program's (and in it the box the pupil types in).
// A window manager puts a full-screen window that has the focus above every window that
// only asks to be kept above, so onboard is told to force itself to the top (a window
// the window manager does not stack) and not to dock. Those settings live in a settings
// file of the program's own that onboard alone reads, through GLib's keyfile backend:
// the user's own onboard settings are neither used nor changed.
//
// onboard wants a session bus; without one it cannot tell that it runs already. It gets
// a bus of its own from dbus-run-session, listening at a fixed place in the program's
// state folder, so that a second press finds the keyboard there and shows it again
// instead of starting another one.
class OnScreenKeyboard {
public:
    OnScreenKeyboard(QStringList keyboards, QString busRunner)
        : m_keyboards(std::move(keyboards)), m_busRunner(std::move(busRunner)) {}

    // Starts (or shows again) the first keyboard of the list that is installed, placed on
    // the given screen. false when none is installed or it cannot be started; the
    // program's log says why.
    bool start(const QRect& screen);

    // Where the keyboard lies on a screen: along the bottom, a third of the screen high,
    // centred, no wider than keys of a comfortable shape need.
    static QRect place(const QRect& screen);

    // The keyboards tried, by absolute path, onboard first.
    static QStringList installedKeyboards();
    // The program that gives the keyboard its own session bus.
    static QString sessionBusRunner();

    // The place of the keyboard's files (settings, bus) in the program's state folder.
    static QString folder();
    // The address of the keyboard's own bus.
    static QString busAddress();

private:
    // Sets up the start of onboard; false when it runs already (or is still coming up)
    // and nothing is to be started.
    bool prepareOnboard(const QString& onboard, const QRect& screen, QProcess& process);

    QStringList m_keyboards;
    QString m_busRunner;
};

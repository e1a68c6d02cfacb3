#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QProcess;
class QSocketNotifier;

// The on-screen keyboard, started so that it stays above the full-screen program and
// types into it, one per program.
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
// a bus of its own from dbus-run-session, listening at a fixed place of this host and
// display, so that a second press finds the keyboard there and shows it again instead of
// starting another one, and a program on another display (or another PC with the same
// home folder) finds its own. Every question to a bus is asked by dbus-send, a process
// of its own that is given up on when the bus does not answer: the window thread never
// waits for a bus, but for a short, bounded while as the program ends.
//
// The keyboard outlives the program, as any program started from it does, and the next
// run finds it on the same bus: a hide hides the keyboard found there, whoever showed it.
class OnScreenKeyboard : public QObject {
public:
    OnScreenKeyboard(QStringList keyboards, QString busRunner, QString busTool = busQuestioner());
    ~OnScreenKeyboard() override;

    // Starts (or shows again) the first keyboard of the list that is installed, placed on
    // the given screen. false when none is installed; whatever happens later (it starts,
    // it cannot, it ends at once) the program's log says.
    bool start(const QRect& screen);
    // Hides the keyboard on this display's bus, whoever showed it (an earlier run of the
    // program too), or ends the one this program started that is not on a bus; the next
    // start shows it again.
    void hide();
    // The same as the program ends: what the program would no longer see the answer to
    // is asked and sent at once, waiting a short, bounded while for the bus. A keyboard
    // left shown would cover the desktop and the next run's screens.
    void hideBeforeEnd();

    // Where the keyboard lies on a screen: along the bottom, a third of the screen high,
    // centred, no wider than keys of a comfortable shape need.
    static QRect place(const QRect& screen);

    // The keyboards tried, by absolute path, onboard first.
    static QStringList installedKeyboards();
    // The program that gives the keyboard its own session bus.
    static QString sessionBusRunner();
    // The program that asks a bus.
    static QString busQuestioner();

    // The place of the keyboard's files (settings, bus): one per host and display, in the
    // user's runtime folder or else in the program's state folder.
    static QString folder();
    // The address of the keyboard's own bus.
    static QString busAddress();

private:
    struct Answer {
        bool answered = false; // the bus answered at all
        bool ok = false;       // and not with an error
        QString value;         // the last word of the reply ("true", a process id)
    };
    using Then = std::function<void(const Answer&)>;

    QString keyboard() const;
    // The bus the keyboard is found on: its own, the desktop's or none.
    QString busOf(const QString& keyboard) const;
    // Asks the bus whether the keyboard is on it, then calls one of its methods.
    void ask(const QString& bus, const QString& service, const QString& path, const QString& method,
             const QStringList& arguments, Then then);
    // The same question, waited for until the deadline; with `reply` false it is only
    // sent, and the bus delivers it whatever becomes of the program.
    Answer askNow(const QString& bus, const QString& service, const QString& path, const QString& method,
                  const QStringList& arguments, const QDeadlineTimer& deadline, bool reply = true);
    // dbus-send's words for a question; with no time for the reply it is only sent.
    QStringList question(const QString& bus, const QString& service, const QString& path,
                         const QString& method, const QStringList& arguments, int replyMs) const;
    void whenOnBus(const QString& bus, Then then);
    // Marks the keyboard hidden; the bus to ask it on, or empty when none can be there
    // (then one that this program started is ended).
    QString busToHideOn();
    void call(const QString& bus, const QString& method);
    void found(const QString& keyboard, const QString& bus, const QRect& screen, const Answer& owned);
    void endLeftBus(const QString& keyboard, const QString& bus, const QRect& screen);

    void launch(const QString& keyboard, const QRect& screen);
    // Sets up the start of onboard: its arguments, settings and bus.
    void prepareOnboard(const QString& onboard, const QRect& screen, QProcess& process);
    // Whether the keyboard this program started still runs; ends it.
    bool running() const;
    void endRunning();
    void forgetRunning();

    QStringList m_keyboards;
    QString m_busRunner;
    QString m_busTool;
    bool m_shown = false;  // started or shown, not hidden since
    bool m_asking = false; // a start waits for the bus's answer

    // The keyboard this program started (or the bus runner holding it).
    qint64 m_pid = 0;
    int m_pidFd = -1;
    QSocketNotifier* m_ended = nullptr;
    bool m_ending = false;                 // ended by the program, to hide it
    std::optional<QRect> m_startWhenEnded; // pressed again before that one went
    QString m_program;
    QString m_command;
    QElapsedTimer m_since;
};

// The program on a real X server of 1920 x 1080, which it switches to 1280 x 720 as at
// school, under the window managers schools use (openbox, xfwm4, marco) and bare: the
// on-screen keyboard comes up above the full-screen home screen, what is pressed on it
// reaches the password box, and it goes once the pupil is logged in, when the program
// ends, and at the next run's start and login when an earlier run left it; no window of
// the program stays minimised, rolled up or hidden by "show desktop", the full-screen
// window comes back full screen, and none asks for minimise or maximise. One server and
// window manager serve the tests that run under them one after another; a program keeps
// one at a time, so that its functions run side by side within a short range of displays.
//
// The screens run in a helper, this same program again ("--desktop-helper"), with Qt on
// the test's own X server and the real system and message-box services. The helper says
// what it saw, one line a step, and ends with 0 when all was as it should be.
//
// OVANTA_DESKTOP_SHOTS=<folder> keeps a picture of the screen at the main moments.
//
// ctest: each function apart (each goes through every desktop; apart, they run side by side)
#include "LoginFixture.h"
#include "Processes.h"
#include "XServer.h"
#include "frame/screens/Form_Speelbaar.h"
#include "frame/services/EndProgram.h"
#include "frame/services/Resolutie.h"
#include "frame/toolkit/Stage.h"
#include "login/Form_Login.h"
#include "platform/Platform.h"
#include "platform/ProgramLog.h"
#include "platform/real/ImmediateProgramEnd.h"
#include "platform/real/OnScreenKeyboard.h"
#include "platform/real/QtMessageBoxes.h"
#include "platform/real/QtSystem.h"
#include "platform/real/RandrDisplayModes.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace {
// The Motif functions a window asks for.
constexpr quint64 kHintsFunctions = 1u << 0;
constexpr quint64 kFunctionAll = 1u << 0;
constexpr quint64 kFunctionMinimise = 1u << 3;
constexpr quint64 kFunctionMaximise = 1u << 4;

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

// How long anything on the desktop may take on a slow, busy machine: a generous deadline
// for a condition, never a time that is waited out.
constexpr int kDeadline = 60000;

// The helper's findings: every failed check is said and counted.
struct Checks {
    int failures = 0;
    bool windowManager = false;
    void say(const QString& line) { out() << line << Qt::endl; }
    bool check(bool ok, const QString& what) {
        if (!ok) ++failures;
        say((ok ? QStringLiteral("ok: ") : QStringLiteral("FAIL: ")) + what);
        return ok;
    }
    // Lets events through until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()>& condition, int ms = kDeadline) {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qSleep(10);
        }
        return true;
    }
    static void shot(const QString& name) {
        const QString folder = qEnvironmentVariable("OVANTA_DESKTOP_SHOTS");
        if (folder.isEmpty()) return;
        // What the program has still to paint (where a window went away, say) first.
        if (Stage::exists()) Stage::instance().paintNow();
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name +
                                                             QStringLiteral(".png"));
    }
};

// Clicks at a place of the screen with the real pointer, through the X test extension.
bool xdotoolClick(const QPoint& at) {
    return QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                             {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                              QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

QPoint centreOf(const QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

// The keyboard's window: viewable, of class "Onboard", larger than its helper windows.
std::optional<XWindows::TopLevel> keyboardWindow(int* count = nullptr) {
    std::optional<XWindows::TopLevel> found;
    int n = 0;
    for (const XWindows::TopLevel& t : XWindows::stacking())
        if (t.viewable && t.wmClass.compare(QLatin1String("onboard"), Qt::CaseInsensitive) == 0 &&
            t.geometry.width() > 100 && t.geometry.height() > 50) {
            found = t;
            ++n;
        }
    if (count) *count = n;
    return found;
}

// Whether the window holding the stage lies below the keyboard's.
bool keyboardAboveStage(quint64 stageTop) {
    const QList<XWindows::TopLevel> stack = XWindows::stacking();
    const auto keyboard = keyboardWindow();
    if (!keyboard) return false;
    int stage = -1, kb = -1;
    for (int i = 0; i < stack.size(); ++i) {
        if (stack[i].id == stageTop) stage = i;
        if (stack[i].id == keyboard->id) kb = i;
    }
    return stage >= 0 && kb > stage;
}

// Counts the times a window was taken off the screen from outside (minimised, hidden by
// "show desktop"): the window system then says the window is no longer exposed.
class HiddenWatch : public QObject {
public:
    explicit HiddenWatch(QWidget* w) : m_window(w->windowHandle()) { m_window->installEventFilter(this); }
    int times = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == m_window && e->type() == QEvent::Expose && !m_window->isExposed()) ++times;
        return false;
    }

private:
    QWindow* m_window;
};

// A window asks for no minimise and no maximise, and, under the window manager, is not
// offered maximise; minimised all the same, it comes back.
void checkWindow(Checks& c, QWidget* w, const QString& name) {
    const quint64 id = w->winId();
    const QList<quint64> motif = XWindows::motifHints(id);
    c.check(motif.size() == 5 && (motif[0] & kHintsFunctions) && !(motif[1] & kFunctionAll) &&
                !(motif[1] & kFunctionMinimise) && !(motif[1] & kFunctionMaximise),
            name + QStringLiteral(" asks for neither minimise nor maximise"));
    HiddenWatch hidden(w);
    XWindows::requestMinimise(id);
    if (c.windowManager) {
        Checks::waitFor([&] { return !XWindows::atoms(id, "_NET_WM_ALLOWED_ACTIONS").isEmpty(); });
        const QStringList actions = XWindows::atoms(id, "_NET_WM_ALLOWED_ACTIONS");
        c.check(!actions.isEmpty() && !actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")) &&
                    !actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT")),
                name + QStringLiteral(" is not offered maximise: ") + actions.join(QLatin1Char(' ')));
        c.say(name + (actions.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE"))
                          ? QStringLiteral(": the window manager offers minimise all the same")
                          : QStringLiteral(": the window manager offers no minimise")));
        // Minimised from outside: back at once, where it was.
        c.check(Checks::waitFor([&] { return hidden.times > 0; }),
                name + QStringLiteral(" was minimised by the window manager"));
    }
    c.check(Checks::waitFor([&] {
                return w->windowHandle()->isExposed() && XWindows::viewable(id) &&
                       !w->windowState().testFlag(Qt::WindowMinimized);
            }),
            name + QStringLiteral(" comes back after being minimised"));
}

// A window rolled up by the window manager (as a pupil's click on a button of its title
// bar does) is rolled down again at once, where it was.
void checkRolledDown(Checks& c, QWidget* w, const QString& name) {
    const quint64 id = w->winId();
    const QRect where = XWindows::geometry(id);
    // The program rolls the window down as soon as it sees it rolled up, often before a
    // look at the window could find it so: what the window manager writes is watched.
    XWindows::PropertyWrites state(id, "_NET_WM_STATE");
    const QString watched = name + QStringLiteral(": the window manager's writes are watched ");
    if (!c.check(state.error().isEmpty(), watched + state.error())) return;
    if (c.windowManager)
        Checks::waitFor([&] { return !XWindows::atoms(id, "_NET_WM_ALLOWED_ACTIONS").isEmpty(); });
    const bool offered =
        XWindows::atoms(id, "_NET_WM_ALLOWED_ACTIONS").contains(QStringLiteral("_NET_WM_ACTION_SHADE"));
    XWindows::requestRollUp(id);
    if (c.windowManager) {
        c.say(name + (offered ? QStringLiteral(": the window manager offers to roll it up")
                              : QStringLiteral(": the window manager offers no roll-up")));
        if (offered)
            c.check(Checks::waitFor([&] { return state.written("_NET_WM_STATE_SHADED"); }),
                    name + QStringLiteral(" was rolled up by the window manager"));
    }
    c.check(
        Checks::waitFor([&] {
            return !XWindows::atoms(id, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_SHADED")) &&
                   w->windowHandle()->isExposed() && XWindows::viewable(id) &&
                   XWindows::geometry(id) == where;
        }),
        name + QStringLiteral(" is rolled down again, where it was"));
}

// The real message boxes, each said in the helper's output as it comes up.
class SaidBoxes : public QtMessageBoxes {
public:
    Answer show(const Request& r) override {
        out() << "message box \"" << r.title
              << "\": " << QString(r.text).replace(QLatin1Char('\r'), QLatin1Char(' ')) << Qt::endl;
        return QtMessageBoxes::show(r);
    }
};

Form_Login* home() {
    return qobject_cast<Form_Login*>(Forms::existing(QStringLiteral("Form_Login")));
}

// A program folder with a pupil, the real desktop services and display switch, and the
// screens of the start-up and the home screen on the test's X server.
struct Program : LoginFixture {
    Program() {
        t.addPupil(QStringLiteral("2B"), QStringLiteral("Emma Visser"), QStringLiteral("zonnebloem"));
        Platform::setSystem(std::make_unique<QtSystem>());
        Platform::setDisplay(makeDisplayModes());
    }
    // The server is shared with the next helper: it gets its own size back.
    ~Program() { Resolutie::HerstelResolutie(); }
    // Runs the start-up. The folder has no pictures, which the home screen says while it
    // loads; those boxes are answered at once, every later one is a real box.
    void start() {
        LoginFixture::start();
        for (const QString& text : t.fakes.boxes->texts())
            out() << "answered at the start: " << text << Qt::endl;
        Platform::setMessageBoxes(std::make_unique<SaidBoxes>());
    }
};

// Whether the screen shows more than a plain area there: a window that has drawn itself.
bool drawn(const QRect& area) {
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 4; y += 4)
        for (int x = 0; x < image.width() && colours.size() < 4; x += 4)
            colours.insert(image.pixel(x, y));
    return colours.size() >= 4;
}

int logCount(const QString& what) {
    QFile log(ProgramLog::path());
    return log.open(QIODevice::ReadOnly) ? int(QString::fromUtf8(log.readAll()).count(what)) : 0;
}

// Chooses the pupil, so that "Toon toetsenbord" can be pressed and the password typed.
void choosePupil(Checks& c, Form_Login* h) {
    h->List_Naam_Klas->setCurrentItem(
        h->List_Naam_Klas->findItems(QStringLiteral("2B"), Qt::MatchExactly).value(0));
    h->List_Naam_Klas->setCurrentItem(
        h->List_Naam_Klas->findItems(QStringLiteral("Emma Visser"), Qt::MatchExactly).value(0));
    c.check(Checks::waitFor([&] { return h->CMD_OSK->isEnabled() && h->Text_Wachtwoord->hasFocus(); }),
            QStringLiteral("the password box has the focus and \"Toon toetsenbord\" is enabled"));
}

// Logged in, the pupil sees the menu without the keyboard over it.
void logInWithoutKeyboard(Checks& c, Form_Login* h) {
    h->Text_Wachtwoord->setText(QStringLiteral("zonnebloem"));
    QTest::keyClick(h->Text_Wachtwoord, Qt::Key_Return);
    c.check(Checks::waitFor([] {
                const Form* menu = Forms::existing(QStringLiteral("Form_Menu"));
                return menu && menu->isVisible() && !keyboardWindow();
            }),
            QStringLiteral("logged in, the menu shows without the keyboard"));
}

// The home screen after the start, the active window; the top-level window that holds it.
quint64 homeActive(Checks& c) {
    const Stage& stage = Stage::instance();
    c.check(Checks::waitFor([&] { return QGuiApplication::focusWindow() == stage.windowHandle(); }),
            QStringLiteral("the home screen is the active window"));
    return XWindows::topLevelOf(stage.winId());
}

int keyboardHelper(Checks& c) {
    Program p;
    p.start();
    Stage& stage = Stage::instance();
    const quint64 stageTop = homeActive(c);

    Form_Login* h = home();
    choosePupil(c, h);

    QElapsedTimer shown;
    shown.start();
    c.check(xdotoolClick(centreOf(h->CMD_OSK)), QStringLiteral("pressed \"Toon toetsenbord\""));
    const bool above = Checks::waitFor([&] { return keyboardAboveStage(stageTop); });
    c.check(above,
            QStringLiteral("the keyboard is shown above the program after %1 ms").arg(shown.elapsed()));
    if (!above) return c.failures;
    // Mapped, the keyboard draws its keys a moment later.
    c.check(Checks::waitFor([] { return keyboardWindow() && drawn(keyboardWindow()->geometry); }),
            QStringLiteral("the keyboard has drawn its keys"));
    Checks::shot(QStringLiteral("keyboard"));
    const XWindows::TopLevel keyboard = *keyboardWindow();
    c.say(QStringLiteral("keyboard window at %1,%2 %3x%4%5")
              .arg(keyboard.geometry.x())
              .arg(keyboard.geometry.y())
              .arg(keyboard.geometry.width())
              .arg(keyboard.geometry.height())
              .arg(keyboard.overrideRedirect ? QStringLiteral(", not managed by the window manager")
                                             : QString()));
    c.check(!keyboard.geometry.intersects(
                QRect(h->Text_Wachtwoord->mapToGlobal(QPoint(0, 0)), h->Text_Wachtwoord->size())),
            QStringLiteral("the keyboard leaves the password box in view"));
    c.check(QApplication::focusWidget() == h->Text_Wachtwoord &&
                QGuiApplication::focusWindow() == stage.windowHandle(),
            QStringLiteral("the password box kept the focus"));
    c.check(XWindows::topLevelOf(XWindows::inputFocus()) == stageTop,
            QStringLiteral("the X input focus stayed in the program"));

    // The second key of the row under the digits: "w" on onboard's standard layout.
    const QRect g = keyboard.geometry;
    const QPoint key(g.x() + g.width() * 19 / 100, g.y() + g.height() * 3 / 10);
    c.check(xdotoolClick(key), QStringLiteral("pressed a key of the keyboard"));
    const bool typed = Checks::waitFor([&] { return !h->Text_Wachtwoord->text().isEmpty(); });
    c.check(typed && h->Text_Wachtwoord->text() == QLatin1String("w"),
            QStringLiteral("the key reached the password box: \"%1\"").arg(h->Text_Wachtwoord->text()));
    h->CMD_Toon_Wachtwoord->click();
    Checks::shot(QStringLiteral("typed"));
    c.check(keyboardAboveStage(stageTop), QStringLiteral("the keyboard is still above the program"));

    // The home screen shown again (as when a pupil comes back to it) leaves the keyboard
    // above it.
    h->Show();
    c.check(Checks::waitFor([&] {
                return QGuiApplication::focusWindow() == stage.windowHandle() &&
                       stage.windowHandle()->isExposed();
            }) &&
                keyboardAboveStage(stageTop),
            QStringLiteral("the keyboard stays above when a screen is shown"));

    // A second press shows the keyboard that runs; it starts no other one.
    c.check(xdotoolClick(centreOf(h->CMD_OSK)), QStringLiteral("pressed \"Toon toetsenbord\" again"));
    c.check(Checks::waitFor([] { return logCount(QStringLiteral("On-screen keyboard: shown again")) == 1; }),
            QStringLiteral("the running keyboard was shown again"));
    int keyboards = 0;
    keyboardWindow(&keyboards);
    const int starts = logCount(QStringLiteral("On-screen keyboard started: "));
    c.check(
        keyboards == 1 && starts == 1,
        QStringLiteral("one keyboard after two presses (%1 windows, %2 starts)").arg(keyboards).arg(starts));
    c.check(keyboardAboveStage(stageTop) && QApplication::focusWidget() == h->Text_Wachtwoord,
            QStringLiteral("the keyboard stays above and the password box keeps the focus"));
    c.check(keyboardWindow() && keyboardWindow()->geometry == keyboard.geometry,
            QStringLiteral("the keyboard kept its place"));

    logInWithoutKeyboard(c, h);
    Checks::shot(QStringLiteral("menu"));
    return c.failures;
}

// A run that shows the keyboard and then ends as `end` says: "Afsluiten" (the home
// screen's button), "SIGTERM" (from outside, as at a logout), or "killed" (no end at
// all). The helper ends as the program does.
int keyboardLeftHelper(Checks& c, const QString& end) {
    Program p;
    p.start();
    const quint64 stageTop = homeActive(c);
    Form_Login* h = home();
    choosePupil(c, h);
    c.check(xdotoolClick(centreOf(h->CMD_OSK)), QStringLiteral("pressed \"Toon toetsenbord\""));
    c.check(Checks::waitFor([&] { return keyboardAboveStage(stageTop); }),
            QStringLiteral("the keyboard is shown above the program"));
    // The program's own end, which really ends this process.
    Platform::setProgramEnd(std::make_unique<ImmediateProgramEnd>());
    c.say(QStringLiteral("the program ends: ") + end);
    if (end == QLatin1String("Afsluiten")) {
        h->CMD_Afsluiten->click();
    } else if (end == QLatin1String("SIGTERM")) {
        EndProgram::installSignalHandlers();
        ::kill(::getpid(), SIGTERM);
        Checks::waitFor([] { return false; });
    } else {
        // The display back for the next run, as nobody would do it after a kill.
        Resolutie::HerstelResolutie();
        ::kill(::getpid(), SIGKILL);
    }
    c.check(false, QStringLiteral("the program ended"));
    return c.failures;
}

// The next run after a run that left the keyboard shown, or ended as `end` says.
int keyboardNextHelper(Checks& c, const QString& end) {
    if (end == QLatin1String("killed"))
        c.check(keyboardWindow().has_value(),
                QStringLiteral("the keyboard the killed run showed is still shown"));
    else
        c.check(Checks::waitFor([] { return !keyboardWindow(); }),
                QStringLiteral("the keyboard was hidden as the earlier run ended"));
    // Hidden or not, the keyboard is the earlier run's, on this display's bus: once shown
    // again it is there to be hidden by this run.
    Program p;
    p.start();
    const quint64 stageTop = homeActive(c);
    c.check(Checks::waitFor([] { return !keyboardWindow(); }),
            QStringLiteral("no keyboard covers the home screen at the start"));
    Checks::shot(QStringLiteral("next run"));

    // Shown by another than this run (an earlier run's keyboard that came up late, as it
    // was still loading when that run went): this run's login hides it all the same.
    Form_Login* h = home();
    choosePupil(c, h);
    c.check(QProcess::execute(OnScreenKeyboard::busQuestioner(),
                              {QStringLiteral("--bus=") + OnScreenKeyboard::busAddress(),
                               QStringLiteral("--print-reply=literal"),
                               QStringLiteral("--dest=org.onboard.Onboard"),
                               QStringLiteral("/org/onboard/Onboard/Keyboard"),
                               QStringLiteral("org.onboard.Onboard.Keyboard.Show")}) == 0,
            QStringLiteral("the earlier run's keyboard was shown again on its bus"));
    c.check(Checks::waitFor([&] { return keyboardAboveStage(stageTop); }),
            QStringLiteral("the keyboard is shown above the program"));
    logInWithoutKeyboard(c, h);
    c.check(logCount(QStringLiteral("On-screen keyboard started: ")) == 1,
            QStringLiteral("one keyboard was started in the two runs"));
    return c.failures;
}

// The full-screen window, let go of by the window manager, minimised or hidden by the
// desktop's "show desktop" key, comes back full screen on the display as the program
// switched it.
int fullScreenHelper(Checks& c, const QString& showDesktopKey) {
    Program p;
    p.start();
    Stage& stage = Stage::instance();
    const QSize mode = Platform::display().currentSize();
    c.check(mode == QSize(1280, 720), QStringLiteral("the display was switched to 1280 x 720: %1 x %2")
                                          .arg(mode.width())
                                          .arg(mode.height()));
    const quint64 id = stage.winId();
    const QRect screen(QPoint(0, 0), mode);
    const auto fullScreen = [&] {
        return stage.windowHandle()->isExposed() && XWindows::viewable(id) &&
               XWindows::geometry(id) == screen &&
               XWindows::atoms(id, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")) &&
               QGuiApplication::focusWindow() == stage.windowHandle();
    };
    // What the window is once the wait is over (read after it, not with the arguments).
    const auto fullScreenNow = [&](const QString& what) {
        const bool ok = Checks::waitFor(fullScreen);
        const QRect g = XWindows::geometry(id);
        c.check(ok, what + QStringLiteral(": %1,%2 %3 x %4, %5%6%7%8")
                               .arg(g.x())
                               .arg(g.y())
                               .arg(g.width())
                               .arg(g.height())
                               .arg(XWindows::atoms(id, "_NET_WM_STATE").join(QLatin1Char(' ')))
                               .arg(stage.windowHandle()->isExposed() ? "" : ", not exposed")
                               .arg(XWindows::viewable(id) ? "" : ", not viewable")
                               .arg(QGuiApplication::focusWindow() == stage.windowHandle() ? ""
                                                                                           : ", not active"));
    };
    fullScreenNow(QStringLiteral("the home screen is full screen and active"));

    // Let go of by the window manager (a key of the desktop, or the window manager itself
    // after a switch of the display): full screen again.
    XWindows::requestLeaveFullScreen(id);
    // Seen with no event let through: the program cannot have answered yet.
    QElapsedTimer letGo;
    letGo.start();
    while (XWindows::atoms(id, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")) &&
           letGo.elapsed() < kDeadline)
        QTest::qSleep(10);
    c.check(letGo.elapsed() < kDeadline, QStringLiteral("the window manager let go of the full screen"));
    fullScreenNow(QStringLiteral("back full screen and active after the window manager let go of it"));

    HiddenWatch hidden(&stage);
    XWindows::requestMinimise(id);
    c.check(Checks::waitFor([&] { return hidden.times == 1; }),
            QStringLiteral("the full-screen window was minimised"));
    fullScreenNow(QStringLiteral("back full screen and active after being minimised"));
    Checks::shot(QStringLiteral("minimised"));

    // The program leaves "show desktop" as soon as it sees it, at times before its own
    // window was told that it was hidden: the window manager's word is watched as well.
    XWindows::PropertyWrites showing(0, "_NET_SHOWING_DESKTOP");
    const QString watched = QStringLiteral("the window manager's writes are watched ");
    c.check(showing.error().isEmpty(), watched + showing.error());
    c.check(QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                              {QStringLiteral("key"), showDesktopKey}) == 0,
            QStringLiteral("pressed ") + showDesktopKey);
    c.check(Checks::waitFor([&] { return hidden.times == 2 || showing.written(1u); }),
            QStringLiteral("the full-screen window was hidden to show the desktop"));
    fullScreenNow(QStringLiteral("back full screen and active after \"show desktop\""));
    Checks::shot(QStringLiteral("desktop"));
    return c.failures;
}

// The start-up dialog of a closed program, the full-screen window behind it and a message
// box, each minimised or rolled up from outside.
int dialogsHelper(Checks& c, bool rollUp) {
    const auto keptInView = [&](QWidget* w, const QString& name) {
        if (rollUp)
            checkRolledDown(c, w, name);
        else
            checkWindow(c, w, name);
    };
    Program p;
    p.t.setData(QStringLiteral("Speelbaar"), false);
    p.start();
    auto* dialog = qobject_cast<Form_Speelbaar*>(Forms::existing(QStringLiteral("Form_Speelbaar")));
    c.check(dialog &&
                Checks::waitFor([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }),
            QStringLiteral("the closed-program dialog is the active window"));
    if (!dialog) return c.failures;
    Checks::shot(QStringLiteral("dialog"));
    keptInView(dialog, QStringLiteral("the closed-program dialog"));
    c.check(Checks::waitFor([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }),
            QStringLiteral("the dialog is active again"));
    keptInView(&Stage::instance(), QStringLiteral("the full-screen window"));

    // A wrong code: the message box before the end.
    bool boxSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || boxSeen || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        boxSeen = true;
        watch.stop();
        Checks::shot(QStringLiteral("messagebox"));
        keptInView(box, QStringLiteral("the message box \"") + box->text() + QLatin1Char('"'));
        if (!rollUp) {
            box->button(QMessageBox::Ok)->click();
            return;
        }
        // Rolled down, the box takes the pupil's Enter again.
        c.check(Checks::waitFor([&] { return QGuiApplication::focusWindow() == box->windowHandle(); }),
                QStringLiteral("the message box is the active window again"));
        c.check(QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                                  {QStringLiteral("key"), QStringLiteral("Return")}) == 0,
                QStringLiteral("pressed Enter"));
        if (!c.check(Checks::waitFor([&] { return !box->isVisible(); }),
                     QStringLiteral("Enter answered the message box")))
            box->button(QMessageBox::Ok)->click();
    });
    watch.start(50);
    dialog->Text_Wachtwoord->setText(QStringLiteral("fout"));
    dialog->CMD_OK->click();
    c.check(boxSeen && p.t.fakes.end->ended,
            QStringLiteral("the wrong code ended the program after its box"));
    return c.failures;
}

int desktopHelper(int argc, char** argv) {
    QApplication app(argc, argv);
    Checks c;
    const QStringList args = app.arguments();
    const int wm = args.indexOf(QStringLiteral("--window-manager"));
    c.windowManager = wm > 0;
    const QString scenario = args.value(2);
    int failures = 0;
    if (scenario == QLatin1String("keyboard"))
        failures = keyboardHelper(c);
    else if (scenario == QLatin1String("fullscreen"))
        failures = fullScreenHelper(c, args.value(wm + 1));
    else if (scenario == QLatin1String("keyboard-left"))
        failures = keyboardLeftHelper(c, args.value(3));
    else if (scenario == QLatin1String("keyboard-next"))
        failures = keyboardNextHelper(c, args.value(3));
    else if (scenario == QLatin1String("rolled-up"))
        failures = dialogsHelper(c, true);
    else
        failures = dialogsHelper(c, false);
    Forms::destroyAll();
    return failures == 0 ? 0 : 1;
}

// A window manager as the test starts it, and the key with which it shows the desktop.
struct WindowManager {
    QString name;
    QString program;
    QStringList arguments;
    QString showDesktopKey;
};

const QList<WindowManager>& windowManagers() {
    static const QList<WindowManager> all{
        {QStringLiteral("openbox"), QStringLiteral("openbox"), {}, QStringLiteral("super+d")},
        // xfwm4 reads its settings, keys among them, over a session bus; it gets its own.
        {QStringLiteral("xfwm4"),
         QStringLiteral("dbus-run-session"),
         {QStringLiteral("--"), QStringLiteral("xfwm4"), QStringLiteral("--compositor=off")},
         QStringLiteral("ctrl+alt+d")},
        {QStringLiteral("marco"), QStringLiteral("marco"), {}, QStringLiteral("ctrl+alt+d")},
    };
    return all;
}

// A server with one window manager (or none) that every helper of that window manager
// shares; the program switches its 1920 x 1080 to 1280 x 720 and back.
struct Desktop {
    TestXServer server;
    QString failed;
};

// The folders of one user on the desktop: the keyboard's settings, bus and log, whatever
// onboard keeps, and the helpers' temporary files (a helper that ends as the program does
// leaves them). Runs one after another share them, as the runs on one PC do. There is no
// desktop bus, and none is to be started for the helpers.
struct Session {
    QTemporaryDir home;
    QProcessEnvironment environment(const Desktop& desktop) const {
        QProcessEnvironment env = desktop.server.environment();
        for (const char* name : {"XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                                 "XDG_RUNTIME_DIR", "TMPDIR"})
            env.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + home.filePath("no-bus"));
        return env;
    }
    Session() { QDir(home.path()).mkpath(QStringLiteral("TMPDIR")); }
    // The keyboard outlives the helpers, as it outlives the program. Whatever the log says
    // was started is ended, and a bus left behind by it too.
    ~Session() {
        QFile log(home.filePath(QStringLiteral("XDG_STATE_HOME/ovanta/ovanta.log")));
        if (log.open(QIODevice::ReadOnly)) {
            const QRegularExpression started(
                QStringLiteral("On-screen keyboard started: .* \\(process (\\d+)\\)"));
            for (auto it = started.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
                Processes::endKeyboard(pid_t(it.next().captured(1).toLongLong()));
        }
        for (const pid_t left : Processes::withCommandLine(home.path()))
            ::kill(left, SIGKILL);
    }
};

// Runs the helper on the desktop: the scenario and its words. The exit code is -1 when
// it did not end by itself. What it says goes to the test's output line by line as it
// comes: a test ended from outside (its time up) still shows how far each helper got.
QByteArray runHelper(Desktop& desktop, Session& session, const QStringList& scenario, const WindowManager* wm,
                     int* exitCode) {
    QProcess helper;
    helper.setProcessEnvironment(session.environment(desktop));
    helper.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = QStringList{QStringLiteral("--desktop-helper")} + scenario;
    if (wm) args << QStringLiteral("--window-manager") << wm->showDesktopKey;
    helper.start(QCoreApplication::applicationFilePath(), args);
    QByteArray said;
    const auto pass = [&](bool all) {
        while (helper.canReadLine() || (all && helper.bytesAvailable() > 0)) {
            const QByteArray line = helper.canReadLine() ? helper.readLine() : helper.readAll();
            said += line;
            qInfo().noquote() << line.trimmed();
        }
    };
    // Each step of the helper has its own deadline; this one only stops a helper that
    // hangs past all of them.
    const QDeadlineTimer deadline(4 * kDeadline);
    while (helper.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        helper.waitForReadyRead(100);
        pass(false);
    }
    if (helper.state() != QProcess::NotRunning) {
        helper.kill();
        helper.waitForFinished(kDeadline);
        pass(true);
        return said + "\nthe helper did not finish";
    }
    pass(true);
    *exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    return said;
}
} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase();
    void keyboardStaysAboveAndTypes_data() { desktops(true); }
    void keyboardStaysAboveAndTypes();
    void windowsCannotBeMinimised_data() { desktops(true); }
    void windowsCannotBeMinimised();
    void fullScreenComesBack_data() { desktops(false); }
    void fullScreenComesBack();
    void windowsAreRolledDownAgain_data() { desktops(true); }
    void windowsAreRolledDownAgain();
    // One function for each way the earlier run ends, so that they run side by side.
    void keyboardIsHiddenWhenAfsluitenEndsTheRun_data() { earlierRuns("Afsluiten", 0); }
    void keyboardIsHiddenWhenAfsluitenEndsTheRun() { keyboardOfAnEarlierRunIsHidden(); }
    void keyboardIsHiddenWhenSigtermEndsTheRun_data() { earlierRuns("SIGTERM", 128 + SIGTERM); }
    void keyboardIsHiddenWhenSigtermEndsTheRun() { keyboardOfAnEarlierRunIsHidden(); }
    void keyboardOfAKilledRunIsHiddenByTheNext_data() { earlierRuns("killed", -1); }
    void keyboardOfAKilledRunIsHiddenByTheNext() { keyboardOfAnEarlierRunIsHidden(); }

private:
    // A helper's run: its scenario and words, and how it ends (-1: killed).
    struct Step {
        QStringList scenario;
        int exitCode = 0;
    };
    void desktops(bool bare);
    void earlierRuns(const char* end, int exitCode);
    void keyboardOfAnEarlierRunIsHidden();
    void run(const QString& scenario) { run(QList<Step>{{{scenario}}}); }
    // The helpers one after another, as runs of the program on one PC.
    void run(const QList<Step>& steps);
    // The desktop of the last window manager asked for (empty: a bare server).
    std::unique_ptr<Desktop> m_desktop;
    QString m_desktopOf;
};

void TestDesktop::cleanupTestCase() {
    m_desktop.reset();
}

void TestDesktop::desktops(bool bare) {
    QTest::addColumn<QString>("windowManager");
    for (const WindowManager& wm : windowManagers())
        QTest::addRow("under %s", qPrintable(wm.name)) << wm.name;
    if (bare) QTest::addRow("bare X server") << QString();
}

void TestDesktop::run(const QList<Step>& steps) {
    QFETCH(QString, windowManager);
    if (TestXServer::xvfb().isEmpty()) QSKIP("Xvfb is not installed");
    const WindowManager* wm = nullptr;
    for (const WindowManager& w : windowManagers())
        if (w.name == windowManager) wm = &w;
    if (wm)
        for (const QString& program : {wm->program, wm->arguments.value(1, wm->program)})
            if (QStandardPaths::findExecutable(program).isEmpty())
                QSKIP(qPrintable(program + QStringLiteral(" is not installed")));
    std::unique_ptr<Desktop>& desktop = m_desktop;
    if (!desktop || m_desktopOf != windowManager) {
        desktop.reset();
        desktop = std::make_unique<Desktop>();
        m_desktopOf = windowManager;
        desktop->failed = desktop->server.start(QSize(1920, 1080));
        if (desktop->failed.isEmpty() && wm)
            desktop->failed = desktop->server.startWindowManager(QStandardPaths::findExecutable(wm->program),
                                                                 wm->arguments);
    }
    QVERIFY2(desktop->failed.isEmpty(), qPrintable(desktop->failed));
    Session session;
    for (const Step& step : steps) {
        int exitCode = -1;
        const QByteArray said = runHelper(*desktop, session, step.scenario, wm, &exitCode);
        QVERIFY2(exitCode == step.exitCode && !said.contains("FAIL: "), said.constData());
    }
}

void TestDesktop::keyboardStaysAboveAndTypes() {
    if (!QFileInfo(OnScreenKeyboard::installedKeyboards().first()).isExecutable())
        QSKIP("onboard is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    run(QStringLiteral("keyboard"));
}

void TestDesktop::windowsCannotBeMinimised() {
    run(QStringLiteral("dialogs"));
}

void TestDesktop::fullScreenComesBack() {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    run(QStringLiteral("fullscreen"));
}

// A message box and the full-screen window rolled up to their title bars (xfwm4 has a
// button for it, marco a menu entry) show nothing and take no key; they come back at once.
void TestDesktop::windowsAreRolledDownAgain() {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    run(QStringLiteral("rolled-up"));
}

// The earlier run on each desktop, and how it ends.
void TestDesktop::earlierRuns(const char* end, int exitCode) {
    QTest::addColumn<QString>("windowManager");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("exitCode");
    QList<WindowManager> all = windowManagers();
    all << WindowManager{};
    for (const WindowManager& wm : std::as_const(all)) {
        const QByteArray on = wm.name.isEmpty() ? "bare X server" : "under " + wm.name.toUtf8();
        QTest::addRow("%s, %s", on.constData(), end) << wm.name << QString::fromLatin1(end) << exitCode;
    }
}

// The keyboard outlives the program. One left shown is hidden as the program ends; one
// that a killed run left, or that comes up later, is hidden by the next run's start and
// login, though that run did not show it.
void TestDesktop::keyboardOfAnEarlierRunIsHidden() {
    QFETCH(QString, end);
    QFETCH(int, exitCode);
    if (!QFileInfo(OnScreenKeyboard::installedKeyboards().first()).isExecutable())
        QSKIP("onboard is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    run({{{QStringLiteral("keyboard-left"), end}, exitCode}, {{QStringLiteral("keyboard-next"), end}}});
}

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--desktop-helper") == 0) return desktopHelper(argc, argv);
    QApplication app(argc, argv);
    TestDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktop.moc"

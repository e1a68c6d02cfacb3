// The program on a real X server, under a window manager (openbox) and bare: the
// on-screen keyboard comes up above the full-screen home screen and what is pressed on
// it reaches the password box; no window of the program stays minimised, and none asks
// for minimise or maximise.
//
// The screens run in a helper, this same program again ("--desktop-helper"), with Qt on
// the test's own X server and the real system and message-box services. The helper says
// what it saw, one line a step, and ends with 0 when all was as it should be.
//
// OVANTA_DESKTOP_SHOTS=<folder> keeps a picture of the screen at the main moments.
#include "LoginFixture.h"
#include "XServer.h"
#include "frame/screens/Form_Speelbaar.h"
#include "frame/toolkit/Stage.h"
#include "login/Form_Login.h"
#include "platform/Platform.h"
#include "platform/ProgramLog.h"
#include "platform/real/OnScreenKeyboard.h"
#include "platform/real/QtMessageBoxes.h"
#include "platform/real/QtSystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/types.h>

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
    static bool waitFor(const std::function<bool()>& condition, int ms) {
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

// A window asks for no minimise and no maximise, and, under the window manager, is not
// offered maximise; minimised all the same, it comes back.
void checkWindow(Checks& c, QWidget* w, const QString& name) {
    const quint64 id = w->winId();
    const QList<quint64> motif = XWindows::motifHints(id);
    c.check(motif.size() == 5 && (motif[0] & kHintsFunctions) && !(motif[1] & kFunctionAll) &&
                !(motif[1] & kFunctionMinimise) && !(motif[1] & kFunctionMaximise),
            name + QStringLiteral(" asks for neither minimise nor maximise"));
    if (c.windowManager) {
        Checks::waitFor([&] { return !XWindows::atoms(id, "_NET_WM_ALLOWED_ACTIONS").isEmpty(); }, 5000);
        const QStringList actions = XWindows::atoms(id, "_NET_WM_ALLOWED_ACTIONS");
        c.check(!actions.isEmpty() && !actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")) &&
                    !actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT")),
                name + QStringLiteral(" is not offered maximise: ") + actions.join(QLatin1Char(' ')));
        c.say(name + (actions.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE"))
                          ? QStringLiteral(": the window manager offers minimise all the same")
                          : QStringLiteral(": the window manager offers no minimise")));
    }
    // Minimised from outside: back at once, where it was.
    XWindows::requestMinimise(id);
    if (Checks::waitFor([&] { return !XWindows::viewable(id); }, c.windowManager ? 2000 : 300))
        c.say(name + QStringLiteral(": minimised by the window manager"));
    c.check(
        Checks::waitFor(
            [&] { return XWindows::viewable(id) && !w->windowState().testFlag(Qt::WindowMinimized); }, 5000),
        name + QStringLiteral(" comes back after being minimised"));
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

// A program folder with a pupil, the real desktop services and the screens of the
// start-up and the home screen on the test's X server.
struct Program : LoginFixture {
    Program() {
        t.addPupil(QStringLiteral("2B"), QStringLiteral("Emma Visser"), QStringLiteral("zonnebloem"));
        t.fakes.display->size = QSize(1280, 720);
        Platform::setSystem(std::make_unique<QtSystem>());
    }
    // Runs the start-up. The folder has no pictures, which the home screen says while it
    // loads; those boxes are answered at once, every later one is a real box.
    void start() {
        LoginFixture::start();
        for (const QString& text : t.fakes.boxes->texts())
            out() << "answered at the start: " << text << Qt::endl;
        Platform::setMessageBoxes(std::make_unique<SaidBoxes>());
    }
};

int keyboardHelper(Checks& c) {
    Program p;
    p.start();
    Stage& stage = Stage::instance();
    c.check(Checks::waitFor([&] { return QGuiApplication::focusWindow() == stage.windowHandle(); }, 10000),
            QStringLiteral("the home screen is the active window"));
    const quint64 stageTop = XWindows::topLevelOf(stage.winId());

    Form_Login* h = home();
    h->List_Naam_Klas->setCurrentItem(
        h->List_Naam_Klas->findItems(QStringLiteral("2B"), Qt::MatchExactly).value(0));
    h->List_Naam_Klas->setCurrentItem(
        h->List_Naam_Klas->findItems(QStringLiteral("Emma Visser"), Qt::MatchExactly).value(0));
    c.check(Checks::waitFor([&] { return h->CMD_OSK->isEnabled() && h->Text_Wachtwoord->hasFocus(); }, 3000),
            QStringLiteral("the password box has the focus and \"Toon toetsenbord\" is enabled"));

    QElapsedTimer shown;
    shown.start();
    c.check(xdotoolClick(centreOf(h->CMD_OSK)), QStringLiteral("pressed \"Toon toetsenbord\""));
    const bool above = Checks::waitFor([&] { return keyboardAboveStage(stageTop); }, 20000);
    c.check(above,
            QStringLiteral("the keyboard is shown above the program after %1 ms").arg(shown.elapsed()));
    if (!above) return c.failures;
    // Mapped, the keyboard draws its keys a moment later.
    Checks::waitFor([] { return false; }, 1000);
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
    const bool typed = Checks::waitFor([&] { return !h->Text_Wachtwoord->text().isEmpty(); }, 5000);
    c.check(typed && h->Text_Wachtwoord->text() == QLatin1String("w"),
            QStringLiteral("the key reached the password box: \"%1\"").arg(h->Text_Wachtwoord->text()));
    h->CMD_Toon_Wachtwoord->click();
    Checks::waitFor([] { return false; }, 300);
    Checks::shot(QStringLiteral("typed"));
    c.check(keyboardAboveStage(stageTop), QStringLiteral("the keyboard is still above the program"));

    // The home screen shown again (as when a pupil comes back to it) leaves the keyboard
    // above it.
    h->Show();
    Checks::waitFor([] { return false; }, 500);
    c.check(keyboardAboveStage(stageTop), QStringLiteral("the keyboard stays above when a screen is shown"));

    // A second press shows the keyboard that runs; it starts no other one.
    c.check(xdotoolClick(centreOf(h->CMD_OSK)), QStringLiteral("pressed \"Toon toetsenbord\" again"));
    Checks::waitFor([] { return false; }, 3000);
    int keyboards = 0;
    keyboardWindow(&keyboards);
    QFile log(ProgramLog::path());
    log.open(QIODevice::ReadOnly);
    const int starts = QString::fromUtf8(log.readAll()).count(QStringLiteral("On-screen keyboard started: "));
    c.check(
        keyboards == 1 && starts == 1,
        QStringLiteral("one keyboard after two presses (%1 windows, %2 starts)").arg(keyboards).arg(starts));
    c.check(keyboardAboveStage(stageTop) && QApplication::focusWidget() == h->Text_Wachtwoord,
            QStringLiteral("the keyboard stays above and the password box keeps the focus"));
    return c.failures;
}

int dialogsHelper(Checks& c) {
    Program p;
    p.t.setData(QStringLiteral("Speelbaar"), false);
    p.start();
    auto* dialog = qobject_cast<Form_Speelbaar*>(Forms::existing(QStringLiteral("Form_Speelbaar")));
    c.check(dialog && Checks::waitFor(
                          [&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, 10000),
            QStringLiteral("the closed-program dialog is the active window"));
    if (!dialog) return c.failures;
    Checks::shot(QStringLiteral("dialog"));
    checkWindow(c, dialog, QStringLiteral("the closed-program dialog"));
    c.check(Checks::waitFor([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, 5000),
            QStringLiteral("the dialog is active again"));
    checkWindow(c, &Stage::instance(), QStringLiteral("the full-screen window"));

    // A wrong code: the message box before the end.
    bool boxSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || boxSeen || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        boxSeen = true;
        watch.stop();
        Checks::shot(QStringLiteral("messagebox"));
        checkWindow(c, box, QStringLiteral("the message box \"") + box->text() + QLatin1Char('"'));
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
    c.windowManager = app.arguments().contains(QStringLiteral("--window-manager"));
    const QString scenario = app.arguments().value(2);
    const int failures = scenario == QLatin1String("keyboard") ? keyboardHelper(c) : dialogsHelper(c);
    Forms::destroyAll();
    return failures == 0 ? 0 : 1;
}

// Runs the helper on a server of its own, under the window manager or bare.
QByteArray runHelper(const QString& scenario, bool windowManager, int* exitCode) {
    QTemporaryDir home;
    TestXServer server;
    if (const QString e = server.start(QSize(1280, 720)); !e.isEmpty()) return "Xvfb: " + e.toUtf8();
    if (windowManager)
        if (const QString e =
                server.startWindowManager(QStandardPaths::findExecutable(QStringLiteral("openbox")));
            !e.isEmpty())
            return e.toUtf8();
    QProcessEnvironment env = server.environment();
    // The keyboard's settings, bus and log, and whatever onboard keeps, stay in the test's
    // folder. There is no desktop bus, and none is to be started for the helper.
    for (const char* name : {"XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        env.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home.filePath("no-bus"));
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--desktop-helper"), scenario};
    if (windowManager) args << QStringLiteral("--window-manager");
    helper.start(QCoreApplication::applicationFilePath(), args);
    if (!helper.waitForFinished(45000)) {
        helper.kill();
        helper.waitForFinished(2000);
        return helper.readAll() + "\nthe helper did not finish";
    }
    *exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    const QByteArray said = helper.readAll();
    // The keyboard outlives the helper, as it outlives the program; it ends with the
    // server. Whatever the log says was started is waited for, and ended if need be.
    server.stop();
    QFile log(home.filePath(QStringLiteral("XDG_STATE_HOME/ovanta/ovanta.log")));
    if (!log.open(QIODevice::ReadOnly)) return said;
    const QRegularExpression started(QStringLiteral("On-screen keyboard started: .* \\(process (\\d+)\\)"));
    for (auto it = started.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();) {
        const pid_t pid = pid_t(it.next().captured(1).toLongLong());
        if (!Checks::waitFor([pid] { return ::kill(pid, 0) != 0; }, 5000)) ::kill(pid, SIGTERM);
    }
    return said;
}
} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void keyboardStaysAboveAndTypes_data() { servers(); }
    void keyboardStaysAboveAndTypes();
    void windowsCannotBeMinimised_data() { servers(); }
    void windowsCannotBeMinimised();

private:
    void servers();
    void run(const QString& scenario);
};

void TestDesktop::servers() {
    QTest::addColumn<bool>("windowManager");
    QTest::addRow("under openbox") << true;
    QTest::addRow("bare X server") << false;
}

void TestDesktop::run(const QString& scenario) {
    QFETCH(bool, windowManager);
    if (TestXServer::xvfb().isEmpty()) QSKIP("Xvfb is not installed");
    if (windowManager && QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        QSKIP("openbox is not installed");
    int exitCode = -1;
    const QByteArray said = runHelper(scenario, windowManager, &exitCode);
    qInfo().noquote() << said;
    QVERIFY2(exitCode == 0, said.constData());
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

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--desktop-helper") == 0) return desktopHelper(argc, argv);
    QApplication app(argc, argv);
    TestDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktop.moc"

// The start of the on-screen keyboard, with real processes: a stand-in for onboard (this
// same program, run again under the name "onboard") that writes down how it was started
// and answers on its bus as onboard does, started by the real dbus-run-session; and
// programs (this same program again, "--program") that each press their own keyboard.
//
// Where the keyboard lies on the screens the program runs on, against the places of the
// login panel's password box and keyboard button.
#include "Processes.h"
#include "platform/ProgramLog.h"
#include "platform/real/OnScreenKeyboard.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The stand-in's record: one line per thing it did ("start ...", "show", "end").
QStringList record(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void append(const QString& path, const QString& line) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) f.write(line.toUtf8() + '\n');
}

class FakeKeyboard : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.onboard.Onboard.Keyboard")
public:
    explicit FakeKeyboard(QString record) : m_record(std::move(record)) {}
public slots:
    void Show() { append(m_record, QStringLiteral("show")); }
    void Hide() { append(m_record, QStringLiteral("hide")); }

private:
    QString m_record;
};

// Runs in the stand-in's process: like onboard it takes its time to load before it owns
// its name on the session bus (here: until the test lets it, with a file), and then stays
// until it is told to go (a file again) or ended.
int fakeOnboard(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString out = qEnvironmentVariable("OVANTA_FAKE_KEYBOARD");
    QStringList line{QStringLiteral("start")};
    line << app.arguments().mid(1);
    for (const char* name :
         {"GSETTINGS_BACKEND", "XDG_CONFIG_HOME", "NO_AT_BRIDGE", "DBUS_SESSION_BUS_ADDRESS"})
        line << QString::fromLatin1(name) + QLatin1Char('=') + qEnvironmentVariable(name);
    append(out, line.join(QLatin1Char(' ')));
    append(out + QStringLiteral(".pids"), QString::number(QCoreApplication::applicationPid()));
    // One that cannot start (no display, say) complains and ends at once.
    if (qEnvironmentVariableIsSet("OVANTA_FAKE_KEYBOARD_FAILS")) {
        append(out, QStringLiteral("end"));
        return 1;
    }
    static volatile std::sig_atomic_t ended = 0;
    std::signal(SIGTERM, [](int) { ended = 1; });

    FakeKeyboard keyboard(out);
    // Without a bus named to it, it looks for none (and starts no bus of the desktop's).
    const bool onBus = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const bool waits = qEnvironmentVariableIsSet("OVANTA_FAKE_KEYBOARD_WAITS");
    bool loaded = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!loaded && (!waits || QFile::exists(out + QStringLiteral(".load")))) {
            loaded = true;
            if (onBus) {
                QDBusConnection bus = QDBusConnection::sessionBus();
                bus.registerObject(QStringLiteral("/org/onboard/Onboard/Keyboard"), &keyboard,
                                   QDBusConnection::ExportAllSlots);
                bus.registerService(QStringLiteral("org.onboard.Onboard"));
            }
            append(out, QStringLiteral("loaded"));
        }
        if (ended || QFile::exists(out + QStringLiteral(".quit"))) app.quit();
    });
    poll.start(20);
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    app.exec();
    append(out, QStringLiteral("end"));
    return 0;
}

// Runs in a program's stand-in: one keyboard of its own, pressed and hidden as its
// standard input says ("press", "hide"), one line at a time.
int keyboardProgram(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    OnScreenKeyboard keyboard({qEnvironmentVariable("OVANTA_FAKE_KEYBOARD_PATH")},
                              OnScreenKeyboard::sessionBusRunner());
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        for (const QByteArray& command : QByteArray(buffer, int(n)).split('\n')) {
            if (command == "press") keyboard.start(QRect(0, 0, 1280, 720));
            if (command == "hide") keyboard.hide();
        }
    });
    return app.exec();
}

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsUnderItsOwnBusWithItsOwnSettings();
    void aSecondPressShowsTheKeyboardThatRuns();
    void hiddenAfterThePasswordAndShownAgain_data();
    void hiddenAfterThePasswordAndShownAgain();
    void aKeyboardAnEarlierProgramLeftIsHidden();
    void hiddenAsTheProgramEnds_data();
    void hiddenAsTheProgramEnds();
    void aSecondPressWithoutTheBusRunnerKeepsItsPlace_data();
    void aSecondPressWithoutTheBusRunnerKeepsItsPlace();
    void aKeyboardThatEndsAtOnceIsSaidToHaveEnded_data();
    void aKeyboardThatEndsAtOnceIsSaidToHaveEnded();
    void aKeyboardWithoutABusStartsOnceAndEndsWhenHidden();
    void aPressWhileTheHiddenOneEndsStartsItAgain();
    void aBusLeftWithoutItsKeyboardIsEndedAndReplaced();
    void aStuckBusDoesNotHoldTheProgram();
    void twoProgramsOnTwoDisplaysHaveTheirOwn();
    void noKeyboardInstalled();
    void placeLeavesThePasswordBoxFree_data();
    void placeLeavesThePasswordBoxFree();

private:
    // The program's keyboard, which presses start; false when this machine cannot.
    // The stand-in is this program under the keyboard's name, or a script that this
    // program runs as its interpreter, as onboard is run by python.
    OnScreenKeyboard& keyboard(const QString& busRunner = OnScreenKeyboard::sessionBusRunner(),
                               const QString& name = QStringLiteral("onboard"), bool script = false);
    bool press() { return m_keyboard->start(QRect(0, 0, 1280, 720)); }
    QString log() const { return readAll(ProgramLog::path()); }
    void letLoad() { append(m_record + QStringLiteral(".load"), QStringLiteral("load")); }
    void quitKeyboard();
    static bool busRunnerInstalled() {
        return QFileInfo(OnScreenKeyboard::sessionBusRunner()).isExecutable();
    }

    QMap<QByteArray, QByteArray> m_environment;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<OnScreenKeyboard> m_keyboard;
    QString m_record;
};

void TestKeyboard::init() {
    for (const char* name :
         {"XDG_STATE_HOME", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "OVANTA_FAKE_KEYBOARD",
          "OVANTA_FAKE_KEYBOARD_WAITS", "OVANTA_FAKE_KEYBOARD_FAILS"})
        m_environment[name] = qgetenv(name);
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath("state")));
    // No runtime folder and no desktop bus: the keyboard's files go to the state folder, and
    // it gets a bus of its own or none.
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("OVANTA_FAKE_KEYBOARD_WAITS");
    qunsetenv("OVANTA_FAKE_KEYBOARD_FAILS");
    qputenv("DISPLAY", ":61");
    QDir().mkpath(m_dir->filePath("bin"));
    m_record = m_dir->filePath("record");
    qputenv("OVANTA_FAKE_KEYBOARD", QFile::encodeName(m_record));
}

void TestKeyboard::cleanup() {
    quitKeyboard();
    m_keyboard.reset();
    for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
        if (it.value().isEmpty())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    m_dir.reset();
}

OnScreenKeyboard& TestKeyboard::keyboard(const QString& busRunner, const QString& name, bool script) {
    const QString path = m_dir->filePath("bin/" + name);
    if (script) {
        append(path,
               QStringLiteral("#!") + QCoreApplication::applicationFilePath() + QStringLiteral(" --script"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else if (!QFileInfo::exists(path)) {
        QFile::link(QCoreApplication::applicationFilePath(), path);
    }
    m_keyboard = std::make_unique<OnScreenKeyboard>(
        QStringList{m_dir->filePath("bin/florence-not-here"), path}, busRunner);
    return *m_keyboard;
}

void TestKeyboard::quitKeyboard() {
    const QStringList seen = record(m_record);
    const int starts = int(std::count_if(
        seen.cbegin(), seen.cend(), [](const QString& l) { return l.startsWith(QStringLiteral("start")); }));
    if (starts == 0) return;
    letLoad();
    append(m_record + QStringLiteral(".quit"), QStringLiteral("quit"));
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).count(QStringLiteral("end")) >= starts, 60000);
}

void TestKeyboard::startsUnderItsOwnBusWithItsOwnSettings() {
    if (!busRunnerInstalled()) QSKIP("dbus-run-session is not installed");
    const QString runner = OnScreenKeyboard::sessionBusRunner();
    keyboard();
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(!record(m_record).isEmpty(), 60000);
    const QString start = record(m_record).first();

    // Along the bottom of the 1280 x 720 screen.
    QVERIFY2(start.startsWith(QStringLiteral("start -s 840x240 -x 220 -y 480 ")), qPrintable(start));
    // Its settings from a file of the program's own, not the user's, in a folder of this
    // host and display.
    const QString folder = OnScreenKeyboard::folder();
    QCOMPARE(folder, m_dir->filePath("state/ovanta/keyboard/") + QSysInfo::machineHostName() + "/_61");
    QVERIFY2(start.contains(QStringLiteral(" GSETTINGS_BACKEND=keyfile ")), qPrintable(start));
    QVERIFY2(start.contains(QStringLiteral(" XDG_CONFIG_HOME=") + folder + QLatin1Char(' ')),
             qPrintable(start));
    const QString settings = readAll(folder + QStringLiteral("/glib-2.0/settings/keyfile"));
    QVERIFY(settings.contains(
        QStringLiteral("[org/onboard/window]\nforce-to-top=true\ndocking-enabled=false\n")));
    // Its own bus, at the place where the next press looks for it.
    QVERIFY2(start.contains(QStringLiteral(" DBUS_SESSION_BUS_ADDRESS=") + OnScreenKeyboard::busAddress()),
             qPrintable(start));
    QVERIFY(QFileInfo(folder + QStringLiteral("/bus")).exists());

    QVERIFY2(log().contains(QStringLiteral("On-screen keyboard started: ") + runner +
                            QStringLiteral(" --config-file=") + folder + QStringLiteral("/bus.conf -- ") +
                            m_dir->filePath("bin/onboard") +
                            QStringLiteral(" -s 840x240 -x 220 -y 480 (process ")),
             qPrintable(log()));

    // With a runtime folder, that is where they go.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->path()));
    QCOMPARE(OnScreenKeyboard::folder(), m_dir->filePath("ovanta/keyboard-_61"));
}

void TestKeyboard::aSecondPressShowsTheKeyboardThatRuns() {
    if (!busRunnerInstalled()) QSKIP("dbus-run-session is not installed");
    qputenv("OVANTA_FAKE_KEYBOARD_WAITS", "1");
    keyboard();
    QVERIFY(press());
    // It runs, so its bus answers; it has not loaded yet.
    QTRY_VERIFY_WITH_TIMEOUT(!record(m_record).isEmpty(), 60000);
    // Pressed again while it loads: it is coming, nothing else is started.
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("On-screen keyboard: still starting")), 60000);
    letLoad();
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    // Pressed once it is there (the pupil may have hidden it): it shows itself again.
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("On-screen keyboard: shown again")), 60000);
    const QStringList seen = record(m_record);
    QVERIFY2(seen[0].startsWith(QStringLiteral("start ")), qPrintable(seen.join('\n')));
    QCOMPARE(seen.mid(1), (QStringList{QStringLiteral("loaded"), QStringLiteral("show")}));
    QCOMPARE(log().count(QStringLiteral("On-screen keyboard started: ")), 1);
}

void TestKeyboard::hiddenAfterThePasswordAndShownAgain_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("script");
    QTest::addRow("loaded") << true << false;
    QTest::addRow("still loading") << false << false;
    // As onboard is: its process runs the interpreter, with the script as an argument.
    QTest::addRow("still loading, a script") << false << true;
}

// The password stage ends: a keyboard on its bus is hidden there and the next press shows
// it again; one that is still loading is ended, and the next press starts it again.
void TestKeyboard::hiddenAfterThePasswordAndShownAgain() {
    QFETCH(bool, loaded);
    QFETCH(bool, script);
    if (!busRunnerInstalled()) QSKIP("dbus-run-session is not installed");
    qputenv("OVANTA_FAKE_KEYBOARD_WAITS", "1");
    keyboard(OnScreenKeyboard::sessionBusRunner(), QStringLiteral("onboard"), script);
    // Hidden before it was ever shown: nothing to do.
    m_keyboard->hide();
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(!record(m_record).isEmpty(), 60000);
    if (loaded) {
        letLoad();
        QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    }
    m_keyboard->hide();
    if (loaded) {
        QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("hide")), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("On-screen keyboard: hidden")), 60000);
        QVERIFY(press());
        QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("show")), 60000);
        QCOMPARE(record(m_record).mid(1),
                 (QStringList{QStringLiteral("loaded"), QStringLiteral("hide"), QStringLiteral("show")}));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("end")), 60000);
        QVERIFY(!log().contains(QStringLiteral("ended at once")));
        // The keyboard itself is ended, not the runner of its bus: that one ends its bus
        // as the keyboard goes.
        const QString ended =
            QRegularExpression(QStringLiteral("process (\\d+) ended, to hide it")).match(log()).captured(1);
        QVERIFY2(record(m_record + QStringLiteral(".pids")).contains(ended), qPrintable(log()));
        QFile::remove(m_record + QStringLiteral(".quit"));
        QVERIFY(press());
        QTRY_COMPARE_WITH_TIMEOUT(log().count(QStringLiteral("On-screen keyboard started: ")), 2, 60000);
        letLoad();
        QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    }
}

// The keyboard outlives the program. One that a program left shown (killed, it had no
// end) is on the bus of the display where the next one looks: that one's hide hides it,
// though it did not show it.
void TestKeyboard::aKeyboardAnEarlierProgramLeftIsHidden() {
    if (!busRunnerInstalled()) QSKIP("dbus-run-session is not installed");
    keyboard();
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    keyboard();
    m_keyboard->hide();
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("hide")), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("On-screen keyboard: hidden")), 60000);
    QCOMPARE(record(m_record).mid(1), (QStringList{QStringLiteral("loaded"), QStringLiteral("hide")}));
}

void TestKeyboard::hiddenAsTheProgramEnds_data() {
    QTest::addColumn<QString>("keyboardIs");
    QTest::addRow("loaded") << QStringLiteral("loaded");
    QTest::addRow("still loading") << QStringLiteral("still loading");
    QTest::addRow("on a stuck bus") << QStringLiteral("on a stuck bus");
}

// As the program ends its keyboard is hidden, and stays for the next program to show; one
// that is still loading, or whose bus does not answer, would come up or stay over the
// desktop: it is ended. The end waits for the bus only a short, bounded while.
void TestKeyboard::hiddenAsTheProgramEnds() {
    QFETCH(QString, keyboardIs);
    if (!busRunnerInstalled()) QSKIP("dbus-run-session is not installed");
    qputenv("OVANTA_FAKE_KEYBOARD_WAITS", "1");
    keyboard();
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(!record(m_record).isEmpty(), 60000);
    if (keyboardIs != QLatin1String("still loading")) {
        letLoad();
        QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    }
    QList<pid_t> daemons;
    if (keyboardIs == QLatin1String("on a stuck bus")) {
        daemons = Processes::withCommandLine(QStringLiteral("--config-file ") + OnScreenKeyboard::folder() +
                                             QStringLiteral("/bus.conf"));
        QCOMPARE(daemons.size(), 1);
        QCOMPARE(::kill(daemons.first(), SIGSTOP), 0);
    }
    const auto resume = qScopeGuard([&] {
        for (const pid_t daemon : std::as_const(daemons))
            ::kill(daemon, SIGCONT);
    });

    m_keyboard->hideBeforeEnd();
    if (keyboardIs == QLatin1String("loaded")) {
        QVERIFY2(log().contains(QStringLiteral("On-screen keyboard: hidden as the program ends")),
                 qPrintable(log()));
        QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("hide")), 60000);
        // The next program's press shows it again.
        keyboard();
        QVERIFY(press());
        QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("show")), 60000);
        QCOMPARE(record(m_record).mid(1),
                 (QStringList{QStringLiteral("loaded"), QStringLiteral("hide"), QStringLiteral("show")}));
        QCOMPARE(log().count(QStringLiteral("On-screen keyboard started: ")), 1);
        return;
    }
    if (!daemons.isEmpty())
        QVERIFY2(log().contains(QStringLiteral(" does not answer as the program ends")), qPrintable(log()));
    QVERIFY2(log().contains(QStringLiteral(" ended, to hide it")), qPrintable(log()));
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("end")), 60000);
    QVERIFY(!record(m_record).contains(QStringLiteral("hide")));
}

void TestKeyboard::aSecondPressWithoutTheBusRunnerKeepsItsPlace_data() {
    QTest::addColumn<bool>("desktopBus");
    QTest::addRow("no bus at all") << false;
    QTest::addRow("on the desktop's bus") << true;
}

// Without dbus-run-session the keyboard starts on the desktop's bus, if any. A second
// press neither starts it again nor rewrites the settings it keeps its place in.
void TestKeyboard::aSecondPressWithoutTheBusRunnerKeepsItsPlace() {
    QFETCH(bool, desktopBus);
    QProcess daemon;
    if (desktopBus) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) QSKIP("dbus-daemon is not installed");
        daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        QVERIFY(daemon.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine(), 60000);
        qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.readLine().trimmed());
    }
    const auto endDaemon = qScopeGuard([&] {
        quitKeyboard();
        daemon.terminate();
        daemon.waitForFinished();
    });
    const QString missing = m_dir->filePath("bin/dbus-run-session");
    keyboard(missing);
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    const QString start = record(m_record).first();
    // Still with its own settings, on whatever bus the desktop has.
    QVERIFY2(start.startsWith(QStringLiteral("start -s 840x240 -x 220 -y 480 GSETTINGS_BACKEND=keyfile ")),
             qPrintable(start));
    QVERIFY2(start.endsWith(QStringLiteral(" DBUS_SESSION_BUS_ADDRESS=") +
                            qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")),
             qPrintable(start));
    QVERIFY2(log().contains(missing + QStringLiteral(" is missing")), qPrintable(log()));
    QVERIFY2(log().contains(QStringLiteral("On-screen keyboard started: ") + m_dir->filePath("bin/onboard") +
                            QStringLiteral(" -s ")),
             qPrintable(log()));

    // The keyboard keeps the place the pupil gave it in its settings.
    const QString settings = OnScreenKeyboard::folder() + QStringLiteral("/glib-2.0/settings/keyfile");
    append(settings, QStringLiteral("[org/onboard/window/landscape]\nx=17\ny=33"));
    const QString kept = readAll(settings);
    QVERIFY(press());
    if (desktopBus) {
        QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("show")), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("On-screen keyboard: shown again")), 60000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral(" runs already; not started again")), 60000);
    }
    QCOMPARE(readAll(settings), kept);
    QCOMPARE(log().count(QStringLiteral("On-screen keyboard started: ")), 1);
}

void TestKeyboard::aKeyboardThatEndsAtOnceIsSaidToHaveEnded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("busRunner");
    QTest::addRow("onboard on its own bus") << QStringLiteral("onboard") << true;
    QTest::addRow("matchbox-keyboard") << QStringLiteral("matchbox-keyboard") << false;
}

void TestKeyboard::aKeyboardThatEndsAtOnceIsSaidToHaveEnded() {
    QFETCH(QString, name);
    QFETCH(bool, busRunner);
    if (busRunner && !busRunnerInstalled()) QSKIP("dbus-run-session is not installed");
    qputenv("OVANTA_FAKE_KEYBOARD_FAILS", "1");
    keyboard(busRunner ? OnScreenKeyboard::sessionBusRunner() : m_dir->filePath("bin/no-runner"), name);
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral(" ended at once")), 60000);
    const QString pid =
        QRegularExpression(QStringLiteral("started: .* \\(process (\\d+)\\)")).match(log()).captured(1);
    QVERIFY2(!pid.isEmpty() &&
                 log().contains(QStringLiteral(" (process ") + pid + QStringLiteral(") ended at once")),
             qPrintable(log()));
    // Gone, it is started again at the next press.
    qunsetenv("OVANTA_FAKE_KEYBOARD_FAILS");
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    QCOMPARE(log().count(QStringLiteral("On-screen keyboard started: ")), 2);
}

// florence or matchbox-keyboard, where onboard is missing, answer on no bus: the program
// knows the one it started, starts it once, and ends it to hide it.
void TestKeyboard::aKeyboardWithoutABusStartsOnceAndEndsWhenHidden() {
    keyboard(OnScreenKeyboard::sessionBusRunner(), QStringLiteral("matchbox-keyboard"));
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    QVERIFY2(record(m_record).first() ==
                 QStringLiteral("start GSETTINGS_BACKEND= XDG_CONFIG_HOME= NO_AT_BRIDGE= "
                                "DBUS_SESSION_BUS_ADDRESS="),
             qPrintable(record(m_record).first()));
    QVERIFY(press());
    QVERIFY(log().contains(QStringLiteral(" runs already; not started again")));
    m_keyboard->hide();
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("end")), 60000);
    QVERIFY(!log().contains(QStringLiteral("ended at once")));
    QVERIFY(press());
    QTRY_COMPARE_WITH_TIMEOUT(record(m_record).count(QStringLiteral("loaded")), 2, 60000);
    QCOMPARE(log().count(QStringLiteral("On-screen keyboard started: ")), 2);
}

// The keyboard and the runner of its bus killed, the bus itself left running with nobody
// on it: a press some time later ends that bus and starts a keyboard again.
void TestKeyboard::aPressWhileTheHiddenOneEndsStartsItAgain() {
    keyboard(OnScreenKeyboard::sessionBusRunner(), QStringLiteral("matchbox-keyboard"));
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    // Hidden (it is ended) and pressed again before it has gone: the new one follows once
    // the hidden one has ended.
    m_keyboard->hide();
    QVERIFY(press());
    QTRY_COMPARE_WITH_TIMEOUT(record(m_record).count(QStringLiteral("loaded")), 2, 60000);
    QCOMPARE(record(m_record).count(QStringLiteral("end")), 1);
    QCOMPARE(log().count(QStringLiteral("On-screen keyboard started: ")), 2);
}

void TestKeyboard::aBusLeftWithoutItsKeyboardIsEndedAndReplaced() {
    if (!busRunnerInstalled()) QSKIP("dbus-run-session is not installed");
    const QString runner = OnScreenKeyboard::sessionBusRunner();
    keyboard();
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    const QString folder = OnScreenKeyboard::folder();
    const QString config = folder + QStringLiteral("/bus.conf");
    const QList<pid_t> runners =
        Processes::withCommandLine(runner + QStringLiteral(" --config-file=") + config);
    QCOMPARE(runners.size(), 1);
    QCOMPARE(::kill(runners.first(), SIGKILL), 0);
    append(m_record + QStringLiteral(".quit"), QStringLiteral("quit"));
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("end")), 60000);
    QFile::remove(m_record + QStringLiteral(".quit"));
    const QList<pid_t> left = Processes::withCommandLine(QStringLiteral("--config-file ") + config);
    QCOMPARE(left.size(), 1);
    const auto endLeftBus = qScopeGuard([&] { ::kill(left.first(), SIGKILL); });

    // The program that started it ended meanwhile; the next one finds the bus.
    keyboard();
    // Just after the start it may still be loading: it is waited for.
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("On-screen keyboard: still starting")), 60000);
    // Later it is not coming any more.
    const QByteArray socket = QFile::encodeName(folder + QStringLiteral("/bus"));
    const timespec longAgo[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, socket.constData(), longAgo, 0), 0);
    QVERIFY(press());
    QTRY_COMPARE_WITH_TIMEOUT(record(m_record).count(QStringLiteral("loaded")), 2, 60000);
    QVERIFY(
        log().contains(QStringLiteral(" has no keyboard any more; it is ended and a new one is started")));
    QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(left.first()), 60000);
    // The new one is on the new bus: a press shows it.
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("show")), 60000);
}

// A bus that does not answer holds neither the press nor the program: the answer is
// taken when it comes.
void TestKeyboard::aStuckBusDoesNotHoldTheProgram() {
    if (!busRunnerInstalled()) QSKIP("dbus-run-session is not installed");
    keyboard();
    QVERIFY(press());
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 60000);
    const QList<pid_t> daemons = Processes::withCommandLine(
        QStringLiteral("--config-file ") + OnScreenKeyboard::folder() + QStringLiteral("/bus.conf"));
    QCOMPARE(daemons.size(), 1);
    QCOMPARE(::kill(daemons.first(), SIGSTOP), 0);
    const auto resume = qScopeGuard([&] { ::kill(daemons.first(), SIGCONT); });
    const QString before = log();
    QVERIFY(press());
    // Back from the press with nothing decided: the bus has not answered.
    QCOMPARE(log(), before);
    ::kill(daemons.first(), SIGCONT);
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("show")), 60000);
    QCOMPARE(log().count(QStringLiteral("On-screen keyboard started: ")), 1);
}

// Two programs on two displays with one home folder, as on two PCs of a classroom: each
// has a keyboard of its own, which its presses show.
void TestKeyboard::twoProgramsOnTwoDisplaysHaveTheirOwn() {
    if (!busRunnerInstalled()) QSKIP("dbus-run-session is not installed");
    const QString onboard = m_dir->filePath("bin/onboard");
    QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), onboard));
    struct Program {
        QString record;
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    };
    Program programs[2];
    for (int i = 0; i < 2; ++i) {
        programs[i].record = m_dir->filePath(QStringLiteral("record-%1").arg(i));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(61 + i));
        env.insert(QStringLiteral("OVANTA_FAKE_KEYBOARD"), programs[i].record);
        env.insert(QStringLiteral("OVANTA_FAKE_KEYBOARD_PATH"), onboard);
        programs[i].process->setProcessEnvironment(env);
        programs[i].process->setProcessChannelMode(QProcess::ForwardedChannels);
        programs[i].process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--program")});
        QVERIFY(programs[i].process->waitForStarted());
    }
    const auto end = qScopeGuard([&] {
        for (Program& p : programs) {
            append(p.record + QStringLiteral(".quit"), QStringLiteral("quit"));
            p.process->closeWriteChannel();
            p.process->waitForFinished();
        }
        for (Program& p : programs)
            if (!record(p.record).isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(record(p.record).contains(QStringLiteral("end")), 60000);
    });
    for (Program& p : programs) {
        p.process->write("press\n");
        QTRY_VERIFY_WITH_TIMEOUT(record(p.record).contains(QStringLiteral("loaded")), 60000);
    }
    for (Program& p : programs) {
        p.process->write("press\n");
        QTRY_VERIFY_WITH_TIMEOUT(record(p.record).contains(QStringLiteral("show")), 60000);
    }
    const QString first = record(programs[0].record).first(), second = record(programs[1].record).first();
    QVERIFY2(first.section(QStringLiteral("DBUS_SESSION_BUS_ADDRESS="), 1) !=
                 second.section(QStringLiteral("DBUS_SESSION_BUS_ADDRESS="), 1),
             qPrintable(first + '\n' + second));
    for (Program& p : programs)
        QCOMPARE(record(p.record).mid(1), (QStringList{QStringLiteral("loaded"), QStringLiteral("show")}));
}

void TestKeyboard::noKeyboardInstalled() {
    OnScreenKeyboard keyboard({m_dir->filePath("bin/not-here")}, OnScreenKeyboard::sessionBusRunner());
    QVERIFY(!keyboard.start(QRect(0, 0, 1280, 720)));
    QVERIFY(log().contains(QStringLiteral("On-screen keyboard: none installed")));
    QVERIFY(record(m_record).isEmpty());
}

void TestKeyboard::placeLeavesThePasswordBoxFree_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("keyboard");
    // The sizes the program runs at: switched to 1280 x 720 or 1280 x 768, or left alone.
    QTest::addRow("1280 x 720") << QSize(1280, 720) << QRect(220, 480, 840, 240);
    QTest::addRow("1280 x 768") << QSize(1280, 768) << QRect(192, 512, 896, 256);
    QTest::addRow("1280 x 1024") << QSize(1280, 1024) << QRect(43, 683, 1193, 341);
    QTest::addRow("1366 x 768") << QSize(1366, 768) << QRect(235, 512, 896, 256);
    QTest::addRow("1600 x 900") << QSize(1600, 900) << QRect(275, 600, 1050, 300);
    QTest::addRow("1920 x 1080, not switched") << QSize(1920, 1080) << QRect(330, 720, 1260, 360);
    QTest::addRow("2560 x 1440") << QSize(2560, 1440) << QRect(440, 960, 1680, 480);
}

void TestKeyboard::placeLeavesThePasswordBoxFree() {
    QFETCH(QSize, screen);
    QFETCH(QRect, keyboard);
    const QRect at = OnScreenKeyboard::place(QRect(QPoint(0, 0), screen));
    QCOMPARE(at, keyboard);
    // The login panel (in twips, 15 to the pixel) inside the 1280 x 720 area, which lies
    // centred on the screen: the password box and the keyboard's own button stay in view.
    const QPoint area((screen.width() - 1280) / 2, (screen.height() - 720) / 2);
    const QPoint panel = area + QPoint(9120, 4440) / 15;
    const QRect password(panel + QPoint(1815, 1215) / 15, QSize(3255, 420) / 15);
    const QRect button(panel + QPoint(2340, 1710) / 15, QSize(1875, 495) / 15);
    QVERIFY(!at.intersects(password));
    QVERIFY(!at.intersects(button));
}

int main(int argc, char** argv) {
    const QString name = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    if (name == QLatin1String("onboard") || name == QLatin1String("matchbox-keyboard") ||
        name == QLatin1String("florence"))
        return fakeOnboard(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--program") == 0) return keyboardProgram(argc, argv);
    // Run as a script's interpreter: the script's path and arguments follow.
    if (argc > 2 && std::strcmp(argv[1], "--script") == 0) return fakeOnboard(argc - 2, argv + 2);
    QCoreApplication app(argc, argv);
    TestKeyboard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_keyboard.moc"

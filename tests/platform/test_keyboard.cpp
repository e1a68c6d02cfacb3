// The start of the on-screen keyboard, with real processes: a stand-in for onboard (this
// same program, run again under the name "onboard") that writes down how it was started
// and answers on its bus as onboard does, started by the real dbus-run-session.
//
// Where the keyboard lies on the screens the program runs on, against the places of the
// login panel's password box and keyboard button.
#include "platform/ProgramLog.h"
#include "platform/real/OnScreenKeyboard.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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

private:
    QString m_record;
};

// Runs in the stand-in's process: like onboard it takes its time to load before it owns
// its name on the session bus, and then stays until it is told to go (here: a file).
int fakeOnboard(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString out = qEnvironmentVariable("OVANTA_FAKE_KEYBOARD");
    QStringList line{QStringLiteral("start")};
    line << app.arguments().mid(1);
    for (const char* name :
         {"GSETTINGS_BACKEND", "XDG_CONFIG_HOME", "NO_AT_BRIDGE", "DBUS_SESSION_BUS_ADDRESS"})
        line << QString::fromLatin1(name) + QLatin1Char('=') + qEnvironmentVariable(name);
    append(out, line.join(QLatin1Char(' ')));

    FakeKeyboard keyboard(out);
    // Without a bus named to it, it looks for none (and starts no bus of the desktop's).
    const bool onBus = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    QTimer::singleShot(qEnvironmentVariableIntValue("OVANTA_FAKE_KEYBOARD_LOAD_MS"), &app, [&] {
        if (onBus) {
            QDBusConnection bus = QDBusConnection::sessionBus();
            bus.registerObject(QStringLiteral("/org/onboard/Onboard/Keyboard"), &keyboard,
                               QDBusConnection::ExportAllSlots);
            bus.registerService(QStringLiteral("org.onboard.Onboard"));
        }
        append(out, QStringLiteral("loaded"));
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (QFile::exists(out + QStringLiteral(".quit"))) app.quit();
    });
    poll.start(50);
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    app.exec();
    append(out, QStringLiteral("end"));
    return 0;
}

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The processes whose command line holds `part`.
QList<pid_t> processesWith(const QString& part) {
    QList<pid_t> found;
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : all) {
        bool number = false;
        const pid_t pid = pid_t(name.toInt(&number));
        if (!number || pid == getpid()) continue;
        QFile f(QStringLiteral("/proc/") + name + QStringLiteral("/cmdline"));
        if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll().replace('\0', ' ')).contains(part))
            found << pid;
    }
    return found;
}
} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsUnderItsOwnBusWithItsOwnSettings();
    void aSecondPressShowsTheKeyboardThatRuns();
    void aBusLeftWithoutItsKeyboardIsNoBar();
    void withoutTheBusRunnerItStartsOnItsOwn();
    void noKeyboardInstalled();
    void placeLeavesThePasswordBoxFree_data();
    void placeLeavesThePasswordBoxFree();

private:
    // Starts the keyboard through the stand-in; false when this machine cannot.
    bool press(const QString& busRunner);
    void quitKeyboard();

    QByteArray m_state;
    QByteArray m_bus;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_onboard;
    QString m_record;
};

void TestKeyboard::init() {
    m_state = qgetenv("XDG_STATE_HOME");
    m_bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath("state")));
    // No desktop bus: the keyboard gets one of its own or none.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    m_onboard = m_dir->filePath("bin/onboard");
    QDir().mkpath(m_dir->filePath("bin"));
    QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), m_onboard));
    m_record = m_dir->filePath("record");
    qputenv("OVANTA_FAKE_KEYBOARD", QFile::encodeName(m_record));
    qputenv("OVANTA_FAKE_KEYBOARD_LOAD_MS", "1500");
}

void TestKeyboard::cleanup() {
    quitKeyboard();
    qputenv("XDG_STATE_HOME", m_state);
    if (m_bus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus);
    m_dir.reset();
}

void TestKeyboard::quitKeyboard() {
    if (record(m_record).isEmpty()) return;
    append(m_record + QStringLiteral(".quit"), QStringLiteral("quit"));
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("end")), 10000);
}

bool TestKeyboard::press(const QString& busRunner) {
    OnScreenKeyboard keyboard({m_dir->filePath("bin/florence-not-here"), m_onboard}, busRunner);
    return keyboard.start(QRect(0, 0, 1280, 720));
}

void TestKeyboard::startsUnderItsOwnBusWithItsOwnSettings() {
    const QString runner = OnScreenKeyboard::sessionBusRunner();
    if (!QFileInfo(runner).isExecutable()) QSKIP("dbus-run-session is not installed");
    QVERIFY(press(runner));
    QTRY_VERIFY_WITH_TIMEOUT(!record(m_record).isEmpty(), 10000);
    const QString start = record(m_record).first();

    // Along the bottom of the 1280 x 720 screen.
    QVERIFY2(start.startsWith(QStringLiteral("start -s 840x240 -x 220 -y 480 ")), qPrintable(start));
    // Its settings from a file of the program's own, not the user's.
    const QString folder = m_dir->filePath("state/ovanta/keyboard");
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

    const QString log = readAll(ProgramLog::path());
    QVERIFY2(log.contains(QStringLiteral("On-screen keyboard started: ") + runner +
                          QStringLiteral(" --config-file=") + folder + QStringLiteral("/bus.conf -- ") +
                          m_onboard + QStringLiteral(" -s 840x240 -x 220 -y 480 (process ")),
             qPrintable(log));
}

void TestKeyboard::aSecondPressShowsTheKeyboardThatRuns() {
    const QString runner = OnScreenKeyboard::sessionBusRunner();
    if (!QFileInfo(runner).isExecutable()) QSKIP("dbus-run-session is not installed");
    QVERIFY(press(runner));
    // It runs, so its bus answers; it has not loaded yet.
    QTRY_VERIFY_WITH_TIMEOUT(!record(m_record).isEmpty(), 10000);
    QVERIFY(!record(m_record).contains(QStringLiteral("loaded")));
    // Pressed again while it loads: it is coming, nothing else is started.
    QVERIFY(press(runner));
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 10000);
    // Pressed once it is there (the pupil may have hidden it): it shows itself again.
    QVERIFY(press(runner));
    QTRY_COMPARE_WITH_TIMEOUT(record(m_record).size(), 3, 5000);
    const QStringList seen = record(m_record);
    QVERIFY2(seen[0].startsWith(QStringLiteral("start ")), qPrintable(seen.join('\n')));
    QCOMPARE(seen.mid(1), (QStringList{QStringLiteral("loaded"), QStringLiteral("show")}));
    QVERIFY(readAll(ProgramLog::path()).contains(QStringLiteral("On-screen keyboard: still starting")));
}

// The keyboard and the runner of its bus killed, the bus itself left running with nobody
// on it: a press some time later starts a keyboard again.
void TestKeyboard::aBusLeftWithoutItsKeyboardIsNoBar() {
    const QString runner = OnScreenKeyboard::sessionBusRunner();
    if (!QFileInfo(runner).isExecutable()) QSKIP("dbus-run-session is not installed");
    qputenv("OVANTA_FAKE_KEYBOARD_LOAD_MS", "0");
    QVERIFY(press(runner));
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("loaded")), 10000);
    const QString folder = OnScreenKeyboard::folder();
    const QString config = folder + QStringLiteral("/bus.conf");
    const QList<pid_t> runners = processesWith(runner + QStringLiteral(" --config-file=") + config);
    QCOMPARE(runners.size(), 1);
    QCOMPARE(::kill(runners.first(), SIGKILL), 0);
    append(m_record + QStringLiteral(".quit"), QStringLiteral("quit"));
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("end")), 10000);
    QFile::remove(m_record + QStringLiteral(".quit"));
    const QList<pid_t> left = processesWith(QStringLiteral("--config-file ") + config);
    QCOMPARE(left.size(), 1);
    const auto endLeftBus = qScopeGuard([&] { ::kill(left.first(), SIGKILL); });

    // Just after the start it may still be loading: it is waited for.
    QVERIFY(press(runner));
    QVERIFY(readAll(ProgramLog::path()).contains(QStringLiteral("On-screen keyboard: still starting")));
    // Later it is not coming any more.
    const QByteArray socket = QFile::encodeName(folder + QStringLiteral("/bus"));
    const timespec longAgo[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, socket.constData(), longAgo, 0), 0);
    QVERIFY(press(runner));
    QTRY_COMPARE_WITH_TIMEOUT(record(m_record).count(QStringLiteral("loaded")), 2, 10000);
    QVERIFY(readAll(ProgramLog::path())
                .contains(QStringLiteral(" has no keyboard any more; a new one is started")));
    // The new one is on the new bus: a press shows it.
    QVERIFY(press(runner));
    QTRY_VERIFY_WITH_TIMEOUT(record(m_record).contains(QStringLiteral("show")), 5000);
    append(m_record + QStringLiteral(".quit"), QStringLiteral("quit"));
    QTRY_COMPARE_WITH_TIMEOUT(record(m_record).count(QStringLiteral("end")), 2, 10000);
}

void TestKeyboard::withoutTheBusRunnerItStartsOnItsOwn() {
    const QString missing = m_dir->filePath("bin/dbus-run-session");
    QVERIFY(press(missing));
    QTRY_VERIFY_WITH_TIMEOUT(!record(m_record).isEmpty(), 10000);
    const QString start = record(m_record).first();
    // Still with its own settings, on whatever bus the desktop has (here: none).
    QVERIFY2(start.startsWith(QStringLiteral("start -s 840x240 -x 220 -y 480 GSETTINGS_BACKEND=keyfile ")),
             qPrintable(start));
    QVERIFY2(start.endsWith(QStringLiteral(" DBUS_SESSION_BUS_ADDRESS=")), qPrintable(start));
    const QString log = readAll(ProgramLog::path());
    QVERIFY2(log.contains(missing + QStringLiteral(" is missing")), qPrintable(log));
    QVERIFY2(
        log.contains(QStringLiteral("On-screen keyboard started: ") + m_onboard + QStringLiteral(" -s ")),
        qPrintable(log));
}

void TestKeyboard::noKeyboardInstalled() {
    OnScreenKeyboard keyboard({m_dir->filePath("bin/not-here")}, OnScreenKeyboard::sessionBusRunner());
    QVERIFY(!keyboard.start(QRect(0, 0, 1280, 720)));
    QVERIFY(readAll(ProgramLog::path()).contains(QStringLiteral("On-screen keyboard: none installed")));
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
    if (argc > 0 && QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() == QLatin1String("onboard"))
        return fakeOnboard(argc, argv);
    QCoreApplication app(argc, argv);
    TestKeyboard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_keyboard.moc"

#include "platform/real/OnScreenKeyboard.h"

#include "platform/ProgramLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>
#include <csignal>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {
const QString kOnboardService = QStringLiteral("org.onboard.Onboard");
const QString kOnboardPath = QStringLiteral("/org/onboard/Onboard/Keyboard");
const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");

// What onboard needs above a full-screen program. Forced to the top it is a window that
// the window manager leaves alone, above the program; docked it would be a panel that
// a focused full-screen window covers. It never iconifies itself into a tray that a
// classroom desktop may not have, and reads no system defaults that could undo this.
const char kSettings[] = "[org/onboard]\n"
                         "use-system-defaults=false\n"
                         "show-status-icon=false\n"
                         "start-minimized=false\n"
                         "\n"
                         "[org/onboard/window]\n"
                         "force-to-top=true\n"
                         "docking-enabled=false\n"
                         "window-decoration=false\n"
                         "\n"
                         "[org/onboard/auto-show]\n"
                         "enabled=false\n";

// The longest socket path the system takes, less a margin.
constexpr int kMaxSocketPath = 100;
// How long onboard may take to load on a slow PC before it is on its bus.
constexpr qint64 kLoadingSeconds = 30;
// How long a bus may take to answer before it is taken for stuck.
constexpr int kAnswerMs = 5000;
// How long the end of the program may wait for the keyboard's bus, all questions together.
constexpr int kEndMs = 2000;
// A keyboard that ends this soon after its start did not really start.
constexpr qint64 kAtOnceMs = 10000;

bool writeFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A value in a bus address: every byte outside a small safe set as %XX.
QString escapedAddressValue(const QString& value) {
    QByteArray out;
    for (const char c : value.toUtf8()) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '/' || c == '.';
        if (safe)
            out += c;
        else
            out += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    }
    return QString::fromLatin1(out);
}

// A name as one component of a path: anything but letters, digits, '-' and '.' as '_'.
QString pathComponent(const QString& name) {
    QString out;
    for (const QChar c : name)
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('.')
                   ? c
                   : QLatin1Char('_');
    return out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..") ? QStringLiteral("_")
                                                                                    : out;
}

QByteArray busConfig(const QString& address) {
    return QByteArrayLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>") +
           address.toHtmlEscaped().toUtf8() +
           QByteArrayLiteral("</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n");
}

QString socketOf(const QString& bus) {
    return bus.startsWith(QLatin1String("unix:path=")) && bus == OnScreenKeyboard::busAddress()
               ? OnScreenKeyboard::folder() + QStringLiteral("/bus")
               : QString();
}

// The processes a process started itself.
QList<qint64> childrenOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QList<qint64> out;
    if (!file.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& word : file.readAll().simplified().split(' '))
        if (const qint64 child = word.toLongLong(); child > 0) out << child;
    return out;
}

// Whether a process runs the program: the program itself, or a script (onboard is one)
// that the kernel started as its interpreter's argument, after at most one word of the
// interpreter's own.
bool runs(qint64 pid, const QString& program) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> words = file.readAll().split('\0');
    for (int i = 0; i < qMin(3, int(words.size())); ++i)
        if (QString::fromLocal8Bit(words[i]) == program) return true;
    return false;
}
} // namespace

OnScreenKeyboard::OnScreenKeyboard(QStringList keyboards, QString busRunner, QString busTool)
    : m_keyboards(std::move(keyboards)), m_busRunner(std::move(busRunner)), m_busTool(std::move(busTool)) {}

OnScreenKeyboard::~OnScreenKeyboard() {
    // The keyboard outlives the program, as any program started from it does.
    forgetRunning();
}

QStringList OnScreenKeyboard::installedKeyboards() {
    return {QStringLiteral("/usr/bin/onboard"), QStringLiteral("/usr/bin/florence"),
            QStringLiteral("/usr/bin/matchbox-keyboard")};
}

QString OnScreenKeyboard::sessionBusRunner() {
    return QStringLiteral("/usr/bin/dbus-run-session");
}

QString OnScreenKeyboard::busQuestioner() {
    return QStringLiteral("/usr/bin/dbus-send");
}

QString OnScreenKeyboard::folder() {
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
    display = pathComponent(display);
    // The runtime folder is this host's own; the state folder may be a home folder that
    // PCs share.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/ovanta/keyboard-") + display;
    const QString state = ProgramLog::folder();
    return state.isEmpty() ? QString()
                           : state + QStringLiteral("/keyboard/") +
                                 pathComponent(QSysInfo::machineHostName()) + QLatin1Char('/') + display;
}

QString OnScreenKeyboard::busAddress() {
    return QStringLiteral("unix:path=") + escapedAddressValue(folder() + QStringLiteral("/bus"));
}

QRect OnScreenKeyboard::place(const QRect& screen) {
    const int height = screen.height() / 3;
    // onboard's own keys are about 3.5 times as wide as the keyboard is high.
    const int width = qMin(screen.width(), height * 7 / 2);
    return QRect(screen.x() + (screen.width() - width) / 2, screen.y() + screen.height() - height, width,
                 height);
}

QString OnScreenKeyboard::keyboard() const {
    for (const QString& path : std::as_const(m_keyboards))
        if (QFileInfo(path).isExecutable()) return path;
    return {};
}

QString OnScreenKeyboard::busOf(const QString& keyboard) const {
    if (QFileInfo(keyboard).fileName() != QLatin1String("onboard") || !QFileInfo(m_busTool).isExecutable())
        return {};
    const QString home = folder();
    if (!QFileInfo(m_busRunner).isExecutable()) return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (home.isEmpty() || (home + QStringLiteral("/bus")).toUtf8().size() > kMaxSocketPath) return {};
    return busAddress();
}

bool OnScreenKeyboard::start(const QRect& screen) {
    const QString keyboard = this->keyboard();
    if (keyboard.isEmpty()) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: none installed (looked for ") +
                         m_keyboards.join(QStringLiteral(", ")) + QLatin1Char(')'));
        return false;
    }
    m_shown = true;
    // The keyboard ended to hide it has not gone yet: the new one follows when it has.
    if (m_ending && running()) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: starts again once the hidden one has ended"));
        m_startWhenEnded = screen;
        return true;
    }
    if (m_asking) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: its bus has not answered the last press yet"));
        return true;
    }
    const QString bus = busOf(keyboard);
    const QString socket = socketOf(bus);
    if (bus.isEmpty() || (!socket.isEmpty() && !QFileInfo::exists(socket) && !running())) {
        if (running())
            ProgramLog::note(QStringLiteral("On-screen keyboard: ") + m_command +
                             QStringLiteral(" runs already; not started again"));
        else
            launch(keyboard, screen);
        return true;
    }
    m_asking = true;
    whenOnBus(bus, [this, keyboard, bus, screen](const Answer& owned) {
        m_asking = false;
        // Hidden again while the bus was asked: nothing more to do.
        if (m_shown) found(keyboard, bus, screen, owned);
    });
    return true;
}

void OnScreenKeyboard::found(const QString& keyboard, const QString& bus, const QRect& screen,
                             const Answer& owned) {
    if (!owned.answered) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: its bus ") + bus +
                         QStringLiteral(" does not answer; no keyboard is started"));
        return;
    }
    if (owned.ok && owned.value == QLatin1String("true")) {
        call(bus, QStringLiteral("Show"));
        return;
    }
    if (running()) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: still starting, not started again"));
        return;
    }
    const QString socket = socketOf(bus);
    if (owned.ok && !socket.isEmpty()) {
        // A young bus without the keyboard on it belongs to a keyboard that is still
        // loading: the bus ends with it. An older one was left behind (its keyboard
        // killed, and the bus runner with it): that one is no reason never to start a
        // keyboard again.
        if (QFileInfo(socket).lastModified().secsTo(QDateTime::currentDateTime()) < kLoadingSeconds)
            ProgramLog::note(QStringLiteral("On-screen keyboard: still starting, not started again"));
        else
            endLeftBus(keyboard, bus, screen);
        return;
    }
    // No bus listens there any more (or the desktop's has no keyboard): the new one's bus
    // takes the place.
    if (!socket.isEmpty()) QFile::remove(socket);
    launch(keyboard, screen);
}

void OnScreenKeyboard::endLeftBus(const QString& keyboard, const QString& bus, const QRect& screen) {
    m_asking = true;
    ask(bus, kBusService, kBusPath, QStringLiteral("GetConnectionUnixProcessID"),
        {QStringLiteral("string:") + kBusService}, [this, keyboard, bus, screen](const Answer& daemon) {
            m_asking = false;
            const QString socket = socketOf(bus);
            const qint64 pid = daemon.ok ? daemon.value.toLongLong() : 0;
            // Ended at once, so that it cannot take the new bus's socket with it as it ends.
            if (pid > 0) ::kill(pid_t(pid), SIGKILL);
            ProgramLog::note(
                QStringLiteral("On-screen keyboard: its bus at ") + socket +
                (pid > 0 ? QStringLiteral(" (process %1)").arg(pid) : QString()) +
                QStringLiteral(" has no keyboard any more; it is ended and a new one is started"));
            // The new bus listens at the same place.
            QFile::remove(socket);
            if (m_shown) launch(keyboard, screen);
        });
}

QString OnScreenKeyboard::busToHideOn() {
    m_shown = false;
    const QString bus = busOf(keyboard());
    const QString socket = socketOf(bus);
    // No bus, or none listens at this display's place: only a keyboard of this program's
    // own may be there.
    if (bus.isEmpty() || (!socket.isEmpty() && !QFileInfo::exists(socket))) {
        endRunning();
        return {};
    }
    return bus;
}

void OnScreenKeyboard::hide() {
    // Also when this run showed none: a keyboard an earlier run left on the bus would
    // cover the screens from the first moment, and the menu after a login.
    const QString bus = busToHideOn();
    if (bus.isEmpty()) return;
    whenOnBus(bus, [this, bus](const Answer& owned) {
        if (m_shown) return; // shown again meanwhile
        if (owned.ok && owned.value == QLatin1String("true"))
            call(bus, QStringLiteral("Hide"));
        else
            // Still loading, it would come up over whatever the program shows next.
            endRunning();
    });
}

void OnScreenKeyboard::hideBeforeEnd() {
    const QString bus = busToHideOn();
    if (bus.isEmpty()) return;
    const QDeadlineTimer deadline(kEndMs);
    // Asked first, as for any hide: a desktop's bus would start a keyboard to answer.
    const Answer owned = askNow(bus, kBusService, kBusPath, QStringLiteral("NameHasOwner"),
                                {QStringLiteral("string:") + kOnboardService}, deadline);
    if (owned.ok && owned.value == QLatin1String("true")) {
        // Not waited for: onboard hides itself when the program has gone.
        const Answer sent = askNow(bus, kOnboardService, kOnboardPath,
                                   QStringLiteral("org.onboard.Onboard.Keyboard.Hide"), {}, deadline, false);
        ProgramLog::note(sent.ok ? QStringLiteral("On-screen keyboard: hidden as the program ends")
                                 : QStringLiteral("On-screen keyboard: could not be hidden as the program "
                                                  "ends: ") +
                                       sent.value);
        return;
    }
    if (!owned.answered)
        ProgramLog::note(QStringLiteral("On-screen keyboard: its bus ") + bus +
                         QStringLiteral(" does not answer as the program ends"));
    // One of this program's that is still loading would come up over the desktop.
    endRunning();
}

void OnScreenKeyboard::whenOnBus(const QString& bus, Then then) {
    // Asked first, so that a desktop's bus does not start a keyboard to answer.
    ask(bus, kBusService, kBusPath, QStringLiteral("NameHasOwner"),
        {QStringLiteral("string:") + kOnboardService}, std::move(then));
}

void OnScreenKeyboard::call(const QString& bus, const QString& method) {
    ask(bus, kOnboardService, kOnboardPath, QStringLiteral("org.onboard.Onboard.Keyboard.") + method, {},
        [method](const Answer& a) {
            const QString what =
                method == QLatin1String("Show") ? QStringLiteral("shown again") : QStringLiteral("hidden");
            ProgramLog::note(a.ok ? QStringLiteral("On-screen keyboard: ") + what
                                  : QStringLiteral("On-screen keyboard: could not be ") + what +
                                        QStringLiteral(": ") + a.value);
        });
}

void OnScreenKeyboard::ask(const QString& bus, const QString& service, const QString& path,
                           const QString& method, const QStringList& arguments, Then then) {
    auto* question = new QProcess(this);
    question->setProgram(m_busTool);
    question->setArguments(this->question(bus, service, path, method, arguments, kAnswerMs));
    question->setStandardInputFile(QProcess::nullDevice());
    question->setProcessChannelMode(QProcess::MergedChannels);
    // The connection itself may hang on a stuck bus, longer than any reply's timeout.
    auto* deadline = new QTimer(question);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, question, [question] { question->kill(); });
    auto pending = std::make_shared<Then>(std::move(then));
    const auto settle = [question, pending](bool answered, bool ok) {
        if (!*pending) return;
        const Then then = std::exchange(*pending, nullptr);
        const QString said = QString::fromLocal8Bit(question->readAll()).simplified();
        question->deleteLater();
        then(Answer{answered, ok, ok ? said.section(QLatin1Char(' '), -1) : said});
    };
    connect(question, &QProcess::finished, this, [settle](int code, QProcess::ExitStatus status) {
        settle(status == QProcess::NormalExit, status == QProcess::NormalExit && code == 0);
    });
    connect(question, &QProcess::errorOccurred, this, [settle](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) settle(false, false);
    });
    deadline->start(kAnswerMs + 1000);
    question->start();
}

QStringList OnScreenKeyboard::question(const QString& bus, const QString& service, const QString& path,
                                       const QString& method, const QStringList& arguments,
                                       int replyMs) const {
    QStringList words{QStringLiteral("--bus=") + bus};
    if (replyMs > 0)
        words << QStringLiteral("--print-reply=literal") << QStringLiteral("--reply-timeout=%1").arg(replyMs);
    else
        words << QStringLiteral("--type=method_call");
    return words +
           QStringList{QStringLiteral("--dest=") + service, path,
                       method.contains(QLatin1Char('.')) ? method : kBusService + '.' + method} +
           arguments;
}

OnScreenKeyboard::Answer OnScreenKeyboard::askNow(const QString& bus, const QString& service,
                                                  const QString& path, const QString& method,
                                                  const QStringList& arguments,
                                                  const QDeadlineTimer& deadline, bool reply) {
    const auto left = [&deadline] { return int(qMax<qint64>(0, deadline.remainingTime())); };
    QProcess question;
    question.setProgram(m_busTool);
    question.setArguments(this->question(bus, service, path, method, arguments, reply ? qMax(1, left()) : 0));
    question.setStandardInputFile(QProcess::nullDevice());
    question.setProcessChannelMode(QProcess::MergedChannels);
    question.start();
    // The connection itself may hang on a stuck bus, longer than any reply's timeout.
    if (!question.waitForFinished(left())) {
        question.kill();
        question.waitForFinished();
        return {};
    }
    const bool ok = question.exitStatus() == QProcess::NormalExit && question.exitCode() == 0;
    const QString said = QString::fromLocal8Bit(question.readAll()).simplified();
    return Answer{question.exitStatus() == QProcess::NormalExit, ok,
                  ok ? said.section(QLatin1Char(' '), -1) : said};
}

void OnScreenKeyboard::prepareOnboard(const QString& onboard, const QRect& screen, QProcess& process) {
    QStringList arguments;
    if (screen.isValid()) {
        const QRect at = place(screen);
        arguments << QStringLiteral("-s") << QStringLiteral("%1x%2").arg(at.width()).arg(at.height())
                  << QStringLiteral("-x") << QString::number(at.x()) << QStringLiteral("-y")
                  << QString::number(at.y());
    }
    process.setProgram(onboard);
    process.setArguments(arguments);

    const QString home = folder();
    const QString socket = home + QStringLiteral("/bus");
    // Written only for a keyboard that starts now: one that runs watches its settings
    // file and would take a rewrite, which drops the place it keeps there, for a move.
    if (home.isEmpty() || !writeFile(home + QStringLiteral("/glib-2.0/settings/keyfile"), kSettings)) {
        ProgramLog::note(
            QStringLiteral("On-screen keyboard: no settings of its own in ") + home +
            QStringLiteral("; it starts with the user's settings and may stay under the program"));
        return;
    }

    QProcessEnvironment env = process.processEnvironment();
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    // The keyfile backend reads $XDG_CONFIG_HOME/glib-2.0/settings/keyfile.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    // The keyboard types through the X test extension and needs no accessibility bus.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    process.setProcessEnvironment(env);

    const QString config = home + QStringLiteral("/bus.conf");
    if (!QFileInfo(m_busRunner).isExecutable()) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: ") + m_busRunner +
                         QStringLiteral(" is missing; the keyboard uses the desktop's session bus, if any"));
        return;
    }
    if (socket.toUtf8().size() > kMaxSocketPath || !writeFile(config, busConfig(busAddress()))) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: no bus of its own at ") + socket +
                         QStringLiteral("; a second press may start a second keyboard"));
        process.setProgram(m_busRunner);
        process.setArguments(QStringList{QStringLiteral("--"), onboard} + arguments);
        return;
    }
    process.setProgram(m_busRunner);
    process.setArguments(
        QStringList{QStringLiteral("--config-file=") + config, QStringLiteral("--"), onboard} + arguments);
}

void OnScreenKeyboard::launch(const QString& keyboard, const QRect& screen) {
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.setProgram(keyboard);
    if (QFileInfo(keyboard).fileName() == QLatin1String("onboard")) prepareOnboard(keyboard, screen, process);

    // What the keyboard has to say (a missing session bus, say) is for the log, not for
    // the terminal the program was started from.
    process.setStandardInputFile(QProcess::nullDevice());
    const QString log = ProgramLog::path();
    process.setStandardOutputFile(log, QIODevice::Append);
    process.setStandardErrorFile(log, QIODevice::Append);
    const QString command =
        QStringList(QStringList{process.program()} + process.arguments()).join(QLatin1Char(' '));
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: could not start ") + command +
                         QStringLiteral(": ") + process.errorString());
        return;
    }
    ProgramLog::note(QStringLiteral("On-screen keyboard started: %1 (process %2)").arg(command).arg(pid));

    // Watched until it ends: a keyboard that ends at once is said to have done so, and one
    // that runs is not started a second time.
    forgetRunning();
    m_pid = pid;
    m_program = keyboard;
    m_command = command;
    m_since.start();
    m_pidFd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (m_pidFd < 0) return;
    m_ended = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
    connect(m_ended, &QSocketNotifier::activated, this, [this] {
        const qint64 after = m_since.elapsed();
        if (!m_ending)
            ProgramLog::note(after < kAtOnceMs
                                 ? QStringLiteral("On-screen keyboard: %1 (process %2) ended at once, "
                                                  "after %3 ms; it is not there")
                                       .arg(m_command)
                                       .arg(m_pid)
                                       .arg(after)
                                 : QStringLiteral("On-screen keyboard: process %1 ended").arg(m_pid));
        // Pressed again while it was ending to hide it: the new one starts now, unless
        // hidden again meanwhile.
        const std::optional<QRect> again = m_startWhenEnded;
        forgetRunning();
        if (again && m_shown) start(*again);
    });
}

bool OnScreenKeyboard::running() const {
    if (m_pidFd < 0) return false;
    pollfd ended{m_pidFd, POLLIN, 0};
    return ::poll(&ended, 1, 0) == 0;
}

void OnScreenKeyboard::endRunning() {
    if (!running()) return;
    // Under its bus runner the keyboard is the runner's child; the runner and the bus end
    // with it. A runner that has not started it yet is ended with its bus.
    QList<qint64> targets{m_pid};
    if (QFileInfo(m_program).fileName() == QLatin1String("onboard")) {
        const QList<qint64> children = childrenOf(m_pid);
        for (const qint64 child : children)
            if (runs(child, m_program)) targets = {child};
        if (targets.first() == m_pid) targets << children;
    }
    m_ending = true;
    for (const qint64 pid : std::as_const(targets))
        ::kill(pid_t(pid), SIGTERM);
    ProgramLog::note(QStringLiteral("On-screen keyboard: process %1 ended, to hide it").arg(targets.first()));
}

void OnScreenKeyboard::forgetRunning() {
    delete m_ended;
    m_ended = nullptr;
    if (m_pidFd >= 0) ::close(m_pidFd);
    m_pidFd = -1;
    m_pid = 0;
    m_ending = false;
    m_startWhenEnded.reset();
}

#include "platform/real/OnScreenKeyboard.h"

#include "platform/ProgramLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {
const QString kOnboardService = QStringLiteral("org.onboard.Onboard");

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

enum class OnBus { Nothing, ComingUp, Shown, Left };

// How long onboard may take to load on a slow PC before it is on its bus.
constexpr qint64 kLoadingSeconds = 30;

// Looks for a keyboard on its own bus and, when it is there, shows it. A young bus
// without the keyboard on it belongs to a keyboard that is still loading: the bus ends
// with it. An older one was left behind (its keyboard killed, and the bus runner with
// it): that one is no reason never to start a keyboard again.
OnBus showRunningKeyboard(const QString& socket) {
    if (!QFileInfo::exists(socket)) return OnBus::Nothing;
    const QString name = QStringLiteral("ovanta-keyboard");
    OnBus found = OnBus::Nothing;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(OnScreenKeyboard::busAddress(), name);
        if (bus.isConnected()) {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
            ask << kOnboardService;
            const QDBusMessage owned = bus.call(ask, QDBus::Block, 1000);
            if (owned.type() == QDBusMessage::ReplyMessage && owned.arguments().value(0).toBool()) {
                const QDBusMessage show = QDBusMessage::createMethodCall(
                    kOnboardService, QStringLiteral("/org/onboard/Onboard/Keyboard"),
                    QStringLiteral("org.onboard.Onboard.Keyboard"), QStringLiteral("Show"));
                const QDBusMessage shown = bus.call(show, QDBus::Block, 2000);
                if (shown.type() == QDBusMessage::ErrorMessage)
                    ProgramLog::note(QStringLiteral("On-screen keyboard: could not be shown again: ") +
                                     shown.errorMessage());
                else
                    ProgramLog::note(QStringLiteral("On-screen keyboard: shown again"));
                found = OnBus::Shown;
            } else {
                const QDateTime made = QFileInfo(socket).lastModified();
                found = made.secsTo(QDateTime::currentDateTime()) < kLoadingSeconds ? OnBus::ComingUp
                                                                                    : OnBus::Left;
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return found;
}
} // namespace

QStringList OnScreenKeyboard::installedKeyboards() {
    return {QStringLiteral("/usr/bin/onboard"), QStringLiteral("/usr/bin/florence"),
            QStringLiteral("/usr/bin/matchbox-keyboard")};
}

QString OnScreenKeyboard::sessionBusRunner() {
    return QStringLiteral("/usr/bin/dbus-run-session");
}

QString OnScreenKeyboard::folder() {
    const QString state = ProgramLog::folder();
    return state.isEmpty() ? QString() : state + QStringLiteral("/keyboard");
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

bool OnScreenKeyboard::prepareOnboard(const QString& onboard, const QRect& screen, QProcess& process) {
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
    if (!home.isEmpty()) {
        const OnBus found = showRunningKeyboard(socket);
        if (found == OnBus::ComingUp)
            ProgramLog::note(QStringLiteral("On-screen keyboard: still starting, not started again"));
        if (found == OnBus::Left) {
            // The new bus listens at the same place.
            ProgramLog::note(QStringLiteral("On-screen keyboard: its bus at ") + socket +
                             QStringLiteral(" has no keyboard any more; a new one is started"));
            QFile::remove(socket);
        } else if (found != OnBus::Nothing) {
            return false;
        }
    }
    // Written only for a keyboard that starts now: one that runs watches its settings
    // file and would take a rewrite, which drops the place it keeps there, for a move.
    if (home.isEmpty() || !writeFile(home + QStringLiteral("/glib-2.0/settings/keyfile"), kSettings)) {
        ProgramLog::note(
            QStringLiteral("On-screen keyboard: no settings of its own in ") + home +
            QStringLiteral("; it starts with the user's settings and may stay under the program"));
        return true;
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
        return true;
    }
    if (socket.toUtf8().size() > kMaxSocketPath || !writeFile(config, busConfig(busAddress()))) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: no bus of its own at ") + socket +
                         QStringLiteral("; a second press may start a second keyboard"));
        process.setProgram(m_busRunner);
        process.setArguments(QStringList{QStringLiteral("--"), onboard} + arguments);
        return true;
    }
    process.setProgram(m_busRunner);
    process.setArguments(
        QStringList{QStringLiteral("--config-file=") + config, QStringLiteral("--"), onboard} + arguments);
    return true;
}

bool OnScreenKeyboard::start(const QRect& screen) {
    QString keyboard;
    for (const QString& path : std::as_const(m_keyboards))
        if (QFileInfo(path).isExecutable()) {
            keyboard = path;
            break;
        }
    if (keyboard.isEmpty()) {
        ProgramLog::note(QStringLiteral("On-screen keyboard: none installed (looked for ") +
                         m_keyboards.join(QStringLiteral(", ")) + QLatin1Char(')'));
        return false;
    }

    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.setProgram(keyboard);
    if (QFileInfo(keyboard).fileName() == QLatin1String("onboard") &&
        !prepareOnboard(keyboard, screen, process))
        return true;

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
        return false;
    }
    ProgramLog::note(QStringLiteral("On-screen keyboard started: %1 (process %2)").arg(command).arg(pid));
    return true;
}

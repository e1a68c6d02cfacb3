/*
 * Answers what the program asks about the machine and session. Input devices come from Qt's device
 * list and the Caps Lock state from the X server. User and host names come from the system and the
 * address from the network interfaces. Web links are opened through the desktop, and the on-screen
 * keyboard is placed by the primary screen. Without X11, as on Wayland or offscreen, the keyboard
 * questions get KeyState's defaults.
 */
#include "platform/real/QtSystem.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHostInfo>
#include <QInputDevice>
#include <QNetworkInterface>
#include <QPointingDevice>
#include <QScreen>
#include <QUrl>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <pwd.h>
#include <unistd.h>

namespace {
// Returns Qt's own X connection, and only under the xcb platform; null anywhere else, which
// callers take as no X11.
Display* x11Display() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}
} // namespace

int QtSystem::mouseButtons() {
    int buttons = 0;
    for (const QInputDevice* d : QInputDevice::devices()) {
        if (d->type() != QInputDevice::DeviceType::Mouse && d->type() != QInputDevice::DeviceType::TouchPad)
            continue;
        const auto* p = qobject_cast<const QPointingDevice*>(d);
        // A mouse or touchpad that reports no button count counts as two. The largest count over
        // all of them wins, for example 0 and 5 give 5; with none, the result is 0.
        buttons = qMax(buttons, p && p->buttonCount() > 0 ? p->buttonCount() : 2);
    }
    return buttons;
}

bool QtSystem::touchScreenPresent() {
    for (const QInputDevice* d : QInputDevice::devices())
        if (d->type() == QInputDevice::DeviceType::TouchScreen) return true;
    return false;
}

System::KeyState QtSystem::capsLock() {
    KeyState s;
    Display* dpy = x11Display();
    if (!dpy) return s;
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(dpy, XkbUseCoreKbd, &indicators) == Success)
        s.toggledOn = (indicators & 1u) != 0;
    char keys[32] = {};
    XQueryKeymap(dpy, keys);
    const KeyCode code = XKeysymToKeycode(dpy, XK_Caps_Lock);
    // XQueryKeymap sets one bit per keycode in 32 bytes. Keycode 66 is byte 8, bit 2. Keycode 0
    // means the keysym has no key, so it counts as not down.
    s.down = code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
    return s;
}

QString QtSystem::userName() {
    // The USER environment variable is used only when the password database has no entry for this
    // uid.
    if (const passwd* pw = ::getpwuid(::getuid())) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString QtSystem::hostName() {
    return QHostInfo::localHostName();
}

QString QtSystem::localIp() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return {};
}

bool QtSystem::openUrl(const QString& url) {
    const QUrl u = QUrl::fromUserInput(url.trimmed());
    // fromUserInput turns a bare host such as "example.org" into an http URL. Any scheme other
    // than http or https returns false without opening anything.
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(u);
}

bool QtSystem::startOnScreenKeyboard() {
    // The program's stage covers the primary screen; the keyboard goes at its bottom.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the keyboard gets an empty rectangle.
    return m_keyboard.start(screen ? screen->geometry() : QRect());
}

#include "frame/services/EndProgram.h"

#include "frame/data/Store.h"
#include "frame/services/Resolutie.h"
#include "platform/Platform.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

void EndProgram::now(int exitCode) {
    Store::instance().close();
    // The on-screen keyboard outlives the program: left shown, it would cover the desktop
    // and the next run's screens.
    Platform::system().hideOnScreenKeyboardBeforeEnd();
    Platform::programEnd().endNow(exitCode);
}

void EndProgram::restoreDisplayAndEnd(int exitCode) {
    Resolutie::HerstelResolutie();
    now(exitCode);
}

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int sig) {
    const char c = static_cast<char>(sig);
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}
} // namespace

void EndProgram::installSignalHandlers() {
    if (g_signalPipe[0] >= 0) return;
    // Closed on exec: a program the program starts must not be able to end it.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
    // The handler only wakes the window thread, which talks to the display safely.
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
        restoreDisplayAndEnd(128 + c);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

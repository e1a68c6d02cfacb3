// ovanta-decode: the program's pictures and waves are decoded here, in a process of their
// own that the operating system bounds, so that no content file can crash the program,
// hold its screens or fill its memory. The program starts it once, passes it each
// content file it opened, and takes back the finished pixels or samples in shared
// memory. It watches the time this process spends on each file and ends it when a file
// takes too long; the memory bound is its own (DecoderBounds). Before it reads a file it
// shuts itself in (Confinement): a file that took it over would reach nothing beyond it.
//
// Usage (by the program only): ovanta-decode --socket FD --arena FD --parent PID
//                                            --for pictures|sounds

#include "platform/decode/Confinement.h"
#include "platform/decode/DecodeServer.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// What the decoder's filter does with a call it does not list.
SystemCallFilter::Rules filterRules() {
#ifdef OVANTA_STRICT_FILTER
    // The test builds' decoder ends, saying which call it was: a library that came to need
    // one more call fails the tests instead of losing pictures or sounds without a word.
    SystemCallFilter::Rules rules{SystemCallFilter::Unlisted::Ends, -1};
    // A test may take one listed call out of the list, to see what the program makes of a
    // decoder ended so. (Not in the build a school runs: its decoder refuses what it does
    // not list and goes on.)
    if (const char* name = std::getenv("OVANTA_DECODER_UNLISTED"))
        rules.leftOut = SystemCallFilter::callNamed(name);
    return rules;
#else
    return {};
#endif
}

} // namespace

int main(int argc, char** argv) {
    int socket = -1;
    int arena = -1;
    long parent = -1;
    bool pictures = true;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--for") == 0) pictures = std::strcmp(argv[i + 1], "sounds") != 0;
        if (std::strcmp(argv[i], "--socket") == 0) socket = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--arena") == 0) arena = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--parent") == 0) parent = std::atol(argv[i + 1]);
    }
    if (socket < 0 || parent <= 0) return 2;
    // Ends with the program, whatever it is doing; a program already gone ends it now.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != pid_t(parent)) return 0;
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    // Pictures are painted off screen: no display is opened, whatever the program has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Its readers and fonts are loaded before the first file's time is counted.
    DecodeServer server(socket, arena, Confinement::confine(pictures, filterRules()));
    // The arena stays mapped; its descriptor is of no more use.
    if (arena >= 0) ::close(arena);
    server.run();
    return 0;
}

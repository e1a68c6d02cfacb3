// Behaves as the classroom board on one end of a pseudo-terminal pair, for tests:
//
//   board_peer <device> <log-file> [--reply TEXT] [--silent]
//
// Answers each probe "90/" with TEXT (default "OVA ready\r\n") unless --silent, and
// appends every byte it receives to the log file. It reads as the board's sketch does
// (BoardReceiver.h) and appends each text the board would show, one per line, to
// <log-file>.shown.
#include "BoardReceiver.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: board_peer <device> <log-file> [--reply TEXT] [--silent]\n");
        return 2;
    }
    std::string reply = "OVA ready\r\n";
    bool silent = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--silent") == 0)
            silent = true;
        else if (std::strcmp(argv[i], "--reply") == 0 && i + 1 < argc)
            reply = argv[++i];
    }
    const int fd = ::open(argv[1], O_RDWR | O_NOCTTY);
    if (fd < 0) {
        std::perror("board_peer: open");
        return 1;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    FILE* log = std::fopen(argv[2], "ab");
    FILE* shown = std::fopen((std::string(argv[2]) + ".shown").c_str(), "ab");
    if (!log || !shown) return 1;
    BoardReceiver receiver;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) < 0) break;
        if (!(p.revents & POLLIN)) {
            if (p.revents & (POLLHUP | POLLERR))
                ::usleep(50000); // the other end is closed for now; it may open again
            continue;
        }
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            ::usleep(50000);
            continue;
        }
        std::fwrite(buf, 1, size_t(n), log);
        std::fflush(log);
        for (ssize_t i = 0; i < n; ++i) {
            switch (receiver.feed(buf[i])) {
            case BoardReceiver::Probe:
                if (!silent && ::write(fd, reply.data(), reply.size()) < 0) return 1;
                break;
            case BoardReceiver::Text:
                std::fprintf(shown, "%s\n", receiver.text());
                std::fflush(shown);
                break;
            case BoardReceiver::Nothing:
                break;
            }
        }
    }
    return 0;
}

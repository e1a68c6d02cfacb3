// Behaves as the classroom board on one end of a pseudo-terminal pair, for tests:
//
//   board_peer <device> <log-file> [--reply TEXT] [--silent] [--flood]
//
// Answers each probe "90/" with TEXT (default "OVA ready\r\n") unless --silent, and
// appends every byte it receives to the log file. It reads as the board's sketch does
// (BoardReceiver.h) and appends each text the board would show, one per line, to
// <log-file>.shown.
//
// With --flood it goes on sending lines of noise after the first probe (after its answer,
// unless --silent), as fast as the other end takes them, as a board left printing or a
// wrong device does, while it still reads what the program sends. The number of bytes sent so far stands in
// <log-file>.flooded, replaced whole every 64 KB.
#include "BoardReceiver.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr long long kCountEvery = 64 * 1024;

void writeCount(const std::string& file, long long count) {
    const std::string part = file + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "%lld\n", count);
    std::fclose(f);
    std::rename(part.c_str(), file.c_str());
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: board_peer <device> <log-file> [--reply TEXT] [--silent] [--flood]\n");
        return 2;
    }
    std::string reply = "OVA ready\r\n";
    bool silent = false;
    bool flood = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--silent") == 0)
            silent = true;
        else if (std::strcmp(argv[i], "--flood") == 0)
            flood = true;
        else if (std::strcmp(argv[i], "--reply") == 0 && i + 1 < argc)
            reply = argv[++i];
    }
    const int fd = ::open(argv[1], O_RDWR | O_NOCTTY | (flood ? O_NONBLOCK : 0));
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
    const std::string countFile = std::string(argv[2]) + ".flooded";
    std::string noise;
    while (noise.size() < 4096)
        noise += "noise 0123456789 abcdefghijklmnopqrstuvwxyz\r\n";
    bool flooding = false;
    long long flooded = 0;
    long long counted = 0;
    if (flood) writeCount(countFile, 0);
    BoardReceiver receiver;
    for (;;) {
        pollfd p{fd, short(POLLIN | (flooding ? POLLOUT : 0)), 0};
        if (::poll(&p, 1, 1000) < 0) break;
        if (flooding && (p.revents & POLLOUT)) {
            const ssize_t n = ::write(fd, noise.data(), noise.size());
            if (n > 0) flooded += n;
            if (flooded - counted >= kCountEvery) {
                writeCount(countFile, flooded);
                counted = flooded;
            }
        }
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
                if (!silent && ::write(fd, reply.data(), reply.size()) < 0 && errno != EAGAIN) return 1;
                flooding = flood;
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

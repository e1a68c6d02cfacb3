#pragma once

#include "platform/DecodeProtocol.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

// The messages of DecodeProtocol over the program's socket with its decoder, each with the
// one descriptor it may carry: the same on both ends.
namespace DecodeSocket {

// Sends one message, with `fd` (which stays the caller's) when it is one.
inline bool send(int socket, const DecodeProtocol::Message& message, int fd = -1) {
    iovec io{const_cast<DecodeProtocol::Message*>(&message), sizeof message};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    if (fd >= 0) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    ssize_t n;
    do {
        n = ::sendmsg(socket, &msg, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n == ssize_t(sizeof message);
}

enum class Got {
    Message, // one whole message, and its descriptor (or -1)
    Nothing, // none there yet (only when not waiting)
    Ended,   // the other end closed, or is gone
    Broken,  // not one of ours: another size or magic, cut short, or more than one
             // descriptor (all closed); what came of it is in `out`
};

// One message from the socket; when `wait` is false, without waiting for one.
inline Got receive(int socket, DecodeProtocol::Message& out, int& fd, bool wait) {
    fd = -1;
    out = DecodeProtocol::Message();
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    iovec io{&out, sizeof out};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do {
        n = ::recvmsg(socket, &msg, MSG_CMSG_CLOEXEC | (wait ? 0 : MSG_DONTWAIT));
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Got::Nothing;
    if (n <= 0) return Got::Ended;
    int fds = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t k = 0; k < count; ++k, ++fds) {
            int received;
            std::memcpy(&received, CMSG_DATA(c) + k * sizeof(int), sizeof received);
            if (fds == 0)
                fd = received;
            else
                ::close(received);
        }
    }
    if (std::size_t(n) != sizeof out || (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) || fds > 1 ||
        out.magic != DecodeProtocol::kMagic) {
        if (fd >= 0) ::close(fd);
        fd = -1;
        return Got::Broken;
    }
    return Got::Message;
}

} // namespace DecodeSocket

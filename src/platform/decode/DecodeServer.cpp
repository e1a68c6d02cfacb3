#include "platform/decode/DecodeServer.h"

#include "platform/decode/MappedFile.h"
#include "platform/decode/PictureDecoding.h"
#include "platform/decode/SharedResult.h"
#include "platform/decode/WaveDecoding.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using DecodeProtocol::Kind;
using DecodeProtocol::Message;

namespace {

// The picture's pixels in shared memory, as they lie in `img`.
int sharePixels(const QImage& img, std::optional<SharedResult>& shared, Message& out) {
    const std::size_t bytes = std::size_t(img.bytesPerLine()) * std::size_t(img.height());
    if (!shared || !shared->holds(img) || img.constBits() != shared->data()) {
        shared = SharedResult::make(bytes);
        if (!shared) return -1;
        std::memcpy(shared->data(), img.constBits(), bytes);
    }
    out.width = img.width();
    out.height = img.height();
    out.bytesPerLine = int(img.bytesPerLine());
    out.imageFormat = quint32(img.format());
    out.bytes = bytes;
    return 0;
}

} // namespace

std::optional<DecodeServer::Received> DecodeServer::receive(int socket) {
    // Pictures come in runs (a board asks for its fifteen at once): the next request is
    // waited for awake a moment before the decoder sleeps until one comes.
    const auto awakeUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    pollfd waiting{socket, POLLIN, 0};
    while (::poll(&waiting, 1, 0) == 0 && std::chrono::steady_clock::now() < awakeUntil) {
    }
    Received r;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    iovec io{&r.message, sizeof r.message};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do {
        n = ::recvmsg(socket, &msg, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return std::nullopt; // the program closed its end, or is gone
    int fds = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t k = 0; k < count; ++k) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + k * sizeof(int), sizeof fd);
            if (fds++ == 0)
                r.fd = fd;
            else
                ::close(fd);
        }
    }
    if (fds > 1) {
        ::close(r.fd);
        r.fd = -1;
    }
    if (std::size_t(n) != sizeof r.message || r.message.magic != DecodeProtocol::kMagic)
        r.message.kind = Kind::Ready;
    return r;
}

void DecodeServer::run() {
    Message ready;
    ready.kind = Kind::Ready;
    ready.code = DecodeProtocol::kVersion;
    if (!send(ready)) return;
    for (;;) {
        std::optional<Received> r = receive(m_socket);
        if (!r) return;
        int result = -1;
        Message a = answer(r->message, r->fd, &result);
        if (r->fd >= 0) ::close(r->fd);
        const bool sent = send(a, result);
        if (result >= 0) ::close(result);
        if (!sent) return;
    }
}

bool DecodeServer::send(const Message& message, int fd) {
    iovec io{const_cast<Message*>(&message), sizeof message};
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
        n = ::sendmsg(m_socket, &msg, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n == ssize_t(sizeof message);
}

void DecodeServer::promise(const Message& request, quint64 units) {
    if (DecodeProtocol::allowanceMs(request.kind, units) <= DecodeProtocol::kBaseMs) return;
    Message m;
    m.kind = Kind::Promise;
    m.id = request.id;
    m.bytes = units;
    send(m);
}

Message DecodeServer::answer(const Message& request, int file, int* result) {
    Message a;
    a.kind = Kind::Answer;
    a.id = request.id;
    a.code = quint32(DecodeProtocol::Status::Unreadable);
    MappedFile mapped(file);
    if (!mapped.isValid()) return a;
    const auto promised = [this, &request](quint64 units) { promise(request, units); };
    std::optional<SharedResult> shared;
    switch (request.kind) {
    case Kind::Picture: {
        const auto canvas = [&shared](const QSize& size, QImage::Format format) {
            const int depth = QImage::toPixelFormat(format).bitsPerPixel();
            const std::size_t stride =
                (std::size_t(size.width()) * std::size_t(depth) / 8 + 3) & ~std::size_t(3);
            shared = SharedResult::make(stride * std::size_t(size.height()));
            return shared ? shared->image(size, format) : QImage();
        };
        const QImage img = PictureDecoding::inTransportFormat(
            PictureDecoding::decode(mapped.bytes(), QSize(request.width, request.height),
                                    QColor::fromRgba(request.background), canvas, promised));
        if (img.isNull() || sharePixels(img, shared, a) != 0) return a;
        break;
    }
    case Kind::Frame: {
        std::optional<FrameDecoding::Frame> f = m_frames.frame(std::move(mapped), request.frame, promised);
        if (!f) return a;
        const QImage img = PictureDecoding::inTransportFormat(f->image);
        if (img.isNull() || sharePixels(img, shared, a) != 0) return a;
        a.frame = request.frame;
        a.delayMs = f->delayMs;
        a.loopCount = f->loopCount;
        a.lastFrame = f->last ? 1 : 0;
        break;
    }
    case Kind::Wave: {
        const WaveDecoding::Device device{request.frequency, request.channels, quint16(request.sampleFormat)};
        const auto output = [&shared](std::size_t bytes) -> unsigned char* {
            shared = SharedResult::make(bytes);
            return shared ? shared->data() : nullptr;
        };
        const std::size_t bytes = WaveDecoding::decode(mapped.bytes(), device, output, promised);
        if (bytes == 0 || !shared) return a;
        a.bytes = bytes;
        break;
    }
    default:
        return a;
    }
    *result = shared->seal(std::size_t(a.bytes));
    if (*result >= 0) a.code = quint32(DecodeProtocol::Status::Decoded);
    return a;
}

#include "platform/decode/DecodeServer.h"

#include "platform/DecodeSocket.h"
#include "platform/decode/MappedFile.h"
#include "platform/decode/PictureDecoding.h"
#include "platform/decode/SharedResult.h"
#include "platform/decode/WaveDecoding.h"

#include <chrono>
#include <cstring>
#include <optional>
#include <poll.h>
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
    switch (DecodeSocket::receive(socket, r.message, r.fd, true)) {
    case DecodeSocket::Got::Message:
        break;
    case DecodeSocket::Got::Broken:
        r.message.kind = Kind::Ready; // answered as no request: unreadable
        break;
    default:
        return std::nullopt; // the program closed its end, or is gone
    }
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
    return DecodeSocket::send(m_socket, message, fd);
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

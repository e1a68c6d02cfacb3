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
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using DecodeProtocol::Kind;
using DecodeProtocol::Message;
using DecodeProtocol::Place;

namespace {

// Where one request's result goes: the arena when it fits, else memory of its own that
// is sealed before it is handed over.
class Result {
public:
    Result(unsigned char* arena, std::size_t arenaBytes) : m_arena(arena), m_arenaBytes(arenaBytes) {}

    // Room for `bytes`, or null.
    unsigned char* room(std::size_t bytes) {
        if (bytes == 0) return nullptr;
        if (m_arena && bytes <= m_arenaBytes) {
            m_own.reset();
            return m_arena;
        }
        m_own = SharedResult::make(bytes);
        return m_own ? m_own->data() : nullptr;
    }

    // An image over room of the size and format, for a decoder to paint into; null when
    // there is none.
    QImage canvas(const QSize& size, QImage::Format format) {
        const int depth = QImage::toPixelFormat(format).bitsPerPixel();
        if (size.isEmpty() || depth % 8 != 0) return {};
        const std::size_t stride = (std::size_t(size.width()) * std::size_t(depth) / 8 + 3) & ~std::size_t(3);
        unsigned char* at = room(stride * std::size_t(size.height()));
        return at ? QImage(at, size.width(), size.height(), qsizetype(stride), format) : QImage();
    }

    // The picture's pixels in the room, where a decoder of its own made them elsewhere.
    bool holdPixels(const QImage& img, Message& out) {
        const std::size_t bytes = std::size_t(img.bytesPerLine()) * std::size_t(img.height());
        if (!lies(img.constBits(), bytes)) {
            unsigned char* at = room(bytes);
            if (!at) return false;
            std::memcpy(at, img.constBits(), bytes);
        }
        out.width = img.width();
        out.height = img.height();
        out.bytesPerLine = int(img.bytesPerLine());
        out.imageFormat = quint32(img.format());
        out.bytes = bytes;
        return true;
    }

    // Says where the answer's `bytes` lie; the descriptor of memory of its own (the
    // caller sends and closes it), or -1 in the arena. False when it cannot be handed.
    bool hand(Message& out, int* fd) {
        if (!m_own) {
            out.place = quint32(Place::Arena);
            return m_arena != nullptr;
        }
        out.place = quint32(Place::Memory);
        *fd = m_own->seal(std::size_t(out.bytes));
        return *fd >= 0;
    }

private:
    bool lies(const unsigned char* bits, std::size_t bytes) const {
        if (!bits) return false;
        if (m_own) return bits == m_own->data() && bytes <= m_own->size();
        return m_arena && bits == m_arena && bytes <= m_arenaBytes;
    }

    unsigned char* m_arena;
    std::size_t m_arenaBytes;
    std::optional<SharedResult> m_own;
};

} // namespace

DecodeServer::DecodeServer(int socket, int arena, std::uint32_t confined)
    : m_socket(socket), m_confined(confined) {
    struct stat st {};
    if (arena < 0 || ::fstat(arena, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return;
    void* p = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, arena, 0);
    if (p == MAP_FAILED) return;
    m_arena = static_cast<unsigned char*>(p);
    m_arenaBytes = std::size_t(st.st_size);
}

DecodeServer::~DecodeServer() {
    if (m_arena) ::munmap(m_arena, m_arenaBytes);
}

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
    ready.confined = m_confined;
    if (!send(ready)) return;
    for (;;) {
        std::optional<Received> r = receive(m_socket);
        if (!r) return;
        Message taken;
        taken.kind = Kind::Taken;
        taken.id = r->message.id;
        int result = -1;
        Message a;
        if (send(taken)) a = answer(r->message, r->fd, &result);
        if (r->fd >= 0) ::close(r->fd);
        const bool sent = a.kind == Kind::Answer && send(a, result);
        if (result >= 0) ::close(result);
        if (!sent) return;
    }
}

bool DecodeServer::send(const Message& message, int fd) {
    return DecodeSocket::send(m_socket, message, fd);
}

Message DecodeServer::answer(const Message& request, int file, int* result) {
    Message a;
    a.kind = Kind::Answer;
    a.id = request.id;
    a.code = quint32(DecodeProtocol::Status::Unreadable);
    MappedFile mapped(file);
    if (!mapped.isValid()) return a;
    Result room(m_arena, m_arenaBytes);
    switch (request.kind) {
    case Kind::Picture: {
        const PictureDecoding::Ask ask{QSize(request.width, request.height),
                                       QColor::fromRgba(request.background), request.box != 0};
        const QImage img = PictureDecoding::inTransportFormat(
            PictureDecoding::decode(mapped.bytes(), ask, [&room](const QSize& size, QImage::Format format) {
                return room.canvas(size, format);
            }));
        if (img.isNull() || !room.holdPixels(img, a)) return a;
        break;
    }
    case Kind::Frame: {
        std::optional<FrameDecoding::Frame> f = m_frames.frame(std::move(mapped), request.frame);
        if (!f) return a;
        const QImage img = PictureDecoding::inTransportFormat(f->image);
        if (img.isNull() || !room.holdPixels(img, a)) return a;
        a.frame = request.frame;
        a.delayMs = f->delayMs;
        a.loopCount = f->loopCount;
        a.lastFrame = f->last ? 1 : 0;
        break;
    }
    case Kind::Wave: {
        const WaveDecoding::Device device{request.frequency, request.channels, quint16(request.sampleFormat)};
        const std::size_t bytes =
            WaveDecoding::decode(mapped.bytes(), device, [&room](std::size_t n) { return room.room(n); });
        if (bytes == 0) return a;
        a.bytes = bytes;
        break;
    }
    default:
        return a;
    }
    if (room.hand(a, result)) a.code = quint32(DecodeProtocol::Status::Decoded);
    return a;
}

#include "platform/decode/DecodeServer.h"

#include "platform/DecodeSocket.h"
#include "platform/decode/MappedFile.h"
#include "platform/decode/Metafile.h"
#include "platform/decode/PictureDecoding.h"
#include "platform/decode/SpriteKey.h"
#include "platform/decode/WaveDecoding.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using DecodeProtocol::Kind;
using DecodeProtocol::Message;
using DecodeProtocol::Place;

namespace {

// Where one request's result goes: the arena when it fits, else a room the program makes
// for it when asked. One room at most a request: the program takes no second ask.
class Result {
public:
    Result(int socket, quint64 id, unsigned char* arena, std::size_t arenaBytes)
        : m_socket(socket), m_id(id), m_arena(arena), m_arenaBytes(arenaBytes) {}
    ~Result() { letGo(); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    // Room for `bytes`, or null.
    unsigned char* room(std::size_t bytes) {
        if (bytes == 0) return nullptr;
        if (m_arena && bytes <= m_arenaBytes && !m_room) return m_arena;
        // The room is exactly the result: the program takes no answer smaller than it.
        if (m_room) return bytes == m_roomBytes ? m_room : nullptr;
        if (m_asked) return nullptr;
        m_asked = true;
        Message ask;
        ask.kind = Kind::Room;
        ask.id = m_id;
        ask.bytes = bytes;
        if (!DecodeSocket::send(m_socket, ask)) return nullptr;
        std::optional<DecodeServer::Received> given = DecodeServer::receive(m_socket);
        if (!given) return nullptr;
        const int fd = given->fd;
        if (given->message.kind != Kind::RoomGiven || given->message.id != m_id ||
            given->message.bytes < bytes || fd < 0) {
            if (fd >= 0) ::close(fd);
            return nullptr;
        }
        // Every byte of it is written: its pages are made in one go, not one fault at a time.
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
        ::close(fd);
        if (p == MAP_FAILED) return nullptr;
        m_room = static_cast<unsigned char*>(p);
        m_roomBytes = bytes;
        return m_room;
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

    // Says where the answer's bytes lie. The room is let go of first: the program seals
    // it against change, which it cannot while the decoder could still write it.
    void hand(Message& out) {
        out.place = quint32(m_room ? Place::Room : Place::Arena);
        letGo();
    }

private:
    bool lies(const unsigned char* bits, std::size_t bytes) const {
        if (!bits) return false;
        if (m_room) return bits == m_room && bytes <= m_roomBytes;
        return m_arena && bits == m_arena && bytes <= m_arenaBytes;
    }
    void letGo() {
        if (m_room) ::munmap(m_room, m_roomBytes);
        m_room = nullptr;
    }

    int m_socket;
    quint64 m_id;
    unsigned char* m_arena;
    std::size_t m_arenaBytes;
    bool m_asked = false;
    unsigned char* m_room = nullptr;
    std::size_t m_roomBytes = 0;
};

// What the decoder tells of the file as it takes it.
quint32 found(const Message& request, QByteArrayView file) {
    const QByteArray head = QByteArray::fromRawData(file.data(), std::min<qsizetype>(file.size(), 64));
    return request.kind == Kind::Picture && Metafile::looksLike(head)
               ? quint32(DecodeProtocol::Found::DrawnAtSize)
               : 0;
}

// An answer without a result, saying why (for the program's log): another kind of file,
// which; or too large, as large as it was found to be.
Message refused(Message a, const PictureDecoding::Refusal& why) {
    a.code = quint32(why.status);
    if (why.status == DecodeProtocol::Status::OtherKind) a.what = quint32(why.kind);
    if (why.status == DecodeProtocol::Status::TooLarge) {
        a.width = why.found.width();
        a.height = why.found.height();
    }
    return a;
}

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
    // The decoder sleeps until a request comes. (Awake a while after each answer, it
    // would catch a board's next request a little sooner, at the price of a processor
    // kept busy for nothing after every single picture.)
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
        const Message a = answer(r->message, r->fd);
        if (r->fd >= 0) ::close(r->fd);
        if (a.kind != Kind::Answer || !send(a)) return;
    }
}

bool DecodeServer::send(const Message& message, int fd) {
    return DecodeSocket::send(m_socket, message, fd);
}

Message DecodeServer::answer(const Message& request, int file) {
    Message a;
    a.kind = Kind::Answer;
    a.id = request.id;
    a.code = quint32(DecodeProtocol::Status::Unreadable);
    // Taken before a byte of the file is read: a read that stalls (a network share) is
    // then this request's, not a decoder that does not listen.
    Message taken;
    taken.kind = Kind::Taken;
    taken.id = request.id;
    if (!send(taken)) {
        a.kind = Kind::Ready; // the program is gone: no answer
        return a;
    }
    MappedFile mapped(file);
    Message what;
    what.kind = Kind::Found;
    what.id = request.id;
    what.code = found(request, mapped.bytes());
    if (!send(what)) {
        a.kind = Kind::Ready;
        return a;
    }
    if (!mapped.isValid()) return a;
    Result room(m_socket, request.id, m_arena, m_arenaBytes);
    switch (request.kind) {
    case Kind::Picture: {
        const PictureDecoding::Ask ask{QSize(request.width, request.height),
                                       QColor::fromRgba(request.background), request.box != 0};
        const PictureDecoding::Decoded decoded = SpriteKey::decode(
            mapped.bytes(), ask, DecodeProtocol::Finish(request.finish),
            [&room](const QSize& size, QImage::Format format) { return room.canvas(size, format); });
        const QImage img = PictureDecoding::handedOver(decoded.image);
        if (img.isNull()) return refused(a, decoded.why);
        if (!room.holdPixels(img, a)) return a;
        break;
    }
    case Kind::Frame: {
        const FrameDecoding::Frame f = m_frames.frame(std::move(mapped), request.frame);
        const QImage img = PictureDecoding::handedOver(f.image);
        if (img.isNull()) return refused(a, f.why);
        if (!room.holdPixels(img, a)) return a;
        a.frame = request.frame;
        a.delayMs = f.delayMs;
        a.loopCount = f.loopCount;
        a.lastFrame = f.last ? 1 : 0;
        break;
    }
    case Kind::Wave: {
        const WaveDecoding::Device device{request.frequency, request.channels, quint16(request.sampleFormat)};
        WaveDecoding::Outcome outcome = WaveDecoding::Outcome::Unreadable;
        const std::size_t bytes = WaveDecoding::decode(
            mapped.bytes(), device, [&room](std::size_t n) { return room.room(n); }, &outcome);
        if (bytes == 0) {
            // Silent for its size or its coding: the program tells the teacher which.
            if (outcome == WaveDecoding::Outcome::TooLarge) {
                a.code = quint32(DecodeProtocol::Status::TooLarge);
            } else if (outcome == WaveDecoding::Outcome::OtherKind) {
                a.code = quint32(DecodeProtocol::Status::OtherKind);
                a.what = quint32(DecodeProtocol::FileKind::Unknown);
            }
            return a;
        }
        a.bytes = bytes;
        break;
    }
    default:
        return a;
    }
    room.hand(a);
    a.code = quint32(DecodeProtocol::Status::Decoded);
    return a;
}

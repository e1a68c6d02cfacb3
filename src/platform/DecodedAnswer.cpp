#include "platform/DecodedAnswer.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

using DecodeProtocol::Message;
using DecodeProtocol::Place;

namespace {

struct Located {
    const unsigned char* data = nullptr;
    bool inArena = false;
};

// Where the answer's bytes lie, checked: in the arena, or in the room made for them,
// sealed and mapped (the mapping is the caller's). Null when neither.
Located locate(const Message& answer, DecodedAnswer::Room* room, const DecodedAnswer::Arena& arena,
               std::uint64_t most) {
    if (answer.bytes == 0 || answer.bytes > most) return {};
    if (answer.place == std::uint32_t(Place::Arena)) {
        if (!arena.data || answer.bytes > arena.bytes) return {};
        return {arena.data, true};
    }
    if (answer.place != std::uint32_t(Place::Room) || !room) return {};
    return {room->take(answer.bytes), false};
}

struct Mapping {
    void* at;
    std::size_t bytes;
};

// Lets go of a result's memory beside the thread that dropped it: unmapping takes as long
// as the result is large (some milliseconds for the largest picture), and the last to drop
// a picture is the window thread.
// (A thread of its own, which may outlive everything else at the program's end; where none
// can be had, it is let go of where it is dropped.)
void release(void* at, std::size_t bytes) {
    if (bytes >= DecodeProtocol::kArenaBytes) {
        try {
            std::thread([at, bytes] { ::munmap(at, bytes); }).detach();
            return;
        } catch (const std::system_error&) {
        }
    }
    ::munmap(at, bytes);
}

void unmapImage(void* info) {
    auto* m = static_cast<Mapping*>(info);
    release(m->at, m->bytes);
    delete m;
}

bool decoded(const Message& answer) {
    return answer.magic == DecodeProtocol::kMagic && answer.kind == DecodeProtocol::Kind::Answer &&
           answer.code == std::uint32_t(DecodeProtocol::Status::Decoded);
}

} // namespace

namespace DecodedAnswer {

std::unique_ptr<Room> Room::make(std::uint64_t bytes) {
    if (bytes == 0 || bytes > std::max(DecodeProtocol::kMostPictureBytes, DecodeProtocol::kMostWaveBytes))
        return nullptr;
    const int fd = ::memfd_create("ovanta-room", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return nullptr;
    // Its size is the program's, exactly the result's: the decoder can neither take more
    // memory through it nor pull pages away from under the program.
    if (::ftruncate(fd, off_t(bytes)) != 0 || ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<Room>(new Room(fd, bytes));
}

Room::~Room() {
    if (m_fd >= 0) ::close(m_fd);
}

const unsigned char* Room::take(std::uint64_t used) {
    if (m_fd < 0 || used == 0 || used > m_bytes) return nullptr;
    // The write seal is refused while any writable view of the memory is left, the
    // decoder's included: a decoder that kept one could change the picture under the
    // program. Once sealed, nobody can.
    struct stat st {};
    if (::fcntl(m_fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SEAL) != 0 || ::fstat(m_fd, &st) != 0 ||
        std::uint64_t(st.st_size) < used)
        return nullptr;
    // Mapped, not read: its pages are the decoder's, already made; they come into view as
    // the picture is painted.
    void* p = ::mmap(nullptr, std::size_t(used), PROT_READ, MAP_SHARED, m_fd, 0);
    ::close(m_fd);
    m_fd = -1;
    return p == MAP_FAILED ? nullptr : static_cast<const unsigned char*>(p);
}

Samples::~Samples() {
    if (m_mapped) release(const_cast<unsigned char*>(m_data), m_size);
}

std::uint64_t mostPictureBytes(const QSize& size) {
    if (size.isEmpty()) return DecodeProtocol::kMostPictureBytes;
    return std::min<std::uint64_t>(DecodeProtocol::kMostPictureBytes,
                                   std::uint64_t(size.width()) * std::uint64_t(size.height()) * 4);
}

QImage picture(const Message& answer, Room* room, const Arena& arena, const QSize& size) {
    const auto format = QImage::Format(answer.imageFormat);
    const std::uint64_t pixel = answer.imageFormat < QImage::NImageFormats
                                    ? std::uint64_t(DecodeProtocol::transportBytesPerPixel(format))
                                    : 0;
    const bool fits = decoded(answer) && pixel > 0 && answer.width > 0 && answer.height > 0 &&
                      answer.bytesPerLine > 0 && answer.bytesPerLine % 4 == 0 &&
                      std::uint64_t(answer.bytesPerLine) >= std::uint64_t(answer.width) * pixel &&
                      std::uint64_t(answer.bytesPerLine) * std::uint64_t(answer.height) == answer.bytes &&
                      (size.isEmpty() || QSize(answer.width, answer.height) == size);
    if (!fits) return {};
    const Located at = locate(answer, room, arena, mostPictureBytes(size));
    if (!at.data) return {};
    if (at.inArena) {
        // Copied out row by row into pixels of the program's own: a small picture.
        QImage own(answer.width, answer.height, format);
        if (own.isNull()) return {};
        const std::size_t row = std::size_t(answer.width) * std::size_t(pixel);
        for (int y = 0; y < answer.height; ++y)
            std::memcpy(own.scanLine(y), at.data + std::size_t(answer.bytesPerLine) * std::size_t(y), row);
        return own;
    }
    auto* mapping = new Mapping{const_cast<unsigned char*>(at.data), std::size_t(answer.bytes)};
    return QImage(at.data, answer.width, answer.height, answer.bytesPerLine, format, unmapImage, mapping);
}

std::shared_ptr<const Samples> samples(const Message& answer, Room* room, std::size_t frameBytes,
                                       const Arena& arena) {
    if (!decoded(answer) || frameBytes == 0 || answer.bytes % frameBytes != 0) return nullptr;
    const Located at = locate(answer, room, arena, DecodeProtocol::kMostWaveBytes);
    if (!at.data) return nullptr;
    const std::size_t bytes = std::size_t(answer.bytes);
    if (at.inArena) {
        std::unique_ptr<unsigned char[]> own(new (std::nothrow) unsigned char[bytes]);
        if (!own) return nullptr;
        std::memcpy(own.get(), at.data, bytes);
        return std::make_shared<const Samples>(std::move(own), bytes);
    }
    return std::make_shared<const Samples>(at.data, bytes);
}

} // namespace DecodedAnswer

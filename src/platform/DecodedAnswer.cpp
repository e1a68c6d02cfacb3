#include "platform/DecodedAnswer.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using DecodeProtocol::Message;
using DecodeProtocol::Place;

namespace {

// The seals that make the memory safe to use where it lies.
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

// Whether the memory carries every seal. A descriptor of anything but shared memory (a
// file the decoder could still cut short) carries none: the system refuses the question.
bool sealed(int memory) {
    const int seals = ::fcntl(memory, F_GET_SEALS);
    return seals >= 0 && (seals & kSeals) == kSeals;
}

// The first `bytes` of the memory, mapped for reading; null when the memory is not sealed
// or holds fewer bytes. The descriptor is closed either way: the mapping keeps the memory.
const unsigned char* mapSealed(int memory, std::uint64_t bytes, std::uint64_t most) {
    const unsigned char* mapped = nullptr;
    struct stat st {};
    if (memory >= 0 && bytes > 0 && bytes <= most && sealed(memory) && ::fstat(memory, &st) == 0 &&
        S_ISREG(st.st_mode) && st.st_size >= 0 && std::uint64_t(st.st_size) >= bytes) {
        // Every pixel or sample is read: the pages are mapped in one go.
        void* p = ::mmap(nullptr, std::size_t(bytes), PROT_READ, MAP_SHARED | MAP_POPULATE, memory, 0);
        if (p != MAP_FAILED) mapped = static_cast<const unsigned char*>(p);
    }
    if (memory >= 0) ::close(memory);
    return mapped;
}

// Where the answer's bytes lie, checked: in the arena (and no memory came with it), or in
// sealed memory of their own, mapped. Null when neither.
struct Located {
    const unsigned char* data = nullptr;
    bool inArena = false;
};
Located locate(const Message& answer, int memory, const DecodedAnswer::Arena& arena, std::uint64_t most) {
    if (answer.place == std::uint32_t(Place::Arena)) {
        if (memory >= 0) {
            ::close(memory);
            return {};
        }
        if (!arena.data || answer.bytes == 0 || answer.bytes > arena.bytes || answer.bytes > most) return {};
        return {arena.data, true};
    }
    if (answer.place != std::uint32_t(Place::Memory)) {
        if (memory >= 0) ::close(memory);
        return {};
    }
    return {mapSealed(memory, answer.bytes, most), false};
}

struct Mapping {
    void* at;
    std::size_t bytes;
};

void unmapImage(void* info) {
    auto* m = static_cast<Mapping*>(info);
    ::munmap(m->at, m->bytes);
    delete m;
}

bool decoded(const Message& answer) {
    return answer.magic == DecodeProtocol::kMagic && answer.kind == DecodeProtocol::Kind::Answer &&
           answer.code == std::uint32_t(DecodeProtocol::Status::Decoded);
}

} // namespace

namespace DecodedAnswer {

Samples::~Samples() {
    if (m_mapped) ::munmap(const_cast<unsigned char*>(m_data), m_size);
}

QImage picture(const Message& answer, int memory, const Arena& arena) {
    const auto format = QImage::Format(answer.imageFormat);
    const std::uint64_t pixel = answer.imageFormat < QImage::NImageFormats
                                    ? std::uint64_t(DecodeProtocol::transportBytesPerPixel(format))
                                    : 0;
    const bool fits = decoded(answer) && pixel > 0 && answer.width > 0 && answer.height > 0 &&
                      answer.bytesPerLine > 0 && answer.bytesPerLine % 4 == 0 &&
                      std::uint64_t(answer.bytesPerLine) >= std::uint64_t(answer.width) * pixel &&
                      std::uint64_t(answer.bytesPerLine) * std::uint64_t(answer.height) <= answer.bytes;
    if (!fits) {
        if (memory >= 0) ::close(memory);
        return {};
    }
    const Located at = locate(answer, memory, arena, DecodeProtocol::kMostPictureBytes);
    if (!at.data) return {};
    if (at.inArena) {
        // Copied out row by row into pixels of the program's own.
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

std::shared_ptr<const Samples> samples(const Message& answer, int memory, std::size_t frameBytes,
                                       const Arena& arena) {
    if (!decoded(answer) || frameBytes == 0 || answer.bytes % frameBytes != 0) {
        if (memory >= 0) ::close(memory);
        return nullptr;
    }
    const Located at = locate(answer, memory, arena, DecodeProtocol::kMostWaveBytes);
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

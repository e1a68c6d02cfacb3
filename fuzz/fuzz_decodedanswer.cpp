// What the decoder process answers, as the program takes it (DecodedAnswer): any answer,
// with any memory, in the arena or in memory of its own. Whatever is taken lies wholly
// within the arena or within the memory it came with, and is their own bytes: taken from
// the arena it is copied out (the decoder writes its next result there), taken from
// memory of its own it came sealed against change. A descriptor that came is closed
// either way.
//
// The input: the answer's message (its bytes as they travel), two bytes that say what came
// with it, then the bytes of the arena or of the memory. The first: bits 0-3 the seals the
// memory carries (shrink, grow, write, no more seals); bit 4, a file of the file system in
// its place, which the decoder could cut short; bit 5, a wave was asked for, not a
// picture; bits 6-7, the wave's frames are 1, 2, 4 or 8 bytes. The second: bit 0, the
// bytes are the arena's (else there is no arena); bit 1, memory holding them came with the
// answer.

#include "FuzzSupport.h"
#include "platform/DecodedAnswer.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using DecodeProtocol::Message;

namespace {

constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

// Memory holding `length` bytes of `content`, with the seals given, or a file that does.
int memoryOf(const std::uint8_t* content, std::size_t length, int seals, bool file) {
    int fd;
    if (file) {
        // A file without a name beside the fuzzer's files, on a disk: no shared memory.
        static const int unnamed =
            ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR, 0600);
        if (unnamed < 0 || ::ftruncate(unnamed, 0) != 0)
            Fuzz::fail("a file for the memory", __FILE__, __LINE__);
        fd = ::fcntl(unnamed, F_DUPFD_CLOEXEC, 0);
    } else {
        fd = ::memfd_create("ovanta-decoded", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    }
    if (fd < 0 || ::pwrite(fd, content, length, 0) != ssize_t(length))
        Fuzz::fail("memory for the answer", __FILE__, __LINE__);
    if (!file && seals) ::fcntl(fd, F_ADD_SEALS, seals);
    return fd;
}

bool closed(int fd) {
    return ::fcntl(fd, F_GETFD) < 0;
}

// Whether `bytes` at `copy` lie wholly outside the arena.
bool outside(const void* copy, std::size_t bytes, const DecodedAnswer::Arena& arena) {
    const auto* at = static_cast<const unsigned char*>(copy);
    return at + bytes <= arena.data || at >= arena.data + arena.bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(Message) + 2) return 0;
    Message answer;
    std::memcpy(&answer, data, sizeof answer);
    const std::uint8_t how = data[sizeof answer];
    const std::uint8_t where = data[sizeof answer + 1];
    const std::uint8_t* content = data + sizeof answer + 2;
    const std::size_t length = size - sizeof answer - 2;
    const int seals = (how & 1 ? F_SEAL_SHRINK : 0) | (how & 2 ? F_SEAL_GROW : 0) |
                      (how & 4 ? F_SEAL_WRITE : 0) | (how & 8 ? F_SEAL_SEAL : 0);
    const bool file = how & 16;
    const bool inArena = answer.place == std::uint32_t(DecodeProtocol::Place::Arena);
    const DecodedAnswer::Arena arena =
        where & 1 ? DecodedAnswer::Arena{content, length} : DecodedAnswer::Arena{};
    const int memory = where & 2 ? memoryOf(content, length, seals, file) : -1;
    // What a result may be taken from: the arena with nothing besides, or sealed memory.
    const bool fromArena = inArena && arena.data && memory < 0;
    const bool fromMemory = !inArena && memory >= 0 && !file && (seals & kSeals) == kSeals;

    if (how & 32) {
        const std::size_t frameBytes = std::size_t(1) << ((how >> 6) & 3);
        const std::shared_ptr<const DecodedAnswer::Samples> samples =
            DecodedAnswer::samples(answer, memory, frameBytes, arena);
        FUZZ_CHECK(memory < 0 || closed(memory));
        if (!samples) return 0;
        FUZZ_CHECK(fromArena || fromMemory);
        FUZZ_CHECK(samples->size() > 0 && samples->size() <= length);
        FUZZ_CHECK(samples->size() <= DecodeProtocol::kMostWaveBytes && samples->size() % frameBytes == 0);
        FUZZ_CHECK(!fromArena || outside(samples->data(), samples->size(), arena));
        // Every sample read.
        FUZZ_CHECK(std::memcmp(samples->data(), content, samples->size()) == 0);
        return 0;
    }
    const QImage picture = DecodedAnswer::picture(answer, memory, arena);
    FUZZ_CHECK(memory < 0 || closed(memory));
    if (picture.isNull()) return 0;
    FUZZ_CHECK(fromArena || fromMemory);
    FUZZ_CHECK(picture.depth() % 8 == 0);
    const std::size_t line = std::size_t(answer.bytesPerLine);
    const std::size_t row = std::size_t(picture.width()) * std::size_t(picture.depth() / 8);
    FUZZ_CHECK(row <= line && line * std::size_t(picture.height() - 1) + row <= length);
    FUZZ_CHECK(line * std::size_t(picture.height()) <= DecodeProtocol::kMostPictureBytes);
    FUZZ_CHECK(!fromArena || outside(picture.constBits(), std::size_t(picture.sizeInBytes()), arena));
    // Every row read, to its last pixel.
    for (int y = 0; y < picture.height(); ++y)
        FUZZ_CHECK(std::memcmp(picture.constScanLine(y), content + line * std::size_t(y), row) == 0);
    return 0;
}

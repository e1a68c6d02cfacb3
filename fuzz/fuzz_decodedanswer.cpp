// What the decoder process answers, as the program takes it (DecodedAnswer): any answer,
// in the arena or in a room the program made, whatever the decoder did with the room.
// Whatever is taken lies wholly within the arena or the room, is their own bytes, and is
// what was asked: taken from the arena it is copied out (the decoder writes its next
// result there); taken from a room, the room was sealed against change first, which a
// decoder that still holds a writable view of it, or sealed it against the program, makes
// fail. An answer without a result is told in the log as one line naming the file.
//
// The input: the answer's message (its bytes as they travel), two bytes that say what came
// with it, then the bytes of the arena or the room. The first: bit 0, a room was made (of
// the bytes' length); bit 1, the decoder kept a writable view of it; bit 2, the decoder
// sealed it against any more seals; bit 3, a wave was asked for, not a picture; bits 4-5,
// the wave's frames are 1, 2, 4 or 8 bytes; bit 6, the picture was asked at 4 x 4 pixels
// (a box). The second: bit 0, the bytes are the arena's (else there is no arena).

#include "FuzzSupport.h"
#include "platform/DecodeRefusal.h"
#include "platform/DecodedAnswer.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using DecodeProtocol::Message;

namespace {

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
    const QString logged =
        DecodeRefusal::sentence(QStringLiteral("Kat.bmp"),
                                how & 8 ? DecodeProtocol::Kind::Wave : DecodeProtocol::Kind::Picture, answer);
    FUZZ_CHECK(logged.isEmpty() == (answer.code == std::uint32_t(DecodeProtocol::Status::Decoded)));
    FUZZ_CHECK(logged.isEmpty() ||
               (logged.startsWith(QStringLiteral("Kat.bmp ")) && !logged.contains(QLatin1Char('\n'))));
    const std::size_t length = size - sizeof answer - 2;
    const bool inArena = answer.place == std::uint32_t(DecodeProtocol::Place::Arena);
    const DecodedAnswer::Arena arena =
        where & 1 ? DecodedAnswer::Arena{content, length} : DecodedAnswer::Arena{};

    // The room as the program made it, written by the decoder.
    std::unique_ptr<DecodedAnswer::Room> room = how & 1 && length > 0 ? DecodedAnswer::Room::make(length) : nullptr;
    QByteArray roomBytes;
    void* kept = MAP_FAILED;
    if (room) {
        roomBytes = QByteArray(reinterpret_cast<const char*>(content), qsizetype(length));
        roomBytes.resize(qsizetype(room->bytes()), '\0');
        if (::pwrite(room->descriptor(), content, length, 0) != ssize_t(length))
            Fuzz::fail("writing the room", __FILE__, __LINE__);
        if (how & 2)
            kept = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, room->descriptor(), 0);
        if (how & 4) ::fcntl(room->descriptor(), F_ADD_SEALS, F_SEAL_SEAL);
    }
    // What a result may be taken from: the arena, or a room sealed by the program.
    const bool fromArena = inArena && arena.data;
    const bool fromRoom = !inArena && room && !(how & 6);
    const auto lies = [&](const unsigned char* at, std::size_t offset, std::size_t bytes) {
        const QByteArray& memory = fromArena ? QByteArray::fromRawData(reinterpret_cast<const char*>(content),
                                                                        qsizetype(length))
                                             : roomBytes;
        return offset + bytes <= std::size_t(memory.size()) &&
               std::memcmp(at, memory.constData() + offset, bytes) == 0;
    };

    if (how & 8) {
        const std::size_t frameBytes = std::size_t(1) << ((how >> 4) & 3);
        const std::shared_ptr<const DecodedAnswer::Samples> samples =
            DecodedAnswer::samples(answer, room.get(), frameBytes, arena);
        if (kept != MAP_FAILED) ::munmap(kept, length);
        if (!samples) return 0;
        FUZZ_CHECK(fromArena || fromRoom);
        FUZZ_CHECK(samples->size() > 0 && samples->size() <= DecodeProtocol::kMostWaveBytes);
        FUZZ_CHECK(samples->size() % frameBytes == 0);
        FUZZ_CHECK(!fromArena || outside(samples->data(), samples->size(), arena));
        // Every sample read.
        FUZZ_CHECK(lies(samples->data(), 0, samples->size()));
        return 0;
    }
    const QSize asked = how & 64 ? QSize(4, 4) : QSize();
    const QImage picture = DecodedAnswer::picture(answer, room.get(), arena, asked);
    if (kept != MAP_FAILED) ::munmap(kept, length);
    if (picture.isNull()) return 0;
    FUZZ_CHECK(fromArena || fromRoom);
    FUZZ_CHECK(asked.isEmpty() || picture.size() == asked);
    FUZZ_CHECK(picture.depth() % 8 == 0);
    const std::size_t line = std::size_t(answer.bytesPerLine);
    const std::size_t row = std::size_t(picture.width()) * std::size_t(picture.depth() / 8);
    FUZZ_CHECK(row <= line && line * std::size_t(picture.height()) <= DecodeProtocol::kMostPictureBytes);
    FUZZ_CHECK(!fromArena || outside(picture.constBits(), std::size_t(picture.sizeInBytes()), arena));
    // Every row read, to its last pixel.
    for (int y = 0; y < picture.height(); ++y)
        FUZZ_CHECK(lies(picture.constScanLine(y), line * std::size_t(y), row));
    return 0;
}

#pragma once

#include "platform/DecodeProtocol.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>

// What a decoder process answered, taken into the program only once it is known to be
// what was asked and to fit the memory it came in. Nothing of the answer is trusted: its
// pixels' size, format and rows, or its samples' length, must lie within that memory and
// within what any picture or sound may take, and a picture asked for a box must be the
// box's size.
//  - A result in the arena (memory the program made and gave the decoder, which can
//    neither shrink nor grow) is small: it is copied out at once, as the decoder writes
//    its next result there. A decoder that scribbles on it meanwhile spoils only its own
//    pixels.
//  - A larger result comes in a room: memory the program made for it when the decoder
//    asked, which can neither shrink nor grow. The decoder must have let go of every
//    writable view of it before it answered: the program then seals it against any
//    change, and uses the pixels or samples where they lie, without a copy.
namespace DecodedAnswer {

// The arena as the program mapped it (read only).
struct Arena {
    const unsigned char* data = nullptr;
    std::size_t bytes = 0;
};

// Memory the program makes for one result larger than the arena.
class Room {
public:
    // Memory of exactly `bytes` that can neither shrink nor grow; null when the system
    // gives none.
    static std::unique_ptr<Room> make(std::uint64_t bytes);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // What is handed to the decoder.
    int descriptor() const { return m_fd; }
    std::uint64_t bytes() const { return m_bytes; }

    // Seals the memory against any change and maps its first `used` bytes for reading:
    // null when it cannot be sealed (the decoder still holds a writable view of it, or
    // sealed it against the program) or holds fewer bytes. The mapping is the caller's.
    const unsigned char* take(std::uint64_t used);

private:
    Room(int fd, std::uint64_t bytes) : m_fd(fd), m_bytes(bytes) {}
    int m_fd;
    std::uint64_t m_bytes;
};

// Samples of the device's format, in memory the program holds.
class Samples {
public:
    // A view of memory the program mapped, unmapped with it.
    Samples(const unsigned char* mapped, std::size_t size) : m_data(mapped), m_size(size), m_mapped(true) {}
    // Samples of the program's own.
    explicit Samples(std::unique_ptr<unsigned char[]> own, std::size_t size)
        : m_own(std::move(own)), m_data(m_own.get()), m_size(size) {}
    ~Samples();
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    std::unique_ptr<unsigned char[]> m_own;
    const unsigned char* m_data;
    std::size_t m_size;
    bool m_mapped = false;
};

// The most bytes a picture's result may hold: one of `size` (a box, or the size a metafile
// was drawn at) at four bytes a pixel, else the most any picture may take.
std::uint64_t mostPictureBytes(const QSize& size);

// The picture of an answer to a picture or frame request; a null image when the answer
// does not fit, or is not of `size` when one is given. `room` is the room made for it, if
// any (taken when the answer lies there).
QImage picture(const DecodeProtocol::Message& answer, Room* room, const Arena& arena, const QSize& size = {});

// The samples of an answer to a wave request, whole frames of `frameBytes`; nothing when
// the answer does not fit.
std::shared_ptr<const Samples> samples(const DecodeProtocol::Message& answer, Room* room,
                                       std::size_t frameBytes, const Arena& arena);

} // namespace DecodedAnswer

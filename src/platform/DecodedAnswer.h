#pragma once

#include "platform/DecodeProtocol.h"

#include <QImage>

#include <cstddef>
#include <memory>

// What a decoder process answered, taken into the program only once it is known to fit
// the memory it came in. Nothing of the answer is trusted: its pixels' size, format and
// rows, or its samples' length, must lie within that memory and within what any picture
// or sound may take.
//  - A result in the arena (memory the program made and gave the decoder, which can
//    neither shrink nor grow) is copied out at once: the decoder writes its next result
//    there. A decoder that scribbles on it meanwhile spoils only its own pixels.
//  - A result in memory of its own must come sealed (it can no longer shrink under the
//    program, which would end it, nor change) and at least as large as the answer says;
//    it is then used where it lies: the image or the samples are a read-only view of it.
namespace DecodedAnswer {

// The arena as the program mapped it (read only).
struct Arena {
    const unsigned char* data = nullptr;
    std::size_t bytes = 0;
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

// The picture of an answer to a picture or frame request; a null image when the answer
// does not fit. `memory` (the descriptor that came with the answer, or -1) is closed.
QImage picture(const DecodeProtocol::Message& answer, int memory, const Arena& arena);

// The samples of an answer to a wave request, whole frames of `frameBytes`; nothing when
// the answer does not fit. `memory` is closed.
std::shared_ptr<const Samples> samples(const DecodeProtocol::Message& answer, int memory,
                                       std::size_t frameBytes, const Arena& arena);

} // namespace DecodedAnswer

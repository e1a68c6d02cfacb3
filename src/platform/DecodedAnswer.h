#pragma once

#include "platform/DecodeProtocol.h"

#include <QImage>

#include <cstddef>
#include <memory>

// What the decoder process answered, taken into the program only once it is known to fit
// the memory it came with. Nothing of the answer is trusted: the memory must be sealed
// (it can no longer shrink under the program, which would end it, nor change), at least
// as large as the answer says, and the pixels' size, format and rows, or the samples'
// length, must lie within it and within what any picture or sound may take. The memory is
// then used where it lies: the image or the samples are a read-only view of it.
namespace DecodedAnswer {

// Samples of the device's format, in memory of the decoder's that the program mapped.
class Samples {
public:
    Samples(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}
    ~Samples();
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    const unsigned char* m_data;
    std::size_t m_size;
};

// The picture of an answer to a picture or frame request; a null image when the answer
// does not fit. `memory` (the descriptor that came with the answer, or -1) is closed.
QImage picture(const DecodeProtocol::Message& answer, int memory);

// The samples of an answer to a wave request, whole frames of `frameBytes`; nothing when
// the answer does not fit. `memory` is closed.
std::shared_ptr<const Samples> samples(const DecodeProtocol::Message& answer, int memory, std::size_t frameBytes);

} // namespace DecodedAnswer

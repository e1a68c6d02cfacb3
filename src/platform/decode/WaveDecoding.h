#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <functional>

// A wave file decoded and converted to the sound device's format, as the audio library's
// mixer would do it when it loads a sound: the same decoder, the same converter, so a
// sound sounds as it always did. The converter runs a part at a time (WaveConverter),
// straight into the result: the decoder holds the decoded sound and small buffers, not
// the many times larger buffer the mixer converts a slow sound in. Only the converted
// samples are kept, at their exact length: the whole frames of the device that the mixer
// plays.
namespace WaveDecoding {

struct Device {
    int frequency = 44100;
    int channels = 2;
    std::uint16_t format = 0; // SDL's sample format
};

// Memory for `bytes` of samples (the decoder process's shared memory), or null.
using Output = std::function<unsigned char*(std::size_t bytes)>;

// The bytes of samples written to the output; 0 when the file is no wave the library
// reads, holds no samples, or is larger converted than any sound may be.
std::size_t decode(QByteArrayView file, const Device& device, const Output& output);

} // namespace WaveDecoding

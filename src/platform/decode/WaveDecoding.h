#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <functional>

// A wave file decoded and converted to the sound device's format, as the audio library's
// mixer would do it when it loads a sound, to the bit: the same reading of the file, the
// same converter, so a sound sounds as it always did. The converter runs a part at a time
// (WaveConverter), straight into the result. Plain samples (PCM and floats in blocks of
// whole frames) are read where they lie in the file, a part at a time, 24-bit ones widened
// as the library widens them: the decoder holds small buffers and the result only,
// however long the sound. Every other coding, and any file whose layout is not plainly
// understood here (WaveHeader), is read by the library as the mixer reads it, whole, and
// then converted in parts. Only the converted samples are kept, at their exact length:
// the whole frames of the device that the mixer plays.
namespace WaveDecoding {

struct Device {
    int frequency = 44100;
    int channels = 2;
    std::uint16_t format = 0; // SDL's sample format
};

// Memory for `bytes` of samples (the decoder process's shared memory), or null.
using Output = std::function<unsigned char*(std::size_t bytes)>;

// Why a wave gave no samples.
enum class Outcome {
    Decoded,
    Unreadable, // damaged, cut short, holds no samples, or no memory for them
    OtherKind,  // coded in a way the library does not read, or no wave at all but a sound of another kind
    TooLarge,   // larger converted than any sound may be
};

// The bytes of samples written to the output; 0 when the file is no wave the library
// reads, holds no samples, or is larger converted than any sound may be (`outcome` says
// which).
std::size_t decode(QByteArrayView file, const Device& device, const Output& output,
                   Outcome* outcome = nullptr);

} // namespace WaveDecoding

#pragma once

#include <QImage>

#include <cstdint>

// What the program and its decoder process (ovanta-decode) say to each other over their
// socket. Each message is one record of a fixed size; a request carries the content
// file's descriptor (the program opens it), an answer the shared memory that holds what
// was decoded. Both ends are built from this one header, and the program checks every
// answer against the memory it comes with before it uses it (DecodedAnswer).
namespace DecodeProtocol {

constexpr std::uint32_t kMagic = 0x4F564443; // "OVDC"
constexpr std::uint32_t kVersion = 1;

enum class Kind : std::uint32_t {
    Ready = 1, // decoder: started and ready for the first request
    Picture,   // program: a picture (its first frame for an animation)
    Frame,     // program: one frame of an animation, composed on its whole screen
    Wave,      // program: a wave, converted to the device's format
    Promise,   // decoder: what the file's header promises (units), before it decodes
    Answer,    // decoder: the result, or that there is none
};

enum class Status : std::uint32_t { Decoded = 0, Unreadable = 1 };

struct Message {
    std::uint32_t magic = kMagic;
    Kind kind = Kind::Ready;
    std::uint64_t id = 0;
    // Ready: kVersion. Answer: Status.
    std::uint32_t code = 0;
    // Picture: the size a metafile is drawn at (0 x 0: its own) and its ground (ARGB).
    // Answer to a picture or frame: the pixels' size.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t background = 0;
    // Frame: which one. Answer to a frame: its delay, the animation's loops (as Qt's
    // readers count them: -1 for ever, 0 once more), whether it was the last.
    std::int32_t frame = 0;
    std::int32_t delayMs = 0;
    std::int32_t loopCount = 0;
    std::uint32_t lastFrame = 0;
    // Wave: the device's rate, channels and sample format (SDL's numbers).
    std::int32_t frequency = 0;
    std::int32_t channels = 0;
    std::uint32_t sampleFormat = 0;
    // Answer to a picture or frame: the bytes of a row and QImage's format number.
    std::int32_t bytesPerLine = 0;
    std::uint32_t imageFormat = 0;
    // Answer: the bytes of the shared memory that hold the result. Promise: the units.
    std::uint64_t bytes = 0;
};

// The bytes a pixel takes in each format a picture travels in; 0 for any other format
// (the decoder converts those first, the program takes none of them).
inline int transportBytesPerPixel(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return 4;
    case QImage::Format_RGB888:
        return 3;
    case QImage::Format_Grayscale8:
        return 1;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return 8;
    default:
        return 0;
    }
}

// No picture or frame is larger once decoded; a header that promises more gives none (a
// large JPEG is decoded at a fraction of its size instead).
constexpr std::uint64_t kMostPictureBytes = 48ull * 1024 * 1024;
// No wave takes more once converted for the device: about six minutes of CD sound.
constexpr std::uint64_t kMostWaveBytes = 64ull * 1024 * 1024;
// A JPEG of more pixels than this (two full HD screens) is decoded at a half, a quarter
// or an eighth of its size, the largest that fits: the screens show no more.
constexpr std::uint64_t kMostShownPixels = 1ull << 22;

// The processor time a request may take in the decoder, measured on the decoder's own
// clock: enough for what the file's header promises, at most 0.9 s, so that with the end
// of a decoder that crossed it the window thread is held no longer than a second. A
// loaded machine slows the decoder down but does not spend its time, so a valid file is
// never turned away for the load. Units: pixels for pictures and frames (each frame of an
// animation that must be passed over to reach one counts), bytes of the file and then of
// the converter's work for waves. The rates are several times slower than the slowest
// decoding of a valid file measured here (a PNG of noise, a progressive JPEG: 10 to 20 ns
// a pixel; resampling speech: 2.5 ns a byte of the converter's work), so an older PC
// still decodes what is valid.
constexpr std::uint32_t kBaseMs = 150;
constexpr std::uint32_t kMostMs = 900;
constexpr std::uint64_t kPixelsPerMs = 10'000;
constexpr std::uint64_t kWaveBytesPerMs = 100'000;

inline std::uint32_t allowanceMs(Kind kind, std::uint64_t units) {
    const std::uint64_t perMs = kind == Kind::Wave ? kWaveBytesPerMs : kPixelsPerMs;
    const std::uint64_t ms = kBaseMs + units / perMs;
    return ms > kMostMs ? kMostMs : std::uint32_t(ms);
}

} // namespace DecodeProtocol

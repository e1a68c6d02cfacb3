#pragma once

#include "platform/decode/Resampler.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>

// The audio library's converter (SDL_ConvertAudio) run a part of a sound at a time. The
// library converts a sound whole in one buffer of the sound times what it may grow to on
// the way: 96 times for 8 kHz, 8-bit mono going to 44.1 kHz, 16-bit stereo. Here the
// decoder holds a few small buffers and the result only (and the sound, where the library
// read it: plain samples are taken from the file where they lie), and the samples come out
// as the library makes them, to the bit.
//
// The library converts in steps: to floats, to the device's channels, to its rate, to its
// sample format. All but the rate's work a sample or a frame at a time, and are run by the
// library itself on each part; the rate is the library's resampler made to work in parts
// (Resampler). Two of the library's ways decide where the parts may begin:
//  - it turns floats into the device's samples with vector instructions that round, and
//    a scalar loop that cuts off for what is left over at the end: the parts of the
//    result begin at multiples of 16 samples, in buffers aligned as the library's is;
//  - a sound cut inside a frame (as the mixer cuts 3, 5, 6 and 7 channels) is widened to
//    more channels from its end, so that what is left of a frame lies at the start; it is
//    narrowed from its start. The part with that rest lies where the library has it.
class WaveConverter {
public:
    struct Format {
        SDL_AudioFormat format = 0;
        int channels = 0;
        int frequency = 0;
    };

    // The library's converter from one format to the other; nothing when it has none.
    static std::optional<WaveConverter> between(const Format& from, const Format& to);

    // A sound's samples as the library holds them once it has read the file, taken a part
    // at a time from where they lie: as they are, or (24-bit samples, which the library
    // widens to 32 bits) widened as the library widens them, each put in the upper three
    // bytes of four over a zero byte. `length`s and places count the library's bytes.
    struct Samples {
        const Uint8* data = nullptr;
        bool widened24 = false;
        // Bytes [at, at + n) of the samples into `into`.
        void copy(std::size_t at, std::size_t n, Uint8* into) const;
    };

    // Whether the library changes anything at all.
    bool needed() const { return m_needed; }
    // What `length` bytes of samples come to, in whole frames of the device (the mixer
    // plays no part of one).
    std::uint64_t bytesFor(std::size_t length) const;
    // Converts `length` bytes of samples into `out`, bytesFor(length) bytes of it; false
    // when there is no memory for the parts.
    bool convert(const Samples& samples, std::size_t length, unsigned char* out) const;

private:
    WaveConverter() = default;
    Format m_from;
    Format m_to;
    bool m_needed = false;
    // The library's steps before the rate (to floats in the device's channels, or all of
    // them when there are no floats on the way) and after it (to the device's samples).
    SDL_AudioCVT m_before{};
    SDL_AudioCVT m_after{};
    std::optional<Resampler> m_resampler;
};

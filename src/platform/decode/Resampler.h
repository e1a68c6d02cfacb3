#pragma once

#include <cstdint>

// The audio library's own resampler (the one its converter takes when it is not asked for
// libsamplerate, as the decoder never is), made to work on a sound a part at a time: an
// output frame is computed from its own number and the input frames around it alone, with
// the library's filter and the library's float arithmetic in the library's order, so that
// each sample comes out to the bit as the library makes it from the whole sound at once.
// Frames before the start and past the end of the sound are silence, as the library pads
// them.
class Resampler {
public:
    Resampler(int channels, int inRate, int outRate);

    // The frames the library makes of a sound of `inFrames` frames.
    std::int64_t framesFor(std::int64_t inFrames) const;
    // The input frames that output frame `frame` reads: from the first (it may lie before
    // the sound) to one past the last.
    std::int64_t firstRead(std::int64_t frame) const;
    std::int64_t endRead(std::int64_t frame) const;

    // Output frames [first, first + count) of a sound of `inFrames` frames, as floats of
    // the channels one frame after the other. `input` holds the sound's frames from
    // `inputFirst` on, every one that these frames read.
    void resample(const float* input, std::int64_t inputFirst, std::int64_t inFrames, std::int64_t first,
                  int count, float* out) const;

private:
    int m_channels;
    int m_inRate;
    int m_outRate;
};

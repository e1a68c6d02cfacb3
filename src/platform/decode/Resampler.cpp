#include "platform/decode/Resampler.h"

#include "platform/decode/ResamplerFilter.h"

namespace {

// An output sample weighs at most this many input frames on either side of its place.
constexpr int kMostTaps = (ResamplerFilter::kSize - 1) / ResamplerFilter::kPerZeroCrossing + 1;

// The weights of one side, from the filter point `index` on, one every zero crossing, each
// interpolated towards the next point as the library does it; how many.
int weights(int index, float interpolation, float* weight) {
    int taps = 0;
    for (int k = index; k < ResamplerFilter::kSize; k += ResamplerFilter::kPerZeroCrossing)
        weight[taps++] = ResamplerFilter::kFilter[k] + interpolation * ResamplerFilter::kDifference[k];
    return taps;
}

} // namespace

Resampler::Resampler(int channels, int inRate, int outRate)
    : m_channels(channels), m_inRate(inRate), m_outRate(outRate) {}

std::int64_t Resampler::framesFor(std::int64_t inFrames) const {
    return inFrames * m_outRate / m_inRate;
}

std::int64_t Resampler::firstRead(std::int64_t frame) const {
    return frame * m_inRate / m_outRate - (kMostTaps - 1);
}

std::int64_t Resampler::endRead(std::int64_t frame) const {
    return frame * m_inRate / m_outRate + 1 + kMostTaps;
}

void Resampler::resample(const float* input, std::int64_t inputFirst, std::int64_t inFrames,
                         std::int64_t first, int count, float* out) const {
    const int channels = m_channels;
    for (int n = 0; n < count; ++n, out += channels) {
        // Where the frame falls between two input frames, in whole numbers as the library
        // reckons it (the library's rates are below INT_MAX / 256, the products fit).
        const std::int64_t frame = first + n;
        const std::int64_t at = frame * m_inRate / m_outRate;
        const int fraction = int(frame * m_inRate % m_outRate);
        const float interpolation = float(fraction) / float(m_outRate);
        float left[kMostTaps];
        float right[kMostTaps];
        const int lefts =
            weights(fraction * ResamplerFilter::kPerZeroCrossing / m_outRate, interpolation, left);
        const int rights = weights((m_outRate - fraction) * ResamplerFilter::kPerZeroCrossing / m_outRate,
                                   1.0f - interpolation, right);
        const float* here = input + (at - inputFirst) * channels;
        // Most frames lie inside the sound; at its ends the padding is silence, which is
        // weighed and added all the same (a sum of -0 and +0 is not -0).
        const bool inside = at - (lefts - 1) >= 0 && at + rights < inFrames;
        for (int c = 0; c < channels; ++c) {
            float sample = 0.0f;
            for (int j = 0; j < lefts; ++j)
                sample += (inside || at - j >= 0 ? here[c - j * channels] : 0.0f) * left[j];
            for (int j = 0; j < rights; ++j)
                sample += (inside || at + 1 + j < inFrames ? here[c + (1 + j) * channels] : 0.0f) * right[j];
            out[c] = sample;
        }
    }
}

#include "platform/decode/WaveConverter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The frames of a part: of the sound on its way to the rate, and of the result.
constexpr std::size_t kPartFrames = 1024;

// The library's buffers are aligned for its vector instructions; those of the parts are
// aligned as much, so that the same samples take the same instructions.
using Aligned = std::unique_ptr<Uint8, decltype(&SDL_SIMDFree)>;
Aligned aligned(std::size_t bytes) {
    return Aligned(static_cast<Uint8*>(SDL_SIMDAlloc(bytes)), SDL_SIMDFree);
}

std::size_t frameBytes(SDL_AudioFormat format, int channels) {
    return std::size_t(SDL_AUDIO_BITSIZE(format) / 8) * std::size_t(channels);
}

// The library's steps run on `length` bytes in `buffer` (as large as the steps may need on
// the way): the bytes they come to.
std::size_t run(SDL_AudioCVT steps, Uint8* buffer, std::size_t length) {
    steps.buf = buffer;
    steps.len = int(length);
    return SDL_ConvertAudio(&steps) < 0 ? 0 : std::size_t(steps.len_cvt);
}

// The sound on its way to the rate, as it lies in the library's buffer, from one of its
// frames on, as far as it has been made. Its bytes are kept as they come: a part may end
// inside a float, as the library's widening of a cut frame leaves it.
class Window {
public:
    explicit Window(std::size_t frame) : m_frame(frame) {}

    void append(const Uint8* bytes, std::size_t n) {
        if (n == 0) return;
        const std::size_t end = m_bytes + n;
        if (m_floats.size() * sizeof(float) < end) m_floats.resize((end + sizeof(float) - 1) / sizeof(float));
        std::memcpy(data() + m_bytes, bytes, n);
        m_bytes = end;
    }
    // Lets go of what lies before frame `frame`.
    void dropBefore(std::int64_t frame) {
        const std::size_t gone = std::min(m_bytes, std::size_t(frame - m_first) * m_frame);
        if (gone > 0) {
            std::memmove(data(), data() + gone, m_bytes - gone);
            m_bytes -= gone;
        }
        m_first = frame;
    }

    std::int64_t first() const { return m_first; }
    // One past its last whole frame.
    std::int64_t end() const { return m_first + std::int64_t(m_bytes / m_frame); }
    std::size_t bytes() const { return m_bytes; }
    const float* floats() const { return m_floats.data(); }
    Uint8* data() { return reinterpret_cast<Uint8*>(m_floats.data()); }

private:
    std::size_t m_frame;
    std::vector<float> m_floats;
    std::size_t m_bytes = 0;
    std::int64_t m_first = 0;
};

// The sound through the library's steps before the rate, a part at a time, the parts laid
// one after the other. Parts hold whole frames, but one: the rest of a frame the mixer's cut
// leaves is in the first part when the library widens the frames from the end, in the last
// when it narrows them from the start.
class Parts {
public:
    Parts(const WaveConverter::Samples& samples, std::size_t length, std::size_t frame, std::size_t firstRest,
          const SDL_AudioCVT& steps)
        : m_samples(samples), m_length(length), m_frame(frame), m_end(firstRest), m_steps(steps),
          m_buffer(aligned((kPartFrames + 1) * frame * std::size_t(steps.len_mult))) {}

    bool ready() const { return m_buffer != nullptr; }

    // Adds the next part to `window`; false when there is none left.
    bool next(Window& window) {
        if (m_start >= m_length) return false;
        std::size_t end = std::min(m_length, m_end + kPartFrames * m_frame);
        if (m_length - end < m_frame) end = m_length;
        m_samples.copy(m_start, end - m_start, m_buffer.get());
        window.append(m_buffer.get(), run(m_steps, m_buffer.get(), end - m_start));
        m_start = m_end = end;
        return true;
    }

private:
    const WaveConverter::Samples& m_samples;
    std::size_t m_length;
    std::size_t m_frame;
    std::size_t m_start = 0;
    std::size_t m_end;
    SDL_AudioCVT m_steps;
    Aligned m_buffer;
};

} // namespace

std::optional<WaveConverter> WaveConverter::between(const Format& from, const Format& to) {
    if (Uint8(from.channels) != from.channels || Uint8(to.channels) != to.channels) return std::nullopt;
    SDL_AudioCVT whole{};
    if (SDL_BuildAudioCVT(&whole, from.format, Uint8(from.channels), from.frequency, to.format,
                          Uint8(to.channels), to.frequency) < 0)
        return std::nullopt;
    WaveConverter converter;
    converter.m_from = from;
    converter.m_to = to;
    converter.m_needed = whole.needed;
    if (!converter.m_needed) return converter;
    // The library takes the samples through floats unless it only turns their bytes round.
    const bool floats = from.frequency != to.frequency || from.channels != to.channels ||
                        (from.format & ~SDL_AUDIO_MASK_ENDIAN) != (to.format & ~SDL_AUDIO_MASK_ENDIAN);
    const SDL_AudioFormat between = floats ? AUDIO_F32SYS : to.format;
    if (SDL_BuildAudioCVT(&converter.m_before, from.format, Uint8(from.channels), from.frequency, between,
                          Uint8(to.channels), from.frequency) < 0 ||
        SDL_BuildAudioCVT(&converter.m_after, between, Uint8(to.channels), to.frequency, to.format,
                          Uint8(to.channels), to.frequency) < 0)
        return std::nullopt;
    if (from.frequency != to.frequency)
        converter.m_resampler.emplace(to.channels, from.frequency, to.frequency);
    return converter;
}

std::uint64_t WaveConverter::bytesFor(std::size_t length) const {
    const std::uint64_t played = frameBytes(m_to.format, m_to.channels);
    if (!m_needed) return length / played * played;
    const std::int64_t frames = std::int64_t(length / frameBytes(m_from.format, m_from.channels));
    return std::uint64_t(m_resampler ? m_resampler->framesFor(frames) : frames) * played;
}

void WaveConverter::Samples::copy(std::size_t at, std::size_t n, Uint8* into) const {
    if (!widened24) {
        std::memcpy(into, data + at, n);
        return;
    }
    // Byte by byte up to a whole sample and after the last one; whole samples between.
    const auto byte = [this](std::size_t i) { return i % 4 == 0 ? Uint8(0) : data[i / 4 * 3 + i % 4 - 1]; };
    std::size_t i = at;
    const std::size_t end = at + n;
    for (; i < end && i % 4 != 0; ++i)
        *into++ = byte(i);
    for (const Uint8* from = data + i / 4 * 3; end - i >= 4; i += 4, from += 3, into += 4) {
        into[0] = 0;
        into[1] = from[0];
        into[2] = from[1];
        into[3] = from[2];
    }
    for (; i < end; ++i)
        *into++ = byte(i);
}

bool WaveConverter::convert(const Samples& samples, std::size_t length, unsigned char* out) const {
    unsigned char* const end = out + bytesFor(length);
    if (!m_needed) {
        samples.copy(0, std::size_t(end - out), out);
        return true;
    }
    const std::size_t frame = frameBytes(m_from.format, m_from.channels);
    Parts parts(samples, length, frame, m_to.channels > m_from.channels ? length % frame : 0, m_before);
    const std::size_t between = frameBytes(m_before.dst_format, m_to.channels);
    Window window(between);
    const std::size_t block = kPartFrames * between;
    const Aligned result = aligned(block * std::size_t(m_after.len_mult));
    if (!parts.ready() || !result) return false;
    // A part of the result through the library's last steps, into its place.
    const auto deliver = [&](std::size_t bytes) {
        const std::size_t kept = std::min(run(m_after, result.get(), bytes), std::size_t(end - out));
        std::memcpy(out, result.get(), kept);
        out += kept;
    };
    if (m_resampler) {
        const std::int64_t inFrames = std::int64_t(length / frame);
        const std::int64_t frames = m_resampler->framesFor(inFrames);
        for (std::int64_t first = 0; first < frames; first += std::int64_t(kPartFrames)) {
            const int count = int(std::min(std::int64_t(kPartFrames), frames - first));
            window.dropBefore(std::max(std::int64_t(0), m_resampler->firstRead(first)));
            const std::int64_t read = std::min(inFrames, m_resampler->endRead(first + count - 1));
            while (window.end() < read && parts.next(window)) {
            }
            if (window.end() < read) return false;
            m_resampler->resample(window.floats(), window.first(), inFrames, first, count,
                                  reinterpret_cast<float*>(result.get()));
            deliver(std::size_t(count) * between);
        }
    } else {
        // Without a new rate the sound goes on to the last steps as it is, a block at a
        // time; the last block holds all that is left, as the library's buffer ends.
        while (out < end) {
            while (window.bytes() < block && parts.next(window)) {
            }
            const std::size_t bytes = std::min(window.bytes(), block);
            if (bytes == 0) return false;
            std::memcpy(result.get(), window.data(), bytes);
            window.dropBefore(window.first() + std::int64_t(kPartFrames));
            deliver(bytes);
        }
    }
    return out == end;
}

#include "platform/decode/WaveDecoding.h"

#include "platform/DecodeProtocol.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <memory>

namespace WaveDecoding {

std::size_t decode(QByteArrayView file, const Device& device, const Output& output) {
    // The library reads from memory of an int's length.
    if (file.isEmpty() || file.size() > INT_MAX) return 0;
    SDL_AudioSpec source{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1, &source, &samples, &length))
        return 0;
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> loaded(samples, SDL_FreeWAV);
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, device.format,
                          Uint8(device.channels), device.frequency) < 0)
        return 0;
    // The mixer plays whole frames of the device only: a part of one at the end is dropped
    // as it starts the sound.
    const std::size_t played =
        std::size_t(SDL_AUDIO_BITSIZE(device.format) / 8) * std::size_t(device.channels);
    if (played == 0) return 0;
    if (!cvt.needed) {
        const std::size_t bytes = length / played * played;
        if (bytes == 0 || bytes > DecodeProtocol::kMostWaveBytes) return 0;
        unsigned char* out = output(bytes);
        if (!out) return 0;
        std::memcpy(out, samples, bytes);
        return bytes;
    }
    // As the mixer converts a sound it loads, in a buffer as large as the converter may need
    // on the way. The mixer cuts the length down with a mask of its frame's size: whole
    // frames for 1, 2, 4 or 8 channels, but for 3, 5, 6 or 7 a length that may end inside a
    // frame, which the converter carries through. The same cut gives the same samples.
    const std::size_t frame = std::size_t(SDL_AUDIO_BITSIZE(source.format) / 8) * source.channels;
    const std::size_t whole = frame ? length & ~(frame - 1) : 0;
    const std::size_t work = whole * std::size_t(cvt.len_mult);
    if (whole == 0 || work > INT_MAX) return 0;
    // What it comes to is known before it is converted: a sound larger than any may be is
    // not converted at all.
    if (double(whole) * cvt.len_ratio > double(DecodeProtocol::kMostWaveBytes)) return 0;
    const std::unique_ptr<Uint8, decltype(&SDL_free)> buffer(static_cast<Uint8*>(SDL_calloc(1, work)),
                                                             SDL_free);
    if (!buffer) return 0;
    std::memcpy(buffer.get(), samples, whole);
    cvt.buf = buffer.get();
    cvt.len = int(whole);
    if (SDL_ConvertAudio(&cvt) < 0 || cvt.len_cvt <= 0) return 0;
    const std::size_t converted = std::size_t(cvt.len_cvt) / played * played;
    if (converted == 0 || converted > DecodeProtocol::kMostWaveBytes) return 0;
    unsigned char* out = output(converted);
    if (!out) return 0;
    std::memcpy(out, buffer.get(), converted);
    return converted;
}

} // namespace WaveDecoding

#include "platform/decode/WaveDecoding.h"

#include "platform/DecodeProtocol.h"
#include "platform/decode/WaveConverter.h"

#include <SDL.h>

#include <climits>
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
    const std::optional<WaveConverter> converter = WaveConverter::between(
        {source.format, source.channels, source.freq}, {device.format, device.channels, device.frequency});
    if (!converter) return 0;
    // As the mixer converts a sound it loads. It cuts the length down with a mask of its
    // frame's size: whole frames for 1, 2, 4 or 8 channels, but for 3, 5, 6 or 7 a length
    // that may end inside a frame, which the converter carries through. The same cut gives
    // the same samples. (A sound it need not convert it takes as it is.)
    const std::size_t frame = std::size_t(SDL_AUDIO_BITSIZE(source.format) / 8) * source.channels;
    const std::size_t whole = !converter->needed() ? length : frame ? length & ~(frame - 1) : 0;
    // What it comes to is known before it is converted: a sound larger than any may be is
    // not converted at all. The mixer plays whole frames of the device only.
    const std::uint64_t bytes = converter->bytesFor(whole);
    if (bytes == 0 || bytes > DecodeProtocol::kMostWaveBytes) return 0;
    unsigned char* out = output(std::size_t(bytes));
    if (!out) return 0;
    return converter->convert(samples, whole, out) ? std::size_t(bytes) : 0;
}

} // namespace WaveDecoding

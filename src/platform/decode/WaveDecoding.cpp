#include "platform/decode/WaveDecoding.h"

#include "platform/DecodeProtocol.h"
#include "platform/WaveHeader.h"
#include "platform/decode/WaveConverter.h"

#include <SDL.h>

#include <climits>
#include <memory>
#include <optional>

namespace WaveDecoding {

namespace {

// A sound as the library holds it once it has read its file: its format and its samples.
struct Loaded {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int frequency = 0;
    WaveConverter::Samples samples;
    std::size_t length = 0;
};

// The samples of a plain wave where they lie in the file, as the library would load them;
// nothing when the library is to read the file. Only blocks of whole frames are read
// here: the library takes a shorter block for a frame, and widens the 24-bit samples of
// such a wave from memory past the sound.
std::optional<Loaded> plain(QByteArrayView file) {
    const WaveHeader::Header h = WaveHeader::read(file, std::uint64_t(file.size()));
    if (h.walk != WaveHeader::Header::Walk::Read) return std::nullopt;
    SDL_AudioFormat format = 0;
    if (h.coding == WaveHeader::Coding::Pcm && (h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32))
        format = h.bits == 8 ? AUDIO_U8 : h.bits == 16 ? AUDIO_S16LSB : AUDIO_S32LSB;
    else if (h.coding == WaveHeader::Coding::Float && h.bits == 32)
        format = AUDIO_F32LSB;
    else
        return std::nullopt;
    if (h.blockAlign * 8 != h.channels * h.bits) return std::nullopt;
    const bool widened = h.bits == 24;
    const std::uint64_t frames = h.dataBytes / std::uint64_t(h.blockAlign);
    const std::uint64_t length = frames * std::uint64_t(widened ? h.channels * 4 : h.blockAlign);
    // The library holds no more than 4 GB of samples; it refuses a wave that comes to more.
    if (length > UINT32_MAX) return std::nullopt;
    Loaded sound;
    sound.format = format;
    sound.channels = h.channels;
    sound.frequency = int(h.rate);
    sound.samples = {reinterpret_cast<const Uint8*>(file.data()) + h.dataAt, widened};
    sound.length = std::size_t(length);
    return sound;
}

// Whether a file the library did not read is a sound of another kind: a wave of a coding
// it does not read, or another format altogether.
bool otherKind(QByteArrayView file) {
    const WaveHeader::Header h = WaveHeader::read(file, std::uint64_t(file.size()));
    if (h.walk != WaveHeader::Header::Walk::NotWave) return WaveHeader::otherCoding(h);
    static const QByteArrayView kSignatures[] = {
        "FORM", "OggS", "fLaC", "ID3", "MThd", "Creative Voice File", "#!AMR", ".snd", "wvpk", "MAC "};
    for (const QByteArrayView signature : kSignatures)
        if (file.startsWith(signature)) return true;
    // An MPEG audio frame: eleven bits of sync.
    return file.size() >= 2 && std::uint8_t(file[0]) == 0xFF && (std::uint8_t(file[1]) & 0xE0) == 0xE0;
}

std::size_t convert(const Loaded& sound, const Device& device, const Output& output, Outcome& outcome) {
    const std::optional<WaveConverter> converter = WaveConverter::between(
        {sound.format, sound.channels, sound.frequency}, {device.format, device.channels, device.frequency});
    if (!converter) return 0;
    // As the mixer converts a sound it loads. It cuts the length down with a mask of its
    // frame's size: whole frames for 1, 2, 4 or 8 channels, but for 3, 5, 6 or 7 a length
    // that may end inside a frame, which the converter carries through. The same cut gives
    // the same samples. (A sound it need not convert it takes as it is.)
    const std::size_t frame = std::size_t(SDL_AUDIO_BITSIZE(sound.format) / 8) * std::size_t(sound.channels);
    const std::size_t whole = !converter->needed() ? sound.length : frame ? sound.length & ~(frame - 1) : 0;
    // What it comes to is known before it is converted: a sound larger than any may be is
    // not converted at all. The mixer plays whole frames of the device only.
    const std::uint64_t bytes = converter->bytesFor(whole);
    if (bytes == 0) return 0;
    if (bytes > DecodeProtocol::kMostWaveBytes) {
        outcome = Outcome::TooLarge;
        return 0;
    }
    unsigned char* out = output(std::size_t(bytes));
    if (!out || !converter->convert(sound.samples, whole, out)) return 0;
    outcome = Outcome::Decoded;
    return std::size_t(bytes);
}

} // namespace

std::size_t decode(QByteArrayView file, const Device& device, const Output& output, Outcome* outcome) {
    Outcome ignored = Outcome::Unreadable;
    Outcome& said = outcome ? *outcome : ignored;
    said = Outcome::Unreadable;
    if (file.isEmpty()) return 0;
    if (const std::optional<Loaded> sound = plain(file)) return convert(*sound, device, output, said);
    // The library reads from memory of an int's length.
    if (file.size() > INT_MAX) {
        said = Outcome::TooLarge;
        return 0;
    }
    SDL_AudioSpec source{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1, &source, &samples, &length)) {
        if (otherKind(file)) said = Outcome::OtherKind;
        return 0;
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> loaded(samples, SDL_FreeWAV);
    Loaded sound;
    sound.format = source.format;
    sound.channels = source.channels;
    sound.frequency = source.freq;
    sound.samples = {samples, false};
    sound.length = length;
    return convert(sound, device, output, said);
}

} // namespace WaveDecoding

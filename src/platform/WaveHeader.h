#pragma once

#include <QByteArrayView>

#include <cstdint>

// The head of a wave file read as the audio library reads it (SDL_LoadWAV): its chunks
// walked in the library's order and by its rules, its first format chunk, and where the
// samples of its first data chunk lie. The program reads it from the file's first bytes
// to know the most a wave's samples can come to before it asks the decoder for them; the
// decoder reads it from the whole file, and reads the samples of the plain codings where
// they lie instead of having the library copy and widen the whole sound first.
//
// Where the library can be told to walk otherwise (its SDL_WAVE_* settings in the
// environment), or the walk meets what is not read here, the header says it is not
// understood: the library alone decides then.
namespace WaveHeader {

// The most of a file's first bytes the program reads for its header: the format chunk
// lies at the start of any wave made by a tool, after a few chunks of tags at most.
constexpr qsizetype kHeadBytes = 64 * 1024;

// How the samples are coded, as the library tells them from the format tag (or from the
// sub-format of an extensible format chunk).
enum class Coding : std::uint16_t {
    Unknown = 0, // none the library reads
    Pcm = 0x0001,
    MsAdpcm = 0x0002,
    Float = 0x0003,
    ALaw = 0x0006,
    MuLaw = 0x0007,
    ImaAdpcm = 0x0011,
};

struct Header {
    enum class Walk {
        Read,    // the format and data chunks as the library finds them
        NotWave, // no RIFF WAVE (or bare WAVE) form at all
        Refused, // a wave the library refuses before it reads a sample
        Unknown, // the head ends before the walk does, or the library walks otherwise
    };
    Walk walk = Walk::Unknown;

    // The first format chunk, once it was found and read as far as the library reads it
    // (even when the walk goes on beyond the head).
    bool format = false;
    std::uint16_t tag = 0;
    Coding coding = Coding::Unknown;
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    int blockAlign = 0;

    // The first data chunk (walk Read): where its samples start, and as many of its bytes
    // as the file holds.
    std::uint64_t dataAt = 0;
    std::uint64_t dataBytes = 0;
};

// Reads the header from `head`, the file's first bytes (or all of them), of a file of
// `fileSize` bytes. The walk stops within at most 10,000 chunks, as the library's does.
Header read(QByteArrayView head, std::uint64_t fileSize);

// Whether the format chunk names a coding the library does not read at all (another bit
// depth, another format tag): such a wave stays silent for its kind, not for damage.
bool otherCoding(const Header& header);

// The most bytes the file's samples can come to once converted for a device of
// `deviceRate` and frames of `deviceFrameBytes`: never less than the decoder makes of any
// file the library reads, at most the most any wave may take. When the header tells too
// little, it is the most any wave may take.
std::uint64_t mostBytes(const Header& header, std::uint64_t fileSize, int deviceRate, int deviceFrameBytes);

} // namespace WaveHeader

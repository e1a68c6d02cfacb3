#include "platform/WaveHeader.h"

#include "platform/DecodeProtocol.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>

namespace WaveHeader {

namespace {

constexpr std::uint32_t fourcc(const char (&id)[5]) {
    return std::uint32_t(std::uint8_t(id[0])) | std::uint32_t(std::uint8_t(id[1])) << 8 |
           std::uint32_t(std::uint8_t(id[2])) << 16 | std::uint32_t(std::uint8_t(id[3])) << 24;
}

constexpr std::uint32_t kRiff = fourcc("RIFF");
constexpr std::uint32_t kWave = fourcc("WAVE");
constexpr std::uint32_t kFormat = fourcc("fmt ");
constexpr std::uint32_t kData = fourcc("data");
constexpr std::uint16_t kExtensible = 0xFFFE;

// The library gives up on a file of more chunks than this before its format and data.
constexpr int kMostChunks = 10000;
// Of a format chunk it reads this much at most (the coefficients of Microsoft ADPCM).
constexpr std::uint64_t kFormatRead = 1046;

// The settings that make the library walk a wave otherwise than by its defaults.
bool libraryToldOtherwise() {
    return qEnvironmentVariableIsSet("SDL_WAVE_RIFF_CHUNK_SIZE") ||
           qEnvironmentVariableIsSet("SDL_WAVE_TRUNCATION") ||
           qEnvironmentVariableIsSet("SDL_WAVE_FACT_CHUNK") ||
           qEnvironmentVariableIsSet("SDL_WAVE_CHUNK_LIMIT");
}

// The bytes the head holds, read as the library reads the file: what lies past the file's
// end reads as nothing.
class Reader {
public:
    Reader(QByteArrayView head, std::uint64_t fileSize)
        : m_head(head), m_end(std::min<std::uint64_t>(fileSize, std::uint64_t(head.size()))),
          m_fileSize(fileSize) {}

    // Whether bytes [at, at + n) of the file are in the head.
    bool holds(std::uint64_t at, std::uint64_t n) const { return at <= m_end && n <= m_end - at; }
    std::uint64_t fileSize() const { return m_fileSize; }
    std::uint16_t le16(std::uint64_t at) const { return std::uint16_t(byte(at) | byte(at + 1) << 8); }
    std::uint32_t le32(std::uint64_t at) const {
        return std::uint32_t(le16(at)) | std::uint32_t(le16(at + 2)) << 16;
    }
    const char* at(std::uint64_t at) const { return m_head.data() + at; }

private:
    unsigned byte(std::uint64_t at) const { return std::uint8_t(m_head[qsizetype(at)]); }
    QByteArrayView m_head;
    std::uint64_t m_end;
    std::uint64_t m_fileSize;
};

// The coding of a format tag, where the library reads it.
Coding known(std::uint16_t tag) {
    switch (Coding(tag)) {
    case Coding::Pcm:
    case Coding::MsAdpcm:
    case Coding::Float:
    case Coding::ALaw:
    case Coding::MuLaw:
    case Coding::ImaAdpcm:
        return Coding(tag);
    default:
        return Coding::Unknown;
    }
}

// The format tag an extensible format chunk's sub-format stands for, where the library
// knows it: the tag's number in the first two bytes of the standard GUID.
Coding subFormat(const char* guid) {
    static const unsigned char kTail[14] = {0, 0, 0, 0, 16, 0, 128, 0, 0, 170, 0, 56, 155, 113};
    if (!std::equal(std::begin(kTail), std::end(kTail), reinterpret_cast<const unsigned char*>(guid) + 2))
        return Coding::Unknown;
    return known(std::uint16_t(std::uint8_t(guid[0]) | std::uint8_t(guid[1]) << 8));
}

// Reads the format chunk of `length` bytes at `at` as the library does.
enum class FormatRead { Read, Refused, Unknown };
FormatRead readFormat(const Reader& file, std::uint64_t at, std::uint32_t length, Header& h) {
    if (length < 14) return FormatRead::Refused;
    // What the library reads of it: what the file holds of the chunk, up to its most.
    const std::uint64_t size = std::min<std::uint64_t>({length, kFormatRead, file.fileSize() - at});
    if (size < 14) return FormatRead::Refused;
    if (!file.holds(at, size)) return FormatRead::Unknown;
    h.tag = file.le16(at);
    h.channels = file.le16(at + 2);
    h.rate = file.le32(at + 4);
    h.blockAlign = file.le16(at + 12);
    if (size >= 16)
        h.bits = file.le16(at + 14);
    else if (h.tag == std::uint16_t(Coding::Pcm))
        return FormatRead::Refused;
    const std::uint16_t extension = size >= 18 ? file.le16(at + 16) : 0;
    if (h.tag == kExtensible) {
        if (size < 40 || extension < 22) return FormatRead::Refused;
        h.coding = subFormat(file.at(at + 24));
    } else {
        h.coding = known(h.tag);
    }
    h.format = true;
    // What the library checks of every wave before it looks at its coding.
    if (h.channels == 0 || h.channels > 255 || h.rate == 0 || h.rate > std::uint32_t(INT_MAX))
        return FormatRead::Refused;
    if (h.coding != Coding::Unknown && (size < 16 || h.bits == 0 || h.blockAlign == 0))
        return FormatRead::Refused;
    return FormatRead::Read;
}

} // namespace

Header read(QByteArrayView head, std::uint64_t fileSize) {
    Header h;
    const Reader file(head, fileSize);
    if (fileSize < 8) {
        h.walk = Header::Walk::NotWave;
        return h;
    }
    if (!file.holds(0, std::min<std::uint64_t>(fileSize, 12))) return h;
    // The first chunk is the RIFF form of a WAVE, or (from a tool that left it out) the
    // form type alone, of no known length.
    std::uint64_t riffAt = 0;
    std::uint64_t riffLength = 0;
    if (file.le32(0) == kRiff) {
        if (fileSize < 12 || file.le32(8) != kWave) {
            h.walk = Header::Walk::NotWave;
            return h;
        }
        riffAt = 8;
        riffLength = file.le32(4);
    } else if (file.le32(0) != kWave) {
        h.walk = Header::Walk::NotWave;
        return h;
    }
    if (libraryToldOtherwise()) return h;
    // The library looks for chunks as far as the form says it reaches: 4 GB on when it
    // says nothing.
    const std::uint64_t riffEnd = riffAt + (riffLength == 0 ? std::uint64_t(UINT32_MAX) : riffLength);
    // Where the next chunk starts: a chunk of an odd length is followed by a byte of
    // padding.
    std::uint64_t next = riffAt + 4;
    bool formatFound = false;
    std::uint64_t formatAt = 0;
    std::uint32_t formatLength = 0;
    bool dataFound = false;
    std::uint64_t dataLength = 0;
    bool cutShort = false;
    // The walk ends at the first format and data chunks, at the form's end, or where the
    // file ends.
    for (int chunks = 0; riffEnd > next && !(formatFound && dataFound); ++chunks) {
        // The library cannot go past the file's end, nor on for ever.
        if (chunks >= kMostChunks || next > fileSize) {
            h.walk = Header::Walk::Refused;
            return h;
        }
        if (fileSize - next < 8) break;
        if (!file.holds(next, 8)) {
            cutShort = true;
            break;
        }
        const std::uint32_t id = file.le32(next);
        const std::uint32_t length = file.le32(next + 4);
        if (id == kFormat && !formatFound) {
            if (dataFound) {
                h.walk = Header::Walk::Refused;
                return h;
            }
            formatFound = true;
            formatAt = next + 8;
            formatLength = length;
        } else if (id == kData && !dataFound) {
            dataFound = true;
            h.dataAt = next + 8;
            dataLength = length;
        }
        next += 8 + std::uint64_t(length) + (length & 1);
    }
    if (formatFound) {
        switch (readFormat(file, formatAt, formatLength, h)) {
        case FormatRead::Refused:
            h.walk = Header::Walk::Refused;
            return h;
        case FormatRead::Unknown:
            return h;
        case FormatRead::Read:
            break;
        }
    }
    if (cutShort) return h;
    if (!formatFound || !dataFound) {
        h.walk = Header::Walk::Refused;
        return h;
    }
    h.dataBytes = std::min<std::uint64_t>(dataLength, fileSize - h.dataAt);
    h.walk = Header::Walk::Read;
    return h;
}

bool otherCoding(const Header& h) {
    if (!h.format) return false;
    switch (h.coding) {
    case Coding::Unknown:
        return true;
    case Coding::Pcm:
        return h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32;
    case Coding::Float:
        return h.bits != 32;
    default:
        return false;
    }
}

std::uint64_t mostBytes(const Header& h, std::uint64_t fileSize, int deviceRate, int deviceFrameBytes) {
    const std::uint64_t most = DecodeProtocol::kMostWaveBytes;
    if (!h.format || h.coding == Coding::Unknown || h.channels <= 0 || h.rate == 0 || h.blockAlign <= 0 ||
        deviceRate <= 0 || deviceFrameBytes <= 0)
        return most;
    // The bytes of samples there can be: those of the data chunk, or all the file holds
    // when the head ends before it.
    const std::uint64_t data = h.walk == Header::Walk::Read ? h.dataBytes : fileSize;
    const auto block = std::uint64_t(h.blockAlign);
    unsigned __int128 frames = 0;
    switch (h.coding) {
    case Coding::MsAdpcm:
    case Coding::ImaAdpcm:
        // Four bits a sample after a block's head, which holds a sample or two of its own;
        // a block cut short may still give some.
        frames = (unsigned __int128)(data / block + 1) * (2 + block * 2 / std::uint64_t(h.channels));
        break;
    default:
        // The library takes a block for a frame, however short it says it is.
        frames = data / block;
        break;
    }
    // Through the library's resampler: its rounding and a few frames more, generously.
    const unsigned __int128 converted = frames * std::uint64_t(deviceRate) / h.rate + 1 + 256;
    const unsigned __int128 bytes = converted * std::uint64_t(deviceFrameBytes);
    return bytes < most ? std::uint64_t(bytes) : most;
}

} // namespace WaveHeader

#include "platform/WaveCheck.h"

#include <QtEndian>
#include <algorithm>
#include <string_view>

namespace {
quint32 u32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}
quint16 u16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}

// The format tags the library decodes, and what it decodes them to.
enum Tag : quint16 {
    Pcm = 1,
    MsAdpcm = 2,
    Float = 3,
    ALaw = 6,
    MuLaw = 7,
    ImaAdpcm = 0x11,
    Extensible = 0xFFFE
};

struct Format {
    quint16 tag = 0;
    int channels = 0;
    qint64 rate = 0;
    int bits = 0;
};

// How the library holds a sound once decoded: bytes a sample, and whether they are
// floating point; and the most sample frames `data` bytes can decode to.
struct Decoded {
    int bytes = 0;
    bool isFloat = false;
    qint64 frames = 0;
};

Decoded decoded(const Format& f, qint64 data) {
    const qint64 ch = f.channels;
    switch (f.tag) {
    case Pcm: {
        // 8 and 16 bits stay as they are; 24 bits are widened to 32.
        const int container = std::max(1, (f.bits + 7) / 8);
        return {container <= 2 ? container : 4, false, data / (ch * container)};
    }
    case Float:
        return {4, true, data / (ch * 4)};
    case ALaw:
    case MuLaw:
        return {2, false, data / ch};
    default:
        // Compressed sound becomes 16 bits a sample; count four bits a sample going in,
        // which no block format gets below.
        return {2, false, data * 2 / ch};
    }
}

// How many times the sound's decoded size the library's converter asks for in one
// buffer, step by step as it builds it: to floating point, up to more channels,
// resampled (with as much again for the resampler's scratch space), back to the device's
// samples. 0 when no conversion is needed.
qint64 growth(const Format& f, const Decoded& d, const WaveCheck::Device& device) {
    const bool sameSamples = !d.isFloat && d.bytes == device.bytesPerSample && d.bytes > 1;
    if (sameSamples && f.channels == device.channels && f.rate == device.frequency) return 0;
    qint64 mult = 1;
    if (!d.isFloat) mult *= 4 / d.bytes;
    if (f.channels < device.channels) mult = (mult * device.channels + f.channels - 1) / f.channels;
    if (f.rate != device.frequency) {
        if (f.rate < device.frequency) mult *= (device.frequency + f.rate - 1) / f.rate;
        mult *= 2;
    }
    return mult;
}
} // namespace

QByteArray WaveCheck::playable(QByteArray wav, const Device& device, qint64 maxPeak, qint64* peak) {
    const qint64 size = wav.size();
    if (size < 12 || size > kMaxFileBytes) return {};
    const char* b = wav.constData();
    if (std::string_view(b, 4) != "RIFF" || std::string_view(b + 8, 4) != "WAVE") return {};
    Format format;
    bool formatSeen = false;
    qint64 data = -1;
    // The library takes the first format chunk and the first data chunk after it, and
    // reads no further.
    for (qint64 at = 12; at + 8 <= size;) {
        const std::string_view id(b + at, 4);
        const qint64 body = at + 8;
        qint64 length = u32(b + at + 4);
        if (id == "fmt ") {
            if (formatSeen || length < 16 || length > size - body) return {};
            formatSeen = true;
            format.tag = u16(b + body);
            format.channels = u16(b + body + 2);
            format.rate = u32(b + body + 4);
            format.bits = u16(b + body + 14);
            // The extensible form names its real tag at the head of its sub-format.
            if (format.tag == Extensible && length >= 40) format.tag = u16(b + body + 24);
        } else if (id == "data") {
            if (!formatSeen) return {};
            if (length > size - body) {
                length = size - body;
                qToLittleEndian<quint32>(quint32(length), wav.data() + at + 4);
                b = wav.constData();
            }
            data = length;
            break;
        } else if (length > size - body) {
            return {};
        }
        // A chunk of odd length is followed by a pad byte.
        at = body + length + (length & 1);
    }
    if (data < 0 || format.channels < 1 || format.channels > 8 || format.rate < 1000 ||
        format.rate > 384000 || format.bits < 1 || format.bits > 64)
        return {};
    const Decoded d = decoded(format, data);
    const qint64 bytes = d.frames * format.channels * d.bytes;
    // While decoding, the data chunk as read and the decoded sound; while converting, the
    // decoded sound and the converter's buffer. Our own copy of the file all along.
    const qint64 mult = growth(format, d, device);
    const qint64 most = size + std::max(data + bytes, bytes + bytes * mult);
    if (most > maxPeak) return {};
    if (peak) *peak = most;
    return wav;
}

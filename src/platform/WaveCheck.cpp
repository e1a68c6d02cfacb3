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
} // namespace

QByteArray WaveCheck::playable(QByteArray wav, const Device& device, qint64 maxDecoded) {
    const qint64 size = wav.size();
    if (size < 12 || size > kMaxFileBytes) return {};
    const char* b = wav.constData();
    if (std::string_view(b, 4) != "RIFF" || std::string_view(b + 8, 4) != "WAVE") return {};
    int channels = 0, bits = 0;
    qint64 rate = 0;
    qint64 data = -1;
    for (qint64 at = 12; at + 8 <= size;) {
        const std::string_view id(b + at, 4);
        const qint64 body = at + 8;
        qint64 length = u32(b + at + 4);
        if (id == "fmt ") {
            if (length < 16 || length > size - body) return {};
            channels = u16(b + body + 2);
            rate = u32(b + body + 4);
            bits = u16(b + body + 14);
        } else if (id == "data") {
            if (length > size - body) {
                length = size - body;
                qToLittleEndian<quint32>(quint32(length), wav.data() + at + 4);
                b = wav.constData();
            }
            data = length;
            break; // what follows the sound is never read
        } else if (length > size - body) {
            return {};
        }
        // A chunk of odd length is followed by a pad byte.
        at = body + length + (length & 1);
    }
    if (data < 0 || channels < 1 || channels > 8 || rate < 1000 || rate > 384000) return {};
    // The most sample frames the data can hold: compressed formats name fewer bits per
    // sample than they decode to, so count at least four bits a sample.
    const qint64 frames = data * 8 / (qint64(std::max(bits, 4)) * channels);
    // Converted to the device's rate and format, as the library keeps it.
    const qint64 perFrame = qint64(std::max(1, device.channels)) * std::max(1, device.bytesPerSample);
    const qint64 converted = frames * std::max(1, device.frequency) / rate * perFrame;
    if (converted > maxDecoded) return {};
    return wav;
}

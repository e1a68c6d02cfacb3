#include "HostileSounds.h"

#include <QtEndian>

namespace HostileSounds {

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
QByteArray le16(quint16 v) {
    return le32(v).left(2);
}

namespace {
QByteArray riff(const char* kind, const QByteArray& body) {
    return "RIFF" + le32(quint32(body.size() + 4)) + kind + body;
}
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray c = id + le32(quint32(body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
}
} // namespace

QByteArray formatChunk(int format, int channels, quint32 rate, int bits) {
    const int block = std::max(1, channels * bits / 8);
    return chunk("fmt ", le16(quint16(format)) + le16(quint16(channels)) + le32(rate) +
                             le32(rate * quint32(block)) + le16(quint16(block)) + le16(quint16(bits)));
}

QByteArray wave(quint32 rate, int bits, int channels, int dataBytes, const QByteArray& before) {
    QByteArray sound(dataBytes, '\0');
    const int bytes = std::max(1, bits / 8);
    for (int i = 0; i < dataBytes; ++i) {
        // Loud either way: 8-bit samples are unsigned, wider ones signed (their high byte
        // decides).
        const bool high = (i / (bytes * channels * 20)) % 2;
        const bool top = (i % bytes) == bytes - 1;
        if (bytes == 1)
            sound[i] = char(high ? 0xE0 : 0x20);
        else
            sound[i] = top ? char(high ? 0x60 : 0xA0) : '\0';
    }
    return riff("WAVE", before + formatChunk(1, channels, rate, bits) + chunk("data", sound));
}

QByteArray twoFormatChunks() {
    // At 1 Hz the library's converter asks for 705,600 times the sound's bytes, which
    // its integer arithmetic wraps to a buffer of 19,904 bytes.
    QByteArray sound(6087, '\x80');
    return riff("WAVE", formatChunk(1, 1, 1, 8) + formatChunk(1, 8, 384000, 32) + chunk("data", sound));
}

QByteArray largePeak() {
    return wave(8000, 8, 1, 1024 * 1024);
}

QByteArray heaviestAccepted() {
    // Decoded, then floating point (x4), stereo (x2), 44.1 kHz (x6), with the resampler's
    // scratch (x2): 97 times the sound at once, with the file besides.
    return wave(8000, 8, 1, 64 * 1024 * 1024 / 98 - 64);
}

QByteArray longWave(int seconds) {
    return wave(22050, 8, 1, 22050 * seconds);
}

} // namespace HostileSounds

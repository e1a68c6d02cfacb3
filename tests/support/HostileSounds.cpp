#include "HostileSounds.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace HostileSounds {

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
QByteArray le16(quint16 v) {
    return le32(v).left(2);
}

QByteArray riff(const char* kind, const QByteArray& body) {
    return "RIFF" + le32(quint32(body.size() + 4)) + kind + body;
}
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray c = id + le32(quint32(body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
}

namespace {

// A loud square tone of `bytes` bytes: 20 frames high, 20 low. Which bytes of a sample
// make it loud is for `sample` to say (its first byte and the sample's number).
template <typename Sample> QByteArray square(int bytes, int sampleBytes, int channels, Sample sample) {
    QByteArray sound(bytes, '\0');
    for (int i = 0; i < bytes; ++i) {
        const bool high = (i / (sampleBytes * channels * 20)) % 2;
        sample(sound.data() + i, i % sampleBytes, high);
    }
    return sound;
}

// Bytes that look like coded sound: the same every time.
QByteArray scrambled(int bytes, quint32 seed) {
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = char(seed >> 16);
    }
    return b;
}
} // namespace

QByteArray formatChunk(int format, int channels, quint32 rate, int bits, int blockAlign,
                       const QByteArray& extension) {
    const int block = blockAlign > 0 ? blockAlign : std::max(1, channels * bits / 8);
    QByteArray body = le16(quint16(format)) + le16(quint16(channels)) + le32(rate) +
                      le32(rate * quint32(block)) + le16(quint16(block)) + le16(quint16(bits));
    if (!extension.isEmpty()) body += le16(quint16(extension.size())) + extension;
    return chunk("fmt ", body);
}

QByteArray waveOf(const QByteArray& format, const QByteArray& sound) {
    return riff("WAVE", format + chunk("data", sound));
}

QByteArray wave(quint32 rate, int bits, int channels, int dataBytes, const QByteArray& before) {
    const int bytes = std::max(1, bits / 8);
    // Loud either way: 8-bit samples are unsigned, wider ones signed (their high byte
    // decides).
    const QByteArray sound = square(dataBytes, bytes, channels, [bytes](char* at, int byte, bool high) {
        if (bytes == 1)
            *at = char(high ? 0xE0 : 0x20);
        else if (byte == bytes - 1)
            *at = char(high ? 0x60 : 0xA0);
    });
    return riff("WAVE", before + formatChunk(Pcm, channels, rate, bits) + chunk("data", sound));
}

QByteArray coded(int format, quint32 rate, int channels, int dataBytes) {
    const int bits = format == Float ? 32 : 8;
    const QByteArray sound = square(dataBytes, bits / 8, channels, [format](char* at, int byte, bool high) {
        if (format == Float) {
            const float level = high ? 0.75f : -0.75f;
            char b[4];
            qToLittleEndian<float>(level, b);
            *at = b[byte];
        } else {
            // Both companded codings keep the sign in the top bit; a small code is loud
            // in A-law, a large one in mu-law.
            const char loud = format == ALaw ? 0x2A : 0x05;
            *at = char(loud | (high ? 0x80 : 0));
        }
    });
    return waveOf(formatChunk(format, channels, rate, bits), sound);
}

QByteArray twoFormatChunks() {
    // At 1 Hz the library's converter asks for 705,600 times the sound's bytes, which
    // its integer arithmetic wraps to a buffer of 19,904 bytes.
    QByteArray sound(6087, '\x80');
    return riff("WAVE", formatChunk(Pcm, 1, 1, 8) + formatChunk(Pcm, 8, 384000, 32) + chunk("data", sound));
}

QByteArray largePeak() {
    return wave(8000, 8, 1, 1024 * 1024);
}

QByteArray longWave(int seconds) {
    return wave(22050, 8, 1, 22050 * seconds);
}

QByteArray speech(quint32 rate, int bits, int channels, int dataBytes, int format, int blockAlign) {
    return waveOf(formatChunk(format, channels, rate, bits, blockAlign),
                  speechSound(rate, bits, channels, dataBytes, format));
}

QByteArray speechSound(quint32 rate, int bits, int channels, int dataBytes, int format) {
    // One period of a voiced sound: harmonics falling off as a throat's do.
    static const std::array<double, 4096> period = [] {
        std::array<double, 4096> p{};
        for (std::size_t i = 0; i < p.size(); ++i)
            for (int h = 1; h <= 12; ++h)
                p[i] += std::sin(2 * M_PI * h * double(i) / double(p.size())) / h / 1.6;
        return p;
    }();
    const int bytes = bits / 8;
    const qsizetype frames = dataBytes / (bytes * channels);
    QByteArray sound(dataBytes, '\0');
    if (bits == 8) sound.fill('\x80', frames * channels);
    char* at = sound.data();
    double phase = 0;
    quint32 breath = 1;
    for (qsizetype f = 0; f < frames; ++f) {
        const double t = double(f) / rate;
        // Four syllables a second, a pause after each; every fifth as loud as it goes.
        const double syllable = std::fmod(t * 4, 1.0);
        const double loudness = 0.55 + 0.45 * (qint64(t * 4) % 5) / 4.0;
        const double envelope = syllable < 0.8 ? loudness * std::pow(std::sin(M_PI * syllable / 0.8), 2) : 0;
        phase += (140 + 60 * std::sin(2 * M_PI * 0.7 * t)) / rate;
        for (int c = 0; c < channels; ++c, at += bytes) {
            breath = breath * 1103515245u + 12345u;
            const double noise = (double((breath >> 16) & 0x7FFF) / 16384.0 - 1.0) * 0.02;
            const double here = period[std::size_t((phase + 0.07 * c) * period.size()) % period.size()];
            const double v = std::clamp(envelope * here + noise, -1.0, 1.0);
            if (format == Float)
                qToLittleEndian<float>(float(v), at);
            else if (bits == 8)
                *at = char(quint8(std::lround(128 + v * 127)));
            else {
                // The sample's top bits, little-endian.
                const qint64 full = std::llround(v * double((qint64(1) << (bits - 1)) - 1));
                for (int b = 0; b < bytes; ++b)
                    at[b] = char(full >> (8 * b));
            }
        }
    }
    return sound;
}

QByteArray byteAligned(int dataBytes) {
    const QByteArray sound = square(dataBytes, 3, 8, [](char* at, int byte, bool high) {
        if (byte == 2) *at = char(high ? 0x60 : 0xA0);
    });
    return waveOf(formatChunk(Pcm, 8, 48000, 24, 1), sound);
}

QByteArray studioVoice(int dataBytes) {
    // A frame of 8 samples of 2 bytes: cut to whole frames.
    return wave(384000, 16, 8, dataBytes / 16 * 16);
}

QByteArray msAdpcm(int samplesPerBlock, bool standardCoefficients) {
    constexpr int kBlock = 256;
    // The extension: samples a block, then the coefficient pairs.
    QByteArray extension = le16(quint16(samplesPerBlock)) + le16(7);
    const qint16 standard[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
    for (int i = 0; i < 14; ++i)
        extension += le16(quint16(i == 0 && !standardCoefficients ? 255 : standard[i]));
    QByteArray sound;
    for (int b = 0; b < 20; ++b) {
        QByteArray block = scrambled(kBlock, quint32(b + 1));
        // Its header: which pair predicts, the first step, the first two samples.
        block[0] = char(b % 7);
        block[1] = 16;
        block[2] = 0;
        sound += block;
    }
    return waveOf(formatChunk(MsAdpcm, 1, 22050, 4, kBlock, extension), sound);
}

QByteArray imaAdpcm(int samplesPerBlock, int blockAlign) {
    QByteArray sound;
    for (int b = 0; b < 20; ++b) {
        QByteArray block = scrambled(blockAlign, quint32(b + 100));
        // Its header: the first sample, the step's index (0..88), a zero byte.
        block[2] = char(b * 4);
        block[3] = 0;
        sound += block;
    }
    return waveOf(formatChunk(ImaAdpcm, 1, 22050, 4, blockAlign, le16(quint16(samplesPerBlock))), sound);
}

} // namespace HostileSounds

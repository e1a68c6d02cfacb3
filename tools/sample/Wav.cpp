/*
 * Builds, reads and writes 16-bit mono sounds held as a sample rate plus a sample list. tone(),
 * noise() and silence() make sounds at a fixed 11025 Hz, and join() concatenates them. encode()
 * and decode() convert to and from WAV bytes, and downsample() lowers a decoded sound's rate.
 */
#include "Formats.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <cmath>

namespace Wav {
namespace {
constexpr int kRate = 11025;

qint16 clamp16(double v) {
    // Clips to -1..1 before scaling, so a volume above 1 saturates rather than wrapping around.
    return qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// A short fade at both ends keeps the cuts from clicking.
void fade(Sound& s) {
    // Each end ramps over at most 5 ms (55 samples at 11025 Hz) and at most a quarter of the
    // sound. The outermost sample at each end becomes silent.
    const int n = std::min<int>(int(s.samples.size()) / 4, s.rate / 200);
    for (int i = 0; i < n; ++i) {
        const double f = double(i) / n;
        s.samples[i] = qint16(s.samples[i] * f);
        s.samples[s.samples.size() - 1 - i] = qint16(s.samples[s.samples.size() - 1 - i] * f);
    }
}
} // namespace

QByteArray encode(const Sound& s) {
    // Two bytes per sample: 1000 samples give 2000 data bytes.
    const quint32 dataBytes = quint32(s.samples.size() * 2);
    QByteArray out;
    QDataStream d(&out, QIODevice::WriteOnly);
    d.setByteOrder(QDataStream::LittleEndian);
    d.writeRawData("RIFF", 4);
    d << quint32(36 + dataBytes);
    d.writeRawData("WAVEfmt ", 8);
    d << quint32(16) << quint16(1) << quint16(1) << quint32(s.rate) << quint32(s.rate * 2) << quint16(2)
      << quint16(16);
    d.writeRawData("data", 4);
    d << dataBytes;
    for (qint16 v : s.samples)
        d << v;
    return out;
}

bool decode(const QByteArray& bytes, Sound& out) {
    // Walks the chunks after the 12-byte RIFF header. A data chunk met before a usable fmt chunk
    // fails.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return false;
    int channels = 0, bits = 0;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // A writer that streams may leave the size open; the data then runs to the end.
        if (body + qsizetype(size) > bytes.size()) size = quint32(bytes.size() - body);
        if (id == "fmt " && size >= 16) {
            const char* f = bytes.constData() + body;
            // Only format tag 1, plain PCM, is accepted.
            if (qFromLittleEndian<quint16>(f) != 1) return false;
            channels = qFromLittleEndian<quint16>(f + 2);
            out.rate = int(qFromLittleEndian<quint32>(f + 4));
            bits = qFromLittleEndian<quint16>(f + 14);
        } else if (id == "data") {
            if (bits != 16 || channels < 1 || out.rate <= 0) return false;
            const int frame = 2 * channels;
            out.samples.clear();
            // Only the first channel of each frame is kept, so stereo input becomes mono.
            for (qsizetype i = body; i + frame <= body + qsizetype(size); i += frame)
                out.samples << qFromLittleEndian<qint16>(bytes.constData() + i);
            return !out.samples.isEmpty();
        }
        // Chunks are padded to an even length, so an odd size skips one more byte.
        pos = body + size + (size & 1);
    }
    return false;
}

Sound downsample(const Sound& s, int maxRate) {
    Sound out = s;
    // Only even rates are halved, each pair of samples being averaged. 44100 Hz goes to 22050 and
    // then to 11025, an odd rate stays as it is, and an odd trailing sample is dropped.
    while (out.rate > maxRate && out.rate % 2 == 0) {
        QVector<qint16> half;
        half.reserve(out.samples.size() / 2);
        for (qsizetype i = 0; i + 1 < out.samples.size(); i += 2)
            half << qint16((int(out.samples[i]) + int(out.samples[i + 1])) / 2);
        out.samples = half;
        out.rate /= 2;
    }
    return out;
}

Sound tone(double fromHz, double toHz, int ms, double volume, bool square) {
    Sound s;
    s.rate = kRate;
    const int n = kRate * ms / 1000;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        // The frequency moves linearly from fromHz to toHz. Accumulating the phase keeps the wave
        // continuous while the frequency changes.
        const double f = fromHz + (toHz - fromHz) * i / std::max(1, n - 1);
        phase += 2 * M_PI * f / kRate;
        double v = std::sin(phase);
        if (square) v = v >= 0 ? 0.6 : -0.6;
        s.samples << clamp16(v * volume);
    }
    fade(s);
    return s;
}

Sound noise(int ms, double volume, quint32 seed) {
    Sound s;
    s.rate = kRate;
    const int n = kRate * ms / 1000;
    // The seed is scrambled into an xorshift state, so seed 0 starts at 1. Each value maps to
    // -1..1 and fades linearly toward zero across the sound.
    quint32 x = seed * 2654435761u + 1;
    for (int i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const double decay = 1.0 - double(i) / n;
        s.samples << clamp16((double(x % 2001) / 1000.0 - 1.0) * volume * decay);
    }
    fade(s);
    return s;
}

Sound silence(int ms) {
    Sound s;
    s.rate = kRate;
    s.samples.fill(0, kRate * ms / 1000);
    return s;
}

Sound join(const QList<Sound>& parts) {
    Sound s;
    s.rate = kRate;
    // Samples are appended unchanged, so every part must already be at 11025 Hz.
    for (const Sound& p : parts)
        s.samples += p.samples;
    return s;
}

} // namespace Wav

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
QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(v, b.data());
    return b;
}
QByteArray be16(quint16 v) {
    return be32(v).mid(2);
}
QByteArray riff(const char* kind, const QByteArray& body) {
    return "RIFF" + le32(quint32(body.size() + 4)) + kind + body;
}
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray c = id + le32(quint32(body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
}
QByteArray trackChunk(const QByteArray& events) {
    return "MTrk" + be32(quint32(events.size())) + events;
}
const QByteArray kEnd("\x00\xFF\x2F\x00", 4);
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

QByteArray midi(const QList<QByteArray>& tracks, quint16 division, int counted) {
    const int n = counted < 0 ? int(tracks.size()) : counted;
    QByteArray file = "MThd" + be32(6) + be16(tracks.size() > 1 ? 1 : 0) + be16(quint16(n)) + be16(division);
    for (const QByteArray& t : tracks)
        file += trackChunk(t);
    return file;
}

QByteArray organNote(int ticks) {
    QByteArray t("\x00\xC0\x13", 3);     // program: church organ, a tone that holds
    t.append("\x00\x90\x3C\x64", 4);     // note on, middle C, loud
    t.append(char(0x80 | (ticks >> 7))); // later: note off
    t.append(char(ticks & 0x7F));
    t.append("\x80\x3C\x40", 3);
    return t + kEnd;
}

QByteArray endOnly() {
    return kEnd;
}

QByteArray rmid(const QByteArray& midiFile) {
    return riff("RMID", chunk("data", midiFile));
}

QByteArray noTrack() {
    return midi({}, 96, 0);
}

QByteArray moreTracksCounted() {
    return midi({organNote(), organNote()}, 96, 5);
}

QByteArray brokenEvents() {
    // A data byte with no status before it, then a system exclusive message whose length
    // runs far past the track.
    QByteArray t("\x00\x3C\x64", 3);
    t.append("\x00\xF0\x8F\xFF\xFF\x7F\x01\x02", 8);
    return midi({organNote(), t + kEnd});
}

QByteArray smpteTiming() {
    // 25 frames a second, 40 ticks a frame.
    return midi({organNote()}, quint16(0xE728));
}

QByteArray denseNotes() {
    QByteArray t("\x00\x90\x3C\x64", 4);
    // Running status: every further note on is three bytes, all at delta time 0.
    for (int i = 0; i < 330000; ++i) {
        const char key = char(24 + i % 80);
        t.append('\0').append(key).append(char(1 + i % 126));
    }
    return midi({t + kEnd});
}

QByteArray tempoOne() {
    QByteArray t("\x00\xFF\x51\x03\x00\x00\x01", 7);
    for (int i = 0; i < 100000; ++i) {
        const char key = char(36 + i % 48);
        t.append("\x01\x90", 2).append(key).append('\x50');
        t.append("\x01\x80", 2).append(key).append('\x40');
    }
    return midi({t + kEnd});
}

} // namespace HostileSounds

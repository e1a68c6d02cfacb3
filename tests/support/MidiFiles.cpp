/*
 * Builds Standard MIDI File bytes from small parts: an event is a variable-length delta time
 * followed by its raw bytes, a track body is events joined together, and file() puts the bodies in
 * MTrk chunks after an MThd header whose format and track count it takes from the list; rmid()
 * wraps a finished file in a RIFF form. The named pieces are built from these parts, so every
 * length is counted from the bytes actually appended, and only the cases that call header()
 * directly state their own track count.
 */
#include "MidiFiles.h"

#include <QtEndian>

namespace MidiFiles {

// Only the low byte of each value is kept, so callers pass values in 0..255.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out += char(v);
    return out;
}

// The last byte is built first with its top bit clear, and each higher group of 7 bits is put in
// front with 0x80 set: 200 gives 0x81 0x48, and 0 gives a single 0x00.
QByteArray varLen(quint32 value) {
    QByteArray out(1, char(value & 0x7F));
    while (value >>= 7)
        out.prepend(char((value & 0x7F) | 0x80));
    return out;
}

QByteArray midiEvent(quint32 delta, const QByteArray& bytes) {
    return varLen(delta) + bytes;
}

// The channel is ORed into the status byte's low nibble, so it must be 0..15.
QByteArray noteOn(quint32 delta, int channel, int key, int velocity) {
    return midiEvent(delta, bytes({0x90 | channel, key, velocity}));
}

QByteArray noteOff(quint32 delta, int channel, int key) {
    return midiEvent(delta, bytes({0x80 | channel, key, 64}));
}

QByteArray program(quint32 delta, int channel, int instrument) {
    return midiEvent(delta, bytes({0xC0 | channel, instrument}));
}

QByteArray meta(quint32 delta, int type, const QByteArray& data) {
    return midiEvent(delta, bytes({0xFF, type}) + varLen(quint32(data.size())) + data);
}

// The tempo is three big-endian bytes, so bits above 24 are dropped: 600000 (0x0927C0) becomes 09
// 27 C0.
QByteArray tempo(quint32 delta, quint32 microsPerQuarter) {
    return meta(delta, 0x51,
                bytes({int(microsPerQuarter >> 16) & 0xFF, int(microsPerQuarter >> 8) & 0xFF,
                       int(microsPerQuarter) & 0xFF}));
}

QByteArray endOfTrack(quint32 delta) {
    return meta(delta, 0x2F, {});
}

// Unlike riffChunk, this adds no pad byte after an odd length.
QByteArray chunk(const QByteArray& id, const QByteArray& body) {
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), length.data());
    return id + length + body;
}

QByteArray header(int format, int tracks, int division) {
    QByteArray body(6, '\0');
    qToBigEndian<quint16>(quint16(format), body.data());
    qToBigEndian<quint16>(quint16(tracks), body.data() + 2);
    qToBigEndian<quint16>(quint16(division), body.data() + 4);
    return chunk("MThd", body);
}

// A list with no tracks also gets format 1.
QByteArray file(const QList<QByteArray>& tracks, int division) {
    QByteArray out = header(tracks.size() == 1 ? 0 : 1, int(tracks.size()), division);
    for (const QByteArray& t : tracks)
        out += chunk("MTrk", t);
    return out;
}

QByteArray riffChunk(const QByteArray& id, const QByteArray& body) {
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), length.data());
    return id + length + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// The RIFF length counts "RMID" and everything after it, but not the 8 bytes of "RIFF" and the
// length itself; `before` and `after` must already be whole chunks.
QByteArray rmid(const QByteArray& midi, const QByteArray& before, const QByteArray& after) {
    const QByteArray body = "RMID" + before + riffChunk("data", midi) + after;
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), length.data());
    return "RIFF" + length + body;
}

// Each note-on has delta 0 and comes right after the previous note-off, so the notes follow each
// other without a gap, each lasting `ticks`, and the keys rise by two semitones from 60.
QByteArray melody(int notes, int ticks, int channel) {
    QByteArray t = program(0, channel, 19); // church organ: a tone that holds
    for (int i = 0; i < notes; ++i)
        t += noteOn(0, channel, 60 + 2 * i) + noteOff(quint32(ticks), channel, 60 + 2 * i);
    return t + endOfTrack();
}

QByteArray tune(int notes, int ticks) {
    return file({melody(notes, ticks)});
}

QByteArray noTrackCounted() {
    return header(0, 0, 96) + chunk("MTrk", melody());
}

QByteArray moreTracksCounted() {
    return header(1, 3, 96) + chunk("MTrk", melody()).repeated(2);
}

// With no status yet in this track, 0x3C 0x64 are data bytes. The length that follows 0xF0, 8F FF
// FF 7F, reads as 0x1FFFFFF bytes, while only 2 bytes come after it.
QByteArray brokenEvents() {
    return file({melody(), bytes({0, 0x3C, 0x64, 0, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 1, 2}) + endOfTrack()});
}

// 0xE7 is -25 in two's complement (the frame rate), and 0x28 is 40 ticks a frame.
QByteArray smpteTiming() {
    return header(0, 1, 0xE728) + chunk("MTrk", melody());
}

QByteArray orchestra(int channels, int notes) {
    QList<QByteArray> tracks{tempo(0, 600000) + meta(0, 0x03, "Partituur") + endOfTrack()};
    for (int c = 0; c < channels; ++c) {
        // Channel 9 (zero-based) is skipped, so more than 15 parts would give channels above 15.
        const int channel = c < 9 ? c : c + 1; // the drums' channel stays free
        QByteArray t = meta(0, 0x03, "Partij") + program(0, channel, c * 7 % 128);
        for (const int controller : {7, 10, 91, 93})
            t += midiEvent(0, bytes({0xB0 | channel, controller, 64}));
        for (int i = 0; i < notes; ++i) {
            const int key = 48 + (i * 5 + c * 3) % 36;
            // The note-on, the controller change 240 ticks later and the note-off another 240
            // ticks later add up to 480 ticks, one quarter at this division; with a tempo of
            // 600000 µs a quarter that is 100 beats a minute.
            t += noteOn(0, channel, key, 80 + i % 40);
            // A swell within the note, as a score's dynamics are written.
            t += midiEvent(240, bytes({0xB0 | channel, 11, 60 + i % 60}));
            t += noteOff(240, channel, key);
        }
        tracks.append(t + endOfTrack());
    }
    return file(tracks, 480);
}

QByteArray simultaneousNotes(int size) {
    QByteArray t = noteOn(0, 0, 60);
    // The 30 bytes held back cover the MThd chunk (14), the MTrk header (8) and endOfTrack(96)
    // (4). Keys taken modulo 128 stay below 0x80, so each 3-byte group is read as data under
    // running status.
    while (t.size() + 3 <= size - 30)
        t += bytes({0, int(t.size() % 128), 100});
    return file({t + endOfTrack(96)});
}

QByteArray fastTempo(int events) {
    QByteArray t = tempo(0, 1) + noteOn(0, 0, 60);
    for (int i = 1; i < events; ++i)
        t += bytes({1, 60 + i % 12, i % 2 ? 0 : 100});
    return file({t + endOfTrack()});
}

} // namespace MidiFiles

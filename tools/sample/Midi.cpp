/*
 * Builds a one-track standard MIDI file: tempo, program change and note-on/note-off pairs go into
 * a track buffer, which is then wrapped in MThd and an MTrk chunk with its length. Rests write no
 * events; their time is added to the next delta.
 */
#include "Formats.h"

namespace Midi {
namespace {
constexpr int kTicksPerQuarter = 96;

// Seven bits per byte, high groups first, with the top bit set on all but the last; e.g. 200
// becomes 0x81 0x48.
void putVarLen(QByteArray& out, quint32 v) {
    QByteArray bytes;
    bytes.prepend(char(v & 0x7F));
    while (v >>= 7)
        bytes.prepend(char((v & 0x7F) | 0x80));
    out += bytes;
}

void put32(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

void put16(QByteArray& out, quint16 v) {
    out += char(v >> 8);
    out += char(v & 0xFF);
}
} // namespace

QByteArray song(int program, int bpm, const QList<Note>& melody) {
    QByteArray track;
    // A bpm below 1 counts as 1; 120 bpm gives 500000 microseconds per quarter.
    const quint32 microsPerQuarter = quint32(60000000 / std::max(1, bpm));
    putVarLen(track, 0);
    track += QByteArray("\xFF\x51\x03", 3);
    track += char(microsPerQuarter >> 16);
    track += char((microsPerQuarter >> 8) & 0xFF);
    track += char(microsPerQuarter & 0xFF);
    putVarLen(track, 0);
    track += char(0xC0);
    track += char(program & 0x7F);

    quint32 wait = 0;
    for (const Note& n : melody) {
        // Beats are eighths, so 4 beats make 192 ticks.
        const quint32 ticks = quint32(n.beats) * kTicksPerQuarter / 2;
        if (n.key <= 0) {
            wait += ticks;
            continue;
        }
        putVarLen(track, wait);
        track += char(0x90);
        track += char(n.key & 0x7F);
        track += char(96);
        putVarLen(track, ticks);
        track += char(0x80);
        track += char(n.key & 0x7F);
        track += char(0);
        wait = 0;
    }
    putVarLen(track, wait);
    track += QByteArray("\xFF\x2F\x00", 3);

    QByteArray out("MThd");
    put32(out, 6);
    put16(out, 0); // format 0
    put16(out, 1); // one track
    put16(out, kTicksPerQuarter);
    out += "MTrk";
    put32(out, quint32(track.size()));
    out += track;
    return out;
}

} // namespace Midi

#pragma once

#include <QByteArray>
#include <QList>

// Sound and music files made to crash, exhaust or hold the audio library, built byte by
// byte for the sound tests and the sound benchmark, next to harmless ones of the same
// make. Each is small on disk.
namespace HostileSounds {

// --- Waves

// Little-endian fields, as RIFF files write them.
QByteArray le32(quint32 v);
QByteArray le16(quint16 v);

// A "fmt " chunk of the plain kind (format 1 is PCM).
QByteArray formatChunk(int format, int channels, quint32 rate, int bits);
// A PCM wave of a loud square tone with `dataBytes` bytes of sound; `before` goes
// between "WAVE" and its format chunk.
QByteArray wave(quint32 rate, int bits, int channels, int dataBytes, const QByteArray& before = {});
// About 6 KB whose first format chunk says 1 Hz, 8-bit mono and whose second says
// 384 kHz, 8 channels, 32-bit.
QByteArray twoFormatChunks();
// A megabyte at 8 kHz, 8-bit mono: 22 MB once converted for the device, but about
// 100 MB on the way there.
QByteArray largePeak();
// The heaviest wave still accepted: 8 kHz, 8-bit mono, whose conversion peaks just
// under 64 MB.
QByteArray heaviestAccepted();
// `seconds` of 22.05 kHz, 8-bit mono.
QByteArray longWave(int seconds);

// --- Music

// A standard MIDI file of these track bodies (each ends with its own end of track),
// with the header's track count and division as given (-1: as many as there are).
QByteArray midi(const QList<QByteArray>& tracks, quint16 division = 96, int counted = -1);
// One organ note of `ticks` ticks (96 ticks a beat at 120 beats a minute: 192 a second).
QByteArray organNote(int ticks = 384);
// A track that only ends.
QByteArray endOnly();
// A MIDI file wrapped in RIFF "RMID", as Windows saves them.
QByteArray rmid(const QByteArray& midiFile);

// Pieces the synthesizer cannot read or that ask too much of it.
QByteArray noTrack();
QByteArray moreTracksCounted();
QByteArray brokenEvents();
QByteArray smpteTiming();
// About 1 MB of notes all at the same moment.
QByteArray denseNotes();
// Tempo of a microsecond a beat and 200,000 events.
QByteArray tempoOne();

} // namespace HostileSounds

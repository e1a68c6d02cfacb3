#pragma once

#include <QByteArray>

// Wave files made to crash or exhaust the audio library, built byte by byte for the sound
// tests and the sound benchmark, next to harmless ones of the same make. Each is small on
// disk. (Music pieces are written by MidiFiles.)
namespace HostileSounds {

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

} // namespace HostileSounds

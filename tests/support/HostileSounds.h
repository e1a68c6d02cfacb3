#pragma once

#include <QByteArray>

// Wave files made to crash or exhaust the audio library, built byte by byte for the sound
// tests and the sound benchmark, next to harmless ones of the same make. Each is small on
// disk unless its size is asked for. (Music pieces are written by MidiFiles.)
namespace HostileSounds {

// Little-endian fields, as RIFF files write them.
QByteArray le32(quint32 v);
QByteArray le16(quint16 v);

// The RIFF form of `kind` around these chunks; a chunk of these bytes, padded to an even
// length.
QByteArray riff(const char* kind, const QByteArray& body);
QByteArray chunk(const char* id, const QByteArray& body);

// Format tags.
enum Coding { Pcm = 1, MsAdpcm = 2, Float = 3, ALaw = 6, MuLaw = 7, ImaAdpcm = 0x11 };

// A "fmt " chunk (format 1 is PCM). A block alignment of 0 is the usual one, a whole
// frame; an extension follows its own size.
QByteArray formatChunk(int format, int channels, quint32 rate, int bits, int blockAlign = 0,
                       const QByteArray& extension = {});
// A wave of a format chunk and these bytes of sound.
QByteArray waveOf(const QByteArray& format, const QByteArray& sound);
// A PCM wave of a loud square tone with `dataBytes` bytes of sound; `before` goes
// between "WAVE" and its format chunk.
QByteArray wave(quint32 rate, int bits, int channels, int dataBytes, const QByteArray& before = {});
// A loud square tone in 32-bit floating point, A-law or mu-law (format tag 3, 6 or 7).
QByteArray coded(int format, quint32 rate, int channels, int dataBytes);
// About 6 KB whose first format chunk says 1 Hz, 8-bit mono and whose second says
// 384 kHz, 8 channels, 32-bit.
QByteArray twoFormatChunks();
// A megabyte at 8 kHz, 8-bit mono: 22 MB once converted for the device, but about
// 100 MB on the way there when it is converted whole.
QByteArray largePeak();
// `seconds` of 22.05 kHz, 8-bit mono.
QByteArray longWave(int seconds);
// A voice speaking: syllables four a second, on a pitch that wanders, some of them as loud
// as the samples go, with a little breath beneath; each channel a little apart from the
// others. `dataBytes` bytes of it, PCM of 8 to 32 bits or 32-bit floating point (format
// tag 3); what is left after the last whole frame is silence. The library reads the
// sound in blocks of `blockAlign` bytes (0: a frame).
QByteArray speech(quint32 rate, int bits, int channels, int dataBytes, int format = Pcm, int blockAlign = 0);
// The sound of that voice alone: the same bytes at the same place whatever its length.
QByteArray speechSound(quint32 rate, int bits, int channels, int dataBytes, int format = Pcm);

// 24-bit, 8 channels at 48 kHz, whose format chunk says a block of one byte. The library
// takes that for a frame's size: every byte of sound becomes a frame of 8 samples widened
// to 32 bits, 32 bytes (a megabyte of file decodes to 32 MB, 3.7 MB for the device).
QByteArray byteAligned(int dataBytes);
// A voice recorded in a studio: 16-bit, 8 channels at 384 kHz. The device takes a
// thirty-fifth of it; the converter works through all of it.
QByteArray studioVoice(int dataBytes);
// Microsoft ADPCM, mono 22.05 kHz, twenty blocks of 256 bytes. A block holds 500
// samples; the library refuses a header that promises more (or 1), or whose coefficient
// table does not start with the seven standard pairs.
QByteArray msAdpcm(int samplesPerBlock = 500, bool standardCoefficients = true);
// IMA ADPCM, mono 22.05 kHz, twenty blocks. A block of 256 bytes holds 505 samples; the
// library refuses more, and a block that is no multiple of 4 bytes.
QByteArray imaAdpcm(int samplesPerBlock = 505, int blockAlign = 256);

} // namespace HostileSounds

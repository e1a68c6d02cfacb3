#pragma once

#include <QByteArray>
#include <QtGlobal>

// A WAV file from the content tree looked over before the audio library gets it. The
// library trusts the header: a 600-byte file whose data chunk claims 2 GB, or a long
// file at a very low sample rate, makes it allocate gigabytes while it decodes and
// converts to the device's format, and a conversion buffer past 2 GB overflows its size
// and crashes it.
namespace WaveCheck {

// Teachers copy effects and spoken words in; none of them comes near these.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// The most the library may hold at once while it decodes and converts one sound, the
// file's own bytes included.
constexpr qint64 kMaxPeakBytes = 64 * 1024 * 1024;

// The device's output: signed samples of `bytesPerSample` bytes.
struct Device {
    int frequency = 44100;
    int channels = 2;
    int bytesPerSample = 2;
};

// The bytes the library may decode for this device, or nothing when the file is refused:
// not a WAV, no format or data, a format out of range, a second format chunk (the
// library reads the first, so only a file with one is judged at all), or a sound whose
// decoding and conversion would hold more than `maxPeak` bytes at once. A file cut short
// keeps what it has: its data chunk is told the length that is really there. `peak`, when
// given, is told the bytes held at once for a file let through.
QByteArray playable(QByteArray wav, const Device& device, qint64 maxPeak = kMaxPeakBytes,
                    qint64* peak = nullptr);

} // namespace WaveCheck

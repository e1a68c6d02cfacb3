#pragma once

#include <QByteArray>
#include <QtGlobal>

// A WAV file from the content tree looked over before the audio library gets it. The
// library trusts the sizes in the file's header: a 600-byte file whose data chunk claims
// 2 GB, or a long file at a very low sample rate, makes it allocate gigabytes while it
// decodes and converts to the device's format.
namespace WaveCheck {

// Teachers copy effects and spoken words in; none of them comes near these.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxDecodedBytes = 64 * 1024 * 1024;

struct Device {
    int frequency = 44100;
    int channels = 2;
    int bytesPerSample = 2;
};

// The bytes the library may decode for this device, or nothing when the file is refused
// (not a WAV, no format or data, a format out of range, or a sound that would take more
// than `maxDecoded` bytes once converted). A file cut short keeps what it has: its data
// chunk is told the length that is really there.
QByteArray playable(QByteArray wav, const Device& device, qint64 maxDecoded = kMaxDecodedBytes);

} // namespace WaveCheck

#pragma once

#include <QString>

// Wave sounds. The whole program has one sound "voice": a new sound either cuts off
// the one playing (Async), is dropped while one plays (Async | NoStop), or is played to
// its end before the call returns (Sync; a few seconds at most, while the window's
// events go on but for what the user does). A missing file or a PC without a sound
// device is silence, never an error.
class Sound {
public:
    enum Flag { Sync = 0, Async = 1, NoStop = 16 };

    virtual ~Sound() = default;

    // Plays a WAV file with the flags above; false when nothing was started.
    virtual bool play(const QString& path, int flags) = 0;
    virtual bool isPlaying() const = 0;
    virtual void stop() = 0;

    // Program-wide output level of the wave sounds, per channel 0 (silent) .. 65535 (full).
    virtual void setWaveLevel(quint16 left, quint16 right) = 0;
};

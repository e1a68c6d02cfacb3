#pragma once

#include <QString>

// Background music from standard MIDI files. One piece plays at a time.
class Music {
public:
    virtual ~Music() = default;

    // Opens the music output; false when there is no sound device or no synthesiser.
    virtual bool open() = 0;
    virtual bool isOpen() const = 0;

    // Loads a piece; returns a handle > 0, or 0 when the file is missing, too large or
    // not playable MIDI. The synthesizer may still be preparing the piece when this
    // returns; should it fail on it, the piece stays silent.
    virtual int load(const QString& path) = 0;
    virtual void unload(int handle) = 0;

    // Plays a loaded piece from its beginning, once or repeating without end; one asked
    // to play before it is prepared starts as soon as it is, unless it was stopped or
    // unloaded meanwhile. It counts as playing from then until it ends or is stopped.
    virtual bool play(int handle, bool repeat) = 0;
    virtual void stop(int handle) = 0;
    virtual bool isPlaying(int handle) const = 0;

    // Volume in hundredths of a decibel: 0 is full, negative is softer.
    virtual void setVolume(int centibels) = 0;
};

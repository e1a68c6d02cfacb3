#pragma once

#include <QList>
#include <QString>
#include <memory>

// The background music of the games: a player (the output, its volume) and pieces
// loaded from standard MIDI files that play on it.
class clsDirectMusic8 {
public:
    clsDirectMusic8() = default;
    ~clsDirectMusic8();
    clsDirectMusic8(const clsDirectMusic8&) = delete;
    clsDirectMusic8& operator=(const clsDirectMusic8&) = delete;

    // Starts the output; false when there is no sound device or synthesiser.
    bool Startup(quintptr windowHandle);
    bool isStarted() const { return m_started; }
    // Hundredths of a decibel; 0 is full, a positive value changes nothing.
    void setVolume(int centibels);

    // Pieces whose sequence was released while they may still play: the player keeps
    // them until it ends itself.
    void adopt(int handle);

private:
    bool m_started = false;
    QList<int> m_adopted;
};

class clsDMSequence8 {
public:
    clsDMSequence8() = default;
    ~clsDMSequence8();
    clsDMSequence8(const clsDMSequence8&) = delete;
    clsDMSequence8& operator=(const clsDMSequence8&) = delete;

    bool LoadMusic(const std::shared_ptr<clsDirectMusic8>& dm, const QString& file);
    void setLooping(bool on) { m_looping = on; }
    bool Looping() const { return m_looping; }
    void PlayMusic();
    void StopMusic();
    bool Playing() const;
    bool isLoaded() const { return m_handle != 0; }

private:
    std::shared_ptr<clsDirectMusic8> m_player;
    int m_handle = 0;
    bool m_looping = false;
};

namespace Midi {
// The shared player and the piece loaded last.
std::shared_ptr<clsDirectMusic8>& MuziekSpeler();
std::shared_ptr<clsDMSequence8>& HuidigMuziekStuk();

void SpeelMidi(const QString& name);
void MidiVolume(double volume);
void GeluidAanUit();
// The first load of a game window: a new player, volumes, and its first piece.
// Shows the game's boxes when the player or the piece fails.
void StartGameMusic(const QString& firstPiece);
// Tests.
void reset();
} // namespace Midi

#pragma once

#include <QString>
#include <QStringList>

// What the games' settings panels have in common: the music list, the two volume bars,
// the voice list and the label of the sound switch.
namespace GamePanel {

// The music list from the names the MIDI folder lists: the game's own first piece (also
// when the folder lacks it), then every other listed name in listing order. A name that
// differs from the first piece only in case is listed as a piece of its own.
QStringList musicList(const QString& firstPiece, const QStringList& listed);

// Both bars are loudest at the top (value 0): the music bar (0..50) in hundredths of a
// decibel, 0 .. -5000; the wave bar (0..63) as the level of both channels, 63 .. 0.
constexpr int musicVolume(int barValue) {
    return -100 * barValue;
}
constexpr int waveLevel(int barValue) {
    return 63 - barValue;
}

// The voice list offers the first seven voice sets: the entry of StemIndex, or -1 (no
// entry shown) for the eighth, which only the home screen offers.
constexpr int kVoiceEntries = 7;
constexpr int voiceListIndex(int stemIndex) {
    return stemIndex >= 1 && stemIndex <= kVoiceEntries ? stemIndex - 1 : -1;
}

// The sound switch's label: "AAN" on light green, "UIT" on light red.
QString soundCaption(bool on);
constexpr quint32 soundColour(bool on) {
    return on ? 0x00C0FFC0 : 0x00C0C0FF;
}

} // namespace GamePanel

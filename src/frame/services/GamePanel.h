#pragma once

#include "frame/toolkit/PacedSlide.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What the games' settings panels have in common: the music list, the two volume bars,
// the voice list, the label of the sound switch and the slide-in.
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

// A game's "Instellingen" button slides its panel in from the window's right edge,
// 60 twips a step, and lets events run between the steps. So a second press meanwhile
// starts another slide from the edge, inside the first, which goes on with its own
// steps when the second has ended. The game's "Menu" stays off from the first press
// until the last of these slides has ended, and then only comes back when the game
// allows it (GotIt keeps it off while a game runs).
class SlideIn {
public:
    static constexpr int kStep = 60; // twips

    struct Slide {
        QWidget* panel = nullptr;
        double from = 0; // Lefts in twips, from the edge down to `to` as a For loop goes
        double to = 0;
        std::function<void(double left)> place = {};
        int paceMs = PacedSlide::kDefaultPaceMs;
        std::function<void()> show = {};    // shows the panel, once "Menu" is off
        std::function<void()> arrived = {}; // after the last step, before "Menu" may come back
    };

    explicit SlideIn(QWidget* menu, std::function<bool()> menuMayReturn = {});

    void run(const Slide& slide);
    // Whatever else would give "Menu" back waits while this is true.
    bool running() const { return m_running > 0; }

private:
    QPointer<QWidget> m_menu;
    std::function<bool()> m_menuMayReturn;
    int m_running = 0;
};

} // namespace GamePanel

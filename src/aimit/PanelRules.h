#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rules of AimIt's settings panel that need no window: which subject buttons are
// enabled, what the lists hold, how the volume bars map to levels, when the panel may
// be left and where its slides put it.
namespace AimPanel {

// A subject button is enabled only by a switch that reads True; False and Null (and a
// missing column) disable it.
bool subjectEnabled(const QVariant& switchValue);

// The chapters of a subject as the chapter list offers them, in order.
QStringList chapterTexts(int vakIndex);

// The piece AimIt starts with, which heads the music list even when it is missing.
inline const QString kFirstPiece = QStringLiteral("Klassiek.mid");
// The music list from the names the MIDI folder lists: the first piece, then every
// other name in listing order. The first piece is named once, however the disk spells it.
QStringList musicList(const QStringList& listing);

// The bars: the top (0) is loudest on both.
constexpr int midiVolume(int barValue) {
    return -100 * barValue; // hundredths of a decibel, 0 .. -5000
}
constexpr int wavLevel(int barValue) {
    return 63 - barValue; // both channels, 63 .. 0
}

// The voice list holds the first seven voice sets; the entry for StemIndex, or -1 (no
// entry shown) for the eighth set, which only the home screen offers.
constexpr int kVoiceEntries = 7;
constexpr int voiceEntry(int stemIndex) {
    return stemIndex >= 1 && stemIndex <= kVoiceEntries ? stemIndex - 1 : -1;
}

// While the hint is shown the panel cannot be left without a chapter.
inline const QString kChooseFirst = QStringLiteral("Selecteer eerst een hoofdstuk.");
bool mayLeave(bool hintVisible, const QString& chapterText);

// Leaving by moving the mouse over the play area: one message per attempt, not one at
// every move. An attempt begins when the pointer comes back from the panel (or the
// panel is shown again); "OK" is an attempt at every click.
class LeaveGuard {
public:
    enum class Outcome { Nothing, Warn, Leave };
    Outcome mouseMove(bool panelVisible, bool hintVisible, const QString& chapterText);
    Outcome ok(bool hintVisible, const QString& chapterText);
    void newAttempt() { m_warned = false; }
    bool warned() const { return m_warned; }

private:
    bool m_warned = false;
};

// Places in twips of a window W wide for a panel P wide. The panel rests 30 twips
// (2 pixels) inside the window's right edge.
constexpr int restingLeft(int windowWidth, int panelWidth) {
    return windowWidth - panelWidth - 30;
}
constexpr int kPanelWidth = 4530; // 302 pixels
constexpr int kSlideInStep = 60;  // twips a step, with the event pump between steps
constexpr int kSlideInPaceMs = 5; // so the slide is seen on any PC
constexpr int kSlideOutStep = 1;  // twips a step, without the event pump
// The Lefts the slide-in sets: W down to R in steps, then R once more.
QList<int> slideInLefts(int windowWidth, int panelWidth = kPanelWidth);
// The Lefts the slide-out sets before the panel is hidden: R up to W.
QList<int> slideOutLefts(int windowWidth, int panelWidth = kPanelWidth);

} // namespace AimPanel

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rules of AimIt's settings panel that need no window: its chapter lists, when the
// panel may be left and where its slides put it. What the games' panels share (music
// list, volume bars, voice list, sound label) is GamePanel's.
namespace AimPanel {

// The chapters of a subject as the chapter list offers them, in order.
QStringList chapterTexts(int vakIndex);

// The piece AimIt starts with, which heads the music list even when it is missing.
inline const QString kFirstPiece = QStringLiteral("Klassiek.mid");

// While the hint is shown the panel cannot be left without a chapter.
inline const QString kChooseFirst = QStringLiteral("Selecteer eerst een hoofdstuk.");
bool mayLeave(bool hintVisible, const QString& chapterText);

// Leaving by moving the mouse over the play area: one message per attempt, not one at
// every move. The box closes with the pointer over the play area and the way back to
// the panel crosses it, so a box at every move would never let the pupil reach the
// chapter list. An attempt begins when the pointer comes back from the panel (or the
// panel is shown again); "OK" is an attempt at every click.
class LeaveGuard {
public:
    enum class Outcome { Nothing, Warn, Leave };
    Outcome mouseMove(bool panelVisible, bool hintVisible, const QString& chapterText);
    Outcome ok(bool hintVisible, const QString& chapterText);
    void newAttempt() { m_warned = false; }

private:
    bool m_warned = false;
};

// Places in twips of a window W wide for a panel P wide. The panel rests 30 twips
// (2 pixels) inside the window's right edge.
constexpr int restingLeft(int windowWidth, int panelWidth) {
    return windowWidth - panelWidth - 30;
}
constexpr int kSlideInPaceMs = 5; // so the slide is seen on any PC
constexpr int kSlideOutStep = 1;  // twips a step, without the event pump

} // namespace AimPanel

#pragma once

#include <QtGlobal>
#include <functional>

class DrillScreen;

// The drills' stopwatch: a window-thread timer registered and stopped by id. The time is
// read from the clock, to the millisecond; the tick only shows it, at the screen's pace.
namespace Stopwatch {
// The tick of a running game: under 60 a second, as often as a screen shows anything.
constexpr int kTickMs = 17;

// Starts a timer that calls `proc` every `intervalMs`; returns its id (> 0).
int SetTimer(int intervalMs, std::function<void()> proc);
// Stops it; false when no such timer runs.
bool KillTimer(int id);
bool isRunning(int id);

constexpr qint64 kMaxDrillMs = 600000; // ten minutes

// Each tick: the elapsed time on the drill window that is shown, and the end of a
// game that has lasted more than ten minutes.
void TijdTimerProc();
// At the end of a game: the exact time since its start, shown at once on the drill's
// timer label. A game past ten minutes has no result, whether a tick saw it or not: it
// ends as at a tick, and the answer is false.
bool readFinalTime(DrillScreen* drill);
} // namespace Stopwatch

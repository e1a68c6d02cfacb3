#pragma once

#include <QtGlobal>
#include <functional>

// The drills' 1-ms stopwatch: a window-thread timer registered and stopped by id.
namespace Stopwatch {
// Starts a timer that calls `proc` every `intervalMs`; returns its id (> 0).
int SetTimer(int intervalMs, std::function<void()> proc);
// Stops it; false when no such timer runs.
bool KillTimer(int id);
bool isRunning(int id);

constexpr qint64 kMaxDrillMs = 600000; // ten minutes

// Each tick: the elapsed time on the drill window that is shown, and the end of a
// game that has lasted more than ten minutes.
void TijdTimerProc();
} // namespace Stopwatch

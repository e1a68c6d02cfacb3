#pragma once

#include <QString>

// Small rules of the home screen's moving parts, apart from any window: the picture
// strip's glide, the header's pan and speed levels and the typing of the prompt.
namespace HomeRules {

// --- Picture strip

// Width of the strip per picture: 50 white pixels, then the picture of 100 x 100.
constexpr int kStripPitch = 150;
constexpr int kStripPicture = 100;

// One glide step of a strip of width `strip` at left edge `left` in a window `holder`
// pixels wide; `dir` is -1 (left) or 1 (right) and may turn. Returns the new left.
// A strip wider than its window scrolls from 0 until its right end is one pixel inside
// the window and back; a narrower one glides right from 0 to holder - strip + 1 and
// back.
int stripStep(int holder, int strip, int left, int& dir);

// --- Header

// The header's speed levels 0..3: the caption shown and the interval of its timer
// (0: the timer stands still).
struct SpeedLevel {
    const char* caption;
    int intervalMs;
};
SpeedLevel speedLevel(int level);
// 1, 2, 3, 0, 1, ...
int nextSpeedLevel(int level);

// The long header picture pans one pixel per tick between left 0 and left -881.
constexpr int kPanTurnLeft = -880;
int panStep(int left, int& dir);

// One tick of the prompt typing: one more character of the prompt while the caption is
// shorter, else the caption empties (the prompt stands whole for one tick).
QString typeStep(const QString& caption, const QString& prompt);

} // namespace HomeRules

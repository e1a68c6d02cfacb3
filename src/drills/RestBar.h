#pragma once

// The rest between two questions: every 20 ms the bar under the letter grows by 25
// twips; at five exact widths a term of the header's formula lights up, and past the
// holder's width the rest ends. The width is kept exactly, in twips, apart from the
// bar drawn in whole pixels, so that the five widths are met on any screen.
namespace RestBar {

inline constexpr int kInterval = 20; // ms
inline constexpr int kStep = 25;     // twips per tick
inline constexpr int kEnd = 3060;    // the holder's width: past it the rest ends
inline constexpr int kAfterRest = 15;

struct Tick {
    int width;   // the bar's new width
    bool ends;   // the rest is over
    int litIcon; // header icon 1..5 that lights now, 0 for none
};

Tick tick(int width);

} // namespace RestBar

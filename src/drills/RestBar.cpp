/*
 * Advances the rest bar by one step and reports whether the rest ended or an icon lit.
 */
#include "drills/RestBar.h"

namespace RestBar {

Tick tick(int width) {
    Tick t{width + kStep, false, 0};
    // Example: 3050 grows to 3075, past kEnd, so the rest ends and no icon is checked.
    if (t.width > kEnd) {
        t.ends = true;
        return t;
    }
    constexpr int lights[] = {90, 490, 990, 1490, 1990};
    for (int i = 0; i < 5; ++i)
        if (t.width == lights[i]) t.litIcon = i + 1;
    return t;
}

} // namespace RestBar

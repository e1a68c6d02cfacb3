/*
 * Maps each drill mode to its window look and judges drops. Practice counts every drop and never
 * ends a game. The two game modes set 30 or 25 drops to do and start the Start button blinking.
 */
#include "drills/DrillModes.h"

namespace DrillModes {
using DrillDesign::Mode;

Look look(Mode mode) {
    switch (mode) {
    case Mode::MetHulp:
        return {true, false, true, false, QStringLiteral("Aantal gamen: 30"), true, DrillDesign::kStartBlinkA,
                30};
    case Mode::ZonderHulp:
        return {false, true, true, false, QStringLiteral("Aantal gamen: 25"), true, DrillDesign::kStartBlinkA,
                25};
    case Mode::Oefenen:
    // Any mode not listed gets the practice look, with drops 0, so Option_Game_Click leaves the
    // drill's drop count as it was.
    default:
        return {true, false, false, true, QStringLiteral("Oefenen"), false, DrillDesign::kFace, 0};
    }
}

quint32 nextBlink(quint32 back) {
    if (back == DrillDesign::kStartBlinkA) return DrillDesign::kStartBlinkB;
    if (back == DrillDesign::kStartBlinkB) return DrillDesign::kStartBlinkA;
    return back;
}

bool dropCounts(Mode mode, bool stopwatchRunning) {
    return mode == Mode::Oefenen || stopwatchRunning;
}

bool endsGame(Mode mode, int aantal, int teDoen) {
    return mode != Mode::Oefenen && aantal == teDoen;
}

} // namespace DrillModes

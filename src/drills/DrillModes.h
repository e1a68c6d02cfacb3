#pragma once

#include "drills/DrillDesign.h"

#include <QString>

// The three modes of a drill: what choosing one does to the window, the Start button's
// blinking while a game waits, and which drops count.
namespace DrillModes {

struct Look {
    bool cartoonImageShown;  // the cartoon image is made visible
    bool cartoonFrameHidden; // the cartoon's frame is hidden ("Game zonder hulp")
    bool startEnabled;
    bool letterEnabled;   // the letter can be dragged before "Start Game"
    QString aantalTeDoen; // Label_Scores_Aantal_Te_Doen
    bool blinking;        // Timer_Knipper
    quint32 startBack;    // CMD_Start's back colour
    int drops;            // drops in a game; 0 in practice
};
Look look(DrillDesign::Mode mode);

// The Start button's next colour while it blinks; any other colour stays.
quint32 nextBlink(quint32 back);

// Practice judges every drop; a game only those made while its stopwatch runs, so a
// drop before "Start Game" cannot make a game of its own.
bool dropCounts(DrillDesign::Mode mode, bool stopwatchRunning);

// Whether the drop just counted ends the game.
bool endsGame(DrillDesign::Mode mode, int aantal, int teDoen);

} // namespace DrillModes

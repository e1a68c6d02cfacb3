/*
 * Picks the next question row and decides whether its letter is spoken: always in Oefenen, and in
 * MetHulp only when the drill sets letterSpokenWithHelp.
 */
#include "drills/LetterChoice.h"

#include "platform/Clock.h"

#include <cmath>

namespace LetterChoice {

int draw(RandomSource& rnd, int vorige) {
    rnd.randomize();
    int k = 0;
    do {
        // floor(3x)+1 maps a draw of 0.5 to row 2; vorige 0 matches no row, so the loop then runs
        // once.
        k = int(std::floor(3.0 * double(rnd.next()))) + 1;
    } while (k == vorige);
    return k;
}

QString voice(const DrillDesign::Drill& drill, DrillDesign::Mode mode, const QString& stemNaam, int row) {
    using DrillDesign::Mode;
    const bool spoken = mode == Mode::Oefenen || (mode == Mode::MetHulp && drill.letterSpokenWithHelp);
    if (!spoken) return {};
    return ContentTree::drillLetterVoice(drill.content(), stemNaam, row);
}

} // namespace LetterChoice

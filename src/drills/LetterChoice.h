#pragma once

#include "drills/DrillDesign.h"

#include <QString>

class RandomSource;

// The question letter: which quantity comes next and whether its letter is spoken.
namespace LetterChoice {

// Reseeds the generator and draws a row 1..3 other than the previous one (0: any).
int draw(RandomSource& rnd, int vorige);

// The letter's voice for this drill and mode, a path in the content tree; empty when
// the letter is not spoken. The sound switch does not silence it.
QString voice(const DrillDesign::Drill& drill, DrillDesign::Mode mode, const QString& stemNaam, int row);

} // namespace LetterChoice

#pragma once

#include "drills/DrillDesign.h"

#include <QString>

// Judging a drop on a quantity's name: right or wrong, what is heard and which picture
// the rest bar gets.
namespace DropJudging {

// Right when the row's name is the answer, exactly (case and all).
bool isRight(const QString& naam, const QString& answer);

// The sound of a drop, a path in the content tree; empty for silence. A right drop
// speaks "F is kracht" in the chosen voice set when that recording is there, and
// plays "Ok.wav" otherwise; a wrong one buzzes. Nothing while the sound is off.
QString sound(const DrillDesign::Drill& drill, const QString& naam, bool right, bool geluidAan,
              const QString& stemNaam);

// The rest bar's picture after the drop.
QString barPicture(bool right);

} // namespace DropJudging

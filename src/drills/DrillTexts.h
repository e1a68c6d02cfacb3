#pragma once

#include "drills/DrillDesign.h"
#include "drills/DrillState.h"

#include <QString>

// The texts of the drill windows: the help box, the result box and the score labels.
// Message lines end in a carriage return alone, as every box of the drills does.
namespace DrillTexts {

// The help box's text for the current answer (the name of the right row).
QString help(const DrillDesign::Drill& drill, const QString& answer);

// The result box at the end of a game; `t` in milliseconds. A faultless game that
// could not be stored says so on a line of its own, with the database's reason (`why`)
// when it gave one.
QString result(const Scores& scores, qint64 t, bool notStored, const QString& why = {});
inline const QString kResultTitle = QStringLiteral("Behaalde resultaat.");

QString goed(const Scores& s);
QString fout(const Scores& s);
QString aantal(const Scores& s);

} // namespace DrillTexts

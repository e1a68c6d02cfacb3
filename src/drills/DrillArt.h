#pragma once

#include "drills/DrillDesign.h"

#include <QPixmap>

// The drill windows' own pictures, drawn by the program so that they need no files.
namespace DrillArt {
// Behind everything, tiled over the play area; the same for the three drills.
QPixmap backgroundTile();
// The header banner, 1244 x 144: the formula in words on the left, a dark strip on the
// right behind the five formula icons.
QPixmap banner(const DrillDesign::Drill& drill);
// The colour of that strip, which the icons' boxes take as their own.
constexpr quint32 kIconStrip = 0x402814;
// Beside the letter, 100 x 100: a hand pointing at the rows.
QPixmap dragHint();
// The outline of a control of this size, as a dragged frame shows it.
QPixmap outline(const QSize& size);
} // namespace DrillArt

#pragma once

#include "aimit/AimGeometry.h"

#include <QPixmap>

// The pictures that belong to AimIt's windows themselves: drawn by the program, so a
// fresh installation has them without any files.
namespace AimArt {
// A bow seen from above, 179 x 360, string at the player's edge, on transparent ground.
QPixmap bow(Aim::Side side);
// The fire button's picture: a target in the side's colour, 153 x 129.
QPixmap fireButton(Aim::Side side);
// The settings panel's background, 300 x 714.
QPixmap panelBackdrop();
} // namespace AimArt

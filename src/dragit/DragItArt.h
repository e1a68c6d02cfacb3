#pragma once

#include <QPixmap>

// The pictures stored with DragIt's windows: drawn by the program, so a fresh
// installation has them without any files.
namespace DragItArt {
// The play area's background, 1280 x 720: a dark board with a faint grid of pegs.
QPixmap playArea();
// The settings panel's background, 300 x 716.
QPixmap panel();
} // namespace DragItArt

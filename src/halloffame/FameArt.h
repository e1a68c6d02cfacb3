#pragma once

#include <QPixmap>

// The hall of fame's own pictures, drawn by the program so that they need no files.
namespace FameArt {
// The window's background: a watercolour swirl of rainbow colours with the title
// "Hall of Fame" in multicoloured letters across the top (1338 x 767).
QPixmap background();
} // namespace FameArt

#pragma once

#include <QPixmap>
#include <QString>

// Pictures that belong to the windows themselves (not to the content tree): drawn
// once by the program, so a fresh installation has them without any files.
namespace WindowArt {
// Coloured letters on black, e.g. the splash screens' announcements.
QPixmap colouredText(const QString& text, const QSize& size, bool transparentGround = false);
// The program's logo.
QPixmap logo(const QSize& size);
// A red boxing glove on transparent ground.
QPixmap boxingGlove(int size);
// The icon of a name being dragged: a name card on its string, on transparent ground.
QPixmap nameTag(int size);
// A loudspeaker, with sound waves (on) or with a red cross (off), 48 x 48: the sound
// switches of the screens that have one.
QPixmap loudspeaker(bool soundOn);
} // namespace WindowArt

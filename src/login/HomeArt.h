#pragma once

#include <QPixmap>

// The pictures that belong to the home screen and the menu themselves.
namespace HomeArt {
QPixmap backdrop();            // 1280 x 720, behind everything on the home screen
QPixmap headerStrip();         // 1685 x 140, pans beneath the header overlay
QPixmap headerOverlay();       // 800 x 137, transparent where the strip shows through
QPixmap makerLogo();           // 196 x 128, opens the about box
QPixmap hallOfFameButton();    // the picture of the hall-of-fame button
QPixmap menuBackdrop();        // 1280 x 720, the game menu
QPixmap menuBanner();          // 1239 x 144, transparent where the strip shows through
QPixmap menuBannerStrip();     // 1924 x 144
QPixmap gameButton(int which); // 0 DragIt, 1 AimIt, 2 GotIt
} // namespace HomeArt

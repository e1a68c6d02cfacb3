#pragma once

#include <QWidget>

// How the program's own top-level windows meet a window manager. None of them can be
// minimised, maximised or rolled up: a minimised dialog would leave a disabled home
// screen with no way back, and the full-screen window is the whole program.
namespace DesktopWindow {
// The flags of every dialog and message box: a title bar with a close button and
// nothing else.
Qt::WindowFlags dialogFlags();

// Asks the window manager not to offer minimising and maximising the frameless window
// (for a window with a title bar the dialog flags say so). Only on X11; creates the
// native window.
void refuseMinimiseAndMaximise(QWidget* window);

// Whatever minimises the window anyway (a window manager that offers it all the same, a
// key of the desktop), it comes back at once, as it was: a full-screen window full
// screen on the display as it is then. A full-screen window that the window manager
// lets go of the full screen is made full screen again. A window rolled up to its title
// bar is rolled down at once. A desktop's "show desktop" is left again while such a
// window is shown.
void keepRestored(QWidget* window, bool fullScreen = false);
} // namespace DesktopWindow

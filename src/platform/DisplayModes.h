#pragma once

#include <QRect>
#include <QSize>

// The display's mode: what size the screen the program shows on has, and switching it.
// With several monitors that is the primary one; the others keep their modes.
class DisplayModes {
public:
    enum class Result { Ok, NeedsRestart, Failed };

    virtual ~DisplayModes() = default;

    virtual QSize currentSize() = 0;
    // Switches the program's monitor to width x height pixels for this run only.
    virtual Result setMode(int width, int height) = 0;
    // Where that monitor lies on the desktop, as it is now: right after a switch,
    // before the window system has told the toolkit about it.
    virtual QRect outputGeometry() { return QRect(QPoint(0, 0), currentSize()); }
};

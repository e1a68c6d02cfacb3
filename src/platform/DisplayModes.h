#pragma once

#include <QSize>

// The display's mode: what size the screen has and switching it.
class DisplayModes {
public:
    enum class Result { Ok, NeedsRestart, Failed };

    virtual ~DisplayModes() = default;

    virtual QSize currentSize() = 0;
    // Switches the whole display to width x height pixels for this run only.
    virtual Result setMode(int width, int height) = 0;
};

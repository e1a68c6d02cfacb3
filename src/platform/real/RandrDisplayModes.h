#pragma once

#include "platform/DisplayModes.h"

#include <memory>

// RandR on the X connection Qt already has; elsewhere (Wayland, offscreen) the size of
// the primary screen and no switching.
std::unique_ptr<DisplayModes> makeDisplayModes();

class RandrDisplayModes : public DisplayModes {
public:
    explicit RandrDisplayModes(void* display) : m_display(display) {}
    QSize currentSize() override;
    Result setMode(int width, int height) override;

private:
    void* m_display; // Display*
};

class ScreenOnlyDisplayModes : public DisplayModes {
public:
    QSize currentSize() override;
    Result setMode(int width, int height) override;
};

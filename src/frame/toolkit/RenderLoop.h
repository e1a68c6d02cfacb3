#pragma once

#include <QtGlobal>
#include <functional>

// The render loop of the sprite fields. It runs inside the event handler that starts
// it: while Settings::DirectXLoopAan is true it draws a frame when more than 10 ms
// have passed since the last one and lets window events run in between, sleeping
// until the next frame is due. A loop started meanwhile runs inside this one's event
// handling, so only the newest loop draws; clearing the flag ends them all.
namespace RenderLoop {
constexpr qint64 kFrameMs = 10;

void run(const std::function<void(qint64 tick)>& frame);
// How many loops are running right now (nested ones included).
int depth();
} // namespace RenderLoop

#include "frame/toolkit/RenderLoop.h"

#include "frame/state/Settings.h"
#include "platform/Platform.h"

namespace {
int g_depth = 0;
// When the next frame may be drawn. Shared by nested loops: a loop started from an
// event handler of another must not draw sooner than the older one would have.
qint64 g_due = 0;
} // namespace

int RenderLoop::depth() {
    return g_depth;
}

void RenderLoop::run(const std::function<void(qint64)>& frame) {
    if (g_depth == 0) g_due = 0;
    ++g_depth;
    Clock& clock = Platform::clock();
    while (Settings::get().DirectXLoopAan) {
        const qint64 t = clock.nowMs();
        if (t > g_due) {
            g_due = t + kFrameMs;
            frame(t);
        }
        if (!Settings::get().DirectXLoopAan) break;
        clock.waitForEvents(g_due + 1);
    }
    --g_depth;
}

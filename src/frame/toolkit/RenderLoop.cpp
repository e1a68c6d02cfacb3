#include "frame/toolkit/RenderLoop.h"

#include "frame/state/Settings.h"
#include "platform/Platform.h"

namespace {
int g_depth = 0;
}

int RenderLoop::depth() { return g_depth; }

void RenderLoop::run(const std::function<void(qint64)>& frame) {
    ++g_depth;
    Clock& clock = Platform::clock();
    qint64 due = 0;
    while (Settings::get().DirectXLoopAan) {
        const qint64 t = clock.nowMs();
        if (t > due) {
            frame(t);
            due = t + kFrameMs;
        }
        if (!Settings::get().DirectXLoopAan)
            break;
        clock.waitForEvents(due + 1);
    }
    --g_depth;
}

#include "frame/toolkit/PacedSlide.h"

#include "platform/Platform.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// Late by more than this (or four paces) is a stall, not the cost of a paint.
constexpr qint64 kStallMs = 10;
} // namespace

int PacedSlide::stepCount(double from, double to, double step) {
    if (step == 0) return 0;
    const double n = std::floor((to - from) / step + 1e-9);
    return n < 0 ? 0 : int(n) + 1;
}

QRect PacedSlide::onScreen(const QWidget* w) {
    if (!w || !w->isVisible()) return {};
    const QWidget* win = w->window();
    return QRect(w == win ? w->pos() : w->mapTo(win, QPoint(0, 0)), w->size());
}

void PacedSlide::run(QWidget* moved, double from, double to, double step,
                     const std::function<void(double value)>& place, Events events, int paceMs) {
    Clock& clock = Platform::clock();
    const QPointer<QWidget> guard = moved;
    const int steps = stepCount(from, to, step);
    // The first step shows at once; every further one waits a pace after the one before.
    qint64 last = clock.nowMs() - paceMs;
    for (int k = 0; k < steps; ++k) {
        if (moved && !guard) return; // the control went away meanwhile
        const QRect before = onScreen(guard);
        // Values are computed from the start, not summed, so no error builds up.
        place(from + k * step);
        const QRect after = onScreen(guard);
        // A step seen on the screen: the control stands somewhere else now. Being hidden
        // by the step itself shows no move.
        const bool seen = !after.isNull() && before != after;
        if (!seen) {
            if (events == Events::Pump) clock.pumpEvents();
            continue;
        }
        const qint64 due = last + paceMs;
        if (events == Events::Pump) {
            do
                clock.waitForEvents(due);
            while (clock.nowMs() < due);
        } else {
            clock.sleepUntil(due);
            if (guard) guard->window()->repaint(QRegion(before) + QRegion(after));
        }
        // Keep to the schedule: the paint that follows a step may use part of the next
        // pace, so a slide lasts as long on a slow display as on a fast one. Only a real
        // stall starts a new schedule, so the control never rushes to make up for it.
        const qint64 now = clock.nowMs();
        last = now - due > std::max<qint64>(4 * paceMs, kStallMs) ? now : due;
    }
}

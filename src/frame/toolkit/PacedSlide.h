#pragma once

#include <QRect>
#include <functional>

class QWidget;

// A control moved step by step across the screen: a settings panel sliding in or out,
// the menu's banner, GotIt's parts frame. On a fast PC a loop of steps would be over
// before the screen showed it, and timed games would not compare between PCs, so every
// step that the eye can see waits for its turn on the program's clock (Platform::clock,
// a fake in tests): one such step per pace (a millisecond unless a game asks for more).
//
//     PacedSlide::run(panel, W, T, -60, [&](double x) { panel->setLeft(x); },
//                     PacedSlide::Events::Pump);
//
// The values run as a For loop does: from, from + step, ... as long as they have not
// passed `to`, so both ends are included when the steps reach them exactly. A step of 0
// runs nothing.
//
// Events::Pump lets window events run after every step (at least once, and for as long
// as the step waits for its turn): a click meanwhile is handled in the middle of the
// slide. Events::Hold lets no event run until the slide is over; the window is
// repainted after each seen step so the slide still shows.
//
// A step "is seen" when it changes where `moved` stands on the screen while it is
// shown. A step of 1 twip moves a window only every 15 steps, and a hidden control
// does not move on the screen at all: such steps take no time (with Pump they still
// let events run).
class PacedSlide {
public:
    enum class Events { Pump, Hold };
    static constexpr int kDefaultPaceMs = 1;

    static void run(QWidget* moved, double from, double to, double step,
                    const std::function<void(double value)>& place, Events events,
                    int paceMs = kDefaultPaceMs);

    // How many values the loop visits (for callers and tests that want to know).
    static int stepCount(double from, double to, double step);

private:
    static QRect onScreen(const QWidget* w);
};

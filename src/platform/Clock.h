#pragma once

#include <QDateTime>
#include <QtGlobal>

// Time as the program sees it. Everything that measures a duration uses nowMs(),
// a 64-bit monotonic count that never wraps.
class Clock {
public:
    virtual ~Clock() = default;

    virtual qint64 nowMs() = 0;
    virtual QDateTime currentDateTime() = 0;

    // Lets waiting window events run once, without waiting.
    virtual void pumpEvents() = 0;
    // Lets window events run until nowMs() reaches deadline or an event arrives.
    virtual void waitForEvents(qint64 deadlineMs) = 0;
    // Waits until nowMs() reaches deadline and lets no window event run meanwhile
    // (a slide that lets no event through still takes a time that can be seen).
    virtual void sleepUntil(qint64 deadlineMs) = 0;
};

// The generator behind the program's random choices: uniform numbers in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;

    virtual float next() = 0;
    // Reseeds from the clock.
    virtual void randomize() = 0;
};

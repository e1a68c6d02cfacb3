/*
 * Declares the Qt-backed Clock: millisecond time, event pumping, and waiting or sleeping until a
 * deadline.
 */
#pragma once

#include "platform/Clock.h"

class QtClock : public Clock {
public:
    qint64 nowMs() override;
    QDateTime currentDateTime() override;
    void pumpEvents() override;
    void waitForEvents(qint64 deadlineMs) override;
    void sleepUntil(qint64 deadlineMs) override;
};

#pragma once

// The share of one core the benchmark process takes: its user and system time, every
// thread's (the audio mixer's too), over the wall time, in percent.
//
//     CpuMeter m;               // starts measuring
//     ...                       // the screen runs
//     double percent = m.percent();
//
// runEventsFor() lets the window events run as the program's own event loop does, so
// that what is measured is the screen and not a loop of the benchmark's.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>

inline double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class CpuMeter {
public:
    CpuMeter() { restart(); }
    void restart() {
        m_cpu = processCpuSeconds();
        m_wall.start();
    }
    double percent() const {
        const double wall = double(m_wall.nsecsElapsed()) / 1e9;
        return wall > 0 ? 100.0 * (processCpuSeconds() - m_cpu) / wall : 0.0;
    }

private:
    double m_cpu = 0;
    QElapsedTimer m_wall;
};

inline void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

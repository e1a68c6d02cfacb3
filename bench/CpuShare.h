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
#include <QtGlobal>
#include <sys/resource.h>

// The user and system time of the process (RUSAGE_SELF) or of the calling thread
// (RUSAGE_THREAD), in seconds.
inline double cpuSeconds(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class CpuMeter {
public:
    CpuMeter() { restart(); }
    void restart() {
        m_cpu = cpuSeconds();
        m_thread = cpuSeconds(RUSAGE_THREAD);
        m_wall.start();
    }
    double percent() const { return share(cpuSeconds() - m_cpu); }
    // The share of the thread that made the meter alone: the window's thread, without
    // the audio mixer's.
    double threadPercent() const { return share(cpuSeconds(RUSAGE_THREAD) - m_thread); }

private:
    double share(double cpu) const {
        const double wall = double(m_wall.nsecsElapsed()) / 1e9;
        return wall > 0 ? 100.0 * cpu / wall : 0.0;
    }
    double m_cpu = 0;
    double m_thread = 0;
    QElapsedTimer m_wall;
};

inline void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

#include "platform/real/QtClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

qint64 QtClock::nowMs() {
    // Milliseconds on the monotonic clock (since boot on Linux); 64 bits, never wraps.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.msecsSinceReference() + started.elapsed();
}

QDateTime QtClock::currentDateTime() {
    return QDateTime::currentDateTime();
}

void QtClock::pumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtClock::waitForEvents(qint64 deadlineMs) {
    const qint64 remaining = deadlineMs - nowMs();
    if (remaining <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Sleep in the event loop until the deadline or the next event, whichever is first,
    // so a paced loop costs no processor time between its frames.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(static_cast<int>(qMin<qint64>(remaining, 1000)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtClock::sleepUntil(qint64 deadlineMs) {
    const qint64 remaining = deadlineMs - nowMs();
    if (remaining > 0) QThread::usleep(static_cast<unsigned long>(remaining) * 1000);
}

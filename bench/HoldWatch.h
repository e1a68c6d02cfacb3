#pragma once

// How long the window thread was held: a thread beside it posts a stamped event every
// millisecond, and the window thread takes each as late as it was kept from its events.
// A call that lets events run meanwhile (a slide that pumps them, a local event loop)
// holds the thread only between them.
//
//     HoldWatch watch;          // starts posting
//     form->Show();             // what is measured
//     double held = watch.stop(); // the longest wait of an event, in milliseconds
//
// stop() lets the events still waiting run first: a call that let none run is measured
// whole. Between the calls measured, runEventsUntil() waits as the program's own event
// loop does, asleep until an event comes: a benchmark that polled in a loop of its own
// would be taken by a busy machine's scheduler for a thread that computes, and kept
// waiting far longer than the program is.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class HoldWatch : public QObject {
public:
    HoldWatch() {
        m_clock.start();
        // The first from here: a call that lets no event run is measured from its start.
        QCoreApplication::postEvent(this, new Stamp(0));
        m_poster = std::thread([this] {
            while (!m_stopping) {
                QCoreApplication::postEvent(this, new Stamp(m_clock.nsecsElapsed()));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~HoldWatch() override { stop(); }

    double stop() {
        if (m_poster.joinable()) {
            m_stopping = true;
            m_poster.join();
            QCoreApplication::sendPostedEvents(this, kStampType);
        }
        return double(m_longestNs) / 1e6;
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != kStampType) return QObject::event(e);
        const qint64 waited = m_clock.nsecsElapsed() - static_cast<Stamp*>(e)->posted;
        if (waited > m_longestNs) m_longestNs = waited;
        return true;
    }

private:
    static constexpr QEvent::Type kStampType = QEvent::Type(QEvent::User + 731);
    struct Stamp : QEvent {
        explicit Stamp(qint64 at) : QEvent(kStampType), posted(at) {}
        qint64 posted;
    };
    QElapsedTimer m_clock;
    std::atomic<bool> m_stopping{false};
    qint64 m_longestNs = 0;
    std::thread m_poster;
};

// Lets events run until `done` holds, looked at every few milliseconds, or `ms` have
// passed; whether it holds.
inline bool runEventsUntil(const std::function<bool()>& done, int ms) {
    if (done()) return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= ms) loop.quit();
    });
    look.start(2);
    loop.exec();
    return done();
}

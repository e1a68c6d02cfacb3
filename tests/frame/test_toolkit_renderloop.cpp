#include "TestMain.h"
#include "TestProgram.h"
#include "frame/services/MsgBox.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/RenderLoop.h"

#include <QTest>
#include <QTimer>

// The sprite fields' render loop: at most one frame per 10 ms, events handled in
// between, nested loops that do not add frames, one flag that ends them all.
class TestToolkitRenderLoop : public QObject {
    Q_OBJECT
private slots:
    void atMostOneFramePerTenMs();
    void eventsRunBetweenFrames();
    void nestedLoopDoesNotDoubleTheRate();
    void clearingTheFlagEndsEveryLoop();
    void flagOffRunsNoFrame();
    void messageBoxInsideAFrameHoldsTheLoop();
};

namespace {
// A clock whose waits are always cut short by an event, as on a busy desktop: the
// loop itself has to keep the pace, the deadline it asks for does not.
class EarlyWakeClock : public FakeClock {
public:
    void waitForEvents(qint64) override { pumpEvents(); }
};

EarlyWakeClock* installEarlyWakeClock() {
    auto clock = std::make_unique<EarlyWakeClock>();
    EarlyWakeClock* raw = clock.get();
    Platform::setClock(std::move(clock));
    return raw;
}

// Frames seen, with the fake time of each and which loop drew it.
struct Frames {
    QList<qint64> times;
    QList<int> loops;
    void add(qint64 t, int loop) {
        times << t;
        loops << loop;
    }
    // The shortest time between two frames.
    qint64 shortestGap() const {
        qint64 gap = std::numeric_limits<qint64>::max();
        for (int i = 1; i < times.size(); ++i)
            gap = qMin(gap, times[i] - times[i - 1]);
        return gap;
    }
};
} // namespace

void TestToolkitRenderLoop::atMostOneFramePerTenMs() {
    TestProgram t;
    EarlyWakeClock* clock = installEarlyWakeClock();
    Frames frames;
    // The clock moves by an uneven step at every pump, as a busy event queue would.
    const qint64 steps[] = {1, 3, 0, 7, 2, 9, 4, 6};
    int pump = 0;
    clock->onPump = [&] { clock->now += steps[pump++ % 8]; };
    Settings::get().DirectXLoopAan = true;
    RenderLoop::run([&](qint64 tick) {
        frames.add(tick, 1);
        if (frames.times.size() == 40) Settings::get().DirectXLoopAan = false;
    });
    QCOMPARE(frames.times.size(), 40);
    QVERIFY2(frames.shortestGap() >= RenderLoop::kFrameMs, qPrintable(QString::number(frames.shortestGap())));
    QCOMPARE(frames.times.first(), qint64(1000000));
    QCOMPARE(RenderLoop::depth(), 0);
}

void TestToolkitRenderLoop::eventsRunBetweenFrames() {
    TestProgram t;
    installEarlyWakeClock();
    int frames = 0;
    int timerTicks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        ++timerTicks;
        // The user's click handled meanwhile ends the loop.
        if (timerTicks == 3) Settings::get().DirectXLoopAan = false;
    });
    timer.start(0);
    Settings::get().DirectXLoopAan = true;
    RenderLoop::run([&](qint64) { ++frames; });
    QCOMPARE(timerTicks, 3);
    QVERIFY(frames >= 1);
    QVERIFY(static_cast<FakeClock&>(Platform::clock()).pumps >= 3);
}

void TestToolkitRenderLoop::nestedLoopDoesNotDoubleTheRate() {
    TestProgram t;
    EarlyWakeClock* clock = installEarlyWakeClock();
    Frames frames;
    int pumps = 0;
    bool nestedStarted = false;
    int depthSeen = 0;
    // Soon after a frame of the first loop an event handler starts a second loop (the
    // home screen's field restarted from a click while it already runs).
    clock->onPump = [&] {
        clock->now += 1;
        if (++pumps == 14 && !nestedStarted) {
            nestedStarted = true;
            RenderLoop::run([&](qint64 tick) {
                depthSeen = qMax(depthSeen, RenderLoop::depth());
                frames.add(tick, 2);
                if (frames.loops.count(2) == 20) Settings::get().DirectXLoopAan = false;
            });
        }
    };
    Settings::get().DirectXLoopAan = true;
    RenderLoop::run([&](qint64 tick) { frames.add(tick, 1); });

    QVERIFY(nestedStarted);
    QCOMPARE(depthSeen, 2);
    QCOMPARE(frames.loops.count(2), 20);
    QVERIFY(frames.loops.count(1) >= 1);
    // Across the hand-over from the outer to the inner loop the pace holds.
    QVERIFY2(frames.shortestGap() >= RenderLoop::kFrameMs, qPrintable(QString::number(frames.shortestGap())));
    // Once the inner loop has begun, the outer one draws nothing more.
    const int firstInner = int(frames.loops.indexOf(2));
    QVERIFY(!frames.loops.mid(firstInner).contains(1));
    QCOMPARE(RenderLoop::depth(), 0);
}

void TestToolkitRenderLoop::clearingTheFlagEndsEveryLoop() {
    TestProgram t;
    int outerFrames = 0, innerFrames = 0;
    int pumpsAfterClear = 0;
    bool cleared = false;
    bool nested = false;
    t.fakes.clock->onPump = [&] {
        t.fakes.clock->now += 4;
        if (cleared) ++pumpsAfterClear;
        if (!nested) {
            nested = true;
            RenderLoop::run([&](qint64) {
                if (++innerFrames == 3) {
                    Settings::get().DirectXLoopAan = false;
                    cleared = true;
                }
            });
        }
    };
    Settings::get().DirectXLoopAan = true;
    RenderLoop::run([&](qint64) { ++outerFrames; });
    QCOMPARE(innerFrames, 3);
    QCOMPARE(outerFrames, 1);
    // Neither loop went on pumping once the flag was down.
    QCOMPARE(pumpsAfterClear, 0);
    QCOMPARE(RenderLoop::depth(), 0);
}

void TestToolkitRenderLoop::flagOffRunsNoFrame() {
    TestProgram t;
    int frames = 0;
    Settings::get().DirectXLoopAan = false;
    RenderLoop::run([&](qint64) { ++frames; });
    QCOMPARE(frames, 0);
    QCOMPARE(t.fakes.clock->pumps, 0);
}

void TestToolkitRenderLoop::messageBoxInsideAFrameHoldsTheLoop() {
    TestProgram t;
    int frames = 0;
    int framesDuringBox = -1;
    // While the box is open, time passes and events are handled (as in the box's own
    // event loop), yet no frame may run until it is answered.
    t.fakes.boxes->onShow = [&](const MessageBoxes::Request&) {
        const int before = frames;
        for (int i = 0; i < 20; ++i) {
            t.fakes.clock->now += 50;
            t.fakes.clock->pumpEvents();
        }
        framesDuringBox = frames - before;
    };
    t.fakes.clock->onPump = [&] { t.fakes.clock->now += 5; };
    Settings::get().DirectXLoopAan = true;
    RenderLoop::run([&](qint64) {
        ++frames;
        if (frames == 2) MsgBox("Bom geraakt!");
        if (frames == 4) Settings::get().DirectXLoopAan = false;
    });
    QCOMPARE(framesDuringBox, 0);
    QCOMPARE(frames, 4);
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
}

OVANTA_TEST_MAIN(TestToolkitRenderLoop)
#include "test_toolkit_renderloop.moc"

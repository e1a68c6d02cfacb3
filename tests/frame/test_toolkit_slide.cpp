#include "TestMain.h"
#include "TestProgram.h"
#include "frame/toolkit/PacedSlide.h"

#include <QTest>
#include <QTimer>

// Paced slides against the fake clock: every step that moves the control on the screen
// waits a pace after the one before, so a slide lasts as long on every PC; steps the
// eye cannot see cost nothing; the event pump runs after every step only when asked.
class TestToolkitSlide : public QObject {
    Q_OBJECT
private slots:
    void stepsAndTheirTime_data();
    void stepsAndTheirTime();
    void eventsRunMidwayOnlyWithThePump_data();
    void eventsRunMidwayOnlyWithThePump();
    void aHiddenControlSlidesWithoutTakingTime();
    void aControlThatGoesAwayEndsTheSlide();
    void paintingTimeKeepsToTheSchedule_data();
    void paintingTimeKeepsToTheSchedule();
};

void TestToolkitSlide::stepsAndTheirTime_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("pump");
    QTest::addColumn<int>("pace");
    QTest::addColumn<int>("units");  // per pixel: 15 for twips
    QTest::addColumn<int>("values"); // how many values the loop set
    QTest::addColumn<double>("lastValue");
    QTest::addColumn<int>("elapsedMs"); // on the fake clock
    QTest::addColumn<int>("pumps");

    // DragIt's slide-in: 19200 down to 14625 in 60-twip (4-pixel) steps, pumping:
    // 77 values, every one a new place on the screen, one millisecond apart.
    // The first value is where the panel stands already.
    QTest::addRow("slide-in, 60 twips, pump")
        << 19200.0 << 14625.0 << -60.0 << true << 1 << 15 << 77 << 14640.0 << 75 << 77;
    // The OK button's slide-out: 1 twip a step without the pump, 4576 values of which
    // only every 15th moves the panel a pixel (975 -> 1280): 305 seen steps.
    QTest::addRow("slide-out, 1 twip, hold")
        << 14625.0 << 19200.0 << 1.0 << false << 1 << 15 << 4576 << 19200.0 << 304 << 0;
    // The menu banner: a pixel a step.
    QTest::addRow("banner, 1 pixel, pump")
        << 0.0 << -632.0 << -1.0 << true << 1 << 1 << 633 << -632.0 << 631 << 633;
    QTest::addRow("a slower pace") << 0.0 << 45.0 << 15.0 << true << 5 << 1 << 4 << 45.0 << 10 << 4;

    QTest::addRow("ends short of `to`") << 0.0 << 40.0 << 15.0 << false << 1 << 1 << 3 << 30.0 << 1 << 0;
    QTest::addRow("no step") << 0.0 << 40.0 << 0.0 << true << 1 << 1 << 0 << 0.0 << 0 << 0;
    QTest::addRow("wrong way: nothing") << 0.0 << 40.0 << -15.0 << true << 1 << 1 << 0 << 0.0 << 0 << 0;
}

void TestToolkitSlide::stepsAndTheirTime() {
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, step);
    QFETCH(bool, pump);
    QFETCH(int, pace);
    QFETCH(int, units);
    QFETCH(int, values);
    QFETCH(double, lastValue);
    QFETCH(int, elapsedMs);
    QFETCH(int, pumps);
    TestProgram t;
    QWidget window;
    window.resize(1280, 720);
    auto* moved = new QWidget(&window);
    moved->resize(303, 720);
    moved->move(int(std::lround(from / units)), 0);
    window.show();
    int pumped = 0;
    t.fakes.clock->onPump = [&] { ++pumped; };
    const qint64 start = t.fakes.clock->now;
    QList<double> seen;
    PacedSlide::run(
        moved, from, to, step,
        [&](double v) {
            seen << v;
            moved->move(int(std::lround(v / units)), 0);
        },
        pump ? PacedSlide::Events::Pump : PacedSlide::Events::Hold, pace);
    QCOMPARE(seen.size(), values);
    QCOMPARE(PacedSlide::stepCount(from, to, step), values);
    if (values > 0) {
        QCOMPARE(seen.first(), from);
        QCOMPARE(seen.last(), lastValue);
    }
    QCOMPARE(t.fakes.clock->now - start, qint64(elapsedMs));
    QCOMPARE(pumped, pumps);
}

void TestToolkitSlide::eventsRunMidwayOnlyWithThePump_data() {
    QTest::addColumn<bool>("pump");
    QTest::addColumn<bool>("midway");
    QTest::addRow("pump: a click is handled in the middle") << true << true;
    QTest::addRow("hold: nothing runs until the slide ends") << false << false;
}

void TestToolkitSlide::eventsRunMidwayOnlyWithThePump() {
    QFETCH(bool, pump);
    QFETCH(bool, midway);
    TestProgram t;
    QWidget window;
    window.resize(400, 100);
    auto* moved = new QWidget(&window);
    moved->resize(20, 20);
    window.show();
    int ranAt = -1;
    QTimer::singleShot(0, [&] { ranAt = moved->x(); });
    PacedSlide::run(
        moved, 0, 100, 1, [&](double v) { moved->move(int(v), 0); },
        pump ? PacedSlide::Events::Pump : PacedSlide::Events::Hold);
    if (midway) {
        QVERIFY(ranAt >= 0 && ranAt < 100);
    } else {
        QCOMPARE(ranAt, -1);
        pumpEvents();
        QCOMPARE(ranAt, 100);
    }
}

// AimIt and DragIt: the panel hidden by OK in the middle of a slide-in gets the rest of
// the steps without being shown; they go by at once.
void TestToolkitSlide::aHiddenControlSlidesWithoutTakingTime() {
    TestProgram t;
    QWidget window;
    window.resize(1280, 720);
    auto* moved = new QWidget(&window);
    moved->resize(303, 720);
    window.show();
    int steps = 0;
    const qint64 start = t.fakes.clock->now;
    PacedSlide::run(
        moved, 19200, 14640, -60,
        [&](double v) {
            if (++steps == 10) moved->hide();
            moved->move(int(v / 15), 0);
        },
        PacedSlide::Events::Pump);
    QCOMPARE(steps, 77);
    QCOMPARE(moved->x(), 976);
    // Nine seen steps, one millisecond apart; nothing after the hide.
    QCOMPARE(t.fakes.clock->now - start, qint64(8));
}

void TestToolkitSlide::aControlThatGoesAwayEndsTheSlide() {
    TestProgram t;
    QWidget window;
    auto* moved = new QWidget(&window);
    window.show();
    int steps = 0;
    PacedSlide::run(
        moved, 0, 100, 1,
        [&](double v) {
            ++steps;
            if (v == 5)
                delete moved;
            else
                moved->move(int(v), 0);
        },
        PacedSlide::Events::Pump);
    QCOMPARE(steps, 6);
}

void TestToolkitSlide::paintingTimeKeepsToTheSchedule_data() {
    QTest::addColumn<bool>("pump");
    QTest::addColumn<int>("pace");
    QTest::addColumn<int>("stallAt"); // the step whose paint stalls; -1: none
    QTest::addColumn<int>("cost");    // what painting a step takes, in ms
    QTest::addColumn<int>("elapsedMs");

    // 0 to 99 from where the control stands: 99 seen steps, the first at once. A paint
    // shorter than a stall uses part of the next pace: 98 paces plus the last paint
    // (not 98 x 3 + 1 as when every paint was added to its pace).
    QTest::addRow("pump, paint 1 ms, pace 2") << true << 2 << -1 << 1 << 197;
    QTest::addRow("hold, paint 1 ms, pace 2") << false << 2 << -1 << 1 << 197;
    QTest::addRow("pump, paint as long as the pace") << true << 1 << -1 << 1 << 99;
    // A stall of 50 ms at step 10 is not made up by rushing the steps after it:
    // 9 paces, the stall, then 89 paces.
    QTest::addRow("pump, one stall") << true << 1 << 10 << 50 << 148;
    QTest::addRow("hold, one stall") << false << 1 << 10 << 50 << 148;
}

namespace {
// A window whose paint takes time on the fake clock.
class SlowWindow : public QWidget {
public:
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent*) override {
        if (painted) painted();
    }
};
} // namespace

void TestToolkitSlide::paintingTimeKeepsToTheSchedule() {
    QFETCH(bool, pump);
    QFETCH(int, pace);
    QFETCH(int, stallAt);
    QFETCH(int, cost);
    QFETCH(int, elapsedMs);
    TestProgram t;
    SlowWindow window;
    window.resize(400, 100);
    auto* moved = new QWidget(&window);
    moved->resize(20, 20);
    window.show();
    pumpEvents();
    int step = -1;
    const auto paint = [&] {
        if (step >= 1 && (stallAt < 0 || step == stallAt)) t.fakes.clock->now += cost;
    };
    // With the pump a step is painted while events run; without it, by the slide's own
    // repaint after the wait.
    if (pump)
        t.fakes.clock->onPump = paint;
    else
        window.painted = paint;
    const qint64 start = t.fakes.clock->now;
    PacedSlide::run(
        moved, 0, 99, 1,
        [&](double v) {
            step = int(v);
            moved->move(int(v), 0);
        },
        pump ? PacedSlide::Events::Pump : PacedSlide::Events::Hold, pace);
    window.painted = nullptr;
    t.fakes.clock->onPump = nullptr;
    QCOMPARE(t.fakes.clock->now - start, qint64(elapsedMs));
}

OVANTA_TEST_MAIN(TestToolkitSlide)
#include "test_toolkit_slide.moc"

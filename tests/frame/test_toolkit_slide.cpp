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

OVANTA_TEST_MAIN(TestToolkitSlide)
#include "test_toolkit_slide.moc"

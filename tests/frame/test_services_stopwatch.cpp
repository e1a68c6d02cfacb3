/*
 * Checks Stopwatch::TijdTimerProc and the timer calls it relies on, using three fake drill forms
 * registered as Form_Fma, Form_UIR and Form_PUI. Each tick reads the fake clock and stores the
 * time since Settings::StartTijd in VerstrekenTijd. It writes that time to the timer label of one
 * shown drill, and once the time passes 600000 ms it resets that drill and shows one box. A
 * drill's ResetGame must kill the running timer itself, as FakeDrill does, so the game ends only
 * once.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/screens/Screens.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Stopwatch.h"
#include "frame/state/Settings.h"

#include <QTest>

// The drills' stopwatch callback: the running time on the drill window that is shown,
// and the end of a game that lasts more than ten minutes.
class TestServicesStopwatch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void labelShowsTheElapsedTime_data();
    void labelShowsTheElapsedTime();
    void firstVisibleDrillInOrder();
    void timeOutEndsTheGameOnce_data();
    void timeOutEndsTheGameOnce();
    void noDrillShownDoesNothing();
    void killTimerInsideItsOwnTick();
};

namespace {
// A drill window with just what the stopwatch touches.
class FakeDrill : public DrillScreen {
public:
    // The label starts at "0", which the tests read as a label the stopwatch never wrote.
    FakeDrill(const QString& name, int tag) : DrillScreen(name), m_tag(tag) {
        createHolder(0xFFFFFF);
        m_timer = new VbLabel(Picture_Main_Holder(), "Label_Timer", QRect(10, 10, 100, 20), "0");
    }
    int Tag() const override { return m_tag; }
    VbLabel* LabelGrootheid(int) override { return nullptr; }
    VbLabel* LabelEenheid(int) override { return nullptr; }
    VbLabel* LabelEenheidSymbool(int) override { return nullptr; }
    VbLabel* Label_Scores_Aantal_Te_Doen() override { return nullptr; }
    VbLabel* Label_Timer() override { return m_timer; }
    void ResetGame() override {
        ++resets;
        // As the drills do: the timer stops before anything else happens.
        Settings& s = Settings::get();
        if (s.TijdTimerAan) {
            Stopwatch::KillTimer(s.TijdTimerId);
            s.TijdTimerAan = false;
        }
    }
    // Counts ResetGame calls so a test can prove the time-out ends the game only once.
    int resets = 0;

private:
    int m_tag;
    VbLabel* m_timer;
};

FakeDrill* drill(const char* name) {
    return static_cast<FakeDrill*>(Forms::touch(name));
}

void startGame(TestProgram& t, qint64 startedMsAgo) {
    Settings& s = Settings::get();
    // With the fake clock standing still, the stopwatch measures exactly startedMsAgo until the
    // test moves the clock.
    s.StartTijd = t.fakes.clock->now - startedMsAgo;
}
} // namespace

// Qt runs init before each test function, so every test starts from a fresh set of factories that
// build FakeDrill, which the static_cast in drill() relies on.
void TestServicesStopwatch::init() {
    Forms::forgetFactories();
    Forms::registerForm("Form_Fma", [] { return new FakeDrill("Form_Fma", 1); });
    Forms::registerForm("Form_UIR", [] { return new FakeDrill("Form_UIR", 2); });
    Forms::registerForm("Form_PUI", [] { return new FakeDrill("Form_PUI", 3); });
}

void TestServicesStopwatch::labelShowsTheElapsedTime_data() {
    QTest::addColumn<qint64>("elapsed");
    QTest::addRow("at once") << qint64(0);
    QTest::addRow("one tick") << qint64(1);
    QTest::addRow("a minute") << qint64(60000);
    QTest::addRow("just under ten minutes") << qint64(599999);
    // 600000 is still within the limit: the label updates and no reset happens, so the game ends
    // only above ten minutes.
    QTest::addRow("exactly ten minutes") << qint64(600000);
}

void TestServicesStopwatch::labelShowsTheElapsedTime() {
    QFETCH(qint64, elapsed);
    TestProgram t;
    drill("Form_Fma")->Show();
    startGame(t, elapsed);
    Stopwatch::TijdTimerProc();
    QCOMPARE(Settings::get().VerstrekenTijd, elapsed);
    QCOMPARE(drill("Form_Fma")->Label_Timer()->Caption(), QString::number(elapsed));
    QCOMPARE(drill("Form_Fma")->resets, 0);
    QVERIFY(t.fakes.boxes->shown.isEmpty());
}

void TestServicesStopwatch::firstVisibleDrillInOrder() {
    TestProgram t;
    drill("Form_PUI")->Show();
    drill("Form_UIR")->Show();
    startGame(t, 1234);
    Stopwatch::TijdTimerProc();
    // Form_UIR gets the time though Form_PUI was shown first, so the drills are searched in a
    // fixed order, not in the order they were shown.
    QCOMPARE(drill("Form_UIR")->Label_Timer()->Caption(), QString("1234"));
    QCOMPARE(drill("Form_PUI")->Label_Timer()->Caption(), QString("0"));
    QCOMPARE(drill("Form_Fma")->Label_Timer()->Caption(), QString("0"));
}

void TestServicesStopwatch::timeOutEndsTheGameOnce_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    QTest::addRow("F = m x a") << "Form_Fma"
                               << "Jammer, geen f = m x a resultaat!";
    QTest::addRow("U = I x R") << "Form_UIR"
                               << "Jammer, geen U = I x R resultaat!";
    QTest::addRow("P = U x I") << "Form_PUI"
                               << "Jammer, geen P = U x I resultaat!";
}

void TestServicesStopwatch::timeOutEndsTheGameOnce() {
    QFETCH(QString, form);
    QFETCH(QString, title);
    TestProgram t;
    FakeDrill* d = drill(qPrintable(form));
    d->Show();
    Settings& s = Settings::get();
    startGame(t, 599990);
    s.TijdTimerId = Stopwatch::SetTimer(1, [] { Stopwatch::TijdTimerProc(); });
    s.TijdTimerAan = true;

    // The real timer ticks while the fake clock crosses the limit.
    QTRY_COMPARE(d->Label_Timer()->Caption(), QString("599990"));
    t.fakes.clock->now += 10;
    QTRY_COMPARE(d->Label_Timer()->Caption(), QString("600000"));
    QVERIFY(t.fakes.boxes->shown.isEmpty());
    // One millisecond over the limit, the next tick resets the drill; later ticks must not do it
    // again, since ResetGame killed the timer.
    t.fakes.clock->now += 1;
    QTRY_COMPARE(d->resets, 1);
    QTest::qWait(30);
    // Moving the clock far on and waiting again gives a timer that was still running the chance to
    // fire once more.
    t.fakes.clock->now += 5000;
    QTest::qWait(30);

    QCOMPARE(d->resets, 1);
    QVERIFY(!Stopwatch::isRunning(s.TijdTimerId));
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    const auto& box = t.fakes.boxes->shown.first();
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon, MessageBoxes::Icon::Critical);
    QCOMPARE(box.buttons, MessageBoxes::Buttons::Ok);
    QCOMPARE(box.text,
             QString("Je hebt de maximale tijd overschreden.\r\rJe moet het nog eens overdoen om een "
                     "resultaat te boeken.\r"));
    // The label keeps the last time it showed.
    QCOMPARE(d->Label_Timer()->Caption(), QString("600000"));
}

void TestServicesStopwatch::noDrillShownDoesNothing() {
    TestProgram t;
    drill("Form_Fma");
    startGame(t, 700000);
    Stopwatch::TijdTimerProc();
    // The elapsed time is still stored though it is over the limit, but without a shown drill
    // nothing is reset or written.
    QCOMPARE(Settings::get().VerstrekenTijd, qint64(700000));
    QCOMPARE(drill("Form_Fma")->resets, 0);
    QCOMPARE(drill("Form_Fma")->Label_Timer()->Caption(), QString("0"));
    QVERIFY(t.fakes.boxes->shown.isEmpty());
}

void TestServicesStopwatch::killTimerInsideItsOwnTick() {
    TestProgram t;
    int ticks = 0;
    int id = 0;
    id = Stopwatch::SetTimer(1, [&] {
        ++ticks;
        // Killing a timer from its own callback succeeds once; a second kill of the same id
        // returns false.
        QVERIFY(Stopwatch::KillTimer(id));
        QVERIFY(!Stopwatch::KillTimer(id));
    });
    QVERIFY(id > 0);
    QVERIFY(Stopwatch::isRunning(id));
    QTRY_COMPARE(ticks, 1);
    // The wait lets several 1 ms intervals pass, so ticks staying at 1 shows that the kill stopped
    // the timer.
    QTest::qWait(20);
    QCOMPARE(ticks, 1);
    QVERIFY(!Stopwatch::isRunning(id));
}

OVANTA_TEST_MAIN(TestServicesStopwatch)
#include "test_services_stopwatch.moc"

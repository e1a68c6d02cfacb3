// GotIt's game rules without a window: score colours, speed and glove pace, start sizes,
// targets, the question's ten seconds, game clocks, countdown, glove frames and the
// frame-rate sample.
#include "TestMain.h"
#include "TestProgram.h"
#include "gotit/GotItRules.h"

#include <QTest>
#include <deque>

using namespace GotItRules;

namespace {
// Random(n) from a list of answers, recording the bounds asked for.
struct ScriptedRandom {
    // Answers are handed out in order. Once they run out, every call gets `fallback`, which lets a
    // test script a generator that keeps returning the same part.
    std::deque<int> answers;
    // Every bound asked for is recorded, so tests can check both how many draws were made and over
    // what range.
    QList<int> bounds;
    int fallback = 0;
    int operator()(int bound) {
        bounds << bound;
        if (answers.empty()) return fallback;
        const int v = answers.front();
        answers.pop_front();
        return v;
    }
};
} // namespace

// Calls the GotItRules functions directly. kBenodigdeScore is the needed score, 3 in these rows.
class TestGameRules : public QObject {
    Q_OBJECT
private slots:
    // After a right answer the colour follows the new score: above 0 is green, reaching the needed
    // 3 is purple, 0 is button face and below 0 is red. After a loss the same holds, except that
    // purple never comes.
    void scoreColours_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("value");
        QTest::addColumn<quint32>("colour");
        QTest::addRow("right to 1") << true << 1 << kGreen;
        QTest::addRow("right to 2") << true << 2 << kGreen;
        QTest::addRow("right to 3: done") << true << 3 << kPurple;
        QTest::addRow("right back to 0") << true << 0 << kButtonFace;
        QTest::addRow("right still below 0") << true << -1 << kRed;
        QTest::addRow("loss to 1") << false << 1 << kGreen;
        QTest::addRow("loss to 0") << false << 0 << kButtonFace;
        QTest::addRow("loss below 0") << false << -2 << kRed;
    }
    void scoreColours() {
        QFETCH(bool, right);
        QFETCH(int, value);
        QFETCH(quint32, colour);
        QCOMPARE(right ? colourAfterRight(value, kBenodigdeScore) : colourAfterLoss(value), colour);
    }

    // The interval is 500 / speed, with a half going to the even number: 500 / 3 = 166.7 gives
    // 167, 500 / 8 = 62.5 gives 62 and 500 / 49 gives 10. The speed rises by one up to the top of
    // 50, where raisedSpeed returns nothing.
    void speedAndGlovePace_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("raised"); // 0: no rise
        QTest::addColumn<int>("interval");
        QTest::addRow("1") << 1 << 2 << 500;
        QTest::addRow("2") << 2 << 3 << 250;
        QTest::addRow("3") << 3 << 4 << 167;
        QTest::addRow("5") << 5 << 6 << 100;
        QTest::addRow("8: 62.5 to the even 62") << 8 << 9 << 62;
        QTest::addRow("10") << 10 << 11 << 50;
        QTest::addRow("49") << 49 << 50 << 10;
        QTest::addRow("50: the top") << 50 << 0 << 10;
    }
    void speedAndGlovePace() {
        QFETCH(int, speed);
        QFETCH(int, raised);
        QFETCH(int, interval);
        QCOMPARE(raisedSpeed(speed).value_or(0), raised);
        QCOMPARE(gloveInterval(speed), interval);
    }

    // startSize compares the chapter text exactly, so a capital L falls to the default 74. The two
    // Pneumatiek chapters have 74 as their start size but a pneumatiekSize of 125, and the control
    // test shows subject 6 starting at 125.
    void startSizes_data() {
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pneumatiek"); // 0: no second size
        QTest::addRow("Symbolen lasnaden") << "Symbolen lasnaden" << 100 << 0;
        QTest::addRow("Orgaanstelsel") << "Orgaanstelsel" << 140 << 0;
        QTest::addRow("Onderdelen Basis") << "Onderdelen Basis" << 74 << 125;
        QTest::addRow("Symbolen 01") << "Symbolen 01" << 74 << 125;
        QTest::addRow("any other") << "Fruit" << 74 << 0;
        QTest::addRow("capital L is another text") << "Symbolen Lasnaden" << 74 << 0;
    }
    void startSizes() {
        QFETCH(QString, chapter);
        QFETCH(int, size);
        QFETCH(int, pneumatiek);
        QCOMPARE(startSize(chapter), size);
        QCOMPARE(pneumatiekSize(chapter).value_or(0), pneumatiek);
    }

    // The first target lies in 1 .. bound + 1; Natuurkunde and Elektro ask the first half.
    void firstTargetRange_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("highest"); // 0: no draw
        // highest is bound + 1. The Elektro and Natuurkunde rows fit parts / 2 - 1 with a half
        // going to even: 7 parts give 2.5 → 2, 9 give 3.5 → 4, and 1 part gives -0.5 → 0. Other
        // subjects use parts - 1. Buttons 1 and 0 give no bound.
        QTest::addRow("Elektro, 6 parts") << 3 << 6 << 3;
        QTest::addRow("Elektro, 7 parts: 2.5 to 2") << 3 << 7 << 3;
        QTest::addRow("Natuurkunde, 9 parts: 3.5 to 4") << 2 << 9 << 5;
        QTest::addRow("Natuurkunde, 1 part") << 2 << 1 << 1;
        QTest::addRow("Engels, 6 parts") << 4 << 6 << 6;
        QTest::addRow("Biologie, 9 parts") << 9 << 9 << 9;
        QTest::addRow("Technologie, 1 part") << 11 << 1 << 1;
        QTest::addRow("demonstration") << 1 << 7 << 0;
        QTest::addRow("no button") << 0 << 7 << 0;
    }
    void firstTargetRange() {
        QFETCH(int, button);
        QFETCH(int, parts);
        QFETCH(int, highest);
        const std::optional<int> bound = firstTargetBound(button, parts);
        QCOMPARE(bound ? *bound + 1 : 0, highest);
    }

    // Draws are 0-based Random answers; targets are 1-based parts. In "done part drawn again",
    // draw 0 hits part 1 (done), draw 2 hits part 3 (done) and draw 3 hits part 4 (open), so the
    // target is 4 after three draws. With every part done, nothing is drawn and the result is 0.
    void nextTargetNeverRepeatsUnlessAlone_data() {
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<int>("previous");
        QTest::addColumn<QList<int>>("draws"); // Random answers
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("drawsUsed");
        // Four parts, needed 3.
        QTest::addRow("first draw fits") << QList<int>{0, 1, 2, 0} << 1 << QList<int>{2} << 3 << 1;
        QTest::addRow("done part drawn again")
            << QList<int>{3, 0, 3, 0} << 2 << QList<int>{0, 2, 3} << 4 << 3;
        QTest::addRow("two open: previous never again")
            << QList<int>{3, 1, 3, 2} << 2 << QList<int>{1, 1, 3} << 4 << 3;
        QTest::addRow("one open: asked again") << QList<int>{3, 3, 2, 3} << 3 << QList<int>{2} << 3 << 1;
        QTest::addRow("negative score is open") << QList<int>{3, -2, 3, 3} << 1 << QList<int>{1} << 2 << 1;
        QTest::addRow("all done: none") << QList<int>{3, 3, 4} << 1 << QList<int>{} << 0 << 0;
    }
    void nextTargetNeverRepeatsUnlessAlone() {
        QFETCH(QList<int>, scores);
        QFETCH(int, previous);
        QFETCH(QList<int>, draws);
        QFETCH(int, target);
        QFETCH(int, drawsUsed);
        ScriptedRandom random;
        random.answers.assign(draws.begin(), draws.end());
        // Every draw asks Random(size - 1), Random(3) for four parts. Random covers 0 to its bound
        // inclusive, so every part can be drawn.
        QCOMPARE(nextTarget(scores, kBenodigdeScore, previous, random), target);
        QCOMPARE(random.bounds.size(), drawsUsed);
        for (int b : random.bounds)
            QCOMPARE(b, int(scores.size()) - 1);
    }

    // A generator stuck on a part that does not qualify ends with the first open part.
    void stuckGeneratorDoesNotHang() {
        ScriptedRandom random;
        random.fallback = 0; // always part 1, which is done
        // Part 3 is open too but was the previous target. The cap is exactly 1000 draws.
        QCOMPARE(nextTarget(QList<int>{3, 0, 1}, kBenodigdeScore, 3, random), 2);
        QCOMPARE(random.bounds.size(), 1000);
    }

    // timedOut is true only past 10000 ms, so exactly ten seconds still counts as in time. The bar
    // grows with elapsed time, 56 at 5 s, to 112, the design width of Picture_Opschieten, and
    // stays there.
    void tenSecondsPerQuestion_data() {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<int>("bar");
        QTest::addRow("start") << qint64(0) << false << 0;
        QTest::addRow("halfway") << qint64(5000) << false << 56;
        QTest::addRow("exactly ten seconds") << qint64(10000) << false << 112;
        QTest::addRow("one ms more") << qint64(10001) << true << 112;
        QTest::addRow("long past") << qint64(60000) << true << 112;
    }
    void tenSecondsPerQuestion() {
        QFETCH(qint64, elapsed);
        QFETCH(bool, timedOut);
        QFETCH(int, bar);
        // A non-zero start shows that only the difference between the two times counts.
        const qint64 start = 5000000;
        QCOMPARE(GotItRules::timedOut(start, start + elapsed), timedOut);
        QCOMPARE(timeBarWidth(start, start + elapsed), bar);
    }

    // Minutes and seconds are truncated: 75900 ms is 75 whole seconds, so 1 m 15 s. Minutes do not
    // roll over into hours, and the caption keeps a trailing space.
    void gameClock_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("caption");
        QTest::addRow("75.9 s is 1 and 15") << qint64(75900) << 1 << 15 << "1 m 15 s ";
        QTest::addRow("59.999 s") << qint64(59999) << 0 << 59 << "0 m 59 s ";
        QTest::addRow("one hour") << qint64(3600000) << 60 << 0 << "60 m 0 s ";
        QTest::addRow("start") << qint64(0) << 0 << 0 << "0 m 0 s ";
    }
    void gameClock() {
        QFETCH(qint64, ms);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(QString, caption);
        QCOMPARE(minutesSeconds(ms).minutes, minutes);
        QCOMPARE(minutesSeconds(ms).seconds, seconds);
        QCOMPARE(gameTimeCaption(ms), caption);
    }

    void countdownTicks() {
        // 5, 4, 3, 2, 1, then the smiling face: the digit 0 is never shown.
        QString caption = QString::number(kCountdownStart);
        QList<CountdownStep> steps;
        QStringList captions;
        // Each tick reads the caption back as a number, so the countdown's state lives only in the
        // label text. countdownStep maps 4 to speaking the target, 1 to the normal glove and 0 to
        // Go; at Go the window shows smilingFace instead of 0.
        for (int tick = 0; tick < 5; ++tick) {
            const int v = countdownValue(caption);
            caption = QString::number(v);
            captions << caption;
            steps << countdownStep(v);
        }
        QCOMPARE(captions, (QStringList{"4", "3", "2", "1", "0"}));
        QCOMPARE(steps,
                 (QList<CountdownStep>{CountdownStep::SpeakTarget, CountdownStep::Wait, CountdownStep::Wait,
                                       CountdownStep::NormalGlove, CountdownStep::Go}));
        QCOMPARE(smilingFace(), QString(QChar(0x263A)));
    }

    void gloveFrames() {
        int f = 0;
        QList<int> seen;
        // Frames run 0 to 11 and then wrap to 0. Set 0 names frames with two digits and set 1 with
        // three; any other set gives a null QString.
        for (int i = 0; i < 13; ++i) {
            seen << f;
            f = nextGloveFrame(f);
        }
        QCOMPARE(seen, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
        const QString dir = QStringLiteral("\\Afbeeldingen\\DirectX\\");
        QCOMPARE(gloveFrameFile(0, 0), dir + "BoksHandSchoen00.bmp");
        QCOMPARE(gloveFrameFile(0, 9), dir + "BoksHandSchoen09.bmp");
        QCOMPARE(gloveFrameFile(0, 11), dir + "BoksHandSchoen11.bmp");
        QCOMPARE(gloveFrameFile(1, 0), dir + "BoksHandSchoen000.bmp");
        QCOMPARE(gloveFrameFile(1, 10), dir + "BoksHandSchoen010.bmp");
        QCOMPARE(gloveFrameFile(2, 3), QString());
        QCOMPARE(gloveFrameFile(-1, 3), QString());
    }

    // The glove sits at the mouse unless its right edge would pass the field. 1076 + 74 = 1150
    // fits exactly, while 1077 moves to 1150 - 74 - 2 = 1074, and a 150-wide glove at 1149 goes to
    // 1150 - 150 - 2 = 998.
    void gloveFollowsTheMouse_data() {
        QTest::addColumn<int>("mouse");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("place");
        // Field 1150 wide.
        QTest::addRow("free") << 500 << 74 << 500;
        QTest::addRow("right edge exactly on the field's") << 1076 << 74 << 1076;
        QTest::addRow("one past: 2 pixels inside") << 1077 << 74 << 1074;
        QTest::addRow("mouse at the far edge") << 1149 << 150 << 998;
        QTest::addRow("left edge: the mouse itself") << 0 << 74 << 0;
    }
    void gloveFollowsTheMouse() {
        QFETCH(int, mouse);
        QFETCH(int, size);
        QFETCH(int, place);
        QCOMPARE(gloveFollow(mouse, size, 1150), place);
    }

    void frameRateSamples() {
        FrameRate rate;
        const qint64 t0 = 1000000;
        // The first frame reports 0 at once. Later frames report nothing until more than 1000 ms
        // have passed since the first; the frame at t0 + 1000 still reports nothing, and the one
        // at t0 + 1001 reports 100.
        QCOMPARE(rate.frame(t0).value_or(-1), 0); // the first frame shows 0
        for (int i = 1; i <= 99; ++i)
            QVERIFY(!rate.frame(t0 + i * 10));
        QVERIFY(!rate.frame(t0 + 1000)); // not more than a second yet
        QCOMPARE(rate.frame(t0 + 1001).value_or(-1), 100);
    }

    // These results fit int(value × (n + 1)): 0.5 × 11 gives 5 and 0.99 × 11 gives 10, so n itself
    // can come out.
    void randomComesFromTheProgramsGenerator() {
        TestProgram t;
        t.fakes.random->values = {0.0f, 0.5f, 0.99f};
        QCOMPARE(Random(10), 0);
        QCOMPARE(Random(10), 5);
        QCOMPARE(Random(10), 10);
    }
};

OVANTA_TEST_MAIN(TestGameRules)
#include "test_game_rules.moc"

// The sprite field's rules without a window: rounding, bounces, overlaps, the push
// apart and start speeds. (The colour key is the decoder's: tests/platform/test_sprite_key.)
#include "TestMain.h"
#include "frame/sprites/SpriteRules.h"

#include <QTest>
#include <deque>
#include <random>

using SpriteRules::Sprite;

namespace {
// A Random(S) that answers from a list and records the bounds it was asked for.
struct ScriptedRandom {
    std::deque<int> answers;
    QList<int> bounds;
    int operator()(int bound) {
        bounds << bound;
        const int v = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.pop_front();
        return v;
    }
};

Sprite at(int x, int y, int dx = 0, int dy = 0) {
    return Sprite{x, y, dx, dy};
}
} // namespace

Q_DECLARE_METATYPE(SpriteRules::Sprite)

class TestSpriteRules : public QObject {
    Q_OBJECT
private slots:
    void roundsHalfToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::addRow("0.5") << 0.5 << 0;
        QTest::addRow("1.5") << 1.5 << 2;
        QTest::addRow("2.5") << 2.5 << 2;
        QTest::addRow("3.5") << 3.5 << 4;
        QTest::addRow("-0.5") << -0.5 << 0;
        QTest::addRow("-1.5") << -1.5 << -2;
        QTest::addRow("-2.5") << -2.5 << -2;
        QTest::addRow("2.49") << 2.49 << 2;
        QTest::addRow("2.51") << 2.51 << 3;
        QTest::addRow("whole") << 7.0 << 7;
    }
    void roundsHalfToEven() {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(SpriteRules::roundHalfEven(value), rounded);
    }

    void randomIsScaledAndRounded_data() {
        QTest::addColumn<int>("bound");
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("result");
        QTest::addRow("zero") << 4 << 0.0f << 0;
        QTest::addRow("half of one step rounds to even 0") << 4 << 0.125f << 0;
        QTest::addRow("1.5 gives 2") << 4 << 0.375f << 2;
        QTest::addRow("2.5 gives 2") << 4 << 0.625f << 2;
        QTest::addRow("3.5 gives 4, the bound") << 4 << 0.875f << 4;
        QTest::addRow("just under 1 gives the bound") << 4 << 0.999f << 4;
        QTest::addRow("field width") << 395 << 0.5f << 198; // 197.5 -> 198
    }
    void randomIsScaledAndRounded() {
        QFETCH(int, bound);
        QFETCH(float, r);
        QFETCH(int, result);
        QCOMPARE(SpriteRules::randomUpTo(bound, r), result);
    }

    void bouncesOffTheEdges_data() {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("newPos");
        QTest::addColumn<int>("newSpeed");
        QTest::addColumn<bool>("turned");
        // Field 100, sprite 10.
        QTest::addRow("free move left") << 20 << -3 << 17 << -3 << false;
        QTest::addRow("lands on 1, no turn") << 4 << -3 << 1 << -3 << false;
        QTest::addRow("reaches 0: put at 1, turns") << 3 << -3 << 1 << 3 << true;
        QTest::addRow("passes 0: put at 1, turns") << 2 << -6 << 1 << 6 << true;
        QTest::addRow("far edge exactly on the field edge") << 85 << 5 << 90 << 5 << false;
        QTest::addRow("one past the far edge") << 86 << 5 << 89 << -5 << true;
        QTest::addRow("far past the far edge") << 88 << 40 << 89 << -40 << true;
        QTest::addRow("standing still") << 50 << 0 << 50 << 0 << false;
        QTest::addRow("standing still on 0 is put at 1") << 0 << 0 << 1 << 0 << true;
    }
    void bouncesOffTheEdges() {
        QFETCH(int, pos);
        QFETCH(int, speed);
        QFETCH(int, newPos);
        QFETCH(int, newSpeed);
        QFETCH(bool, turned);
        QCOMPARE(SpriteRules::moveAndBounce(pos, speed, 10, 100), turned);
        QCOMPARE(pos, newPos);
        QCOMPARE(speed, newSpeed);
    }

    void overlapIsExclusiveAtTheFarEdges_data() {
        QTest::addColumn<Sprite>("a");
        QTest::addColumn<Sprite>("b");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("overlap");
        QTest::addRow("same place") << at(20, 20) << at(20, 20) << 10 << 10 << true;
        QTest::addRow("touching side by side") << at(20, 20) << at(30, 20) << 10 << 10 << false;
        QTest::addRow("one pixel across") << at(20, 20) << at(29, 20) << 10 << 10 << true;
        QTest::addRow("touching one above the other") << at(20, 20) << at(20, 30) << 10 << 10 << false;
        QTest::addRow("one pixel down") << at(20, 20) << at(20, 29) << 10 << 10 << true;
        QTest::addRow("corners touching") << at(20, 20) << at(30, 30) << 10 << 10 << false;
        QTest::addRow("corners sharing a pixel") << at(20, 20) << at(29, 29) << 10 << 10 << true;
        QTest::addRow("apart") << at(0, 0) << at(50, 50) << 10 << 10 << false;
        QTest::addRow("from the other side") << at(29, 20) << at(20, 20) << 10 << 10 << true;
        // Wide, low sprites (30 x 10): the width reaches across, the height does not.
        QTest::addRow("wide: 25 across overlaps") << at(20, 20) << at(45, 20) << 30 << 10 << true;
        QTest::addRow("wide: touching at 30 across") << at(20, 20) << at(50, 20) << 30 << 10 << false;
        QTest::addRow("wide: 15 down is apart") << at(20, 20) << at(20, 35) << 30 << 10 << false;
        QTest::addRow("wide: 9 down overlaps") << at(20, 20) << at(20, 29) << 30 << 10 << true;
        // Tall, narrow sprites (10 x 30): the other way round.
        QTest::addRow("tall: 25 down overlaps") << at(20, 20) << at(20, 45) << 10 << 30 << true;
        QTest::addRow("tall: 15 across is apart") << at(20, 20) << at(35, 20) << 10 << 30 << false;
    }
    void overlapIsExclusiveAtTheFarEdges() {
        QFETCH(Sprite, a);
        QFETCH(Sprite, b);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, overlap);
        QCOMPARE(SpriteRules::overlaps(a, b, w, h), overlap);
        QCOMPARE(SpriteRules::overlaps(b, a, w, h), overlap);
    }

    void pushApartSendsEachAwayFromTheOther_data() {
        QTest::addColumn<Sprite>("j");
        QTest::addColumn<Sprite>("i");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QList<int>>("speeds"); // j.dx, i.dx, j.dy, i.dy
        // Random answers 1, 2, 3, 4 in the order they are drawn.
        QTest::addRow("i left of and above j")
            << at(25, 25) << at(20, 20) << 10 << 10 << QList<int>{1, -2, 3, -4};
        QTest::addRow("i right of and below j")
            << at(20, 20) << at(25, 25) << 10 << 10 << QList<int>{-1, 2, -3, 4};
        QTest::addRow("i left of j, below it")
            << at(25, 20) << at(20, 25) << 10 << 10 << QList<int>{1, -2, -3, 4};
        QTest::addRow("same centre: j left and up")
            << at(20, 20) << at(20, 20) << 10 << 10 << QList<int>{-1, 2, -3, 4};
        // Odd size: 4 + 5.5 = 9.5 rounds to 10 and 5 + 5.5 = 10.5 to 10: equal centres
        // one pixel apart, so j goes left and i right.
        QTest::addRow("odd size, rounded centres equal")
            << at(5, 4) << at(4, 5) << 11 << 11 << QList<int>{-1, 2, -3, 4};
        // 11 x 10, i one pixel left of and above j. Across, the odd width ties the
        // rounded centres (10.5 -> 10, 9.5 -> 10): j goes left, i right. Down, the even
        // height does not (10 and 9): i is above, so j goes down and i up. Either size
        // used for both axes would give another answer.
        QTest::addRow("11 x 10: each axis by its own size")
            << at(5, 5) << at(4, 4) << 11 << 10 << QList<int>{-1, 2, 3, -4};
    }
    void pushApartSendsEachAwayFromTheOther() {
        QFETCH(Sprite, j);
        QFETCH(Sprite, i);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QList<int>, speeds);
        ScriptedRandom random{{1, 2, 3, 4}, {}};
        SpriteRules::pushApart(j, i, w, h, 7, random);
        QCOMPARE((QList<int>{j.dx, i.dx, j.dy, i.dy}), speeds);
        QCOMPARE(random.bounds, (QList<int>{7, 7, 7, 7}));
    }

    void centreRoundsHalfToEven_data() {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("centre");
        QTest::addRow("even size") << 3 << 10 << 8;
        QTest::addRow("odd size, 8.5 down") << 3 << 11 << 8;
        QTest::addRow("odd size, 9.5 up") << 4 << 11 << 10;
    }
    void centreRoundsHalfToEven() {
        QFETCH(int, pos);
        QFETCH(int, size);
        QFETCH(int, centre);
        QCOMPARE(SpriteRules::centre(pos, size), centre);
    }

    // "Botsen" off: overlapping sprites keep their speeds and pass over each other.
    void collisionsOnlyWithTheSwitchOn_data() {
        QTest::addColumn<bool>("collisions");
        QTest::addRow("Botsen off") << false;
        QTest::addRow("Botsen on") << true;
    }
    void collisionsOnlyWithTheSwitchOn() {
        QFETCH(bool, collisions);
        std::vector<Sprite> s = {at(100, 100, 2, 2), at(104, 104, -2, -2)};
        SpriteRules::FrameParams p;
        p.width = p.height = 20;
        p.fieldWidth = 469;
        p.fieldHeight = 429;
        p.collisions = collisions;
        p.speedBound = 5;
        ScriptedRandom random{{5, 5, 5, 5, 3, 3, 3, 3}, {}};
        QList<int> drawn;
        SpriteRules::advanceFrame(s, p, random, [&](int j) { drawn << j; });
        QCOMPARE(drawn, (QList<int>{0, 1}));
        QCOMPARE(s[0].x, 102);
        if (collisions) {
            // Sprite 0 meets sprite 1 where it still stands (104): 1 lies right of and
            // below 0, so 0 is sent left and up and 1 right and down, and 1 moves with
            // its new speed in this same frame. At 109 it meets 0 again, from the other
            // side.
            QCOMPARE(s[1].x, 109);
            QCOMPARE((QList<int>{s[0].dx, s[0].dy, s[1].dx, s[1].dy}), (QList<int>{-3, -3, 3, 3}));
            QCOMPARE(random.bounds.size(), 8);
        } else {
            QCOMPARE(s[1].x, 102);
            QCOMPARE((QList<int>{s[0].dx, s[0].dy, s[1].dx, s[1].dy}), (QList<int>{2, 2, -2, -2}));
            QVERIFY(random.bounds.isEmpty());
        }
    }

    // A later sprite is tested where it stands before its own move of this frame.
    void laterSpritesMeetAtTheirOldPlace() {
        std::vector<Sprite> s = {at(100, 100, 0, 0), at(125, 100, -10, 0)};
        SpriteRules::FrameParams p;
        p.width = p.height = 20;
        p.fieldWidth = 469;
        p.fieldHeight = 429;
        p.collisions = true;
        p.speedBound = 3;
        ScriptedRandom random{{}, {}};
        SpriteRules::advanceFrame(s, p, random, [](int) {});
        // Sprite 0 did not meet sprite 1 at 125; sprite 1 then moved to 115 and met 0.
        QCOMPARE(s[1].x, 115);
        QCOMPARE(random.bounds.size(), 4);
    }

    void startSpeedsLieFromMinusSToMinusOne_data() {
        QTest::addColumn<int>("S");
        QTest::addRow("1") << 1;
        QTest::addRow("6") << 6;
        QTest::addRow("50") << 50;
    }
    void startSpeedsLieFromMinusSToMinusOne() {
        QFETCH(int, S);
        std::mt19937 gen(1234);
        std::uniform_real_distribution<float> unit(0.0f, std::nextafter(1.0f, 0.0f));
        const auto random = [&](int bound) { return SpriteRules::randomUpTo(bound, unit(gen)); };
        QSet<int> seen;
        for (int k = 0; k < 2000; ++k) {
            const int v = SpriteRules::startSpeed(S, random);
            QVERIFY2(v >= -S && v <= -1, qPrintable(QString::number(v)));
            seen << v;
        }
        QCOMPARE(seen.size(), S); // every speed from -S to -1 comes up
    }

    void startSpeedDrawsAgainWhileZero() {
        ScriptedRandom random{{6, 6, 2}, {}};
        QCOMPARE(SpriteRules::startSpeed(6, random), -4);
        QCOMPARE(random.bounds, (QList<int>{6, 6, 6}));
        // A generator stuck on the top value gives up with -1 instead of hanging.
        ScriptedRandom stuck{std::deque<int>(5000, 1), {}};
        QCOMPARE(SpriteRules::startSpeed(1, stuck), -1);
    }
};

OVANTA_TEST_MAIN(TestSpriteRules)
#include "test_sprite_rules.moc"

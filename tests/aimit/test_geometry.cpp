// The aim lines: the length and end point for a scroll value, and which name box the end
// points at, for both players.
#include "TestMain.h"
#include "aimit/AimGeometry.h"

#include <QTest>

using Aim::Side;

// Tests the aim geometry functions alone, without any window: where a line ends for a scroll
// value, how long it is, which name box that end hits, and which scroll values can aim at all.
class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void hitTable_data();
    void hitTable();
    void lineEnds_data();
    void lineEnds();
    void endsOfTheBar();
    void fewerBoxes();
    void strictEdges();
};

void TestGeometry::hitTable_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("box");
    // Every value from 91 to 269 appears in one row; the others aim at no box.
    struct Row {
        int from, to, box;
    };
    // Each hit run is three or four values wide and each gap one or two, because box i spans y
    // 16+40(i−1) to 44+40(i−1), both edges excluded; for example, values 179 to 181 end between
    // 336 and 364, which is box 9.
    const Row rows[] = {{91, 142, 0},   {143, 144, 1},  {145, 145, 0},  {146, 148, 2},  {149, 149, 0},
                        {150, 152, 3},  {153, 153, 0},  {154, 156, 4},  {157, 157, 0},  {158, 161, 5},
                        {162, 162, 0},  {163, 166, 6},  {167, 167, 0},  {168, 171, 7},  {172, 172, 0},
                        {173, 176, 8},  {177, 178, 0},  {179, 181, 9},  {182, 183, 0},  {184, 187, 10},
                        {188, 188, 0},  {189, 192, 11}, {193, 193, 0},  {194, 197, 12}, {198, 198, 0},
                        {199, 202, 13}, {203, 203, 0},  {204, 206, 14}, {207, 207, 0},  {208, 210, 15},
                        {211, 269, 0}};
    for (const Row& r : rows)
        QTest::addRow("%d..%d", r.from, r.to) << r.from << r.to << r.box;
}

void TestGeometry::hitTable() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, box);
    // Every value in a run is tried on both sides, so each row also shows that the mirrored right
    // line hits the same box as the left one.
    for (int v = from; v <= to; ++v)
        for (Side side : {Side::Links, Side::Rechts}) {
            const QPointF end = Aim::endPoint(side, v);
            QVERIFY2(Aim::hitBox(end.y(), 15) == box, qPrintable(QStringLiteral("%1 at %2: y %3 hits %4")
                                                                     .arg(Aim::sideWord(side))
                                                                     .arg(v)
                                                                     .arg(end.y())
                                                                     .arg(Aim::hitBox(end.y(), 15))));
        }
}

void TestGeometry::lineEnds_data() {
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("leftX");
    QTest::addColumn<double>("rightX");
    QTest::addColumn<double>("y");
    QTest::addRow("straight across") << 180 << 430 << 430.0 << 727.0 << 350.0;
    // The angle is v−180°, so 143 gives 37°. The length is round(430/cos 37°) = round(538.4) =
    // 538, the end y is 350 − 538·sin 37° ≈ 26.22, and the end x is 538·cos 37° ≈ 429.67.
    QTest::addRow("box 1") << 143 << 538 << 429.666 << 727.334 << 26.224;
    // The length is rounded to the nearest whole number, not down: 430/cos 35° is 524.93 and
    // becomes 525, which moves the end x to 430.055 instead of 430.
    QTest::addRow("gap below box 1") << 145 << 525 << 430.055 << 726.945 << 48.872;
    QTest::addRow("steepest up") << 91 << 24638 << 429.992 << 727.008 << -24284.248;
    QTest::addRow("steepest down") << 269 << 24638 << 429.992 << 727.008 << 24984.248;
    // 430 / cos(1°) is 430.065...: the rounding keeps the length at 430.
    QTest::addRow("one degree down") << 181 << 430 << 429.935 << 727.065 << 357.505;
}

void TestGeometry::lineEnds() {
    QFETCH(int, v);
    QFETCH(int, length);
    QFETCH(double, leftX);
    QFETCH(double, rightX);
    QFETCH(double, y);
    QCOMPARE(Aim::schietLengte(430, v), length);
    const QPointF left = Aim::endPoint(Side::Links, v);
    // The right end mirrors the left one around the right pivot at x 1157: 1157 − 429.666 =
    // 727.334.
    const QPointF right = Aim::endPoint(Side::Rechts, v);
    QVERIFY2(qAbs(left.x() - leftX) < 0.001, qPrintable(QString::number(left.x(), 'f', 4)));
    QVERIFY2(qAbs(right.x() - rightX) < 0.001, qPrintable(QString::number(right.x(), 'f', 4)));
    // The ends are single-precision numbers, as the lines keep them.
    QVERIFY2(qAbs(left.y() - y) < 0.002 * qMax(1.0, qAbs(y) / 100),
             qPrintable(QString::number(left.y(), 'f', 4)));
    // Exact equality: at every value both lines end at the same height.
    QCOMPARE(right.y(), left.y());
}

void TestGeometry::endsOfTheBar() {
    // At the ends of the bars the length would divide by cos 90°: they never aim.
    QVERIFY(!Aim::aimable(90));
    QVERIFY(!Aim::aimable(270));
    QVERIFY(Aim::aimable(91));
    QVERIFY(Aim::aimable(269));
    // 89 and 271 lie outside the bar's 90 to 270 range and are refused too, so only 91 to 269 can
    // aim.
    QVERIFY(!Aim::aimable(89));
    QVERIFY(!Aim::aimable(271));
}

void TestGeometry::fewerBoxes() {
    // Straight across ends at y 350, inside box 9 (336 to 364). With only 8 boxes that place is
    // empty, and with no boxes nothing is ever hit.
    const double box9 = Aim::endPoint(Side::Links, 180).y();
    QCOMPARE(Aim::hitBox(box9, 9), 9);
    QCOMPARE(Aim::hitBox(box9, 8), 0);
    QCOMPARE(Aim::hitBox(box9, 0), 0);
    // The right line at 143 ends at y 26.224, inside box 1, so a chapter with a single box is
    // still hit there.
    QCOMPARE(Aim::hitBox(Aim::endPoint(Side::Rechts, 143).y(), 1), 1);
}

void TestGeometry::strictEdges() {
    // Box 1 spans 16..44 and box 2 56..84; their edges and the gap hit nothing.
    QCOMPARE(Aim::hitBox(16.0, 15), 0);
    // Both edges are excluded: 16.001 and 43.999 hit box 1, but 16 and 44 do not. 50 lies in the
    // gap, and 603.9 is still inside box 15, which spans 576 to 604.
    QCOMPARE(Aim::hitBox(16.001, 15), 1);
    QCOMPARE(Aim::hitBox(43.999, 15), 1);
    QCOMPARE(Aim::hitBox(44.0, 15), 0);
    QCOMPARE(Aim::hitBox(50.0, 15), 0);
    QCOMPARE(Aim::hitBox(56.0, 15), 0);
    QCOMPARE(Aim::hitBox(603.9, 15), 15);
    QCOMPARE(Aim::hitBox(604.0, 15), 0);
}

OVANTA_TEST_MAIN(TestGeometry)
#include "test_geometry.moc"

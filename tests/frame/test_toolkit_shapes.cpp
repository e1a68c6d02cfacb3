#include "TestMain.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Look.h"

#include <QTest>

// Lines and shapes drawn where their design places say, checked on the pixels of a
// grab of their container: inside the figure its colour, outside it the ground.
class TestToolkitShapes : public QObject {
    Q_OBJECT
private slots:
    void shapesCoverTheirFigure_data();
    void shapesCoverTheirFigure();
    void shapeEdgeAndFill();
    void lineRunsBetweenItsEnds_data();
    void lineRunsBetweenItsEnds();
    void lineFollowsItsEnds();
};

namespace {
const QColor kGround(255, 255, 255);

QImage grabOf(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

VbPicture* ground(QWidget& window) {
    window.resize(500, 320);
    auto* holder = new VbPicture(&window, "Picture_Main_Holder", QRect(0, 0, 500, 320));
    Vb::setBackColor(holder, 0xFFFFFF);
    return holder;
}
} // namespace

Q_DECLARE_METATYPE(VbShape::Kind)

void TestToolkitShapes::shapesCoverTheirFigure_data() {
    QTest::addColumn<VbShape::Kind>("kind");
    QTest::addColumn<QRect>("twips"); // the design place, in twips
    QTest::addColumn<QList<QPoint>>("inside");
    QTest::addColumn<QList<QPoint>>("outside");
    // 1500, 1500, 3000 x 1500 twips: 100, 100, 200 x 100 pixels.
    const QRect box(1500, 1500, 3000, 1500);
    QTest::addRow("rectangle") << VbShape::Kind::Rectangle << box
                               << QList<QPoint>{{100, 100}, {299, 199}, {200, 150}, {101, 198}}
                               << QList<QPoint>{{99, 150}, {300, 150}, {200, 99}, {200, 200}};
    // An oval fills its whole box: the middles of the edges, not the corners.
    QTest::addRow("oval") << VbShape::Kind::Oval << box
                          << QList<QPoint>{{200, 150}, {103, 150}, {296, 150}, {200, 103}, {200, 196}}
                          << QList<QPoint>{{102, 102}, {297, 102}, {102, 197}, {297, 197}, {98, 150}};
    // A circle takes the smaller side (100) and is centred: x 150..250.
    QTest::addRow("circle") << VbShape::Kind::Circle << box
                            << QList<QPoint>{{200, 150}, {153, 150}, {246, 150}, {200, 103}, {200, 196}}
                            << QList<QPoint>{{110, 150}, {140, 150}, {260, 150}, {290, 150}, {155, 105}};
    QTest::addRow("square") << VbShape::Kind::Square << box
                            << QList<QPoint>{{150, 100}, {249, 199}, {200, 150}}
                            << QList<QPoint>{{149, 150}, {250, 150}, {110, 110}};
    // AimIt's circle half off the play area (-248, 130, 489 x 441): a circle of 441
    // centred at (-3.5, 350.5); what reaches past the area is cut off.
    QTest::addRow("circle past the left edge")
        << VbShape::Kind::Circle << QRect(-3720, 1950, 7335, 6615)
        << QList<QPoint>{{0, 250}, {100, 250}, {190, 290}} << QList<QPoint>{{250, 280}, {100, 140}, {0, 110}};
}

void TestToolkitShapes::shapesCoverTheirFigure() {
    QFETCH(VbShape::Kind, kind);
    QFETCH(QRect, twips);
    QFETCH(QList<QPoint>, inside);
    QFETCH(QList<QPoint>, outside);
    QWidget window;
    VbPicture* holder = ground(window);
    auto* shape = new VbShape(holder, "Shape10",
                              Look::twips(twips.x(), twips.y(), twips.width(), twips.height()), 0x0000FF);
    shape->setKind(kind);
    const QImage img = grabOf(holder);
    for (const QPoint& p : inside)
        QVERIFY2(img.pixelColor(p) == QColor(255, 0, 0), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : outside)
        QVERIFY2(img.pixelColor(p) == kGround, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
}

// The fill shows inside the edge; the edge lies on the box's own border, one pixel wide.
void TestToolkitShapes::shapeEdgeAndFill() {
    QWidget window;
    VbPicture* holder = ground(window);
    auto* shape = new VbShape(holder, "Shape4", QRect(20, 20, 100, 60), 0xE0E0E0);
    shape->setBorderColor(0xFFC0C0);
    const QImage img = grabOf(holder);
    QCOMPARE(img.pixelColor(70, 50), QColor(0xE0, 0xE0, 0xE0));
    for (const QPoint& p : {QPoint(20, 50), QPoint(119, 50), QPoint(70, 20), QPoint(70, 79)})
        QVERIFY2(img.pixelColor(p) == QColor(0xC0, 0xC0, 0xFF),
                 qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : {QPoint(21, 50), QPoint(118, 50), QPoint(70, 21), QPoint(70, 78)})
        QVERIFY2(img.pixelColor(p) == QColor(0xE0, 0xE0, 0xE0),
                 qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    QCOMPARE(img.pixelColor(19, 50), kGround);
}

void TestToolkitShapes::lineRunsBetweenItsEnds_data() {
    QTest::addColumn<int>("units");   // per pixel
    QTest::addColumn<QRectF>("ends"); // x1, y1 as the corner, x2, y2 as the far corner
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("on");
    QTest::addColumn<QList<QPoint>>("off");
    // A horizontal line in twips: (300, 1500) to (4500, 1500) is (20, 100) to (300, 100).
    QTest::addRow("twips, one pixel wide") << 15 << QRectF(QPointF(300, 1500), QPointF(4500, 1500)) << 1
                                           << QList<QPoint>{{20, 100}, {160, 100}, {299, 100}}
                                           << QList<QPoint>{{160, 99}, {160, 101}, {10, 100}, {310, 100}};
    // The drills' thick line, in pixels: from (190, 180) to (390, 180), 40 wide with
    // round ends.
    QTest::addRow("pixels, 40 wide")
        << 1 << QRectF(QPointF(190, 180), QPointF(390, 180)) << 40
        << QList<QPoint>{{290, 161}, {290, 199}, {172, 180}, {408, 180}, {190, 162}}
        << QList<QPoint>{{290, 157}, {290, 203}, {166, 180}, {414, 180}, {172, 163}};
    // A slanting line in pixels, 3 wide: its middle is on it, a point beside it is not.
    QTest::addRow("pixels, slanting") << 1 << QRectF(QPointF(0, 0), QPointF(200, 200)) << 3
                                      << QList<QPoint>{{100, 100}, {50, 50}, {150, 151}}
                                      << QList<QPoint>{{100, 110}, {110, 100}, {210, 210}};
}

void TestToolkitShapes::lineRunsBetweenItsEnds() {
    QFETCH(int, units);
    QFETCH(QRectF, ends);
    QFETCH(int, width);
    QFETCH(QList<QPoint>, on);
    QFETCH(QList<QPoint>, off);
    QWidget window;
    VbPicture* holder = ground(window);
    auto* line =
        new VbLine(holder, "LineGrootheid(1)", ends.left(), ends.top(), ends.right(), ends.bottom(), units);
    line->setBorderWidth(width);
    line->setBorderColor(0xED8263);
    const QImage img = grabOf(holder);
    const QColor colour(0x63, 0x82, 0xED);
    const auto near = [&](QPoint p) {
        const QColor c = img.pixelColor(p);
        return qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
               qAbs(c.blue() - colour.blue()) < 40;
    };
    for (const QPoint& p : on)
        QVERIFY2(near(p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : off)
        QVERIFY2(img.pixelColor(p) == kGround, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
}

// The drills point the line at the row's new place by setting Y2.
void TestToolkitShapes::lineFollowsItsEnds() {
    QWidget window;
    VbPicture* holder = ground(window);
    auto* line = new VbLine(holder, "LineGrootheid(2)", 20, 150, 300, 150, 1);
    line->setBorderWidth(5);
    line->setBorderColor(0x000000);
    QCOMPARE(grabOf(holder).pixelColor(290, 150), QColor(0, 0, 0));
    line->setY2(50);
    QCOMPARE(line->Y2(), 50.0);
    QCOMPARE(line->end(), QPointF(300, 50));
    const QImage img = grabOf(holder);
    QCOMPARE(img.pixelColor(290, 150), kGround);
    QCOMPARE(img.pixelColor(299, 51), QColor(0, 0, 0));
    QCOMPARE(img.pixelColor(21, 150), QColor(0, 0, 0));
    // It takes no mouse.
    QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
}

OVANTA_TEST_MAIN(TestToolkitShapes)
#include "test_toolkit_shapes.moc"

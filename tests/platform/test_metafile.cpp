#include "HostileMetafiles.h"
#include "HostilePictures.h"
#include "TestMain.h"
#include "platform/decode/Metafile.h"

#include <QFile>
#include <QPainter>
#include <QTest>
#include <QtEndian>

using namespace HostilePictures;

// Drawing metafiles through the library: whatever the bytes, a picture of the size asked
// or an empty one, never a crash or a picture of another size.
class TestMetafile : public QObject {
    Q_OBJECT
private slots:
    void everyDamagedByteGivesAPictureOrNone_data();
    void everyDamagedByteGivesAPictureOrNone();
    void sizes_data();
    void sizes();
    void figuresFarBeyondThePictureLookAsWhole_data();
    void figuresFarBeyondThePictureLookAsWhole();
    void polygonMillionsOfPixelsAcross();
    void manyFiguresAreDrawn_data();
    void manyFiguresAreDrawn();
    void lettersFarLargerThanThePictureAreDrawn();
    void recordsShorterThanTheirFunctionReads_data();
    void recordsShorterThanTheirFunctionReads();
};

namespace {
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(OVANTA_FIXTURES
                           "/wmf-libreoffice/Afbeeldingen/DirectX/Elektro/Symbolen Installatie/") +
            name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 160 x 160 window that a picture of 160 x 160 shows a unit to the pixel.
QByteArray pixelMetafile(const QList<Record>& records) {
    return HostilePictures::metafile(HostilePictures::window(QRect(0, 0, 160, 160)) + records,
                                     QRect(0, 0, 160, 160), 96);
}

Record pointsRecord(quint16 function, const QPolygon& points) {
    Record r{function, {qint16(points.size())}};
    for (const QPoint& p : points)
        r.params << qint16(p.x()) << qint16(p.y());
    return r;
}

// A box record (rectangle, ellipse): bottom, right, top, left.
Record boxRecord(quint16 function, const QRect& r) {
    return {function, {qint16(r.bottom() + 1), qint16(r.right() + 1), qint16(r.top()), qint16(r.left())}};
}

// The largest difference of one colour channel between two pictures.
int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max(
                {most, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    return most;
}

Record textOut(const QByteArray& text, QPoint at) {
    Record r{kTextOut, {qint16(text.size())}};
    for (qsizetype k = 0; k < text.size(); k += 2)
        r.params << qint16(quint8(text[k]) | (k + 1 < text.size() ? quint8(text[k + 1]) << 8 : 0));
    r.params << qint16(at.y()) << qint16(at.x());
    return r;
}

// Arial, `height` units high, selected (it takes the object table's first free `slot`).
QList<Record> font(int height, int slot) {
    return {{kCreateFont, {qint16(-height), 0, 0, 0, 400, 0, 0, 0, 0, 0x7241, 0x6169, 0x006C}},
            {kSelectObject, {qint16(slot)}}};
}
} // namespace

void TestMetafile::everyDamagedByteGivesAPictureOrNone_data() {
    QTest::addColumn<QByteArray>("whole");
    // The diode has every kind of record the exports use: objects, clipping, saved
    // levels, polygons, a poly-polygon and a text.
    QTest::addRow("diode") << fixture("Diode.wmf");
    QTest::addRow("resistor") << fixture("Weerstand.wmf");
}

void TestMetafile::everyDamagedByteGivesAPictureOrNone() {
    QFETCH(QByteArray, whole);
    QVERIFY(!whole.isEmpty());
    const QSize size(24, 24);
    QCOMPARE(Metafile::render(whole, size, Qt::white).size(), size);
    // Each byte after the header's key in turn set to nothing, to all ones, and to a
    // small number (a record size of 1 or 2 words, an object index off the table); the
    // comments the exports carry (a copy of the drawing in another format, which no
    // player reads) keep their contents.
    QList<qsizetype> places;
    for (qsizetype at = 4; at < 22 + 18; ++at)
        places << at;
    for (qsizetype at = 22 + 18; at + 6 <= whole.size();) {
        const qsizetype words = qFromLittleEndian<quint32>(whole.constData() + at);
        const bool comment = qFromLittleEndian<quint16>(whole.constData() + at + 4) == 0x0626;
        for (qsizetype k = 0; k < (comment ? 6 : words * 2); ++k)
            places << at + k;
        at += words * 2;
    }
    int drawn = 0, refused = 0;
    for (const qsizetype at : places) {
        for (const char value : {char(0x00), char(0xFF), char(0x02)}) {
            if (whole[at] == value) continue;
            QByteArray damaged = whole;
            damaged[at] = value;
            const QImage img = Metafile::render(damaged, size, Qt::white);
            if (img.isNull()) {
                ++refused;
            } else {
                QCOMPARE(img.size(), size);
                ++drawn;
            }
        }
    }
    // Most bytes are coordinates and colours: the picture changes but is still drawn.
    QVERIFY2(drawn > refused, qPrintable(QStringLiteral("%1 drawn, %2 refused").arg(drawn).arg(refused)));
    QVERIFY(refused > 0);
}

// A picture is drawn at the size asked, or at its natural size, whatever its shape, as
// long as it takes no more than 48 MB at four bytes a pixel; a larger one gives none.
void TestMetafile::sizes_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("drawn"); // empty: no picture
    const QByteArray diode = fixture("Diode.wmf");
    QTest::addRow("48 MB") << diode << QSize(4096, 3072) << QSize(4096, 3072);
    QTest::addRow("a row of pixels more than 48 MB") << diode << QSize(4096, 3073) << QSize();
    QTest::addRow("wider than any screen") << diode << QSize(100000, 10) << QSize(100000, 10);
    QTest::addRow("taller than any screen") << diode << QSize(10, 100000) << QSize(10, 100000);
    QTest::addRow("wider than any screen, more than 48 MB") << diode << QSize(100000, 126) << QSize();
    QTest::addRow("beyond any number of bytes") << diode << QSize(1 << 30, 1 << 30) << QSize();
    QTest::addRow("natural size") << HostilePictures::largeMetafile(600) << QSize() << QSize(600, 600);
    // 3600 x 3600 pixels of four bytes: 49.4 MB.
    QTest::addRow("natural size more than 48 MB")
        << HostilePictures::largeMetafile(3600) << QSize() << QSize();
    QTest::addRow("no natural size") << fixture("Diode.wmf").mid(22) << QSize() << QSize(100, 100);
}

void TestMetafile::sizes() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, asked);
    QFETCH(QSize, drawn);
    QVERIFY(!file.isEmpty());
    QCOMPARE(Metafile::render(file, asked, Qt::white).size(), drawn.isEmpty() ? QSize(0, 0) : drawn);
}

// A figure that reaches far beyond the picture is cut before it is drawn; what shows of
// it is what the whole figure shows. The coordinates here (3000 pixels out) are still
// small enough for the painter to draw the figure whole, as the reference. (A pen of one
// pixel is drawn by a way of the painter's own that cuts long lines less exactly.)
void TestMetafile::figuresFarBeyondThePictureLookAsWhole_data() {
    QTest::addColumn<int>("function");
    QTest::addColumn<QPolygon>("points"); // the corners, or a box's two
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("penStyle"); // 0 solid, 1 dashed
    QTest::addColumn<bool>("winding"); // the fill rule: else alternate
    QTest::addRow("polygon") << int(kPolygon) << QPolygon({{-3000, 80}, {80, -3000}, {3000, 3000}}) << 3 << 0
                             << false;
    QTest::addRow("polygon round the picture")
        << int(kPolygon) << QPolygon({{-3000, -3000}, {3000, -3000}, {3000, 3000}, {-3000, 3000}, {80, 70}})
        << 2 << 0 << false;
    // Round the whole picture, then round its upper part once more: twice round that part.
    const QPolygon twice({{-3000, -3000},
                          {3000, -3000},
                          {3000, 3000},
                          {-3000, 3000},
                          {-3000, -3000},
                          {3000, -3000},
                          {3000, 90},
                          {-3000, 90}});
    QTest::addRow("twice round, alternate") << int(kPolygon) << twice << 2 << 0 << false;
    QTest::addRow("twice round, winding") << int(kPolygon) << twice << 2 << 0 << true;
    QTest::addRow("dashed line in and out")
        << int(kPolyline) << QPolygon({{-3000, 20}, {150, 40}, {10, 150}, {3000, -2000}, {-3000, 90}}) << 2
        << 1 << false;
    QTest::addRow("wide line") << int(kPolyline)
                               << QPolygon({{-3000, 20}, {150, 40}, {10, 150}, {3000, -2000}}) << 30 << 0
                               << false;
    QTest::addRow("ellipse") << int(kEllipse) << QPolygon({{-3000, -3000}, {100, 120}}) << 4 << 0 << false;
    QTest::addRow("rectangle") << int(kRectangle) << QPolygon({{-3000, 40}, {120, 3000}}) << 4 << 0 << false;
}

void TestMetafile::figuresFarBeyondThePictureLookAsWhole() {
    QFETCH(int, function);
    QFETCH(QPolygon, points);
    QFETCH(int, penWidth);
    QFETCH(int, penStyle);
    QFETCH(bool, winding);
    QList<Record> records = HostilePictures::penAndBrush(penWidth, qRgb(0, 0, 0), qRgb(200, 0, 0), penStyle);
    if (winding) records << Record{kSetPolyFillMode, {2}};
    const bool box = function == kEllipse || function == kRectangle;
    const QRect r(points[0], points[1] - QPoint(1, 1));
    records << (box ? boxRecord(quint16(function), r) : pointsRecord(quint16(function), points));
    const QImage got = Metafile::render(pixelMetafile(records), QSize(160, 160), Qt::white);
    QCOMPARE(got.size(), QSize(160, 160));

    QImage whole(160, 160, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    QPainter p(&whole);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, penWidth, penStyle ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(200, 0, 0));
    if (function == kPolygon)
        p.drawPolygon(QPolygonF(points), winding ? Qt::WindingFill : Qt::OddEvenFill);
    else if (function == kPolyline)
        p.drawPolyline(QPolygonF(points));
    else if (function == kEllipse)
        p.drawEllipse(QRectF(points[0], points[1]));
    else
        p.drawRect(QRectF(points[0], points[1]));
    p.end();
    QVERIFY2(largestDifference(got, whole) <= 8, qPrintable(QString::number(largestDifference(got, whole))));
}

// A polygon of a 1 x 1 window whose corners lie 20000 units out draws its edges across
// millions of pixels: the part in the picture shows, the fill below the diagonal (its
// four corners go round an odd number of times).
void TestMetafile::polygonMillionsOfPixelsAcross() {
    for (const int points : {4, 36, 404}) {
        const QImage img =
            Metafile::render(HostilePictures::spikyPolygon(points), QSize(160, 160), Qt::white);
        QCOMPARE(img.size(), QSize(160, 160));
        QCOMPARE(img.pixelColor(20, 140), QColor(200, 0, 0));
        QCOMPARE(img.pixelColor(140, 20), QColor(Qt::white));
        QCOMPARE(img.pixelColor(5, 150), QColor(200, 0, 0));
    }
}

// Files of many figures, crossings, texts or clip changes are drawn whole, as any player
// draws them, however long that takes: what a file may cost is bounded around the whole
// decoder, not guessed here. Each row a pixel the picture must show (none where the
// figures give no pixel of an exact colour).
void TestMetafile::manyFiguresAreDrawn_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    const QColor red(200, 0, 0), black(Qt::black), white(Qt::white);
    QTest::addRow("a polygon whose edges cross in every row")
        << HostilePictures::crisscrossPolygon(1000) << QPoint() << QColor();
    QTest::addRow("a polygon of a few crossing edges")
        << HostilePictures::crisscrossPolygon(30) << QPoint() << QColor();
    const QList<Record> paint = HostilePictures::penAndBrush(1, qRgb(0, 0, 0), qRgb(200, 0, 0));
    const Record full = boxRecord(kRectangle, QRect(0, 0, 160, 160));
    QTest::addRow("thousands of rectangles the size of the picture")
        << pixelMetafile(paint + QList<Record>(3000, full)) << QPoint(80, 80) << red;
    QTest::addRow("thousands of wide lines across the picture")
        << pixelMetafile(
               HostilePictures::penAndBrush(40, qRgb(0, 0, 0), qRgb(200, 0, 0)) +
               QList<Record>(2000, pointsRecord(kPolyline, QPolygon({{0, 0}, {160, 160}, {0, 160}}))))
        << QPoint(80, 80) << black;
    QList<Record> cut = paint;
    cut << Record{kIntersectClipRect, {150, 150, 10, 10}} << Record{kExcludeClipRect, {60, 60, 40, 40}}
        << full;
    QTest::addRow("a clip region with a hole") << pixelMetafile(cut) << QPoint(50, 50) << white;
    QTest::addRow("the clip region changed thousands of times")
        << pixelMetafile(paint + QList<Record>(3000, Record{kExcludeClipRect, {5, 5, 1, 1}}) +
                         QList<Record>{full})
        << QPoint(80, 80) << red;
    QTest::addRow("a ragged clip region saved over and over")
        << HostileMetafiles::raggedClipSaved(300, 100) << QPoint() << QColor();
    QTest::addRow("tens of thousands of texts")
        << pixelMetafile(font(12, 0) + QList<Record>(40000, textOut("Ab", QPoint(20, 80)))) << QPoint()
        << QColor();
}

void TestMetafile::manyFiguresAreDrawn() {
    QFETCH(QByteArray, file);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    const QImage img = Metafile::render(file, QSize(160, 160), Qt::white);
    QCOMPARE(img.size(), QSize(160, 160));
    if (colour.isValid()) QCOMPARE(img.pixelColor(at), colour);
}

// However large a letter, the part of it that falls in the picture shows: here the stem
// of an "l" thousands of pixels wide covers the whole picture, and a rectangle drawn
// after it shows on it.
void TestMetafile::lettersFarLargerThanThePictureAreDrawn() {
    const auto blackIn = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGray(img.pixel(x, y)) < 64 ? 1 : 0;
        return n;
    };
    const QImage normal =
        Metafile::render(pixelMetafile(font(100, 0) + QList<Record>{textOut("W", QPoint(10, 20))}),
                         QSize(160, 160), Qt::white);
    QVERIFY(blackIn(normal) > 500);
    const QImage large = Metafile::render(
        pixelMetafile(
            HostilePictures::penAndBrush(1, qRgb(0, 0, 0), qRgb(200, 0, 0)) + font(30000, 2) +
            QList<Record>{textOut("l", QPoint(-2500, -10000)), boxRecord(kRectangle, QRect(40, 40, 20, 20))}),
        QSize(160, 160), Qt::white);
    QCOMPARE(large.size(), QSize(160, 160));
    QCOMPARE(large.pixelColor(50, 50), QColor(200, 0, 0));
    QCOMPARE(large.pixelColor(120, 120), QColor(Qt::black));
    QCOMPARE(large.pixelColor(5, 150), QColor(Qt::black));
}

// The library reads each function's parameters at fixed places; a record that ends
// before the last of them is a damaged file, and gives no picture, whether or not the
// library would have noticed (a text of no letters without its options it reads as
// whole).
void TestMetafile::recordsShorterThanTheirFunctionReads_data() {
    QTest::addColumn<int>("function");
    QTest::addColumn<QList<qint16>>("params"); // all that the function reads
    QTest::addRow("map mode") << 0x0103 << QList<qint16>{1};
    QTest::addRow("window extent") << 0x020C << QList<qint16>{160, 160};
    QTest::addRow("text colour") << 0x0209 << QList<qint16>{0, 0};
    QTest::addRow("line") << 0x0213 << QList<qint16>{100, 100};
    QTest::addRow("pixel") << 0x041F << QList<qint16>{0, 0, 50, 50};
    QTest::addRow("ellipse") << int(kEllipse) << QList<qint16>{150, 150, 10, 10};
    QTest::addRow("rounded rectangle") << 0x061C << QList<qint16>{20, 20, 150, 150, 10, 10};
    QTest::addRow("arc") << 0x0817 << QList<qint16>{0, 0, 0, 0, 150, 150, 10, 10};
    QTest::addRow("clip rectangle") << int(kIntersectClipRect) << QList<qint16>{150, 150, 10, 10};
    QTest::addRow("pen") << int(kCreatePen) << QList<qint16>{0, 1, 0, 0, 0};
    QTest::addRow("brush") << int(kCreateBrush) << QList<qint16>{0, 0, 0, 0};
    QTest::addRow("font") << int(kCreateFont) << QList<qint16>{12, 0, 0, 0, 400, 0, 0, 0, 0};
    QTest::addRow("text") << 0x0A32 << QList<qint16>{20, 20, 0, 0};
    QTest::addRow("pattern block") << 0x061D << QList<qint16>(6, 0);
    QTest::addRow("bitmap block") << 0x0940 << QList<qint16>(8, 0);
    QTest::addRow("stretched bitmap") << 0x0F43 << QList<qint16>(11, 0);
    QTest::addRow("region") << 0x06FF << QList<qint16>(6, 0);
}

void TestMetafile::recordsShorterThanTheirFunctionReads() {
    QFETCH(int, function);
    QFETCH(QList<qint16>, params);
    const Record whole{quint16(function), params};
    QVERIFY(!Metafile::render(pixelMetafile({whole}), QSize(160, 160), Qt::white).isNull());
    for (qsizetype words = 0; words < params.size(); ++words) {
        const Record cut{quint16(function), params.first(words)};
        QVERIFY2(Metafile::render(pixelMetafile({cut}), QSize(160, 160), Qt::white).isNull(),
                 qPrintable(QStringLiteral("%1 of %2 words").arg(words).arg(params.size())));
    }
}

OVANTA_TEST_MAIN(TestMetafile)
#include "test_metafile.moc"

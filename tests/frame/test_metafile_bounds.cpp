#include "HostileMetafiles.h"
#include "PictureChecks.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/toolkit/Pictures.h"

#include <QTest>

using namespace HostileMetafiles;

// Metafiles through the picture loader that ask much of the metafile library (regions of
// many rectangles, tables of thousands of objects, texts by the thousand, records by the
// hundred thousand) or hold large bitmaps: each is a whole file, and is drawn whole.
// Only the size of the picture itself is bounded here; what a file may cost beyond that
// is bounded around the whole decoder.
class TestMetafileBounds : public QObject {
    Q_OBJECT
private slots:
    void init() { Pictures::clearCache(); }
    void libraryWork_data();
    void libraryWork();
    void bitmaps_data();
    void bitmaps();
};

namespace {
const QColor kRed(200, 0, 0);

QImage load(const QByteArray& bytes, const QSize& asked) {
    TestProgram t;
    const QString path = QStringLiteral("Afbeeldingen/DirectX/Elektro/Symbolen Installatie/Symbool.wmf");
    t.writeFile(path, bytes);
    return PictureChecks::loaded(path, asked, Qt::white);
}
} // namespace

// Each at 160 x 160, or at a unit of the file to the pixel where its rows and strips are
// finer: a pixel that the file paints red, and one it leaves white.
void TestMetafileBounds::libraryWork_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QPoint>("red");
    QTest::addColumn<QPoint>("white");
    const QSize box(160, 160);
    QTest::addRow("a region of 160 rows") << regionOfRows(160) << box << QPoint(80, 80) << QPoint(155, 80);
    QTest::addRow("a region of 1000 rows")
        << regionOfRows(1000) << QSize(160, 1000) << QPoint(80, 900) << QPoint(155, 900);
    QTest::addRow("a region of 10 strips crossing 10")
        << regionOfCrossingStrips(10) << box << QPoint(80, 4) << QPoint(12, 12);
    QTest::addRow("a region of 40 strips crossing 40")
        << regionOfCrossingStrips(40) << QSize(80, 80) << QPoint(40, 4) << QPoint(1, 1);
    QTest::addRow("500 objects in a table of 500")
        << objectsNeverDeleted(500) << box << QPoint(40, 40) << QPoint(120, 120);
    QTest::addRow("8000 objects in a table of 8000")
        << objectsNeverDeleted(8000) << box << QPoint(40, 40) << QPoint(120, 120);
    QTest::addRow("10 texts of 20 letters out of sight")
        << lettersOutOfSight(10, 20) << box << QPoint(40, 40) << QPoint(120, 120);
    QTest::addRow("100 texts of 2000 letters out of sight")
        << lettersOutOfSight(100, 2000) << box << QPoint(40, 40) << QPoint(120, 120);
    QTest::addRow("200000 records passed over")
        << emptyRecords(200000) << box << QPoint(40, 40) << QPoint(120, 120);
}

void TestMetafileBounds::libraryWork() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, asked);
    QFETCH(QPoint, red);
    QFETCH(QPoint, white);
    const QImage img = load(file, asked);
    QCOMPARE(img.size(), asked);
    QCOMPARE(img.pixelColor(red), kRed);
    QCOMPARE(img.pixelColor(white), QColor(Qt::white));
}

// A bitmap of the records is drawn wherever it lands, at the size of a board's box or at
// a large natural size, one after another or four times over; only a bitmap larger than
// the library can hold (wider or higher than 16 bits can say) is left out.
void TestMetafileBounds::bitmaps_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QColor>>("quarters"); // in the middle of each
    const QColor white(Qt::white);
    const QByteArray runs = bitmapRunLength(2000, qRgb(200, 0, 0));
    QTest::addRow("256 colours, 2000 x 2000, in a board's box")
        << bitmapPicture(3400, runs) << QSize(160, 160) << QSize(160, 160)
        << QList<QColor>{kRed, white, white, white};
    QTest::addRow("256 colours, 2000 x 2000, on 3400 x 3400")
        << bitmapPicture(3400, runs) << QSize() << QSize(3400, 3400)
        << QList<QColor>{kRed, white, white, white};
    QTest::addRow("256 colours, 2800 x 2800, four times")
        << bitmapPicture(3400, bitmapRunLength(2800, qRgb(200, 0, 0)), 4) << QSize(160, 160)
        << QSize(160, 160) << QList<QColor>{kRed, kRed, kRed, kRed};
    const QByteArray full = bitmap32(1200, qRgb(200, 0, 0));
    QTest::addRow("32 bits, 1200 x 1200, in a board's box")
        << bitmapPicture(3400, full) << QSize(160, 160) << QSize(160, 160)
        << QList<QColor>{kRed, white, white, white};
    QTest::addRow("32 bits, 1200 x 1200, on 1700 x 1700")
        << bitmapPicture(1700, full) << QSize() << QSize(1700, 1700)
        << QList<QColor>{kRed, white, white, white};
    QTest::addRow("32 bits, 1200 x 1200, on 3400 x 3400")
        << bitmapPicture(3400, full) << QSize() << QSize(3400, 3400)
        << QList<QColor>{kRed, white, white, white};
    QTest::addRow("said to be larger than any, in a board's box")
        << bitmapPicture(3400, bitmapDeclaring(0x7FFFFFFF, -0x7FFFFFFF)) << QSize(160, 160) << QSize(160, 160)
        << QList<QColor>{white, white, white, white};
}

void TestMetafileBounds::bitmaps() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    QFETCH(QList<QColor>, quarters);
    const QImage img = load(file, asked);
    QCOMPARE(img.size(), size);
    for (int k = 0; k < quarters.size(); ++k)
        QCOMPARE(img.pixelColor((2 * (k % 2) + 1) * img.width() / 4, (2 * (k / 2) + 1) * img.height() / 4),
                 quarters[k]);
}

OVANTA_TEST_MAIN(TestMetafileBounds)
#include "test_metafile_bounds.moc"

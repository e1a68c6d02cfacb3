#include "HostileMetafiles.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/toolkit/Pictures.h"

#include <QTest>

using namespace HostileMetafiles;

// Metafiles through the picture loader, where the metafile library itself would work far
// longer than any picture needs (building regions, searching its table of objects,
// measuring texts) or where the load would take more memory than the loader allows:
// refused, or drawn without what does not fit; their honest counterparts drawn whole.
class TestMetafileBounds : public QObject {
    Q_OBJECT
private slots:
    void init() { Pictures::clearCache(); }
    void libraryWork_data();
    void libraryWork();
    void recordsBeyondAnyPicture();
    void bitmapsWeighedWithTheWholeLoad_data();
    void bitmapsWeighedWithTheWholeLoad();
};

namespace {
const QColor kRed(200, 0, 0);

QImage load(const QByteArray& bytes, const QSize& asked) {
    TestProgram t;
    const QString path = QStringLiteral("Afbeeldingen/DirectX/Elektro/Symbolen Installatie/Symbool.wmf");
    t.writeFile(path, bytes);
    return Pictures::image(path, asked, Qt::white);
}
} // namespace

// Each at 160 x 160: a pixel that the honest file paints red, and one it leaves white.
void TestMetafileBounds::libraryWork_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QPoint>("red");
    QTest::addColumn<QPoint>("white");
    QTest::addRow("a region of 160 rows") << regionOfRows(160) << true << QPoint(80, 80) << QPoint(155, 80);
    QTest::addRow("a region of 8000 rows") << regionOfRows(8000) << false << QPoint() << QPoint();
    QTest::addRow("a region of 10 strips crossing 10")
        << regionOfCrossingStrips(10) << true << QPoint(80, 4) << QPoint(12, 12);
    QTest::addRow("a region of 120 strips crossing 120")
        << regionOfCrossingStrips(120) << false << QPoint() << QPoint();
    QTest::addRow("500 objects in a table of 500")
        << objectsNeverDeleted(500) << true << QPoint(40, 40) << QPoint(120, 120);
    QTest::addRow("8000 objects in a table of 8000")
        << objectsNeverDeleted(8000) << false << QPoint() << QPoint();
    QTest::addRow("10 texts of 20 letters out of sight")
        << lettersOutOfSight(10, 20) << true << QPoint(40, 40) << QPoint(120, 120);
    QTest::addRow("100 texts of 2000 letters out of sight")
        << lettersOutOfSight(100, 2000) << false << QPoint() << QPoint();
}

void TestMetafileBounds::libraryWork() {
    QFETCH(QByteArray, file);
    QFETCH(bool, drawn);
    QFETCH(QPoint, red);
    QFETCH(QPoint, white);
    const QImage img = load(file, QSize(160, 160));
    QCOMPARE(!img.isNull(), drawn);
    if (!drawn) return;
    QCOMPARE(img.size(), QSize(160, 160));
    QCOMPARE(img.pixelColor(red), kRed);
    QCOMPARE(img.pixelColor(white), QColor(Qt::white));
}

// However large the picture, and so the budget of its drawing, the library's own work on
// each record, scanned and played, has a bound of its own.
void TestMetafileBounds::recordsBeyondAnyPicture() {
    const QImage drawn = load(emptyRecords(100000, 1000), QSize());
    QCOMPARE(drawn.size(), QSize(1000, 1000));
    QCOMPARE(drawn.pixelColor(250, 250), kRed);
    QVERIFY(load(emptyRecords(200000, 1000), QSize()).isNull());
}

// A bitmap is weighed before it is decoded, with all the load holds besides: the image
// of the picture, the file and its copies, and the bitmaps still kept. The same file
// shows its bitmap at the size of a board's box and leaves it out (or gives no picture)
// at a large natural size; bitmaps drawn one after another are each weighed alone.
void TestMetafileBounds::bitmapsWeighedWithTheWholeLoad_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");             // 0 x 0: no picture
    QTest::addColumn<QList<QColor>>("quarters"); // in the middle of each
    const QColor white(Qt::white);
    const QByteArray runs = bitmapRunLength(2000, qRgb(200, 0, 0));
    QTest::addRow("256 colours, 2000 x 2000, in a board's box")
        << bitmapPicture(3400, runs) << QSize(160, 160) << QSize(160, 160)
        << QList<QColor>{kRed, white, white, white};
    QTest::addRow("256 colours, 2000 x 2000, on 3400 x 3400")
        << bitmapPicture(3400, runs) << QSize() << QSize(3400, 3400)
        << QList<QColor>{white, white, white, white};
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
        << bitmapPicture(3400, full) << QSize() << QSize(0, 0) << QList<QColor>();
    QTest::addRow("said to be larger than any, in a board's box")
        << bitmapPicture(3400, bitmapDeclaring(0x7FFFFFFF, -0x7FFFFFFF)) << QSize(160, 160) << QSize(160, 160)
        << QList<QColor>{white, white, white, white};
}

void TestMetafileBounds::bitmapsWeighedWithTheWholeLoad() {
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

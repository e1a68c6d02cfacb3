#include "TestMain.h"
#include "TestProgram.h"
#include "frame/toolkit/Pictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTest>

// The one picture loader: each format good, missing, cut short and of the wrong kind;
// names in any case; the kept pictures.
class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void init() { Pictures::clearCache(); }
    void formats_data();
    void formats();
    void namesInAnyCase();
    void iconGivesItsLargestPicture();
    void keptPicturesAreNotReadAgain();
};

namespace {
QByteArray encoded(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, format);
    if (!w.write(img)) qWarning() << "cannot write" << format << w.errorString();
    return bytes;
}

QImage picture(QSize size = QSize(12, 10)) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    // A second colour in the bottom right, so a picture cut short cannot pass.
    for (int y = size.height() / 2; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(20, 40, 220));
    return img;
}

// A 2 x 2 GIF (red, green / blue, white), written by hand: Qt reads GIFs but does not
// write them.
QByteArray gif() {
    // Each pixel's code follows a clear code, so every code stays three bits long.
    const unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0xF1,
                                   0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02,
                                   0x00, 0x00, 0x02, 0x04, 0x04, 0x43, 0x71, 0x05, 0x00, 0x3B};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

QByteArray cutShort(const QByteArray& whole) {
    return whole.left(whole.size() * 2 / 3);
}
} // namespace

void TestPictures::formats_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size"); // 0 x 0: no picture

    const QImage img = picture();
    const QByteArray bmp = encoded(img, "bmp");
    const QByteArray jpg = encoded(picture(QSize(64, 48)), "jpeg");
    const QByteArray png = encoded(img, "png");
    const QByteArray ico = encoded(picture(QSize(32, 32)), "ico");
    const QByteArray text = "Kat\r\nHond\r\n";

    QTest::addRow("BMP") << "Kat.bmp" << bmp << QSize(12, 10);
    QTest::addRow("BMP cut short") << "Kat.bmp" << cutShort(bmp) << QSize(0, 0);
    QTest::addRow("BMP header only") << "Kat.bmp" << bmp.left(20) << QSize(0, 0);
    QTest::addRow("JPG") << "Kat.jpg" << jpg << QSize(64, 48);
    QTest::addRow("JPG cut short") << "Kat.jpg" << cutShort(jpg) << QSize(0, 0);
    QTest::addRow("GIF") << "Kat.gif" << gif() << QSize(2, 2);
    QTest::addRow("GIF cut short") << "Kat.gif" << gif().left(30) << QSize(0, 0);
    QTest::addRow("ICO") << "F.ico" << ico << QSize(32, 32);
    QTest::addRow("ICO cut short") << "F.ico" << cutShort(ico) << QSize(0, 0);
    QTest::addRow("PNG") << "Kat.png" << png << QSize(12, 10);
    QTest::addRow("PNG cut short") << "Kat.png" << cutShort(png) << QSize(0, 0);
    // The kind comes from the bytes: a JPG named ".bmp" shows, text named ".bmp" does not.
    QTest::addRow("JPG named .bmp") << "Kat.bmp" << jpg << QSize(64, 48);
    QTest::addRow("BMP named .wmf") << "Kat.wmf" << bmp << QSize(12, 10);
    QTest::addRow("text named .bmp") << "Kat.bmp" << text << QSize(0, 0);
    QTest::addRow("text named .jpg") << "Kat.jpg" << text << QSize(0, 0);
    QTest::addRow("text named .wmf") << "Kat.wmf" << text << QSize(0, 0);
    QTest::addRow("empty file") << "Kat.gif" << QByteArray() << QSize(0, 0);
    QTest::addRow("missing file") << "" << QByteArray() << QSize(0, 0);
}

void TestPictures::formats() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    TestProgram t;
    const QString folder = QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard/");
    if (!name.isEmpty()) t.writeFile(folder + name, bytes);
    const QString asked = folder + (name.isEmpty() ? QStringLiteral("Kat.bmp") : name);
    const QImage got = Pictures::image(asked);
    QCOMPARE(got.size(), size);
    if (!size.isEmpty() && !name.endsWith(".gif")) {
        // Both colours are there, in their places (a JPG only roughly).
        const QColor tl = got.pixelColor(1, 1), br = got.pixelColor(size.width() - 2, size.height() - 2);
        QVERIFY2(tl.red() > 150 && tl.blue() < 90, qPrintable(tl.name()));
        QVERIFY2(br.blue() > 150 && br.red() < 90, qPrintable(br.name()));
    }
    if (name.endsWith(".gif") && !size.isEmpty()) {
        QCOMPARE(got.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(got.pixelColor(1, 1), QColor(255, 255, 255));
    }
    QCOMPARE(Pictures::pixmap(asked).size(), size);
}

void TestPictures::namesInAnyCase() {
    TestProgram t;
    t.writePicture("Afbeeldingen/DirectX/Elektro/Symbolen Stroomkring/Lamp.BMP", QSize(9, 7));
    for (const QString& asked :
         {QStringLiteral("\\afbeeldingen\\directx\\elektro\\symbolen stroomkring\\lamp.bmp"),
          QStringLiteral("/AFBEELDINGEN/DirectX/Elektro/Symbolen Stroomkring/LAMP.Bmp"),
          QStringLiteral("Afbeeldingen\\DirectX\\Elektro\\Symbolen Stroomkring\\Lamp.BMP")})
        QCOMPARE(Pictures::image(asked).size(), QSize(9, 7));
    // A path that leaves the program's folder gives nothing.
    QVERIFY(Pictures::image("../Afbeeldingen/DirectX/Elektro/Symbolen Stroomkring/Lamp.BMP").isNull());
}

void TestPictures::iconGivesItsLargestPicture() {
    TestProgram t;
    // Two pictures in one icon file: 16 x 16 first, then 48 x 48.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        const QByteArray small = encoded(picture(QSize(16, 16)), "png");
        const QByteArray large = encoded(picture(QSize(48, 48)), "png");
        QByteArray ico;
        const auto le16 = [&](int v) { ico += char(v & 0xFF), ico += char((v >> 8) & 0xFF); };
        const auto le32 = [&](qint64 v) { le16(int(v & 0xFFFF)), le16(int(v >> 16)); };
        le16(0), le16(1), le16(2);
        const qint64 first = 6 + 2 * 16;
        for (auto [side, bytes, offset] :
             {std::tuple{16, small, first}, std::tuple{48, large, first + small.size()}}) {
            ico += char(side), ico += char(side), ico += char(0), ico += char(0);
            le16(1), le16(32);
            le32(bytes.size());
            le32(offset);
        }
        ico += small + large;
        t.writeFile("Afbeeldingen/Iconen/Vragen/F.ico", ico);
    }
    QCOMPARE(Pictures::image("Afbeeldingen/Iconen/Vragen/F.ico").size(), QSize(48, 48));
}

// A rebuild of a field or a board asks for the same pictures again: they come from what
// was kept, until the file changes.
void TestPictures::keptPicturesAreNotReadAgain() {
    TestProgram t;
    t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Kat.bmp", QSize(8, 8), Qt::red);
    const QString kat = "Afbeeldingen/DirectX/Engels/Standaard/Kat.bmp";
    const QString missing = "Afbeeldingen/DirectX/Engels/Standaard/Hond.bmp";
    t.writeFile("Afbeeldingen/DirectX/Engels/Standaard/Muis.bmp", "geen plaatje");
    const QString broken = "Afbeeldingen/DirectX/Engels/Standaard/Muis.bmp";
    QCOMPARE(Pictures::image(kat).pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(Pictures::image(broken).isNull());
    QVERIFY(Pictures::image(missing).isNull());
    const int decodes = Pictures::decodeCount();
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(Pictures::image(kat).size(), QSize(8, 8));
        QVERIFY(Pictures::image(broken).isNull());
    }
    QCOMPARE(Pictures::decodeCount(), decodes);
    // The file is replaced (another size, so its stamp differs even within a second).
    t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Kat.bmp", QSize(9, 9), Qt::blue);
    QCOMPARE(Pictures::image(kat).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(Pictures::decodeCount(), decodes + 1);
    // A file that appears is read.
    t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Hond.bmp", QSize(5, 5));
    QCOMPARE(Pictures::image(missing).size(), QSize(5, 5));
}

OVANTA_TEST_MAIN(TestPictures)
#include "test_pictures.moc"

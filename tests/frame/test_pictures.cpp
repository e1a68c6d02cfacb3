#include "Drawing.h"
#include "HostilePictures.h"
#include "PictureChecks.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QtEndian>

#include <optional>

// The one picture loader: each format good, missing, cut short and of the wrong kind;
// names in any case; the kept pictures; odd files shown as Qt shows them, and a file that
// would keep the decoder busy for good leaving its place empty while the board around it
// shows. Pictures may come later than they are asked for: each test waits until they came.
class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void init() { Pictures::clearCache(); }
    void formats_data();
    void formats();
    void namesInAnyCase();
    void iconGivesItsLargestPicture();
    void keptPicturesAreNotReadAgain();
    void metafiles_data();
    void metafiles();
    void damagedMetafiles_data();
    void damagedMetafiles();
    void metafileTextStandsOnItsBaseLine();
    void largePictures_data();
    void largePictures();
    void iconPicksByThePicturesOwnSize_data();
    void iconPicksByThePicturesOwnSize();
    void muchDataAfterThePicturesEnd();
    void oddButValidPicturesShow_data();
    void oddButValidPicturesShow();
    void aWordPictureFarBeyondEveryBound();
    void bitmapInRunsShowsItsFirstColourWhereNoRunReaches();
    void theShownScreenFirst();
    void spritesAreKeyedAsTheFieldsKeyedThem_data();
    void spritesAreKeyedAsTheFieldsKeyedThem();
};

using HostilePictures::encoded;
using PictureChecks::decoderPids;
using PictureChecks::loaded;

namespace {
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

const QString kFolder = QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard/");

// `bytes` written as a content picture called `name`, loaded as the screens load it.
QImage loadedAs(const QString& name, const QByteArray& bytes) {
    TestProgram t;
    t.writeFile(kFolder + name, bytes);
    return loaded(kFolder + name);
}

// Both colours of picture() in their places (a JPEG's only roughly).
void verifyPicture(const QImage& got, const QSize& size) {
    QCOMPARE(got.size(), size);
    const QColor tl = got.pixelColor(1, 1), br = got.pixelColor(size.width() - 2, size.height() - 2);
    QVERIFY2(tl.red() > 150 && tl.blue() < 90, qPrintable(tl.name()));
    QVERIFY2(br.blue() > 150 && br.red() < 90, qPrintable(br.name()));
}

// A sprite of a field as the loader gives it (Pictures::sprite) once it came.
QImage loadedSprite(const QString& relative, const QSize& size) {
    QObject context;
    auto later = std::make_shared<std::optional<QImage>>();
    const Pictures::Now now =
        Pictures::sprite(relative, size, &context, [later](const QImage& img) { *later = img; });
    if (!now.coming) return now.image;
    if (!QTest::qWaitFor([&later] { return later->has_value(); }, PictureChecks::kComingMs))
        qWarning("the sprite asked did not come");
    return later->value_or(QImage());
}

// What the sprite fields made of a picture on the window thread before the decoder made
// their sprites: the picture at its own size, made opaque, scaled pixel for pixel to the
// sprite's size, then every pixel with no channel above 1 see-through and every other one
// opaque. The decoder's sprites must look exactly so.
QImage keyedAsTheFieldsKeyedIt(const QImage& picture, const QSize& size) {
    QImage img = picture.convertToFormat(QImage::Format_RGB32)
                     .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            img.setPixel(x, y, qRed(p) <= 1 && qGreen(p) <= 1 && qBlue(p) <= 1 ? 0u : p | 0xFF000000u);
        }
    return img;
}

// The decoders, running: a small picture of a name not asked before is decoded first.
QList<pid_t> runningDecoders(const TestProgram& t) {
    static int n = 0;
    const QString name = QStringLiteral("Afbeeldingen/Klein %1.bmp").arg(++n);
    t.writePicture(name, QSize(3, 3), Qt::green);
    if (loaded(name).pixelColor(0, 0) != QColor(Qt::green)) return {};
    return decoderPids();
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
    const QString folder = kFolder;
    if (!name.isEmpty()) t.writeFile(folder + name, bytes);
    const QString asked = folder + (name.isEmpty() ? QStringLiteral("Kat.bmp") : name);
    const QImage got = loaded(asked);
    QCOMPARE(got.size(), size);
    if (!size.isEmpty() && !name.endsWith(".gif")) verifyPicture(got, size);
    if (name.endsWith(".gif") && !size.isEmpty()) {
        QCOMPARE(got.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(got.pixelColor(1, 1), QColor(255, 255, 255));
    }
    // Asked again, as a pixmap: the same, at once.
    QCOMPARE(Pictures::pixmap(asked).size(), size);
}

void TestPictures::namesInAnyCase() {
    TestProgram t;
    t.writePicture("Afbeeldingen/DirectX/Elektro/Symbolen Stroomkring/Lamp.BMP", QSize(9, 7));
    for (const QString& asked :
         {QStringLiteral("\\afbeeldingen\\directx\\elektro\\symbolen stroomkring\\lamp.bmp"),
          QStringLiteral("/AFBEELDINGEN/DirectX/Elektro/Symbolen Stroomkring/LAMP.Bmp"),
          QStringLiteral("Afbeeldingen\\DirectX\\Elektro\\Symbolen Stroomkring\\Lamp.BMP")})
        QCOMPARE(loaded(asked).size(), QSize(9, 7));
    // A path that leaves the program's folder gives nothing.
    QVERIFY(loaded("../Afbeeldingen/DirectX/Elektro/Symbolen Stroomkring/Lamp.BMP").isNull());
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
    QCOMPARE(loaded("Afbeeldingen/Iconen/Vragen/F.ico").size(), QSize(48, 48));
}

// A rebuild of a field or a board asks for the same pictures again: they are there at once,
// from what was kept, until the file changes.
void TestPictures::keptPicturesAreNotReadAgain() {
    TestProgram t;
    t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Kat.bmp", QSize(8, 8), Qt::red);
    const QString kat = "Afbeeldingen/DirectX/Engels/Standaard/Kat.bmp";
    const QString missing = "Afbeeldingen/DirectX/Engels/Standaard/Hond.bmp";
    t.writeFile("Afbeeldingen/DirectX/Engels/Standaard/Muis.bmp", "geen plaatje");
    const QString broken = "Afbeeldingen/DirectX/Engels/Standaard/Muis.bmp";
    QCOMPARE(loaded(kat).pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(loaded(broken).isNull());
    QVERIFY(loaded(missing).isNull());
    const int decodes = Pictures::decodeCount();
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(Pictures::image(kat).size(), QSize(8, 8));
        QVERIFY(Pictures::image(broken).isNull());
    }
    QCOMPARE(Pictures::decodeCount(), decodes);
    // The file is replaced (another size, so its stamp differs even within a second).
    t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Kat.bmp", QSize(9, 9), Qt::blue);
    QCOMPARE(loaded(kat).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(Pictures::decodeCount(), decodes + 1);
    // A file that appears is read.
    t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Hond.bmp", QSize(5, 5));
    QCOMPARE(loaded(missing).size(), QSize(5, 5));
}

// The symbol chapters' metafiles: the sample tool's own and three that another program
// wrote (LibreOffice Draw exported the SVG drawings in tests/fixtures/wmf-libreoffice/
// sources to WMF), drawn at the size asked on the ground asked.
void TestPictures::metafiles_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("ink");    // a pixel of the drawing, at 150 x 150
    QTest::addColumn<QColor>("colour"); // its colour
    QTest::addColumn<QPoint>("ground"); // a pixel the drawing leaves alone
    const QString lo = QStringLiteral("Afbeeldingen/DirectX/Elektro/Symbolen Installatie/");
    // The sample tool's lamp: blue leads and a crossed circle on a white square of its own.
    QTest::addRow("sample tool: lamp")
        << "" << lo + "Lamp.wmf" << QPoint(20, 75) << QColor(20, 20, 160) << QPoint(-1, -1);
    // The resistor: a black box between two leads, on nothing; inside the box too.
    QTest::addRow("LibreOffice: resistor")
        << "wmf-libreoffice" << lo + "Weerstand.wmf" << QPoint(20, 75) << QColor(0, 0, 0) << QPoint(75, 75);
    // The lamp: a yellow disc crossed by two black lines; the name's case differs.
    QTest::addRow("LibreOffice: lamp")
        << "wmf-libreoffice" << lo + "lamp.wmf" << QPoint(75, 50) << QColor(255, 255, 0) << QPoint(10, 10);
    // The diode: a blue triangle (a polygon of its own and a poly-polygon outline).
    QTest::addRow("LibreOffice: diode")
        << "wmf-libreoffice" << lo + "Diode.wmf" << QPoint(62, 75) << QColor(0, 0, 192) << QPoint(20, 20);
}

void TestPictures::metafiles() {
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QPoint, ink);
    QFETCH(QColor, colour);
    QFETCH(QPoint, ground);
    TestProgram t(fixture);
    if (fixture.isEmpty()) t.writeFile(name, Drawing::metafile(Drawing::Glyph::Lamp));

    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 &&
               qAbs(a.blue() - b.blue()) < 40;
    };
    // On a see-through ground.
    QImage clear = loaded(name, QSize(150, 150), Qt::transparent);
    QCOMPARE(clear.size(), QSize(150, 150));
    QVERIFY2(near(clear.pixelColor(ink), colour), qPrintable(clear.pixelColor(ink).name()));
    QCOMPARE(clear.pixelColor(ink).alpha(), 255);
    if (ground.x() >= 0) QCOMPARE(clear.pixelColor(ground).alpha(), 0);
    // On white: the same drawing, the ground white.
    QImage white = loaded(name, QSize(150, 150), Qt::white);
    QVERIFY(near(white.pixelColor(ink), colour));
    if (ground.x() >= 0) QCOMPARE(white.pixelColor(ground), QColor(Qt::white));
    // At another size the drawing scales with it: the same place, twice as far.
    QImage large = loaded(name, QSize(300, 300), Qt::white);
    QCOMPARE(large.size(), QSize(300, 300));
    QVERIFY(near(large.pixelColor(ink * 2), colour));
    // Not square: each axis by its own size.
    QImage wide = loaded(name, QSize(300, 150), Qt::white);
    QVERIFY(near(wide.pixelColor(ink.x() * 2, ink.y()), colour));
    // Without a size: the header's own size, at 96 dots per inch.
    QVERIFY(!loaded(name).isNull());
}

// LibreOffice sets the text alignment (on the base line) once, before the SaveDC that
// each shape of the drawing starts with: the diode's name "D1" still stands on its base
// line near the bottom edge, instead of a whole line lower, outside the picture.
void TestPictures::metafileTextStandsOnItsBaseLine() {
    TestProgram t("wmf-libreoffice");
    const QImage img =
        loaded("Afbeeldingen/DirectX/Elektro/Symbolen Installatie/Diode.wmf", QSize(150, 150), Qt::white);
    QCOMPARE(img.size(), QSize(150, 150));
    // The text is dark red (192, 0, 0); its base line lies at 3528 of 3698 units: y = 143.
    const auto redIn = [&img](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        return n;
    };
    QVERIFY2(redIn(QRect(50, 122, 50, 22)) > 40, "no text above the base line");
    QCOMPARE(redIn(QRect(0, 146, 150, 4)), 0);
    QCOMPARE(redIn(QRect(0, 0, 150, 120)), 0);
}

// A metafile cut short, or with a header that promises more than the file holds, or
// records that make no sense, gives an empty picture and never a crash.
void TestPictures::damagedMetafiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = Drawing::metafile(Drawing::Glyph::Lamp);
    QTest::addRow("cut in half") << whole.left(whole.size() / 2);
    QTest::addRow("only the placeable header") << whole.left(22);
    QTest::addRow("header only") << whole.left(22 + 18);
    QByteArray noEnd = whole;
    noEnd.chop(6); // without its closing record, the size in the header still says more
    QTest::addRow("without its end") << noEnd;
    QByteArray garbage = whole.left(22 + 18);
    garbage += QByteArray(400, char(0xFF));
    // The header's size in words fits the garbage, so only the records are wrong.
    const quint32 words = quint32((garbage.size() - 22) / 2);
    for (int k = 0; k < 4; ++k)
        garbage[22 + 6 + k] = char((words >> (8 * k)) & 0xFF);
    QTest::addRow("records of garbage") << garbage;
}

void TestPictures::damagedMetafiles() {
    QFETCH(QByteArray, bytes);
    TestProgram t;
    t.writeFile("Afbeeldingen/DirectX/Elektro/Symbolen Installatie/Lamp.wmf", bytes);
    QVERIFY(loaded("Afbeeldingen/DirectX/Elektro/Symbolen Installatie/Lamp.wmf", QSize(150, 150)).isNull());
}

// Files that say they hold more than any picture may take, each a few bytes to a few
// hundred kilobytes: an empty picture, told from the file before its pixels are decoded
// (the decoder goes on), or the picture they honestly hold.
void TestPictures::largePictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size"); // 0 x 0: no picture
    using namespace HostilePictures;
    QTest::addRow("metafile: a polygon reaching millions of pixels out")
        << "Spits.wmf" << spikyPolygon() << QSize(160, 160) << QSize(160, 160);
    QTest::addRow("metafile: long settings carried over at every save")
        << "Bewaren.wmf" << repeatedSaves(72 * 1024) << QSize(160, 160) << QSize(160, 160);
    QTest::addRow("metafile: 8190 x 8190 at its natural size")
        << "Groot.wmf" << largeMetafile(8190) << QSize() << QSize(0, 0);
    QTest::addRow("metafile: 8190 x 8190 at the size asked")
        << "Groot.wmf" << largeMetafile(8190) << QSize(150, 150) << QSize(150, 150);
    QTest::addRow("icon: a 256 x 256 picture named 20 times")
        << "F.ico" << iconOfOnePicture(plainPng(256), 20) << QSize() << QSize(256, 256);
    QTest::addRow("bitmap: a header beyond any size")
        << "Kat.bmp" << bmpBeyondAnySize() << QSize() << QSize(0, 0);
    // Its pixels take 7 bytes less than the largest 64-bit number: with their offset, more.
    QTest::addRow("bitmap: a header just short of any size")
        << "Kat.bmp" << bmpHeader(0x7FFFFFFE, 1073741825, 32) << QSize() << QSize(0, 0);
    QTest::addRow("GIF: a pixel on a 5000 x 5000 screen")
        << "Kat.gif" << gifOnScreen(5000, 5000) << QSize() << QSize(0, 0);
    // Every picture within 48 MB as it is decoded, whatever the file says.
    QTest::addRow("metafile: 3600 x 3600 at its natural size")
        << "Groot.wmf" << largeMetafile(3600) << QSize() << QSize(0, 0);
    QTest::addRow("metafile: 3000 x 3000 at its natural size")
        << "Groot.wmf" << largeMetafile(3000) << QSize() << QSize(3000, 3000);
    QTest::addRow("PNG: a header of 5000 x 5000, one row of data")
        << "Kat.png" << pngDeclaring(5000, 5000) << QSize() << QSize(0, 0);
    QTest::addRow("PNG: 3400 x 3400 fits") << "Kat.png" << plainPng(3400) << QSize() << QSize(3400, 3400);
    // Weighed as it is shown (8 bits a channel), not as its file holds it.
    QTest::addRow("PNG: 2600 x 2600 of 16 bits a channel")
        << "Kat.png" << plainPng(2600, QImage::Format_RGBX64) << QSize() << QSize(2600, 2600);
    // Held in 16 MB as it is decoded: at its own size, shown at a half.
    QTest::addRow("bitmap: 4000 x 4000 of 256 colours in a few bytes")
        << "Kat.bmp" << bmpRunLength(4000, 4000) << QSize() << QSize(2000, 2000);
    QTest::addRow("bitmap: 3000 x 3000 of 256 colours in a few bytes")
        << "Kat.bmp" << bmpRunLength(3000, 3000) << QSize() << QSize(3000, 3000);
}

void TestPictures::largePictures() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    TestProgram t;
    QVERIFY(!runningDecoders(t).isEmpty());
    t.writeFile(kFolder + name, bytes);
    QCOMPARE(loaded(kFolder + name, asked, Qt::white).size(), size);
    QVERIFY(PictureChecks::noDecoderFailedOn(t.path(kFolder + name)));
}

// An icon gives its largest picture, and decodes only that one. The sizes are the ones
// the pictures themselves say wherever the decoder goes by them, not the directory's.
void TestPictures::iconPicksByThePicturesOwnSize_data() {
    QTest::addColumn<QByteArray>("ico");
    QTest::addColumn<QSize>("size");
    using HostilePictures::icon;
    const QByteArray png16 = encoded(picture(QSize(16, 16)), "png");
    const QByteArray png32 = encoded(picture(QSize(32, 32)), "png");
    const QByteArray png48 = encoded(picture(QSize(48, 48)), "png");
    QTest::addRow("the directory lists a PNG smaller than it is")
        << icon({{png48, 16, 16}, {png32, 32, 32}}) << QSize(48, 48);
    QTest::addRow("the directory lists a PNG larger than it is")
        << icon({{png16, 0, 0}, {png32, 32, 32}}) << QSize(32, 32);
    QByteArray damaged = encoded(picture(QSize(64, 64)), "png");
    for (qsizetype k = 41; k < damaged.size() - 12; ++k) // the coded pixels, from the data's start to its end
        damaged[k] = char(0xA5);
    QTest::addRow("the largest picture is damaged")
        << icon({{png32, 32, 32}, {damaged, 64, 64}}) << QSize(32, 32);
    // A bitmap picture as an icon holds it: Qt's own, its directory's size set to 0.
    const QByteArray qtIcon = encoded(picture(QSize(48, 48)), "ico");
    const QByteArray bitmap = qtIcon.mid(qFromLittleEndian<quint32>(qtIcon.constData() + 18));
    QTest::addRow("a bitmap listed at 0 has its own size")
        << icon({{png32, 32, 32}, {bitmap, 0, 0}}) << QSize(48, 48);
    QTest::addRow("a bitmap listed smaller is decoded at that size")
        << icon({{png32, 32, 32}, {bitmap, 24, 24}}) << QSize(32, 32);
    // Larger than any icon of a system's own: still the largest.
    QTest::addRow("a picture of 1100 x 1100")
        << icon({{encoded(picture(QSize(1100, 1100)), "png"), 0, 0}, {png16, 16, 16}}) << QSize(1100, 1100);
    // The largest pictures lie beyond the file or are damaged; the next one shows.
    QByteArray damaged48 = encoded(picture(QSize(48, 48)), "png");
    for (qsizetype k = 41; k < damaged48.size() - 12; ++k)
        damaged48[k] = char(0xA5);
    QByteArray beyond = icon({{encoded(picture(QSize(64, 64)), "png"), 64, 64},
                              {damaged48, 48, 48},
                              {damaged48, 40, 40},
                              {damaged48, 36, 36},
                              {damaged48, 32, 32},
                              {png16, 16, 16}});
    qToLittleEndian<quint32>(quint32(beyond.size()), beyond.data() + 6 + 12); // the first lies past the end
    QTest::addRow("its largest pictures are broken") << beyond << QSize(16, 16);
    QTest::addRow("equal pictures: the first")
        << icon({{png32, 32, 32}, {encoded(picture(QSize(32, 32)).mirrored(true, true), "png"), 32, 32}})
        << QSize(32, 32);
}

void TestPictures::iconPicksByThePicturesOwnSize() {
    QFETCH(QByteArray, ico);
    QFETCH(QSize, size);
    TestProgram t;
    t.writeFile("Afbeeldingen/Iconen/Vragen/F.ico", ico);
    const QImage img = loaded("Afbeeldingen/Iconen/Vragen/F.ico");
    QCOMPARE(img.size(), size);
    // The picture's own colours, the red one at its top left.
    QVERIFY2(img.pixelColor(1, 1).red() > 150, qPrintable(img.pixelColor(1, 1).name()));
}

// Whatever follows a picture's end is no part of it, however much: a bitmap with 64 MB
// after its pixels (a hole in the file: nothing is written) shows as it did.
void TestPictures::muchDataAfterThePicturesEnd() {
    TestProgram t;
    const QString name = kFolder + QStringLiteral("Kat.bmp");
    t.writePicture(name, QSize(8, 8), Qt::blue);
    QFile f(t.path(name));
    QVERIFY(f.resize(64 * 1024 * 1024));
    const QImage got = loaded(name);
    QCOMPARE(got.size(), QSize(8, 8));
    QCOMPARE(got.pixelColor(7, 7), QColor(Qt::blue));
}

namespace {
// A bitmap as Qt writes it (from the bottom up), turned to run from the top down: its
// rows the other way round and its height less than nothing.
QByteArray topDown(const QByteArray& bmp) {
    const qsizetype pixelsAt = qFromLittleEndian<quint32>(bmp.constData() + 10);
    const qint32 height = qFromLittleEndian<qint32>(bmp.constData() + 22);
    const qsizetype row = (bmp.size() - pixelsAt) / height;
    QByteArray out = bmp.left(pixelsAt);
    qToLittleEndian<qint32>(-height, out.data() + 22);
    for (qint32 y = height - 1; y >= 0; --y)
        out += bmp.mid(pixelsAt + y * row, row);
    return out;
}

// A JPEG with bytes of no marker before its second marker, as some writers leave them.
QByteArray strayBeforeSecondMarker(const QByteArray& jpeg) {
    const qsizetype second = 4 + qFromBigEndian<quint16>(jpeg.constData() + 4);
    return jpeg.left(second) + QByteArray("\x00\x13\x37", 3) + jpeg.mid(second);
}

// A picture of many colours, as a photo or a drawing has them.
QImage colourful(const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x * 37 + y) % 256, (y * 11) % 256, (x * y) % 256));
    return img;
}
} // namespace

// Pictures that are odd but that their decoders read show as Qt itself shows them, pixel
// for pixel: files written oddly, with more in them than their pixels need, or with data
// after their end; and photos larger than the screens, at the fraction that fits.
void TestPictures::oddButValidPicturesShow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size"); // what a photo is read at; empty: its own size
    using namespace HostilePictures;
    const QImage img = picture();
    const QSize own;
    QTest::addRow("bitmap stored top down") << "Kat.bmp" << topDown(encoded(img, "bmp")) << own;
    QTest::addRow("bitmap of 32 bits stored top down")
        << "Kat.bmp" << topDown(encoded(img.convertToFormat(QImage::Format_ARGB32), "bmp")) << own;

    const QByteArray jpeg = encoded(picture(QSize(64, 48)), "jpeg");
    QTest::addRow("JPEG with stray bytes before a marker")
        << "Kat.jpg" << strayBeforeSecondMarker(jpeg) << own;
    QTest::addRow("JPEG with stray bytes right after its start")
        << "Kat.jpg" << QByteArray(jpeg).insert(2, QByteArray("\x00\x00", 2)) << own;
    QTest::addRow("JPEG: 10 comments") << "Kat.jpg" << jpegWithComments(jpeg, 10, 200) << own;
    QTest::addRow("JPEG: 2000 empty comments") << "Kat.jpg" << jpegWithComments(jpeg, 2000, 0) << own;
    QTest::addRow("JPEG: 160 comments of 64 KB") << "Kat.jpg" << jpegWithComments(jpeg, 160, 65533) << own;
    QTest::addRow("JPEG: progressive")
        << "Kat.jpg" << jpegWithRepeatedScans(picture(QSize(64, 48)), 0) << own;
    QTest::addRow("JPEG: its last scan 200 times more")
        << "Kat.jpg" << jpegWithRepeatedScans(picture(QSize(64, 48)), 200) << own;
    // A phone's photo with what phones and makers put after its end.
    const QByteArray photo = encoded(colourful(QSize(1600, 1200)), "jpeg");
    QTest::addRow("JPEG: 8 KB after its end") << "Kat.jpg" << jpeg + motionPhotoTrailer(8 * 1024) << own;
    QTest::addRow("JPEG: a photo with a 2 MB motion photo after its end")
        << "Foto.jpg" << photo + motionPhotoTrailer(2 * 1024 * 1024) << own;

    // The GIF's decoder stops at a byte where no block starts, and shows what came before.
    QTest::addRow("GIF with a stray byte after its frame")
        << "Kat.gif" << gif().insert(gif().size() - 1, '\x00') << own;
    const QByteArray frame = gif().mid(25, gif().size() - 26);
    QTest::addRow("GIF with a stray byte before its second frame")
        << "Kat.gif" << gif().insert(gif().size() - 1, QByteArray("\x99") + frame) << own;
    QTest::addRow("GIF: a frame's control whose first block is of no length")
        << "Kat.gif" << gifWithZeroLengthFirstBlock(0xF9, gif()) << own;
    QTest::addRow("GIF: an application's extension whose first block is of no length")
        << "Kat.gif" << gifWithZeroLengthFirstBlock(0xFF, gif()) << own;
    QTest::addRow("GIF: a pixel on a full HD screen") << "Kat.gif" << gifOnScreen(1920, 1080) << own;
    QTest::addRow("GIF: a pixel on a 65535 x 40 screen") << "Kat.gif" << gifOnScreen(65535, 40) << own;
    QTest::addRow("GIF: a frame far beyond a small screen")
        << "Kat.gif" << HostilePictures::gif(QSize(100, 100), {QRect(3000, 3000, 1, 1)}) << own;
    QTest::addRow("GIF: a 1 x 1 frame coded in 2 KB")
        << "Kat.gif" << gifOfLongCodes(QSize(1, 1), QRect(0, 0, 1, 1), 1, 2048) << own;
    QTest::addRow("GIF: a 64 x 64 frame whose codes paint a million pixels")
        << "Kat.gif" << gifOfLongCodes(QSize(64, 64), QRect(0, 0, 64, 64), 1, 2048) << own;

    const QByteArray png = encoded(img, "png");
    const QSize small(16, 16), odd(13, 11);
    QTest::addRow("PNG: 16 x 16, its data just its rows") << "Kat.png" << pngInflatingTo(small, 0) << own;
    QTest::addRow("PNG: 16 x 16, its data inflating to 4 MB")
        << "Kat.png" << pngInflatingTo(small, 4 << 20) << own;
    QTest::addRow("PNG: 16 x 16, its rows behind 10 empty blocks")
        << "Kat.png" << pngOfEmptyBlocks(small, 10) << own;
    QTest::addRow("PNG: 16 x 16, its rows behind 20000 empty blocks")
        << "Kat.png" << pngOfEmptyBlocks(small, 20000) << own;
    QTest::addRow("PNG: 13 x 11 interlaced, its data just its rows")
        << "Kat.png" << pngInflatingTo(odd, 0, true) << own;
    QTest::addRow("PNG: 13 x 11 interlaced, 8 KB beyond its rows")
        << "Kat.png" << pngInflatingTo(odd, pngRows(odd, true) + 8192, true) << own;
    // A narrow picture whose writer flushed the compression after every row.
    QTest::addRow("PNG: 3 x 600, a sync flush after every row")
        << "Kat.png" << pngFlushedEveryRow(colourful(QSize(3, 600)), false) << own;
    QTest::addRow("PNG: 3 x 600, a full flush after every row")
        << "Kat.png" << pngFlushedEveryRow(colourful(QSize(3, 600)), true) << own;
    // Text the program does not show, wherever it comes.
    QTest::addRow("PNG: compressed text") << "Kat.png" << pngWithCompressedText(png, 3, 64 * 1024) << own;
    QTest::addRow("PNG: international text")
        << "Kat.png" << pngWithCompressedText(png, 3, 64 * 1024, true) << own;
    QTest::addRow("PNG: compressed text, named .bmp")
        << "Kat.bmp" << pngWithCompressedText(png, 3, 64 * 1024) << own;
    QTest::addRow("PNG: compressed text, in an icon")
        << "F.ico"
        << icon({{pngWithCompressedText(encoded(picture(QSize(32, 32)), "png"), 3, 64 * 1024), 32, 32}})
        << own;
    QTest::addRow("PNG: 8 KB after its end") << "Kat.png" << png + motionPhotoTrailer(8 * 1024) << own;
    QTest::addRow("PNG: 2 MB after its end")
        << "Kat.png" << encoded(colourful(QSize(640, 480)), "png") + motionPhotoTrailer(2 * 1024 * 1024)
        << own;

    QTest::addRow("icon: a picture larger than any icon was, named 20 times")
        << "F.ico" << iconOfOnePicture(plainPng(1100), 20) << own;

    // A camera's photo shows, decoded at the largest of a half, a quarter or an eighth
    // that keeps to about two full HD screens.
    QTest::addRow("JPEG: a photo that fits as it is")
        << "Foto.jpg" << HostilePictures::photo(QSize(2000, 1500)) << own;
    QTest::addRow("JPEG: a 24-megapixel photo")
        << "Foto.jpg" << HostilePictures::photo(QSize(6000, 4000)) << QSize(1500, 1000);
    QTest::addRow("JPEG: a 24-megapixel photo, sides not divisible")
        << "Foto.jpg" << HostilePictures::photo(QSize(6001, 4001)) << QSize(1500, 1000);
    QTest::addRow("JPEG: a 12-megapixel progressive photo")
        << "Foto.jpg" << HostilePictures::photo(QSize(4000, 3000), true) << QSize(2000, 1500);
    QTest::addRow("JPEG: a 24-megapixel progressive photo")
        << "Foto.jpg" << HostilePictures::photo(QSize(6000, 4000), true) << QSize(1500, 1000);
}

void TestPictures::oddButValidPicturesShow() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const QImage expected = PictureChecks::qtAlone(bytes, size);
    QVERIFY(!expected.isNull());
    const QString difference = PictureChecks::firstDifference(loadedAs(name, bytes), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A board of word pictures, one of them a file that would keep the decoder at work for
// minutes on any machine (a photo of 4096 x 4096 whose blocks all end at once, refined
// 40,000 times over): its place stays empty once the decoder has given it its time,
// while the pictures around it show. The board built again shows as it did, and the
// next picture shows.
void TestPictures::aWordPictureFarBeyondEveryBound() {
    TestProgram t;
    const PictureChecks::SmallBounds small;
    const QStringList words = {kFolder + "Woord 1.bmp", kFolder + "Woord 2.bmp", kFolder + "Woord 3.jpg"};
    t.writePicture(words[0], QSize(40, 30), Qt::red);
    t.writePicture(words[1], QSize(30, 40), Qt::blue);
    t.writeFile(words[2], HostilePictures::progressiveRefinements(QSize(4096, 4096), 40000));
    QWidget board;
    const auto build = [&] {
        QList<VbImage*> boxes;
        for (int k = 0; k < words.size(); ++k) {
            boxes << new VbImage(&board, "Image_Afbeeldingen", QRect(10 + 170 * k, 10, 160, 160));
            Pictures::showBoxed(boxes.last(), words[k], Qt::white);
        }
        return boxes;
    };
    const QList<VbImage*> first = build();
    // Told when the far one came: it is still at work now, whatever came of the others.
    QObject context;
    std::optional<QImage> far;
    QVERIFY(Pictures::boxed(words[2], QSize(160, 160), Qt::white, &context, [&far](const QImage& img) {
                far = img;
            }).isNull());
    QTRY_VERIFY_WITH_TIMEOUT(first[0]->hasPicture() && first[1]->hasPicture(), PictureChecks::kComingMs);
    QTRY_VERIFY_WITH_TIMEOUT(far.has_value(), PictureChecks::kComingMs);
    QVERIFY(far->isNull());
    QVERIFY(!first[2]->hasPicture());
    const QList<QColor> shown = {Qt::red, Qt::blue};
    for (int k = 0; k < shown.size(); ++k) {
        QCOMPARE(first[k]->picture().size(), QSize(160, 160));
        QCOMPARE(first[k]->picture().toImage().pixelColor(80, 80), shown[k]);
    }
    // Built again: the pictures at once, the far one's place empty.
    const QList<VbImage*> again = build();
    QVERIFY(again[0]->hasPicture() && again[1]->hasPicture());
    QVERIFY(PictureChecks::picturesCame());
    QVERIFY(!again[2]->hasPicture());
    // The next picture. (Asked again, as a screen built anew asks, should the decoder have
    // been found at no work at all on a machine that gave it no time.)
    t.writePicture(kFolder + "Woord 4.bmp", QSize(8, 8), Qt::green);
    QTRY_COMPARE_WITH_TIMEOUT(loaded(kFolder + "Woord 4.bmp").pixelColor(4, 4), QColor(Qt::green),
                              PictureChecks::kComingMs);
}

void TestPictures::bitmapInRunsShowsItsFirstColourWhereNoRunReaches() {
    // A bitmap in runs that ends at once, its first colour black. Loaded right after a
    // picture of noise of the same size, whose memory the decoder may be given again:
    // every pixel must still be black, never what that memory held.
    QImage noise(40, 30, QImage::Format_Indexed8);
    noise.setColorCount(256);
    for (int k = 0; k < 256; ++k)
        noise.setColor(k, qRgb(k, 255 - k, 128));
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, uint((x * 7 + y * 13) % 255 + 1));
    const QByteArray noisy = encoded(noise, "bmp");
    for (int round = 0; round < 5; ++round) {
        QCOMPARE(loadedAs(QStringLiteral("Ruis.bmp"), noisy).size(), noise.size());
        const QImage got = loadedAs(QStringLiteral("Kat.bmp"), HostilePictures::bmpRunLength(40, 30));
        QCOMPARE(got.size(), QSize(40, 30));
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                QVERIFY2(got.pixel(x, y) == qRgb(0, 0, 0),
                         qPrintable(
                             QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(got.pixel(x, y), 8, 16)));
    }
}

// Pictures asked while the decoders are busy come for the screen shown first, then for
// the one hidden (a screen that asked them before it was left).
void TestPictures::theShownScreenFirst() {
    // Many of the hidden screen's, so that the order they come in tells which went first
    // whatever pace each decoder keeps: asked in turn, the shown screen's two would come
    // last.
    constexpr int kHidden = 24;
    TestProgram t;
    QStringList names;
    for (int k = 0; k < kHidden + 2; ++k) {
        names << kFolder + QStringLiteral("Woord %1.bmp").arg(k);
        t.writePicture(names.last(), QSize(20 + k, 20), QColor::fromHsv(k * 13, 200, 200));
    }
    QWidget hidden, shown;
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QList<int> order;
    const auto ask = [&](QWidget* screen, int k) {
        auto* control = new QWidget(screen);
        control->show();
        QVERIFY(Pictures::image(names[k], {}, Qt::transparent, control, [&order, k](const QImage&) {
                    order << k;
                }).isNull());
    };
    {
        PictureChecks::HeldDecoder held;
        QVERIFY(held);
        // The first ones go to the decoders held, one each; the others wait for them.
        for (int k = 0; k < kHidden; ++k)
            ask(&hidden, k);
        for (int k = kHidden; k < kHidden + 2; ++k)
            ask(&shown, k);
    }
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), kHidden + 2, PictureChecks::kComingMs);
    // The shown screen's go as soon as a decoder is free, before the hidden one's that
    // waited with them: they come among the first.
    QStringList came;
    for (const int k : std::as_const(order))
        came << QString::number(k);
    QVERIFY2(order.indexOf(kHidden) < kHidden / 2 && order.indexOf(kHidden + 1) < kHidden / 2,
             qPrintable(QStringLiteral("came in the order %1").arg(came.join(QLatin1Char(' ')))));
}

// A sprite comes at the sprite's size, keyed, whatever the size of its file, and looks
// exactly as the fields made it themselves from the picture at its own size.
void TestPictures::spritesAreKeyedAsTheFieldsKeyedThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    // A colour on black, with the edge cases of the key: (1,1,1) is the key, (2,0,0) not.
    const auto onBlack = [](QSize size) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        p.fillRect(QRect(QPoint(0, 0), size)
                       .adjusted(size.width() / 4, size.height() / 4, -size.width() / 4, -size.height() / 4),
                   QColor(40, 160, 60));
        p.fillRect(QRect(0, 0, size.width() / 2, size.height() / 8 + 1), QColor(1, 1, 1));
        p.fillRect(QRect(size.width() / 2, 0, size.width() / 2, size.height() / 8 + 1), QColor(2, 0, 0));
        return img;
    };
    QImage black(16, 16, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage nearBlack(16, 16, QImage::Format_RGB32);
    nearBlack.fill(qRgb(1, 1, 1));
    QImage darkRed(16, 16, QImage::Format_RGB32);
    darkRed.fill(qRgb(2, 0, 0));
    // See-through around a disc, its edge half see-through.
    QImage clear(60, 60, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    {
        QPainter p(&clear);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(220, 40, 40, 160));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(5, 5, 50, 50));
    }
    const QSize sprite(74, 74);
    QTest::addRow("black") << "Zwart.bmp" << encoded(black, "bmp") << sprite;
    QTest::addRow("near-black 1,1,1") << "Bijna zwart.bmp" << encoded(nearBlack, "bmp") << sprite;
    QTest::addRow("dark red 2,0,0") << "Donkerrood.bmp" << encoded(darkRed, "bmp") << sprite;
    QTest::addRow("see-through PNG") << "Doorzichtig.bmp" << encoded(clear, "png") << sprite;
    QTest::addRow("larger than the box both ways")
        << "Groot.bmp" << encoded(onBlack(QSize(300, 220)), "bmp") << sprite;
    QTest::addRow("larger one way, GotIt's sprite")
        << "Breed.bmp" << encoded(onBlack(QSize(300, 40)), "bmp") << QSize(74, 55);
    QTest::addRow("smaller than the box") << "Klein.bmp" << encoded(onBlack(QSize(10, 8)), "bmp") << sprite;
    QTest::addRow("JPEG") << "Foto.bmp" << encoded(onBlack(QSize(160, 120)), "jpeg") << sprite;
    QTest::addRow("JPEG larger than the screens show")
        << "Grote foto.jpg" << HostilePictures::photo(QSize(3000, 2000)) << QSize(100, 100);
    QTest::addRow("metafile") << "Lamp.bmp" << Drawing::metafile(Drawing::Glyph::Lamp) << sprite;
}

void TestPictures::spritesAreKeyedAsTheFieldsKeyedThem() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    TestProgram t;
    t.writeFile(kFolder + name, bytes);
    const QImage sprite = loadedSprite(kFolder + name, box);
    QCOMPARE(sprite.size(), box);
    const QImage own = loaded(kFolder + name);
    QVERIFY(!own.isNull());
    const QImage expected = keyedAsTheFieldsKeyedIt(own, box);
    QCOMPARE(sprite.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    // The sprite is kept apart from the picture: asked again, each is as it came.
    QCOMPARE(Pictures::image(kFolder + name), own);
    QCOMPARE(Pictures::sprite(kFolder + name, box).image, sprite);
}

OVANTA_TEST_MAIN(TestPictures)
#include "test_pictures.moc"

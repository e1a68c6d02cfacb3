#include "HostilePictures.h"
#include "PictureChecks.h"
#include "TestMain.h"
#include "platform/decode/PictureDecoding.h"

#include <QTest>
#include <QtEndian>

#include <zlib.h>

// The decoder's pictures as they are asked for, decoded here in the test's own process:
// shown stretched over a box, a picture comes at the box's size and looks as the whole
// picture smoothly stretched over it, a JPEG decoded no larger than the box needs; a PNG
// of 16 bits a channel is weighed and comes at 8.
class TestPictureDecoding : public QObject {
    Q_OBJECT
private slots:
    void boxedLooksAsTheWholeStretched_data();
    void boxedLooksAsTheWholeStretched();
    void jpegDecodedNoLargerThanTheBoxNeeds_data();
    void jpegDecodedNoLargerThanTheBoxNeeds();
    void largePictures_data();
    void largePictures();
    void cutShortInABoxGivesNone_data();
    void cutShortInABoxGivesNone();
};

namespace {

using HostilePictures::encoded;
using PictureDecoding::Ask;

// A picture whose every part shows where it went: red grows to the right, green
// downwards, blue comes in thin stripes (grey once smoothed). With see-through pixels it
// fades out towards the bottom, and its bottom right quarter is see-through in a colour
// that must lend nothing to its neighbours.
QImage picture(const QSize& size, QImage::Format format = QImage::Format_RGB32) {
    QImage img(size, QImage::Format_ARGB32);
    const bool seeThrough = QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = seeThrough ? 255 - 200 * y / size.height() : 255;
            const bool hole = seeThrough && x >= size.width() / 2 && y >= size.height() / 2;
            img.setPixel(
                x, y,
                hole ? qRgba(0, 255, 255, 0)
                     : qRgba(255 * x / size.width(), 255 * y / size.height(), x % 2 ? 230 : 20, alpha));
        }
    return img.convertToFormat(format);
}

// The same smooth picture for the lossy kind, whose thin stripes would blur differently
// at each size it is decoded at.
QImage smoothPicture(const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(255 * x / size.width(), 255 * y / size.height(), 120));
    return img;
}

// A GIF of `img`'s colours, at most 128 of them: each code is a byte, the decoder's table
// started afresh before it would need a wider one.
QByteArray gifOf(const QImage& img) {
    const auto put16 = [](QByteArray& out, int v) { out += char(v & 0xFF), out += char(v >> 8); };
    QByteArray out("GIF89a");
    put16(out, img.width());
    put16(out, img.height());
    out += char(0xF6); // a table of 128 colours
    out += QByteArray(2, 0);
    QList<QRgb> colours;
    QByteArray codes(1, char(128)); // start the table
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            qsizetype index = colours.indexOf(img.pixel(x, y));
            if (index < 0) {
                index = colours.size();
                colours << img.pixel(x, y);
            }
            codes += char(index);
            if (codes.size() % 100 == 0) codes += char(128);
        }
    codes += char(129); // the end
    colours.resize(128);
    for (QRgb c : colours)
        out += char(qRed(c)), out += char(qGreen(c)), out += char(qBlue(c));
    out += char(0x2C);
    out += QByteArray(4, 0);
    put16(out, img.width());
    put16(out, img.height());
    out += char(0);
    out += char(7); // codes of 8 bits
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out += char(block.size()) + block;
    }
    return out + char(0) + char(0x3B);
}

// A picture of few colours for the GIF: the red and green of `picture`, in eight steps each.
QImage fewColours(const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y,
                         qRgb(32 * (8 * x / size.width()), 32 * (8 * y / size.height()), (x + y) % 2 * 200));
    return img;
}

// A black PNG of 16 bits a channel (with see-through when `alpha`), `side` x `side`, made
// from the rows of an 8-bit one whose rows are as long: its image data deflated once
// and repeated, so it is small and quick to make.
QByteArray sixteenBitPng(int side, bool alpha) {
    const int wide = alpha ? side * 8 / 3 : side * 2;
    QByteArray png =
        HostilePictures::pngInflatingTo(QSize(wide, side), HostilePictures::pngRows(QSize(wide, side)));
    // The header: its size, depth and colours, then its check sum.
    qToBigEndian<quint32>(quint32(side), png.data() + 16);
    png[24] = char(16);
    png[25] = char(alpha ? 6 : 2);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
    qToBigEndian<quint32>(crc, png.data() + 29);
    return png;
}

// The picture as the screens stretched it over a box before the decoder did.
QImage stretchedByTheScreens(const QImage& whole, const QSize& box) {
    return whole
        .convertToFormat(whole.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
        .scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The largest difference of a colour channel between two pictures of one size, their
// colours weighed by their cover.
int largestDifference(const QImage& got, const QImage& expected) {
    const QImage a = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                             qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

// A canvas as the decoder process gives one, that remembers the sizes asked of it.
PictureDecoding::Canvas canvas(QList<QSize>* asked = nullptr) {
    return [asked](const QSize& size, QImage::Format format) {
        if (asked) *asked << size;
        return QImage(size, format);
    };
}

// The picture shown stretched over `box`, as it travels to the program.
QImage decodedBoxed(const QByteArray& file, const QSize& box) {
    return PictureDecoding::inTransportFormat(
        PictureDecoding::decode(file, Ask{box, Qt::white, true}, canvas()));
}

// A red triangle with a blue edge on a 100 x 100 window.
QByteArray triangleMetafile() {
    using namespace HostilePictures;
    return metafile(window(QRect(0, 0, 100, 100)) + penAndBrush(3, qRgb(0, 0, 160), qRgb(200, 0, 0)) +
                        QList<Record>{polygon({{10, 10}, {90, 20}, {30, 90}})},
                    QRect(0, 0, 100, 100), 96);
}

// A 4000 x 3000 camera photo, its top left quarter red, the rest green.
const QByteArray& largePhoto() {
    static const QByteArray photo = HostilePictures::photo(QSize(4000, 3000));
    return photo;
}

} // namespace

void TestPictureDecoding::boxedLooksAsTheWholeStretched_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<int>("tolerance"); // of each colour channel
    using PictureChecks::qtAlone;
    const QSize shrunk(97, 61);
    const auto lossless = [&shrunk](const char* name, const QByteArray& file) {
        QTest::addRow("%s", name) << file << shrunk << stretchedByTheScreens(qtAlone(file), shrunk) << 1;
    };
    lossless("PNG", encoded(picture(QSize(320, 200)), "png"));
    lossless("PNG, see-through", encoded(picture(QSize(320, 200), QImage::Format_ARGB32), "png"));
    lossless("PNG of 16 bits", encoded(picture(QSize(320, 200), QImage::Format_RGBX64), "png"));
    lossless("PNG of 16 bits, see-through", encoded(picture(QSize(320, 200), QImage::Format_RGBA64), "png"));
    lossless("BMP", encoded(picture(QSize(320, 200)), "bmp"));
    lossless("GIF", gifOf(fewColours(QSize(200, 150))));
    // The icon's largest picture, whatever the directory lists first.
    const QByteArray largest = encoded(picture(QSize(128, 96), QImage::Format_ARGB32), "png");
    QTest::addRow("icon") << HostilePictures::icon(
                                 {{encoded(picture(QSize(32, 32)), "png"), 32, 32}, {largest, 128, 96}})
                          << shrunk << stretchedByTheScreens(qtAlone(largest), shrunk) << 1;
    const QSize grown(301, 157);
    QTest::addRow("PNG stretched up") << encoded(picture(QSize(40, 30)), "png") << grown
                                      << stretchedByTheScreens(picture(QSize(40, 30)), grown) << 1;

    // A JPEG is decoded at a half, a quarter or an eighth where that still covers the box:
    // its decoder's scaling gives colours a little other than the whole picture shrunk.
    const QImage smooth = smoothPicture(QSize(640, 480));
    for (bool progressive : {false, true}) {
        const QByteArray jpeg = encoded(smooth, "jpeg", progressive);
        const char* kind = progressive ? "progressive JPEG" : "JPEG";
        for (const QSize box : {QSize(150, 110), QSize(79, 59), QSize(500, 100), QSize(700, 500)})
            QTest::addRow("%s into %dx%d", kind, box.width(), box.height())
                << jpeg << box << stretchedByTheScreens(qtAlone(jpeg), box) << 6;
    }

    // A metafile is drawn at the box's size, as it is without a box.
    const QByteArray wmf = triangleMetafile();
    QTest::addRow("metafile") << wmf << shrunk << PictureDecoding::decode(wmf, Ask{shrunk, Qt::white}, {})
                              << 0;
}

void TestPictureDecoding::boxedLooksAsTheWholeStretched() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, box);
    QFETCH(QImage, expected);
    QFETCH(int, tolerance);
    QVERIFY(!expected.isNull());
    const QImage got = decodedBoxed(file, box);
    QCOMPARE(got.size(), box);
    QVERIFY(PictureDecoding::isTransportFormat(got.format()));
    QCOMPARE(got.hasAlphaChannel(), expected.hasAlphaChannel());
    QCOMPARE_LE(largestDifference(got, expected), tolerance);
}

// A large photo in a box is decoded at the smallest of a half, a quarter and an eighth
// that still covers the box, into the canvas; without a box, as large as the screens
// show.
void TestPictureDecoding::jpegDecodedNoLargerThanTheBoxNeeds_data() {
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<QSize>("shown");
    QTest::addRow("an eighth") << QSize(160, 160) << QSize(500, 375) << QSize(160, 160);
    QTest::addRow("an eighth, just covered") << QSize(500, 375) << QSize(500, 375) << QSize(500, 375);
    QTest::addRow("a quarter: an eighth too narrow")
        << QSize(501, 100) << QSize(1000, 750) << QSize(501, 100);
    QTest::addRow("a half: a quarter too low") << QSize(300, 751) << QSize(2000, 1500) << QSize(300, 751);
    QTest::addRow("whole: a half too wide") << QSize(2001, 1200) << QSize(4000, 3000) << QSize(2001, 1200);
    QTest::addRow("no box: as large as the screens show")
        << QSize() << QSize(2000, 1500) << QSize(2000, 1500);
}

void TestPictureDecoding::jpegDecodedNoLargerThanTheBoxNeeds() {
    QFETCH(QSize, box);
    QFETCH(QSize, decoded);
    QFETCH(QSize, shown);
    QList<QSize> asked;
    const QImage got =
        PictureDecoding::decode(largePhoto(), Ask{box, Qt::white, box.isValid()}, canvas(&asked));
    QCOMPARE(asked, QList<QSize>{decoded});
    QCOMPARE(got.size(), shown);
    // The whole photo, each part where it belongs.
    const auto near = [](QRgb got, QRgb expected) {
        return qAbs(qRed(got) - qRed(expected)) <= 8 && qAbs(qGreen(got) - qGreen(expected)) <= 8 &&
               qAbs(qBlue(got) - qBlue(expected)) <= 8;
    };
    const int w = shown.width(), h = shown.height();
    QVERIFY(near(got.pixel(w / 4, h / 4), qRgb(200, 30, 30)));
    for (const QPoint p : {QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4), QPoint(3 * w / 4, 3 * h / 4)})
        QVERIFY2(near(got.pixel(p), qRgb(90, 140, 40)), qPrintable(QString::number(got.pixel(p), 16)));
}

// Every picture within 48 MB at the four bytes a pixel it is shown at: a PNG of 16 bits a
// channel comes at 8, the box a picture is stretched over counts, and a JPEG fits at the
// size it is decoded at.
void TestPictureDecoding::largePictures_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("box");  // none: the picture's own size
    QTest::addColumn<QSize>("size"); // 0 x 0: no picture
    QTest::addColumn<QImage::Format>("format");
    QTest::addRow("16 bits: 2600 x 2600")
        << sixteenBitPng(2600, false) << QSize() << QSize(2600, 2600) << QImage::Format_RGB32;
    QTest::addRow("16 bits, see-through: 600 x 600")
        << sixteenBitPng(600, true) << QSize() << QSize(600, 600) << QImage::Format_ARGB32;
    QTest::addRow("16 bits: 3600 x 3600 is over at 8")
        << sixteenBitPng(3600, false) << QSize() << QSize(0, 0) << QImage::Format_Invalid;
    QTest::addRow("16 bits, see-through: 3600 x 3600 is over at 8")
        << sixteenBitPng(3600, true) << QSize() << QSize(0, 0) << QImage::Format_Invalid;
    QTest::addRow("16 bits: 3600 x 3600 in a small box")
        << sixteenBitPng(3600, false) << QSize(100, 100) << QSize(0, 0) << QImage::Format_Invalid;
    const QByteArray small = encoded(picture(QSize(16, 16)), "png");
    QTest::addRow("a box of 3600 x 3600")
        << small << QSize(3600, 3600) << QSize(0, 0) << QImage::Format_Invalid;
    // A photo whose header says 8000 x 8000: at the half that covers the box, still 64 MB.
    QByteArray jpeg = HostilePictures::photo(QSize(800, 800));
    const qsizetype frame = jpeg.lastIndexOf("\xFF\xC0"); // the photo's, after its notes' thumbnail
    qToBigEndian<quint16>(8000, jpeg.data() + frame + 5);
    qToBigEndian<quint16>(8000, jpeg.data() + frame + 7);
    QTest::addRow("JPEG over at the half that covers the box")
        << jpeg << QSize(3000, 3000) << QSize(0, 0) << QImage::Format_Invalid;
    QTest::addRow("JPEG at the eighth that covers the box")
        << jpeg << QSize(1000, 1000) << QSize(1000, 1000) << QImage::Format_RGB32;
}

void TestPictureDecoding::largePictures() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, box);
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    const QImage got = PictureDecoding::inTransportFormat(
        PictureDecoding::decode(file, Ask{box, Qt::white, box.isValid()}, {}));
    QCOMPARE(got.size(), size);
    QCOMPARE(got.format(), format);
    if (!got.isNull() && box.isEmpty())
        QCOMPARE(PictureChecks::firstDifference(got, PictureChecks::qtAlone(file)), QString());
}

// A file cut short gives no picture in a box either, never a half-drawn one stretched.
void TestPictureDecoding::cutShortInABoxGivesNone_data() {
    QTest::addColumn<QByteArray>("file");
    const QImage img = picture(QSize(120, 90));
    QTest::addRow("JPEG") << encoded(img, "jpeg");
    QTest::addRow("progressive JPEG") << encoded(img, "jpeg", true);
    QTest::addRow("PNG") << encoded(img, "png");
    QTest::addRow("BMP") << encoded(img, "bmp");
    QTest::addRow("GIF") << gifOf(fewColours(QSize(120, 90)));
    QTest::addRow("icon") << HostilePictures::icon({{encoded(img, "png"), 120, 90}});
    QTest::addRow("metafile") << triangleMetafile();
}

void TestPictureDecoding::cutShortInABoxGivesNone() {
    QFETCH(QByteArray, file);
    const QSize box(50, 40);
    QCOMPARE(decodedBoxed(file, box).size(), box);
    for (const qsizetype kept : {file.size() * 2 / 3, file.size() - 2})
        QVERIFY2(decodedBoxed(file.left(kept), box).isNull(), qPrintable(QString::number(kept)));
}

OVANTA_TEST_MAIN(TestPictureDecoding)
#include "test_picture_decoding.moc"

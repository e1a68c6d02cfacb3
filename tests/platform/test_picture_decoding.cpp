#include "HostilePictures.h"
#include "PictureChecks.h"
#include "TestMain.h"
#include "platform/DecodeRefusal.h"
#include "platform/DecodeSocket.h"
#include "platform/decode/DecodeServer.h"
#include "platform/decode/PictureDecoding.h"

#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTest>
#include <QTransform>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

// The decoder's pictures as they are asked for, decoded here in the test's own process.
// A picture read row by row (PNG, uncompressed BMP) shows the pixels Qt's own reader
// gives, kind by kind; shown stretched over a box, a picture comes at the box's size, pixel
// for pixel the whole picture smoothly stretched over it, a JPEG decoded no larger than the
// box needs; a picture larger than 48 MB shows in a box and, at its own size, reduced,
// however many pixels it has; a photo taken upright shows upright; a picture is handed
// over as opaque only when every pixel of it is. A file that gives no picture says why,
// and the program's log says it in a sentence.
class TestPictureDecoding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pngRowsAsQtReadsThem_data();
    void pngRowsAsQtReadsThem();
    void sixteenBitColourWithSeeThroughColour();
    void bmpStripsAsQtReadsThem_data();
    void bmpStripsAsQtReadsThem();
    void boxedIsTheWholeStretched_data();
    void boxedIsTheWholeStretched();
    void boxedLooksAsTheWholeStretched_data();
    void boxedLooksAsTheWholeStretched();
    void canvasOnlyForThePictureGiven_data();
    void canvasOnlyForThePictureGiven();
    void largePictures_data();
    void largePictures();
    void photosShowUpright_data();
    void photosShowUpright();
    void cutShortInABoxGivesNone_data();
    void cutShortInABoxGivesNone();
    void handedOverOpaqueOnlyWhenEveryPixelIs_data();
    void handedOverOpaqueOnlyWhenEveryPixelIs();
    void otherKindsToldByTheirFirstBytes_data();
    void otherKindsToldByTheirFirstBytes();
    void answersSayWhy_data();
    void answersSayWhy();
    void refusalSentences_data();
    void refusalSentences();
};

namespace {

using HostilePictures::BmpKind;
using HostilePictures::encoded;
using HostilePictures::PngKind;
using PictureChecks::qtAlone;
using PictureDecoding::Ask;
using Rows = std::function<QByteArray(int y)>;

// Rows of noise, `bytes` each, the same on every run: every value a sample can take turns
// up, and any pixel shifted, dropped or rounded otherwise shows.
Rows noise(int bytes, quint32 seed = 1) {
    return [bytes, seed](int y) {
        QRandomGenerator g(seed * 7919 + quint32(y));
        QList<quint32> words((bytes + 3) / 4);
        g.fillRange(words.data(), words.size());
        return QByteArray(reinterpret_cast<const char*>(words.constData()), bytes);
    };
}

// The bytes a PNG row of `width` pixels of `kind` takes.
int pngRowBytes(int width, const PngKind& kind) {
    static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    return (width * channels[kind.colourType] * kind.depth + 7) / 8;
}

QByteArray pngOfNoise(const QSize& size, const PngKind& kind, quint32 seed = 1) {
    return HostilePictures::png(size, kind, noise(pngRowBytes(size.width(), kind), seed));
}

// `count` colours of noise for a PNG's palette, and `count` alphas for its see-through chunk.
QByteArray pngPalette(int count) {
    return noise(3 * count, 77)(0);
}
QByteArray pngAlphas(int count) {
    return noise(count, 78)(0);
}
// A see-through chunk of one grey level, or of one colour (16 bits a sample).
QByteArray samples16(std::initializer_list<quint16> values) {
    QByteArray out;
    for (quint16 v : values) {
        out += char(v >> 8);
        out += char(v & 0xFF);
    }
    return out;
}

// Rows of noise in which every third pixel is the see-through colour `exact` (its bytes
// as the rows pack them) and every third after it differs from it in its last byte only:
// the one is see-through, the other not.
Rows seeThroughNoise(int width, const QByteArray& exact, quint32 seed = 3) {
    const int pixel = int(exact.size());
    return [=](int y) {
        QByteArray row = noise(width * pixel, seed)(y);
        for (int x = 0; x < width; x += 3) {
            std::memcpy(row.data() + x * pixel, exact.constData(), size_t(pixel));
            if (x + 1 < width) {
                std::memcpy(row.data() + (x + 1) * pixel, exact.constData(), size_t(pixel));
                row[(x + 2) * pixel - 1] = char(row[(x + 2) * pixel - 1] ^ 0x01);
            }
        }
        return row;
    };
}

// The picture as Qt's own reader gives it, as it travels to the program.
QImage qtTravelling(const QByteArray& file) {
    return PictureDecoding::inTransportFormat(qtAlone(file));
}

// The picture as the screens stretched it over a box before the decoder did.
QImage stretchedByTheScreens(const QImage& whole, const QSize& box) {
    return whole
        .convertToFormat(whole.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
        .scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Where two pictures first differ in format, size or the bits of a pixel; empty when they
// are the same.
QString difference(const QImage& got, const QImage& expected) {
    if (got.format() != expected.format())
        return QStringLiteral("format %1, expected %2").arg(got.format()).arg(expected.format());
    if (got.size() != expected.size())
        return QStringLiteral("%1 x %2, expected %3 x %4")
            .arg(got.width())
            .arg(got.height())
            .arg(expected.width())
            .arg(expected.height());
    const int bytes = got.depth() / 8;
    for (int y = 0; y < got.height(); ++y) {
        const uchar *a = got.constScanLine(y), *b = expected.constScanLine(y);
        for (int x = 0; x < got.width(); ++x)
            if (std::memcmp(a + x * bytes, b + x * bytes, size_t(bytes)) != 0)
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
    }
    return {};
}

// A canvas as the decoder process gives one, that remembers what was asked of it.
struct Asked {
    QSize size;
    QImage::Format format;
};
PictureDecoding::Canvas canvas(QList<Asked>* asked = nullptr) {
    return [asked](const QSize& size, QImage::Format format) {
        if (asked) *asked << Asked{size, format};
        return QImage(size, format);
    };
}

QImage decodedOwn(const QByteArray& file) {
    return PictureDecoding::decode(file, {}, canvas()).image;
}
QImage decodedBoxed(const QByteArray& file, const QSize& box) {
    return PictureDecoding::decode(file, Ask{box, Qt::white, true}, canvas()).image;
}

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

// A picture of stripes that PNG packs small however large it is: each row runs of 97
// pixels of one colour each, the runs moving on every 61 rows.
Rows stripes(int bytesPerRow, int pixelBytes) {
    return [=](int y) {
        QByteArray row;
        row.reserve(bytesPerRow + 97 * pixelBytes);
        for (int run = 0; row.size() < bytesPerRow; ++run) {
            QByteArray pixel(pixelBytes, 0);
            for (int k = 0; k < pixelBytes; ++k)
                pixel[k] = char((run + y / 61) * 37 + k * 80);
            row += pixel.repeated(97);
        }
        row.truncate(bytesPerRow);
        return row;
    };
}

// A red triangle with a blue edge on a 100 x 100 window.
QByteArray triangleMetafile() {
    using namespace HostilePictures;
    return metafile(window(QRect(0, 0, 100, 100)) + penAndBrush(3, qRgb(0, 0, 160), qRgb(200, 0, 0)) +
                        QList<Record>{polygon({{10, 10}, {90, 20}, {30, 90}})},
                    QRect(0, 0, 100, 100), 96);
}

// A photo whose header says it is `size`, its data that of a small one.
QByteArray photoClaiming(const QSize& size) {
    QByteArray jpeg = HostilePictures::photo(QSize(800, 800));
    const qsizetype frame = jpeg.lastIndexOf("\xFF\xC0"); // the photo's, after its notes' thumbnail
    qToBigEndian<quint16>(quint16(size.height()), jpeg.data() + frame + 5);
    qToBigEndian<quint16>(quint16(size.width()), jpeg.data() + frame + 7);
    return jpeg;
}

// Pictures wider than a strip holds rows for, of a height no number of strips fills.
const QSize kStrips(999, 70);

using DecodeProtocol::FileKind;
using DecodeProtocol::Status;

// An ISO media file's first box, naming the brands it follows (`brands`: the major one,
// then those it is compatible with), as a phone's photo or a video starts.
QByteArray isoMedia(const QByteArray& brands) {
    QByteArray box(4, 0);
    qToBigEndian<quint32>(quint32(8 + 4 + brands.size()), box.data());
    return box + "ftyp" + brands.left(4) + QByteArray(4, 0) + brands.mid(4) + QByteArray(16, 0);
}

// The start of a WebP picture: its RIFF header and the start of its frame.
QByteArray webp() {
    return QByteArray("RIFF\x24\0\0\0WEBPVP8 \x18\0\0\0", 20) + QByteArray(24, 0);
}

// The first record of an enhanced metafile: its header, with its signature.
QByteArray emfHeader() {
    QByteArray header(88, 0);
    qToLittleEndian<quint32>(1, header.data());
    qToLittleEndian<quint32>(88, header.data() + 4);
    std::memcpy(header.data() + 40, " EMF", 4);
    return header;
}

// The decoder's answer to an ask about `file` (a picture, over a box when one is given,
// or an animation's first frame), as its server gives it over a socket, what it says
// before it answers left unread on the other end. No memory is given for a result: the
// program's end says nothing more.
DecodeProtocol::Message answered(const QByteArray& file, DecodeProtocol::Kind kind, const QSize& box) {
    DecodeProtocol::Message request;
    request.kind = kind;
    request.id = 7;
    request.width = box.width();
    request.height = box.height();
    request.box = box.isValid() ? 1 : 0;
    request.background = qRgb(255, 255, 255);
    QTemporaryFile f;
    int pair[2];
    if (!f.open() || f.write(file) != file.size() || !f.flush() ||
        ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return {};
    ::shutdown(pair[1], SHUT_WR);
    DecodeProtocol::Message a;
    {
        DecodeServer server(pair[0], -1);
        a = server.answer(request, f.handle());
    }
    ::close(pair[0]);
    ::close(pair[1]);
    return a;
}

} // namespace

void TestPictureDecoding::initTestCase() {
    // What Qt's reader alone reads is any picture its memory holds: its own guess at what a
    // picture may take (128 MB) is no bound of the decoder's.
    QImageReader::setAllocationLimit(0);
}

// Every kind of PNG, read row by row, gives at its own size the very pixels (and format)
// Qt's reader gives, as they travel; an interlaced one is read whole, as Qt reads it.
void TestPictureDecoding::pngRowsAsQtReadsThem_data() {
    QTest::addColumn<QByteArray>("file");
    const auto kind = [](const char* name, const PngKind& k, Rows rows = {}) {
        const QSize size = kStrips;
        QTest::addRow("%s", name) << (rows ? HostilePictures::png(size, k, rows) : pngOfNoise(size, k));
    };
    for (int depth : {1, 2, 4, 8, 16})
        kind(qPrintable(QStringLiteral("grey, %1 bits").arg(depth)), {0, depth});
    kind("grey, 1 bit, white see-through", {0, 1, false, {}, samples16({1})});
    kind("grey, 2 bits, one level see-through", {0, 2, false, {}, samples16({2})});
    kind("grey, 4 bits, one level see-through", {0, 4, false, {}, samples16({9})});
    kind("grey, 8 bits, one level see-through", {0, 8, false, {}, samples16({200})},
         seeThroughNoise(kStrips.width(), QByteArray(1, char(200))));
    kind("grey, 16 bits, one level see-through", {0, 16, false, {}, samples16({0x1234})},
         seeThroughNoise(kStrips.width(), samples16({0x1234})));
    kind("grey and alpha, 8 bits", {4, 8});
    kind("grey and alpha, 16 bits", {4, 16});
    kind("colour, 8 bits", {2, 8});
    kind("colour, 16 bits", {2, 16});
    kind("colour, 8 bits, one colour see-through", {2, 8, false, {}, samples16({10, 20, 30})},
         seeThroughNoise(kStrips.width(), QByteArray("\x0A\x14\x1E", 3)));
    kind("colour and alpha, 8 bits", {6, 8});
    kind("colour and alpha, 16 bits", {6, 16});
    for (int depth : {1, 2, 4, 8}) {
        const int colours = 1 << depth;
        kind(qPrintable(QStringLiteral("palette, %1 bits").arg(depth)),
             {3, depth, false, pngPalette(colours)});
        kind(qPrintable(QStringLiteral("palette, %1 bits, see-through colours").arg(depth)),
             {3, depth, false, pngPalette(colours), pngAlphas(std::max(1, colours * 2 / 3))});
    }
    // Colour numbers the palette does not reach show its first colour.
    kind("palette, 1 bit, of one colour", {3, 1, false, pngPalette(1)});
    kind("palette, 4 bits, of 5 colours", {3, 4, false, pngPalette(5)});
    kind("palette, 8 bits, of 100 colours, 10 see-through", {3, 8, false, pngPalette(100), pngAlphas(10)});
    // Every grey level of 16 bits, each brought down to 8 as Qt brings it down.
    QTest::addRow("grey, 16 bits, every level") << HostilePictures::png(QSize(256, 256), {0, 16}, [](int y) {
        QByteArray row;
        for (int x = 0; x < 256; ++x)
            row += samples16({quint16(y * 256 + x)});
        return row;
    });
    kind("interlaced: colour, 8 bits", {2, 8, true});
    kind("interlaced: palette, 4 bits, see-through colours", {3, 4, true, pngPalette(16), pngAlphas(5)});
    kind("interlaced: colour and alpha, 16 bits", {6, 16, true});
    kind("interlaced: grey, 1 bit", {0, 1, true});
}

void TestPictureDecoding::pngRowsAsQtReadsThem() {
    QFETCH(QByteArray, file);
    const QImage expected = qtTravelling(file);
    QVERIFY(!expected.isNull());
    const QString differs = difference(decodedOwn(file), expected);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// Qt's reader reads the rows of a 16-bit colour PNG with a see-through colour a quarter
// too short, and shows noise; here it shows as the same picture with an alpha channel,
// its see-through colour (all 16 bits of it) see-through.
void TestPictureDecoding::sixteenBitColourWithSeeThroughColour() {
    const QByteArray colour = samples16({0x1234, 0x5678, 0x9ABC});
    const Rows rows = seeThroughNoise(kStrips.width(), colour);
    const QByteArray file = HostilePictures::png(kStrips, {2, 16, false, {}, colour}, rows);
    const QByteArray withAlpha = HostilePictures::png(kStrips, {6, 16}, [&](int y) {
        const QByteArray row = rows(y);
        QByteArray out;
        for (int x = 0; x < kStrips.width(); ++x) {
            const QByteArray pixel = row.mid(x * 6, 6);
            out += pixel + (pixel == colour ? samples16({0}) : samples16({0xFFFF}));
        }
        return out;
    });
    const QImage got = decodedOwn(file);
    const QString differs = difference(got, qtTravelling(withAlpha));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QCOMPARE(qAlpha(got.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(got.pixel(1, 0)), 255);
}

// Every kind of uncompressed bitmap, read in strips through Qt's own reader, gives the
// pixels Qt gives for the whole file, at its own size and shrunk into a box.
void TestPictureDecoding::bmpStripsAsQtReadsThem_data() {
    QTest::addColumn<QByteArray>("file");
    const auto kind = [](const QByteArray& name, const BmpKind& k) {
        QTest::addRow("%s", name.constData())
            << HostilePictures::bmp(kStrips, k, noise((kStrips.width() * k.bits + 7) / 8, 5));
    };
    const auto colours = [](int count) {
        QList<QRgb> out;
        QRandomGenerator g(11);
        for (int i = 0; i < count; ++i)
            out << (g.generate() | 0xFF000000);
        return out;
    };
    for (bool topDown : {false, true}) {
        const QString way = topDown ? QStringLiteral(", top down") : QString();
        const auto named = [&way](const char* name) { return QByteArray(name) + way.toLatin1(); };
        kind(named("1 bit, black and white"), {1, topDown, 40, 0, {}, {qRgb(0, 0, 0), qRgb(255, 255, 255)}});
        kind(named("1 bit, white and black"), {1, topDown, 40, 0, {}, {qRgb(255, 255, 255), qRgb(0, 0, 0)}});
        kind(named("4 bits"), {4, topDown, 40, 0, {}, colours(16)});
        kind(named("8 bits"), {8, topDown, 40, 0, {}, colours(256)});
        kind(named("16 bits"), {16, topDown});
        kind(named("16 bits, fields 5-6-5"), {16, topDown, 40, 3, {0xF800, 0x07E0, 0x001F}});
        kind(named("24 bits"), {24, topDown});
        kind(named("32 bits"), {32, topDown});
        kind(named("32 bits, fields"), {32, topDown, 40, 3, {0xFF0000, 0xFF00, 0xFF}});
        kind(named("32 bits, fields and alpha, version 5 header"),
             {32, topDown, 124, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}});
        kind(named("24 bits, version 4 header"), {24, topDown, 108});
        kind(named("8 bits, old header"), {8, topDown, 12, 0, {}, colours(256)});
        kind(named("24 bits, old header"), {24, topDown, 12});
    }
    kind("4 bits of 5 colours", {4, false, 40, 0, {}, colours(5)});
    kind("8 bits of 20 colours", {8, false, 40, 0, {}, colours(20)});
}

void TestPictureDecoding::bmpStripsAsQtReadsThem() {
    QFETCH(QByteArray, file);
    const QImage whole = qtTravelling(file);
    QVERIFY(!whole.isNull());
    QString differs = difference(decodedOwn(file), whole);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    const QSize box(97, 31);
    differs = difference(decodedBoxed(file, box), stretchedByTheScreens(whole, box));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// Over a box, a picture is the whole picture (as it travels) stretched over the box,
// pixel for pixel: shrunk as its rows come, or read whole and stretched where the box is
// larger one way, whatever its kind and the box's proportions.
void TestPictureDecoding::boxedIsTheWholeStretched_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QImage>("whole"); // as Qt reads it, as it travels
    const QSize size(640, 480);
    const QByteArray colour = pngOfNoise(size, {2, 8});
    for (const QSize box : {QSize(97, 61), QSize(320, 240), QSize(160, 120), QSize(213, 160), QSize(639, 479),
                            QSize(1, 1), QSize(640, 100), QSize(100, 480), QSize(700, 300), QSize(800, 600)})
        QTest::addRow("PNG into %dx%d", box.width(), box.height()) << colour << box << qtTravelling(colour);
    const QList<QSize> boxes = {QSize(97, 61), QSize(213, 160), QSize(1, 1), QSize(700, 300)};
    const auto kind = [&boxes](const char* name, const QByteArray& file, QImage whole = {}) {
        QVERIFY(!file.isEmpty());
        if (whole.isNull()) whole = qtTravelling(file);
        for (const QSize box : boxes)
            QTest::addRow("%s into %dx%d", name, box.width(), box.height()) << file << box << whole;
    };
    kind("PNG, see-through", pngOfNoise(size, {6, 8}));
    kind("PNG, see-through, 16 bits", pngOfNoise(size, {6, 16}));
    kind("PNG, palette, see-through colours",
         pngOfNoise(size, {3, 8, false, pngPalette(256), pngAlphas(90)}));
    kind("PNG, grey", pngOfNoise(size, {0, 8}));
    kind("PNG, interlaced, see-through", pngOfNoise(size, {6, 8, true}));
    kind("BMP, 24 bits", HostilePictures::bmp(size, {24}, noise(size.width() * 3)));
    // Its runs end at once: every pixel is its first colour, black.
    QImage black(size, QImage::Format_RGB32);
    black.fill(Qt::black);
    kind("BMP, 8 bits, coded in runs", HostilePictures::bmpRunLength(size.width(), size.height()), black);
    kind("GIF", gifOf(fewColours(size)));
    // The icon's largest picture.
    const QByteArray largest = pngOfNoise(size, {6, 8});
    kind("icon", HostilePictures::icon({{encoded(picture(QSize(32, 32)), "png"), 32, 32}, {largest, 0, 0}}),
         qtTravelling(largest));
    kind("PNG, tall", pngOfNoise(QSize(150, 700), {2, 8}));
    kind("PNG, wide", pngOfNoise(QSize(900, 120), {6, 8}));
}

void TestPictureDecoding::boxedIsTheWholeStretched() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, box);
    QFETCH(QImage, whole);
    const QImage expected = stretchedByTheScreens(whole, box);
    QVERIFY(!expected.isNull());
    const QString differs = difference(decodedBoxed(file, box), expected);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// A JPEG is decoded at a half, a quarter or an eighth where that still covers the box:
// its decoder's scaling gives colours a little other than the whole picture shrunk. A
// metafile is drawn at the box's size, as it is without a box.
void TestPictureDecoding::boxedLooksAsTheWholeStretched_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<int>("tolerance"); // of each colour channel
    const QImage smooth = smoothPicture(QSize(640, 480));
    for (bool progressive : {false, true}) {
        const QByteArray jpeg = encoded(smooth, "jpeg", progressive);
        const char* kind = progressive ? "progressive JPEG" : "JPEG";
        for (const QSize box : {QSize(150, 110), QSize(79, 59), QSize(500, 100), QSize(700, 500)})
            QTest::addRow("%s into %dx%d", kind, box.width(), box.height())
                << jpeg << box << stretchedByTheScreens(qtAlone(jpeg), box) << 6;
    }
    const QByteArray wmf = triangleMetafile();
    const QSize shrunk(97, 61);
    QTest::addRow("metafile") << wmf << shrunk
                              << PictureDecoding::decode(wmf, Ask{shrunk, Qt::white}, {}).image << 0;
    // Over 48 MB, and the box higher than it: shrunk across as its rows come, then
    // stretched down, where the screens take one step: a colour may be a step apart.
    const QByteArray panorama = HostilePictures::png(QSize(13000, 1000), {0, 8}, stripes(13000, 1));
    QTest::addRow("PNG over 48 MB into a box higher than it")
        << panorama << QSize(160, 1200) << stretchedByTheScreens(qtAlone(panorama), QSize(160, 1200)) << 1;
    const QByteArray tower = HostilePictures::png(QSize(1000, 13000), {0, 8}, stripes(1000, 1));
    QTest::addRow("PNG over 48 MB into a box wider than it")
        << tower << QSize(1200, 160) << stretchedByTheScreens(qtAlone(tower), QSize(1200, 160)) << 1;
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
    const QImage a = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                             qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    QCOMPARE_LE(most, tolerance);
}

// The decoder process gives room for the picture in the program's memory once, and only
// for the picture it hands over: what a decoding holds on the way is its own.
void TestPictureDecoding::canvasOnlyForThePictureGiven_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("box"); // none: the picture's own size
    const QByteArray png = pngOfNoise(QSize(300, 200), {6, 8});
    const QByteArray bmp =
        HostilePictures::bmp(QSize(300, 200), {8, false, 40, 0, {}, {qRgb(1, 2, 3)}}, noise(300));
    const QByteArray jpeg = encoded(smoothPicture(QSize(640, 480)), "jpeg");
    QTest::addRow("PNG") << png << QSize();
    QTest::addRow("PNG in a box") << png << QSize(97, 61);
    QTest::addRow("PNG in a box wider than it") << png << QSize(400, 100);
    QTest::addRow("PNG larger than 48 MB")
        << HostilePictures::png(QSize(4096, 3073), {3, 8, false, pngPalette(256)}, stripes(4096, 1))
        << QSize();
    QTest::addRow("interlaced PNG in a box") << pngOfNoise(QSize(300, 200), {2, 8, true}) << QSize(97, 61);
    QTest::addRow("BMP") << bmp << QSize();
    QTest::addRow("BMP in a box") << bmp << QSize(97, 61);
    QTest::addRow("JPEG") << jpeg << QSize();
    QTest::addRow("JPEG in a box") << jpeg << QSize(97, 61);
    QTest::addRow("JPEG held turned") << HostilePictures::jpegHeld(jpeg, 6) << QSize();
    QTest::addRow("GIF in a box") << gifOf(fewColours(QSize(200, 150))) << QSize(97, 61);
    QTest::addRow("icon in a box") << HostilePictures::icon({{png, 0, 0}}) << QSize(97, 61);
}

void TestPictureDecoding::canvasOnlyForThePictureGiven() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, box);
    QList<Asked> asked;
    const QImage got =
        PictureDecoding::decode(file, Ask{box, Qt::white, box.isValid()}, canvas(&asked)).image;
    QVERIFY(!got.isNull());
    QVERIFY(PictureDecoding::isTransportFormat(got.format()));
    if (box.isValid()) QCOMPARE(got.size(), box);
    QCOMPARE_LE(asked.size(), 1);
    if (asked.isEmpty()) return;
    QCOMPARE(asked.first().size, got.size());
    QCOMPARE(asked.first().format, got.format());
}

// Every picture Qt's own reader reads shows, however many pixels it has: one read row by
// row that is larger than 48 MB shows in a box, and at its own size at a half, a quarter
// or an eighth (or less: the largest the screens show), as the whole picture scaled. One
// decoded whole is weighed as its decoder holds it (a PNG of 16 bits a channel at 8 where
// it is read row by row, at 16 where it is interlaced): within 48 MB it shows as one
// read row by row does; beyond, it gives none, and says how large it is.
void TestPictureDecoding::largePictures_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("box");  // none: the picture's own size
    QTest::addColumn<QSize>("size"); // 0 x 0: no picture, too large at `found`
    QTest::addColumn<QImage::Format>("format");
    // What shows; when none is given, the whole picture as Qt reads it, as it travels,
    // scaled to the size that shows.
    QTest::addColumn<QImage>("shows");
    QTest::addColumn<QSize>("found");
    const auto row = [](const char* name, const QByteArray& file, const QSize& box, const QSize& size,
                        QImage::Format format, const QImage& shows = {}) {
        QTest::addRow("%s", name) << file << box << size << format << shows << QSize();
    };
    const auto none = [](const char* name, const QByteArray& file, const QSize& box, const QSize& found) {
        QTest::addRow("%s", name) << file << box << QSize(0, 0) << QImage::Format_Invalid << QImage()
                                  << found;
    };
    const auto rgb32 = QImage::Format_RGB32;
    const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
    const QSize own;
    const auto black = [](const QSize& size) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::black);
        return img;
    };
    row("16 bits: 2600 x 2600", sixteenBitPng(2600, false), own, QSize(2600, 2600), rgb32);
    row("16 bits, see-through: 600 x 600", sixteenBitPng(600, true), own, QSize(600, 600), premultiplied);
    row("16 bits: 3600 x 3600 is over at 8, shown at a half", sixteenBitPng(3600, false), own,
        QSize(1800, 1800), rgb32);
    row("16 bits, see-through: 3600 x 3600 in a box", sixteenBitPng(3600, true), QSize(160, 160),
        QSize(160, 160), premultiplied);
    row("see-through: 4000 x 3500 is over, shown at a half",
        HostilePictures::png(QSize(4000, 3500), {6, 8}, stripes(16000, 4)), own, QSize(2000, 1750),
        premultiplied);
    row("16 bits: 3600 x 3600 in a small box", sixteenBitPng(3600, false), QSize(100, 100), QSize(100, 100),
        rgb32);
    none("a box of 3600 x 3600", encoded(picture(QSize(16, 16)), "png"), QSize(3600, 3600),
         QSize(3600, 3600));

    // A palette picture as a drawing program saves it, a few hundred KB, and scanners' pages.
    using HostilePictures::png;
    const QByteArray drawing = png(QSize(4096, 3073), {3, 8, false, pngPalette(256)}, stripes(4096, 1));
    row("palette: 4096 x 3073 in a box", drawing, QSize(160, 160), QSize(160, 160), rgb32);
    row("palette: 4096 x 3073, shown at a half", drawing, own, QSize(2048, 1536), rgb32);
    const QByteArray scan = png(QSize(6000, 4000), {2, 8}, stripes(18000, 3));
    row("24 megapixels in a box", scan, QSize(160, 160), QSize(160, 160), rgb32);
    row("24 megapixels, shown at a quarter", scan, own, QSize(1500, 1000), rgb32);
    const QByteArray large = png(QSize(8000, 6000), {2, 8}, stripes(24000, 3));
    row("48 megapixels in a box", large, QSize(160, 160), QSize(160, 160), rgb32);
    row("48 megapixels, shown at a quarter", large, own, QSize(2000, 1500), rgb32);
    // However many rows and pixels: 216 MB of rows, 33 megapixels of 1 bit each.
    row("72 megapixels in a box", HostilePictures::pngInflatingTo(QSize(9000, 8000), 0), QSize(160, 160),
        QSize(160, 160), rgb32, black(QSize(160, 160)));
    const QSize bits(8193, 4096);
    const QByteArray page = png(bits, {0, 1}, stripes(1025, 1));
    row("33 megapixels of 1 bit in a box", page, QSize(160, 160), QSize(160, 160), rgb32);
    row("33 megapixels of 1 bit, shown at a quarter", page, own, QSize(2048, 1024), rgb32);

    // Decoded whole: interlaced, 16 bits a channel held at 8 bytes a pixel.
    const auto interlaced16 = [](int side) {
        return png(QSize(side, side), {2, 16, true}, stripes(side * 6, 6));
    };
    row("interlaced, 16 bits: 2400 x 2400", interlaced16(2400), own, QSize(2400, 2400), rgb32);
    none("interlaced, 16 bits: 2600 x 2600 is over as it is decoded", interlaced16(2600), QSize(160, 160),
         QSize(2600, 2600));
    // A bitmap coded in runs at the byte a pixel its decoder holds: it shows, all of it its
    // first colour, black, where Qt alone leaves what its memory held.
    const QByteArray runs = HostilePictures::bmpRunLength(5000, 5000);
    row("bitmap in runs: 5000 x 5000 in a box", runs, QSize(160, 160), QSize(160, 160), rgb32,
        black(QSize(160, 160)));
    row("bitmap in runs: 5000 x 5000, shown at a quarter", runs, own, QSize(1250, 1250), rgb32,
        black(QSize(1250, 1250)));
    none("bitmap in runs: 8000 x 8000 is over as it is decoded", HostilePictures::bmpRunLength(8000, 8000),
         own, QSize(8000, 8000));
    none("a GIF on a screen of 5000 x 5000", HostilePictures::gifOnScreen(5000, 5000), QSize(160, 160),
         QSize(5000, 5000));

    // A photo whose header says 8000 x 8000: at the half that covers the box, still 64 MB.
    const QByteArray jpeg = photoClaiming(QSize(8000, 8000));
    none("JPEG over at the half that covers the box", jpeg, QSize(3000, 3000), QSize(8000, 8000));
    row("JPEG at the eighth that covers the box", jpeg, QSize(1000, 1000), QSize(1000, 1000), rgb32);
    // Held turned, the photo shows 1750 x 14000: an eighth of that covers a tall box; an
    // eighth of it as stored would not, and the whole is over 48 MB.
    row("JPEG held turned, at the eighth of the size it shows at",
        HostilePictures::jpegHeld(photoClaiming(QSize(14000, 1750)), 6), QSize(200, 1750), QSize(200, 1750),
        rgb32);
    // Its eighth is more than the screens show: shrunk from that to a sixteenth.
    row("JPEG of 20000 x 20000, shown at a sixteenth", photoClaiming(QSize(20000, 20000)), own,
        QSize(1250, 1250), rgb32);
}

void TestPictureDecoding::largePictures() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, box);
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    QFETCH(QImage, shows);
    QFETCH(QSize, found);
    const PictureDecoding::Decoded decoded =
        PictureDecoding::decode(file, Ask{box, Qt::white, box.isValid()}, {});
    const QImage& got = decoded.image;
    QCOMPARE(got.size(), size);
    QCOMPARE(got.format(), format);
    if (got.isNull()) {
        QCOMPARE(decoded.why.status, DecodeProtocol::Status::TooLarge);
        QCOMPARE(decoded.why.found, found);
        return;
    }
    if (file.startsWith("\xFF\xD8")) return;
    if (shows.isNull()) {
        const QImage whole = qtTravelling(file);
        shows = got.size() == whole.size() ? whole : stretchedByTheScreens(whole, size);
    }
    const QString differs = difference(got, shows);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// A photo taken upright shows upright, at its own size and in a box, however the camera
// was held: its top red with a blue corner at the left, its bottom green.
void TestPictureDecoding::photosShowUpright_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("box"); // none: the picture's own size
    QImage upright(QSize(60, 80), QImage::Format_RGB32);
    upright.fill(qRgb(0, 160, 0));
    QPainter p(&upright);
    p.fillRect(0, 0, 60, 40, qRgb(200, 0, 0));
    p.fillRect(0, 0, 20, 20, qRgb(0, 0, 200));
    p.end();
    // The photo as the camera stores it, and how its notes say to turn it to show it.
    const struct {
        const char* held;
        int orientation;
        qreal stored; // degrees clockwise from upright
    } held[] = {{"upright", 1, 0}, {"turned right", 6, -90}, {"turned left", 8, 90}, {"upside down", 3, 180}};
    for (const auto& h : held) {
        const QByteArray file = HostilePictures::jpegHeld(
            encoded(upright.transformed(QTransform().rotate(h.stored)), "jpeg"), h.orientation);
        QTest::addRow("%s", h.held) << file << QSize();
        QTest::addRow("%s, in a box", h.held) << file << QSize(30, 40);
    }
}

void TestPictureDecoding::photosShowUpright() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, box);
    const QImage got = PictureDecoding::decode(file, Ask{box, Qt::white, box.isValid()}, canvas()).image;
    const QSize shown = box.isValid() ? box : QSize(60, 80);
    QCOMPARE(got.size(), shown);
    const auto near = [&got, &shown](qreal x, qreal y, QRgb expected) {
        const QRgb c = got.pixel(int(x * shown.width()), int(y * shown.height()));
        return qAbs(qRed(c) - qRed(expected)) <= 24 && qAbs(qGreen(c) - qGreen(expected)) <= 24 &&
               qAbs(qBlue(c) - qBlue(expected)) <= 24;
    };
    QVERIFY(near(0.1, 0.1, qRgb(0, 0, 200)));
    QVERIFY(near(0.8, 0.1, qRgb(200, 0, 0)));
    QVERIFY(near(0.1, 0.9, qRgb(0, 160, 0)));
    QVERIFY(near(0.8, 0.9, qRgb(0, 160, 0)));
}

// A file cut short gives no picture in a box either, never a half-drawn one stretched.
void TestPictureDecoding::cutShortInABoxGivesNone_data() {
    QTest::addColumn<QByteArray>("file");
    const QImage img = picture(QSize(120, 90));
    QTest::addRow("JPEG") << encoded(img, "jpeg");
    QTest::addRow("progressive JPEG") << encoded(img, "jpeg", true);
    QTest::addRow("PNG") << encoded(img, "png");
    QTest::addRow("PNG, palette") << pngOfNoise(QSize(120, 90), {3, 4, false, pngPalette(16)});
    QTest::addRow("PNG, interlaced") << pngOfNoise(QSize(120, 90), {2, 8, true});
    QTest::addRow("BMP") << encoded(img, "bmp");
    QTest::addRow("BMP, 4 bits") << HostilePictures::bmp(QSize(120, 90),
                                                         {4, false, 40, 0, {}, {qRgb(9, 9, 9)}}, noise(60));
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

// A premultiplied picture travels as opaque (RGB32) only when no pixel of it lets anything
// through, wherever the one that does lies; its pixels stay what they were either way.
void TestPictureDecoding::handedOverOpaqueOnlyWhenEveryPixelIs_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("seeThrough"); // (-1, -1): none
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("opaque");
    const QPoint none(-1, -1);
    QTest::addRow("all opaque") << QSize(37, 5) << none << 255 << true;
    QTest::addRow("one pixel wide") << QSize(1, 9) << none << 255 << true;
    QTest::addRow("first pixel clear") << QSize(37, 5) << QPoint(0, 0) << 0 << false;
    QTest::addRow("last pixel nearly opaque") << QSize(37, 5) << QPoint(36, 4) << 254 << false;
    QTest::addRow("past the last whole 16 of a row") << QSize(37, 5) << QPoint(33, 2) << 128 << false;
    QTest::addRow("one pixel wide, last row") << QSize(1, 9) << QPoint(0, 8) << 1 << false;
}

void TestPictureDecoding::handedOverOpaqueOnlyWhenEveryPixelIs() {
    QFETCH(QSize, size);
    QFETCH(QPoint, seeThrough);
    QFETCH(int, alpha);
    QFETCH(bool, opaque);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 6, y * 20, 90));
    if (seeThrough.x() >= 0) img.setPixel(seeThrough, qPremultiply(qRgba(200, 100, 50, alpha)));
    const QImage handed = PictureDecoding::handedOver(img);
    QCOMPARE(handed.format(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(handed.convertToFormat(QImage::Format_ARGB32), img.convertToFormat(QImage::Format_ARGB32));
}

// A file of another kind under a picture's name gives no picture and says what it is, told
// by its first bytes, at its own size as over a box. One whose bytes tell nothing, or that
// starts as a kind the decoder reads but is broken, is unreadable.
void TestPictureDecoding::otherKindsToldByTheirFirstBytes_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<FileKind>("kind"); // Unknown: unreadable
    const auto row = [](const char* name, const QByteArray& file, FileKind kind) {
        QTest::addRow("%s", name) << file << kind;
    };
    row("WebP", webp(), FileKind::WebP);
    row("HEIC, as phones take them", isoMedia("heicmif1heic"), FileKind::Heic);
    row("HEIC under the general brand", isoMedia("mif1mif1heic"), FileKind::Heic);
    row("AVIF", isoMedia("avifavifmif1miaf"), FileKind::Avif);
    row("AVIF under the general brand", isoMedia("mif1mif1miafavif"), FileKind::Avif);
    row("a video", isoMedia("isomisomiso2avc1mp41"), FileKind::Unknown);
    row("TIFF, Intel's order", QByteArray("II*\0\x08\0\0\0", 8) + QByteArray(32, 0), FileKind::Tiff);
    row("TIFF, Motorola's order", QByteArray("MM\0*\0\0\0\x08", 8) + QByteArray(32, 0), FileKind::Tiff);
    row("BigTIFF", QByteArray("II+\0\x08\0\0\0", 8) + QByteArray(32, 0), FileKind::Tiff);
    row("Photoshop", QByteArray("8BPS\0\x01", 6) + QByteArray(20, 0), FileKind::Psd);
    row("JPEG 2000",
        QByteArray("\0\0\0\x0CjP  \r\n\x87\n\0\0\0\x14"
                   "ftypjp2 ",
                   24),
        FileKind::Jpeg2000);
    row("JPEG 2000 codestream", QByteArray("\xFF\x4F\xFF\x51\0\x2F", 6) + QByteArray(40, 0),
        FileKind::Jpeg2000);
    row("JPEG XL", QByteArray("\xFF\x0A\xFA\x7F", 4) + QByteArray(40, 1), FileKind::JpegXl);
    row("JPEG XL in its container", QByteArray("\0\0\0\x0CJXL \r\n\x87\n", 12) + QByteArray(40, 0),
        FileKind::JpegXl);
    row("EMF", emfHeader(), FileKind::Emf);
    row("PDF", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n", FileKind::Pdf);
    row("SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"/>", FileKind::Svg);
    row("SVG after its declaration, a comment and its document type",
        "<?xml version=\"1.0\"?>\n<!-- drawn -->\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\r\n  <svg>",
        FileKind::Svg);
    row("SVG whose document type holds entities of its own",
        "<?xml version=\"1.0\"?><!DOCTYPE x [ <!ENTITY a \"b\"> ]><svg:svg>", FileKind::Svg);
    row("SVG after UTF-8's byte order mark", "\xEF\xBB\xBF<svg>", FileKind::Svg);
    row("a web page with a drawing in it",
        "<!DOCTYPE html>\n<html><body><svg width=\"4\"></svg></body></html>", FileKind::Text);
    row("text in a code page", "Kat\tHond\r\nM\xE9got\r\n\x1A", FileKind::Text);
    row("text in UTF-16", QByteArray("\xFF\xFEK\0a\0t\0", 8), FileKind::Text);
    row("an empty file", QByteArray(), FileKind::Empty);
    row("bytes of no kind", QByteArray("\x01\x02\x03\x04\0\x05", 6), FileKind::Unknown);
    row("gzip", QByteArray("\x1F\x8B\x08\0\0\0\0\0", 8), FileKind::Unknown);
    row("a PNG broken after its signature", QByteArray("\x89PNG\r\n\x1A\nnot a chunk"), FileKind::Unknown);
    row("text that starts as a bitmap does", "BMW, Audi\r\n", FileKind::Unknown);
}

void TestPictureDecoding::otherKindsToldByTheirFirstBytes() {
    QFETCH(QByteArray, file);
    QFETCH(FileKind, kind);
    for (const Ask& ask : {Ask{}, Ask{QSize(61, 47), Qt::white, true}}) {
        const PictureDecoding::Decoded got = PictureDecoding::decode(file, ask, canvas());
        QVERIFY(got.image.isNull());
        QCOMPARE(got.why.status, kind == FileKind::Unknown ? Status::Unreadable : Status::OtherKind);
        QCOMPARE(got.why.kind, kind);
    }
}

// The decoder answers a picture or an animation's frame that it does not give with why,
// and the program's log says it in a sentence that names the file.
void TestPictureDecoding::answersSayWhy_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("asked"); // DecodeProtocol::Kind
    QTest::addColumn<QSize>("box"); // none: the picture's own size
    QTest::addColumn<QString>("logged");
    const auto row = [](const char* name, const QByteArray& file, DecodeProtocol::Kind asked,
                        const QSize& box, const char* why) {
        QTest::addRow("%s", name) << file << int(asked) << box
                                  << QStringLiteral("Afbeeldingen/Kat.bmp %1").arg(why);
    };
    using DecodeProtocol::Kind;
    row("a WebP", webp(), Kind::Picture, {}, "is a WebP picture, a kind the program does not show");
    row("a WebP in a box", webp(), Kind::Picture, QSize(61, 47),
        "is a WebP picture, a kind the program does not show");
    row("a WebP as an animation", webp(), Kind::Frame, {},
        "is a WebP picture, a kind the program does not show");
    row("a phone's photo", isoMedia("heicmif1heic"), Kind::Picture, {},
        "is a HEIC picture, a kind the program does not show");
    row("text", "Kat\r\nHond\r\n", Kind::Picture, {}, "is text, not a picture");
    row("a PDF as an animation", "%PDF-1.4\n", Kind::Frame, {}, "is a PDF document, not a picture");
    row("an empty file", {}, Kind::Picture, {}, "is empty");
    const QByteArray png = encoded(picture(QSize(40, 30)), "png");
    row("a PNG cut short", png.left(png.size() / 2), Kind::Picture, QSize(20, 20),
        "is damaged or cut short, or no picture the program knows");
    const QByteArray gif = gifOf(fewColours(QSize(40, 30)));
    row("a GIF cut short before its frame, as an animation", gif.left(20), Kind::Frame, {},
        "is damaged or cut short, or no animation the program knows");
    const QByteArray screen = HostilePictures::gifOnScreen(5000, 5000);
    row("a GIF on a screen of 5000 x 5000", screen, Kind::Picture, QSize(160, 160),
        "is 5000 x 5000 pixels, more than any picture may be");
    row("a GIF on a screen of 5000 x 5000, as an animation", screen, Kind::Frame, {},
        "is 5000 x 5000 pixels, more than any picture may be");
    row("an interlaced PNG over 48 MB as it is decoded",
        HostilePictures::png(QSize(2600, 2600), {2, 16, true}, stripes(2600 * 6, 6)), Kind::Picture, {},
        "is 2600 x 2600 pixels, more than any picture may be");
}

void TestPictureDecoding::answersSayWhy() {
    QFETCH(QByteArray, file);
    QFETCH(int, asked);
    QFETCH(QSize, box);
    QFETCH(QString, logged);
    const auto kind = DecodeProtocol::Kind(asked);
    const DecodeProtocol::Message a = answered(file, kind, box);
    QCOMPARE(a.kind, DecodeProtocol::Kind::Answer);
    QCOMPARE(a.id, std::uint64_t(7));
    QCOMPARE(a.bytes, std::uint64_t(0));
    QCOMPARE(DecodeRefusal::sentence(QStringLiteral("Afbeeldingen/Kat.bmp"), kind, a), logged);
}

// Whatever a decoder answers, the log says what it can of it in one sentence, and nothing
// of an answer with a result.
void TestPictureDecoding::refusalSentences_data() {
    QTest::addColumn<int>("asked"); // DecodeProtocol::Kind
    QTest::addColumn<uint>("code");
    QTest::addColumn<uint>("what");
    QTest::addColumn<QSize>("found");
    QTest::addColumn<QString>("logged"); // after "Geluiden/Kat.wav "; none: nothing
    using DecodeProtocol::Kind;
    const auto row = [](const char* name, Kind asked, Status code, uint what, const QSize& found,
                        const char* why) {
        QTest::addRow("%s", name) << int(asked) << uint(code) << what << found << QString::fromUtf8(why);
    };
    row("decoded", Kind::Picture, Status::Decoded, 0, QSize(20, 20), "");
    row("a picture damaged", Kind::Picture, Status::Unreadable, 0, {},
        "is damaged or cut short, or no picture the program knows");
    row("a sound damaged", Kind::Wave, Status::Unreadable, 0, {},
        "is damaged or cut short, or no sound the program knows");
    row("an SVG", Kind::Picture, Status::OtherKind, uint(FileKind::Svg), {},
        "is an SVG drawing, a kind the program does not show");
    row("a JPEG XL", Kind::Frame, Status::OtherKind, uint(FileKind::JpegXl), {},
        "is a JPEG XL picture, a kind the program does not show");
    row("an EMF", Kind::Picture, Status::OtherKind, uint(FileKind::Emf), {},
        "is an EMF drawing, a kind the program does not show");
    row("a WebP asked as a sound", Kind::Wave, Status::OtherKind, uint(FileKind::WebP), {},
        "is a WebP picture, not a sound");
    row("text asked as a sound", Kind::Wave, Status::OtherKind, uint(FileKind::Text), {},
        "is text, not a sound");
    row("an empty sound", Kind::Wave, Status::OtherKind, uint(FileKind::Empty), {}, "is empty");
    row("another kind, not told which", Kind::Picture, Status::OtherKind, uint(FileKind::Unknown), {},
        "is of a kind the program does not show");
    row("a kind no program knows", Kind::Wave, Status::OtherKind, 999, {},
        "is of a kind the program does not play");
    row("too large", Kind::Picture, Status::TooLarge, 0, QSize(9000, 9000),
        "is 9000 x 9000 pixels, more than any picture may be");
    row("too large, no size told", Kind::Frame, Status::TooLarge, 0, QSize(-1, 70000),
        "is larger than any picture may be");
    row("a sound too long", Kind::Wave, Status::TooLarge, 0, {}, "is longer than any sound may be");
    row("a reason no program gives", Kind::Picture, Status(77), 0, {}, "could not be decoded");
}

void TestPictureDecoding::refusalSentences() {
    QFETCH(int, asked);
    QFETCH(uint, code);
    QFETCH(uint, what);
    QFETCH(QSize, found);
    QFETCH(QString, logged);
    DecodeProtocol::Message a;
    a.kind = DecodeProtocol::Kind::Answer;
    a.code = code;
    a.what = what;
    a.width = found.width();
    a.height = found.height();
    const QString path = QStringLiteral("Geluiden/Kat.wav");
    QCOMPARE(DecodeRefusal::sentence(path, DecodeProtocol::Kind(asked), a),
             logged.isEmpty() ? QString() : path + QLatin1Char(' ') + logged);
}

OVANTA_TEST_MAIN(TestPictureDecoding)
#include "test_picture_decoding.moc"

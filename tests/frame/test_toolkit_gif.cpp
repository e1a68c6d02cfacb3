#include "Drawing.h"
#include "Formats.h"
#include "HostilePictures.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/toolkit/VbGif.h"
#include "platform/Platform.h"

#include <QFile>
#include <QTest>

// The screens' animated GIF: the content's animations play, and a file made to keep the
// decoder busy or to fill the memory shows nothing, before a frame of it is decoded.
class TestToolkitGif : public QObject {
    Q_OBJECT
private slots:
    void playsOrRefuses_data();
    void playsOrRefuses();
    void filesLargerThanAnyAnimationAreNotRead();
    void refusedFileAfterAPlayingOne();
};

namespace {
// Frames of pixels strewn over the colours of a few, each frame its own.
QList<QImage> noisyFrames(const QSize& size, int count) {
    const QRgb colours[] = {qRgb(200, 30, 30), qRgb(20, 40, 220), qRgb(250, 250, 250),
                            qRgb(0, 0, 0),     qRgb(30, 160, 40), qRgb(240, 200, 0)};
    quint32 state = 11;
    QList<QImage> frames;
    for (int k = 0; k < count; ++k) {
        QImage img(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                img.setPixel(x, y, colours[(state >> 16) % 6]);
            }
        frames << img;
    }
    return frames;
}
} // namespace

void TestToolkitGif::playsOrRefuses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size"); // empty: nothing shows
    using HostilePictures::gif;
    using HostilePictures::onePixelFrames;
    QTest::addRow("the sample tool's animation") << Gif::animated(Drawing::gifFrames(1), 12) << QSize(80, 60);
    QTest::addRow("a pixel on a full HD screen")
        << HostilePictures::gifOnScreen(1920, 1080) << QSize(1920, 1080);
    QTest::addRow("a pixel on a 5000 x 5000 screen") << HostilePictures::gifOnScreen(5000, 5000) << QSize();
    QTest::addRow("a pixel on a 65535 x 40 screen") << HostilePictures::gifOnScreen(65535, 40) << QSize();
    // The decoder paints into a picture as large as the frame's far corner.
    QTest::addRow("a second frame far beyond a small screen")
        << gif(QSize(100, 100), {QRect(0, 0, 1, 1), QRect(3000, 3000, 1, 1)}) << QSize();
    QTest::addRow("a screen of nothing, its frame far out")
        << gif(QSize(0, 0), {QRect(3000, 3000, 1, 1)}) << QSize();
    QTest::addRow("2048 frames") << gif(QSize(1000, 1), onePixelFrames(2048)) << QSize(1000, 1);
    QTest::addRow("2049 frames") << gif(QSize(1000, 1), onePixelFrames(2049)) << QSize();
    // Every frame costs its whole screen: 30 full HD ones are 62 million pixels a pass, 33
    // are more than 64 million.
    QTest::addRow("30 frames on a full HD screen")
        << gif(QSize(1920, 1080), onePixelFrames(30)) << QSize(1920, 1080);
    QTest::addRow("33 frames on a full HD screen") << gif(QSize(1920, 1080), onePixelFrames(33)) << QSize();
    QTest::addRow("a block no decoder knows")
        << HostilePictures::gifOnScreen(20, 10).insert(19, char(0x99)) << QSize();
    QTest::addRow("not a GIF") << QByteArray("Kat\r\nHond\r\n") << QSize();
    // Frames coded in more than their pixels can need: the decoder would paint thousands
    // of pixels beyond each frame for every code, for seconds a frame.
    using HostilePictures::gifOfLongCodes;
    QTest::addRow("a 1 x 1 frame coded in 2 KB")
        << gifOfLongCodes(QSize(1, 1), QRect(0, 0, 1, 1), 1, 2048) << QSize();
    QTest::addRow("64 x 64 frames whose codes paint a million pixels each")
        << gifOfLongCodes(QSize(64, 64), QRect(0, 0, 64, 64), 3, 2048) << QSize();
    // What a coder writes plays: a frame of many colours fills the code table again and
    // again, its codes growing to their widest.
    QTest::addRow("a noisy animation") << Gif::animated(noisyFrames(QSize(120, 90), 3), 12) << QSize(120, 90);
    // The decoder stops at a byte where no block starts; what came before plays.
    QTest::addRow("a stray byte after the second frame")
        << gif(QSize(20, 10), onePixelFrames(2)).insert(19 + 2 * 15, '\x00') << QSize(20, 10);
}

void TestToolkitGif::playsOrRefuses() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    TestProgram t;
    t.writeFile("Afbeeldingen/Ani Gif/Ani 01.GIF", bytes);
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setHeld(true);
    gif.setFile(t.path("Afbeeldingen/Ani Gif/Ani 01.GIF"));
    QCOMPARE(gif.pictureSize(), size);
    QCOMPARE(gif.pixmap().isNull(), size.isEmpty());
    if (size.isEmpty()) {
        QVERIFY(!gif.isPlaying());
        gif.setHeld(false);
        QVERIFY(!gif.isPlaying());
        return;
    }
    gif.setHeld(false);
    QVERIFY(gif.isPlaying());
    // Every frame of a pass decodes, each to the screen's size.
    gif.setHeld(true);
    for (int frame = 1;; ++frame) {
        const std::optional<DecoderProcess::Frame> f =
            Platform::decoder().frame(t.path("Afbeeldingen/Ani Gif/Ani 01.GIF"), frame);
        if (!f) break;
        QCOMPARE(f->image.size(), size);
        if (f->last) break;
    }
}

// A file larger than any animation is not read at all, whatever it holds after its end.
void TestToolkitGif::filesLargerThanAnyAnimationAreNotRead() {
    TestProgram t;
    const QString name = QStringLiteral("Afbeeldingen/Ani Gif/Ani 02.GIF");
    t.writeFile(name, Gif::animated(Drawing::gifFrames(2), 12));
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setFile(t.path(name));
    QCOMPARE(gif.pictureSize(), QSize(80, 60));
    QFile f(t.path(name));
    QVERIFY(f.resize(9 * 1024 * 1024)); // a hole: nothing is written
    gif.setFile(t.path(name));
    QVERIFY(gif.pictureSize().isEmpty());
}

// The screen moves on from a playing animation to a refused one: nothing plays any more,
// and letting it run starts nothing.
void TestToolkitGif::refusedFileAfterAPlayingOne() {
    TestProgram t;
    t.writeFile("Afbeeldingen/Ani Gif/Ani 01.GIF", Gif::animated(Drawing::gifFrames(1), 12));
    t.writeFile("Afbeeldingen/Ani Gif/Ani 02.GIF", HostilePictures::gifOnScreen(5000, 5000));
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setFile(t.path("Afbeeldingen/Ani Gif/Ani 01.GIF"));
    QVERIFY(gif.isPlaying());
    gif.setFile(t.path("Afbeeldingen/Ani Gif/Ani 02.GIF"));
    QVERIFY(!gif.isPlaying());
    gif.setHeld(true);
    gif.setHeld(false);
    QVERIFY(!gif.isPlaying());
    QVERIFY(gif.pixmap().isNull());
}

OVANTA_TEST_MAIN(TestToolkitGif)
#include "test_toolkit_gif.moc"

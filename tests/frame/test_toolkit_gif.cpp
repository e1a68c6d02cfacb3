#include "Drawing.h"
#include "Formats.h"
#include "HostilePictures.h"
#include "PictureChecks.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/toolkit/VbGif.h"

#include <QFile>
#include <QTest>
#include <QTimer>

// The screens' animated GIF: it plays the content's animations frame after frame with
// their delays and passes, as Qt's reader gives the frames; the frames of a small one are
// kept; and a file that would keep the decoder at work for good shows nothing, or ends
// where it broke, while the next animation plays. The first frame may come later than
// the file is given: each test waits until the player tells whether it shows one.
class TestToolkitGif : public QObject {
    Q_OBJECT
private slots:
    void playsFrameAfterFrame();
    void passes_data();
    void passes();
    void delays_data();
    void delays();
    void keptFramesPlayWithoutTheDecoder();
    void largeAnimationsAreDecodedAgain();
    void playsOrShowsNothing_data();
    void playsOrShowsNothing();
    void animationsFarBeyondEveryBound_data();
    void animationsFarBeyondEveryBound();
    void muchDataAfterTheAnimationsEnd();
    void refusedFileAfterAPlayingOne();
};

namespace {
const QString kName = QStringLiteral("Afbeeldingen/Ani Gif/Ani 01.GIF");

// How a player took the file it was given.
enum class Start { Shows, ShowsNothing, NeverTold };

char* toString(Start s) {
    return qstrdup(s == Start::Shows ? "shows" : s == Start::ShowsNothing ? "shows nothing" : "never told");
}

// Gives the player the file and waits until it tells whether the file shows: its first
// frame shown (and the next one decoded ahead of its turn), or nothing.
Start start(VbGif& gif, const QString& path) {
    QSignalSpy started(&gif, &VbGif::started);
    gif.setFile(path);
    if (!QTest::qWaitFor([&] { return !started.isEmpty(); }, PictureChecks::kComingMs))
        return Start::NeverTold;
    if (!started.first().first().toBool()) return Start::ShowsNothing;
    return PictureChecks::picturesCame() ? Start::Shows : Start::NeverTold;
}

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

// `gif` with the passes it asks for: no loop extension (-1: it plays once), or one that
// asks `loops` more passes (0: for ever). Any such extension it had goes.
QByteArray withLoops(QByteArray gif, int loops) {
    const qsizetype had = gif.indexOf(QByteArray("\x21\xFF\x0BNETSCAPE2.0", 14));
    if (had >= 0) gif.remove(had, 19);
    if (loops < 0) return gif;
    const quint8 flags = quint8(gif[10]);
    const qsizetype at = 13 + (flags & 0x80 ? 3 * (qsizetype(2) << (flags & 7)) : 0);
    QByteArray extension("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    extension += char(loops & 0xFF);
    extension += char(loops >> 8);
    extension += char(0);
    return gif.insert(at, extension);
}

// An animation of `count` frames of its own colours, each shown `delay` hundredths of a
// second, for ever.
QByteArray coloured(int count, int delay) {
    QList<QImage> frames;
    for (int k = 0; k < count; ++k) {
        QImage img(12, 8, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(k * 360 / count, 200, 220));
        frames << img;
    }
    return Gif::animated(frames, delay);
}

// What a player showed, in order: each frame by its number as it came, and "|" for each
// played-through, looked at between any two events of the window thread (the player moves
// on only at its own timer). The pictures are kept as they were shown.
class Watch : public QObject {
public:
    explicit Watch(VbGif& gif) : m_gif(gif) {
        m_look.setInterval(0);
        connect(&m_look, &QTimer::timeout, this, [this] { note(); });
        connect(&gif, &VbGif::playedThrough, this, [this] {
            note();
            seen << QStringLiteral("|");
            ++passes;
        });
        m_look.start();
    }
    // What was seen up to the `n`th played-through.
    QString upToPass(int n) const {
        QStringList out;
        for (const QString& s : seen) {
            out << s;
            if (s == QLatin1String("|") && --n == 0) break;
        }
        return out.join(QLatin1Char(' '));
    }

    QStringList seen;
    QList<QImage> pictures;
    int passes = 0;

private:
    void note() {
        if (m_gif.currentFrame() == m_last) return;
        m_last = m_gif.currentFrame();
        seen << QString::number(m_last);
        pictures << m_gif.pixmap().toImage();
    }
    VbGif& m_gif;
    QTimer m_look;
    int m_last = -1;
};

// "0 1 ... n-1" for a pass of `n` frames.
QString pass(int n) {
    QStringList frames;
    for (int k = 0; k < n; ++k)
        frames << QString::number(k);
    return frames.join(QLatin1Char(' '));
}

// What a player shows of `n` frames (n > 1) in `passes` passes: the frames in order, and
// "|" as each pass ends, the next one's first frame just before it; `ended`: the last pass
// ended the animation.
QString played(int n, int passes, bool ended) {
    QStringList out;
    for (int p = 0; p < passes; ++p) {
        out << (p == 0 ? pass(n) : pass(n).mid(2));
        out << (p < passes - 1 || !ended ? "0 |" : "|");
    }
    return out.join(QLatin1Char(' '));
}

// A played-through's deadline: a few passes of the slowest animation here, and more.
constexpr int kPassesMs = 30000;
} // namespace

// The sample tool's animation of six frames plays them one after another, each as Qt's
// reader gives it, round and round: each time it starts again it has played through.
void TestToolkitGif::playsFrameAfterFrame() {
    TestProgram t;
    const QByteArray bytes = Gif::animated(Drawing::gifFrames(1), 12);
    t.writeFile(kName, bytes);
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setHeld(true);
    QCOMPARE(start(gif, t.path(kName)), Start::Shows);
    QCOMPARE(gif.pictureSize(), QSize(80, 60));
    Watch watch(gif);
    gif.setHeld(false);
    QVERIFY(gif.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(watch.passes >= 2, kPassesMs);
    QCOMPARE(watch.upToPass(2), played(6, 2, false));
    QVERIFY(gif.isPlaying());
    PictureChecks::QtAloneFrames qt(bytes);
    QList<QImage> frames;
    for (QImage frame = qt.next(); !frame.isNull(); frame = qt.next())
        frames << frame;
    QCOMPARE(frames.size(), 6);
    for (int k = 0; k < 13; ++k) {
        const QString difference = PictureChecks::firstDifference(watch.pictures.at(k), frames.at(k % 6));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(k).arg(difference)));
    }
}

// The passes as Qt's movies play them: as many as the file's loop extension asks after
// the first, for ever when it asks none, and only the first without one. The player has
// played through each time it starts again and when it ends; ended, it stays on its last
// frame, and let run again it starts from the first.
void TestToolkitGif::passes_data() {
    QTest::addColumn<int>("loops"); // the loop extension's: -1 none, 0 for ever
    QTest::addColumn<int>("passes");
    QTest::addRow("no loop extension: once") << -1 << 1;
    QTest::addRow("two loops: three passes") << 2 << 3;
    QTest::addRow("for ever") << 0 << 0;
}

void TestToolkitGif::passes() {
    QFETCH(int, loops);
    QFETCH(int, passes);
    TestProgram t;
    t.writeFile(kName, withLoops(coloured(3, 2), loops));
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setHeld(true);
    QCOMPARE(start(gif, t.path(kName)), Start::Shows);
    Watch watch(gif);
    gif.setHeld(false);
    if (passes == 0) {
        // For ever: four passes and still playing.
        QTRY_VERIFY_WITH_TIMEOUT(watch.passes >= 4, kPassesMs);
        QCOMPARE(watch.upToPass(4), played(3, 4, false));
        QVERIFY(gif.isPlaying());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!gif.isPlaying(), kPassesMs);
    QCOMPARE(watch.seen.join(' '), played(3, passes, true));
    QCOMPARE(gif.currentFrame(), 2);
    QVERIFY(!gif.pixmap().isNull());
    // Held and let run again, it starts over: from its first frame, the passes once more
    // (a player that only went on from its last frame would play through at once).
    gif.setHeld(true);
    gif.setHeld(false);
    QVERIFY(gif.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(watch.passes == 2 * passes && !gif.isPlaying(), kPassesMs);
    QCOMPARE(watch.seen.join(' '), played(3, passes, true) + QLatin1Char(' ') + played(3, passes, true));
}

// Each frame stays for its delay: a look at the player at a time before the delay ends
// finds the first frame still, one after it the next. Which comes first is settled by the
// timers' order (a timer started no earlier and due earlier fires first), not by a clock:
// a look due before the frame's end is started before the player; one due after it,
// after the player. A frame that asks for less than two hundredths of a second is shown
// a tenth, as browsers show it: a file cannot make the screen race.
void TestToolkitGif::delays_data() {
    QTest::addColumn<int>("delay"); // hundredths of a second, as the file has it
    QTest::addColumn<int>("lookMs");
    QTest::addColumn<bool>("moved"); // on from the first frame by then
    QTest::addRow("12: the first frame at 60 ms") << 12 << 60 << false;
    QTest::addRow("12: moved on at 180 ms") << 12 << 180 << true;
    QTest::addRow("2: moved on at 60 ms") << 2 << 60 << true;
    QTest::addRow("1: shown 100 ms, the first frame at 60 ms") << 1 << 60 << false;
    QTest::addRow("1: shown 100 ms, moved on at 180 ms") << 1 << 180 << true;
    QTest::addRow("0: shown 100 ms, the first frame at 60 ms") << 0 << 60 << false;
    QTest::addRow("0: shown 100 ms, moved on at 180 ms") << 0 << 180 << true;
}

void TestToolkitGif::delays() {
    QFETCH(int, delay);
    QFETCH(int, lookMs);
    QFETCH(bool, moved);
    TestProgram t;
    t.writeFile(kName, coloured(10, delay));
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setHeld(true);
    QCOMPARE(start(gif, t.path(kName)), Start::Shows);
    int seen = -1;
    QTimer look;
    look.setSingleShot(true);
    look.setTimerType(Qt::PreciseTimer);
    connect(&look, &QTimer::timeout, &gif, [&] { seen = gif.currentFrame(); });
    if (!moved) look.start(lookMs);
    gif.setHeld(false);
    if (moved) look.start(lookMs);
    QTRY_VERIFY_WITH_TIMEOUT(seen >= 0, kPassesMs);
    QCOMPARE(seen > 0, moved);
    // The first frame does move on.
    QTRY_VERIFY_WITH_TIMEOUT(gif.currentFrame() > 0, kPassesMs);
}

// The frames of a small animation are kept as they are first decoded: its next passes
// ask nothing of the decoder. The file replaced on disk after the first pass, the kept
// frames still play, pass after pass, and no decoder failed on it.
void TestToolkitGif::keptFramesPlayWithoutTheDecoder() {
    TestProgram t;
    t.writeFile(kName, Gif::animated(Drawing::gifFrames(2), 2));
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setHeld(true);
    QCOMPARE(start(gif, t.path(kName)), Start::Shows);
    Watch watch(gif);
    connect(&gif, &VbGif::playedThrough, &gif, [&] {
        if (watch.passes == 1) t.writeFile(kName, "geen plaatje meer");
    });
    gif.setHeld(false);
    QTRY_VERIFY_WITH_TIMEOUT(watch.passes >= 3, kPassesMs);
    QCOMPARE(watch.upToPass(3), played(6, 3, false));
    QVERIFY(gif.isPlaying());
    for (int k = 6; k < 19; ++k)
        QVERIFY2(watch.pictures.at(k) == watch.pictures.at(k % 6), qPrintable(QString::number(k)));
    QVERIFY(PictureChecks::noDecoderFailedOn(t.path(kName)));
}

// An animation whose frames are each larger than all the player keeps is decoded again
// on each pass: the file replaced on disk after the first pass, the second ends where
// the file no longer gives its frame (a frame asked ahead before still shows), as a pass
// that played through.
void TestToolkitGif::largeAnimationsAreDecodedAgain() {
    TestProgram t;
    // Three frames of 36 MB.
    t.writeFile(kName,
                withLoops(HostilePictures::gif(QSize(3000, 3000), HostilePictures::onePixelFrames(3)), 0));
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setHeld(true);
    QCOMPARE(start(gif, t.path(kName)), Start::Shows);
    QCOMPARE(gif.pictureSize(), QSize(3000, 3000));
    Watch watch(gif);
    connect(&gif, &VbGif::playedThrough, &gif, [&] {
        if (watch.passes == 1) t.writeFile(kName, "geen plaatje meer");
    });
    gif.setHeld(false);
    QTRY_VERIFY_WITH_TIMEOUT(!gif.isPlaying(), kPassesMs);
    const QString seen = watch.seen.join(' ');
    QVERIFY2(seen.startsWith(played(3, 1, false) + ' ') && seen.endsWith(" |"), qPrintable(seen));
    QCOMPARE(watch.passes, 2);
    QVERIFY2(gif.currentFrame() < 2, qPrintable(seen));
}

// What the content's animations and odd ones give: each frame of a pass as Qt's reader
// gives it, on the animation's whole screen; or nothing at all, the control empty.
void TestToolkitGif::playsOrShowsNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("plays");
    using HostilePictures::gif;
    using HostilePictures::onePixelFrames;
    const QByteArray sample = Gif::animated(Drawing::gifFrames(1), 12);
    QTest::addRow("the sample tool's animation") << sample << true;
    QTest::addRow("a frame's control whose first block is of no length")
        << HostilePictures::gifWithZeroLengthFirstBlock(0xF9, sample) << true;
    QTest::addRow("an application's extension whose first block is of no length")
        << HostilePictures::gifWithZeroLengthFirstBlock(0xFF, sample) << true;
    QTest::addRow("a pixel on a full HD screen") << HostilePictures::gifOnScreen(1920, 1080) << true;
    QTest::addRow("a pixel on a 65535 x 40 screen") << HostilePictures::gifOnScreen(65535, 40) << true;
    // The decoder would paint into a picture of 100 MB: more than any picture may take.
    QTest::addRow("a pixel on a 5000 x 5000 screen") << HostilePictures::gifOnScreen(5000, 5000) << false;
    QTest::addRow("a second frame far beyond a small screen")
        << gif(QSize(100, 100), {QRect(0, 0, 1, 1), QRect(3000, 3000, 1, 1)}) << true;
    QTest::addRow("a screen of nothing, its frame far out")
        << gif(QSize(0, 0), {QRect(3000, 3000, 1, 1)}) << true;
    QTest::addRow("2049 frames") << gif(QSize(1000, 1), onePixelFrames(2049)) << true;
    QTest::addRow("33 frames on a full HD screen") << gif(QSize(1920, 1080), onePixelFrames(33)) << true;
    QTest::addRow("a block no decoder knows")
        << HostilePictures::gifOnScreen(20, 10).insert(19, char(0x99)) << false;
    QTest::addRow("not a GIF") << QByteArray("Kat\r\nHond\r\n") << false;
    // Frames coded in more than their pixels can need, within the decoder's time.
    using HostilePictures::gifOfLongCodes;
    QTest::addRow("a 1 x 1 frame coded in 2 KB")
        << gifOfLongCodes(QSize(1, 1), QRect(0, 0, 1, 1), 1, 2048) << true;
    QTest::addRow("64 x 64 frames whose codes paint a million pixels each")
        << gifOfLongCodes(QSize(64, 64), QRect(0, 0, 64, 64), 3, 2048) << true;
    // What a coder writes plays: a frame of many colours fills the code table again and
    // again, its codes growing to their widest.
    QTest::addRow("a noisy animation") << Gif::animated(noisyFrames(QSize(120, 90), 3), 12) << true;
    // The decoder stops at a byte where no block starts; what came before plays.
    QTest::addRow("a stray byte after the second frame")
        << gif(QSize(20, 10), onePixelFrames(2)).insert(19 + 2 * 15, '\x00') << true;
}

void TestToolkitGif::playsOrShowsNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plays);
    TestProgram t;
    t.writeFile(kName, bytes);
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setHeld(true);
    const Start started = start(gif, t.path(kName));
    if (!plays) {
        QCOMPARE(started, Start::ShowsNothing);
        QVERIFY(gif.pictureSize().isEmpty());
        QVERIFY(gif.pixmap().isNull());
        gif.setHeld(false);
        QVERIFY(!gif.isPlaying());
        return;
    }
    QCOMPARE(started, Start::Shows);
    PictureChecks::QtAloneFrames qt(bytes);
    const QImage first = qt.next();
    QVERIFY(!first.isNull());
    QCOMPARE(gif.pictureSize(), first.size());
    QString difference = PictureChecks::firstDifference(gif.pixmap().toImage(), first);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    gif.setHeld(false);
    QVERIFY(gif.isPlaying());
    gif.setHeld(true);
    // Every frame of a pass, as the player asks for them.
    bool last = false;
    for (int k = 1; !last; ++k) {
        const QImage expected = qt.next();
        const DecoderProcess::Frame f = PictureChecks::decodedFrame(t.path(kName), k);
        QVERIFY2(f.image.isNull() == expected.isNull(), qPrintable(QString::number(k)));
        if (f.image.isNull()) break;
        difference = PictureChecks::firstDifference(f.image, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(k).arg(difference)));
        last = f.last;
    }
    QVERIFY(qt.next().isNull());
}

// Animations that would keep the decoder at work for minutes on any machine (codes that
// each paint thousands of pixels, 24 MB of them): the decoder gives the frame its time
// and no more. A first frame that never comes leaves the control empty; a later one ends
// the animation on the frame before, as a pass that played through, so a screen moves on
// to its next animation, which plays.
void TestToolkitGif::animationsFarBeyondEveryBound_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("frames"); // how many play before the one that never comes
    constexpr qsizetype kCoded = 24 * 1024 * 1024;
    QTest::addRow("its first frame") << HostilePictures::gifOfLongCodes(QSize(16, 16), QRect(0, 0, 16, 16), 1,
                                                                        kCoded)
                                     << 0;
    QTest::addRow("its second frame")
        << HostilePictures::gifHidingLongCodes(0xF9, QSize(16, 16), kCoded, 1) << 1;
}

void TestToolkitGif::animationsFarBeyondEveryBound() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, frames);
    TestProgram t;
    const PictureChecks::SmallBounds small;
    const QString next = QStringLiteral("Afbeeldingen/Ani Gif/Ani 02.GIF");
    t.writeFile(next, Gif::animated(Drawing::gifFrames(2), 2));
    t.writeFile(kName, bytes);
    bytes.clear();
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    QSignalSpy through(&gif, &VbGif::playedThrough);
    gif.setHeld(true);
    if (frames == 0) {
        QCOMPARE(start(gif, t.path(kName)), Start::ShowsNothing);
        QCOMPARE(through.size(), 0);
        QVERIFY(gif.pictureSize().isEmpty());
        QVERIFY(gif.pixmap().isNull());
        gif.setHeld(false);
        QVERIFY(!gif.isPlaying());
    } else {
        QCOMPARE(start(gif, t.path(kName)), Start::Shows);
        QCOMPARE(gif.pictureSize(), QSize(16, 16));
        gif.setHeld(false);
        QTRY_VERIFY_WITH_TIMEOUT(!gif.isPlaying(), PictureChecks::kComingMs);
        QCOMPARE(through.size(), 1);
        QCOMPARE(gif.currentFrame(), frames - 1);
        QVERIFY(!gif.pixmap().isNull());
    }
    // Given again, it shows what it showed; and the next animation plays. (Given again, as
    // a screen does, should the decoder have been found at no work at all on a machine that
    // gave it no time.)
    gif.setHeld(true);
    const Start again = frames == 0 ? Start::ShowsNothing : Start::Shows;
    QTRY_COMPARE_WITH_TIMEOUT(start(gif, t.path(kName)), again, PictureChecks::kComingMs);
    QTRY_COMPARE_WITH_TIMEOUT(start(gif, t.path(next)), Start::Shows, PictureChecks::kComingMs);
    QCOMPARE(gif.pictureSize(), QSize(80, 60));
    gif.setHeld(false);
    QVERIFY(gif.isPlaying());
}

// Whatever follows an animation's end is no part of it, however much: with 64 MB after
// it (a hole in the file: nothing is written), it plays as it did.
void TestToolkitGif::muchDataAfterTheAnimationsEnd() {
    TestProgram t;
    const QString name = QStringLiteral("Afbeeldingen/Ani Gif/Ani 02.GIF");
    t.writeFile(name, Gif::animated(Drawing::gifFrames(2), 2));
    QFile f(t.path(name));
    QVERIFY(f.resize(64 * 1024 * 1024));
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    QSignalSpy through(&gif, &VbGif::playedThrough);
    QCOMPARE(start(gif, t.path(name)), Start::Shows);
    QCOMPARE(gif.pictureSize(), QSize(80, 60));
    QTRY_VERIFY_WITH_TIMEOUT(through.size() >= 1, kPassesMs);
    QVERIFY(gif.isPlaying());
}

// The screen moves on from a playing animation to a refused one: nothing plays any more,
// and letting it run starts nothing.
void TestToolkitGif::refusedFileAfterAPlayingOne() {
    TestProgram t;
    t.writeFile("Afbeeldingen/Ani Gif/Ani 01.GIF", Gif::animated(Drawing::gifFrames(1), 12));
    t.writeFile("Afbeeldingen/Ani Gif/Ani 02.GIF", HostilePictures::gifOnScreen(5000, 5000));
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    QCOMPARE(start(gif, t.path("Afbeeldingen/Ani Gif/Ani 01.GIF")), Start::Shows);
    QVERIFY(gif.isPlaying());
    QCOMPARE(start(gif, t.path("Afbeeldingen/Ani Gif/Ani 02.GIF")), Start::ShowsNothing);
    QVERIFY(!gif.isPlaying());
    gif.setHeld(true);
    gif.setHeld(false);
    QVERIFY(!gif.isPlaying());
    QVERIFY(gif.pixmap().isNull());
}

OVANTA_TEST_MAIN(TestToolkitGif)
#include "test_toolkit_gif.moc"

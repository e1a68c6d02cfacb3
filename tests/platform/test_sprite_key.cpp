// The sprite fields' colour key as the decoder applies it: which pixels are the key, the
// scaling with whole pixels that leaves no half-see-through fringe, and a sprite decoded
// from a file: the picture as it is at its own size (a large photo at the fraction the
// screens show), keyed at the box's size.
#include "HostilePictures.h"
#include "TestMain.h"
#include "platform/decode/SpriteKey.h"

#include <QTest>

using DecodeProtocol::Finish;
using HostilePictures::encoded;

class TestSpriteKey : public QObject {
    Q_OBJECT
private slots:
    void keyMatchesNearBlackOnly_data() {
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<bool>("key");
        QTest::addRow("black") << qRgb(0, 0, 0) << true;
        QTest::addRow("1,1,1") << qRgb(1, 1, 1) << true;
        QTest::addRow("1,0,1") << qRgb(1, 0, 1) << true;
        QTest::addRow("2,0,0") << qRgb(2, 0, 0) << false;
        QTest::addRow("0,0,2") << qRgb(0, 0, 2) << false;
        QTest::addRow("dark grey") << qRgb(20, 20, 20) << false;
        QTest::addRow("white") << qRgb(255, 255, 255) << false;
    }
    void keyMatchesNearBlackOnly() {
        QFETCH(QRgb, pixel);
        QFETCH(bool, key);
        QCOMPARE(SpriteKey::isKeyColour(pixel), key);
    }

    // Scaled with whole pixels, then keyed: every pixel is either fully see-through or
    // fully opaque, and a dark colour that is not the key stays.
    void keyedSpriteHasNoHalfTransparentFringe() {
        QImage pic(4, 4, QImage::Format_RGB32);
        pic.fill(qRgb(0, 0, 0));
        pic.setPixel(1, 1, qRgb(200, 30, 30));
        pic.setPixel(2, 2, qRgb(2, 2, 2));
        pic.setPixel(3, 0, qRgb(1, 1, 1));
        const QImage s = SpriteKey::keyed(pic, QSize(12, 12));
        QCOMPARE(s.size(), QSize(12, 12));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const QRgb src = pic.pixel(x / 3, y / 3);
                const QRgb got = s.pixel(x, y);
                if (SpriteKey::isKeyColour(src)) {
                    QCOMPARE(qAlpha(got), 0);
                } else {
                    QCOMPARE(qAlpha(got), 255);
                    QCOMPARE(got, src);
                }
            }
        QVERIFY(SpriteKey::keyed(QImage(), QSize(12, 12)).isNull());
        QVERIFY(SpriteKey::keyed(pic, QSize(0, 12)).isNull());
    }

    // A sprite that is not square: each axis is scaled by its own factor, and the key
    // still leaves no half-transparent pixel.
    void keyedSpriteWithWidthAndHeightApart_data() {
        QTest::addColumn<QSize>("size");
        QTest::addRow("wide 16 x 8") << QSize(16, 8);
        QTest::addRow("tall 4 x 12") << QSize(4, 12);
        QTest::addRow("GotIt's 74 x 55") << QSize(74, 55);
    }
    void keyedSpriteWithWidthAndHeightApart() {
        QFETCH(QSize, size);
        // Left half black (the key), right half a colour; top and bottom rows differ.
        QImage pic(4, 4, QImage::Format_RGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pic.setPixel(x, y, x < 2 ? qRgb(1, 0, 1) : (y < 2 ? qRgb(250, 200, 0) : qRgb(0, 90, 200)));
        const QImage s = SpriteKey::keyed(pic, size);
        QCOMPARE(s.size(), size);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const QRgb got = s.pixel(x, y);
                QVERIFY(qAlpha(got) == 0 || qAlpha(got) == 255);
                // Nearest neighbour: the left half of the box is the key, the right the colours.
                if (x < s.width() / 2 - 1) QCOMPARE(qAlpha(got), 0);
                if (x > s.width() / 2) QCOMPARE(qAlpha(got), 255);
            }
        const int right = s.width() - 1;
        QCOMPARE(s.pixel(right, 0), qRgb(250, 200, 0));
        QCOMPARE(s.pixel(right, s.height() - 1), qRgb(0, 90, 200));
    }

    // A sprite from a file is the picture as it is decoded at its own size, keyed at the
    // box: never the picture smoothly shrunk into the box first (which would blend the
    // key into the colours at its edges). A photo larger than the screens show is decoded
    // at the fraction they show, as at its own size.
    void spriteIsThePictureAtItsOwnSizeKeyed_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("box");
        QImage stripes(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < stripes.height(); ++y)
            for (int x = 0; x < stripes.width(); ++x)
                stripes.setPixel(x, y, x % 2 ? qRgb(0, 0, 0) : qRgb(240, 200, 10));
        QTest::addRow("stripes of key and colour, larger than the box")
            << encoded(stripes, "png") << QSize(74, 55);
        QTest::addRow("a photo larger than the screens show")
            << HostilePictures::photo(QSize(3000, 2000)) << QSize(100, 100);
    }
    void spriteIsThePictureAtItsOwnSizeKeyed() {
        QFETCH(QByteArray, file);
        QFETCH(QSize, box);
        const QImage own = PictureDecoding::decode(file, {}, {}).image;
        QVERIFY(!own.isNull());
        const QImage sprite = SpriteKey::decode(file, {box, Qt::transparent, true}, Finish::SpriteKey, {}).image;
        QCOMPARE(sprite.size(), box);
        QCOMPARE(sprite, SpriteKey::keyed(own, box));
        // The smooth picture for the box is another one.
        QVERIFY(sprite !=
                SpriteKey::keyed(PictureDecoding::decode(file, {box, Qt::transparent, true}, {}).image, box));
    }

    // A sprite is asked for a box; a finish this decoder does not know gives nothing
    // rather than something other than what was asked. Without a finish, the picture.
    void finishesAsked_data() {
        QTest::addColumn<bool>("box");
        QTest::addColumn<quint32>("finish");
        QTest::addColumn<QSize>("size"); // of what comes; 0 x 0: nothing
        QTest::addRow("a sprite for a box") << true << quint32(Finish::SpriteKey) << QSize(20, 10);
        QTest::addRow("a sprite without a box") << false << quint32(Finish::SpriteKey) << QSize(0, 0);
        QTest::addRow("an unknown finish") << true << quint32(7) << QSize(0, 0);
        QTest::addRow("none, for a box") << true << quint32(Finish::None) << QSize(20, 10);
        QTest::addRow("none, at its own size") << false << quint32(Finish::None) << QSize(8, 6);
    }
    void finishesAsked() {
        QFETCH(bool, box);
        QFETCH(quint32, finish);
        QFETCH(QSize, size);
        QImage pic(8, 6, QImage::Format_RGB32);
        pic.fill(qRgb(30, 90, 200));
        const QImage got =
            SpriteKey::decode(encoded(pic, "bmp"), {QSize(20, 10), Qt::transparent, box}, Finish(finish), {}).image;
        QCOMPARE(got.size(), size);
    }
};

OVANTA_TEST_MAIN(TestSpriteKey)
#include "test_sprite_key.moc"

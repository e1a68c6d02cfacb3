// The home screen's sprite field: loading a chapter into the field and the name lists,
// the set-up, the settings frame, a frame's drawing and the pacing of the render loop.
#include "HostilePictures.h"
#include "PictureChecks.h"
#include "TestMain.h"
#include "TestProgram.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/RenderLoop.h"
#include "login/Form_Login.h"
#include "login/SpriteField.h"

#include <QTest>

using PictureChecks::kComingMs;

namespace {
const QString kNotFound = QStringLiteral("De benodigde bestanden zijn niet gevonden.");

// A home screen window of its own (not loaded). Showing it activates it, which reads
// the pupils: tests that show it ask for a database.
struct Home {
    TestProgram t;
    Form_Login* w;
    explicit Home(bool database = false) {
        if (database) {
            t.createDatabase();
            t.addPupil(QStringLiteral("1A"), QStringLiteral("Anna de Vries"), QStringLiteral("anna123"));
        }
        w = new Form_Login();
    }
    ~Home() { delete w; }
    SpriteField& field() { return w->spriteField(); }
    Settings& s() { return Settings::get(); }
    // n pictures "Item 01.bmp" .. in a chapter folder.
    void chapter(const QString& folder, int n, QSize size = QSize(8, 8), QColor colour = Qt::red) {
        for (int k = 1; k <= n; ++k)
            t.writePicture(QStringLiteral("Afbeeldingen/DirectX/%1/Item %2.bmp")
                               .arg(folder)
                               .arg(k, 2, 10, QLatin1Char('0')),
                           size, colour);
    }
    void load(const QString& map) {
        s().OnderdelenMap = map;
        field().InlezenSprites(s().BestandsLijst);
    }
    // Whether the decoder has answered for the chapter picture the field asked for as a
    // sprite: it is at hand from then on.
    bool came(const QString& map, const QString& file) {
        const int size = field().spriteSize();
        return !Pictures::sprite(ContentTree::chapterFile(map, file), QSize(size, size)).image.isNull();
    }
    // The same for the background the field asked for.
    bool groundCame(const QString& file) {
        return !Pictures::boxed(ContentTree::chapterFile(QString(), file),
                                QSize(field().fieldWidth(), field().fieldHeight()))
                    .isNull();
    }
};

QStringList names(const Settings& s, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << s.BestandsNamen[i];
    return out;
}
} // namespace

class TestSpriteField : public QObject {
    Q_OBJECT
private slots:
    // Every load empties all 25 names, then fills from 1 in listing order, without gaps.
    void loadFillsTheNameListsFromOne() {
        Home h;
        h.t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/beer.BMP");
        h.t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/Appel.bmp");
        h.t.writePicture("Afbeeldingen/DirectX/Engels/Standaard/citroen.bmp");
        h.t.writeFile("Afbeeldingen/DirectX/Engels/Standaard/Nederlands.txt", "appel,beer,citroen");
        for (int i = 1; i <= 25; ++i) {
            h.s().BestandsNamen[i] = QStringLiteral("oud %1.bmp").arg(i);
            h.s().Woorden[i] = QStringLiteral("oud %1").arg(i);
        }
        h.s().OnderdelenMap = QStringLiteral("Engels\\Standaard\\");
        QString list = QStringLiteral("left over,");
        h.field().InlezenSprites(list);

        QCOMPARE(names(h.s(), 1, 3), (QStringList{"Appel.bmp", "beer.BMP", "citroen.bmp"}));
        QCOMPARE(names(h.s(), 4, 25), QStringList(22, QString()));
        QCOMPARE(h.s().Woorden[1], QStringLiteral("Appel"));
        QCOMPARE(h.s().Woorden[2], QStringLiteral("beer"));
        QCOMPARE(h.s().Woorden[4], QStringLiteral("oud 4")); // words past the names are left
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), 2, kComingMs);
        QVERIFY(list.isEmpty());
        QVERIFY(h.t.fakes.boxes->shown.isEmpty());
    }

    void emptyFolderIsReportedOnce_data() {
        QTest::addColumn<QString>("map");
        QTest::addColumn<int>("messages");
        QTest::addRow("folder without bitmaps") << QStringLiteral("Duits\\Transport\\") << 1;
        QTest::addRow("missing folder") << QStringLiteral("Duits\\Bestaat Niet\\") << 1;
        QTest::addRow("no folder at all") << QString() << 0;
    }
    void emptyFolderIsReportedOnce() {
        QFETCH(QString, map);
        QFETCH(int, messages);
        Home h;
        h.t.writeFile("Afbeeldingen/DirectX/Duits/Transport/Nederlands.txt", "auto");
        h.chapter("Engels/Standaard", 4);
        h.load(QStringLiteral("Engels\\Standaard\\"));
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), 3, kComingMs);

        h.load(map);
        QCOMPARE(h.t.fakes.boxes->texts(), QStringList(messages, kNotFound));
        QCOMPARE(names(h.s(), 1, 25), QStringList(25, QString()));
        QCOMPARE(h.field().LastSprite(), -1);
        QCOMPARE(h.field().backBuffer(), h.field().background()); // the old sprites are wiped
    }

    // The lists hold 25 names: a larger folder loads its first 25 pictures.
    void aFolderOfMoreThan25LoadsTheFirst25_data() {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("loaded");
        QTest::addRow("25") << 25 << 25;
        QTest::addRow("26") << 26 << 25;
        QTest::addRow("40") << 40 << 25;
    }
    void aFolderOfMoreThan25LoadsTheFirst25() {
        QFETCH(int, pictures);
        QFETCH(int, loaded);
        Home h;
        h.chapter("Engels/Digischool/Tools", pictures);
        h.load(QStringLiteral("Engels\\Digischool\\Tools\\"));
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), loaded - 1, kComingMs);
        QCOMPARE(h.s().BestandsNamen[1], QStringLiteral("Item 01.bmp"));
        QCOMPARE(h.s().BestandsNamen[25], QStringLiteral("Item 25.bmp"));
        QVERIFY(h.t.fakes.boxes->shown.isEmpty());
    }

    // A picture that cannot be read is left out of the field; its name stays listed.
    void anUnreadablePictureIsLeftOut() {
        Home h;
        h.chapter("Biologie/Orgaanstelsel", 2);
        h.t.writeFile("Afbeeldingen/DirectX/Biologie/Orgaanstelsel/Hart.bmp", "geen plaatje");
        h.load(QStringLiteral("Biologie\\Orgaanstelsel\\"));
        QCOMPARE(names(h.s(), 1, 3), (QStringList{"Hart.bmp", "Item 01.bmp", "Item 02.bmp"}));
        // The decoder answers in turn: with the two after it, "Hart.bmp" came too.
        QTRY_VERIFY_WITH_TIMEOUT(h.came(h.s().OnderdelenMap, QStringLiteral("Item 02.bmp")), kComingMs);
        QCOMPARE(h.field().LastSprite(), 1);
        QVERIFY(h.t.fakes.boxes->shown.isEmpty());
    }

    // A picture that comes after the load joins the field then, at a place and speed of
    // its own, and the next frame draws it; one that gives none stays out.
    void spritesThatComeLaterJoinTheField_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::addRow("all readable") << false;
        QTest::addRow("one unreadable among them") << true;
    }
    void spritesThatComeLaterJoinTheField() {
        QFETCH(bool, unreadable);
        Home h;
        h.chapter("Biologie/Orgaanstelsel", 2, QSize(8, 8), Qt::yellow);
        if (unreadable) h.t.writeFile("Afbeeldingen/DirectX/Biologie/Orgaanstelsel/Hart.bmp", "geen plaatje");
        {
            PictureChecks::HeldDecoder held;
            QVERIFY(held);
            h.load(QStringLiteral("Biologie\\Orgaanstelsel\\"));
            QCOMPARE(h.field().LastSprite(), -1);
        }
        // Answered in turn: with the last picture, the unreadable one listed first came too.
        QTRY_VERIFY_WITH_TIMEOUT(h.came(h.s().OnderdelenMap, QStringLiteral("Item 02.bmp")), kComingMs);
        QCOMPARE(h.field().LastSprite(), 1);
        for (const SpriteRules::Sprite& sp : h.field().sprites()) {
            QVERIFY(sp.x >= 0 && sp.x + 74 <= 469);
            QVERIFY(sp.y >= 0 && sp.y + 74 <= 429);
        }
        h.field().sprites()[1] = SpriteRules::Sprite{300, 300, 0, 0};
        h.field().Game_Update(1);
        QCOMPARE(h.field().backBuffer().pixelColor(300 + 37, 300 + 37), QColor(Qt::yellow));
    }

    // The pictures of a load that came after the field was loaded again, or let go, stay
    // out of it.
    void spritesOfAnOldLoadStayOut_data() {
        QTest::addColumn<bool>("reload");
        QTest::addRow("loaded again meanwhile") << true;
        QTest::addRow("let go meanwhile") << false;
    }
    void spritesOfAnOldLoadStayOut() {
        QFETCH(bool, reload);
        Home h;
        h.chapter("Metaal/Lasnaden", 3, QSize(8, 8), Qt::red);
        h.chapter("Engels/Standaard", 2, QSize(8, 8), Qt::blue);
        // The second chapter loaded once: its pictures are at hand from then on.
        h.load(QStringLiteral("Engels\\Standaard\\"));
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), 1, kComingMs);
        {
            PictureChecks::HeldDecoder held;
            QVERIFY(held);
            h.load(QStringLiteral("Metaal\\Lasnaden\\"));
            QCOMPARE(h.field().LastSprite(), -1);
            if (reload)
                h.load(QStringLiteral("Engels\\Standaard\\"));
            else
                h.field().release();
        }
        for (const char* item : {"Item 01.bmp", "Item 02.bmp", "Item 03.bmp"})
            QTRY_VERIFY_WITH_TIMEOUT(h.came(QStringLiteral("Metaal\\Lasnaden\\"), QLatin1String(item)),
                                     kComingMs);
        QCOMPARE(h.field().LastSprite(), reload ? 1 : -1);
        for (int j = 0; j <= h.field().LastSprite(); ++j)
            QCOMPARE(h.field().sprite(j).pixelColor(37, 37), QColor(Qt::blue));
    }

    // A background that comes after the set-up takes the black ground's place, in the
    // field's window too; one of an earlier set-up never replaces a later one's.
    void aBackgroundThatComesLaterReplacesTheGround_data() {
        QTest::addColumn<bool>("setUpAgain");
        QTest::addColumn<QColor>("ground");
        QTest::addRow("alone") << false << QColor(10, 20, 200);
        QTest::addRow("set up again meanwhile") << true << QColor(30, 20, 200);
    }
    void aBackgroundThatComesLaterReplacesTheGround() {
        QFETCH(bool, setUpAgain);
        QFETCH(QColor, ground);
        Home h(true);
        for (int n = 1; n <= 3; ++n)
            h.t.writePicture(QStringLiteral("Afbeeldingen/DirectX/Bgrnd %1.bmp").arg(n), QSize(40, 30),
                             QColor(10 * n, 20, 200));
        // The third background shown once: it is at hand from then on.
        h.t.fakes.random->values = {0.4f};
        h.field().Set_DirectX();
        QTRY_COMPARE_WITH_TIMEOUT(h.field().background().pixelColor(0, 0), QColor(30, 20, 200), kComingMs);
        h.w->PictureDD->setVisible(true);
        {
            PictureChecks::HeldDecoder held;
            QVERIFY(held);
            h.t.fakes.random->values = {0.0f};
            h.field().Set_DirectX();
            QCOMPARE(h.field().background().pixelColor(0, 0), QColor(Qt::black));
            if (setUpAgain) {
                h.t.fakes.random->values = {0.4f};
                h.field().Set_DirectX();
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(h.groundCame(QStringLiteral("Bgrnd 1.bmp")), kComingMs);
        QCOMPARE(h.field().background().pixelColor(0, 0), ground);
        QCOMPARE(h.field().backBuffer().pixelColor(0, 0), ground);
        pumpEvents();
        QCOMPARE(h.w->PictureDD->grab().toImage().pixelColor(234, 214), ground);
    }

    // New sprites stand inside the field at the size of the bar and set off to the
    // left and upwards at speeds from -S to -1.
    void newSpritesStartInsideMovingLeftAndUp_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("S");
        QTest::addColumn<float>("r");
        QTest::addRow("size 10, S 1") << 10 << 1 << 0.0f;
        QTest::addRow("size 100, S 50, high draws") << 100 << 50 << 0.98f;
        QTest::addRow("size 74, S 6, low draws") << 74 << 6 << 0.0f;
        QTest::addRow("size 37, S 13, middle") << 37 << 13 << 0.5f;
    }
    void newSpritesStartInsideMovingLeftAndUp() {
        QFETCH(int, size);
        QFETCH(int, S);
        QFETCH(float, r);
        Home h;
        h.chapter("Metaal/Lasnaden", 5);
        {
            const QSignalBlocker a(h.w->Hschroll_Grootte), b(h.w->HScroll_Snelheid);
            h.w->Hschroll_Grootte->setValue(size);
            h.w->HScroll_Snelheid->setValue(S);
        }
        h.t.fakes.random->fallback = r;
        h.load(QStringLiteral("Metaal\\Lasnaden\\"));
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), 4, kComingMs);
        QCOMPARE(h.field().spriteSize(), size);
        QCOMPARE(h.field().sprite(0).size(), QSize(size, size));
        for (const SpriteRules::Sprite& sp : h.field().sprites()) {
            QVERIFY(sp.x >= 0 && sp.x + size <= 469);
            QVERIFY(sp.y >= 0 && sp.y + size <= 429);
            QVERIFY(sp.dx >= -S && sp.dx <= -1);
            QVERIFY(sp.dy >= -S && sp.dy <= -1);
        }
        if (S == 1) QCOMPARE(h.field().sprites().front().dx, -1);
    }

    // The set-up: the flag, one of six backgrounds, the default chapter and the
    // switcher's position; an empty default chapter is reported twice (by the set-up,
    // then by its load).
    void setUpBuildsTheField_data() {
        QTest::addColumn<float>("r");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("chapterPresent");
        QTest::addRow("first background") << 0.0f << "Bgrnd 1.bmp" << true << true;
        QTest::addRow("third background") << 0.4f << "Bgrnd 3.bmp" << true << true;
        QTest::addRow("sixth background") << 0.99f << "Bgrnd 6.bmp" << true << false;
        QTest::addRow("missing background") << 0.2f << "Bgrnd 2.bmp" << false << true;
    }
    void setUpBuildsTheField() {
        QFETCH(float, r);
        QFETCH(QString, file);
        QFETCH(bool, present);
        QFETCH(bool, chapterPresent);
        Home h(true);
        for (int n = 1; n <= 6; ++n)
            if (present)
                h.t.writePicture(QStringLiteral("Afbeeldingen/DirectX/Bgrnd %1.bmp").arg(n), QSize(40, 30),
                                 QColor(10 * n, 20, 200));
        if (chapterPresent) h.chapter("Engels/Standaard", 3);
        h.t.fakes.random->values = {r};
        h.field().Set_DirectX();

        QVERIFY(h.s().DirectXLoopAan);
        QCOMPARE(h.field().backgroundFile(), file);
        const QColor expected = present ? QColor(10 * (file.mid(6, 1).toInt()), 20, 200) : QColor(Qt::black);
        QCOMPARE(h.field().background().size(), QSize(469, 429));
        QTRY_COMPARE_WITH_TIMEOUT(h.field().background().pixelColor(234, 214), expected, kComingMs);
        QCOMPARE(h.s().OnderdelenMap, QStringLiteral("Engels\\Standaard\\"));
        QCOMPARE(Vb::tag(h.w->Image_Formule_Wissel), QStringLiteral("0"));
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), chapterPresent ? 2 : -1, kComingMs);
        QCOMPARE(h.t.fakes.boxes->texts().count(kNotFound), chapterPresent ? 0 : 2);
        QVERIFY(!h.w->PictureDD->isVisible());
    }

    // A frame: the key's pixels show the background, the others the sprite, and the
    // place a sprite left is background again.
    void aFrameDrawsKeyedSpritesOverTheBackground() {
        Home h(true);
        h.t.writePicture("Afbeeldingen/DirectX/Bgrnd 1.bmp", QSize(10, 10), QColor(0, 0, 255));
        QImage pic(10, 10, QImage::Format_RGB32);
        pic.fill(qRgb(1, 1, 1)); // the key
        for (int y = 3; y < 7; ++y)
            for (int x = 3; x < 7; ++x)
                pic.setPixel(x, y, qRgb(200, 0, 0)); // a red centre
        QDir().mkpath(h.t.path("Afbeeldingen/DirectX/Engels/Standaard"));
        pic.save(h.t.path("Afbeeldingen/DirectX/Engels/Standaard/Rood.bmp"), "BMP");
        h.t.fakes.random->values = {0.0f};
        h.field().Set_DirectX(); // 74 x 74 sprite
        QTRY_COMPARE_WITH_TIMEOUT(h.field().background().pixelColor(0, 0), QColor(0, 0, 255), kComingMs);
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), 0, kComingMs);

        h.field().sprites()[0] = SpriteRules::Sprite{100, 100, 5, 0};
        h.field().Game_Update(1);
        const QImage& back = h.field().backBuffer();
        // The sprite now stands at 105..178; its centre (3..6 of 10, scaled) is red.
        QCOMPARE(back.pixelColor(105 + 37, 100 + 37), QColor(200, 0, 0));
        QCOMPARE(back.pixelColor(106, 101), QColor(0, 0, 255)); // keyed corner
        QCOMPARE(back.pixelColor(178, 173), QColor(0, 0, 255));

        h.field().Game_Update(2);
        // Its old left strip (105..109) is background again.
        QCOMPARE(back.pixelColor(107, 137), QColor(0, 0, 255));
        QCOMPARE(back.pixelColor(110 + 37, 137), QColor(200, 0, 0));
        QCOMPARE(h.field().frames(), 2);
    }

    // A camera's photo in a chapter folder is a sprite like any other: it comes at the
    // sprites' size, and a frame draws it.
    void aPhotoIsASpriteOfTheSpritesSize() {
        Home h;
        h.t.writeFile("Afbeeldingen/DirectX/Engels/Standaard/Foto.bmp",
                      HostilePictures::photo(QSize(4000, 3000)));
        h.load(QStringLiteral("Engels\\Standaard\\"));
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), 0, kComingMs);
        QCOMPARE(h.field().sprite(0).size(), QSize(74, 74));
        h.field().sprites()[0] = SpriteRules::Sprite{100, 100, 0, 0};
        h.field().Game_Update(1);
        // The photo's red top left quarter and its green rest.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 30 && qAbs(a.green() - b.green()) < 30 &&
                   qAbs(a.blue() - b.blue()) < 30;
        };
        const QImage& back = h.field().backBuffer();
        QVERIFY2(near(back.pixelColor(110, 110), QColor(200, 30, 30)),
                 qPrintable(back.pixelColor(110, 110).name()));
        QVERIFY2(near(back.pixelColor(164, 164), QColor(90, 140, 40)),
                 qPrintable(back.pixelColor(164, 164).name()));
    }

    // The ground is the background stretched smoothly over the field, exactly as the
    // field stretched it itself from the picture at its own size, whether the picture is
    // larger or smaller than the field.
    void theGroundIsTheBackgroundStretched_data() {
        QTest::addColumn<QSize>("size");
        QTest::addRow("larger than the field") << QSize(640, 480);
        QTest::addRow("smaller than the field") << QSize(40, 30);
        QTest::addRow("larger one way") << QSize(800, 200);
    }
    void theGroundIsTheBackgroundStretched() {
        QFETCH(QSize, size);
        Home h(true);
        // Colours that change from pixel to pixel: any other stretch shows.
        QImage bg(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                bg.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y) % 256));
        QDir().mkpath(h.t.path("Afbeeldingen/DirectX"));
        QVERIFY(bg.save(h.t.path("Afbeeldingen/DirectX/Bgrnd 1.bmp"), "BMP"));
        h.t.fakes.random->values = {0.0f};
        h.field().Set_DirectX();
        QTRY_VERIFY_WITH_TIMEOUT(h.groundCame(QStringLiteral("Bgrnd 1.bmp")), kComingMs);
        const QImage expected =
            PictureChecks::loaded(ContentTree::chapterFile(QString(), QStringLiteral("Bgrnd 1.bmp")))
                .convertToFormat(QImage::Format_RGB32)
                .scaled(469, 429, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(h.field().background(), expected);
        QCOMPARE(h.field().backBuffer(), expected);
    }

    // The field's window shows the back buffer, border included, once it is shown.
    void theWindowShowsTheBackBuffer() {
        Home h(true);
        h.t.writePicture("Afbeeldingen/DirectX/Bgrnd 1.bmp", QSize(10, 10), QColor(0, 120, 0));
        h.chapter("Engels/Standaard", 4, QSize(8, 8), Qt::yellow);
        h.t.fakes.random->values = {0.0f};
        h.field().Set_DirectX();
        QTRY_COMPARE_WITH_TIMEOUT(h.field().background().pixelColor(0, 0), QColor(0, 120, 0), kComingMs);
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), 3, kComingMs);
        h.w->PictureDD->setVisible(true);
        for (int k = 1; k <= 3; ++k)
            h.field().Game_Update(k);
        pumpEvents();
        const QImage shown = h.w->PictureDD->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(469, 429));
        QCOMPARE(shown, h.field().backBuffer().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(shown.pixelColor(0, 0), QColor(0, 120, 0));
    }

    // The switch "Botsen" reaches the next frame without a reload.
    void botsenSwitchReachesTheFrame_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<bool>("pushed");
        QTest::addRow("on") << 1 << "Aan" << quint32(0x80FFFF) << true;
        QTest::addRow("off again") << 0 << "Uit" << quint32(0xC0FFC0) << false;
    }
    void botsenSwitchReachesTheFrame() {
        QFETCH(int, value);
        QFETCH(QString, caption);
        QFETCH(quint32, colour);
        QFETCH(bool, pushed);
        Home h;
        h.s().GeluidAan = true;
        h.chapter("Engels/Standaard", 2);
        h.load(QStringLiteral("Engels\\Standaard\\"));
        QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), 1, kComingMs);
        h.w->Check_Collision->setValue(1);
        if (value == 0) h.w->Check_Collision->setValue(0);
        QCOMPARE(h.w->Label_Botsen->Caption(), caption);
        QCOMPARE(Vb::backColor(h.w->Label_Botsen), colour);
        QCOMPARE(h.t.fakes.sound->calls.size(), value == 0 ? 2 : 1);     // the click each time
        QCOMPARE(h.s().BestandsNamen[1], QStringLiteral("Item 01.bmp")); // no reload

        h.field().sprites()[0] = SpriteRules::Sprite{200, 200, 2, 2};
        h.field().sprites()[1] = SpriteRules::Sprite{210, 210, -2, -2};
        h.t.fakes.random->fallback = 1.0f / 6.0f + 0.01f; // Random(6) = 1
        h.field().Game_Update(1);
        QCOMPARE(h.field().sprites()[0].dx != 2, pushed);
    }

    // The bars show their value and reload the sprites; the list is used up.
    void barsReloadTheSprites_data() {
        QTest::addColumn<bool>("sizeBar");
        QTest::addColumn<int>("value");
        QTest::addRow("size 50") << true << 50;
        QTest::addRow("size 11") << true << 11;
        QTest::addRow("speed 1") << false << 1;
        QTest::addRow("speed 50") << false << 50;
    }
    void barsReloadTheSprites() {
        QFETCH(bool, sizeBar);
        QFETCH(int, value);
        Home h;
        h.chapter("Engels/Standaard", 3);
        h.load(QStringLiteral("Engels\\Standaard\\"));
        h.s().BestandsNamen[1].clear();
        h.s().BestandsLijst = QStringLiteral("iets,");
        if (sizeBar) {
            h.w->Hschroll_Grootte->setValue(value);
            QCOMPARE(h.w->Frame_Grootte->title(), QStringLiteral("Grootte = %1").arg(value));
            QCOMPARE(h.field().spriteSize(), value);
            const QRect preview = h.w->Image_Voorbeeld->geometry();
            QCOMPARE(preview.size(), QSize(value, value));
            QCOMPARE(preview.center(), h.w->Picture_Holder_Sprite->rect().center());
        } else {
            h.w->HScroll_Snelheid->setValue(value);
            QCOMPARE(h.w->Frame_Snelheid->title(), QStringLiteral("Snelheid = %1").arg(value));
            QTRY_COMPARE_WITH_TIMEOUT(h.field().LastSprite(), 2, kComingMs);
            for (const SpriteRules::Sprite& sp : h.field().sprites())
                QVERIFY(sp.dx >= -value && sp.dx <= -1);
        }
        QCOMPARE(h.s().BestandsNamen[1], QStringLiteral("Item 01.bmp")); // reloaded
        QVERIFY(h.s().BestandsLijst.isEmpty());
    }

    // At most one frame per 10 ms on the clock, also when a second loop starts inside
    // the first; clearing the flag ends both.
    void loopsArePacedAndEndTogether_data() {
        QTest::addColumn<bool>("nested");
        QTest::addRow("one loop") << false;
        QTest::addRow("a second loop inside the first") << true;
    }
    void loopsArePacedAndEndTogether() {
        QFETCH(bool, nested);
        Home h;
        h.chapter("Engels/Standaard", 3);
        h.load(QStringLiteral("Engels\\Standaard\\"));
        FakeClock& clock = *h.t.fakes.clock;
        h.s().DirectXLoopAan = true;

        const qint64 start = clock.now;
        int seenFrames = 0, pumps = 0, deepest = 0, framesAfterStop = 0;
        bool stopped = false;
        clock.onPump = [&] {
            ++pumps;
            deepest = qMax(deepest, RenderLoop::depth());
            if (h.field().frames() != seenFrames) {
                QCOMPARE(h.field().frames(), seenFrames + 1); // never two frames between pumps
                seenFrames = h.field().frames();
                if (stopped) ++framesAfterStop;
            }
            if (nested && pumps == 5) h.field().DirectX_Loop();
            if (pumps == 40) {
                h.s().DirectXLoopAan = false;
                stopped = true;
            }
        };
        h.field().DirectX_Loop();
        clock.onPump = nullptr;

        QCOMPARE(RenderLoop::depth(), 0);
        QCOMPARE(deepest, nested ? 2 : 1);
        QCOMPARE(framesAfterStop, 0);
        QCOMPARE(h.field().frames(), seenFrames);
        QVERIFY(seenFrames >= 10);
        // No more frames than one per 10 ms of the clock, the nested loop included.
        QVERIFY2(seenFrames <= (clock.now - start) / 10 + 1,
                 qPrintable(QStringLiteral("%1 frames in %2 ms").arg(seenFrames).arg(clock.now - start)));
    }
};

OVANTA_TEST_MAIN(TestSpriteField)
#include "test_sprite_field.moc"

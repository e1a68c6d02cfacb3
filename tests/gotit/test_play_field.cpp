// GotIt's play field in its window: the chapter load with its labels and names, bad
// content, and the frame (bounce, glove, push apart, colour key, the rebuild that cuts
// a frame short, the glove's pictures).
#include "GotItFixture.h"
#include "HostilePictures.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "frame/state/Settings.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/Judging.h"
#include "gotit/PlayField.h"

#include <QFile>
#include <QPaintEvent>
#include <QTest>

#include <optional>

namespace {
Settings& s() {
    return Settings::get();
}

const QString kPneumatiek = QStringLiteral("Pneumatiek\\Onderdelen Basis\\");

// The field's sprites placed by hand, far apart and still, so that a frame does only
// what a test sets up.
void spread(PlayField& f) {
    auto& sp = f.sprites();
    for (std::size_t k = 0; k < sp.size(); ++k)
        sp[k] = SpriteRules::Sprite{10 + int(k) * 160 % 900, 10 + int(k / 6) * 230, 0, 0};
}

QRgb at(const QImage& img, int x, int y) {
    return img.pixel(x, y) | 0xFF000000u;
}

// A pixel of a picture that may still be to come (0 while it is).
QRgb pixelOf(const QImage& img, QPoint p) {
    return img.valid(p) ? img.pixel(p) : 0;
}

// What a window repaints: every paint event's region, in the window's own pixels.
class Repaints : public QObject {
public:
    explicit Repaints(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
    void clear() {
        painted = QRegion();
        paints = 0;
    }
};
} // namespace

class TestPlayField : public QObject {
    Q_OBJECT
private slots:
    void threePartsThenGlove();
    void aGameAddsABombPerFault();
    void beforeAnySubjectTheLastPictureIsTheGlove();
    void atMostTwentyOneParts();
    void wordListPairsWithThePictures_data();
    void wordListPairsWithThePictures();
    void emptyFolderLoadsOnlyTheGlove();
    void missingFixedPicturesStayInvisible();
    void spritesBounceOffTheEdges();
    void gloveFollowsTheMouseInsideTheField_data();
    void gloveFollowsTheMouseInsideTheField();
    void collisionPushesApartInOrder();
    void colourKeyShowsTheBackground();
    void metafileUnderABitmapsNameIsASprite();
    void speedRiseInAFrameCutsItShort();
    void gloveFramesFollowTheSet();
    void framesRepaintOnlyWhatChanged();
    void picturesThatComeLaterAppearInTheRunningField_data();
    void picturesThatComeLaterAppearInTheRunningField();
    void spritesComeAtTheSpritesSize_data();
    void spritesComeAtTheSpritesSize();
};

void TestPlayField::threePartsThenGlove() {
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder", "Klep", "Zuiger"}, {"cilinder", "klep", "zuiger"});
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    const PlayField& field = g->playField();
    QCOMPARE(field.LaatsteSprite(), 3);
    QCOMPARE(field.SpriteIndex, 4);
    QCOMPARE(s().Woorden[1], QStringLiteral("Cilinder"));
    QCOMPARE(s().NederlandseNamen[3], QStringLiteral("zuiger"));
    QCOMPARE(s().Woorden[4], QStringLiteral("Box00"));
    QCOMPARE(s().NederlandseNamen[4], QStringLiteral("Dreun"));
    QCOMPARE(s().OnderdelenLijst[2], QStringLiteral("Klep - Klep.bmp"));
    QCOMPARE(s().OnderdelenMap, kPneumatiek);
    for (int i = 1; i <= 21; ++i) {
        QCOMPARE(g->Label_Onderdelen[i]->isVisibleTo(g->Frame_Onderdelen), i <= 3);
        QCOMPARE(g->Label_Score[i]->isVisibleTo(g->Frame_Onderdelen), i <= 3);
        QCOMPARE(g->Label_Score[i]->Caption(), QStringLiteral("0"));
    }
    QCOMPARE(g->Label_Onderdelen[2]->Caption(), QStringLiteral("Klep"));
    QCOMPARE(s().VergrootSnelheidBij, 6);
    QCOMPARE(g->LabelVergrootSnelheidBij->Caption(), QStringLiteral("6"));
    QCOMPARE(g->SpriteBereik, 3);
    // Every sprite starts moving left and up, inside the field.
    for (const SpriteRules::Sprite& sp : field.sprites()) {
        QVERIFY(sp.dx < 0 && sp.dy < 0);
        QVERIFY(sp.x >= 0 && sp.x <= 1150 - 74 && sp.y >= 0 && sp.y <= 714 - 74);
    }
}

void TestPlayField::aGameAddsABombPerFault() {
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder", "Klep", "Zuiger"});
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    s().GotItGameAan = true;
    g->Label_Fout->setCaption(QStringLiteral("2"));
    g->Label_Score[1]->setCaption(QStringLiteral("2"));
    Vb::setBackColor(g->Label_Score[1], 0x0000FF00);
    g->InlezenSprites();
    const PlayField& field = g->playField();
    QCOMPARE(field.LaatsteSprite(), 5);
    QCOMPARE(field.entry(3).bestandsNaam, QStringLiteral("Bom.bmp"));
    QCOMPARE(field.entry(4).woord, QStringLiteral("Bom"));
    QCOMPARE(field.entry(5).woord, QStringLiteral("Box00"));
    QCOMPARE(s().NederlandseNamen[4], QStringLiteral("Kaboem"));
    // In a game the scores stay.
    QCOMPARE(g->Label_Score[1]->Caption(), QStringLiteral("2"));
    QCOMPARE(Vb::backColor(g->Label_Score[1]), quint32(0x0000FF00));
    QCOMPARE(g->SpriteBereik, 3); // a reload leaves the targets' range alone
}

void TestPlayField::beforeAnySubjectTheLastPictureIsTheGlove() {
    GotItFixture f;
    Form_Game* g = f.game();
    f.panel();
    s().VakIndex = 1;
    g->InlezenSprites();
    QCOMPARE(s().OnderdelenMap, QStringLiteral("Alles\\"));
    QCOMPARE(g->playField().LaatsteSprite(), 2); // three parts, no glove entry
    spread(g->playField());
    g->PictureDD_MouseMove(600, 400);
    g->Game_Update(1000);
    const SpriteRules::Sprite& last = g->playField().sprites().back();
    QCOMPARE(QPoint(last.x, last.y), QPoint(600, 400));
}

void TestPlayField::atMostTwentyOneParts() {
    GotItFixture f;
    QStringList words;
    for (int i = 1; i <= 30; ++i)
        words << QStringLiteral("Woord %1").arg(i, 2, 10, QLatin1Char('0'));
    f.chapter(QStringLiteral("Engels\\Standaard\\"), words, words);
    Form_Game* g = f.game();
    f.choose(4, QStringLiteral("Zomaar Wat"));
    QCOMPARE(g->playField().parts(), 21);
    QCOMPARE(g->playField().LaatsteSprite(), 21);
    QCOMPARE(g->Label_Onderdelen[21]->Caption(), QStringLiteral("Woord 21"));
    QCOMPARE(s().Woorden[22], QStringLiteral("Box00"));
    QCOMPARE(s().VergrootSnelheidBij, 42);
}

void TestPlayField::wordListPairsWithThePictures_data() {
    QTest::addColumn<QStringList>("dutch");
    QTest::addColumn<bool>("broken"); // the second picture is no picture
    QTest::addColumn<bool>("late");   // the pictures come after the load
    QTest::addColumn<QStringList>("names");
    QTest::addRow("full list") << QStringList{"een", "twee", "drie"} << false << false
                               << QStringList{"een", "twee", "drie"};
    QTest::addRow("short list") << QStringList{"een"} << false << false << QStringList{"een", "", ""};
    QTest::addRow("no list") << QStringList{} << false << false << QStringList{"", "", ""};
    QTest::addRow("a file that is no picture")
        << QStringList{"een", "twee", "drie"} << true << false << QStringList{"een", "drie"};
    QTest::addRow("a file that turns out to be no picture")
        << QStringList{"een", "twee", "drie"} << true << true << QStringList{"een", "drie"};
}
void TestPlayField::wordListPairsWithThePictures() {
    QFETCH(QStringList, dutch);
    QFETCH(bool, broken);
    QFETCH(bool, late);
    QFETCH(QStringList, names);
    GotItFixture f;
    f.chapter(QStringLiteral("Engels\\Standaard\\"), {"Aap", "Beer", "Cavia"}, dutch);
    if (broken)
        f.t.writeFile(QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard/Beer.bmp"), "geen plaatje");
    Form_Game* g = f.game();
    QVERIFY(f.fieldPicturesCame());
    {
        std::optional<PictureChecks::HeldDecoder> held;
        if (late) {
            held.emplace();
            QVERIFY(*held);
        }
        f.choose(4, QStringLiteral("Zomaar Wat"));
        // Pictures still to come count as parts until they come.
        if (late) QCOMPARE(g->playField().parts(), 3);
    }
    QTRY_COMPARE_WITH_TIMEOUT(g->playField().parts(), int(names.size()), PictureChecks::kComingMs);
    for (int k = 0; k < names.size(); ++k)
        QCOMPARE(g->playField().entry(k).nederlandseNaam, names[k]);
    QCOMPARE(g->SpriteBereik, int(names.size()));
    QVERIFY(f.fieldPicturesCame());
    QVERIFY(f.boxes().isEmpty());
}

void TestPlayField::emptyFolderLoadsOnlyTheGlove() {
    GotItFixture f;
    QDir().mkpath(f.t.path(QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard")));
    Form_Game* g = f.game();
    f.choose(4, QStringLiteral("Zomaar Wat"));
    QCOMPARE(f.boxes(), QStringList{QStringLiteral("De benodigde bestanden zijn niet gevonden.")});
    QCOMPARE(g->playField().parts(), 0);
    QCOMPARE(g->playField().LaatsteSprite(), 0);
    QCOMPARE(g->playField().entry(0).woord, QStringLiteral("Box00"));
    QCOMPARE(s().VergrootSnelheidBij, 0);
    for (int i = 1; i <= 21; ++i)
        QVERIFY(!g->Label_Onderdelen[i]->isVisibleTo(g->Frame_Onderdelen));
    // Start with no part says so and starts nothing.
    f.t.fakes.boxes->clear();
    g->CMD_Start_Game_Click();
    QCOMPARE(f.boxes(), QStringList{QStringLiteral("De benodigde bestanden zijn niet gevonden.")});
    QVERIFY(!s().GotItGameAan);
    QVERIFY(!g->Timer_Aftellen->Enabled());
}

void TestPlayField::missingFixedPicturesStayInvisible() {
    GotItFixture f;
    for (const char* name : {"Logo game.bmp", "Bom.bmp", "Box00.bmp", "BoksHandSchoen03.bmp"})
        QFile::remove(f.t.path(QStringLiteral("Afbeeldingen/DirectX/") + QLatin1String(name)));
    Form_Game* g = f.game();
    f.choose(1);
    PlayField& field = g->playField();
    QCOMPARE(at(field.background(), 10, 10), qRgb(0, 0, 0));
    QVERIFY(field.surface(field.LaatsteSprite()).isNull());
    spread(field);
    field.HandschoenFrame = 3;
    g->Game_Update(1000);
    QVERIFY(field.surface(field.LaatsteSprite()).isNull());
    QVERIFY(f.boxes().isEmpty());
}

void TestPlayField::spritesBounceOffTheEdges() {
    GotItFixture f;
    Form_Game* g = f.game();
    f.choose(1); // the demonstration: the glove bounces too
    PlayField& field = g->playField();
    auto& sp = field.sprites();
    sp[0] = {2, 300, -3, 0};           // passes the left edge
    sp[1] = {1150 - 74 - 2, 10, 5, 0}; // passes the right edge
    sp[2] = {600, 640 - 2, 0, 4};      // passes the bottom edge: 714 - 74 = 640
    sp[3] = {300, 500, 2, -2};         // free
    g->Game_Update(1000);
    QCOMPARE(QList<int>({sp[0].x, sp[0].dx}), QList<int>({1, 3}));
    QCOMPARE(QList<int>({sp[1].x, sp[1].dx}), QList<int>({1150 - 74 - 1, -5}));
    QCOMPARE(QList<int>({sp[2].y, sp[2].dy}), QList<int>({714 - 74 - 1, -4}));
    QCOMPARE(QList<int>({sp[3].x, sp[3].y}), QList<int>({302, 498}));
}

void TestPlayField::gloveFollowsTheMouseInsideTheField_data() {
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<QPoint>("glove");
    QTest::addRow("free") << QPoint(500, 300) << QPoint(500, 300);
    QTest::addRow("right and bottom edge") << QPoint(1149, 713) << QPoint(1150 - 74 - 2, 714 - 74 - 2);
    QTest::addRow("top left") << QPoint(0, 0) << QPoint(0, 0);
}
void TestPlayField::gloveFollowsTheMouseInsideTheField() {
    QFETCH(QPoint, mouse);
    QFETCH(QPoint, glove);
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder"});
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    PlayField& field = g->playField();
    field.sprites()[0] = {900, 100, 0, 0};
    g->PictureDD_MouseMove(mouse.x(), mouse.y());
    g->Game_Update(1000);
    QCOMPARE(QPoint(field.sprites()[1].x, field.sprites()[1].y), glove);
}

void TestPlayField::collisionPushesApartInOrder() {
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder", "Klep", "Zuiger"});
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    f.panel()->HScroll_Snelheid->setValue(8);
    PlayField& field = g->playField();
    spread(field);
    auto& sp = field.sprites();
    sp[0] = {400, 400, 0, 0};
    sp[1] = {430, 380, 0, 0}; // right of and above sprite 0
    g->PictureDD_MouseMove(1000, 600);
    // Draws of Random(8): 1/8 gives 1, 2/8 gives 2, ...
    f.t.fakes.random->draws = 0;
    f.t.fakes.random->values = {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 0.999f};
    g->Game_Update(1000);
    // Sprite 0 meets 1 (to its right, above): 0 goes left and down, 1 right and up, drawn
    // in the order 0.dx, 1.dx, 0.dy, 1.dy (-1, 2, 3, -4). Then sprite 1, moved with its
    // new steps, still overlaps 0 and is handled again from its own side: 1.dx, 0.dx,
    // 1.dy, 0.dy, and those steps replace the first ones.
    QCOMPARE(QList<int>({sp[0].dx, sp[0].dy}), QList<int>({-6, 8}));
    QCOMPARE(QList<int>({sp[1].dx, sp[1].dy}), QList<int>({5, -7}));
    QCOMPARE(QList<int>({sp[1].x, sp[1].y}), QList<int>({432, 376}));
    QCOMPARE(f.t.fakes.random->draws, 8);
}

void TestPlayField::colourKeyShowsTheBackground() {
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder"});
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    QVERIFY(f.fieldPicturesCame());
    PlayField& field = g->playField();
    field.sprites()[0] = {100, 200, 0, 0};
    g->PictureDD_MouseMove(800, 500);
    g->Game_Update(1000);
    const QImage& front = field.front();
    QCOMPARE(at(front, 100, 200), at(field.background(), 100, 200)); // the black border is see-through
    QCOMPARE(at(front, 137, 237), GotItFixture::colour(1).rgb());    // the picture, scaled to 74
    QCOMPARE(at(front, 800 + 37, 500 + 37), GotItFixture::kBox00.rgb());
    // The frame is presented: what the window shows is the back buffer.
    QCOMPARE(front, field.backBuffer());
}

// The loader tells a picture by its bytes: a metafile that another program saved under
// a ".bmp" name is a part like any other, its drawing keyed on a see-through ground.
void TestPlayField::metafileUnderABitmapsNameIsASprite() {
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder"});
    const QString lamp =
        f.t.path(QStringLiteral("Afbeeldingen/DirectX/Pneumatiek/Onderdelen Basis/Lamp.bmp"));
    QVERIFY(QFile::copy(QStringLiteral(OVANTA_FIXTURES "/wmf-libreoffice/Afbeeldingen/DirectX/Elektro/"
                                                       "Symbolen Installatie/Lamp.WMF"),
                        lamp));
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    QVERIFY(f.fieldPicturesCame());
    PlayField& field = g->playField();
    QCOMPARE(field.parts(), 2);
    QCOMPARE(s().Woorden[2], QStringLiteral("Lamp"));
    const QImage sprite = field.surface(1);
    QCOMPARE(sprite.size(), QSize(74, 74));
    QCOMPARE(QColor(sprite.pixel(37, 25)), QColor(255, 255, 0)); // the lamp's yellow disc
    QCOMPARE(qAlpha(sprite.pixel(5, 5)), 0);                     // the ground around it
    field.sprites()[0] = {600, 100, 0, 0};
    field.sprites()[1] = {300, 300, 0, 0};
    g->PictureDD_MouseMove(800, 500);
    g->Game_Update(1000);
    QCOMPARE(at(field.front(), 305, 305), at(field.background(), 305, 305));
    QCOMPARE(at(field.front(), 337, 325), qRgb(255, 255, 0));
}

void TestPlayField::speedRiseInAFrameCutsItShort() {
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder", "Klep", "Zuiger"});
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    QVERIFY(f.fieldPicturesCame());
    PlayField& field = g->playField();
    s().GotItGameAan = true;
    s().RaakGeblokkeerd = false;
    s().GevraagdNummer = 1;
    g->Text_Grootheid->setText(QStringLiteral("Cilinder"));
    g->Label_Goed->setCaption(QStringLiteral("5")); // the sixth right answer raises the speed
    spread(field);
    field.sprites()[0] = {400, 300, 0, 0};
    field.sprites()[3] = {410, 310, 0, 0}; // where the glove stood in the frame before
    g->PictureDD_MouseMove(410, 310);
    const int loads = field.loads();
    g->Game_Update(1000);
    QCOMPARE(field.loads(), loads + 1);
    QCOMPARE(g->Label_Goed->Caption(), QStringLiteral("6"));
    QCOMPARE(f.panel()->HScroll_Snelheid->value(), 2);
    // The rebuild erased the back buffer, and the frame presented it as it was left.
    QCOMPARE(field.front(), field.background());
    g->Game_Update(1020);
    QVERIFY(field.front() != field.background());
}

void TestPlayField::gloveFramesFollowTheSet() {
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder"});
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    QVERIFY(f.fieldPicturesCame());
    PlayField& field = g->playField();
    const int glove = field.LaatsteSprite();
    field.sprites()[0] = {900, 100, 0, 0};
    g->PictureDD_MouseMove(300, 300);
    const auto gloveColour = [&] { return QColor(pixelOf(field.surface(glove), {37, 37})); };
    QCOMPARE(gloveColour(), GotItFixture::kBox00); // until the frame changes
    g->TimerBokshoek_Timer();
    g->Game_Update(1000);
    QTRY_COMPARE_WITH_TIMEOUT(gloveColour(), GotItFixture::gloveColour(0, 1), PictureChecks::kComingMs);
    s().HandschoenSet = 1;
    g->TimerBokshoek_Timer();
    g->Game_Update(1020);
    QTRY_COMPARE_WITH_TIMEOUT(gloveColour(), GotItFixture::gloveColour(1, 2), PictureChecks::kComingMs);
    s().HandschoenSet = 5; // no series: the glove keeps its picture
    g->TimerBokshoek_Timer();
    g->Game_Update(1040);
    QCOMPARE(gloveColour(), GotItFixture::gloveColour(1, 2));
    QCOMPARE(field.GeladenHandschoenFrame.value_or(-1), 3);
}

// A frame in which a sprite stays where it was with the same picture leaves its square
// as it was on the screen: only the squares of what moved or changed its picture are
// repainted, and a frame in which nothing moves repaints nothing.
void TestPlayField::framesRepaintOnlyWhatChanged() {
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder", "Klep", "Zuiger"});
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    QVERIFY(f.fieldPicturesCame());
    PlayField& field = g->playField();
    f.visit([&] {
        // The tests step the glove's pictures themselves.
        g->TimerBokshoek->setEnabled(false);
        auto& sp = field.sprites();
        QCOMPARE(int(sp.size()), 4);
        sp[0] = {420, 300, 0, 0};
        sp[1] = {300, 200, 0, 0};
        sp[2] = {560, 220, 0, 0};
        g->PictureDD_MouseMove(620, 380); // the glove, sprite 3
        qint64 tick = f.t.fakes.clock->now;
        g->Game_Update(tick += 20);
        QWidget* view = g->PictureDD->findChild<QWidget*>(QStringLiteral("PictureDD_Field"));
        QVERIFY(view);
        pumpEvents();
        Repaints seen(view);

        // Nothing moves, the glove keeps its picture.
        g->Game_Update(tick += 20);
        pumpEvents();
        QCOMPARE(seen.paints, 0);

        // One part moves three pixels to the right.
        sp[0].dx = 3;
        g->Game_Update(tick += 20);
        pumpEvents();
        QVERIFY(seen.paints > 0);
        const QRegion moved = QRegion(420, 300, 74, 74) + QRegion(423, 300, 74, 74);
        QCOMPARE(sp[0].x, 423);
        QVERIFY2((seen.painted - moved).isEmpty(), "repainted beyond the part's two squares");
        QCOMPARE(at(field.front(), 423 + 70, 300 + 37), at(field.backBuffer(), 423 + 70, 300 + 37));

        // The glove gets its next picture where it stands.
        seen.clear();
        sp[0].dx = 0;
        field.HandschoenFrame = 1;
        g->Game_Update(tick += 20);
        pumpEvents();
        QVERIFY(seen.paints > 0);
        QVERIFY2((seen.painted - QRegion(620, 380, 74, 74)).isEmpty(), "repainted beyond the glove");
        QCOMPARE(field.front(), field.backBuffer());
        g->CMD_Hoofdmenu_Click();
    });
}

// The field runs while its sprites, and perhaps its ground, are still to come: each
// shows with the first frame after it came, the sprites where they stand still too.
void TestPlayField::picturesThatComeLaterAppearInTheRunningField_data() {
    QTest::addColumn<bool>("groundLate");
    QTest::addRow("the sprites") << false;
    QTest::addRow("the ground and the sprites") << true;
}
void TestPlayField::picturesThatComeLaterAppearInTheRunningField() {
    QFETCH(bool, groundLate);
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder", "Klep", "Zuiger"});
    Form_Game* g = groundLate ? nullptr : f.game();
    if (g) QVERIFY(f.fieldPicturesCame());
    const QPoint ground(600, 500);
    const QRgb black = qRgb(0, 0, 0);
    {
        PictureChecks::HeldDecoder held;
        QVERIFY(held);
        g = f.game();
        f.choose(6, QStringLiteral("Onderdelen Basis"));
        PlayField& field = g->playField();
        QCOMPARE(field.parts(), 3);
        spread(field);
        g->PictureDD_MouseMove(1000, 600);
        g->Game_Update(1000);
        QCOMPARE(at(field.front(), ground.x(), ground.y()),
                 groundLate ? black : GotItFixture::kBackground.rgb());
        for (int k = 0; k < 3; ++k)
            QCOMPARE(at(field.front(), field.sprites()[k].x + 37, field.sprites()[k].y + 37),
                     groundLate ? black : GotItFixture::kBackground.rgb());
    }
    QVERIFY(f.fieldPicturesCame());
    const PlayField& field = g->playField();
    g->Game_Update(1020);
    QCOMPARE(at(field.front(), ground.x(), ground.y()), GotItFixture::kBackground.rgb());
    for (int k = 0; k < 3; ++k)
        QCOMPARE(at(field.front(), field.sprites()[k].x + 37, field.sprites()[k].y + 37),
                 GotItFixture::colour(k + 1).rgb());
}

// Every sprite comes at the size of the size bar, whatever the size of its file (a
// camera's photo among the parts), and again at the new size when the bar moves; the
// frame draws it keyed over the ground.
void TestPlayField::spritesComeAtTheSpritesSize_data() {
    QTest::addColumn<int>("width");
    QTest::addRow("smaller") << 30;
    QTest::addRow("larger") << 120;
}
void TestPlayField::spritesComeAtTheSpritesSize() {
    QFETCH(int, width);
    GotItFixture f;
    f.chapter(kPneumatiek, {"Cilinder"});
    f.t.writeFile(QStringLiteral("Afbeeldingen/DirectX/Pneumatiek/Onderdelen Basis/Foto.bmp"),
                  HostilePictures::photo(QSize(4000, 3000)));
    Form_Game* g = f.game();
    f.choose(6, QStringLiteral("Onderdelen Basis"));
    QVERIFY(f.fieldPicturesCame());
    PlayField& field = g->playField();
    QCOMPARE(field.parts(), 2);
    for (int k = 0; k <= field.LaatsteSprite(); ++k)
        QCOMPARE(field.surface(k).size(), QSize(74, 74));

    f.panel()->Hschroll_Grootte->setValue(width);
    QVERIFY(f.fieldPicturesCame());
    const QSize size(field.SpriteBreedte(), field.SpriteHoogte());
    QCOMPARE(size.width(), width);
    for (int k = 0; k <= field.LaatsteSprite(); ++k)
        QCOMPARE(field.surface(k).size(), size);
    spread(field);
    field.sprites()[1] = {500, 300, 0, 0};
    g->PictureDD_MouseMove(1000, 600);
    g->Game_Update(1000);
    // The photo's red top left quarter and its green rest, and the part's black border
    // keyed away.
    const auto near = [](QRgb a, QColor b) {
        return qAbs(qRed(a) - b.red()) < 30 && qAbs(qGreen(a) - b.green()) < 30 &&
               qAbs(qBlue(a) - b.blue()) < 30;
    };
    const QImage& front = field.front();
    QVERIFY(near(at(front, 500 + size.width() / 8, 300 + size.height() / 8), QColor(200, 30, 30)));
    QVERIFY(near(at(front, 500 + size.width() * 7 / 8, 300 + size.height() * 7 / 8), QColor(90, 140, 40)));
    const SpriteRules::Sprite part = field.sprites()[0];
    QCOMPARE(at(front, part.x, part.y), at(field.background(), part.x, part.y));
    QCOMPARE(at(front, part.x + size.width() / 2, part.y + size.height() / 2), GotItFixture::colour(1).rgb());
}

OVANTA_TEST_MAIN(TestPlayField)
#include "test_play_field.moc"

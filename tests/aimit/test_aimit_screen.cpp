// The AimIt window as the players use it: loading, a chapter on the board, aiming and
// firing on both sides, "Reset" and "Menu".
#include "AimTesting.h"
#include "PictureChecks.h"
#include "TestMain.h"
#include "frame/services/Midi.h"
#include "frame/state/Settings.h"
#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

using Aim::Side;
using PictureChecks::heldAsksCame;
using PictureChecks::HeldDecoder;
using PictureChecks::kComingMs;
using PictureChecks::LoaderAsk;
using PictureChecks::shownColour;
using PictureChecks::shownPicture;

namespace {
const QString kEngels = QStringLiteral("Engels/Standaard/");
QStringList fifteen(const QString& ext) {
    QStringList out;
    for (int i = 1; i <= 15; ++i)
        out << QStringLiteral("Woord %1").arg(i, 2, 10, QLatin1Char('0')) + ext;
    return out;
}
const QStringList kFifteen = fifteen(QStringLiteral(".bmp"));
const QStringList kFifteenWords = fifteen(QString());

// The board with Engels "Zomaar Wat" of the given pictures, opened from the menu.
Form_AimIt* boardWith(AimFixture& f, const QStringList& files, const QStringList& voiced = {}) {
    f.writeEffects();
    f.writeChapter(kEngels, files, voiced);
    Form_AimIt* g = f.open();
    f.pressSubject(4);
    if (!f.pickChapter(QStringLiteral("Zomaar Wat"))) qFatal("chapter not offered");
    return g;
}

QByteArray fileHash(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
} // namespace

class TestAimItScreen : public QObject {
    Q_OBJECT
private slots:
    void loadSetsUpTheBoardAndMusic();
    void loadGoesOnWithoutMusic();
    void activationPlaysOnlyWhatIsNotPlaying();
    void chapterLoadAimsBothPlayers();
    void lateBoxPicturesShowWhereAimed();
    void aimSteps_data();
    void aimSteps();
    void endsOfTheBarDoNothing();
    void voiceOnlyWhenPresentWhateverTheSwitch();
    void fireHitAndMiss();
    void aimingThinsTheOtherLine();
    void resetOnlyThinsTheLines();
    void symbolChapterShowsItsCounterpart();
    void metafilesFromAnotherProgramShow();
    void menuClearsTheBoard();
    void menuTakesThePanelAlong();
    void noScoreAndNothingStored();
};

void TestAimItScreen::loadSetsUpTheBoardAndMusic() {
    AimFixture f;
    f.writeEffects();
    Form_AimIt* g = f.open();
    for (int i = 1; i <= 15; ++i)
        QVERIFY(g->Text_Lijst_Namen[i]->isHidden());
    QCOMPARE(g->side(Side::Links).shotLabel->Caption(), QString());
    QCOMPARE(g->side(Side::Rechts).shotLabel->Caption(), QString());
    QVERIFY(f.t.fakes.boxes->shown.isEmpty());
    // Music 10 dB down, the waves at 48 of 63, and the first piece playing in a loop.
    QCOMPARE(f.t.fakes.music->volume, -1000);
    QCOMPARE(f.t.fakes.sound->left, quint16(49931));
    QVERIFY(f.t.fakes.music->playingHandle != 0);
    QVERIFY(f.t.fakes.music->pieces.value(f.t.fakes.music->playingHandle).endsWith("Klassiek.mid"));
    QVERIFY(f.t.fakes.music->repeating);
    // The aim bars start straight across.
    QCOMPARE(g->side(Side::Links).scroll->Value(), 180);
    QCOMPARE(g->side(Side::Rechts).scroll->minimum(), 90);
    QCOMPARE(g->side(Side::Rechts).scroll->maximum(), 270);
}

void TestAimItScreen::loadGoesOnWithoutMusic() {
    AimFixture f;
    f.t.fakes.music->canOpen = false;
    Form_AimIt* g = f.open();
    QCOMPARE(f.t.fakes.boxes->texts(),
             (QStringList{"Error initializing DirectMusic", "Error loading music file game.mid"}));
    QVERIFY(g->Visible());
    QCOMPARE(f.t.fakes.music->playingHandle, 0);
    // The game itself works: a chapter loads.
    f.writeChapter(kEngels, {"Cat.bmp"});
    f.pressSubject(4);
    QVERIFY(f.pickChapter("Zomaar Wat"));
    QCOMPARE(g->AantalNamen(), 1);
}

void TestAimItScreen::activationPlaysOnlyWhatIsNotPlaying() {
    AimFixture f;
    f.writeEffects();
    f.open();
    const int loads = f.t.fakes.music->log.size();
    // Activated again while the piece plays: it goes on, not from the start.
    Forms::makeActive(nullptr);
    Forms::makeActive(f.game());
    QCOMPARE(f.t.fakes.music->log.mid(loads).filter("play").size(), 0);
    // With the sound off nothing starts.
    Midi::GeluidAanUit();
    QCOMPARE(f.t.fakes.music->playingHandle, 0);
    Forms::makeActive(nullptr);
    Forms::makeActive(f.game());
    QCOMPARE(f.t.fakes.music->playingHandle, 0);
}

void TestAimItScreen::chapterLoadAimsBothPlayers() {
    AimFixture f;
    Form_AimIt* g = boardWith(f, kFifteen, {"Woord 09"});
    QCOMPARE(g->AantalNamen(), 15);
    QCOMPARE(g->Label_Omschrijving->Caption(), QStringLiteral("Engels"));
    QCOMPARE(g->Label_Formule->Caption(), QStringLiteral("Zomaar Wat"));
    QCOMPARE(Settings::get().OnderdelenMap, QStringLiteral("Engels\\Standaard\\"));
    QCOMPARE(g->Text_Lijst_Namen[1]->Text(), QStringLiteral("Woord 01"));
    QVERIFY(g->Text_Lijst_Namen[15]->isVisible());
    // Both lines keep their designed ends at height 350: both aim at box 9.
    for (Side s : {Side::Links, Side::Rechts}) {
        QCOMPARE(g->side(s).shotLabel->Caption(), QStringLiteral(" nl Woord 09 "));
        QVERIFY(!shownPicture(g->side(s).item).isNull());
        QVERIFY(!g->side(s).shot->hasPicture());
    }
    QCOMPARE(f.played().filter("Woord 09.wav").size(), 2);
}

// Pictures that come later than the chapter's load asked for them: each is kept when it
// comes and shows on a side that still aims at its box; a side that aimed elsewhere
// meanwhile keeps what it shows.
void TestAimItScreen::lateBoxPicturesShowWhereAimed() {
    AimFixture f;
    f.writeEffects();
    f.writeChapter(kEngels, kFifteen);
    const auto colour = [](int box) { return QColor::fromHsv(box * 23, 220, 220); };
    const auto picture = [](int box) {
        return QStringLiteral("Afbeeldingen/DirectX/") + kEngels + kFifteen[box - 1];
    };
    for (int box = 1; box <= 15; ++box)
        f.t.writePicture(picture(box), QSize(8, 8), colour(box));
    Form_AimIt* g = f.open();
    f.pressSubject(4);
    const Form_AimIt::SideControls* left = nullptr;
    const Form_AimIt::SideControls* right = nullptr;
    {
        HeldDecoder held;
        QVERIFY(held);
        QVERIFY(f.pickChapter(QStringLiteral("Zomaar Wat")));
        left = &g->side(Side::Links);
        right = &g->side(Side::Rechts);
        // Both aim at box 9, whose picture is still to come; the left one moves off.
        QCOMPARE(right->shotLabel->Caption(), QStringLiteral(" nl Woord 09 "));
        QVERIFY(!right->item->hasPicture());
        f.aim(Side::Links, 145);
        QCOMPARE(left->shotLabel->Caption(), QStringLiteral(" - "));
    }
    const QPoint centre = right->item->rect().center();
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(right->item, centre), colour(9).rgb(), kComingMs);
    QVERIFY(!left->item->hasPicture());
    // A box whose picture came while nobody aimed at it shows it at once.
    LoaderAsk first(Platform::content().resolve(picture(1)), QSize(140, 140), Qt::white, true);
    QVERIFY(first.came());
    f.aim(Side::Links, 143);
    QCOMPARE(shownColour(left->item, centre), colour(1).rgb());
}

void TestAimItScreen::aimSteps_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("box"); // 0: no box
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    QTest::addRow("left, box 1") << int(Side::Links) << 143 << 1 << 429.666 << 26.224;
    QTest::addRow("right, box 1") << int(Side::Rechts) << 144 << 1 << 727.0 << 37.5;
    QTest::addRow("left, gap below box 1") << int(Side::Links) << 145 << 0 << 430.055 << 48.872;
    QTest::addRow("right, straight across") << int(Side::Rechts) << 180 << 9 << 727.0 << 350.0;
    QTest::addRow("left, box 15") << int(Side::Links) << 210 << 15 << 430.0 << 598.0;
    QTest::addRow("right, below the column") << int(Side::Rechts) << 211 << 0 << 727.0 << 608.0;
}

void TestAimItScreen::aimSteps() {
    QFETCH(int, side);
    QFETCH(int, v);
    QFETCH(int, box);
    QFETCH(double, x2);
    QFETCH(double, y2);
    AimFixture f;
    Form_AimIt* g = boardWith(f, kFifteen, kFifteenWords);
    f.clearSounds();
    const Side s = Side(side);
    // From elsewhere, so that even 180 is a step (the lines start at their designed ends).
    f.aim(s, 100);
    f.aim(s, v);
    const Form_AimIt::SideControls& sc = g->side(s);
    QVERIFY2(qAbs(sc.line->X2() - x2) < 1.0, qPrintable(QString::number(sc.line->X2())));
    QVERIFY2(qAbs(sc.line->Y2() - y2) < 1.0, qPrintable(QString::number(sc.line->Y2())));
    QCOMPARE(sc.line->X1(), s == Side::Links ? 0.0 : 1157.0);
    QCOMPARE(sc.line->Y1(), 350.0);
    if (box) {
        const QString word = QStringLiteral("Woord %1").arg(box, 2, 10, QLatin1Char('0'));
        QCOMPARE(sc.shotLabel->Caption(), QStringLiteral(" nl %1 ").arg(word));
        QVERIFY(!shownPicture(sc.item).isNull());
        QCOMPARE(f.played(), QStringList{word + ".wav"});
    } else {
        QCOMPARE(sc.shotLabel->Caption(), QStringLiteral(" - "));
        QVERIFY(!sc.item->hasPicture());
        QVERIFY(f.played().isEmpty());
    }
    QVERIFY(!sc.shot->hasPicture());
}

void TestAimItScreen::endsOfTheBarDoNothing() {
    AimFixture f;
    Form_AimIt* g = boardWith(f, kFifteen);
    f.aim(Side::Links, 143);
    const Form_AimIt::SideControls& sc = g->side(Side::Links);
    const QPointF end(sc.line->X2(), sc.line->Y2());
    f.clearSounds();
    for (int v : {90, 270}) {
        f.aim(Side::Links, v);
        QCOMPARE(QPointF(sc.line->X2(), sc.line->Y2()), end);
        QCOMPARE(sc.shotLabel->Caption(), QStringLiteral(" nl Woord 01 "));
        // The fire button does nothing there, not even the thick line.
        f.fire(Side::Links);
        QCOMPARE(sc.line->BorderWidth(), 1);
        QCOMPARE(sc.shotLabel->Caption(), QStringLiteral(" nl Woord 01 "));
    }
    QVERIFY(f.played().isEmpty());
}

void TestAimItScreen::voiceOnlyWhenPresentWhateverTheSwitch() {
    AimFixture f;
    boardWith(f, {"Cat.bmp", "Dog.bmp"}, {"Dog"});
    Settings::get().GeluidAan = false;
    f.clearSounds();
    f.aim(Side::Rechts, 143); // Cat: no recording
    QVERIFY(f.played().isEmpty());
    f.aim(Side::Rechts, 147); // Dog
    QCOMPARE(f.played(), QStringList{"Dog.wav"});
    // Each step of the thumb on the same box speaks the name again.
    f.aim(Side::Rechts, 148);
    QCOMPARE(f.played(), (QStringList{"Dog.wav", "Dog.wav"}));
    // Another voice set without the recording speaks nothing.
    Settings::get().StemIndex = 2;
    f.aim(Side::Rechts, 146);
    QCOMPARE(f.played().size(), 2);
    QCOMPARE(f.game()->side(Side::Rechts).shotLabel->Caption(), QStringLiteral(" nl Dog "));
}

void TestAimItScreen::fireHitAndMiss() {
    AimFixture f;
    Form_AimIt* g = boardWith(f, {"A.bmp", "B.bmp", "C.bmp", "D.bmp", "E.bmp"});
    f.clearSounds();
    // Straight across, past the fifth box: both players miss.
    for (Side s : {Side::Links, Side::Rechts}) {
        const Form_AimIt::SideControls& sc = g->side(s);
        QCOMPARE(sc.shotLabel->Caption(), QStringLiteral(" - "));
        f.fire(s);
        QCOMPARE(sc.line->BorderWidth(), 5);
        QCOMPARE(sc.shotLabel->Caption(), QStringLiteral("Brilletje nodig?"));
        // Each side its own glasses.
        QTRY_COMPARE_WITH_TIMEOUT(shownColour(sc.item, {2, 2}),
                                  QColor(s == Side::Links ? Qt::red : Qt::blue).rgb(), kComingMs);
    }
    QCOMPARE(f.played(), (QStringList{"Laser gemist.wav", "Laser gemist.wav"}));
    f.clearSounds();
    f.aim(Side::Links, 152); // box 3
    f.fire(Side::Links);
    f.fire(Side::Links);
    const Form_AimIt::SideControls& left = g->side(Side::Links);
    QCOMPARE(left.shotLabel->Caption(), QStringLiteral(" C "));
    QVERIFY(!shownPicture(left.item).isNull());
    QVERIFY(!left.shot->hasPicture()); // no counterpart in this chapter
    QCOMPARE(left.line->BorderWidth(), 5);
    QCOMPARE(f.played(), (QStringList{"Laser.wav", "Laser.wav"}));
}

void TestAimItScreen::aimingThinsTheOtherLine() {
    AimFixture f;
    Form_AimIt* g = boardWith(f, kFifteen);
    f.fire(Side::Links);
    f.fire(Side::Rechts);
    QCOMPARE(g->side(Side::Links).line->BorderWidth(), 5);
    f.aim(Side::Rechts, 150);
    QCOMPARE(g->side(Side::Links).line->BorderWidth(), 1);
    QCOMPARE(g->side(Side::Rechts).line->BorderWidth(), 1);
}

void TestAimItScreen::resetOnlyThinsTheLines() {
    AimFixture f;
    Form_AimIt* g = boardWith(f, kFifteen);
    f.aim(Side::Rechts, 200);
    f.fire(Side::Rechts);
    const Form_AimIt::SideControls& sc = g->side(Side::Rechts);
    const QString caption = sc.shotLabel->Caption();
    QTest::mouseClick(g->CMD_Reset, Qt::LeftButton);
    QCOMPARE(sc.line->BorderWidth(), 1);
    QCOMPARE(sc.shotLabel->Caption(), caption);
    QVERIFY(!shownPicture(sc.item).isNull());
    QCOMPARE(sc.scroll->Value(), 200);
    QVERIFY(sc.fire->isEnabled());
}

void TestAimItScreen::symbolChapterShowsItsCounterpart() {
    AimFixture f;
    f.writeEffects();
    // The items are WMF files; the switchgear folder holds the counterparts as BMP.
    f.writeChapter("Elektro/Symbolen Installatie/", {"Lamp.wmf", "Wand.wmf"});
    f.t.writePicture("Afbeeldingen/DirectX/Elektro/Symbolen Installatie/Lamp.bmp", QSize(8, 8), Qt::green);
    f.t.writePicture("Afbeeldingen/DirectX/Elektro/Schakelmateriaal/LAMP.BMP", QSize(8, 8), Qt::yellow);
    Form_AimIt* g = f.open();
    f.pressSubject(3);
    QVERIFY(f.pickChapter("Symbolen Installatie"));
    QCOMPARE(g->AantalNamen(), 2);
    f.aim(Side::Links, 143);
    const Form_AimIt::SideControls& sc = g->side(Side::Links);
    QCOMPARE(sc.shotLabel->Caption(), QStringLiteral(" nl Lamp "));
    // The item's own picture is the WMF one, not the BMP beside it.
    const QImage item = shownPicture(sc.item);
    QVERIFY(!item.isNull());
    QVERIFY(QColor(item.pixel(2, 2)) != QColor(Qt::green));
    f.fire(Side::Links);
    QCOMPARE(sc.shotLabel->Caption(), QStringLiteral(" Lamp "));
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(sc.shot, {2, 2}), QColor(Qt::yellow).rgb(), kComingMs);
    // A missing counterpart leaves the shot picture empty; the game goes on.
    f.aim(Side::Links, 147);
    f.fire(Side::Links);
    QCOMPARE(sc.shotLabel->Caption(), QStringLiteral(" Wand "));
    QVERIFY(!sc.shot->hasPicture());
}

void TestAimItScreen::metafilesFromAnotherProgramShow() {
    AimFixture f;
    f.writeEffects();
    // Symbols exported by an office suite, not drawn by our sample tool, and one file
    // cut short.
    const QString folder = QStringLiteral("Afbeeldingen/DirectX/Elektro/Symbolen Installatie/");
    QStringList words;
    for (const char* name : {"Diode.wmf", "Lamp.WMF", "Weerstand.wmf"}) {
        QFile in(QStringLiteral(OVANTA_FIXTURES "/wmf-libreoffice/") + folder + QLatin1String(name));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        f.t.writeFile(folder + QLatin1String(name), bytes);
        if (QLatin1String(name) == QLatin1String("Diode.wmf"))
            f.t.writeFile(folder + "Kapot.wmf", bytes.left(40));
    }
    f.t.writeFile(folder + "Nederlands.txt", "diode\r\nkapot\r\nlamp\r\nweerstand");
    Form_AimIt* g = f.open();
    f.pressSubject(3);
    {
        // The pictures are looked at once the decoder has answered for them: the test asks
        // for them too while they are still to come, and waits for its answers.
        HeldDecoder held;
        QVERIFY(held);
        QVERIFY(f.pickChapter("Symbolen Installatie"));
        QStringList drawings;
        for (const char* name : {"Diode.wmf", "Kapot.wmf", "Lamp.WMF", "Weerstand.wmf"})
            drawings << Platform::content().resolve(folder + QLatin1String(name));
        QVERIFY(heldAsksCame(held, drawings, QSize(140, 140), Qt::white));
    }
    QCOMPARE(g->AantalNamen(), 4);
    const Form_AimIt::SideControls& sc = g->side(Side::Links);
    // 143, 147, 151, 155: boxes 1 to 4 in listing order.
    const QList<QPair<int, bool>> aims = {{143, true}, {147, false}, {151, true}, {155, true}};
    for (const auto& [v, drawn] : aims) {
        f.aim(Side::Links, v);
        const QImage shown = sc.item->picture().toImage();
        bool ink = false;
        for (int y = 0; y < shown.height() && !ink; ++y)
            for (int x = 0; x < shown.width() && !ink; ++x)
                ink = QColor(shown.pixel(x, y)) != QColor(Qt::white);
        QVERIFY2(ink == drawn, qPrintable(g->Text_Lijst_Namen[(v - 139) / 4]->Text()));
    }
}

void TestAimItScreen::menuClearsTheBoard() {
    AimFixture f;
    Form_AimIt* g = boardWith(f, kFifteen, kFifteenWords);
    f.aim(Side::Links, 160);
    QTest::mouseClick(g->CMD_Hoofdmenu, Qt::LeftButton);
    QVERIFY(!g->Visible());
    QCOMPARE(Settings::get().VakIndex, 1);
    QCOMPARE(f.t.fakes.music->playingHandle, 0);
    QVERIFY(f.items(f.panel()->Combo_Hoofdstuk).isEmpty());
    // The subject is let go and the hint hidden: the panel can be left again.
    for (const auto& [vak, button] : f.panel()->Option_Grootheden)
        QVERIFY(!button->Value());
    QVERIFY(!f.panel()->hintShown());
    // Back from the menu: music again, the aims as they were, an empty board.
    f.clearSounds();
    f.open();
    QVERIFY(f.t.fakes.music->playingHandle != 0);
    QCOMPARE(g->side(Side::Links).scroll->Value(), 160);
    for (int i = 1; i <= 15; ++i)
        QVERIFY(g->Text_Lijst_Namen[i]->isHidden());
    f.aim(Side::Links, 143);
    QCOMPARE(g->side(Side::Links).shotLabel->Caption(), QStringLiteral(" - "));
    f.fire(Side::Rechts);
    QCOMPARE(g->side(Side::Rechts).shotLabel->Caption(), QStringLiteral("Brilletje nodig?"));
    // Nothing named by an extension alone was looked for.
    QCOMPARE(f.played(), QStringList{"Laser gemist.wav"});
}

void TestAimItScreen::menuTakesThePanelAlong() {
    AimFixture f;
    Form_AimIt* g = boardWith(f, kFifteen);
    QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    QVERIFY(f.panel()->Visible());
    // The panel is the active form when "Menu" is used (by the keyboard, say).
    f.panel()->Show();
    QVERIFY(f.t.fakes.music->playingHandle != 0);
    g->CMD_Hoofdmenu->click();
    // The panel lies above every page: it must not stay over the menu, and the music
    // stops with the game.
    QVERIFY(!g->Visible());
    QVERIFY(!f.panel()->Visible());
    QCOMPARE(f.t.fakes.music->playingHandle, 0);
    QCOMPARE(f.panel()->Left(), double(g->Width()));
    // Back in the game it comes in again as ever.
    f.open();
    QVERIFY(!f.panel()->Visible());
    QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    QVERIFY(f.panel()->Visible());
    QCOMPARE(f.panel()->Left(), double(AimPanel::restingLeft(g->Width(), f.panel()->Width())));
}

void TestAimItScreen::noScoreAndNothingStored() {
    AimFixture f;
    const QByteArray before = fileHash(f.t.databasePath());
    Form_AimIt* g = boardWith(f, kFifteen);
    QVERIFY(g->CMD_Start_Game->isEnabled());
    QTest::mouseClick(g->CMD_Start_Game, Qt::LeftButton);
    QTest::mouseClick(g->CMD_Help, Qt::LeftButton);
    for (int v : {143, 150, 211}) {
        f.aim(Side::Links, v);
        f.fire(Side::Links);
        f.fire(Side::Rechts);
    }
    QCOMPARE(g->Label_Goed->Caption(), QStringLiteral("0"));
    QCOMPARE(g->Label_Fout->Caption(), QStringLiteral("0"));
    QVERIFY(f.t.fakes.boxes->shown.isEmpty());
    QTest::mouseClick(g->CMD_Hoofdmenu, Qt::LeftButton);
    QCOMPARE(fileHash(f.t.databasePath()), before);
}

OVANTA_TEST_MAIN(TestAimItScreen)
#include "test_aimit_screen.moc"

// GotIt's judging in its window: practice touches (shown, spoken, counted), game
// touches (right, wrong, bomb, the fault limit), the next target, the ten-second
// time-out, the win and the time stored in the pupil's row.
#include "GotItFixture.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "frame/data/Store.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/GotItRules.h"
#include "gotit/Judging.h"
#include "gotit/PlayField.h"

#include <QTest>

namespace {
Settings& s() {
    return Settings::get();
}

const QString kEngels = QStringLiteral("Engels\\Standaard\\");
// In the folder's listing order (names compared without regard to case).
const QStringList kWords = {"apple", "cherry", "pear", "plum"};
const QStringList kDutch = {"appel", "kers", "peer", "pruim"};

bool coloured(const QWidget* w, quint32 vb) {
    return Look::color(Vb::backColor(w)) == Look::color(vb);
}

int score(Form_Game* g, int k) {
    return Form_Game::number(g->Label_Score[k]);
}

// A game on the four fruits whose countdown has ended: touches count from now on.
Form_Game* boxing(GotItFixture& f, int subject = 4, const QString& chapter = QStringLiteral("Zomaar Wat")) {
    f.chapter(subject == 5 ? QStringLiteral("Duits\\Standaard\\") : kEngels, kWords, kDutch);
    Form_Game* g = f.game();
    f.choose(subject, chapter);
    g->CMD_Start_Game_Click();
    // Five ticks run the start countdown out, which is the point from which touches are judged as
    // game touches.
    for (int tick = 0; tick < 5; ++tick)
        g->Timer_Aftellen_Timer();
    // The fakes are emptied after the start, so each test sees only the message boxes and sounds
    // that its own touches cause.
    f.t.fakes.boxes->clear();
    f.t.fakes.sound->calls.clear();
    f.t.fakes.sound->played.clear();
    return g;
}

// Sets a target the way a draw would. GevraagdNummer is the number that touches are judged
// against, and the box shows the word. Woorden uses the same 1-based part numbers as touch(), so
// ask(g, 2) shows "cherry".
void ask(Form_Game* g, int target) {
    s().GevraagdNummer = target;
    g->Text_Grootheid->setText(s().Woorden[std::size_t(target)]);
}
} // namespace

class TestJudging : public QObject {
    Q_OBJECT
private slots:
    void practiceCounts_data();
    void practiceCounts();
    void practiceShowsTheWordOrTheDutchName();
    void recognitionSoundLetsTheNextTouchSpeak();
    void rightTouch();
    void wrongTouchLowersTheTarget();
    void lockedTouchChangesNothing();
    void bombEndsTheGame_data();
    void bombEndsTheGame();
    void eleventhFaultEndsTheGame();
    void timeOutOnlyWhileUnlocked();
    void winStoresTheLongerTime_data();
    void winStoresTheLongerTime();
    void germanWinSaysSpielBeendet();
    void databaseGoneAtTheWin();
};

// The voice column says which narrator clip the touch asks for. The counts column says whether the
// touch also raises the part's score and turns its label green. In these rows both the score and
// the colour change only when a clip is asked for while no other sound plays and the settings
// panel is hidden. For Elektro, U's clip has a name of its own.
void TestJudging::practiceCounts_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<bool>("playing"); // another sound still plays
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<QString>("voice"); // "" no voice asked for
    QTest::addColumn<bool>("counts");
    QTest::addRow("clip starts") << 4 << "apple" << true << false << false << "apple" << true;
    QTest::addRow("a sound still plays") << 4 << "apple" << true << true << false << "apple" << false;
    QTest::addRow("panel shown") << 4 << "apple" << true << false << true << "apple" << false;
    QTest::addRow("sound off") << 4 << "apple" << false << false << false << "" << false;
    QTest::addRow("Elektro U") << 3 << "U" << true << false << false << "U is Spanning" << true;
    QTest::addRow("Elektro Q") << 3 << "Q" << true << false << false << "" << false;
    QTest::addRow("demonstration") << 1 << "Kracht" << true << false << false << "" << false;
}
void TestJudging::practiceCounts() {
    QFETCH(int, subject);
    QFETCH(QString, word);
    QFETCH(bool, soundOn);
    QFETCH(bool, playing);
    QFETCH(bool, panelShown);
    QFETCH(QString, voice);
    QFETCH(bool, counts);
    GotItFixture f;
    // The Elektro chapter lives in its own folder. The demonstration (subject 1) gets no chapter
    // written at all.
    const QString map = subject == 3 ? QStringLiteral("Elektro\\U = I x R\\") : kEngels;
    if (subject != 1) {
        // A second part beside the touched one. The narrator file is written under the voice's
        // name when one is given, and under the word otherwise.
        f.chapter(map, {word, "Zener"}, {"naam", "ander"});
        f.voice(map, voice.isEmpty() ? word : voice);
    }
    Form_Game* g = f.game();
    // The demonstration is chosen without a chapter name.
    f.choose(subject, subject == 3   ? QStringLiteral("U = I x R")
                      : subject == 4 ? QStringLiteral("Zomaar Wat")
                                     : QString());
    // The row's conditions are set after the chapter is chosen, just before the touch they are
    // meant to affect.
    s().GeluidAan = soundOn;
    f.t.fakes.sound->playing = playing;
    if (panelShown) f.panel()->Show();
    // Only the calls made by the touch itself are left to compare.
    f.t.fakes.sound->calls.clear();
    // A touch is judged within a frame, so each touch here is preceded by frameStarted().
    g->judging().frameStarted();
    g->judging().touch(1);
    QCOMPARE(g->Text_Grootheid->Text(), word);
    QCOMPARE(Vb::tag(g->Image_Bots_Grootheid), word);
    QVERIFY(!PictureChecks::shownPicture(g->Image_Bots_Grootheid).isNull());
    QCOMPARE(f.t.fakes.sound->calls.size(), voice.isEmpty() ? 0 : 1);
    if (!voice.isEmpty()) {
        QVERIFY(f.t.fakes.sound->calls[0].path.endsWith(QStringLiteral("/Narrator/") + voice + ".wav"));
        // 17 is the same flags value that GeluidVlaggen holds after a narrator clip in
        // recognitionSoundLetsTheNextTouchSpeak.
        QCOMPARE(f.t.fakes.sound->calls[0].flags, 17);
    }
    QCOMPARE(score(g, 1), counts ? 1 : 0);
    QVERIFY(coloured(g->Label_Onderdelen[1], counts ? GotItRules::kGreen : GotItRules::kButtonFace));
    // While the glove rests on the picture the clip plays; a touch in the next frame
    // is not counted again until it has ended.
    if (counts) {
        g->judging().frameStarted();
        g->judging().touch(1);
        QCOMPARE(score(g, 1), 1);
        // The fake keeps reporting a clip as playing until this flag is cleared. Only then is the
        // next frame's touch counted again.
        f.t.fakes.sound->playing = false;
        g->judging().frameStarted();
        g->judging().touch(1);
        QCOMPARE(score(g, 1), 2);
    }
}

void TestJudging::practiceShowsTheWordOrTheDutchName() {
    GotItFixture f;
    f.chapter(kEngels, kWords, kDutch);
    Form_Game* g = f.game();
    f.choose(4, QStringLiteral("Zomaar Wat"));
    QCOMPARE(g->Label_Weergave->Caption(), QStringLiteral("Engels"));
    // The click switches the box from the English word to the Dutch name and gives the label its
    // other colour.
    g->Label_Weergave_Click();
    QCOMPARE(g->Label_Weergave->Caption(), QStringLiteral("Nederlands"));
    QVERIFY(coloured(g->Label_Weergave, quint32(0x00C0FFC0)));
    g->judging().frameStarted();
    g->judging().touch(3);
    QCOMPARE(g->Text_Grootheid->Text(), QStringLiteral("peer"));
    // The picture's tag keeps the English word while the box shows "peer", so the picture is still
    // found under the word.
    QCOMPARE(Vb::tag(g->Image_Bots_Grootheid), QStringLiteral("pear"));
    g->Label_Weergave_Click();
    QCOMPARE(g->Label_Weergave->Caption(), QStringLiteral("Engels"));
    QVERIFY(coloured(g->Label_Weergave, quint32(0x00C0FFFF)));
    g->judging().touch(4);
    QCOMPARE(g->Text_Grootheid->Text(), QStringLiteral("plum"));
    // The glove shows its own picture when it touches (in the demonstration it bounces).
    g->judging().touch(g->playField().LaatsteSprite() + 1);
    // One past the last sprite index is the glove's 1-based number. With four fruits that is
    // touch(5), and the glove's word is Box00.
    QCOMPARE(g->Text_Grootheid->Text(), QStringLiteral("Box00"));
    // The picture is shown only once it has come, so the check waits up to kComingMs for it.
    QTRY_COMPARE_WITH_TIMEOUT(PictureChecks::shownColour(g->Image_Bots_Grootheid, {20, 20}),
                              GotItFixture::kBox00.rgb(), PictureChecks::kComingMs);
}

void TestJudging::recognitionSoundLetsTheNextTouchSpeak() {
    GotItFixture f;
    f.chapter(kEngels, kWords, kDutch);
    f.voice(kEngels, QStringLiteral("pear"));
    // Only pear gets a recognition sound. Plum, touched later, has none.
    f.t.writeWav(QStringLiteral("Geluiden/Stemmen/Engels/Standaard/Herkenning/pear.wav"));
    Form_Game* g = f.game();
    f.choose(4, QStringLiteral("Zomaar Wat"));
    s().GeluidAan = false; // the recognition sound ignores the switch
    g->judging().touch(3);
    // A click on the picture plays the recognition sound of the part last shown (pear, part 3),
    // and it leaves GeluidVlaggen at 1.
    g->Image_Bots_Grootheid_Click();
    QCOMPARE(f.played().last(), QStringLiteral("Geluiden/Stemmen/Engels/Standaard/Herkenning/pear.wav"));
    QCOMPARE(s().GeluidVlaggen, 1);
    // The next touch's voice cuts the recognition sound off, and counts.
    s().GeluidAan = true;
    g->judging().frameStarted();
    g->judging().touch(3);
    QCOMPARE(f.played().last(), QStringLiteral("Geluiden/Stemmen/Engels/Standaard/Narrator/pear.wav"));
    QCOMPARE(score(g, 3), 1);
    QCOMPARE(s().GeluidVlaggen, 17);
    // A part without a recognition sound plays nothing; nor does a click in a game.
    s().GeluidAan = false;
    // The calls made so far are counted, so that the three steps below can be shown to add none.
    const int before = int(f.t.fakes.sound->calls.size());
    g->judging().touch(4);
    g->Image_Bots_Grootheid_Click();
    // In a game the same click is expected to stay silent as well.
    s().GotItGameAan = true;
    g->Image_Bots_Grootheid_Click();
    QCOMPARE(int(f.t.fakes.sound->calls.size()), before);
}

void TestJudging::rightTouch() {
    GotItFixture f;
    Form_Game* g = boxing(f);
    ask(g, 2);
    // 0.7 times 3 is 2.1. Its whole part, 2, plus 1 gives target 3, which is pear in the box.
    f.t.fakes.random->values = {0.7f}; // the next target: 1 + Random(3) = 3
    g->judging().touch(2);
    QCOMPARE(score(g, 2), 1);
    QVERIFY(coloured(g->Label_Score[2], GotItRules::kGreen));
    QCOMPARE(g->Label_Goed->Caption(), QStringLiteral("1"));
    QVERIFY(coloured(g->Label_Aftellen, GotItRules::kGreen));
    QCOMPARE(f.played(), QStringList{QStringLiteral("Geluiden/WellDone.wav")});
    // After a right touch further touches are locked, while the countdown restarts from 5 and the
    // glove switches to set 1.
    QVERIFY(s().RaakGeblokkeerd);
    QCOMPARE(s().VorigGevraagdNummer, 2);
    QCOMPARE(s().GevraagdNummer, 3);
    QCOMPARE(g->Text_Grootheid->Text(), QStringLiteral("pear"));
    QCOMPARE(g->Label_Aftellen->Caption(), QStringLiteral("5"));
    QCOMPARE(s().HandschoenSet, 1);
    QVERIFY(g->Timer_Aftellen->Enabled());
    QCOMPARE(f.panel()->HScroll_Snelheid->value(), 1); // 8 right answers per step
    // The third right answer makes the part done: purple.
    g->Label_Score[3]->setCaption(QStringLiteral("2"));
    s().RaakGeblokkeerd = false;
    g->judging().touch(3);
    QCOMPARE(score(g, 3), 3);
    QVERIFY(coloured(g->Label_Score[3], GotItRules::kPurple));
    QVERIFY(s().GevraagdNummer != 3);
}

void TestJudging::wrongTouchLowersTheTarget() {
    GotItFixture f;
    Form_Game* g = boxing(f);
    ask(g, 1);
    // Part 2 already holds 1, so the check can show that the touched part is left as it was.
    g->Label_Score[2]->setCaption(QStringLiteral("1"));
    g->judging().touch(2);
    QCOMPARE(score(g, 1), -1); // the target's score, not the touched part's
    QVERIFY(coloured(g->Label_Score[1], GotItRules::kRed));
    QCOMPARE(score(g, 2), 1);
    QCOMPARE(g->Label_Fout->Caption(), QStringLiteral("1"));
    QVERIFY(coloured(g->Label_Aftellen, GotItRules::kRed));
    QCOMPARE(f.played(), QStringList{QStringLiteral("Geluiden/Fout 02.wav")});
    // The speed rose and the rebuild added the bomb.
    QCOMPARE(f.panel()->HScroll_Snelheid->value(), 2);
    QCOMPARE(g->Label_Snelheid->Caption(), QStringLiteral("2"));
    QCOMPARE(g->TimerBokshoek->Interval(), 250);
    // entry() is 0-based: the bomb sits right after the four fruits, and the glove moves up to
    // index 5.
    QCOMPARE(g->playField().entry(4).woord, QStringLiteral("Bom"));
    QCOMPARE(g->playField().LaatsteSprite(), 5);
    QVERIFY(s().GevraagdNummer != 1);
}

void TestJudging::lockedTouchChangesNothing() {
    GotItFixture f;
    Form_Game* g = boxing(f);
    ask(g, 1);
    // While locked, neither the target nor a wrong part may score or make a sound.
    s().RaakGeblokkeerd = true;
    g->judging().touch(1);
    g->judging().touch(2);
    QCOMPARE(score(g, 1), 0);
    QCOMPARE(g->Label_Goed->Caption(), QStringLiteral("0"));
    QCOMPARE(g->Label_Fout->Caption(), QStringLiteral("0"));
    QVERIFY(f.t.fakes.sound->calls.isEmpty());
}

void TestJudging::bombEndsTheGame_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("text");
    // For Engels the message names the target (part 2, cherry) with its Dutch name. For Elektro it
    // does not.
    QTest::addRow("Engels tells the target")
        << 4 << "Helaas een BOM geraakt.\r\rEen cherry is een kers\r\rGAME OVER!";
    QTest::addRow("Elektro does not") << 3 << "Helaas een BOM geraakt.\r\rGAME OVER!";
}
void TestJudging::bombEndsTheGame() {
    QFETCH(int, subject);
    QFETCH(QString, text);
    GotItFixture f;
    // The Elektro chapter is written for the subject-3 row. boxing() writes the English one in
    // either case.
    f.chapter(QStringLiteral("Elektro\\Elektronica\\"), kWords, kDutch);
    Form_Game* g = subject == 4 ? boxing(f) : boxing(f, 3, QStringLiteral("Elektronica"));
    ask(g, 2);
    // Target 2, touch 1: a fault, so a bomb is added to the field.
    g->judging().touch(1); // a fault: a bomb comes on the field
    // The fault locked touches, so the lock is lifted and the same target is asked again.
    s().RaakGeblokkeerd = false;
    ask(g, 2);
    // The bomb follows the parts. parts() + 1 is its 1-based touch number, and bomb - 1 is its
    // 0-based entry.
    const int bomb = g->playField().parts() + 1;
    QCOMPARE(g->playField().entry(bomb - 1).bestandsNaam, QStringLiteral("Bom.bmp"));
    // The fault's own sound and boxes are dropped, so only the bomb's message is compared.
    f.t.fakes.boxes->clear();
    g->judging().touch(bomb);
    QCOMPARE(f.boxes(), QStringList{text});
    QVERIFY(!s().GotItGameAan);
    QCOMPARE(g->CMD_Start_Game->text(), QStringLiteral("Start Game"));
    QVERIFY(!g->Label_Aftellen->isVisibleTo(g));
    QVERIFY(!g->Timer_Aftellen->Enabled());
    // A next target is still drawn and shown; the countdown stays off.
    QVERIFY(g->Text_Grootheid->Text() != QStringLiteral("? ? ? ? ?"));
    QCOMPARE(s().HandschoenSet, 1);
}

void TestJudging::eleventhFaultEndsTheGame() {
    GotItFixture f;
    Form_Game* g = boxing(f);
    ask(g, 1);
    // Ten faults are already shown, so this wrong touch is the eleventh.
    g->Label_Fout->setCaption(QStringLiteral("10"));
    bool redWhileShown = false;
    // The window's colour is caught while the box is up: red then, and black once the box has
    // closed.
    f.t.fakes.boxes->onShow = [&](const MessageBoxes::Request&) {
        redWhileShown = Vb::backColor(g) == GotItRules::kRed;
    };
    g->judging().touch(2);
    QCOMPARE(f.boxes(), QStringList{QStringLiteral("Te veel fouten gemaakt dus... Game over")});
    QVERIFY(redWhileShown);
    QVERIFY(coloured(g, GotItRules::kBlack));
    // The eleventh fault is never written to the label.
    QCOMPARE(g->Label_Fout->Caption(), QStringLiteral("10"));
    QCOMPARE(f.played(), QStringList{QStringLiteral("Geluiden/game over.wav")});
    QVERIFY(!s().GotItGameAan);
    QVERIFY(!g->Timer_Aftellen->Enabled());
    QCOMPARE(score(g, 1), 0); // the fault limit lowers nothing
}

void TestJudging::timeOutOnlyWhileUnlocked() {
    GotItFixture f;
    Form_Game* g = boxing(f);
    ask(g, 2);
    PlayField& field = g->playField();
    // The sprites are laid out in a row, 200 apart and still, so that the frame itself makes no
    // touch and only the time-out can act.
    for (std::size_t k = 0; k < field.sprites().size(); ++k)
        field.sprites()[k] = {int(k) * 200, 600, 0, 0};
    const qint64 now = f.t.fakes.clock->now;
    // The question started 10001 ms ago, just past the ten-second limit.
    g->VraagStartTijd = now - 10001;
    s().RaakGeblokkeerd = true;
    // While touches are locked, an expired question changes nothing.
    g->Game_Update(now);
    QCOMPARE(score(g, 2), 0);
    QVERIFY(!g->Timer_Aftellen->Enabled());
    s().RaakGeblokkeerd = false;
    // A later frame, now unlocked. The time-out lowers the target's score and raises the speed,
    // but it adds no fault and plays no sound. The countdown then restarts for the same target.
    g->Game_Update(now + 20);
    QCOMPARE(score(g, 2), -1);
    QVERIFY(coloured(g->Label_Score[2], GotItRules::kRed));
    QVERIFY(s().RaakGeblokkeerd);
    QVERIFY(g->Timer_Aftellen->Enabled());
    QCOMPARE(g->Label_Aftellen->Caption(), QStringLiteral("5"));
    QCOMPARE(g->Picture_Opschieten->width(), 1);
    QCOMPARE(f.panel()->HScroll_Snelheid->value(), 2);
    QCOMPARE(s().GevraagdNummer, 2); // the same target again
    QCOMPARE(g->Label_Fout->Caption(), QStringLiteral("0"));
    QVERIFY(f.t.fakes.sound->calls.isEmpty());
}

void TestJudging::winStoresTheLongerTime_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("ownRow");
    QTest::addColumn<bool>("touchScreen");
    QTest::addColumn<QVariant>("after");
    QTest::addColumn<QStringList>("boxes");
    // 75900 ms is 75 whole seconds, shown as 1 minute and 15 seconds; the 900 ms are dropped.
    const QString win = QStringLiteral("De game is succesvol beeindigd.\r\r1 minuten 15 seconden ");
    // The stored column afterwards holds the longer of the old time and 75900. It is left as it
    // was when the pupil has no row or when a touch screen is in use.
    QTest::addRow("empty column") << QVariant() << true << false << QVariant(75900) << QStringList{win};
    QTest::addRow("shorter time stored")
        << QVariant(40000) << true << false << QVariant(75900) << QStringList{win};
    QTest::addRow("longer time stored")
        << QVariant(90000) << true << false << QVariant(90000) << QStringList{win};
    QTest::addRow("no row of this pupil")
        << QVariant(40000) << false << false << QVariant(40000)
        << QStringList{win + QStringLiteral("\r\rJe tijd is niet opgeslagen.")};
    QTest::addRow("touch screen") << QVariant() << true << true << QVariant()
                                  << QStringList{
                                         QStringLiteral("Wegens een aanraakscherm zijn de resultaten niet "
                                                        "opgeslagen!"),
                                         win};
}
void TestJudging::winStoresTheLongerTime() {
    QFETCH(QVariant, stored);
    QFETCH(bool, ownRow);
    QFETCH(bool, touchScreen);
    QFETCH(QVariant, after);
    QFETCH(QStringList, boxes);
    GotItFixture f;
    // Every row of leerlingen gets the row's starting value in Engels_01.
    f.t.sql(QStringLiteral("UPDATE leerlingen SET \"Engels_01\" = %1")
                .arg(stored.isNull() ? "NULL" : stored.toString()));
    Form_Game* g = boxing(f);
    // This name differs only in case from the row's "Bram Jansen", and in this row no time is
    // stored.
    if (!ownRow) s().HuidigeLeerling = QStringLiteral("bram jansen");
    f.t.fakes.system->touch = touchScreen;
    for (int k = 1; k <= 4; ++k)
        g->Label_Score[k]->setCaption(k == 3 ? QStringLiteral("2") : QStringLiteral("3"));
    ask(g, 3);
    // The clock is moved on so that the game has lasted exactly 75900 ms at the winning touch.
    f.t.fakes.clock->now = g->GameStartTijd + 75900;
    g->judging().touch(3);
    QCOMPARE(f.boxes(), boxes);
    QCOMPARE(f.t.pupilField("1A", "Bram Jansen", "Engels_01"), after);
    QCOMPARE(g->Label_GameTijd->Caption(), QStringLiteral("1 m 15 s "));
    QCOMPARE(g->judging().lastGameMs(), qint64(75900));
    QVERIFY(!s().GotItGameAan);
    QCOMPARE(g->CMD_Start_Game->text(), QStringLiteral("Start Game"));
    QVERIFY(f.played().contains(QStringLiteral("Geluiden/game over.wav")));
    QVERIFY(coloured(g, GotItRules::kBlack));
    // The last target stays in the box, the countdown's "5" is back, nothing counts down.
    QCOMPARE(g->Text_Grootheid->Text(), QStringLiteral("pear"));
    QCOMPARE(g->Label_Aftellen->Caption(), QStringLiteral("5"));
    QVERIFY(!g->Timer_Aftellen->Enabled());
}

void TestJudging::germanWinSaysSpielBeendet() {
    GotItFixture f;
    Form_Game* g = boxing(f, 5);
    // Part 1 is the only part still one short of three, so touching it wins the German game after
    // 5000 ms.
    for (int k = 1; k <= 4; ++k)
        g->Label_Score[k]->setCaption(k == 1 ? QStringLiteral("2") : QStringLiteral("3"));
    ask(g, 1);
    f.t.fakes.clock->now = g->GameStartTijd + 5000;
    g->judging().touch(1);
    // German adds its own box before the usual win box, and stores 5000 ms in Duits_01.
    QCOMPARE(f.boxes(),
             (QStringList{QStringLiteral("Spiel beendet."),
                          QStringLiteral("De game is succesvol beeindigd.\r\r0 minuten 5 seconden ")}));
    QVERIFY(f.played().contains(QStringLiteral("Geluiden/spiel beendet.wav")));
    QCOMPARE(f.t.pupilField("1A", "Bram Jansen", "Duits_01"), QVariant(5000));
}

// The database went away during the game: the win says the time was not stored, and why.
void TestJudging::databaseGoneAtTheWin() {
    GotItFixture f;
    Form_Game* g = boxing(f);
    for (int k = 1; k <= 4; ++k)
        g->Label_Score[k]->setCaption(k == 1 ? QStringLiteral("2") : QStringLiteral("3"));
    ask(g, 1);
    // The connection is closed and the database file removed, so storing the time at the win
    // fails.
    f.t.closeConnection();
    Store::instance().close();
    QVERIFY(QFile::remove(f.t.databasePath()));
    g->judging().touch(1);
    QCOMPARE(f.boxes().size(), 1);
    // The win box still opens, and it ends with the reason the store gave for not saving.
    QVERIFY(f.boxes()[0].startsWith(QStringLiteral(
        "De game is succesvol beeindigd.\r\r0 minuten 0 seconden \r\rJe tijd is niet opgeslagen: ")));
    QVERIFY(!s().GotItGameAan);
}

OVANTA_TEST_MAIN(TestJudging)
#include "test_judging.moc"

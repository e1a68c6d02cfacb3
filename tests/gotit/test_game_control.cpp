// GotIt's game control: Start with its presets, first target, drag-first rule and
// touch-screen warning; the countdown and its flash; Stop; Menu and Help.
#include "GotItFixture.h"
#include "TestMain.h"

#include "frame/data/Store.h"
#include "frame/services/Midi.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/GotItRules.h"
#include "gotit/PlayField.h"

#include <QTest>

namespace {
// Every test reads and sets the game's shared state through this one accessor, including flags a
// test flips mid-run such as GeluidAan and DirectXLoopAan.
Settings& s() {
    return Settings::get();
}

// Both sides go through Look::color, so the check compares the colours as shown rather than the
// raw codes. A widget counts as coloured when its current back colour maps to the same colour as
// vb.
bool coloured(const QWidget* w, quint32 vb) {
    return Look::color(Vb::backColor(w)) == Look::color(vb);
}

// Builds the words "Woord 01" to "Woord n", padded to two digits, so n = 4 gives "Woord 01" to
// "Woord 04". The tests use the same list for the pictures and for the names, and they compare
// Text_Grootheid against it.
QStringList words(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("Woord %1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// The folder each test chapter loads from.
QString folderOf(int subject, const QString& chapter) {
    // Subjects 3 and 6 keep one folder per chapter. Subjects 7 and 9 load from a fixed chapter
    // whatever name is passed. Every other subject falls back to Engels\Standaard\, which is also
    // the folder countdownTicks gives its spoken word.
    if (subject == 3) return QStringLiteral("Elektro\\") + chapter + QStringLiteral("\\");
    if (subject == 6) return QStringLiteral("Pneumatiek\\") + chapter + QStringLiteral("\\");
    if (subject == 7) return QStringLiteral("Metaal\\Symbolen Lasnaden\\");
    if (subject == 9) return QStringLiteral("Biologie\\Orgaanstelsel\\");
    return QStringLiteral("Engels\\Standaard\\");
}

// Writes the chapter with `parts` pictures and the same words as names. It then loads the game
// window, makes the choice on the panel, and clears the message boxes, so each test sees only the
// boxes its own clicks raise.
Form_Game* chosen(GotItFixture& f, int subject, const QString& chapter, int parts = 4) {
    f.chapter(folderOf(subject, chapter), words(parts), words(parts));
    Form_Game* g = f.game();
    f.choose(subject, chapter);
    f.t.fakes.boxes->clear();
    return g;
}
} // namespace

// Drives Form_Game by calling its click and timer handlers directly, with the fixture's fake
// clock, random values, system, sound and message boxes standing in for the real ones.
class TestGameControl : public QObject {
    Q_OBJECT
private slots:
    void startPresets_data();
    void startPresets();
    void firstTarget_data();
    void firstTarget();
    void dragFirstRule_data();
    void dragFirstRule();
    void stopAlwaysStops();
    void touchScreenWarnsAndStarts();
    void countdownTicks();
    void flashTurnsTheWindowBlack();
    void stopKeepsCountsAndMusic();
    void menuLeavesTheWindow();
    void helpShowsTheRules();
    void withoutADatabaseNothingStarts();
};

// The start size comes from the chapter: the fixed Metaal and Biologie chapters and the two
// Pneumatiek chapters have their own sizes, and any other chapter gets 74. Each of these overrides
// the 30 the test puts on the panel.
void TestGameControl::startPresets_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<int>("size");
    QTest::addRow("Symbolen lasnaden") << 7 << "Symbolen lasnaden" << 100;
    QTest::addRow("Orgaanstelsel") << 9 << "Orgaanstelsel" << 140;
    QTest::addRow("Onderdelen Basis") << 6 << "Onderdelen Basis" << 125;
    QTest::addRow("Symbolen 01") << 6 << "Symbolen 01" << 125;
    QTest::addRow("any other") << 4 << "Zomaar Wat" << 74;
}
void TestGameControl::startPresets() {
    QFETCH(int, subject);
    QFETCH(QString, chapter);
    QFETCH(int, size);
    GotItFixture f;
    Form_Game* g = chosen(f, subject, chapter);
    Form_Settings_GotIt* p = f.panel();
    // Speed 7, size 30 and a leftover practice score of 2 are set first, so the test sees Start
    // overwrite each of them.
    p->HScroll_Snelheid->setValue(7);
    p->Hschroll_Grootte->setValue(30);
    g->Label_Score[1]->setCaption(QStringLiteral("2"));
    // A fixed clock lets both start times be compared exactly.
    f.t.fakes.clock->now = 2000000;
    g->CMD_Start_Game_Click();
    QVERIFY(f.boxes().isEmpty());
    // Start puts the speed back to 1 whatever the panel said, and shows it on Label_Snelheid.
    QCOMPARE(p->HScroll_Snelheid->value(), 1);
    QCOMPARE(g->Label_Snelheid->Caption(), QStringLiteral("1"));
    QCOMPARE(p->Hschroll_Grootte->value(), size);
    QCOMPARE(g->playField().SpriteBreedte(), size);
    // The countdown label appears showing 5 on yellow, and its timer runs.
    QVERIFY(g->Label_Aftellen->isVisibleTo(g));
    QCOMPARE(g->Label_Aftellen->Caption(), QStringLiteral("5"));
    QVERIFY(coloured(g->Label_Aftellen, GotItRules::kYellow));
    QVERIFY(g->Timer_Aftellen->Enabled());
    QCOMPARE(g->Label_Goed->Caption(), QStringLiteral("0"));
    QCOMPARE(g->Label_Fout->Caption(), QStringLiteral("0"));
    QCOMPARE(g->Label_Score[1]->Caption(), QStringLiteral("0")); // practice scores never carry over
    QCOMPARE(g->CMD_Start_Game->text(), QStringLiteral("Stop game"));
    QVERIFY(!g->Image_Bots_Grootheid->isVisibleTo(g));
    // Glove set 1 and a 500 ms glove timer are the speed-1 pace; test_game_rules has
    // gloveInterval(1) = 500.
    QCOMPARE(s().HandschoenSet, 1);
    QCOMPARE(g->TimerBokshoek->Interval(), 500);
    QVERIFY(s().GotItGameAan);
    // Hits stay blocked through the countdown; countdownTicks shows them unblocked only at the Go
    // tick.
    QVERIFY(s().RaakGeblokkeerd);
    QVERIFY(!g->CMD_Hoofdmenu->isEnabled() && !g->CMD_Settings->isEnabled() && !g->CMD_Help->isEnabled());
    // Both start times take the clock's time at the click. VraagStartTijd is set again when the
    // countdown ends.
    QCOMPARE(g->GameStartTijd, qint64(2000000));
    QCOMPARE(g->VraagStartTijd, qint64(2000000));
    // The last sprite is the fourth of the chapter's four parts, because Start adds no bomb
    // sprite.
    QCOMPARE(g->playField().LaatsteSprite(), 4); // no bomb yet
}

// `highest` is the top of the first draw. Elektro draws from the first half of its parts (6 or 7
// parts give 3, 9 give 5); Engels draws from all 6. These are the same values as firstTargetRange
// in test_game_rules.
void TestGameControl::firstTarget_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("highest");
    QTest::addRow("Elektro, 6 parts") << 3 << 6 << 3;
    QTest::addRow("Elektro, 7 parts") << 3 << 7 << 3;
    QTest::addRow("Elektro, 9 parts") << 3 << 9 << 5;
    QTest::addRow("Engels, 6 parts") << 4 << 6 << 6;
}
void TestGameControl::firstTarget() {
    QFETCH(int, subject);
    QFETCH(int, parts);
    QFETCH(int, highest);
    // A random value of 0.0 must give target 1, and 0.999 the highest allowed, so both ends of the
    // range are checked, each with a fresh fixture.
    for (const float r : {0.0f, 0.999f}) {
        GotItFixture f;
        Form_Game* g = chosen(
            f, subject, subject == 3 ? QStringLiteral("Elektronica") : QStringLiteral("Zomaar Wat"), parts);
        f.t.fakes.random->values = {r};
        g->CMD_Start_Game_Click();
        const int target = r == 0.0f ? 1 : highest;
        QCOMPARE(s().GevraagdNummer, target);
        QCOMPARE(g->Text_Grootheid->Text(), QStringLiteral("Woord %1").arg(target, 2, 10, QLatin1Char('0')));
    }
}

// -1 is on, 0 is off, and a null QVariant stands for a Null column. Start is refused only when the
// rule is on and the dragged mark is 0 or Null; a Null rule lets the game start like an off one.
void TestGameControl::dragFirstRule_data() {
    QTest::addColumn<QVariant>("rule");
    QTest::addColumn<QVariant>("dragged");
    QTest::addColumn<bool>("starts");
    const QVariant on(-1), off(0), null;
    QTest::addRow("rule off, not dragged") << off << off << true;
    QTest::addRow("rule Null, not dragged") << null << null << true;
    QTest::addRow("rule on, dragged") << on << on << true;
    QTest::addRow("rule on, not dragged") << on << off << false;
    QTest::addRow("rule on, dragged column Null") << on << null << false;
}
void TestGameControl::dragFirstRule() {
    QFETCH(QVariant, rule);
    QFETCH(QVariant, dragged);
    QFETCH(bool, starts);
    GotItFixture f;
    // The rule goes into the data settings and the dragged mark into the Engels_D01 column of
    // every pupil. A null QVariant is written as the SQL word NULL.
    f.t.setData(QStringLiteral("Eerst slepen, dan gamen"), rule);
    f.t.sql(QStringLiteral("UPDATE leerlingen SET \"Engels_D01\" = %1")
                .arg(dragged.isNull() ? QStringLiteral("NULL") : dragged.toString()));
    Form_Game* g = chosen(f, 4, QStringLiteral("Zomaar Wat"));
    g->CMD_Start_Game_Click();
    QCOMPARE(s().GotItGameAan, starts);
    QCOMPARE(g->Timer_Aftellen->Enabled(), starts);
    QCOMPARE(g->CMD_Start_Game->text(), starts ? QStringLiteral("Stop game") : QStringLiteral("Start Game"));
    // When Start is refused, exactly one box explains why and the button keeps its Start text.
    QCOMPARE(f.boxes(), starts ? QStringList()
                               : QStringList{QStringLiteral(
                                     "Voordat je kunt gamen moet je de onderdelen gesleept hebben.")});
}

// The photo chapters are never dragged: with the rule on they never start.
void TestGameControl::stopAlwaysStops() {
    // The rule is switched on only while the game runs. The second click must still stop the game,
    // and only the third click, a new start, meets the rule.
    GotItFixture f;
    Form_Game* g = chosen(f, 4, QStringLiteral("Zomaar Wat"));
    g->CMD_Start_Game_Click();
    QVERIFY(s().GotItGameAan);
    f.t.setData(QStringLiteral("Eerst slepen, dan gamen"), -1);
    g->CMD_Start_Game_Click();
    QVERIFY(!s().GotItGameAan);
    QVERIFY(f.boxes().isEmpty());
    QCOMPARE(g->CMD_Start_Game->text(), QStringLiteral("Start Game"));
    // Stopping puts the placeholder back in place of the target word.
    QCOMPARE(g->Text_Grootheid->Text(), QStringLiteral("? ? ? ? ?"));
    g->CMD_Start_Game_Click();
    QCOMPARE(f.boxes(),
             QStringList{QStringLiteral("Voordat je kunt gamen moet je de onderdelen gesleept hebben.")});
}

// With the fake system reporting a touch screen, Start shows exactly one critical warning and
// still starts the game.
void TestGameControl::touchScreenWarnsAndStarts() {
    GotItFixture f;
    Form_Game* g = chosen(f, 4, QStringLiteral("Zomaar Wat"));
    f.t.fakes.system->touch = true;
    g->CMD_Start_Game_Click();
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    const MessageBoxes::Request& r = f.t.fakes.boxes->shown.first();
    QCOMPARE(r.title, QStringLiteral("Let op !"));
    QCOMPARE(r.icon, MessageBoxes::Icon::Critical);
    QCOMPARE(r.text, QStringLiteral(
                         "Het gebruik van een aanraakscherm beïnvloed de prestaties.\rDe behaalde score zal "
                         "niet worden opgeslagen."));
    QVERIFY(s().GotItGameAan);
}

void TestGameControl::countdownTicks() {
    GotItFixture f;
    Form_Game* g = chosen(f, 4, QStringLiteral("Zomaar Wat"));
    // The spoken word for target 1, so the first tick has a sound file to play.
    f.voice(QStringLiteral("Engels\\Standaard\\"), QStringLiteral("Woord 01"));
    f.t.fakes.random->values = {0.0f}; // target 1
    g->CMD_Start_Game_Click();
    s().GeluidAan = false; // the countdown speaks whatever the switch says
    QStringList captions;
    QList<int> gloveSets;
    // Four ticks take the caption from 5 to 1. The first tick plays the target's word and nothing
    // else. The glove set drops to 0 on the tick that shows 1, which matches
    // CountdownStep::NormalGlove in test_game_rules.
    for (int tick = 0; tick < 4; ++tick) {
        g->Timer_Aftellen_Timer();
        captions << g->Label_Aftellen->Caption();
        gloveSets << s().HandschoenSet;
        if (tick == 0)
            QCOMPARE(f.played(),
                     QStringList{QStringLiteral("Geluiden/Stemmen/Engels/Standaard/Narrator/Woord 01.wav")});
        QVERIFY(s().RaakGeblokkeerd);
    }
    QCOMPARE(captions, (QStringList{"4", "3", "2", "1"}));
    QCOMPARE(gloveSets, (QList<int>{1, 1, 1, 0}));
    // Moving the clock on by 4 s lets the new question start time be told apart from the game's
    // start time.
    f.t.fakes.clock->now += 4000;
    // The fifth tick is Go. It shows the smiling face in Wingdings instead of 0, stops the
    // countdown timer, starts the flash timer with the whole window yellow, plays the start sound
    // and unblocks hits.
    g->Timer_Aftellen_Timer();
    QCOMPARE(g->Label_Aftellen->Caption(), QStringLiteral("\u263A"));
    QCOMPARE(g->Label_Aftellen->font().family(), Look::family(QStringLiteral("Wingdings")));
    QVERIFY(coloured(g->Label_Aftellen, GotItRules::kYellow));
    QVERIFY(!g->Timer_Aftellen->Enabled());
    QVERIFY(g->Timer_Flits->Enabled());
    QVERIFY(coloured(g, GotItRules::kYellow));
    QCOMPARE(f.played().last(), QStringLiteral("Geluiden/StartBoxen.wav"));
    QCOMPARE(g->VraagStartTijd, f.t.fakes.clock->now);
    QVERIFY(!s().RaakGeblokkeerd);
}

void TestGameControl::flashTurnsTheWindowBlack() {
    GotItFixture f;
    Form_Game* g = chosen(f, 4, QStringLiteral("Zomaar Wat"));
    g->CMD_Start_Game_Click();
    // Five ticks reach Go, so the flash timer is running when Stop is clicked.
    for (int tick = 0; tick < 5; ++tick)
        g->Timer_Aftellen_Timer();
    g->CMD_Start_Game_Click(); // a stop just after the countdown's end
    // The pending flash tick still runs after the stop; it turns the window black and disables its
    // own timer.
    g->Timer_Flits_Timer();
    QVERIFY(coloured(g, GotItRules::kBlack));
    QVERIFY(!g->Timer_Flits->Enabled());
}

void TestGameControl::stopKeepsCountsAndMusic() {
    GotItFixture f;
    Form_Game* g = chosen(f, 4, QStringLiteral("Zomaar Wat"));
    g->CMD_Start_Game_Click();
    // A single tick stops the game in the middle of the countdown.
    g->Timer_Aftellen_Timer();
    // Music, a Goed count of 3 and speed 4, all set before Stop, must each survive it.
    Midi::HuidigMuziekStuk()->PlayMusic();
    g->Label_Goed->setCaption(QStringLiteral("3"));
    f.panel()->HScroll_Snelheid->setValue(4);
    g->CMD_Start_Game_Click();
    QVERIFY(!s().GotItGameAan);
    QVERIFY(!s().RaakGeblokkeerd);
    QVERIFY(!g->Label_Aftellen->isVisibleTo(g));
    QVERIFY(!g->Timer_Aftellen->Enabled());
    QVERIFY(Midi::HuidigMuziekStuk()->Playing());
    QCOMPARE(g->Label_Goed->Caption(), QStringLiteral("3"));
    QCOMPARE(f.panel()->HScroll_Snelheid->value(), 4);
    QCOMPARE(g->CMD_Start_Game->text(), QStringLiteral("Start Game"));
    QVERIFY(g->CMD_Hoofdmenu->isEnabled() && g->CMD_Settings->isEnabled() && g->CMD_Help->isEnabled());
    // Stop shrinks the time bar to width 1, shows the picture again, and returns glove set 0 with
    // a 100 ms glove timer.
    QCOMPARE(g->Picture_Opschieten->width(), 1);
    QVERIFY(g->Image_Bots_Grootheid->isVisibleTo(g));
    QCOMPARE(s().HandschoenSet, 0);
    QCOMPARE(g->TimerBokshoek->Interval(), 100);
}

// Menu clears what a visit set: the panel tag goes back to 0, the glove timer and music stop, the
// render loop switch goes off, the window hides and Goed resets. Stop, by contrast, keeps the
// counts.
void TestGameControl::menuLeavesTheWindow() {
    GotItFixture f;
    Form_Game* g = chosen(f, 4, QStringLiteral("Zomaar Wat"));
    f.panel()->setTag(QStringLiteral("1"));
    g->TimerBokshoek->setEnabled(true);
    Midi::HuidigMuziekStuk()->PlayMusic();
    g->Label_Goed->setCaption(QStringLiteral("3"));
    s().DirectXLoopAan = true;
    // The window is shown first, so that its hiding can be checked.
    g->Show();
    g->CMD_Hoofdmenu_Click();
    QCOMPARE(f.panel()->Tag(), QStringLiteral("0"));
    QVERIFY(!g->TimerBokshoek->Enabled());
    QVERIFY(!Midi::HuidigMuziekStuk()->Playing());
    QVERIFY(!s().DirectXLoopAan);
    QVERIFY(!g->isVisible());
    QCOMPARE(g->Label_Goed->Caption(), QStringLiteral("0"));
}

void TestGameControl::helpShowsTheRules() {
    GotItFixture f;
    Form_Game* g = chosen(f, 4, QStringLiteral("Zomaar Wat"));
    // Help plays its sound only when the sound switch is on, but it shows the rules box either
    // way. The fakes are cleared each round, so the counts belong to one click.
    for (bool sound : {true, false}) {
        f.t.fakes.sound->played.clear();
        f.t.fakes.boxes->clear();
        s().GeluidAan = sound;
        g->CMD_Help_Click();
        QCOMPARE(f.played(),
                 sound ? QStringList{QStringLiteral("Geluiden/I Need Help 02.wav")} : QStringList());
        QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
        QCOMPARE(f.t.fakes.boxes->shown[0].title, QStringLiteral("Spelregels"));
        QCOMPARE(f.t.fakes.boxes->shown[0].icon, MessageBoxes::Icon::Information);
        QVERIFY(f.t.fakes.boxes->shown[0].text.startsWith(QStringLiteral("Voordat je kunt gamen")));
    }
}

// A database that cannot be opened: the panel keeps its buttons and Start says why it
// does not start; nothing crashes.
void TestGameControl::withoutADatabaseNothingStarts() {
    // GotItFixture(false) gives a program folder with no usable database.
    GotItFixture f(false);
    Form_Game* g = chosen(f, 4, QStringLiteral("Zomaar Wat"));
    Form_Settings_GotIt* p = f.panel();
    p->Show();
    // Showing the panel raises one box about the database, but subject button 4 stays enabled.
    QCOMPARE(f.boxes().size(), 1);
    QVERIFY(p->Option_Grootheden[4]->isEnabled());
    f.t.fakes.boxes->clear();
    // Start raises one box of its own and leaves the game off, with no countdown running.
    g->CMD_Start_Game_Click();
    QCOMPARE(f.boxes().size(), 1);
    QVERIFY(!s().GotItGameAan);
    QVERIFY(!g->Timer_Aftellen->Enabled());
}

OVANTA_TEST_MAIN(TestGameControl)
#include "test_game_control.moc"

// The drills' rules without a window: modes, judging, letters, the shuffle, the rest,
// the row colours and the texts, over the three drills.
#include "ScriptedRandom.h"
#include "TestMain.h"
#include "TestProgram.h"

#include "drills/DrillModes.h"
#include "drills/DrillTexts.h"
#include "drills/DropJudging.h"
#include "drills/LetterChoice.h"
#include "drills/RestBar.h"
#include "drills/RowColours.h"
#include "drills/RowShuffle.h"
#include "frame/state/Settings.h"

#include <QTest>

using DrillDesign::Mode;

// Lets Mode serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Mode)

namespace {
// The colour tables as the home screen fills them from the designs.
Settings designColours() {
    // Every drill and row gets the name design colour and the unit design colour; index 0 of each
    // table keeps its default, because the loops run 1..3.
    Settings s;
    for (std::size_t t = 1; t <= 3; ++t)
        for (std::size_t r = 1; r <= 3; ++r) {
            s.KleurGrootheid[t][r] = DrillDesign::kNameDesign;
            s.KleurEenheid[t][r] = DrillDesign::kUnitDesign;
        }
    return s;
}

// A look written as "fore/back/line/unit/symbol" in hex, "-" for a colour left alone.
QString describe(const RowColours::Look& l) {
    // An empty optional means the look leaves that colour alone and prints "-"; a set colour
    // prints as uppercase hex without leading zeros, so 0x800000 gives 800000.
    const auto hex = [](const std::optional<quint32>& c) {
        return c ? QString::number(*c, 16).toUpper() : QStringLiteral("-");
    };
    // The order fore/back/line/unit/symbol is the one the expected strings in the colour tests are
    // written in.
    return QStringList{hex(l.nameFore), hex(l.nameBack), hex(l.line), hex(l.unitFore), hex(l.symbolFore)}
        .join('/');
}
} // namespace

// Each slot checks one rule module without a window; a slot ending in _data feeds its rows to the
// slot of the same name.
class TestDrillRules : public QObject {
    Q_OBJECT
private slots:
    void designTable();
    void modes_data();
    void modes();
    void startBlinks();
    void whichDropsCount_data();
    void whichDropsCount();
    void judging_data();
    void judging();
    void dropSound_data();
    void dropSound();
    void letterNeverRepeats();
    void letterVoice_data();
    void letterVoice();
    void shuffleDraws();
    void shuffleAlwaysEndsOnThreeSlots();
    void restTicks_data();
    void restTicks();
    void dragOverColours_data();
    void dragOverColours();
    void resetColours_data();
    void resetColours();
    void helpText_data();
    void helpText();
    void resultText_data();
    void resultText();
};

void TestDrillRules::designTable() {
    // Each drill's names, letters, icons and column come from one table.
    const struct {
        int tag;
        const char* names;
        const char* letters;
        const char* litIcons;
        const char* column;
    } rows[] = {{1, "kracht massa versnelling", "F m a", "Kracht Massa Versnelling", "Natuurkunde_01"},
                {2, "spanning stroom weerstand", "U I R", "Spanning Stroom Weerstand", "Elektro_01"},
                {3, "vermogen spanning stroom", "P U I", "Vermogen Spanning Stroom", "Elektro_02"}};
    // Per drill, the row accessors are joined with spaces and compared with the table. rowOf must
    // invert naam for rows 1..3 and give 0 for an uppercased name, so the lookup is
    // case-sensitive.
    for (const auto& r : rows) {
        const DrillDesign::Drill& d = DrillDesign::drill(r.tag);
        QStringList names, letters, lit, idle;
        for (int row = 1; row <= 3; ++row) {
            names << d.naam(row);
            letters << d.letter(row);
            lit << d.woord(row);
            QCOMPARE(d.rowOf(d.naam(row)), row);
            QCOMPARE(d.cartoon(row), "/Afbeeldingen/Algemeen/" + d.woord(row) + ".bmp");
        }
        QCOMPARE(names.join(' '), QString::fromLatin1(r.names));
        QCOMPARE(letters.join(' '), QString::fromLatin1(r.letters));
        QCOMPARE(lit.join(' '), QString::fromLatin1(r.litIcons));
        QCOMPARE(d.timeColumn(), QString::fromLatin1(r.column));
        QCOMPARE(d.rowOf(d.naam(1).toUpper()), 0);
        // The list takes icon k's idle then lit file name, so positions 2..5 are icon 2's pair and
        // icon 3's pair, and positions 6..7 are icon 4's pair.
        for (int k = 1; k <= 5; ++k)
            idle << d.formulaIcon(k, false).section('/', -1) << d.formulaIcon(k, true).section('/', -1);
        QCOMPARE(idle.mid(2, 4),
                 (QStringList{"=.ico", "= groen.ico", d.letter(2) + ".ico", d.woord(2) + ".ico"}));
        QCOMPARE(idle.mid(6, 2), (QStringList{"x.ico", "x groen.ico"}));
    }
}

void TestDrillRules::modes_data() {
    // The columns mirror the fields of DrillModes::Look; drops is 0 for practice and the game
    // lengths 30 and 25 otherwise.
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("imageShown");
    QTest::addColumn<bool>("frameHidden");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<bool>("letterEnabled");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("blinking");
    QTest::addColumn<quint32>("startBack");
    QTest::addColumn<int>("drops");
    // Practice shows the cartoon, keeps Start disabled and the letter enabled, and does not blink;
    // its Start colour is the one nextBlink returns unchanged.
    QTest::newRow("Oefenen") << Mode::Oefenen << true << false << false << true << "Oefenen" << false
                             << quint32(0x8000000F) << 0;
    QTest::newRow("Game met hulp") << Mode::MetHulp << true << false << true << false << "Aantal gamen: 30"
                                   << true << quint32(0x8080FF) << 30;
    QTest::newRow("Game zonder hulp") << Mode::ZonderHulp << false << true << true << false
                                      << "Aantal gamen: 25" << true << quint32(0x8080FF) << 25;
}

// QTEST compares each Look field with the column of that name in the current row.
void TestDrillRules::modes() {
    QFETCH(Mode, mode);
    const DrillModes::Look l = DrillModes::look(mode);
    QTEST(l.cartoonImageShown, "imageShown");
    QTEST(l.cartoonFrameHidden, "frameHidden");
    QTEST(l.startEnabled, "startEnabled");
    QTEST(l.letterEnabled, "letterEnabled");
    QTEST(l.aantalTeDoen, "caption");
    QTEST(l.blinking, "blinking");
    QTEST(l.startBack, "startBack");
    QTEST(l.drops, "drops");
}

void TestDrillRules::startBlinks() {
    // A blinking Start toggles between these two colours, so two calls give back the first.
    QCOMPARE(DrillModes::nextBlink(0x8080FF), quint32(0x80FF80));
    QCOMPARE(DrillModes::nextBlink(0x80FF80), quint32(0x8080FF));
    // The practice colour is neither blink colour and comes back unchanged.
    QCOMPARE(DrillModes::nextBlink(0x8000000F), quint32(0x8000000F));
}

void TestDrillRules::whichDropsCount_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("aantal");
    QTest::addColumn<int>("teDoen");
    QTest::addColumn<bool>("counts");
    QTest::addColumn<bool>("ends");
    // dropCounts depends on the mode and on whether the stopwatch runs: practice counts every
    // drop, a game only once started. endsGame never ends practice, even past 30, and ends a game
    // when aantal equals teDoen, even before Start.
    QTest::newRow("practice, no stopwatch") << Mode::Oefenen << false << 30 << 30 << true << false;
    QTest::newRow("practice past 30") << Mode::Oefenen << false << 31 << 30 << true << false;
    QTest::newRow("game before Start") << Mode::MetHulp << false << 1 << 30 << false << false;
    QTest::newRow("met hulp, 29th") << Mode::MetHulp << true << 29 << 30 << true << false;
    QTest::newRow("met hulp, 30th") << Mode::MetHulp << true << 30 << 30 << true << true;
    QTest::newRow("zonder hulp, 25th") << Mode::ZonderHulp << true << 25 << 25 << true << true;
    QTest::newRow("zonder hulp before Start") << Mode::ZonderHulp << false << 25 << 25 << false << true;
}

void TestDrillRules::whichDropsCount() {
    QFETCH(Mode, mode);
    QFETCH(bool, running);
    QFETCH(int, aantal);
    QFETCH(int, teDoen);
    QTEST(DrillModes::dropCounts(mode, running), "counts");
    QTEST(DrillModes::endsGame(mode, aantal, teDoen), "ends");
}

void TestDrillRules::judging_data() {
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("right");
    // Judging is exact string equality: a case difference or a trailing blank makes a drop wrong,
    // and the name's drill is not looked at.
    QTest::newRow("same") << "kracht"
                          << "kracht" << true;
    QTest::newRow("other row") << "massa"
                               << "kracht" << false;
    QTest::newRow("case differs") << "Kracht"
                                  << "kracht" << false;
    QTest::newRow("trailing blank") << "kracht "
                                    << "kracht" << false;
    QTest::newRow("shared name in another drill") << "spanning"
                                                  << "spanning" << true;
}

void TestDrillRules::judging() {
    QFETCH(QString, naam);
    QFETCH(QString, answer);
    QTEST(DropJudging::isRight(naam, answer), "right");
}

void TestDrillRules::dropSound_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("voicePresent");
    QTest::addColumn<QString>("expected");
    // The paths start at the Geluiden folder and use backslashes. A right drop takes the row's
    // voice when its file exists, else Ok.wav; a wrong drop takes Fout 01.wav. Sound off, or a
    // name that is not in the drill, gives an empty path.
    const QString ok = QStringLiteral("\\Geluiden\\Ok.wav");
    const QString fout = QStringLiteral("\\Geluiden\\Fout 01.wav");
    QTest::newRow("F is kracht") << 1 << "kracht" << true << true << true
                                 << "\\Geluiden\\Stemmen\\Nask\\F = m x a\\Narrator\\F is kracht.wav";
    QTest::newRow("R is weerstand")
        << 2 << "weerstand" << true << true << true
        << "\\Geluiden\\Stemmen\\Elektro\\U = I x R\\Narrator\\R is weerstand.wav";
    QTest::newRow("P is vermogen") << 3 << "vermogen" << true << true << true
                                   << "\\Geluiden\\Stemmen\\Elektro\\P = U x I\\Narrator\\P is vermogen.wav";
    QTest::newRow("voice absent") << 2 << "stroom" << true << true << false << ok;
    QTest::newRow("wrong") << 3 << "stroom" << false << true << true << fout;
    QTest::newRow("sound off, right") << 1 << "massa" << true << false << true << QString();
    QTest::newRow("sound off, wrong") << 1 << "massa" << false << false << true << QString();
    QTest::newRow("no such row") << 1 << "spanning" << true << true << true << QString();
}

void TestDrillRules::dropSound() {
    QFETCH(int, tag);
    QFETCH(QString, naam);
    QFETCH(bool, right);
    QFETCH(bool, sound);
    QFETCH(bool, voicePresent);
    // Each data row gets a fresh TestProgram, so the "voice absent" row finds no voice files at
    // all.
    TestProgram t;
    const DrillDesign::Drill& d = DrillDesign::drill(tag);
    if (voicePresent)
        for (int row = 1; row <= 3; ++row)
            t.writeWav(ContentTree::drillAnswerVoice(d.content(), QStringLiteral("Narrator"), row));
    QTEST(DropJudging::sound(d, naam, right, sound, QStringLiteral("Narrator")), "expected");
}

void TestDrillRules::letterNeverRepeats() {
    ScriptedRandom rnd;
    // 0.5 is row 2: drawn again while it equals the previous letter.
    rnd.script = {0.5f, 0.5f, 0.0f};
    // Draws 0.5 (row 2, the previous letter), 0.5 again, then 0.0 (row 1): three draws, but
    // randomize runs once for the whole call.
    QCOMPARE(LetterChoice::draw(rnd, 2), 1);
    QCOMPARE(rnd.draws, 3);
    QCOMPARE(rnd.randomizes, 1);
    // After an opening any row may come, the first draw stands.
    rnd.script = {0.99f};
    // 0.99 gives row 3, as 0.0 gave row 1 and 0.5 gave row 2.
    QCOMPARE(LetterChoice::draw(rnd, 0), 3);
    // With the script empty, the generator's 0.1, 0.5, 0.9 cycle supplies 18 draws, and each one
    // must stay in 1..3 and differ from vorige.
    for (int vorige = 1; vorige <= 3; ++vorige)
        for (int i = 0; i < 6; ++i) {
            const int k = LetterChoice::draw(rnd, vorige);
            QVERIFY(k >= 1 && k <= 3 && k != vorige);
        }
}

void TestDrillRules::letterVoice_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    const QString v = QStringLiteral("\\Geluiden\\Stemmen\\");
    QTest::newRow("Fma Oefenen") << 1 << Mode::Oefenen << 1 << v + "Nask\\Grootheden\\Narrator\\Kracht.wav";
    QTest::newRow("Fma met hulp") << 1 << Mode::MetHulp << 1 << QString();
    QTest::newRow("Fma zonder hulp") << 1 << Mode::ZonderHulp << 2 << QString();
    QTest::newRow("UIR Oefenen") << 2 << Mode::Oefenen << 3 << v + "Elektro\\U = I x R\\Narrator\\R.wav";
    QTest::newRow("UIR met hulp") << 2 << Mode::MetHulp << 2 << v + "Elektro\\U = I x R\\Narrator\\I.wav";
    QTest::newRow("UIR zonder hulp") << 2 << Mode::ZonderHulp << 2 << QString();
    QTest::newRow("PUI Oefenen") << 3 << Mode::Oefenen << 1
                                 << v + "Elektro\\Grootheden\\Narrator\\Vermogen.wav";
    QTest::newRow("PUI met hulp") << 3 << Mode::MetHulp << 2
                                  << v + "Elektro\\Grootheden\\Narrator\\Spanning.wav";
    QTest::newRow("PUI zonder hulp") << 3 << Mode::ZonderHulp << 3 << QString();
}

void TestDrillRules::letterVoice() {
    QFETCH(int, tag);
    QFETCH(Mode, mode);
    QFETCH(int, row);
    QTEST(LetterChoice::voice(DrillDesign::drill(tag), mode, QStringLiteral("Narrator"), row), "expected");
}

void TestDrillRules::shuffleDraws() {
    ScriptedRandom rnd;
    // Row 1 had slot 2: 0.5 (2 again) is drawn anew, 0.1 gives 1; row 2 may not take
    // slot 1 (0.1), 0.9 gives 3; row 3 takes what is left.
    rnd.script = {0.5f, 0.1f, 0.1f, 0.9f};
    // Row 3 takes the slot that is left without a draw, so four draws cover rows 1 and 2, and
    // randomize runs twice.
    const RowShuffle::Slots s = RowShuffle::draw(rnd, 2);
    QCOMPARE(s.rij1, 1);
    QCOMPARE(s.rij2, 3);
    QCOMPARE(s.rij3, 2);
    QCOMPARE(rnd.draws, 4);
    QCOMPARE(rnd.randomizes, 2);
}

void TestDrillRules::shuffleAlwaysEndsOnThreeSlots() {
    ScriptedRandom rnd;
    int vorige = 0;
    for (int i = 0; i < 60; ++i) {
        // Sixty scripted triples built from fractions of 7, 5 and 3 (i = 8 gives 1/7, 3/5, 2/3);
        // any redraw beyond them comes from the generator's cycle, so each shuffle ends.
        rnd.script = {float(i % 7) / 7.0f, float(i % 5) / 5.0f, float(i % 3) / 3.0f};
        const RowShuffle::Slots s = RowShuffle::draw(rnd, vorige);
        QVERIFY(s.rij1 != vorige);
        // No slot 0, a sum of 6 and three different values together mean the slots are exactly 1,
        // 2 and 3.
        QCOMPARE(QList<int>({s.rij1, s.rij2, s.rij3}).count(0), 0);
        QCOMPARE(s.rij1 + s.rij2 + s.rij3, 6);
        QVERIFY(s.rij1 != s.rij2 && s.rij2 != s.rij3 && s.rij1 != s.rij3);
        // Each round's row 1 slot becomes the next round's vorige, so row 1 must move on every
        // shuffle.
        vorige = s.rij1;
    }
}

void TestDrillRules::restTicks_data() {
    QTest::addColumn<int>("start");
    // The icons light only from the start width 15; 0 and 1000 run to the end dark.
    QTest::addColumn<QList<int>>("lightTicks"); // the tick at which icon 1..5 lights
    QTest::addColumn<int>("endTick");
    QTest::newRow("after a rest (15)") << 15 << QList<int>{3, 19, 39, 59, 79} << 122;
    QTest::newRow("after an opening (0)") << 0 << QList<int>{} << 123;
    QTest::newRow("mid-way (1000)") << 1000 << QList<int>{} << 83;
}

void TestDrillRules::restTicks() {
    QFETCH(int, start);
    QList<int> lit;
    int width = start;
    int tick = 0;
    // Each tick adds 25 and the bar ends on the first width above 3060. From 0: 123 × 25 = 3075
    // ends, while 122 × 25 = 3050 does not. From 15: 15 + 122 × 25 = 3065. From 1000: 1000 + 83 ×
    // 25 = 3075.
    for (;;) {
        ++tick;
        const RestBar::Tick t = RestBar::tick(width);
        QCOMPARE(t.width, width + 25);
        width = t.width;
        if (t.ends) {
            QVERIFY(width > 3060);
            QVERIFY(width - 25 <= 3060);
            break;
        }
        // A tick without an icon gives 0; the icons must light in order 1..5, one per lighting
        // tick.
        if (t.litIcon) {
            QCOMPARE(t.litIcon, lit.size() + 1);
            lit << tick;
        }
        // Stops a bar that never ends from looping forever.
        QVERIFY(tick < 200);
    }
    QTEST(lit, "lightTicks");
    QTEST(tick, "endTick");
}

void TestDrillRules::dragOverColours_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("aantal");
    QTest::addColumn<int>("laatste");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("right");
    // Each change is a row followed by its new look; laatsteAfter is the lit row after the call.
    QTest::addColumn<QStringList>("changes"); // "row: fore/back/line/unit/symbol"
    QTest::addColumn<int>("laatsteAfter");
    // idle puts a row back including its unit and symbol colours; plain puts back only the name,
    // back and line colours, as the mode without help does.
    const QString idle = QStringLiteral("800000/8000000F/ED8263/E0E0E0/E0E0E0");
    const QString plain = QStringLiteral("800000/8000000F/ED8263/-/-");
    QTest::newRow("practice, right") << Mode::Oefenen << 0 << 0 << 1 << true
                                     << QStringList{"1: 4000/FF00/FF00/800000/800000"} << 1;
    // A wrong drag lights row 3 in other colours and gives the previously lit row 2 its idle look;
    // the lit row becomes 3.
    QTest::newRow("practice, wrong, gives row 2 back")
        << Mode::Oefenen << 3 << 2 << 3 << false << QStringList{"3: FFFF/FF/FF/800000/800000", "2: " + idle}
        << 3;
    // The help game lights rows on the 14th drop but not once 15 are made; practice at 40 drops
    // also changes nothing and keeps laatste at 0.
    QTest::newRow("met hulp, 14th drop") << Mode::MetHulp << 14 << 1 << 2 << true
                                         << QStringList{"2: 4000/FF00/FF00/800000/800000", "1: " + idle} << 2;
    QTest::newRow("met hulp, 15 drops made") << Mode::MetHulp << 15 << 1 << 2 << true << QStringList{} << 1;
    QTest::newRow("practice, 15 drops made") << Mode::Oefenen << 40 << 0 << 2 << false << QStringList{} << 0;
    // Dragging over the row already lit changes nothing.
    QTest::newRow("same row again") << Mode::Oefenen << 0 << 2 << 2 << true << QStringList{} << 2;
    // The mode without help lights with its own colours and leaves the unit and symbol colours as
    // they are.
    QTest::newRow("zonder hulp, right")
        << Mode::ZonderHulp << 0 << 0 << 1 << true << QStringList{"1: 800000/FF8080/400000/-/-"} << 1;
    QTest::newRow("zonder hulp, wrong, many drops")
        << Mode::ZonderHulp << 24 << 3 << 2 << false
        << QStringList{"2: 800000/FF8080/400000/-/-", "3: " + plain} << 2;
    QTest::newRow("zonder hulp, same row") << Mode::ZonderHulp << 0 << 3 << 3 << false << QStringList{} << 3;
}

void TestDrillRules::dragOverColours() {
    QFETCH(Mode, mode);
    QFETCH(int, aantal);
    QFETCH(int, laatste);
    QFETCH(int, index);
    QFETCH(bool, right);
    const Settings s = designColours();
    // designColours gives every drill the same colours, so one expectation must hold for all three
    // drills.
    for (int tag = 1; tag <= 3; ++tag) {
        // dragOver updates laatsteRij, so it starts again from the row's laatste for each drill.
        int laatsteRij = laatste;
        QStringList got;
        for (const RowColours::Change& c :
             RowColours::dragOver(DrillDesign::drill(tag), mode, aantal, laatsteRij, index, right, s))
            got << QString::number(c.row) + ": " + describe(c.look);
        QTEST(got, "changes");
        QTEST(laatsteRij, "laatsteAfter");
    }
}

void TestDrillRules::resetColours_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("afterReset");
    QTest::addColumn<QString>("idle");
    // After a reset the first drill greys its symbols, the second greys its units and the third
    // puts its design unit colour back; idle restores both colours in all three.
    QTest::newRow("F = m x a: grey symbols") << 1 << "800000/8000000F/ED8263/-/C0C0C0"
                                             << "800000/8000000F/ED8263/E0E0E0/E0E0E0";
    QTest::newRow("U = I x R: grey units") << 2 << "800000/8000000F/ED8263/C0C0C0/-"
                                           << "800000/8000000F/ED8263/E0E0E0/E0E0E0";
    QTest::newRow("P = U x I: design units") << 3 << "800000/8000000F/ED8263/E0E0E0/-"
                                             << "800000/8000000F/ED8263/E0E0E0/E0E0E0";
}

void TestDrillRules::resetColours() {
    QFETCH(int, tag);
    const Settings s = designColours();
    const DrillDesign::Drill& d = DrillDesign::drill(tag);
    for (int row = 1; row <= 3; ++row) {
        QTEST(describe(RowColours::afterReset(d, row, s)), "afterReset");
        QTEST(describe(RowColours::idle(d, row, s)), "idle");
        // The shuffle gives units back only when the help lit a row.
        QCOMPARE(describe(RowColours::beforeShuffle(d, row, 0, s)),
                 QStringLiteral("800000/8000000F/ED8263/-/-"));
        // With lit row 2, the units and symbols come back on every row 1..3, not only on row 2.
        QCOMPARE(describe(RowColours::beforeShuffle(d, row, 2, s)),
                 QStringLiteral("800000/8000000F/ED8263/E0E0E0/E0E0E0"));
    }
}

void TestDrillRules::helpText_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("letterLine");
    QTest::addColumn<int>("lines");
    QTest::newRow("F = m x a") << 1 << "versnelling"
                               << "Momenteel is dat de letter a." << 15;
    QTest::newRow("U = I x R") << 2 << "stroom"
                               << "Momenteel is dat de letter I." << 15;
    QTest::newRow("P = U x I") << 3 << "vermogen"
                               << "Momenteel is dat de letter P." << 14;
}

void TestDrillRules::helpText() {
    QFETCH(int, tag);
    QFETCH(QString, answer);
    QFETCH(int, lines);
    const QString text = DrillTexts::help(DrillDesign::drill(tag), answer);
    QVERIFY(!text.contains('\n'));
    QVERIFY(text.endsWith('\r'));
    // Lines are separated by \r only and the text ends with one, so dropping the last character
    // before the split leaves no empty final entry.
    const QStringList l = text.chopped(1).split('\r');
    QCOMPARE(l.size(), lines);
    QCOMPARE(l[0], QStringLiteral("Links op het scherm staat de letter van een grootheid."));
    QTEST(l[2], "letterLine");
    QCOMPARE(l[5], "In dit geval dus naar " + answer);
    QCOMPARE(l[9], QStringLiteral("Oefenen - Sleep en leer de grootheden met hulp."));
    // F = m x a and U = I x R leave a blank line before "Game met hulp"; P = U x I not.
    const int g = lines == 15 ? 11 : 10;
    QCOMPARE(l[g - 1].isEmpty(), lines == 15);
    QCOMPARE(l[g], QStringLiteral("Game met hulp - Sleep de grootheden."));
    // The second line of that entry is indented by 31 spaces.
    QCOMPARE(l[g + 1], QString(31, ' ') + "De hulp verdwijnt na een aantal keren slepen.");
    QCOMPARE(l.last(), QStringLiteral("Game zonder hulp - Sleep de grootheden zonder hulp."));
}

void TestDrillRules::resultText_data() {
    QTest::addColumn<int>("goed");
    QTest::addColumn<int>("fout");
    QTest::addColumn<bool>("notStored");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QStringList>("tail");
    // The rule is 31 dashes, under the heading and around the counts.
    const QString rule(31, '-');
    QTest::newRow("faultless, stored")
        << 30 << 0 << false << "" << QStringList{"Behaalde score: 51234", rule};
    QTest::newRow("faultless, not stored")
        << 25 << 0 << true << "" << QStringList{"Behaalde score: 51234", rule, "Je tijd is niet opgeslagen."};
    // The reason's \n becomes a line break of its own: its first line joins "Je tijd is niet
    // opgeslagen:", and its second line stands alone.
    QTest::newRow("faultless, refused with a reason")
        << 25 << 0 << true << "De database is bezet.\nProbeer het opnieuw."
        << QStringList{"Behaalde score: 51234", rule, "Je tijd is niet opgeslagen: De database is bezet.",
                       "Probeer het opnieuw."};
    // A faulty game with notStored false still adds both fault lines after the rule.
    QTest::newRow("one fault") << 24 << 1 << false << ""
                               << QStringList{"Behaalde score: 51234", rule, "Helaas was het niet foutloos.",
                                              "Het resultaat telt dus niet!"};
}

void TestDrillRules::resultText() {
    QFETCH(int, goed);
    QFETCH(int, fout);
    QFETCH(bool, notStored);
    QFETCH(QString, why);
    QFETCH(QStringList, tail);
    // Scores is built from goed, fout and their sum; 51234 is the time, which the text shows as
    // the score.
    const QString text = DrillTexts::result(Scores{goed, fout, goed + fout}, 51234, notStored, why);
    QVERIFY(text.endsWith('\r') && !text.contains('\n'));
    const QStringList l = text.chopped(1).split('\r');
    const QString rule(31, '-');
    QCOMPARE(l.mid(0, 5), (QStringList{"Resultaten game.", rule, QStringLiteral("Aantal goed: %1").arg(goed),
                                       QStringLiteral("Aantal fout: %1").arg(fout), rule}));
    QCOMPARE(l.mid(5), tail);
}

OVANTA_TEST_MAIN(TestDrillRules)
#include "test_drill_rules.moc"

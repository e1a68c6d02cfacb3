// How GotIt answers a touch, without a window: the kind of touch, the words spoken, the
// picture shown and the praise; and the result columns of a chosen chapter.
#include "TestMain.h"
#include "gotit/ResultColumns.h"
#include "gotit/TouchRules.h"

#include <QTest>

using TouchRules::Touch;

// Registers Touch with Qt's meta-type system so it can serve as a QTest column and be read by
// QFETCH.
Q_DECLARE_METATYPE(TouchRules::Touch)

class TestTouchRules : public QObject {
    Q_OBJECT
private slots:
    // Columns: game running, countdown locked, touched word, its file, faults already counted
    // (fouten), expected kind. The target is fixed as "Klep" in the call below.
    void kindOfTouch_data() {
        QTest::addColumn<bool>("game");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("woord");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("fouten");
        QTest::addColumn<Touch>("touch");
        // The target is "Klep".
        QTest::addRow("practice") << false << false << "Klep"
                                  << "Klep.bmp" << 0 << Touch::Practice;
        // Outside a game even a bomb is only practice, so the game flag is judged before anything
        // else.
        QTest::addRow("practice, a bomb") << false << false << "Bom"
                                          << "Bom.bmp" << 0 << Touch::Practice;
        QTest::addRow("countdown running") << true << true << "Klep"
                                           << "Klep.bmp" << 0 << Touch::Locked;
        QTest::addRow("the target") << true << false << "Klep"
                                    << "Klep.bmp" << 0 << Touch::Right;
        // The target comparison is case-sensitive: "klep" against "Klep" counts as wrong.
        QTest::addRow("target in other case is wrong") << true << false << "klep"
                                                       << "klep.bmp" << 0 << Touch::Wrong;
        QTest::addRow("a bomb") << true << false << "Bom"
                                << "Bom.bmp" << 3 << Touch::Bomb;
        // Any word starting with "Bom" counts as a bomb; row 242 shows the match is
        // case-sensitive.
        QTest::addRow("a picture named like a bomb") << true << false << "Bommenwerper"
                                                     << "Bommenwerper.bmp" << 0 << Touch::Bomb;
        QTest::addRow("bom in small letters is not") << true << false << "bommel"
                                                     << "bommel.bmp" << 0 << Touch::Wrong;
        // fouten counts earlier faults: with 9 the touch is Wrong, with 10 it is FaultLimit.
        QTest::addRow("the tenth fault") << true << false << "Zuiger"
                                         << "Zuiger.bmp" << 9 << Touch::Wrong;
        QTest::addRow("the eleventh fault") << true << false << "Zuiger"
                                            << "Zuiger.bmp" << 10 << Touch::FaultLimit;
        // A bomb is judged before the fault limit, so 10 earlier faults still give Bomb.
        QTest::addRow("a bomb beats the fault limit") << true << false << "Bom"
                                                      << "Bom.bmp" << 10 << Touch::Bomb;
    }
    void kindOfTouch() {
        QFETCH(bool, game);
        QFETCH(bool, locked);
        QFETCH(QString, woord);
        QFETCH(QString, file);
        QFETCH(int, fouten);
        QFETCH(Touch, touch);
        QCOMPARE(TouchRules::judge(game, locked, QStringLiteral("Klep"), woord, file, fouten), touch);
    }

    // Columns: subject, touched word, expected practice voice and countdown voice, with the Dutch
    // name passed as "naam".
    void wordsSpoken_data() {
        QTest::addColumn<int>("vak");
        QTest::addColumn<QString>("woord");
        QTest::addColumn<QString>("practice"); // "-" no voice
        QTest::addColumn<QString>("countdown");
        // The Dutch name is "naam".
        QTest::addRow("nothing chosen") << 0 << "Klep"
                                        << "-"
                                        << "naam";
        QTest::addRow("demonstration") << 1 << "Kracht"
                                       << "-"
                                       << "naam";
        QTest::addRow("Natuurkunde") << 2 << "F"
                                     << "naam"
                                     << "naam";
        // In Elektro the capitals U, I, R and P get "<letter> is <quantity>" in practice but only
        // the letter in the countdown. Any other single letter, or a small one, gets no practice
        // voice, while whole words are spoken as they are.
        QTest::addRow("Elektro U") << 3 << "U"
                                   << "U is Spanning"
                                   << "U";
        QTest::addRow("Elektro I") << 3 << "I"
                                   << "I is Stroom"
                                   << "I";
        QTest::addRow("Elektro R") << 3 << "R"
                                   << "R is Weerstand"
                                   << "R";
        QTest::addRow("Elektro P") << 3 << "P"
                                   << "P is Vermogen"
                                   << "P";
        QTest::addRow("Elektro other letter") << 3 << "Q"
                                              << "-"
                                              << "Q";
        QTest::addRow("Elektro small u") << 3 << "u"
                                         << "-"
                                         << "u";
        QTest::addRow("Elektro word") << 3 << "Lamp"
                                      << "Lamp"
                                      << "Lamp";
        QTest::addRow("Engels") << 4 << "apple"
                                << "apple"
                                << "apple";
        QTest::addRow("Duits") << 5 << "Apfel"
                               << "Apfel"
                               << "Apfel";
        QTest::addRow("Pneumatiek") << 6 << "Klep"
                                    << "Klep"
                                    << "Klep";
        // Metaal, like Natuurkunde, speaks the Dutch name both times.
        QTest::addRow("Metaal") << 7 << "Hoeklas"
                                << "naam"
                                << "naam";
        QTest::addRow("Foto's") << 8 << "Jan"
                                << "Jan"
                                << "Jan";
        // Biologie is the only subject that speaks the word in practice and the Dutch name in the
        // countdown.
        QTest::addRow("Biologie") << 9 << "Hart"
                                  << "Hart"
                                  << "naam";
        QTest::addRow("Voeding") << 10 << "Appel"
                                 << "Appel"
                                 << "Appel";
        QTest::addRow("Technologie") << 11 << "Suiker"
                                     << "Suiker"
                                     << "Suiker";
    }
    void wordsSpoken() {
        QFETCH(int, vak);
        QFETCH(QString, woord);
        QFETCH(QString, practice);
        QFETCH(QString, countdown);
        // value_or turns an empty optional into "-" so that "no voice" can compare as a string.
        QCOMPARE(TouchRules::practiceVoice(vak, woord, QStringLiteral("naam")).value_or(QStringLiteral("-")),
                 practice);
        QCOMPARE(TouchRules::countdownVoice(vak, woord, QStringLiteral("naam")), countdown);
    }

    // Columns: touched file, counterpart folders, expected candidate paths in order, and whether
    // the picture must exist.
    void pictureShown_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("counterparts");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<bool>("mustExist");
        const QString dx = QStringLiteral("\\Afbeeldingen\\DirectX\\");
        // With no counterparts the one candidate is the DirectX root + the chapter folder "Map\" +
        // the file.
        QTest::addRow("own picture") << "Klep.bmp" << QStringList{} << QStringList{dx + "Map\\Klep.bmp"}
                                     << false;
        // The glove and the bomb always come from the DirectX root, even when counterpart folders
        // are given.
        QTest::addRow("the glove") << "Box00.bmp" << QStringList{"Elektro\\Afbeeldingen\\"}
                                   << QStringList{dx + "Box00.bmp"} << false;
        QTest::addRow("a bomb") << "Bom.bmp" << QStringList{} << QStringList{dx + "Bom.bmp"} << false;
        // With counterparts, there is one candidate per counterpart folder in the given order, the
        // own folder is not among them, and the picture must exist.
        QTest::addRow("two counterparts, in order")
            << "Lamp.bmp" << QStringList{"Elektro\\Symbolen Installatie\\", "Elektro\\Afbeeldingen\\"}
            << QStringList{dx + "Elektro\\Symbolen Installatie\\Lamp.bmp",
                           dx + "Elektro\\Afbeeldingen\\Lamp.bmp"}
            << true;
    }
    void pictureShown() {
        QFETCH(QString, file);
        QFETCH(QStringList, counterparts);
        QFETCH(QStringList, candidates);
        QFETCH(bool, mustExist);
        const auto p = TouchRules::practicePicture(file, QStringLiteral("Map\\"), counterparts);
        QCOMPARE(p.candidates, candidates);
        QCOMPARE(p.mustExist, mustExist);
    }

    // Columns: German flag, English flag, random draw r, expected sound and whether it is played
    // only if the file is there.
    void praiseForARightAnswer_data() {
        QTest::addColumn<bool>("duits");
        QTest::addColumn<bool>("engels");
        QTest::addColumn<float>("r");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<bool>("onlyIfPresent");
        // German and English each have one fixed sound, played without a presence check.
        QTest::addRow("Duits") << true << false << 0.5f << "\\Geluiden\\gut gemacht.wav" << false;
        QTest::addRow("Engels") << false << true << 0.5f << "\\Geluiden\\WellDone.wav" << false;
        // Otherwise r picks one of nine numbered files; the three rows fit floor(r × 9) + 1, e.g.
        // 0.5 × 9 = 4.5 gives 05 and 0.9999 × 9 ≈ 8.999 gives 09.
        QTest::addRow("lowest draw") << false << false << 0.0f << "\\Geluiden\\Goed 01.WAV" << true;
        QTest::addRow("middle draw") << false << false << 0.5f << "\\Geluiden\\Goed 05.WAV" << true;
        QTest::addRow("highest draw") << false << false << 0.9999f << "\\Geluiden\\Goed 09.WAV" << true;
    }
    void praiseForARightAnswer() {
        QFETCH(bool, duits);
        QFETCH(bool, engels);
        QFETCH(float, r);
        QFETCH(QString, sound);
        QFETCH(bool, onlyIfPresent);
        const auto p = TouchRules::praise(duits, engels, r);
        QCOMPARE(p.sound, sound);
        QCOMPARE(p.onlyIfPresent, onlyIfPresent);
    }

    // Columns: subject, chapter, expected time column and dragged column. Where both exist, the
    // dragged column is the time column with a "D" before the number.
    void resultColumns_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("dragged");
        QTest::addRow("Zomaar Wat under Engels") << 4 << "Zomaar Wat"
                                                 << "Engels_01"
                                                 << "Engels_D01";
        QTest::addRow("Zomaar Wat under Duits") << 5 << "Zomaar Wat"
                                                << "Duits_01"
                                                << "Duits_D01";
        QTest::addRow("Symbolen lasnaden") << 7 << "Symbolen lasnaden"
                                           << "Metaal_02"
                                           << "Metaal_D02";
        QTest::addRow("ZW Ingrediënten 01") << 11 << "ZW Ingrediënten 01"
                                            << "Technologie_03"
                                            << "Technologie_D03";
        // This formula chapter gets the same column as the Elektro chapter that shares number 01.
        QTest::addRow("formula chapter shares the drill's column") << 3 << "U = I x R"
                                                                   << "Elektro_01"
                                                                   << "Elektro_D01";
        // Groep 3 has a time column without a number and no dragged column at all.
        QTest::addRow("Groep 3: no dragged column") << 8 << "Groep 3"
                                                    << "Groep_3"
                                                    << "";
        QTest::addRow("Orgaanstelsel") << 9 << "Orgaanstelsel"
                                       << "Orgaanstelsel_01"
                                       << "Orgaanstelsel_D01";
        QTest::addRow("Fruit") << 10 << "Fruit"
                               << "Voeding_en_Gezondheid_02"
                               << "Voeding_en_Gezondheid_D02";
        // An empty chapter, the chapter in other letter case, and subjects 1 and 0 all give two
        // empty columns.
        QTest::addRow("no chapter") << 4 << ""
                                    << ""
                                    << "";
        QTest::addRow("other letter case") << 4 << "zomaar wat"
                                           << ""
                                           << "";
        QTest::addRow("demonstration") << 1 << "Zomaar Wat"
                                       << ""
                                       << "";
        QTest::addRow("no subject") << 0 << "Zomaar Wat"
                                    << ""
                                    << "";
    }
    void resultColumns() {
        QFETCH(int, subject);
        QFETCH(QString, chapter);
        QFETCH(QString, time);
        QFETCH(QString, dragged);
        QCOMPARE(ResultColumns::timeColumn(subject, chapter), time);
        QCOMPARE(ResultColumns::draggedColumn(subject, chapter), dragged);
    }

    // chosenSubject asks a predicate which subject button is on. Button 1 is not among those
    // asked, so with only button 1 on, or none on, the result is 0.
    void subjectFromTheButtons() {
        QCOMPARE(ResultColumns::chosenSubject([](int b) { return b == 9; }), 9);
        QCOMPARE(ResultColumns::chosenSubject([](int b) { return b == 1; }), 0);
        QCOMPARE(ResultColumns::chosenSubject([](int) { return false; }), 0);
        // Buttons are asked in the order 2 .. 11; the first on wins.
        QList<int> asked;
        // The predicate records each button asked and turns true from 5 on; asking stops at the
        // first true, so 6 to 11 are never asked.
        QCOMPARE(ResultColumns::chosenSubject([&](int b) {
                     asked << b;
                     return b >= 5;
                 }),
                 5);
        QCOMPARE(asked, (QList<int>{2, 3, 4, 5}));
    }
};

OVANTA_TEST_MAIN(TestTouchRules)
#include "test_touch_rules.moc"

// The drill windows: their layout, opening, modes, the sound switch, the stopwatch
// and Start button, judging drops on the screen, the end of a game and its stored
// time, the help and reset, over the three drills.
#include "DrillFixture.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "frame/data/Store.h"
#include "frame/services/Stopwatch.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/DragDrop.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Pictures.h"

#include <QCloseEvent>
#include <QTest>

using DrillDesign::Mode;

namespace {
// Looks up a child of the drill form by object name and returns its rectangle in the coordinates
// of Picture_Main_Holder. A name that matches nothing gives an empty QRect, so the failure message
// shows 0,0 0x0 rather than crashing.
QRect placeOf(Form_Drill* d, const QString& name) {
    auto* w = d->findChild<QWidget*>(name);
    if (!w) return {};
    // mapTo expects Picture_Main_Holder to be an ancestor of the found widget; the top-left corner
    // is mapped and the widget's own size is kept.
    return QRect(w->mapTo(d->Picture_Main_Holder(), QPoint(0, 0)), w->size());
}

// Passes a colour value through Look::color and then Look::toVb, so that an expected value like
// 0x8000000F is compared in the same quint32 form the checks read back from widgets.
quint32 vb(quint32 colour) {
    return Look::toVb(Look::color(colour));
}

// Leaves only the boxes shown from now on.
void clearBoxes(DrillFixture& f) {
    // Empties the list of recorded message boxes, so that later checks of shown count only the
    // boxes raised after this call.
    f.t.fakes.boxes->clear();
}
} // namespace

// Each private slot is one Qt Test function; a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row and reads its columns with QFETCH or QTEST.
class TestDrillScreen : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void designCaptionsAndColours_data();
    void designCaptionsAndColours();
    void opening_data();
    void opening();
    void modes_data();
    void modes();
    void startBlinksWhileAGameWaits();
    void soundSwitch();
    void drops_data();
    void drops();
    void dropsBeforeStartAreIgnored_data();
    void dropsBeforeStartAreIgnored();
    void questionPicturesThatComeLater_data();
    void questionPicturesThatComeLater();
    void realDragOfTheLetter();
    void realDragOfARowFrame();
    void gameEnd_data();
    void gameEnd();
    void timeNotStored_data();
    void timeNotStored();
    void stopGameAndStop_data();
    void stopGameAndStop();
    void startWithTheStopwatchRunning();
    void stopwatchAndTimeOut_data();
    void stopwatchAndTimeOut();
    void tenMinutesBetweenTicks_data();
    void tenMinutesBetweenTicks();
    void killTimerFailure_data();
    void killTimerFailure();
    void resetGame_data();
    void resetGame();
    void helpBoxDuringAGame();
    void closeFromOutside();
    void laatsteRijCrossesDrills();
};

void TestDrillScreen::layout_data() {
    // The tag picks the drill, 1 to 3, and is passed to the fixture's drill and open.
    QTest::addColumn<int>("tag");
    QTest::newRow("F = m x a") << 1;
    QTest::newRow("U = I x R") << 2;
    QTest::newRow("P = U x I") << 3;
}

void TestDrillScreen::layout() {
    QFETCH(int, tag);
    // F = m x a differs from the other two drills in the banner's name and in a few x offsets and
    // widths; the two other drills share one set of values.
    const bool fma = tag == 1;
    const QString banner = fma ? "Picture_Kop" : "Picture3";
    const int bx = fma ? 16 : 15;
    // Worked example for the unit-symbol frame of row 3: tag 1 gives x 936 and width 121, and tags
    // 2 and 3 give x 944 and width 105.
    const int sx = fma ? 936 : 944;
    const int sw = fma ? 121 : 105;
    const int fx = fma ? 716 : 715;
    const int fy = fma ? 26 : 30;
    // Expected rectangles relative to the main holder. The symbol label sits 16 pixels inside its
    // frame on each side: for tag 2 that is x 960 and width 73. CMD_Start is at y 540 only for tag
    // 2, and Frame4 is 385 wide only for tag 1.
    const QList<QPair<QString, QRect>> places = {
        {"Frame1", {368, 160, 273, 545}},
        {"Label1", {384, 200, 241, 33}},
        {"Frame4", {672, 160, fma ? 385 : 377, 545}},
        {"Label2", {688, 200, 345, 33}},
        {"FrameBack(1)", {368, 280, 273, 97}},
        {"FrameBack(2)", {368, 432, 273, 97}},
        {"FrameBack(3)", {368, 584, 273, 97}},
        {"LabelGrootheid(1)", {384, 296, 241, 65}},
        {"LabelGrootheid(3)", {384, 600, 241, 57}},
        {"FrameBackEenheid(2)", {672, 432, 273, 97}},
        {"LabelEenheid(2)", {688, 448, 241, 65}},
        {"FrameBackEenheidSymbool(3)", {sx, 584, sw, 97}},
        {"LabelEenheidSymbool(3)", {sx + 16, 600, sw - 32, 65}},
        {"FrameBack(0)", {24, 416, 217, 145}},
        {"Pic_Vraag", {32, 424, 100, 100}},
        {"Picture2", {136, 424, 100, 100}},
        {"Picture_Holder_Timer_Rust", {32, 528, 204, 29}},
        {"Frame_Grootheid_Cartoon", {24, 200, 217, 217}},
        {"Image_Grootheid_Cartoon", {32, 208, 204, 204}},
        {banner, {bx, 10, 1244, 144}},
        {"Picture_Formule(1)", {fx, fy, 100, 100}},
        {"Picture_Formule(5)", {fx + 400, fy, 100, 100}},
        {"Frame_CMD_Info_Settings(1)", {1072, 160, 185, 545}},
        {"Frame_CMD_Info_Settings(0)", {1080, 160, 169, 537}},
        {"Frame_Resultaten", {1088, 168, 153, 121}},
        {"Label_Scores_Aantal_Te_Doen", {1096, 184, 132, 24}},
        {"Label_Scores_Goed", {1096, 208, 60, 24}},
        {"Label_Scores_Fout", {1168, 208, 60, 24}},
        {"Label_Scores_Aantal", {1096, 232, 132, 24}},
        {"Label_Benodigde_Tijd", {1096, 256, 36, 25}},
        {"Label_Timer", {1144, 256, 92, 25}},
        {"Frame_Geluid(1)", {1088, 288, 153, 113}},
        {"Option_Geluid(1)", {1104, 304, 54, 54}},
        {"Option_Geluid(0)", {1172, 304, 54, 54}},
        {"Label_Geluid", {1104, 368, 124, 22}},
        {"Frame_CMD", {1088, 400, 153, 289}},
        {"Option_Game(1)", {1096, 416, 136, 41}},
        {"Option_Game(2)", {1096, 456, 136, 41}},
        {"Option_Game(3)", {1096, 496, 136, 41}},
        {"CMD_Start", {1096, tag == 2 ? 540 : 544, 136, 41}},
        {"CMD_Help", {1096, 600, 136, 41}},
        {"CMD_Hoofdmenu", {1096, 640, 136, 41}},
    };
    // The drill form is built but not opened, so this checks the layout that exists before any
    // opening.
    DrillFixture f;
    Form_Drill* d = f.drill(tag);
    for (const auto& p : places) {
        const QRect got = placeOf(d, p.first);
        // On the first mismatch the message names the widget and gives the geometry it actually
        // has, and the row stops there.
        QVERIFY2(got == p.second, qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                 .arg(p.first)
                                                 .arg(got.x())
                                                 .arg(got.y())
                                                 .arg(got.width())
                                                 .arg(got.height())));
    }
}

// The units and symbols lists are in row order 1 to 3. The column colour applies to Frame1,
// Label1, Frame4 and Label2, and columnText applies only to Label1's text.
void TestDrillScreen::designCaptionsAndColours_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QStringList>("symbols");
    QTest::addColumn<quint32>("column");
    QTest::addColumn<quint32>("columnText");
    QTest::newRow("F = m x a") << 1 << "F=mxa" << QStringList{"Newton", "kilogram", "meter/sec²"}
                               << QStringList{"N", "kg", "m/s²"} << quint32(0x400000) << quint32(0xFFC0C0);
    QTest::newRow("U = I x R") << 2 << "U=IxR" << QStringList{"Volt", "Ampère", "Ohm"}
                               << QStringList{"V", "A", "Ω"} << quint32(0x404040) << quint32(0xFFFFC0);
    QTest::newRow("P = U x I") << 3 << "P=UxI" << QStringList{"Watt", "Volt", "Ampère"}
                               << QStringList{"W", "V", "A"} << quint32(0x404040) << quint32(0xFFFFC0);
}

void TestDrillScreen::designCaptionsAndColours() {
    QFETCH(int, tag);
    QFETCH(QStringList, units);
    QFETCH(QStringList, symbols);
    QFETCH(quint32, column);
    QFETCH(quint32, columnText);
    DrillFixture f;
    Form_Drill* d = f.drill(tag);
    // QTEST reads the "caption" column straight from the data row without a QFETCH.
    QTEST(d->windowTitle(), "caption");
    // The form's tag is the drill number written as a string.
    QCOMPARE(Vb::tag(d), QString::number(tag));
    QStringList u, s;
    for (int r = 1; r <= 3; ++r) {
        // The quantity names are taken from the drill's design instead of being fixed here, so
        // only their colour, font family and 40-pixel size are pinned.
        QCOMPARE(d->LabelGrootheid(r)->Caption(), d->design().naam(r));
        QCOMPARE(Vb::foreColor(d->LabelGrootheid(r)), quint32(0x800000));
        QCOMPARE(Vb::foreColor(d->LabelEenheid(r)), quint32(0xE0E0E0));
        QCOMPARE(d->LabelGrootheid(r)->font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(d->LabelGrootheid(r)->font().pixelSize(), 40);
        // Units and symbols are gathered in row order and compared as whole lists after the loop,
        // so a swapped row also fails.
        u << d->LabelEenheid(r)->Caption();
        s << d->LabelEenheidSymbool(r)->text();
    }
    QCOMPARE(u, units);
    QCOMPARE(s, symbols);
    for (QWidget* w : {static_cast<QWidget*>(d->Frame1), static_cast<QWidget*>(d->Label1),
                       static_cast<QWidget*>(d->Frame4), static_cast<QWidget*>(d->Label2)})
        QCOMPARE(Vb::backColor(w), column);
    QCOMPARE(Vb::foreColor(d->Label1), columnText);
    QCOMPARE(d->Label1->Caption(), QStringLiteral("Grootheid"));
    QCOMPARE(d->Label2->Caption(), QStringLiteral("Eenheid en Symbool"));
    // The design state before the first opening.
    QVERIFY(d->Option_Game[1]->Value());
    QVERIFY(d->Option_Geluid[1]->Value());
    QCOMPARE(d->Label_Geluid->Caption(), QStringLiteral("Geluid = AAN"));
    QCOMPARE(d->Label_Scores_Aantal_Te_Doen()->Caption(), QStringLiteral("Totaal oefenen:"));
    QVERIFY(!d->CMD_Start->isEnabled());
    QCOMPARE(d->CMD_Start->text(), QStringLiteral("Start Game"));
    QCOMPARE(Vb::backColor(d->CMD_Help), quint32(0xC0FFC0));
    QCOMPARE(Vb::backColor(d->CMD_Hoofdmenu), quint32(0xFFC0C0));
    QCOMPARE(d->Timer_Knipper->Interval(), 500);
    QCOMPARE(d->Timer_Rust->Interval(), 20);
    QVERIFY(!d->Timer_Knipper->Enabled() && !d->Timer_Rust->Enabled());
    QVERIFY(!d->isVisible());
}

void TestDrillScreen::opening_data() {
    QTest::addColumn<int>("tag");
    QTest::newRow("F = m x a") << 1;
    QTest::newRow("U = I x R") << 2;
    QTest::newRow("P = U x I") << 3;
}

void TestDrillScreen::opening() {
    QFETCH(int, tag);
    DrillFixture f;
    // The form is built first, so the same Form_Drill instance is checked before and after the
    // earlier session.
    Form_Drill* d = f.drill(tag);
    // The pupil switched the sound off, played a little and left.
    f.open(tag);
    // Option_Geluid[0] is the sound-off button, as the soundSwitch test shows through its caption
    // and the Settings flag.
    d->Option_Geluid[0]->click();
    // One right drop and one wrong drop leave non-zero scores, so the zeroed labels after
    // reopening prove that opening resets them.
    f.drop(d, f.rightRow(d));
    f.drop(d, f.wrongRow(d));
    d->CMD_Hoofdmenu->click();
    // The rest runs on to its end in the hidden window; over before the next opening.
    DrillFixture::finishRest(d);
    QVERIFY(!Settings::get().GeluidAan);
    // The rows were moved by a shuffle before this opening.
    d->FrameBack[1]->move(368, 584);
    d->FrameBack[2]->move(368, 432);
    d->FrameBack[3]->move(368, 280);

    // The home window is shown so that the next opening can be seen hiding it.
    f.home()->Show();
    f.open(tag);
    QVERIFY(!f.home()->isVisible());
    QCOMPARE(d->Label_Scores_Goed->Caption(), QStringLiteral("Goed: 0"));
    QCOMPARE(d->Label_Scores_Fout->Caption(), QStringLiteral("Fout: 0"));
    QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: 0"));
    QCOMPARE(d->Label_Timer()->Caption(), QStringLiteral("0"));
    // Both the stored rest width and the rest bar's width are 0, so no rest carries over from the
    // earlier session.
    QCOMPARE(d->restWidth(), 0);
    QCOMPARE(d->Picture_Timer_Rust->width(), 0);
    QVERIFY(d->Pic_Vraag->isEnabled());
    // The question's answer is one of the three row names, because rowOf returns a non-zero row
    // for it.
    QVERIFY(d->design().rowOf(d->LinkItem()) != 0);
    QVERIFY(d->Option_Game[1]->Value());
    // The slots are where the rows stand now.
    const DrillState& st = DrillState::get();
    // PlaatsTop follows each row's current y position rather than its layout position.
    QCOMPARE(st.PlaatsTop[1], 584);
    QCOMPARE(st.PlaatsTop[2], 432);
    QCOMPARE(st.PlaatsTop[3], 280);
    // Sound on again, while the off button and its text still show.
    QVERIFY(Settings::get().GeluidAan);
    QVERIFY(d->Option_Geluid[0]->Value());
    QCOMPARE(d->Label_Geluid->Caption(), QStringLiteral("Geluid is UIT"));
    // After the calls are cleared, exactly one sound call for a wrong drop shows that the flag,
    // not the buttons, decides whether sound plays.
    f.t.fakes.sound->calls.clear();
    f.drop(d, f.wrongRow(d));
    QCOMPARE(f.t.fakes.sound->calls.size(), 1);
}

void TestDrillScreen::modes_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("cartoonFrame");
    // Each drill gets two rows, one per game mode; mode 1 is practice and is covered in the test
    // itself.
    for (int tag = 1; tag <= 3; ++tag) {
        // addRow takes a printf-style format with char pointers, so the form name is turned into
        // Latin-1 bytes and kept in n while the row is added.
        const QByteArray n = DrillDesign::drill(tag).formName.toLatin1();
        QTest::addRow("%s met hulp", n.constData()) << tag << 2 << "Aantal gamen: 30" << true;
        QTest::addRow("%s zonder hulp", n.constData()) << tag << 3 << "Aantal gamen: 25" << false;
    }
}

void TestDrillScreen::modes() {
    QFETCH(int, tag);
    QFETCH(int, mode);
    QFETCH(bool, cartoonFrame);
    DrillFixture f;
    Form_Drill* d = f.open(tag);
    // One right drop moves on to the next question, and VorigeLetter is read afterwards so that
    // the check below compares against the question being asked.
    f.drop(d, f.rightRow(d));
    const int before = DrillState::get().VorigeLetter;

    // Choosing a game mode draws a new question, which must differ from the one recorded in
    // before.
    f.choose(d, mode);
    QTEST(d->Label_Scores_Aantal_Te_Doen()->Caption(), "caption");
    // AantalTeDoen is indexed by drill number, so each drill keeps its own count of games to do:
    // 30 in mode 2 and 25 in mode 3.
    QCOMPARE(DrillState::get().AantalTeDoen[std::size_t(tag)], mode == 2 ? 30 : 25);
    QVERIFY(d->CMD_Start->isEnabled());
    // While a game waits for Start, the letter cannot be dragged and the Start button blinks at
    // the value 0x8080FF.
    QVERIFY(!d->Pic_Vraag->isEnabled());
    QVERIFY(d->Timer_Knipper->Enabled());
    QCOMPARE(Vb::backColor(d->CMD_Start), quint32(0x8080FF));
    // Only mode 2 keeps the cartoon frame visible inside the form.
    QCOMPARE(d->Frame_Grootheid_Cartoon->isVisibleTo(d), cartoonFrame);
    QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: 0"));
    // A new question, never the letter just asked.
    QVERIFY(DrillState::get().VorigeLetter != before);

    // Back to practice: no blinking, the letter draggable, the cartoon back.
    f.choose(d, 1);
    // Going back to practice restores Start's value vb(0x8000000F) and shows the frame and image
    // again.
    QCOMPARE(d->Label_Scores_Aantal_Te_Doen()->Caption(), QStringLiteral("Oefenen"));
    QVERIFY(!d->CMD_Start->isEnabled());
    QVERIFY(!d->Timer_Knipper->Enabled());
    QCOMPARE(Vb::backColor(d->CMD_Start), vb(0x8000000F));
    QVERIFY(d->Pic_Vraag->isEnabled());
    QVERIFY(d->Frame_Grootheid_Cartoon->isVisibleTo(d));
    QVERIFY(d->Image_Grootheid_Cartoon->isVisibleTo(d));
}

void TestDrillScreen::startBlinksWhileAGameWaits() {
    DrillFixture f;
    Form_Drill* d = f.open(1);
    // Mode 2 enables the blink timer. The ticks are called directly, so the test does not wait 500
    // ms for each one.
    f.choose(d, 2);
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        d->Timer_Knipper_Timer();
        // Colours are written in lower-case hex without leading zeros, so 0x80FF80 shows as
        // "80ff80".
        seen << QString::number(Vb::backColor(d->CMD_Start), 16);
    }
    // Each tick switches Start between two values: 0x8080FF from choosing the mode, then 80ff80,
    // back, and again.
    QCOMPARE(seen, (QStringList{"80ff80", "8080ff", "80ff80"}));
    // Clicking Start stops the blinking and puts back the value that practice mode shows.
    d->CMD_Start->click();
    QVERIFY(!d->Timer_Knipper->Enabled());
    QCOMPARE(Vb::backColor(d->CMD_Start), vb(0x8000000F));
}

void TestDrillScreen::soundSwitch() {
    DrillFixture f;
    Form_Drill* d = f.open(2);
    // Turning sound off changes the caption, the label's back colour and the Settings flag
    // together.
    d->Option_Geluid[0]->click();
    QCOMPARE(d->Label_Geluid->Caption(), QStringLiteral("Geluid is UIT"));
    QCOMPARE(Vb::backColor(d->Label_Geluid), quint32(0x8080FF));
    QVERIFY(!Settings::get().GeluidAan);
    f.t.fakes.sound->calls.clear();
    f.drop(d, f.rightRow(d));
    f.drop(d, f.wrongRow(d));
    // With sound off, neither a right drop nor a wrong drop makes a sound call, yet both are still
    // counted in Aantal.
    QVERIFY(f.t.fakes.sound->calls.isEmpty());
    QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: 2"));
    // Turning sound back on sets the "Geluid is AAN" caption with the value 0x80FF80.
    d->Option_Geluid[1]->click();
    QCOMPARE(d->Label_Geluid->Caption(), QStringLiteral("Geluid is AAN"));
    QCOMPARE(Vb::backColor(d->Label_Geluid), quint32(0x80FF80));
    QVERIFY(Settings::get().GeluidAan);
}

void TestDrillScreen::drops_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("voice");
    QTest::addColumn<QString>("sound");
    // For each drill: a right drop plays the answer's voice file when one exists and Ok.wav when
    // none exists, and a wrong drop plays "Fout 01.wav" even when voice files exist.
    for (int tag = 1; tag <= 3; ++tag) {
        const QByteArray n = DrillDesign::drill(tag).formName.toLatin1();
        QTest::addRow("%s right, voice", n.constData()) << tag << true << true << "voice";
        QTest::addRow("%s right, no voice", n.constData()) << tag << true << false << "Geluiden/Ok.wav";
        QTest::addRow("%s wrong", n.constData()) << tag << false << true << "Geluiden/Fout 01.wav";
    }
}

void TestDrillScreen::drops() {
    QFETCH(int, tag);
    QFETCH(bool, right);
    QFETCH(bool, voice);
    QFETCH(QString, sound);
    DrillFixture f;
    // Sound files are written under paths starting with a backslash, while played() reports them
    // with forward slashes and no leading separator.
    f.t.writeWav(QStringLiteral("\\Geluiden\\Ok.wav"));
    f.t.writeWav(QStringLiteral("\\Geluiden\\Fout 01.wav"));
    const DrillDesign::Drill& design = DrillDesign::drill(tag);
    if (voice)
        for (int r = 1; r <= 3; ++r)
            f.t.writeWav(ContentTree::drillAnswerVoice(design.content(), QStringLiteral("Narrator"), r));
    Form_Drill* d = f.open(tag);
    const int row = right ? f.rightRow(d) : f.wrongRow(d);
    // The answer and the clock's pump count are taken before the drop, to compare against after
    // it.
    const QString answer = d->LinkItem();
    const int pumps = f.t.fakes.clock->pumps;
    f.t.fakes.sound->played.clear();

    f.drop(d, row);
    // The voice path is made to match played(): mid(1) drops the leading separator and backslashes
    // become slashes, so "\Geluiden\Ok.wav" would become "Geluiden/Ok.wav".
    if (sound == QLatin1String("voice"))
        sound = QString(ContentTree::drillAnswerVoice(design.content(), QStringLiteral("Narrator"), row))
                    .mid(1)
                    .replace('\\', '/');
    QCOMPARE(f.played(), QStringList{sound});
    QCOMPARE(d->Label_Scores_Goed->Caption(), right ? QStringLiteral("Goed: 1") : QStringLiteral("Goed: 0"));
    QCOMPARE(d->Label_Scores_Fout->Caption(), right ? QStringLiteral("Fout: 0") : QStringLiteral("Fout: 1"));
    QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: 1"));
    // After a drop the rest timer runs, and the letter stays draggable.
    QVERIFY(d->Timer_Rust->Enabled());
    QVERIFY(d->Pic_Vraag->isEnabled());
    // Only F = m x a lets waiting events run after a right drop.
    QCOMPARE(f.t.fakes.clock->pumps - pumps, right && tag == 1 ? 1 : 0);
    // A second drop in the rest is judged against the same answer.
    QCOMPARE(d->LinkItem(), answer);
    // The second drop is on the right row: after a right first drop Goed reaches 2, and after a
    // wrong one it reaches 1. Either way Aantal is 2.
    f.drop(d, f.rightRow(d));
    QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: 2"));
    QCOMPARE(d->Label_Scores_Goed->Caption(), right ? QStringLiteral("Goed: 2") : QStringLiteral("Goed: 1"));
}

void TestDrillScreen::dropsBeforeStartAreIgnored_data() {
    QTest::addColumn<int>("mode");
    // Both game modes wait for Start, so neither counts drops before it.
    QTest::newRow("Game met hulp") << 2;
    QTest::newRow("Game zonder hulp") << 3;
}

void TestDrillScreen::dropsBeforeStartAreIgnored() {
    QFETCH(int, mode);
    DrillFixture f;
    Form_Drill* d = f.open(1);
    f.choose(d, mode);
    f.t.fakes.sound->calls.clear();
    // The row frames can be dragged at any time; before "Start Game" they change nothing.
    f.drop(d, f.rightRow(d));
    f.drop(d, f.wrongRow(d));
    QCOMPARE(DrillState::get().scores.Aantal, 0);
    QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: 0"));
    QVERIFY(f.t.fakes.sound->calls.isEmpty());
    QVERIFY(!d->Timer_Rust->Enabled());
    QVERIFY(!d->Pic_Vraag->isEnabled());
    // Once Start is clicked, the next drop counts.
    d->CMD_Start->click();
    f.drop(d, f.rightRow(d));
    QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: 1"));
}

// The question's letter and its cartoon show when they come, the letter's box at the
// letter's size; those of an earlier question never replace the next one's.
void TestDrillScreen::questionPicturesThatComeLater_data() {
    // nextQuestion asks question 1 again while question 2's pictures are still held back. shown is
    // the colour index of the letter seen at the end.
    QTest::addColumn<bool>("nextQuestion");
    QTest::addColumn<int>("shown"); // the letter that shows in the end
    QTest::addRow("alone") << false << 2;
    QTest::addRow("the next question meanwhile") << true << 1;
}

void TestDrillScreen::questionPicturesThatComeLater() {
    QFETCH(bool, nextQuestion);
    QFETCH(int, shown);
    DrillFixture f;
    const DrillDesign::Drill& design = DrillDesign::drill(1);
    // Index 0 is an empty QColor, so colours[k] lines up with row k. Each letter icon is 20 + 10k
    // pixels wide, so its size also names it: letter 2 is 40x30.
    const QColor colours[] = {{}, QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200)};
    for (int k = 1; k <= 3; ++k) {
        f.t.writePicture(design.letterIcon(k), QSize(20 + 10 * k, 30), colours[k]);
        f.t.writePicture(design.cartoon(k), QSize(20, 20), colours[k]);
    }
    // Both lambdas sample pixel (5,5) and return an invalid QColor while no picture is set, so a
    // check can tell "nothing yet" apart from a colour.
    const auto letter = [](Form_Drill* d) {
        const QImage icon = d->Pic_Vraag->picture().toImage();
        return icon.isNull() ? QColor() : icon.pixelColor(5, 5);
    };
    const auto cartoon = [](Form_Drill* d) {
        const QImage picture = d->Image_Grootheid_Cartoon->picture().toImage();
        return picture.isNull() ? QColor() : picture.pixelColor(5, 5);
    };
    // The first question's pictures shown once: they are at hand from then on.
    f.random->script = {0.1f};
    Form_Drill* d = f.open(1);
    QCOMPARE(d->mode(), Mode::Oefenen);
    // The pictures may show only after the call returns, so the check retries for up to kComingMs.
    QTRY_COMPARE_WITH_TIMEOUT(letter(d), colours[1], PictureChecks::kComingMs);
    QTRY_COMPARE_WITH_TIMEOUT(cartoon(d), colours[1], PictureChecks::kComingMs);
    {
        // While held is in scope, question 2's pictures are not shown: right after the question
        // changes the letter is null and the cartoon has no picture.
        PictureChecks::HeldDecoder held;
        QVERIFY(held);
        f.random->script = {0.5f};
        d->RandomGrootheidLetter();
        QCOMPARE(d->LinkItem(), design.naam(2));
        QVERIFY(d->Pic_Vraag->picture().isNull());
        QVERIFY(!d->Image_Grootheid_Cartoon->hasPicture());
        if (nextQuestion) {
            f.random->script = {0.1f};
            // Row 1's pictures were shown once already, so going back to question 1 shows its
            // letter at once, with no wait.
            d->RandomGrootheidLetter();
            QCOMPARE(letter(d), colours[1]);
        }
    }
    // After the scope ends, the test waits until letter 2 and the cartoon, boxed at the image's
    // size, can be fetched through Pictures.
    QTRY_VERIFY_WITH_TIMEOUT(!Pictures::image(design.letterIcon(2)).isNull(), PictureChecks::kComingMs);
    QTRY_VERIFY_WITH_TIMEOUT(!Pictures::boxed(design.cartoon(2), d->Image_Grootheid_Cartoon->size()).isNull(),
                             PictureChecks::kComingMs);
    // When alone, question 2's late pictures take over, with the letter at 40x30. When question 1
    // came back meanwhile, its pictures stay and the letter is 30x30.
    QCOMPARE(letter(d), colours[shown]);
    QCOMPARE(d->Pic_Vraag->size(), QSize(20 + 10 * shown, 30));
    QCOMPARE(cartoon(d), colours[shown]);
}

void TestDrillScreen::realDragOfTheLetter() {
    DrillFixture f;
    Form_Drill* d = f.open(3);
    // Real mouse events need the window to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(d->window()));
    const int right = f.rightRow(d);
    VbLabel* target = d->LabelGrootheid(right);
    // A press on the letter starts a drag with the letter as its source.
    QTest::mousePress(d->Pic_Vraag, Qt::LeftButton, {}, d->Pic_Vraag->rect().center());
    QCOMPARE(DragDrop::dragging(), d->Pic_Vraag);
    QTest::mouseMove(target, target->rect().center());
    // The help lights the right row green while the letter is over it.
    QCOMPARE(Vb::backColor(target), quint32(0xFF00));
    // Hovering the right row also records it in LaatsteRij.
    QCOMPARE(DrillState::get().LaatsteRij, right);
    // The release over the label judges the drop and ends the drag.
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
    QCOMPARE(d->Label_Scores_Goed->Caption(), QStringLiteral("Goed: 1"));
    QVERIFY(!DragDrop::dragging());
}

void TestDrillScreen::realDragOfARowFrame() {
    DrillFixture f;
    Form_Drill* d = f.open(1);
    QVERIFY(QTest::qWaitForWindowExposed(d->window()));
    // A press on a name is not a drag; a press on the edge of its frame is.
    QTest::mousePress(d->LabelGrootheid(1), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!DragDrop::dragging());
    QTest::mouseRelease(d->LabelGrootheid(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(d->FrameGrootheid[1], Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(DragDrop::dragging(), d->FrameGrootheid[1]);
    // The target row is found after the drag has started, so the drop is judged against the answer
    // in force at that moment.
    const int right = f.rightRow(d);
    VbLabel* target = d->LabelGrootheid(right);
    QTest::mouseMove(target, target->rect().center());
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
    // Judged like the letter, against the current answer.
    QCOMPARE(d->Label_Scores_Goed->Caption(), QStringLiteral("Goed: 1"));
    // The third row's frame is not a source.
    QTest::mousePress(d->FrameGrootheid[3], Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!DragDrop::dragging());
}

void TestDrillScreen::gameEnd_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("mode");
    // faultAt 7 makes the seventh drop wrong, so the game ends with 24 right and 1 wrong.
    QTest::addColumn<int>("faultAt"); // drop number of the one wrong drop, 0 for none
    QTest::addColumn<QString>("column");
    for (int tag = 1; tag <= 3; ++tag) {
        const DrillDesign::Drill& d = DrillDesign::drill(tag);
        const QByteArray n = d.formName.toLatin1();
        // The time column comes from each drill's design, so the game stores its time in its own
        // column.
        QTest::addRow("%s met hulp, faultless", n.constData()) << tag << 2 << 0 << d.timeColumn();
        QTest::addRow("%s zonder hulp, faultless", n.constData()) << tag << 3 << 0 << d.timeColumn();
        QTest::addRow("%s zonder hulp, one fault", n.constData()) << tag << 3 << 7 << d.timeColumn();
    }
}

void TestDrillScreen::gameEnd() {
    QFETCH(int, tag);
    QFETCH(int, mode);
    QFETCH(int, faultAt);
    QFETCH(QString, column);
    DrillFixture f;
    // A better time is stored already: a faultless game replaces it all the same.
    f.t.sql(QStringLiteral("UPDATE leerlingen SET \"%1\" = 1234").arg(column));
    Form_Drill* d = f.open(tag);
    f.startGame(d, mode);
    // The number of drops must match AantalTeDoen for the mode: 30 in mode 2 and 25 in mode 3.
    const int drops = mode == 2 ? 30 : 25;
    Settings& s = Settings::get();
    // The id is kept so that after the game the stopwatch can be checked as stopped, once Settings
    // no longer flags it.
    const int timerId = s.TijdTimerId;
    QVERIFY(s.TijdTimerAan && Stopwatch::isRunning(timerId));
    clearBoxes(f);
    for (int i = 1; i <= drops; ++i) {
        // Each drop comes 1700 ms after the one before, with a stopwatch tick in between, so the
        // game's time is drops times 1700.
        f.t.fakes.clock->now += 1700;
        Stopwatch::TijdTimerProc();
        // Drops made during the rest count against the same answer.
        f.drop(d, i == faultAt ? f.wrongRow(d) : f.rightRow(d));
        // Until the last drop, Aantal follows the drop count and no box appears.
        if (i < drops) {
            QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: %1").arg(i));
            QVERIFY(f.t.fakes.boxes->shown.isEmpty());
        }
    }
    // Worked times: 30 drops give 51000 ms and 25 drops give 42500 ms.
    const qint64 t = qint64(drops) * 1700;
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    const auto box = f.t.fakes.boxes->shown.first();
    QCOMPARE(box.title, QStringLiteral("Behaalde resultaat."));
    QCOMPARE(box.icon, MessageBoxes::Icon::None);
    // The box text ends in '\r'. chopped(1) removes it before splitting, so lines[2], [3] and [5]
    // hold the counts and the score.
    const QStringList lines = box.text.chopped(1).split('\r');
    QCOMPARE(lines[2], QStringLiteral("Aantal goed: %1").arg(faultAt ? drops - 1 : drops));
    QCOMPARE(lines[3], QStringLiteral("Aantal fout: %1").arg(faultAt ? 1 : 0));
    QCOMPARE(lines[5], QStringLiteral("Behaalde score: %1").arg(t));
    if (faultAt) {
        QCOMPARE(lines.mid(7),
                 (QStringList{"Helaas was het niet foutloos.", "Het resultaat telt dus niet!"}));
        QCOMPARE(f.storedTime(column), QVariant(qint64(1234)));
        // A faulty game does not even open the database.
        QVERIFY(!Store::instance().isOpen());
    } else {
        // A faultless game has exactly seven lines, and its time replaces the stored value.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(f.storedTime(column), QVariant(t));
    }
    // The other drills' columns are untouched.
    for (int other = 1; other <= 3; ++other)
        if (other != tag) QVERIFY(f.storedTime(DrillDesign::drill(other).timeColumn()).isNull());
    // Back in practice, the stopwatch stopped, no rest after the last drop.
    QVERIFY(!s.TijdTimerAan);
    QVERIFY(!Stopwatch::isRunning(timerId));
    QVERIFY(!d->Timer_Rust->Enabled());
    QVERIFY(d->Option_Game[1]->Value());
    QVERIFY(!d->CMD_Start->isEnabled());
    QCOMPARE(d->CMD_Start->text(), QStringLiteral("Start Game"));
    QCOMPARE(d->Label_Timer()->Caption(), QStringLiteral("0"));
    QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: 0"));
    QVERIFY(d->Pic_Vraag->isEnabled());
}

void TestDrillScreen::timeNotStored_data() {
    QTest::addColumn<QString>("cause");
    // The line that ends the box: the database's own reason follows when it gave one.
    QTest::addColumn<QString>("said");
    QTest::newRow("pupil row deleted") << "no row"
                                       << "Je tijd is niet opgeslagen.";
    QTest::newRow("database missing") << "no database"
                                      << "Je tijd is niet opgeslagen: De database is";
    QTest::newRow("column missing") << "no column"
                                    << "Je tijd is niet opgeslagen: De kolom \"Elektro_01\" ontbreekt";
    QTest::newRow("held by another pc") << "busy"
                                        << "Je tijd is niet opgeslagen: De database is bezet";
}

void TestDrillScreen::timeNotStored() {
    QFETCH(QString, cause);
    QFETCH(QString, said);
    DrillFixture f;
    // Every cause runs through a game of drill 2 in mode 3.
    Form_Drill* d = f.open(2);
    f.startGame(d, 3);
    if (cause == QLatin1String("no row")) {
        f.t.sql(QStringLiteral("DELETE FROM leerlingen"));
    } else if (cause == QLatin1String("no database")) {
        // The database file is removed in the middle of the game, so the store at the end finds no
        // database.
        QVERIFY(QFile::remove(f.t.databasePath()));
    } else if (cause == QLatin1String("busy")) {
        // A 20 ms busy timeout makes the save give up quickly while the exclusive transaction
        // holds the database. Both are undone after the drops.
        Store::setBusyTimeoutForTests(20);
        f.t.sql(QStringLiteral("BEGIN EXCLUSIVE"));
    } else {
        // A table without the drill's column (made by hand, or by an older tool).
        f.t.sql(QStringLiteral("ALTER TABLE leerlingen RENAME TO oud"));
        f.t.sql(QStringLiteral("CREATE TABLE leerlingen (klas TEXT, naam TEXT)"));
        f.t.sql(QStringLiteral("INSERT INTO leerlingen VALUES ('1A', 'Bram Jansen')"));
    }
    clearBoxes(f);
    // Twenty-five right drops end the mode 3 game, which is when the time is stored.
    for (int i = 1; i <= 25; ++i)
        f.drop(d, f.rightRow(d));
    if (cause == QLatin1String("busy")) {
        f.t.sql(QStringLiteral("ROLLBACK"));
        Store::setBusyTimeoutForTests(0);
    }
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    const QString text = f.t.fakes.boxes->shown.first().text;
    const QStringList lines = text.split(QLatin1Char('\r'));
    QVERIFY2(lines.size() > 8 && lines[7].startsWith(said), qPrintable(text));
    // For a missing row the message carries no reason, and the trailing '\r' leaves an empty last
    // element.
    if (cause == QLatin1String("no row")) QCOMPARE(lines.mid(7), (QStringList{said, QString()}));
    // Whatever the cause, the form is back in practice mode.
    QVERIFY(d->Option_Game[1]->Value());
}

void TestDrillScreen::stopGameAndStop_data() {
    QTest::addColumn<bool>("leave");
    QTest::newRow("Stop Game") << false;
    QTest::newRow("Stop") << true;
}

void TestDrillScreen::stopGameAndStop() {
    QFETCH(bool, leave);
    DrillFixture f;
    Form_Drill* d = f.open(3);
    f.startGame(d, 2);
    const int id = Settings::get().TijdTimerId;
    for (int i = 0; i < 5; ++i)
        f.drop(d, f.rightRow(d));
    clearBoxes(f);
    // During a game CMD_Start reads "Stop Game", so both branches stop a game that is partly
    // played.
    if (leave)
        d->CMD_Hoofdmenu->click();
    else
        d->CMD_Start->click();
    QVERIFY(f.t.fakes.boxes->shown.isEmpty());
    QVERIFY(!Settings::get().TijdTimerAan);
    QVERIFY(!Stopwatch::isRunning(id));
    QVERIFY(d->Option_Game[1]->Value());
    QVERIFY(!d->CMD_Start->isEnabled());
    QCOMPARE(d->CMD_Start->text(), QStringLiteral("Start Game"));
    // Stopping enables the three game options again.
    for (int i = 1; i <= 3; ++i)
        QVERIFY(d->Option_Game[i]->isEnabled());
    QVERIFY(f.storedTime(QStringLiteral("Elektro_02")).isNull());
    // Stop Game leaves the drill window open, while Hoofdmenu hides it and shows the menu.
    QCOMPARE(d->isVisible(), !leave);
    QCOMPARE(f.menu()->isVisible(), leave);
}

void TestDrillScreen::startWithTheStopwatchRunning() {
    DrillFixture f;
    Form_Drill* d = f.open(1);
    f.startGame(d, 2);
    Settings& s = Settings::get();
    const int id = s.TijdTimerId;
    // The game was stopped without its timer noticing; the next Start makes no second one.
    d->CMD_Start->setText(QStringLiteral("Start Game"));
    f.t.fakes.clock->now += 5000;
    d->CMD_Start->click();
    // The click keeps the running stopwatch's id and only resets StartTijd to the clock's current
    // time.
    QCOMPARE(s.TijdTimerId, id);
    QCOMPARE(s.StartTijd, f.t.fakes.clock->now);
    QCOMPARE(d->CMD_Start->text(), QStringLiteral("Stop Game"));
    // A caption of neither kind does nothing.
    d->CMD_Start->setText(QStringLiteral("Start"));
    d->CMD_Start->click();
    QVERIFY(s.TijdTimerAan);
}

void TestDrillScreen::stopwatchAndTimeOut_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("title");
    // The drill 1 title is written with a lower-case f.
    QTest::newRow("F = m x a") << 1 << "Jammer, geen f = m x a resultaat!";
    QTest::newRow("U = I x R") << 2 << "Jammer, geen U = I x R resultaat!";
    QTest::newRow("P = U x I") << 3 << "Jammer, geen P = U x I resultaat!";
}

void TestDrillScreen::stopwatchAndTimeOut() {
    QFETCH(int, tag);
    DrillFixture f;
    Form_Drill* d = f.open(tag);
    f.startGame(d, 3);
    f.drop(d, f.rightRow(d));
    const int id = Settings::get().TijdTimerId;
    // At exactly 600000 ms the tick only updates the timer label and the game goes on.
    f.t.fakes.clock->now += 600000;
    Stopwatch::TijdTimerProc();
    QCOMPARE(d->Label_Timer()->Caption(), QStringLiteral("600000"));
    clearBoxes(f);
    // One millisecond more, and the next tick ends the game with a Critical box, stops the
    // stopwatch, returns to practice, clears the label and stores nothing.
    f.t.fakes.clock->now += 1;
    Stopwatch::TijdTimerProc();
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    QTEST(f.t.fakes.boxes->shown.first().title, "title");
    QCOMPARE(f.t.fakes.boxes->shown.first().icon, MessageBoxes::Icon::Critical);
    QVERIFY(!Stopwatch::isRunning(id));
    QVERIFY(d->Option_Game[1]->Value());
    QCOMPARE(d->Label_Timer()->Caption(), QStringLiteral("0"));
    QVERIFY(f.storedTime(d->design().timeColumn()).isNull());
}

void TestDrillScreen::tenMinutesBetweenTicks_data() {
    // The rows straddle ten minutes. The test's branches go by Stopwatch::kMaxDrillMs, and 600016
    // lies one 16 ms tick past 600000.
    QTest::addColumn<qint64>("elapsed"); // since Start Game, when the game ends
    QTest::addColumn<bool>("stopGame");  // ended by Stop Game instead of the last drop
    QTest::newRow("last drop at ten minutes") << qint64(600000) << false;
    QTest::newRow("last drop a millisecond past") << qint64(600001) << false;
    QTest::newRow("last drop a tick past") << qint64(600016) << false;
    QTest::newRow("Stop Game at ten minutes") << qint64(600000) << true;
    QTest::newRow("Stop Game a millisecond past") << qint64(600001) << true;
}

void TestDrillScreen::tenMinutesBetweenTicks() {
    QFETCH(qint64, elapsed);
    QFETCH(bool, stopGame);
    DrillFixture f;
    Form_Drill* d = f.open(2);
    f.startGame(d, 3);
    const int id = Settings::get().TijdTimerId;
    // Twenty-four right drops leave the mode 3 game one drop short of its end.
    for (int i = 1; i < 25; ++i)
        f.drop(d, f.rightRow(d));
    // The last tick saw the game within the limit; the end reads the clock after it.
    f.t.fakes.clock->now = Settings::get().StartTijd + 599990;
    Stopwatch::TijdTimerProc();
    clearBoxes(f);
    f.t.fakes.clock->now = Settings::get().StartTijd + elapsed;
    if (stopGame)
        d->CMD_Start->click();
    else
        f.drop(d, f.rightRow(d));

    const QString column = d->design().timeColumn();
    QVERIFY(!Stopwatch::isRunning(id));
    QVERIFY(d->Option_Game[1]->Value());
    // Going over the limit ends the game as a time-out, whether the end came from the last drop or
    // from Stop Game.
    if (elapsed > Stopwatch::kMaxDrillMs) {
        // Past the limit the game has no result, as when a tick sees it.
        QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
        QCOMPARE(f.t.fakes.boxes->shown.first().title, QStringLiteral("Jammer, geen U = I x R resultaat!"));
        QCOMPARE(f.t.fakes.boxes->shown.first().icon, MessageBoxes::Icon::Critical);
        QCOMPARE(d->Label_Timer()->Caption(), QStringLiteral("0"));
        QVERIFY(f.storedTime(column).isNull());
    } else if (stopGame) {
        QVERIFY(f.t.fakes.boxes->shown.isEmpty());
        QCOMPARE(d->Label_Timer()->Caption(), QStringLiteral("600000"));
        QVERIFY(f.storedTime(column).isNull());
    } else {
        // The last drop within the limit gives a normal result with score 600000, and that score
        // is stored.
        QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
        QCOMPARE(f.t.fakes.boxes->shown.first().title, QStringLiteral("Behaalde resultaat."));
        QVERIFY(f.t.fakes.boxes->shown.first().text.contains(QStringLiteral("\rBehaalde score: 600000\r")));
        QCOMPARE(f.storedTime(column), QVariant(qint64(600000)));
    }
}

void TestDrillScreen::killTimerFailure_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("reported");
    // When ResetGame finds the stopwatch already gone, only F = m x a stays silent; the other
    // drills report it.
    QTest::newRow("F = m x a") << 1 << false;
    QTest::newRow("U = I x R") << 2 << true;
    QTest::newRow("P = U x I") << 3 << true;
}

void TestDrillScreen::killTimerFailure() {
    QFETCH(int, tag);
    QFETCH(bool, reported);
    DrillFixture f;
    Form_Drill* d = f.open(tag);
    f.startGame(d, 2);
    // The timer is gone already, so stopping it fails.
    Stopwatch::KillTimer(Settings::get().TijdTimerId);
    clearBoxes(f);
    d->ResetGame();
    QCOMPARE(f.t.fakes.boxes->texts(), reported ? QStringList{"Kon de timer niet stoppen!"} : QStringList{});
    // TijdTimerAan is cleared even though the kill failed.
    QVERIFY(!Settings::get().TijdTimerAan);
    // Without a stopwatch ResetGame stops nothing and says nothing.
    clearBoxes(f);
    // The flag is now off, so this call tries no kill and shows no box.
    d->ResetGame();
    QVERIFY(f.t.fakes.boxes->shown.isEmpty());
    // "Stop Game" says so in every drill.
    f.startGame(d, 3);
    Stopwatch::KillTimer(Settings::get().TijdTimerId);
    d->CMD_Start->click();
    // This English message comes from Stop Game, not from ResetGame's Dutch one.
    QCOMPARE(f.t.fakes.boxes->texts(), QStringList{"couldn't kill the timer"});
    QVERIFY(!Settings::get().TijdTimerAan);
}

void TestDrillScreen::resetGame_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<quint32>("units");
    QTest::addColumn<quint32>("symbols");
    // The help darkened the units and symbols of row 2; ResetGame names one of the two.
    QTest::newRow("F = m x a") << 1 << quint32(0x800000) << quint32(0xC0C0C0);
    QTest::newRow("U = I x R") << 2 << quint32(0xC0C0C0) << quint32(0x800000);
    QTest::newRow("P = U x I") << 3 << quint32(0xE0E0E0) << quint32(0x800000);
}

void TestDrillScreen::resetGame() {
    QFETCH(int, tag);
    QFETCH(quint32, units);
    DrillFixture f;
    Form_Drill* d = f.open(tag);
    // Hovering row 2 lights its name and changes LaatsteRij, which ResetGame is shown to leave at
    // 2.
    d->LabelGrootheid_DragOver(2);
    QVERIFY(Vb::backColor(d->LabelGrootheid(2)) != vb(0x8000000F));
    // The cartoon is hidden so the test can see whether ResetGame shows it again; it does so only
    // in drill 1.
    d->Image_Grootheid_Cartoon->setVisible(false);
    f.drop(d, f.rightRow(d));
    QVERIFY(d->Timer_Rust->Enabled());
    // The rest width is taken while the rest runs, to show that ResetGame does not touch it.
    const int width = d->restWidth();

    // "Oefenen" was selected already: ResetGame leaves the letter undraggable.
    d->ResetGame();
    QVERIFY(!d->Pic_Vraag->isEnabled());
    QCOMPARE(d->Image_Grootheid_Cartoon->isVisibleTo(d), tag == 1);
    // Every row's name goes back to the value vb(0x8000000F) and the colour 0x800000, and all game
    // options are enabled.
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(Vb::backColor(d->LabelGrootheid(r)), vb(0x8000000F));
        QCOMPARE(Vb::foreColor(d->LabelGrootheid(r)), quint32(0x800000));
        QVERIFY(d->Option_Game[r]->isEnabled());
    }
    QTEST(Vb::foreColor(d->LabelEenheid(2)), "units");
    QTEST(Vb::foreColor(d->LabelEenheidSymbool(2)), "symbols");
    // Left alone: the rest, the scores and the row the help lit last.
    QVERIFY(d->Timer_Rust->Enabled());
    QCOMPARE(d->restWidth(), width);
    QCOMPARE(DrillState::get().scores.Aantal, 1);
    QCOMPARE(DrillState::get().LaatsteRij, 2);

    // From a game mode it runs the practice mode's click: the letter is draggable again.
    f.choose(d, 3);
    d->ResetGame();
    QVERIFY(d->Pic_Vraag->isEnabled());
    QCOMPARE(d->Label_Scores_Aantal_Te_Doen()->Caption(), QStringLiteral("Oefenen"));
    // Row 1 was never darkened. Drill 1 expects 0xE0E0E0 there, and the other drills expect their
    // own row 2 unit colour: 0xC0C0C0 for drill 2 and 0xE0E0E0 for drill 3.
    QCOMPARE(Vb::foreColor(d->LabelEenheid(1)), units == 0x800000 ? quint32(0xE0E0E0) : units);
}

void TestDrillScreen::helpBoxDuringAGame() {
    DrillFixture f;
    Form_Drill* d = f.open(1);
    f.startGame(d, 2);
    // Four right drops, so the check can show that Help keeps the scores of a game in progress.
    for (int i = 0; i < 4; ++i)
        f.drop(d, f.rightRow(d));
    clearBoxes(f);
    d->CMD_Help->click();
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    const auto box = f.t.fakes.boxes->shown.first();
    QCOMPARE(box.title, QStringLiteral("kracht = massa x versnelling"));
    QCOMPARE(box.icon, MessageBoxes::Icon::Information);
    // The help text names the current answer on a line of its own.
    QVERIFY(box.text.contains("In dit geval dus naar " + d->LinkItem() + "\r"));
    // The game goes on: scores kept, the stopwatch running.
    QCOMPARE(DrillState::get().scores.Aantal, 4);
    QCOMPARE(d->Label_Scores_Aantal->Caption(), QStringLiteral("Aantal: 4"));
    QVERIFY(Settings::get().TijdTimerAan);
    QVERIFY(Stopwatch::isRunning(Settings::get().TijdTimerId));
    QCOMPARE(d->CMD_Start->text(), QStringLiteral("Stop Game"));
}

void TestDrillScreen::closeFromOutside() {
    DrillFixture f;
    Form_Drill* d = f.open(2);
    f.startGame(d, 3);
    // The close event is sent straight to the form, without going through the window's close().
    QCloseEvent e;
    QCoreApplication::sendEvent(d, &e);
    // Closing stops the game and returns to practice, but the window stays visible.
    QVERIFY(!Settings::get().TijdTimerAan);
    QVERIFY(d->Option_Game[1]->Value());
    QVERIFY(d->isVisible());
}

void TestDrillScreen::laatsteRijCrossesDrills() {
    DrillFixture f;
    // LaatsteRij lives in the shared DrillState, so the row lit in one drill still counts when
    // another drill opens.
    Form_Drill* fma = f.open(1);
    fma->LabelGrootheid_DragOver(2);
    fma->CMD_Hoofdmenu->click();
    Form_Drill* uir = f.open(2);
    // Row 2 counts as lit already: hovering it in the other drill changes nothing.
    uir->LabelGrootheid_DragOver(2);
    QCOMPARE(Vb::backColor(uir->LabelGrootheid(2)), vb(0x8000000F));
    // Another row changes colour and moves LaatsteRij to 1.
    uir->LabelGrootheid_DragOver(1);
    QVERIFY(Vb::backColor(uir->LabelGrootheid(1)) != vb(0x8000000F));
    QCOMPARE(DrillState::get().LaatsteRij, 1);
}

OVANTA_TEST_MAIN(TestDrillScreen)
#include "test_drill_screen.moc"

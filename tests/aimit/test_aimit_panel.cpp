// AimIt's settings panel: the teacher's switches, the chapter lists, voices, music and
// volumes, and when and how it slides in and out.
#include "AimTesting.h"
#include "OutsideReader.h"
#include "SlideWatch.h"
#include "TestMain.h"
#include "aimit/PanelRules.h"
#include "frame/data/Store.h"
#include "frame/services/Midi.h"
#include "frame/state/Settings.h"

#include <QFile>
#include <QTest>

using Aim::Side;

class TestAimItPanel : public QObject {
    Q_OBJECT
private slots:
    void switches_data();
    void switches();
    void aSwitchedOffSubjectStaysPressed();
    void switchesBesideALongBackup();
    void subjectThenChapter();
    void anotherSubjectEmptiesTheBoard();
    void musicList();
    void aMissingFirstPiece();
    void pickingAPieceSwitchesTheSoundOn();
    void musicButton();
    void volumes();
    void voices();
    void eighthVoiceSet();
    void slideInAndOut();
    void aSecondPressStartsTheSlideAgain();
    void leavingWithoutAChapter();
    void okButton();
    void aMoveDuringTheSlideIn();
    void aDamagedDatabase();
};

// Builds 18 rows, three for each of the six subject columns; only a stored -1 counts as on. For
// example, the row "Duits Speelbaar false" stores 0 in that column and expects the button for vak
// 5 to be disabled.
void TestAimItPanel::switches_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("vak");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("enabled");
    const QList<QPair<QString, int>> subjects = {{"Nask Speelbaar", 2},       {"Elektro Speelbaar", 3},
                                                 {"Engels Speelbaar", 4},     {"Duits Speelbaar", 5},
                                                 {"Pneumatiek Speelbaar", 6}, {"Metaal Speelbaar", 7}};
    for (const auto& [column, vak] : subjects) {
        QTest::addRow("%s true", qPrintable(column)) << column << vak << QVariant(-1) << true;
        QTest::addRow("%s false", qPrintable(column)) << column << vak << QVariant(0) << false;
        // An empty QVariant stands for a null field, and the panel must treat it as off, the same
        // as 0.
        QTest::addRow("%s Null", qPrintable(column)) << column << vak << QVariant() << false;
    }
}

// Only the button whose vak matches the row may follow the stored value. Every other subject
// button must stay enabled, so a single column never closes more than its own subject.
void TestAimItPanel::switches() {
    QFETCH(QString, column);
    QFETCH(int, vak);
    QFETCH(QVariant, value);
    QFETCH(bool, enabled);
    AimFixture f;
    // The value is written before open(), and Show() reads it from there.
    f.t.setData(column, value);
    f.open();
    f.panel()->Show();
    // Option_Grootheden is walked as (vak, button) pairs, so the index checked is the vak number
    // and not a position in a list.
    for (const auto& [v, button] : f.panel()->Option_Grootheden)
        QCOMPARE(button->isEnabled(), v == vak ? enabled : true);
}

// Switching a subject off after it was chosen only stops new presses. Its pressed state, its
// chapter and the names already loaded all stay as they were.
void TestAimItPanel::aSwitchedOffSubjectStaysPressed() {
    AimFixture f;
    f.writeChapter("Engels/Digischool/Music/", {"Drum.bmp", "Harp.bmp"});
    Form_AimIt* g = f.open();
    f.panel()->Show();
    f.pressSubject(4);
    QVERIFY(f.pickChapter("Music"));
    f.panel()->Hide();
    // The column changes while the panel is hidden, so only the next Show() can pick it up.
    f.t.setData("Engels Speelbaar", 0);
    f.panel()->Show();
    // Index 4 is the vak for "Engels Speelbaar", as in switches_data.
    VbOption* engels = f.panel()->Option_Grootheden.at(4);
    QVERIFY(!engels->isEnabled());
    QVERIFY(engels->Value());
    QCOMPARE(f.panel()->Combo_Hoofdstuk->Text(), QStringLiteral("Music"));
    QCOMPARE(g->AantalNamen(), 2);
    // With two names loaded, entry 2 is still visible, so the board was not emptied. Compare
    // anotherSubjectEmptiesTheBoard, where entry 1 is hidden when there are 0 names.
    QVERIFY(g->Text_Lijst_Namen[2]->isVisible());
}

void TestAimItPanel::subjectThenChapter() {
    AimFixture f;
    f.writeChapter("Metaal/Lassymbolen/", {"Hoeklas.bmp", "Stomplas.bmp", "Tlas.bmp"});
    Form_AimIt* g = f.open();
    Form_Settings_AimIt* p = f.panel();
    // Before any subject is pressed, the chapter combo is hidden and no hint shows.
    QVERIFY(p->Combo_Hoofdstuk->isHidden());
    QVERIFY(!p->hintShown());
    f.pressSubject(7);
    QVERIFY(p->hintShown());
    QVERIFY(!p->Combo_Hoofdstuk->isHidden());
    // The chapter names come from the data, not from the folder written above. Picking "Symbolen
    // lasnaden" must still reach the "Lassymbolen" folder.
    QCOMPARE(f.items(p->Combo_Hoofdstuk), (QStringList{"Lasnaden", "Symbolen lasnaden"}));
    QCOMPARE(p->Combo_Hoofdstuk->Text(), QString());
    QCOMPARE(g->Label_Omschrijving->Caption(), QStringLiteral("--"));
    QCOMPARE(g->Label_Formule->Caption(), QStringLiteral("--"));
    // VakNaam is already set when the subject is pressed, even though no chapter has been picked
    // yet.
    QCOMPARE(Settings::get().VakNaam, QStringLiteral("Metaal"));
    QVERIFY(f.pickChapter("Symbolen lasnaden"));
    QCOMPARE(g->Label_Omschrijving->Caption(), QStringLiteral("Metaal"));
    QCOMPARE(g->Label_Formule->Caption(), QStringLiteral("Symbolen lasnaden"));
    QCOMPARE(Settings::get().VakIndex, 7);
    // The map uses backslashes and a trailing separator, although writeChapter was given forward
    // slashes.
    QCOMPARE(Settings::get().OnderdelenMap, QStringLiteral("Metaal\\Lassymbolen\\"));
    // The three .bmp files written above give three names.
    QCOMPARE(g->AantalNamen(), 3);
}

// Pressing a different subject after a chapter was loaded clears everything tied to the old
// chapter. It also refills the chapter list with the new subject's chapters.
void TestAimItPanel::anotherSubjectEmptiesTheBoard() {
    AimFixture f;
    f.writeChapter("Duits/Transport/", {"Auto.bmp", "Zug.bmp"});
    Form_AimIt* g = f.open();
    f.pressSubject(5);
    QVERIFY(f.pickChapter("Transport"));
    QCOMPARE(g->AantalNamen(), 2);
    f.pressSubject(6);
    QCOMPARE(g->AantalNamen(), 0);
    QVERIFY(g->Text_Lijst_Namen[1]->isHidden());
    QCOMPARE(Settings::get().OnderdelenMap, QString());
    QCOMPARE(g->Label_Formule->Caption(), QStringLiteral("--"));
    QCOMPARE(f.items(f.panel()->Combo_Hoofdstuk), (QStringList{"Onderdelen", "Symbolen 01"}));
}

void TestAimItPanel::musicList() {
    AimFixture f;
    for (const char* piece : {"Growpain.mid", "Game.mid", "Klassiek.mid"})
        f.t.writeFile(QStringLiteral("Geluiden/MIDI/") + piece, "MThd");
    f.open();
    // The player log is taken after open(), so any call that reading the panel adds to it shows up
    // as a difference.
    const QStringList log = f.t.fakes.music->log;
    Form_Settings_AimIt* p = f.panel();
    // The list order is neither the order the files were written nor alphabetical, and
    // Klassiek.mid comes first.
    QCOMPARE(f.items(p->Combo_Midi), (QStringList{"Klassiek.mid", "Game.mid", "Growpain.mid"}));
    QCOMPARE(p->Combo_Midi->Text(), QStringLiteral("Klassiek.mid"));
    // Chosen without a sound: the window's own load started the piece already.
    QCOMPARE(f.t.fakes.music->log, log);
    // Selecting the first piece without playing it must leave NegeerMidiKlik false afterwards, so
    // a later real pick still plays.
    QVERIFY(!Settings::get().NegeerMidiKlik);
}

// Pins what happens when Klassiek.mid is gone and only Game.mid exists on disk.
void TestAimItPanel::aMissingFirstPiece() {
    AimFixture f;
    QFile::remove(f.t.path("Geluiden/MIDI/Klassiek.mid"));
    f.t.writeFile("Geluiden/MIDI/Game.mid", "MThd");
    f.open();
    // The message on open names the file in lower case, as game.mid.
    QCOMPARE(f.t.fakes.boxes->texts(), QStringList{"Error loading music file game.mid"});
    // Cleared so that the next compare sees only what the pick itself shows.
    f.t.fakes.boxes->clear();
    // Klassiek.mid stays in the list even though its file was removed.
    QCOMPARE(f.items(f.panel()->Combo_Midi), (QStringList{"Klassiek.mid", "Game.mid"}));
    QVERIFY(f.pick(f.panel()->Combo_Midi, "Klassiek.mid"));
    QCOMPARE(f.t.fakes.boxes->texts(),
             QStringList{"Er is een probleem opgetreden bij het laden van het muziekbestand game.mid"});
}

// Turning the sound off with the button and then picking a piece turns it back on. The label, its
// colour and the piece the fake player holds under its current handle must all agree.
void TestAimItPanel::pickingAPieceSwitchesTheSoundOn() {
    AimFixture f;
    f.writeEffects();
    f.t.writeFile("Geluiden/MIDI/Game.mid", "MThd");
    f.open();
    Form_Settings_AimIt* p = f.panel();
    QTest::mouseClick(p->CMD_Snd_OnOff, Qt::LeftButton);
    QVERIFY(!Settings::get().GeluidAan);
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("UIT"));
    QVERIFY(f.pick(p->Combo_Midi, "Game.mid"));
    QVERIFY(Settings::get().GeluidAan);
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("AAN"));
    QCOMPARE(Vb::backColor(p->Label_Geluid_AanUit), 0x00C0FFC0u);
    QVERIFY(f.t.fakes.music->pieces.value(f.t.fakes.music->playingHandle).endsWith("Game.mid"));
}

// Each press of the button flips the state. Off stops the music, so the playing handle is 0. On
// starts it again, so the handle is non-zero.
void TestAimItPanel::musicButton() {
    AimFixture f;
    f.writeEffects();
    f.open();
    Form_Settings_AimIt* p = f.panel();
    p->Show();
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("AAN"));
    QTest::mouseClick(p->CMD_Snd_OnOff, Qt::LeftButton);
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("UIT"));
    QCOMPARE(Vb::backColor(p->Label_Geluid_AanUit), 0x00C0C0FFu);
    QCOMPARE(f.t.fakes.music->playingHandle, 0);
    QTest::mouseClick(p->CMD_Snd_OnOff, Qt::LeftButton);
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("AAN"));
    QVERIFY(f.t.fakes.music->playingHandle != 0);
    // The switch as the rest of the program left it shows at the next activation.
    p->Hide();
    Settings::get().GeluidAan = false;
    p->Show();
    QCOMPARE(p->Label_Geluid_AanUit->Caption(), QStringLiteral("UIT"));
}

// The music bar maps a value of 50 to -5000 and 20 to -2000, so each step is worth -100. The
// effects bar goes from 65535 on both channels at 0 to silence at 63; values in between are not
// checked.
void TestAimItPanel::volumes() {
    AimFixture f;
    f.writeEffects();
    f.open();
    Form_Settings_AimIt* p = f.panel();
    p->VScroll_Volume_Midi->setValue(50);
    QCOMPARE(f.t.fakes.music->volume, -5000);
    p->VScroll_Volume_Midi->setValue(0);
    QCOMPARE(f.t.fakes.music->volume, 0);
    p->VScroll_Wav->setValue(63);
    QCOMPARE(f.t.fakes.sound->left, quint16(0));
    QCOMPARE(f.t.fakes.sound->right, quint16(0));
    p->VScroll_Wav->setValue(0);
    QCOMPARE(f.t.fakes.sound->left, quint16(65535));
    // A dragged thumb sets the volume at every move, not only when let go.
    const int before = f.t.fakes.music->volumeCalls;
    // While the slider is held down, each position change has to reach the player, as during a
    // drag. The setSliderDown(false) at the end releases it again.
    p->VScroll_Volume_Midi->setSliderDown(true);
    p->VScroll_Volume_Midi->setSliderPosition(20);
    QCOMPARE(f.t.fakes.music->volume, -2000);
    QVERIFY(f.t.fakes.music->volumeCalls > before);
    p->VScroll_Volume_Midi->setSliderDown(false);
}

void TestAimItPanel::voices() {
    AimFixture f;
    f.open();
    Form_Settings_AimIt* p = f.panel();
    QCOMPARE(f.items(p->Stemmen),
             (QStringList{"Duits", "Zorvaan", "Pelkamo", "Biologie", "Nederlands", "Engels", "Narrator"}));
    // Seven voices, with "Narrator" as the default.
    QCOMPARE(p->Stemmen->Text(), QStringLiteral("Narrator"));
    QVERIFY(f.pick(p->Stemmen, "Pelkamo"));
    // StemIndex is the position in the list counted from 1, so Pelkamo, the third entry, gives 3.
    QCOMPARE(Settings::get().StemIndex, 3);
    // Chosen elsewhere in the program: shown at the next activation.
    Settings::get().StemIndex = 5;
    p->Show();
    QCOMPARE(p->Stemmen->Text(), QStringLiteral("Nederlands"));
    // Show() only displays the stored voice and must not write a different one back.
    QCOMPARE(Settings::get().StemIndex, 5);
}

// A stored voice with no matching entry, 8 out of seven: nothing is selected and the value stays
// as it is until a real pick.
void TestAimItPanel::eighthVoiceSet() {
    AimFixture f;
    Settings::get().StemIndex = 8;
    f.open();
    Form_Settings_AimIt* p = f.panel();
    p->Show();
    QCOMPARE(p->Stemmen->ListIndex(), -1);
    QCOMPARE(Settings::get().StemIndex, 8);
    QVERIFY(f.pick(p->Stemmen, "Duits"));
    QCOMPARE(Settings::get().StemIndex, 1);
}

namespace {
// The places a window takes on the screen, in pixels, as the window system is told.
class MoveLog : public QObject {
public:
    // The filter goes on in the constructor and comes off in the destructor, so a MoveLog must not
    // outlive the widget it watches.
    explicit MoveLog(QWidget* w) : m_w(w) { w->installEventFilter(this); }
    ~MoveLog() override { m_w->removeEventFilter(this); }
    QList<int> xs;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only Move events of the watched widget are recorded, as its x in pixels after the move.
        if (o == m_w && e->type() == QEvent::Move) xs << m_w->x();
        // Returning false passes every event on, so the widget behaves as if nothing were watching
        // it.
        return false;
    }

private:
    QWidget* m_w;
};

// The Lefts of a slide-in on a window 1280 pixels wide: 19200 down to 14640.
QList<double> slideInLefts() {
    // At 15 twips per pixel, 1280 pixels give 19200, and 14640 gives pixel 976, the x checked in
    // slideInAndOut.
    return ::slideInLefts(19200, 14640);
}

// The slide-in's steps, as the fake clock's pumps see them.
struct SlideInWatch : SlideWatch {
    // Each clock pump takes one step of SlideWatch, which reads the panel's Left and the "Menu"
    // button.
    explicit SlideInWatch(AimFixture& f)
        : SlideWatch([&f] { return f.panel()->Left(); }, f.game()->CMD_Hoofdmenu), m_f(f) {
        f.t.fakes.clock->onPump = [this] { step(); };
    }
    // Unhooks the pump so that later pumps do not call into a destroyed watch.
    ~SlideInWatch() { m_f.t.fakes.clock->onPump = nullptr; }

private:
    AimFixture& m_f;
};
} // namespace

void TestAimItPanel::slideInAndOut() {
    AimFixture f;
    Form_AimIt* g = f.open();
    // The width fixes the slide's end points: 1280 pixels are 19200 twips.
    g->resize(1280, 720);
    Form_Settings_AimIt* p = f.panel();
    // Every step of the slide-in lets events run once, with "Menu" off meanwhile.
    const qint64 start = f.t.fakes.clock->now;
    {
        SlideInWatch in(f);
        QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
        // 77 Lefts are recorded between 19200 and 14640, which lie 4560 twips, or 304 pixels,
        // apart.
        QCOMPARE(in.lefts.size(), 77);
        QCOMPARE(in.lefts, slideInLefts());
        QVERIFY(in.menuOffMeanwhile);
    }
    // The steps after the first move the panel 4 pixels each, at the slide's pace.
    QCOMPARE(f.t.fakes.clock->now - start, qint64(75 * AimPanel::kSlideInPaceMs));
    // After the slide-in, "Menu" is enabled again.
    QVERIFY(g->CMD_Hoofdmenu->isEnabled());
    QVERIFY(p->Visible());
    QCOMPARE(p->Left(), 14640.0);
    QCOMPARE(p->Width(), 4530);
    QCOMPARE(p->Height(), 10800);
    QCOMPARE(p->x(), 976);
    QCOMPARE(p->Top(), 0.0);

    // No subject chosen yet: the first move over the play area slides it out, 1 twip a
    // step from 14640 to 19200 without letting events through; the panel moves a pixel
    // every 15 steps, up to the window's edge, and is hidden there.
    MoveLog moves(p);
    // Counts pumps that happen while the panel is visible and already past 976. The test expects
    // none of them, because the slide-out lets no events through.
    int pumps = 0;
    f.t.fakes.clock->onPump = [&] {
        if (p->Visible() && p->x() > 976) ++pumps;
    };
    const int sleeps = f.t.fakes.clock->sleeps;
    f.moveOverPlayArea();
    f.t.fakes.clock->onPump = nullptr;
    QCOMPARE(pumps, 0);
    QList<int> pixels;
    for (int x = 977; x <= 1280; ++x)
        pixels << x;
    // 4560 steps of 1 twip, with a pixel every 15 steps, give 304 moves, one for each x from 977
    // to 1280.
    QCOMPARE(moves.xs, pixels);
    // One sleep for each of the 304 pixel moves.
    QCOMPARE(f.t.fakes.clock->sleeps - sleeps, 304);
    QVERIFY(!p->Visible());
    QCOMPARE(p->Left(), 19200.0);
    QVERIFY(f.t.fakes.boxes->shown.isEmpty());
}

void TestAimItPanel::aSecondPressStartsTheSlideAgain() {
    AimFixture f;
    Form_AimIt* g = f.open();
    g->resize(1280, 720);
    SlideInWatch in(f);
    // When the slide-in reaches 17400, Settings must still be enabled, and a second press is made
    // there. The entry is consumed once it runs, which is why atLeft ends up empty.
    in.atLeft[17400] = [&] {
        QVERIFY(g->CMD_Settings->isEnabled());
        QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    };
    QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    QVERIFY(in.atLeft.empty());
    QCOMPARE(in.lefts, pressedAgainAt(slideInLefts(), 17400));
    QVERIFY(in.menuOffMeanwhile);
    QVERIFY(g->CMD_Hoofdmenu->isEnabled());
    QVERIFY(f.panel()->Visible());
    QCOMPARE(f.panel()->Left(), 14640.0);
}

void TestAimItPanel::leavingWithoutAChapter() {
    AimFixture f;
    f.writeChapter("Engels/Digischool/Tools/", {"Hamer.bmp"});
    Form_AimIt* g = f.open();
    QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    Form_Settings_AimIt* p = f.panel();
    f.pressSubject(4);
    // One message for the attempt, however often the mouse moves on.
    for (int i = 0; i < 4; ++i)
        f.moveOverPlayArea();
    QCOMPARE(f.t.fakes.boxes->texts(), QStringList{"Selecteer eerst een hoofdstuk."});
    QVERIFY(p->Visible());
    // Back over the panel and out again: a new attempt, a new message.
    QTest::mouseMove(p, QPoint(150, 500));
    // Lets the move over the panel arrive before the next move outside, so the two count as
    // separate attempts.
    pumpEvents();
    f.moveOverPlayArea();
    QCOMPARE(f.t.fakes.boxes->texts().size(), 2);
    QVERIFY(f.pickChapter("Tools"));
    // With a chapter picked, the move slides the panel out and the chapter's one name is loaded.
    f.moveOverPlayArea();
    QVERIFY(!p->Visible());
    QCOMPARE(g->AantalNamen(), 1);
}

void TestAimItPanel::okButton() {
    AimFixture f;
    Form_AimIt* g = f.open();
    QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    Form_Settings_AimIt* p = f.panel();
    f.pressSubject(2);
    // Unlike a mouse move, each press of OK without a chapter shows the message again.
    QTest::mouseClick(p->CMD_OK, Qt::LeftButton);
    QTest::mouseClick(p->CMD_OK, Qt::LeftButton);
    QCOMPARE(f.t.fakes.boxes->texts(),
             (QStringList{"Selecteer eerst een hoofdstuk.", "Selecteer eerst een hoofdstuk."}));
    QVERIFY(p->Visible());
    QVERIFY(f.pickChapter("F = m x a"));
    QTest::mouseClick(p->CMD_OK, Qt::LeftButton);
    QVERIFY(!p->Visible());
    // After "Menu" the panel can be left again without a chapter.
    QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    f.pressSubject(3);
    QTest::mouseClick(p->CMD_OK, Qt::LeftButton);
    QCOMPARE(f.t.fakes.boxes->texts().size(), 3);
    QTest::mouseClick(g->CMD_Hoofdmenu, Qt::LeftButton);
    QVERIFY(!p->Visible()); // not left over the menu
    // The game is opened again before Settings is pressed.
    f.open();
    QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    QTest::mouseClick(p->CMD_OK, Qt::LeftButton);
    QVERIFY(!p->Visible());
    // The count stays at 3: the OK after reopening adds no message and hides the panel.
    QCOMPARE(f.t.fakes.boxes->texts().size(), 3);
}

void TestAimItPanel::aMoveDuringTheSlideIn() {
    AimFixture f;
    Form_AimIt* g = f.open();
    bool moved = false;
    // Makes exactly one move over the play area, at the first pump once Left is 17000 or less; the
    // flag keeps it from repeating.
    f.t.fakes.clock->onPump = [&] {
        if (moved || f.panel()->Left() > 17000) return;
        moved = true;
        f.moveOverPlayArea();
    };
    QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    f.t.fakes.clock->onPump = nullptr;
    QVERIFY(moved);
    // The move slid the panel out; the slide-in ended on a hidden panel.
    QVERIFY(!f.panel()->Visible());
    QVERIFY(g->CMD_Hoofdmenu->isEnabled());
}

void TestAimItPanel::aDamagedDatabase() {
    AimFixture f;
    Form_AimIt* g = f.open();
    // Both the test's connection and the store are closed, so the panel's next read goes to the
    // file as it is now written.
    f.t.closeConnection();
    f.t.writeFile("DataBase/Ovt.db", "not a database");
    Store::instance().close();
    QTest::mouseClick(g->CMD_Settings, Qt::LeftButton);
    // A clear message; every subject stays closed, and the panel still works.
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    for (const auto& [vak, button] : f.panel()->Option_Grootheden)
        QVERIFY(!button->isEnabled());
    // OK still hides the panel, even though no subject could be pressed.
    QTest::mouseClick(f.panel()->CMD_OK, Qt::LeftButton);
    QVERIFY(!f.panel()->Visible());
}

void TestAimItPanel::switchesBesideALongBackup() {
    // Runs only when an outside reader is available, and is skipped otherwise.
    if (OutsideReader::peerPath().isEmpty()) QSKIP("OVANTA_STORE_PEER is not set");
    // The classic journal of a network share, where a reader keeps every writer waiting.
    AimFixture f;
    // The settings file turns on NetworkShare before the program opens the database.
    f.t.writeFile(QStringLiteral("Ovt.ini"), "[Database]\nNetworkShare=true\n");
    f.t.setData(QStringLiteral("Engels Speelbaar"), -1);
    f.t.closeConnection();
    f.open();
    // A backup reads the file far longer than the program waits for a lock.
    OutsideReader backup(f.t.databasePath(), 20);
    // The reader must hold its read before the panel reads, and its output is shown if it does
    // not.
    QVERIFY2(backup.holding(), qPrintable(backup.output()));
    f.t.fakes.boxes->clear();
    // Reading the switches while the reader holds the file must show no message and must see
    // Engels on.
    f.panel()->Show();
    QCOMPARE(f.t.fakes.boxes->texts(), QStringList());
    QVERIFY(f.panel()->Option_Grootheden.at(4)->isEnabled());
    // release() confirms that the reader's hold lasted through the panel's read, so the read
    // really happened beside it.
    QVERIFY2(backup.release(), "the backup did not hold its transaction while the panel read");
}

OVANTA_TEST_MAIN(TestAimItPanel)
#include "test_aimit_panel.moc"

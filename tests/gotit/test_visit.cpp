// Visits to GotIt: the window's load, one render loop per visit handed over through the
// settings panel's Tag, the panel's slide-in, the way back to the menu, and what a new
// visit loads and resets.
#include "DesignRows.h"
#include "GotItFixture.h"
#include "SlideWatch.h"
#include "TestMain.h"

#include "frame/services/Midi.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/RenderLoop.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/PlayField.h"

#include <QTest>

namespace {
Settings& s() {
    return Settings::get();
}

// The game menu: it shows GotIt over itself and counts its own activations.
class StubMenu : public Form {
public:
    StubMenu() : Form(QStringLiteral("Form_Menu")) {}
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
};

struct VisitFixture : GotItFixture {
    VisitFixture() {
        Forms::registerForm(QStringLiteral("Form_Menu"), [] { return new StubMenu(); });
        menu = Forms::touch<StubMenu>(QStringLiteral("Form_Menu"));
        menu->Show();
        chapter(QStringLiteral("Engels\\Standaard\\"), {"apple", "cherry", "pear", "plum"});
    }
    StubMenu* menu = nullptr;
};

// The Lefts of a slide-in on a window 1280 pixels wide: from 19200 down while not below
// 19200 - 4545 - 60, so the last is 14640.
QList<double> slideInLefts() {
    return ::slideInLefts(19200, 19200 - 4545 - 60);
}

// The slide-in's steps, as the visit's pumps see them.
struct SlideInWatch : SlideWatch {
    explicit SlideInWatch(VisitFixture& f)
        : SlideWatch([&f] { return f.panel()->Left(); }, f.game()->CMD_Hoofdmenu), m_f(f) {}
    // A click on "Instellingen" where it is not yet covered by the panel.
    void press() { QTest::mouseClick(m_f.game()->CMD_Settings, Qt::LeftButton, {}, QPoint(4, 20)); }

private:
    VisitFixture& m_f;
};
} // namespace

class TestVisit : public QObject {
    Q_OBJECT
private slots:
    void loadPreparesTheWindowWithoutAVisit();
    void firstVisitShowsTheDemonstration();
    void menuReturnsToTheMenuOnce();
    void panelKeepsOneLoopPerVisit();
    void aSecondPressStartsTheSlideAgain();
    void aGameDuringTheSlideKeepsMenuOff_data();
    void aGameDuringTheSlideKeepsMenuOff();
    void newVisitResets();
    void newVisitLoadsThePanelsChapter();
    void locationBoxListsTheLoadedParts();
};

void TestVisit::loadPreparesTheWindowWithoutAVisit() {
    VisitFixture f;
    QFile::remove(f.t.path(QStringLiteral("Geluiden/MIDI/Game.mid")));
    Form_Game* g = f.game();
    QVERIFY(g->isLoaded());
    QVERIFY(!g->isVisible()); // the menu's showing starts the first visit
    QCOMPARE(RenderLoop::depth(), 0);
    QCOMPARE(s().VakIndex, 1);
    QCOMPARE(f.boxes(), QStringList{QStringLiteral("Error loading music file game.mid")});
    QCOMPARE(f.t.fakes.music->volume, -1000);
    QCOMPARE(f.t.fakes.sound->left, quint16(Sounds::PackWavVolume(48, 48) & 0xFFFF));
    QCOMPARE(g->Frame_Onderdelen->y(), g->Picture_Main_Holder()->y() + 720);
    QCOMPARE(g->PictureDD->geometry(), QRect(4, 4, 1150, 714));
    QVERIFY(!g->PictureDD->isVisibleTo(g));
    QVERIFY(!Forms::existing(QStringLiteral("Form_Settings_GotIt")));
}

void TestVisit::firstVisitShowsTheDemonstration() {
    VisitFixture f;
    s().HuidigeLeerling = QStringLiteral("Bram Jansen");
    Form_Game* g = f.game();
    f.visit([&] {
        QVERIFY(g->isVisible());
        QVERIFY(g->PictureDD->isVisible());
        QCOMPARE(g->Label_Naam->Caption(), QStringLiteral("Bram Jansen"));
        QCOMPARE(s().OnderdelenMap, QStringLiteral("Alles\\"));
        QCOMPARE(g->playField().LaatsteSprite(), 2); // before any subject: no glove entry
        QVERIFY(g->TimerBokshoek->Enabled());
        QCOMPARE(f.panel()->Tag(), QStringLiteral("0"));
        QCOMPARE(f.panel()->Left(), g->width() * 15);
        QVERIFY(Midi::HuidigMuziekStuk()->Playing());
        QVERIFY(g->playField().frames() >= 1);
        g->CMD_Hoofdmenu_Click();
    });
    QVERIFY(!g->isVisible());
}

void TestVisit::menuReturnsToTheMenuOnce() {
    VisitFixture f;
    Form_Game* g = f.game();
    int visits = 0;
    bool menuClicked = false;
    f.t.fakes.clock->onPump = [&] {
        if (menuClicked) return;
        ++visits;
        menuClicked = true;
        const int before = f.menu->activations;
        g->CMD_Hoofdmenu_Click();
        QCOMPARE(f.menu->activations, before + 1);
    };
    g->Show(); // the menu's GotIt button
    QCOMPARE(visits, 1);
    QCOMPARE(RenderLoop::depth(), 0);
    QCOMPARE(Forms::active(), f.menu);
    QVERIFY(!g->isVisible());
    QVERIFY(!s().DirectXLoopAan);
    // The label goes back to the word once the loop has ended.
    QCOMPARE(g->Label_Weergave->Caption(), QStringLiteral("Weergave"));
    QCOMPARE(Vb::tag(g->Label_Weergave), QStringLiteral("0"));
}

void TestVisit::panelKeepsOneLoopPerVisit() {
    VisitFixture f;
    Form_Game* g = f.game();
    f.visit([&] {
        Form_Settings_GotIt* p = f.panel();
        const int loads = g->playField().loads();
        g->CMD_Settings_Click();
        QCOMPARE(p->Tag(), QStringLiteral("1"));
        QVERIFY(p->isVisible());
        QVERIFY(g->CMD_Hoofdmenu->isEnabled());
        // Slid in 60 twips a step until its right edge lies just inside the area's.
        const int width = g->width() * 15, margin = (width - 19200) / 2;
        QVERIFY(p->Left() + p->Width() <= width - margin);
        QVERIFY(p->Left() + p->Width() > width - margin - 60);
        QCOMPARE(RenderLoop::depth(), 1);
        f.choose(4, QStringLiteral("Zomaar Wat"));
        p->CMD_OK_Click();
        QVERIFY(!p->isVisible());
        // The game window is active again, and its activation returned at once.
        QCOMPARE(Forms::active(), g);
        QCOMPARE(g->playField().loads(), loads + 2); // the subject and the chapter, nothing more
        QCOMPARE(p->Tag(), QStringLiteral("1"));
        QCOMPARE(RenderLoop::depth(), 1);
        g->CMD_Hoofdmenu_Click();
    });
    QCOMPARE(RenderLoop::depth(), 0);
    QCOMPARE(f.panel()->Tag(), QStringLiteral("0"));
}

// A press while the panel comes in starts the slide again from the window's edge; the
// first slide then goes on with its own steps. "Menu" stays off until the last has ended.
void TestVisit::aSecondPressStartsTheSlideAgain() {
    VisitFixture f;
    showStageOn(QSize(1280, 720));
    Form_Game* g = f.game();
    SlideInWatch watch(f);
    watch.atLeft[18600] = [&] {
        QVERIFY(g->CMD_Settings->isEnabled());
        watch.press();
    };
    f.visit(
        [&] {
            watch.press();
            QVERIFY(watch.atLeft.empty());
            const QList<double> expected = pressedAgainAt(slideInLefts(), 18600);
            QCOMPARE(watch.lefts, expected);
            QVERIFY(watch.menuOffMeanwhile);
            QVERIFY(g->CMD_Hoofdmenu->isEnabled());
            QVERIFY(f.panel()->isVisible());
            // Its right edge 1 pixel inside the area's.
            QCOMPARE(f.panel()->Left(), 14640.0);
            QCOMPARE(f.panel()->x() + f.panel()->width(), 1279);
            g->CMD_Hoofdmenu_Click();
        },
        [&] { watch.step(); });
    QVERIFY(!g->isVisible());
}

void TestVisit::aGameDuringTheSlideKeepsMenuOff_data() {
    QTest::addColumn<bool>("stopped");
    QTest::addRow("the game goes on") << false;
    QTest::addRow("the game is stopped") << true;
}

// Start (and Stop) clicked while the panel comes in: "Menu" is off during a game and
// during the slide, so neither the slide's end nor the stop gives it back early.
void TestVisit::aGameDuringTheSlideKeepsMenuOff() {
    QFETCH(bool, stopped);
    VisitFixture f;
    f.t.setData(QStringLiteral("Eerst slepen, dan gamen"), 0);
    showStageOn(QSize(1280, 720));
    Form_Game* g = f.game();
    SlideInWatch watch(f);
    const auto startStop = [&] { QTest::mouseClick(g->CMD_Start_Game, Qt::LeftButton, {}, QPoint(4, 20)); };
    watch.atLeft[18600] = [&] {
        startStop();
        QVERIFY(s().GotItGameAan);
        QVERIFY(!g->CMD_Settings->isEnabled());
    };
    if (stopped)
        watch.atLeft[18000] = [&] {
            startStop();
            QVERIFY(!s().GotItGameAan);
            QVERIFY(g->CMD_Settings->isEnabled());
            QVERIFY(g->CMD_Help->isEnabled());
        };
    f.visit(
        [&] {
            f.choose(4, QStringLiteral("Zomaar Wat"));
            QVERIFY(g->CMD_Start_Game->isEnabled());
            watch.press();
            QVERIFY(watch.atLeft.empty());
            QVERIFY(watch.menuOffMeanwhile);
            QCOMPARE(watch.lefts.last(), 14640.0);
            QCOMPARE(s().GotItGameAan, !stopped);
            QCOMPARE(g->CMD_Hoofdmenu->isEnabled(), stopped);
            if (!stopped) startStop();
            QVERIFY(g->CMD_Hoofdmenu->isEnabled());
            g->CMD_Hoofdmenu_Click();
        },
        [&] { watch.step(); });
}

void TestVisit::newVisitResets() {
    VisitFixture f;
    Form_Game* g = f.game();
    f.visit([&] {
        f.choose(4, QStringLiteral("Zomaar Wat"));
        g->CMD_Hoofdmenu_Click();
    });
    s().HuidigeLeerling = QStringLiteral("Chris Bakker");
    s().GeluidAan = false;
    s().HandschoenSet = 1;
    const int loads = g->playField().loads();
    f.visit([&] {
        QCOMPARE(g->Label_Naam->Caption(), QStringLiteral("Chris Bakker"));
        QCOMPARE(s().HandschoenSet, 0);
        QVERIFY(!s().GotItGameAan);
        QCOMPARE(g->playField().loads(), loads + 1);
        // With the sound off the piece is set to loop but not started.
        QVERIFY(Midi::HuidigMuziekStuk()->Looping());
        QVERIFY(!Midi::HuidigMuziekStuk()->Playing());
        g->CMD_Hoofdmenu_Click();
    });
}

// DragIt (or the home screen) set its own subject and folder meanwhile: the visit loads
// the panel's chapter, and its results go to that chapter's column.
void TestVisit::newVisitLoadsThePanelsChapter() {
    VisitFixture f;
    f.chapter(QStringLiteral("Elektro\\Elektronica\\"), {"diode", "led"});
    Form_Game* g = f.game();
    f.visit([&] {
        f.choose(4, QStringLiteral("Zomaar Wat"));
        g->CMD_Hoofdmenu_Click();
    });
    s().VakIndex = 3;
    s().OnderdelenMap = QStringLiteral("Elektro\\Elektronica\\");
    s().BestandsNamen[1] = QStringLiteral("diode.bmp");
    f.visit([&] {
        QCOMPARE(s().VakIndex, 4);
        QCOMPARE(s().OnderdelenMap, QStringLiteral("Engels\\Standaard\\"));
        QCOMPARE(s().BestandsNamen[1], QStringLiteral("apple.bmp"));
        QCOMPARE(g->SpriteBereik, 4);
        QString column;
        g->BepaalVeldnaam(column);
        QCOMPARE(column, QStringLiteral("Engels_01"));
        g->CMD_Hoofdmenu_Click();
    });
}

void TestVisit::locationBoxListsTheLoadedParts() {
    VisitFixture f;
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("Tool %1").arg(i);
    f.chapter(QStringLiteral("Engels\\Digischool\\Tools\\"), ten);
    Form_Game* g = f.game();
    f.choose(4, QStringLiteral("Tools"));
    f.choose(4, QStringLiteral("Zomaar Wat"));
    f.t.fakes.boxes->clear();
    g->Label_Formule_Click();
    const QStringList lines = f.boxes().value(0).split(QLatin1Char('\r'));
    QCOMPARE(lines[5], QStringLiteral("Onderdelen => \\Afbeeldingen\\DirectX\\Engels\\Standaard\\"));
    QCOMPARE(lines.mid(10), (QStringList{"1 - apple - apple.bmp", "2 - cherry - cherry.bmp",
                                         "3 - pear - pear.bmp", "4 - plum - plum.bmp", ""}));
}

OVANTA_TEST_MAIN(TestVisit)
#include "test_visit.moc"

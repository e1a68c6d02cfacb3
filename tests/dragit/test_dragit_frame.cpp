// DragIt's window around the board: creation and activation with the music, Menu, Help, the reading-board
// switch, the settings panel's slide-in and the locations box.
#include "DragItScreens.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "dragit/DragItLayout.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/services/Midi.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Stage.h"
#include "platform/Platform.h"

#include <QTest>

class TestDragItFrame : public QObject {
    Q_OBJECT
private slots:
    void creationLoadsTheMusicOnce();
    void musicThatCannotStart_data();
    void musicThatCannotStart();
    void activationPlacesTheAreaAndPlays_data();
    void activationPlacesTheAreaAndPlays();
    void menuClearsAndHandsBack();
    void helpBox();
    void readingBoardSwitch();
    void switchFromAnotherSubjectLoadsTwice();
    void settingsSlideIn();
    void settingsAfterMenuSelectsTheReadingBoards();
    void locationsBox();
    void damagedPicturesLeaveTheirSlotEmpty();
};

// The window is opened twice with a trip to the menu between, yet the music log may show only one
// load.
void TestDragItFrame::creationLoadsTheMusicOnce() {
    DragItScreens s;
    s.open();
    s.w()->CMD_Hoofdmenu_Click();
    s.open();
    QStringList loads = s.t.fakes.music->log.filter(QStringLiteral("load "));
    QCOMPARE(loads.size(), 1);
    QVERIFY(loads.first().endsWith(QLatin1String("Growpain.mid"), Qt::CaseInsensitive));
    QCOMPARE(s.t.fakes.music->volume, -1000);
    // Only the low 16 bits of the packed volume are compared with the left channel.
    QCOMPARE(s.t.fakes.sound->left, quint16(Sounds::PackWavVolume(48, 48) & 0xFFFF));
    // A normal start shows no message box.
    QVERIFY(s.boxes().isEmpty());
    // The highlight colour comes from the counterpart holder.
    QCOMPARE(s.w()->MarkeerKleur, DragItLayout::kMarkeer);
}

void TestDragItFrame::musicThatCannotStart_data() {
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("piece");
    QTest::addColumn<QStringList>("boxes");
    // Without a device both the device error and the load error are shown. With a device but no
    // file, only the load error appears.
    QTest::addRow("no music device") << false << true
                                     << QStringList{"Error initializing DirectMusic",
                                                    "Error loading music file game.mid"};
    QTest::addRow("no piece") << true << false << QStringList{"Error loading music file game.mid"};
}

void TestDragItFrame::musicThatCannotStart() {
    QFETCH(bool, device);
    QFETCH(bool, piece);
    QFETCH(QStringList, boxes);
    DragItScreens s;
    s.t.fakes.music->canOpen = device;
    // Deleting the piece from the test program's folder before opening makes its load fail.
    if (!piece) QFile::remove(s.t.path("Geluiden/MIDI/Growpain.mid"));
    Form_DragIt* w = s.open();
    QCOMPARE(s.boxes(), boxes);
    // The game opens all the same.
    QVERIFY(w->isVisible());
    // The default reading board still loads its 3 pictures.
    QCOMPARE(w->AantalAfbeeldingen, 3);
}

void TestDragItFrame::activationPlacesTheAreaAndPlays_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QPoint>("area");
    QTest::addRow("1280 x 720, sound on") << QSize(1280, 720) << true << QPoint(0, 0);
    // The 1280 x 720 area is centred: (1366 - 1280) / 2 = 43 and (768 - 720) / 2 = 24.
    QTest::addRow("1366 x 768, sound off") << QSize(1366, 768) << false << QPoint(43, 24);
}

void TestDragItFrame::activationPlacesTheAreaAndPlays() {
    QFETCH(QSize, screen);
    QFETCH(bool, sound);
    QFETCH(QPoint, area);
    DragItScreens s;
    Settings::get().GeluidAan = sound;
    Stage::instance().resize(screen);
    Form_DragIt* w = s.open();
    QCOMPARE(w->Picture_Main_Holder()->pos(), area);
    // The shown picture sits 6 pixels inside the area's corner.
    QCOMPARE(w->Picture_Show->pos(), area + QPoint(6, 6));
    const auto& piece = Midi::HuidigMuziekStuk();
    QVERIFY(piece);
    QCOMPARE(piece->Playing(), sound);
    QVERIFY(piece->Looping());
    // Every activation starts the piece again.
    const int plays = int(s.t.fakes.music->log.filter(QStringLiteral("play ")).size());
    // The panel handing back (without its slides, which the panel's tests cover).
    s.panel()->Show();
    s.panel()->Hide();
    // Hiding the panel starts the piece once more, but only with sound on.
    QCOMPARE(int(s.t.fakes.music->log.filter(QStringLiteral("play ")).size()), plays + (sound ? 1 : 0));
}

void TestDragItFrame::menuClearsAndHandsBack() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    // Subject 4 is chosen first so the menu has a chosen chapter and an enabled game button to
    // reset.
    s.choose(4, QStringLiteral("Wild Animals I"));
    QVERIFY(w->CMD_Start_Game->isEnabled());
    const int before = s.home()->activations;
    w->CMD_Hoofdmenu_Click();
    QVERIFY(!w->isVisible());
    QCOMPARE(s.home()->activations, before + 1); // the screen below is active again
    for (int i = 1; i <= 15; ++i)
        QVERIFY(!w->Image_Afbeeldingen(i)->isVisibleTo(w));
    QCOMPARE(w->Label_Omschrijving->Caption(), QStringLiteral("Leesplankje"));
    QCOMPARE(w->Label_Formule->Caption(), QStringLiteral("Aap Noot Mies"));
    QCOMPARE(w->CMD_Leesplakje->text(), QStringLiteral("Heden"));
    QVERIFY(w->CMD_Leesplakje->isEnabled());
    QCOMPARE(s.panel()->Combo_Hoofdstuk->count(), 0);
    // The panel keeps subject 4 selected while the stored subject index falls back to 1.
    QVERIFY(s.panel()->Option_Grootheden(4)->Value()); // the subject stays chosen
    QCOMPARE(Settings::get().VakIndex, 1);
    QVERIFY(!Midi::HuidigMuziekStuk()->Playing());
    // The reading board that the next visit shows has no game mode.
    QVERIFY(!w->CMD_Start_Game->isEnabled());
    // The stored chapter folder still names the Engels chapter after the reset.
    QCOMPARE(Settings::get().OnderdelenMap, QStringLiteral("Engels\\Digischool\\Wild Animals I\\"));
}

void TestDragItFrame::helpBox() {
    DragItScreens s;
    s.open()->CMD_Help_Click();
    const MessageBoxes::Request& r = s.t.fakes.boxes->shown.last();
    QCOMPARE(r.title, QStringLiteral("Drag It"));
    QCOMPARE(r.icon, MessageBoxes::Icon::Information);
    const QString rule = QStringLiteral("-----------------------------------------------------.");
    // Lines break on a lone carriage return, and a rule of dashes separates the three sections.
    QCOMPARE(r.text,
             QStringLiteral("Onder Instellingen kun je aangeven wat je wilt leren.\r\r"
                            "Kies eerst een vak zoals Engels, Duits of Elektro.\r\r"
                            "Daarna kun je een bepaald hoofdstuk kiezen.\r\r") +
                 rule + "\r\r" +
                 QStringLiteral("Na het gekozen hoofdstuk verschijnen afbeeldingen en.\r"
                                "namen op het scherm.\r\r"
                                "Sleep met de muis de naam naar het juiste plaatje.\r\r") +
                 rule + "\r\r" +
                 QStringLiteral("Klik met de rechtermuistoets op een plaatje voor meer informatie en een "
                                "vergroting.\r"));
}

void TestDragItFrame::readingBoardSwitch() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    // The default board is Heden's, whose first picture is tagged "Aap".
    QCOMPARE(Vb::tag(w->Image_Afbeeldingen(1)), QStringLiteral("Aap"));
    s.click(w->CMD_Leesplakje);
    // The button shows the text of the board now on screen; Stokoud's folder is Merknamen.
    QCOMPARE(w->CMD_Leesplakje->text(), QStringLiteral("Stokoud"));
    QCOMPARE(w->Label_Formule->Caption(), QStringLiteral("Iconen"));
    QCOMPARE(Settings::get().OnderdelenMap, QStringLiteral("Merknamen\\"));
    QCOMPARE(w->AantalAfbeeldingen, 2);
    QCOMPARE(w->Text_Naam_Afbeelding(1)->Text(), QStringLiteral("Start"));
    s.click(w->CMD_Leesplakje);
    QCOMPARE(w->CMD_Leesplakje->text(), QStringLiteral("Heden"));
    QCOMPARE(w->Label_Formule->Caption(), QStringLiteral("Aap Noot Mies"));
    QCOMPARE(w->AantalAfbeeldingen, 3);
    // Switching back restores Heden's three pictures, and game mode stays off on reading boards.
    QVERIFY(!w->CMD_Start_Game->isEnabled());
}

void TestDragItFrame::switchFromAnotherSubjectLoadsTwice() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Wild Animals I"));
    const int randomizes = s.t.fakes.random->randomizes;
    w->CMD_Leesplakje_Click();
    // Subject 1 is selected on the panel (a load of "Aap Noot Mies"), then the switch
    // loads "Iconen".
    QVERIFY(s.panel()->Option_Grootheden(1)->Value());
    // Two loads each seed the shuffle once: selecting subject 1 on the panel, then loading
    // "Iconen".
    QCOMPARE(s.t.fakes.random->randomizes, randomizes + 2);
    QCOMPARE(w->Label_Omschrijving->Caption(), QStringLiteral("Leesplankje"));
    QCOMPARE(w->Label_Formule->Caption(), QStringLiteral("Iconen"));
    QCOMPARE(w->CMD_Leesplakje->text(), QStringLiteral("Stokoud"));
    QVERIFY(!w->CMD_Start_Game->isEnabled());
    QVERIFY(s.panel()->Combo_Hoofdstuk->isHidden());
}

void TestDragItFrame::settingsSlideIn() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    QList<double> lefts;
    bool disabledMeanwhile = true;
    // On every clock pump, the test records the panel's left edge and checks that the game window
    // stays disabled throughout the slide.
    s.t.fakes.clock->onPump = [&] {
        lefts << s.panel()->Left();
        disabledMeanwhile = disabledMeanwhile && !w->isEnabled();
    };
    w->CMD_Settings_Click();
    s.t.fakes.clock->onPump = nullptr;
    Form_Settings_DragIt* p = s.panel();
    QVERIFY(p->isVisible());
    QCOMPARE(Forms::active(), p);
    QVERIFY(!w->isEnabled());
    QVERIFY(disabledMeanwhile);
    // From the screen's right edge in 60-twip steps, ending 30 twips inside the area.
    QCOMPARE(p->Left(), 14625.0);
    QVERIFY(lefts.size() > 10);
    QCOMPARE(lefts.first(), 19200.0);
    QCOMPARE(lefts[1], 19140.0);
    QCOMPARE(p->Top(), 0.0);
    // At 15 twips per pixel, 14625 twips is 975 pixels and 19200 twips is the 1280-pixel screen
    // width. Each 60-twip step is 4 pixels.
    QCOMPARE(p->geometry(), QRect(975, 0, 303, 720));
    QVERIFY(p->Option_Grootheden(1)->Value());
}

void TestDragItFrame::settingsAfterMenuSelectsTheReadingBoards() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Wild Animals I"));
    w->CMD_Hoofdmenu_Click();
    s.open();
    w->CMD_Settings_Click();
    // After a menu visit, opening the panel selects the reading boards again and hides the chapter
    // label.
    QVERIFY(s.panel()->Option_Grootheden(1)->Value());
    QVERIFY(s.panel()->Label_Sel_Hoofdstuk->isHidden());
    QCOMPARE(w->AantalAfbeeldingen, 3);
    QCOMPARE(w->Label_Formule->Caption(), QStringLiteral("Aap Noot Mies"));
}

void TestDragItFrame::locationsBox() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    // With no chapter folder stored, the box shows the bare pictures folder as the parts location.
    Settings::get().OnderdelenMap.clear();
    s.click(w->Label_Formule);
    const QString text = s.boxes().last();
    QVERIFY(text.startsWith(QStringLiteral("Locatie\r\rProgramma => ")));
    // The expected path uses native separators, as the box shows it.
    const QString chapterPart = QDir::toNativeSeparators(s.t.folder() + "/Afbeeldingen/DirectX/");
    QVERIFY2(text.endsWith(QStringLiteral("\r\rOnderdelen => ") + chapterPart + "\r\r"), qPrintable(text));
    QCOMPARE(s.t.fakes.boxes->shown.last().title, QStringLiteral("Ovt"));
}

void TestDragItFrame::damagedPicturesLeaveTheirSlotEmpty() {
    DragItScreens s;
    const QString map = QStringLiteral("Engels\\Digischool\\Wild Animals I\\");
    // lion.bmp is overwritten with text that no decoder can read.
    s.t.writeFile(ContentTree::chapterFile(map, "lion.bmp"), "not a picture at all");
    QByteArray half;
    {
        QFile f(s.t.path(ContentTree::chapterFile(map, "tiger.bmp")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // tiger.bmp is cut to its first 40 bytes, so the decoder receives an incomplete picture.
        half = f.readAll().left(40);
    }
    s.t.writeFile(ContentTree::chapterFile(map, "tiger.bmp"), half);
    Form_DragIt* w = s.open();
    // The reading board shown at first is unaffected and still draws its first picture.
    QVERIFY(!PictureChecks::shownPicture(w->Image_Afbeeldingen(1)).isNull());
    {
        // The damaged pictures are looked at once the decoder has answered for them: the
        // test asks for them too while they are still to come, and waits for its answers.
        PictureChecks::HeldDecoder held;
        // The held decoder answers only when the test lets it, so the damaged pictures can be
        // asked for while their answers are still pending.
        QVERIFY(held);
        s.choose(4, QStringLiteral("Wild Animals I"));
        QCOMPARE(w->AantalAfbeeldingen, 3);
        QStringList damaged;
        for (const char* name : {"lion.bmp", "tiger.bmp"})
            damaged << Platform::content().resolve(ContentTree::chapterFile(map, QLatin1String(name)));
        // The asks must name both damaged files at the slot's size on a white background.
        QVERIFY(PictureChecks::heldAsksCame(held, damaged, w->Image_Afbeeldingen(1)->size(), Qt::white));
    }
    // Slots are found by name because the board's order is shuffled.
    QVERIFY(!w->Image_Afbeeldingen(s.pictureOf("lion"))->hasPicture());
    QVERIFY(!w->Image_Afbeeldingen(s.pictureOf("tiger"))->hasPicture());
    QVERIFY(!PictureChecks::shownPicture(w->Image_Afbeeldingen(s.pictureOf("zebra"))).isNull());
    // The names can still be dragged onto them.
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf("lion")), w->Image_Afbeeldingen(s.pictureOf("lion")));
    // A correct drop onto a slot without a picture still scores.
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("1"));
}

OVANTA_TEST_MAIN(TestDragItFrame)
#include "test_dragit_frame.moc"

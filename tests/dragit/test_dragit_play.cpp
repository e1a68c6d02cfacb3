// Playing a DragIt board with the mouse: drops that are right, wrong or nowhere, the
// counters, sounds and board texts, the two modes, and the end of a board with its
// message and stored result.
#include "DragItScreens.h"
#include "TestMain.h"

#include "dragit/DragItLayout.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/DragDrop.h"

#include <QTest>

namespace {
// The chapter chosen with subject index 4 in most tests; its three names are lion, tiger and
// zebra, as `playBoard` and the drop tests use them.
const QString kWild = QStringLiteral("Wild Animals I");
const QString kMap = QStringLiteral("Afbeeldingen/DirectX/Engels/Digischool/Wild Animals I/");
// The narrator's folder for this chapter, in the slash form the sound log uses; a right drop of
// lion is expected to play this folder plus "lion.wav".
const QString kVoices = QStringLiteral("Geluiden/Stemmen/Engels/Digischool/Wild Animals I/Narrator/");

// Drags every name onto its own picture; `wrongFirst` first drops one name on a
// picture it does not belong to.
void playBoard(DragItScreens& s, bool wrongFirst) {
    Form_DragIt* w = s.w();
    // With `wrongFirst` the name in list slot 1 goes to picture 1, or to picture 2 when picture 1
    // is its own, so this drop is always wrong. If its picture is 1, other = 2.
    if (wrongFirst) {
        const QString name = w->Text_Lijst_Naam_Afbeelding(1)->Text();
        const int other = s.pictureOf(name) == 1 ? 2 : 1;
        s.dragTo(w->Text_Lijst_Naam_Afbeelding(1), w->Image_Afbeeldingen(other));
    }
    // Slots and pictures are looked up by name for each drop. A wrongly dropped name stays visible
    // in the list, so it can still be dragged after the first drop.
    for (const QString& name : {QStringLiteral("lion"), QStringLiteral("tiger"), QStringLiteral("zebra")})
        s.dragTo(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf(name)), w->Image_Afbeeldingen(s.pictureOf(name)));
}
// A board of three pictures, the first two with the same name; the list slots of the
// name boxes that show it (of all boxes when `visibleOnly` is false), in column order.
QList<int> equalNameSlots(const Form_DragIt* w, bool visibleOnly = false) {
    // Only slots 1 to 3 are checked, because the equal-names board has three names. The result
    // keeps slot order, so index 0 is always the earlier box.
    QList<int> out;
    for (int j = 1; j <= 3; ++j) {
        const VbLockedText* box = w->Text_Lijst_Naam_Afbeelding(j);
        // `isVisibleTo(w)` judges visibility against the form, so the check also holds when the
        // form itself is not on screen.
        if ((!visibleOnly || box->isVisibleTo(w)) && box->Text() == QLatin1String("Zelfde")) out << j;
    }
    return out;
}

Form_DragIt* openEqualNamesBoard(DragItScreens& s) {
    // Pictures A, B and C get the names Zelfde, Zelfde and Ander. The tests below drop the equal
    // name on pictures 1 and 2 and expect it to count as right.
    s.writeWordChapter(QStringLiteral("Elektro\\Elektronica\\"), {"A.bmp", "B.bmp", "C.bmp"},
                       {"Zelfde", "Zelfde", "Ander"});
    Form_DragIt* w = s.open();
    s.choose(3, QStringLiteral("Elektronica"));
    return w;
}
} // namespace

class TestDragItPlay : public QObject {
    Q_OBJECT
private slots:
    void rightDrop();
    void wrongDrop();
    void dropsThatReachNoPicture_data();
    void dropsThatReachNoPicture();
    void rightClickDuringADragDropsNothing();
    void soundsIgnoreTheSwitch();
    void nameOnANamedPicture();
    void equalNamesLeaveNoBoxBehind_data();
    void equalNamesLeaveNoBoxBehind();
    void startAndResetGame();
    void endOfABoard_data();
    void endOfABoard();
    void noRowSaysNothingWasStored();
    void refusedStoreSaysWhy();
    void hiddenCaptionsStayHiddenWhileTheBoardIsDisabled();
};

// A right drop raises the right counter, writes the name under its picture in black, takes the
// name out of the list, sends the word and plays its voice. It shows no message box and ends the
// drag.
void TestDragItPlay::rightDrop() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    const int j = s.listSlotOf(QStringLiteral("lion"));
    const int i = s.pictureOf(QStringLiteral("lion"));
    s.hover(w->Text_Lijst_Naam_Afbeelding(j)); // pointing at it speaks it first
    // The hover has already played the name's voice, so the log is cleared here and only the
    // drop's own sound is compared afterwards.
    s.clearSounds();
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(j), w->Image_Afbeeldingen(i));
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("1"));
    QCOMPARE(w->Label_Fout->Caption(), QStringLiteral("0"));
    QCOMPARE(w->Text_Naam_Afbeelding(i)->Text(), QStringLiteral("lion"));
    QCOMPARE(Vb::foreColor(w->Text_Naam_Afbeelding(i)), 0x000000u);
    QVERIFY(!w->Text_Lijst_Naam_Afbeelding(j)->isVisibleTo(w));
    QVERIFY(w->isNamed(i));
    // The word is sent on to the home object; after a wrong drop, the last thing sent is the fault
    // text instead.
    QCOMPARE(s.home()->sent.last(), QStringLiteral("lion"));
    QCOMPARE(s.sounds(), QStringList{kVoices + "lion.wav"});
    QVERIFY(s.boxes().isEmpty());
    QVERIFY(!DragDrop::dragging());
}

// A wrong drop counts one fault, leaves the target's caption as it was and keeps the name in the
// list.
void TestDragItPlay::wrongDrop() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    const int j = s.listSlotOf(QStringLiteral("lion"));
    const int tiger = s.pictureOf(QStringLiteral("tiger"));
    s.hover(w->Text_Lijst_Naam_Afbeelding(j));
    s.clearSounds();
    const QString captionBefore = w->Text_Naam_Afbeelding(tiger)->Text();
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(j), w->Image_Afbeeldingen(tiger));
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("0"));
    QCOMPARE(w->Label_Fout->Caption(), QStringLiteral("1"));
    QCOMPARE(w->Text_Naam_Afbeelding(tiger)->Text(), captionBefore);
    QVERIFY(w->Text_Lijst_Naam_Afbeelding(j)->isVisibleTo(w)); // it can be dragged again
    // Compared exactly, including the two trailing spaces.
    QCOMPARE(s.home()->sent.last(), QStringLiteral("Foutje  "));
    QCOMPARE(s.sounds(), QStringList{"Geluiden/Fout 04.wav"});
}

// Four places where a name may be dropped without it being a picture. None of these drops may
// count, play a sound or send anything.
void TestDragItPlay::dropsThatReachNoPicture_data() {
    QTest::addColumn<QString>("target");
    QTest::addRow("a caption") << "caption";
    QTest::addRow("the bare board") << "board";
    QTest::addRow("the side panel") << "side";
    QTest::addRow("another name") << "name";
}

void TestDragItPlay::dropsThatReachNoPicture() {
    QFETCH(QString, target);
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    const int j = s.listSlotOf(QStringLiteral("lion"));
    const int i = s.pictureOf(QStringLiteral("lion"));
    s.hover(w->Text_Lijst_Naam_Afbeelding(j));
    s.clearSounds();
    QPoint to;
    // The "name" case aims at another list slot: slot 2 when lion sits in slot 1, otherwise slot
    // 1. This way the drop never lands on the name's own box.
    if (target == QLatin1String("caption"))
        to = s.at(w->Text_Naam_Afbeelding(i));
    else if (target == QLatin1String("board"))
        to = QPoint(600, 600);
    else if (target == QLatin1String("side"))
        to = s.at(w->Label_Goed);
    else
        to = s.at(w->Text_Lijst_Naam_Afbeelding(j == 1 ? 2 : 1));
    // `drag` ends at a point rather than on a widget, so the board coordinate and the side label
    // can be targets too.
    s.drag(w->Text_Lijst_Naam_Afbeelding(j), to);
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("0"));
    QCOMPARE(w->Label_Fout->Caption(), QStringLiteral("0"));
    QVERIFY(s.sounds().isEmpty());
    QVERIFY(s.home()->sent.isEmpty());
    QVERIFY(w->Text_Lijst_Naam_Afbeelding(j)->isVisibleTo(w));
    QVERIFY(!DragDrop::dragging());
}

// A left press starts the drag and the pointer moves over the right picture. A right press and
// release there in the meantime must neither drop the name nor open anything.
void TestDragItPlay::rightClickDuringADragDropsNothing() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    const int j = s.listSlotOf(QStringLiteral("lion"));
    const QPoint picture = s.at(w->Image_Afbeeldingen(s.pictureOf(QStringLiteral("lion"))));
    const QPoint start = s.at(w->Text_Lijst_Naam_Afbeelding(j));
    s.move(start);
    s.press(start);
    s.move(picture);
    s.press(picture, Qt::RightButton);
    s.release(picture, Qt::RightButton);
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("0"));
    QVERIFY(!w->Picture_Show->isVisible()); // the right press went nowhere
    // The drag survives the right click, so the later left release still completes it as a right
    // drop.
    QVERIFY(DragDrop::dragging());
    s.release(picture);
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("1"));
}

void TestDragItPlay::soundsIgnoreTheSwitch() {
    DragItScreens s;
    // Sound is switched off before the form opens. The expected sounds below still play, which
    // shows that drops pay no heed to this setting.
    Settings::get().GeluidAan = false;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    // zebra has no recorded voice: the right drop says "Welldone".
    s.hover(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf(QStringLiteral("zebra"))));
    s.clearSounds();
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf(QStringLiteral("zebra"))),
             w->Image_Afbeeldingen(s.pictureOf(QStringLiteral("zebra"))));
    QCOMPARE(s.sounds(), QStringList{"Geluiden/Welldone.wav"});
    // The voice set chosen at the moment of the drop.
    s.writeVoice(QStringLiteral("Engels\\Digischool\\Wild Animals I\\"), QStringLiteral("lion"),
                 QStringLiteral("Engels"));
    Settings::get().StemIndex = 6;
    s.hover(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf(QStringLiteral("lion"))));
    s.clearSounds();
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf(QStringLiteral("lion"))),
             w->Image_Afbeeldingen(s.pictureOf(QStringLiteral("lion"))));
    QCOMPARE(s.sounds(), QStringList{"Geluiden/Stemmen/Engels/Digischool/Wild Animals I/Engels/lion.wav"});
}

void TestDragItPlay::nameOnANamedPicture() {
    DragItScreens s;
    // Two pictures with the same name: each must get one of the two names.
    Form_DragIt* w = openEqualNamesBoard(s);
    QCOMPARE(w->AantalAfbeeldingen, 3);
    // The two slots that show Zelfde, in slot order: `first` is the earlier box, `second` the
    // later.
    const QList<int> zelfde = equalNameSlots(w);
    QCOMPARE(zelfde.size(), 2);
    const int first = zelfde[0], second = zelfde[1];
    // A right drop of the later box takes the name from the first box that holds it.
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(second), w->Image_Afbeeldingen(1));
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("1"));
    QVERIFY(!w->Text_Lijst_Naam_Afbeelding(first)->isVisibleTo(w));
    QVERIFY(w->Text_Lijst_Naam_Afbeelding(second)->isVisibleTo(w));
    // The same name on the picture already named is wrong.
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(second), w->Image_Afbeeldingen(1));
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("1"));
    QCOMPARE(w->Label_Fout->Caption(), QStringLiteral("1"));
    QVERIFY(s.boxes().isEmpty());
    // Right on the other picture: the first box hidden already, the one that still
    // shows the name leaves the column.
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(second), w->Image_Afbeeldingen(2));
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("2"));
    QVERIFY(!w->Text_Lijst_Naam_Afbeelding(second)->isVisibleTo(w));
    QCOMPARE(w->Text_Naam_Afbeelding(2)->Text(), QStringLiteral("Zelfde"));
}

void TestDragItPlay::equalNamesLeaveNoBoxBehind_data() {
    QTest::addColumn<bool>("laterBoxFirst");
    QTest::addRow("the later box dragged first") << true;
    QTest::addRow("the earlier box dragged first") << false;
}

void TestDragItPlay::equalNamesLeaveNoBoxBehind() {
    QFETCH(bool, laterBoxFirst);
    DragItScreens s;
    Form_DragIt* w = openEqualNamesBoard(s);
    QList<int> zelfde = equalNameSlots(w);
    QCOMPARE(zelfde.size(), 2);
    // After the swap, `zelfde[0]` is the later box, so both orders of dragging are covered.
    if (laterBoxFirst) std::swap(zelfde[0], zelfde[1]);

    // A faultless board: each box that still shows a name is dragged to a picture of it.
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(zelfde[0]), w->Image_Afbeeldingen(1));
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("1"));
    // After one right drop, exactly one Zelfde box is still visible, whichever of the two was
    // dragged. That box is the one dragged next.
    const QList<int> shown = equalNameSlots(w, true);
    QCOMPARE(shown.size(), 1);
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(shown[0]), w->Image_Afbeeldingen(2));
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf(QStringLiteral("Ander"))), w->Image_Afbeeldingen(3));

    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("3"));
    QCOMPARE(w->Label_Fout->Caption(), QStringLiteral("0"));
    // Exactly one closing message: three right drops and no fault give the training board's
    // message once.
    QCOMPARE(s.boxes(),
             QStringList{"Goed gedaan Jochie/Meissie! Nu nog een keer zonder hulp, dus klik Start Game!"});
    // The closing message came once: no name is left to drag.
    for (int j = 1; j <= 15; ++j)
        QVERIFY2(!w->Text_Lijst_Naam_Afbeelding(j)->isVisibleTo(w), qPrintable(QString::number(j)));
}

void TestDragItPlay::startAndResetGame() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    QVERIFY(!w->CMD_Start_Game->isEnabled()); // the reading boards have no game
    s.choose(4, kWild);
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(s.listSlotOf(QStringLiteral("lion"))),
             w->Image_Afbeeldingen(s.pictureOf(QStringLiteral("lion"))));
    // The fake random source's count is taken before Start Game; it should rise by exactly one,
    // because starting deals a new board.
    const int randomizes = s.t.fakes.random->randomizes;
    s.click(w->CMD_Start_Game);
    QVERIFY(w->DragItGameModus);
    QCOMPARE(w->CMD_Start_Game->text(), QStringLiteral("Reset Game"));
    for (VbButton* b : {w->CMD_Leesplakje, w->CMD_Help, w->CMD_Settings, w->CMD_Hoofdmenu})
        QVERIFY(!b->isEnabled());
    QCOMPARE(s.t.fakes.random->randomizes, randomizes + 1); // a new board
    QCOMPARE(w->Label_Goed->Caption(), QStringLiteral("0"));
    for (int i = 1; i <= 3; ++i) {
        // In game mode each caption is drawn in its own back colour, so it cannot be read, and all
        // three names are back in the list.
        QCOMPARE(Vb::foreColor(w->Text_Naam_Afbeelding(i)), Vb::backColor(w->Text_Naam_Afbeelding(i)));
        QVERIFY(w->Text_Lijst_Naam_Afbeelding(i)->isVisibleTo(w));
    }
    QCOMPARE(w->Label_Formule->Caption(), kWild);
    // A second click on the same button resets the game. It restores the caption colour from the
    // layout and enables the buttons again.
    s.click(w->CMD_Start_Game);
    QVERIFY(!w->DragItGameModus);
    QCOMPARE(w->CMD_Start_Game->text(), QStringLiteral("Start Game"));
    for (VbButton* b : {w->CMD_Leesplakje, w->CMD_Help, w->CMD_Settings, w->CMD_Hoofdmenu})
        QVERIFY(b->isEnabled());
    QCOMPARE(Vb::foreColor(w->Text_Naam_Afbeelding(1)), DragItLayout::kCaptionFore);
    // The pupil's result field for this chapter stays unset, because a reset game stores nothing.
    QVERIFY(!isTrue(s.t.pupilField("1A", "Bram Jansen", "Engels_D02")));
}

// Training or game, with or without one wrong drop first. A result is stored only in a game
// finished without a fault; any fault gives the same message in both modes.
void TestDragItPlay::endOfABoard_data() {
    QTest::addColumn<bool>("game");
    QTest::addColumn<bool>("wrongFirst");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stored");
    const QString faults = QStringLiteral(
        "Wel uiteindelijk alles gesleept, helaas fouten gemaakt en dus geen positief eindresultaat.");
    QTest::addRow("training")
        << false << false << "Goed gedaan Jochie/Meissie! Nu nog een keer zonder hulp, dus klik Start Game!"
        << false;
    QTest::addRow("training with a fault") << false << true << faults << false;
    QTest::addRow("game") << true << false
                          << "Goed gedaan Jochie/Meissie! Het behaalde resultaat is opgeslagen." << true;
    QTest::addRow("game with a fault") << true << true << faults << false;
}

void TestDragItPlay::endOfABoard() {
    QFETCH(bool, game);
    QFETCH(bool, wrongFirst);
    QFETCH(QString, message);
    QFETCH(bool, stored);
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    if (game) s.click(w->CMD_Start_Game);
    playBoard(s, wrongFirst);
    QCOMPARE(s.boxes(), QStringList{message});
    // The last message box shown carries this title.
    QCOMPARE(s.t.fakes.boxes->shown.last().title, QStringLiteral("Ovt"));
    QCOMPARE(isTrue(s.t.pupilField("1A", "Bram Jansen", "Engels_D02")), stored);
    QCOMPARE(w->DragItGameModus, game); // the mode stays
    // At the end every picture's caption equals its tag, so each picture shows its own name.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(w->Text_Naam_Afbeelding(i)->Text(), Vb::tag(w->Image_Afbeeldingen(i)));
}

void TestDragItPlay::noRowSaysNothingWasStored() {
    DragItScreens s;
    // The current pupil is set to a name with no row, so a won game cannot store its result and
    // its message says so.
    Settings::get().HuidigeLeerling = QStringLiteral("Niemand");
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    s.click(w->CMD_Start_Game);
    playBoard(s, false);
    QCOMPARE(s.boxes(), QStringList{"Goed gedaan Jochie/Meissie! Het resultaat kon niet worden opgeslagen."});
    QVERIFY(!isTrue(s.t.pupilField("1A", "Bram Jansen", "Engels_D02")));
}

void TestDragItPlay::refusedStoreSaysWhy() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    s.click(w->CMD_Start_Game);
    // Another PC holds the file past the wait: the pupil reads why nothing was kept.
    Store::setBusyTimeoutForTests(20);
    // The test's own connection takes an exclusive lock, so the store's write at the end of the
    // board is refused. The rollback below frees the lock, and the wait is set back to 0
    // afterwards.
    s.t.sql(QStringLiteral("BEGIN EXCLUSIVE"));
    playBoard(s, false);
    s.t.sql(QStringLiteral("ROLLBACK"));
    Store::setBusyTimeoutForTests(0);
    const QStringList boxes = s.boxes();
    QCOMPARE(boxes.size(), 1);
    const QString lead =
        QStringLiteral("Goed gedaan Jochie/Meissie! Het resultaat kon niet worden opgeslagen.\r\n\r\n");
    // The message is the "not stored" text, then a blank line, then the database's reason, which
    // begins with the busy text.
    QVERIFY2(boxes.first().startsWith(lead + QStringLiteral("De database is bezet")),
             qPrintable(boxes.first()));
    QVERIFY(!isTrue(s.t.pupilField("1A", "Bram Jansen", "Engels_D02")));
}

void TestDragItPlay::hiddenCaptionsStayHiddenWhileTheBoardIsDisabled() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    s.click(w->CMD_Start_Game);
    // The holder of the board is disabled while game mode hides the captions.
    w->Picture_Main_Holder()->setEnabled(false);
    const QImage grab = w->Text_Naam_Afbeelding(3)->grab().toImage();
    // Nothing but the back colour: the text is not drawn in a disabled grey.
    const QRgb back = grab.pixel(1, 1);
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x)
            QCOMPARE(grab.pixel(x, y), back);
}

OVANTA_TEST_MAIN(TestDragItPlay)
#include "test_dragit_play.moc"

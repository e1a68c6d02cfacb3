// DragIt's extra-information window with the mouse: opening it with a right press,
// its pictures, text and source button, its frames, and closing it.
#include "DragItScreens.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "dragit/BoardRules.h"
#include "dragit/DragItLayout.h"
#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/catalogue/WordList.h"
#include "frame/services/Midi.h"
#include "frame/state/Settings.h"
#include "platform/Text1252.h"

#include <QTest>

namespace {
// kKring is the Symbolen Stroomkring folder used with subject 3 in the tests below.
const QString kKring = QStringLiteral("Elektro\\Symbolen Stroomkring\\");
const QString kSymbolen01 = QStringLiteral("Pneumatiek\\Symbolen 01\\");

// Steps the hue by 29 degrees per frame, so k = 1 gives 29 and k = 12 gives 348. Frames 1 to 12
// all get different colours because 12 × 29 is still under 360.
QColor frameColour(int k) {
    return QColor::fromHsv((k * 29) % 360, 200, 200);
}

// The colour in the middle of what the box shows, 0 while it shows nothing.
QRgb centre(const VbImage* box) {
    // rect() is in the box's own coordinates, so a 64 × 64 box is sampled at (31, 31).
    return PictureChecks::shownColour(box, box->rect().center());
}

using PictureChecks::kComingMs;

// The text is encoded with Text1252::encode before writing. Tests then compare what the window
// shows, with each \r\n read back as \n.
void writeInfo(const DragItScreens& s, const QString& relative, const QString& text) {
    s.t.writeFile(relative, Text1252::encode(text));
}
} // namespace

class TestDragItInfo : public QObject {
    Q_OBJECT
private slots:
    void rightPressOpensTheWindow();
    void pictureRowsPerChapter_data();
    void pictureRowsPerChapter();
    void windowStaysShutWithoutTheItemsPicture();
    void sourceButtonPausesTheMusic_data();
    void sourceButtonPausesTheMusic();
    void noSourceOrNoWebAddress_data();
    void noSourceOrNoWebAddress();
    void framesStepRoundInTheirBox_data();
    void framesStepRoundInTheirBox();
    void autoStepAndSpeed();
    void closingWithEitherButton_data();
    void closingWithEitherButton();
    void openInGameMode();
};

// A right press opens Picture_Show at (6, 6), disables the board, enlarges the picture, fills the
// text and source button and records InfoSlot. A second right press while it is open changes
// nothing.
void TestDragItInfo::rightPressOpensTheWindow() {
    DragItScreens s;
    const QString map = QStringLiteral("Engels\\Digischool\\Wild Animals I\\");
    // A yellow 64 × 64 picture, so the centre of Image_Show can only be yellow if this file is
    // shown.
    s.t.writePicture(ContentTree::chapterFile(map, "lion.jpg"), QSize(64, 64), Qt::yellow);
    writeInfo(s, ContentTree::chapterFile(map, "lion.txt"),
              "Een leeuw.\r\nBron: https://example.org/leeuw\r\n");
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Wild Animals I"));
    const int i = s.pictureOf(QStringLiteral("lion"));
    s.click(w->Image_Afbeeldingen(i), Qt::RightButton);
    QVERIFY(w->Picture_Show->isVisible());
    QCOMPARE(w->Picture_Show->pos(), QPoint(6, 6));
    QVERIFY(!w->Picture_Main_Holder()->isEnabled()); // the board takes no mouse now
    QTRY_COMPARE_WITH_TIMEOUT(centre(w->Image_Show), QColor(Qt::yellow).rgb(),
                              kComingMs); // enlarged
    QVERIFY(!PictureChecks::shownPicture(w->Image_Symbool).isNull());
    QCOMPARE(w->Label_Beschrijving->Caption(), QStringLiteral("lion"));
    QCOMPARE(w->Label_Symbool->Caption(), QStringLiteral("Symbool"));
    QCOMPARE(w->Text_Info->Text(), QStringLiteral("Een leeuw.\nBron: https://example.org/leeuw\n"));
    QVERIFY(w->CMD_Info->isEnabled());
    // The button's tag holds just the address that follows "Bron: ", without the line end.
    QCOMPARE(Vb::tag(w->CMD_Info), QStringLiteral("https://example.org/leeuw"));
    // No Animatie files exist for lion, so the frame controls stay hidden.
    QVERIFY(!w->Frame_Animatie->isVisibleTo(w));
    QCOMPARE(w->InfoSlot, i);
    // A second item while the board takes no mouse: nothing happens.
    s.click(w->Image_Afbeeldingen(i == 1 ? 2 : 1), Qt::RightButton);
    // InfoSlot still holds the first item, so the press on the other picture was ignored.
    QCOMPARE(w->InfoSlot, i);
}

// present lists extra files written under Afbeeldingen\DirectX\. show and symbol name the files
// expected in the large and small boxes, and boardDisabled says whether the board loses the mouse.
void TestDragItInfo::pictureRowsPerChapter_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("present"); // extra files (under \Afbeeldingen\DirectX\)
    QTest::addColumn<QString>("show");        // the large picture's file, "" for none
    QTest::addColumn<QString>("symbol");      // the small picture's file, "" for none
    QTest::addColumn<bool>("boardDisabled");
    QTest::addColumn<QString>("beschrijving");
    QTest::addColumn<QString>("symboolCaption");
    // Both boxes are filled from other folders, the large one from Schakelmateriaal, and the board
    // is disabled.
    QTest::addRow("Symbolen Installatie")
        << 3 << "Symbolen Installatie"
        << "Lamp.wmf"
        << "Lichtpunt"
        << QStringList{"Elektro\\Schakelmateriaal\\Lamp.BMP", "Elektro\\Symbolen Installatie\\Lamp.BMP"}
        << "Elektro\\Schakelmateriaal\\Lamp.BMP"
        << "Elektro\\Symbolen Installatie\\Lamp.BMP" << true << "Lichtpunt"
        << "Symbool";
    // With no extra files, both boxes stay empty (centre 0) and the board stays enabled, yet the
    // window still opens.
    QTest::addRow("Symbolen Installatie, test fails") << 3 << "Symbolen Installatie"
                                                      << "Lamp.wmf"
                                                      << "Lichtpunt" << QStringList{} << ""
                                                      << "" << false << "Lichtpunt"
                                                      << "Symbool";
    // Only the large box is filled; the small one stays empty.
    QTest::addRow("Symbolen Elektronica")
        << 3 << "Symbolen Elektronica"
        << "Diode.wmf"
        << "Diode" << QStringList{"Elektro\\Elektronica\\Diode.BMP"} << "Elektro\\Elektronica\\Diode.BMP"
        << "" << true << "Diode"
        << "Symbool";
    // The large box shows the chapter's own Stroom.bmp, and the small one shows the Cartoon
    // partner from the same folder.
    QTest::addRow("U = I x R partner")
        << 3 << "U = I x R"
        << "Stroom.bmp"
        << "Stroom in ampere" << QStringList{"Elektro\\U = I x R\\Cartoon Stroom.BMP"}
        << "Elektro\\U = I x R\\Stroom.bmp"
        << "Elektro\\U = I x R\\Cartoon Stroom.BMP" << true << "Stroom in ampere"
        << "Symbool";
    // The large box takes the chapter's own file and the small one takes Onderdelen Basis. The
    // captions come out as "Symbool" and "Cilinder" instead of the record and "Symbool".
    QTest::addRow("Symbolen 01 swaps the captions")
        << 6 << "Symbolen 01"
        << "Cilinder.bmp"
        << "Symbool cilinder" << QStringList{"Pneumatiek\\Onderdelen Basis\\Cilinder.BMP"}
        << "Pneumatiek\\Symbolen 01\\Cilinder.bmp"
        << "Pneumatiek\\Onderdelen Basis\\Cilinder.BMP" << true << "Symbool"
        << "Cilinder";
    // The large box comes from Technologie\Afbeeldingen and the small box holds the chapter's own
    // file.
    QTest::addRow("Technologie") << 11 << "TN Elek. Symbolen II"
                                 << "Diode.bmp"
                                 << "Diode" << QStringList{"Technologie\\Afbeeldingen\\Diode.BMP"}
                                 << "Technologie\\Afbeeldingen\\Diode.BMP"
                                 << "Technologie\\TN Elek. Symbolen II\\Diode.bmp" << true << "Diode"
                                 << "Symbool";
}

void TestDragItInfo::pictureRowsPerChapter() {
    QFETCH(int, subject);
    QFETCH(QString, chapter);
    QFETCH(QString, file);
    QFETCH(QString, record);
    QFETCH(QStringList, present);
    QFETCH(QString, show);
    QFETCH(QString, symbol);
    QFETCH(bool, boardDisabled);
    QFETCH(QString, beschrijving);
    QFETCH(QString, symboolCaption);
    DragItScreens s;
    const QString map = *Catalogue::folder(Catalogue::Screen::DragIt, subject, chapter);
    // Written first without records, so that ChapterContent::items below can list the folder. The
    // records follow in a second call.
    s.writeWordChapter(map, {file}, {});
    // Every picture its own colour, so the test sees which file each box shows.
    QHash<QString, QRgb> colours;
    int k = 0;
    QStringList all = present;
    all << map + file;
    for (const QString& f : all) {
        // The hue steps by 67 per file, giving 0, 67 and 134 for up to three files, so each box's
        // colour points to one file.
        const QColor c = QColor::fromHsv((k++ * 67) % 360, 255, 230);
        // Metafiles are not drawn, but they still get a colour entry.
        if (!f.endsWith(QLatin1String(".wmf")))
            s.t.writePicture("Afbeeldingen\\DirectX\\" + f, QSize(8, 8), c);
        colours.insert(f, c.rgb());
    }
    // One record per listed picture (a partner picture in the folder is an item too).
    QStringList records;
    for (const QString& item : ChapterContent::items(map, DragItBoard::pattern(subject, chapter), 0))
        records << (item == file ? record : QStringLiteral("Ander"));
    s.writeWordChapter(map, {}, records);
    Form_DragIt* w = s.open();
    s.choose(subject, chapter);
    // Subject 3 boards are found by the record, the other subjects by ChapterContent::word of the
    // file.
    const int slot = subject == 3 ? s.pictureOf(record) : s.pictureOf(ChapterContent::word(file));
    QVERIFY(slot != 0);
    s.click(w->Image_Afbeeldingen(slot), Qt::RightButton);
    QVERIFY(w->Picture_Show->isVisible());
    // centre() reads 0 for an empty box, so 0u stands for an empty box.
    QTRY_COMPARE_WITH_TIMEOUT(centre(w->Image_Show), show.isEmpty() ? 0u : colours.value(show), kComingMs);
    QTRY_COMPARE_WITH_TIMEOUT(centre(w->Image_Symbool), symbol.isEmpty() ? 0u : colours.value(symbol),
                              kComingMs);
    QCOMPARE(!w->Picture_Main_Holder()->isEnabled(), boardDisabled);
    QCOMPARE(w->Label_Beschrijving->Caption(), beschrijving);
    QCOMPARE(w->Label_Symbool->Caption(), symboolCaption);
    // No .txt file was written, so the window shows this default text and CMD_Info stays disabled.
    QCOMPARE(w->Text_Info->Text(), QStringLiteral("Geen info beschikbaar."));
    QVERIFY(!w->CMD_Info->isEnabled());
}

void TestDragItInfo::windowStaysShutWithoutTheItemsPicture() {
    DragItScreens s;
    // A reading board whose first record names a picture that is not there.
    s.writeWordChapter(QStringLiteral("Leesplankje\\"), {}, {"weg,Weg", "noot,Noot", "mies,Mies"});
    Form_DragIt* w = s.open();
    // Picture 1's tag holds the part of the first record after the comma.
    QCOMPARE(Vb::tag(w->Image_Afbeeldingen(1)), QStringLiteral("Weg"));
    s.click(w->Image_Afbeeldingen(1), Qt::RightButton);
    // Without the item's picture, the right press leaves the window shut and the board enabled.
    QVERIFY(!w->Picture_Show->isVisible());
    QVERIFY(w->Picture_Main_Holder()->isEnabled());
    // The item with its picture opens it.
    s.click(w->Image_Afbeeldingen(2), Qt::RightButton);
    QVERIFY(w->Picture_Show->isVisible());
}

void TestDragItInfo::sourceButtonPausesTheMusic_data() {
    QTest::addColumn<bool>("sound");
    QTest::addRow("sound on") << true;
    QTest::addRow("sound off") << false;
}

// CMD_Info opens the tag's address through the system fake and pauses the music. CMD_Hide then
// restores the music to its earlier state.
void TestDragItInfo::sourceButtonPausesTheMusic() {
    QFETCH(bool, sound);
    DragItScreens s;
    // Set before the screen opens, so the piece's playing state at the check below follows it.
    Settings::get().GeluidAan = sound;
    const QString map = QStringLiteral("Engels\\Digischool\\Wild Animals I\\");
    writeInfo(s, ContentTree::chapterFile(map, "zebra.txt"),
              "Strepen\r\nBron: https://example.org/zebra\r\n");
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Wild Animals I"));
    // A reference to the current piece, held across the clicks to watch its state.
    const auto& piece = Midi::HuidigMuziekStuk();
    QCOMPARE(piece->Playing(), sound);
    s.click(w->Image_Afbeeldingen(s.pictureOf(QStringLiteral("zebra"))), Qt::RightButton);
    s.click(w->CMD_Info);
    QCOMPARE(s.t.fakes.system->openedUrls, QStringList{"https://example.org/zebra"});
    QVERIFY(!piece->Playing());
    QVERIFY(Settings::get().MuziekGestopt);
    s.click(w->CMD_Hide);
    QVERIFY(!Settings::get().MuziekGestopt);
    // Playing again only when sound was on; with sound off, it stays stopped.
    QCOMPARE(piece->Playing(), sound);
}

void TestDragItInfo::noSourceOrNoWebAddress_data() {
    QTest::addColumn<QString>("info"); // "<none>": no information file
    QTest::addColumn<QString>("text");
    QTest::addRow("no information file") << "<none>"
                                         << "Geen info beschikbaar.";
    QTest::addRow("no source") << "Alleen tekst\r\n"
                               << "Alleen tekst\n";
    QTest::addRow("a program, not a web address") << "Bron: /usr/bin/xterm\r\n"
                                                  << "Bron: /usr/bin/xterm\n";
    // The lower-case "bron:" is not taken as a source line; the text shows as is and CMD_Info
    // stays disabled.
    QTest::addRow("lower case") << "bron: https://example.org\r\n"
                                << "bron: https://example.org\n";
}

void TestDragItInfo::noSourceOrNoWebAddress() {
    QFETCH(QString, info);
    QFETCH(QString, text);
    DragItScreens s;
    const QString map = QStringLiteral("Engels\\Digischool\\Wild Animals I\\");
    if (info != QLatin1String("<none>")) writeInfo(s, ContentTree::chapterFile(map, "zebra.txt"), info);
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Wild Animals I"));
    s.click(w->Image_Afbeeldingen(s.pictureOf(QStringLiteral("zebra"))), Qt::RightButton);
    QCOMPARE(w->Text_Info->Text(), text);
    QVERIFY(!w->CMD_Info->isEnabled());
    // The handler is called directly, bypassing the disabled button, to check that it opens
    // nothing and leaves MuziekGestopt false.
    w->CMD_Info_Click();
    QVERIFY(s.t.fakes.system->openedUrls.isEmpty());
    QVERIFY(!Settings::get().MuziekGestopt);
}

void TestDragItInfo::framesStepRoundInTheirBox_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("word"); // the frame files' word
    // inShow picks the box checked below: Image_Show when true, Image_Symbool when false.
    QTest::addColumn<bool>("inShow");  // the frames show in the large box (else the small one)
    QTest::addRow("Symbolen Stroomkring") << 3 << "Symbolen Stroomkring"
                                          << "Lampje.bmp"
                                          << "Lamp"
                                          << "Lampje" << false;
    QTest::addRow("Symbolen 01") << 6 << "Symbolen 01"
                                 << "Cilinder.bmp"
                                 << "Symbool cilinder"
                                 << "Cilinder" << true;
    QTest::addRow("Onderdelen Basis") << 6 << "Onderdelen Basis"
                                      << "Ventiel.bmp"
                                      << "Drieweg ventiel"
                                      << "Ventiel" << true;
}

void TestDragItInfo::framesStepRoundInTheirBox() {
    QFETCH(int, subject);
    QFETCH(QString, chapter);
    QFETCH(QString, file);
    QFETCH(QString, record);
    QFETCH(QString, word);
    QFETCH(bool, inShow);
    DragItScreens s;
    const QString map = *Catalogue::folder(Catalogue::Screen::DragIt, subject, chapter);
    s.writeWordChapter(map, {}, {record});
    // The chapter's own picture is frame 1. Frames 2 to 12 follow in Animatie with two-digit
    // numbers, e.g. k = 2 gives "Lampje 02.BMP".
    s.t.writePicture(ContentTree::chapterFile(map, file), QSize(8, 8), frameColour(1));
    for (int k = 2; k <= 12; ++k)
        s.t.writePicture(
            ContentTree::chapterFile(
                map, QStringLiteral("Animatie\\%1 %2.BMP").arg(word).arg(k, 2, 10, QLatin1Char('0'))),
            QSize(8, 8), frameColour(k));
    // A name that matches the pattern but no frame number: it counts, and shows nothing.
    s.t.writePicture(ContentTree::chapterFile(map, QStringLiteral("Animatie\\%1 2x.BMP").arg(word)),
                     QSize(8, 8), Qt::black);
    Form_DragIt* w = s.open();
    s.choose(subject, chapter);
    s.click(w->Image_Afbeeldingen(1), Qt::RightButton);
    QCOMPARE(w->AnimatieFrame, 1);
    // 13 = the chapter picture + the 11 numbered frames + the "2x" file.
    QCOMPARE(w->AantalFrames, 13);
    QVERIFY(w->Frame_Animatie->isVisibleTo(w));
    QVERIFY(w->Timer_animatie->isTicking());
    // 2000 ms is the interval on the first opening; autoStepAndSpeed shows that a changed speed is
    // kept.
    QCOMPARE(w->Timer_animatie->Interval(), 2000);
    VbImage* box = inShow ? w->Image_Show : w->Image_Symbool;
    // The test steps the frames itself, each once its picture is there.
    s.click(w->CMD_Auto_Volgende);
    // Ticks of the frame timer: 2, 3 .. 12, then frame 13 (no file: the box keeps 12), then 1.
    for (int n = 0; n < 13; ++n) {
        emit w->Timer_animatie->tick();
        // For n = 0 to 11 the frame is n + 2, so 2 to 13; at n = 12 it wraps to 1.
        const int frame = n < 12 ? n + 2 : 1;
        QCOMPARE(w->AnimatieFrame, frame);
        // Frame 13 has no picture of its own, so the box still shows frame 12's colour.
        QTRY_COMPARE_WITH_TIMEOUT(centre(box), frameColour(frame == 13 ? 12 : frame).rgb(), kComingMs);
    }
    // Backwards from frame 1 to the last.
    s.click(w->CMD_Vorige);
    // Stepping back from frame 1 wraps to AantalFrames (13), and stepping forward from 13 wraps to
    // 1 below.
    QCOMPARE(w->AnimatieFrame, 13);
    s.click(w->CMD_Volgende);
    QCOMPARE(w->AnimatieFrame, 1);
}

void TestDragItInfo::autoStepAndSpeed() {
    DragItScreens s;
    s.writeWordChapter(kKring, {"Lampje.bmp"}, {"Lamp"});
    // One numbered frame, so AantalFrames is 2: the chapter picture plus frame 02.
    s.t.writePicture(ContentTree::chapterFile(kKring, "Animatie\\Lampje 02.BMP"));
    Form_DragIt* w = s.open();
    s.choose(3, QStringLiteral("Symbolen Stroomkring"));
    s.click(w->Image_Afbeeldingen(1), Qt::RightButton);
    QCOMPARE(w->AantalFrames, 2);
    QVERIFY(w->Timer_animatie->isTicking());
    // The timer ticks on opening, so the first click on CMD_Auto_Volgende turns stepping off.
    s.click(w->CMD_Auto_Volgende);
    QCOMPARE(Vb::backColor(w->CMD_Auto_Volgende), DragItLayout::kAutoOff);
    QVERIFY(!w->Timer_animatie->isTicking());
    // The speed changes while the stepping is off, without starting it.
    w->HScroll_Animatie_Snelheid->setValue(700);
    // The interval follows the bar's value directly: 700 gives 700 ms.
    QCOMPARE(w->Timer_animatie->Interval(), 700);
    QVERIFY(!w->Timer_animatie->isTicking());
    s.click(w->CMD_Auto_Volgende);
    QCOMPARE(Vb::backColor(w->CMD_Auto_Volgende), DragItLayout::kAutoOn);
    QVERIFY(w->Timer_animatie->isTicking());
    // Two frames alternate.
    emit w->Timer_animatie->tick();
    QCOMPARE(w->AnimatieFrame, 2);
    emit w->Timer_animatie->tick();
    QCOMPARE(w->AnimatieFrame, 1);
    // The bar keeps its value; the next opening takes it again.
    s.click(w->CMD_Hide);
    s.click(w->Image_Afbeeldingen(1), Qt::RightButton);
    // The interval stays 700 after hiding and reopening rather than going back to 2000, and the
    // auto state stays kAutoOn.
    QCOMPARE(w->Timer_animatie->Interval(), 700);
    QCOMPARE(Vb::backColor(w->CMD_Auto_Volgende), DragItLayout::kAutoOn);
}

void TestDragItInfo::closingWithEitherButton_data() {
    QTest::addColumn<QString>("button");
    // The column holds the objectName that findChild looks up below.
    QTest::addRow("X") << "Command_Cross";
    QTest::addRow("Verberg dit venster.") << "CMD_Hide";
}

void TestDragItInfo::closingWithEitherButton() {
    QFETCH(QString, button);
    DragItScreens s;
    s.writeWordChapter(kKring, {"Lampje.bmp"}, {"Lamp"});
    // Blue Animatie\Lamp.BMP is what the board picture shows while pressed, so the check below can
    // tell it apart.
    s.t.writePicture(ContentTree::chapterFile(kKring, "Animatie\\Lamp.BMP"), QSize(8, 8), Qt::blue);
    s.t.writePicture(ContentTree::chapterFile(kKring, "Animatie\\Lampje 02.BMP"));
    // The item's picture is there: the window takes the board's mouse while it is open.
    s.t.writePicture(ContentTree::chapterFile(QStringLiteral("Elektro\\Afbeeldingen\\"), "Lampje.BMP"));
    Form_DragIt* w = s.open();
    s.choose(3, QStringLiteral("Symbolen Stroomkring"));
    // Taken before the right press, to compare once the board picture is back to normal.
    const QImage own = PictureChecks::shownPicture(w->Image_Afbeeldingen(1));
    QVERIFY(!own.isNull());
    s.click(w->Image_Afbeeldingen(1), Qt::RightButton);
    QVERIFY(!w->Picture_Main_Holder()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(centre(w->Image_Afbeeldingen(1)), QColor(Qt::blue).rgb(), kComingMs);
    // The pressed look, captured while the window is open and the board is disabled.
    const QImage pressed = w->Image_Afbeeldingen(1)->picture().toImage();
    s.click(w->findChild<VbButton*>(button));
    QVERIFY(!w->Picture_Show->isVisible());
    QVERIFY(!w->Timer_animatie->isTicking());
    // Closing resets AnimatieFrame to 0, empties both boxes and gives the board back the mouse.
    QCOMPARE(w->AnimatieFrame, 0);
    QVERIFY(!w->Image_Show->hasPicture());
    QVERIFY(!w->Image_Symbool->hasPicture());
    QVERIFY(w->Picture_Main_Holder()->isEnabled());
    // The text stays until the next opening.
    QVERIFY(!w->Text_Info->Text().isEmpty());
    // The release of the right press found the board disabled: the picture stays
    // pressed after the window closes, until the next press and release put it back.
    QCOMPARE(w->Image_Afbeeldingen(1)->picture().toImage(), pressed);
    s.click(w->Image_Afbeeldingen(1));
    // A full left click on the enabled board brings back the picture's own look.
    QCOMPARE(w->Image_Afbeeldingen(1)->picture().toImage(), own);
}

// The window also opens in game mode, and the board name's text colour stays equal to its
// background.
void TestDragItInfo::openInGameMode() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, QStringLiteral("Wild Animals I"));
    s.click(w->CMD_Start_Game);
    s.click(w->Image_Afbeeldingen(1), Qt::RightButton);
    QVERIFY(w->Picture_Show->isVisible());
    // Equal fore and back colours mean the board name's text cannot be seen against its
    // background.
    QCOMPARE(Vb::foreColor(w->Text_Naam_Afbeelding(1)), Vb::backColor(w->Text_Naam_Afbeelding(1)));
}

OVANTA_TEST_MAIN(TestDragItInfo)
#include "test_dragit_info.moc"

// DragIt's hints with the mouse: pointing at names, the bare board, pressing,
// releasing and clicking pictures, the right-hand panel and the voices per subject.
#include "DragItScreens.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "dragit/DragItLayout.h"
#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"

#include <QTest>

using DragItLayout::kMarkeer;
using DragItLayout::kRest;
using PictureChecks::kComingMs;
using PictureChecks::shownColour;
using PictureChecks::shownPicture;

namespace {
// kWild is the chapter chosen under subject 4 throughout this file, and kWildMap is the same
// chapter as a backslash folder path, the form the ContentTree helpers take as their map argument.
const QString kWild = QStringLiteral("Wild Animals I");
const QString kWildMap = QStringLiteral("Engels\\Digischool\\Wild Animals I\\");

// Turns a ContentTree path into the form s.sounds() records. Backslashes become forward slashes
// and the first character is dropped, so a path like \A\b.wav comes back as A/b.wav.
QString rel(const QString& contentPath) {
    QString p = contentPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // mid(1) on an empty or one-character string gives an empty string rather than failing.
    return p.mid(1);
}
} // namespace

// QtTest runs each private slot as one test. A slot ending in _data fills the rows for the slot of
// the same name, which reads them back with QFETCH, once per row.
class TestDragItHints : public QObject {
    Q_OBJECT
private slots:
    void pointingAtANameGivesItsHint();
    void anotherNameTakesTheHintOver();
    void bareBoardClearsTheHint();
    void aMoveOverAPictureKeepsTheHint();
    void lastHintedNameWaitsForTheBoardAfterALoad();
    void gameModeKeepsThePanelOff();
    void clickOnAPictureMarksItsPair();
    void hoverVoicesPerSubject_data();
    void hoverVoicesPerSubject();
    void pressAndRelease_data();
    void pressAndRelease();
    void counterpartsOfTheChapters_data();
    void counterpartsOfTheChapters();
    void elektroGoesByTheBoardsWordAfterADrop();
};

// Pointing at a list name speaks its Narrator voice once and puts kMarkeer on both the list name
// and its board name. It also fills Text_Grootheid and Image_Over_Grootheid and places
// Shape_Markeer beside the matching picture.
void TestDragItHints::pointingAtANameGivesItsHint() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    // The picture is written after choose, so the check on Image_Over_Grootheid below expects the
    // file to be found when the name is pointed at, not when the chapter loads.
    s.t.writePicture(ContentTree::chapterFile(kWildMap, "lion.BMP"), QSize(8, 8), Qt::yellow);
    // Emptied here so that the comparison below sees only what the two moves played.
    s.clearSounds();
    // j is the word's slot in the list and i its picture's slot on the board. The two can differ,
    // so the checks use each where it belongs.
    const int j = s.listSlotOf(QStringLiteral("lion"));
    const int i = s.pictureOf(QStringLiteral("lion"));
    VbLockedText* name = w->Text_Lijst_Naam_Afbeelding(j);
    s.move(s.at(name));
    s.move(s.at(name, QPoint(5, 2))); // moving on inside the name gives no second hint
    // Exactly one entry: the second move inside the same name must not add another.
    QCOMPARE(s.sounds(), QStringList{rel(ContentTree::wordVoice(kWildMap, "Narrator", "lion"))});
    QCOMPARE(Vb::backColor(name), kMarkeer);
    QCOMPARE(Vb::backColor(w->Text_Naam_Afbeelding(i)), kMarkeer);
    QCOMPARE(w->Text_Grootheid->Text(), QStringLiteral("lion"));
    QVERIFY(!shownPicture(w->Image_Over_Grootheid).isNull());
    QVERIFY(w->Shape_Markeer->isVisibleTo(w));
    // Shape_Markeer sits 8 px left of and 10 px above picture i's corner; a picture at (100, 50)
    // puts it at (92, 40).
    QCOMPARE(w->Shape_Markeer->pos(), w->Image_Afbeeldingen(i)->pos() - QPoint(8, 10));
    // GemarkeerdSlot holds the list slot j, not the picture slot i.
    QCOMPARE(w->GemarkeerdSlot, j);
}

void TestDragItHints::anotherNameTakesTheHintOver() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    const int a = s.listSlotOf(QStringLiteral("lion")), b = s.listSlotOf(QStringLiteral("tiger"));
    // Straight from one name to the next, without the bare board between.
    s.hover(w->Text_Lijst_Naam_Afbeelding(a));
    // Moving straight onto b must return a's list name and lion's board name to kRest, so that
    // only one pair carries kMarkeer at a time.
    s.hover(w->Text_Lijst_Naam_Afbeelding(b));
    QCOMPARE(Vb::backColor(w->Text_Lijst_Naam_Afbeelding(a)), kRest);
    QCOMPARE(Vb::backColor(w->Text_Naam_Afbeelding(s.pictureOf("lion"))), kRest);
    QCOMPARE(Vb::backColor(w->Text_Lijst_Naam_Afbeelding(b)), kMarkeer);
    QCOMPARE(Vb::backColor(w->Text_Naam_Afbeelding(s.pictureOf("tiger"))), kMarkeer);
    QCOMPARE(w->Text_Grootheid->Text(), QStringLiteral("tiger"));
    QCOMPARE(w->GemarkeerdSlot, b);
}

// Reaching the bare board undoes everything a hint set, and the next hint on the same name speaks
// again.
void TestDragItHints::bareBoardClearsTheHint() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    const int j = s.listSlotOf(QStringLiteral("lion"));
    s.hover(w->Text_Lijst_Naam_Afbeelding(j));
    // These tests use (600, 600) as the bare board. The checks below expect that point to clear
    // the hint.
    s.move(QPoint(600, 600));
    // 0 stands for no marked name, since list slots start at 1, as the j != 0 check in
    // hoverVoicesPerSubject relies on.
    QCOMPARE(w->GemarkeerdSlot, 0);
    QCOMPARE(Vb::backColor(w->Text_Lijst_Naam_Afbeelding(j)), kRest);
    QCOMPARE(Vb::backColor(w->Text_Naam_Afbeelding(s.pictureOf("lion"))), kRest);
    QVERIFY(!w->Image_Over_Grootheid->hasPicture());
    QCOMPARE(w->Text_Grootheid->Text(), QString());
    QVERIFY(!w->Shape_Markeer->isVisibleTo(w));
    // Back on the name, it speaks again.
    s.clearSounds();
    s.hover(w->Text_Lijst_Naam_Afbeelding(j));
    // One new sound shows that the screen did not go on treating the name as already hinted after
    // the board cleared it.
    QCOMPARE(s.sounds().size(), 1);
}

// Pictures, board names and Label_Goed do not count as bare board, so passing over them leaves
// GemarkeerdSlot and Shape_Markeer as they were.
void TestDragItHints::aMoveOverAPictureKeepsTheHint() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    const int j = s.listSlotOf(QStringLiteral("lion"));
    s.hover(w->Text_Lijst_Naam_Afbeelding(j));
    // Fixed slots 1 and 2 are used whatever words they hold; only their kind of control matters
    // here.
    s.hover(w->Image_Afbeeldingen(1));
    s.hover(w->Text_Naam_Afbeelding(2));
    s.hover(w->Label_Goed); // the side panel is not the bare board either
    QCOMPARE(w->GemarkeerdSlot, j);
    QVERIFY(w->Shape_Markeer->isVisibleTo(w));
}

// After a reload, GemarkeerdSlot keeps its value while the colours go back to kRest. Pointing at
// that same name is then silent and leaves it unmarked until the pointer has been on the bare
// board.
void TestDragItHints::lastHintedNameWaitsForTheBoardAfterALoad() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    s.hover(w->Text_Lijst_Naam_Afbeelding(2));
    // Called directly, so the reload happens with no mouse move in between.
    w->InlezenSprites();
    QCOMPARE(w->GemarkeerdSlot, 2);
    QCOMPARE(Vb::backColor(w->Text_Lijst_Naam_Afbeelding(2)), kRest);
    s.clearSounds();
    // The offset (3, 0) keeps the pointer inside name 2 but at a new position, so the screen
    // receives a fresh move there.
    s.move(s.at(w->Text_Lijst_Naam_Afbeelding(2), QPoint(3, 0)));
    QVERIFY(s.sounds().isEmpty());
    QCOMPARE(Vb::backColor(w->Text_Lijst_Naam_Afbeelding(2)), kRest);
    // Only after the bare board has cleared the kept slot does the hover below mark the name
    // again.
    s.move(QPoint(600, 600));
    s.hover(w->Text_Lijst_Naam_Afbeelding(2));
    QCOMPARE(Vb::backColor(w->Text_Lijst_Naam_Afbeelding(2)), kMarkeer);
}

// In game mode, pointing still colours and speaks the list name, but the panel, Shape_Markeer and
// the board name stay off.
void TestDragItHints::gameModeKeepsThePanelOff() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    s.click(w->CMD_Start_Game);
    // Back to the bare board after the start click, so the hover below begins with no name marked.
    s.move(QPoint(600, 600));
    s.clearSounds();
    const int j = s.listSlotOf(QStringLiteral("lion"));
    s.hover(w->Text_Lijst_Naam_Afbeelding(j));
    QCOMPARE(Vb::backColor(w->Text_Lijst_Naam_Afbeelding(j)), kMarkeer); // still coloured
    QCOMPARE(s.sounds().size(), 1);                                      // and spoken
    QCOMPARE(w->Text_Grootheid->Text(), QString());
    QVERIFY(!w->Shape_Markeer->isVisibleTo(w));
    QCOMPARE(Vb::backColor(w->Text_Naam_Afbeelding(s.pictureOf("lion"))), kRest);
    // A left press speaks nothing with "Spreek het uit"; "Het geluid van." plays the
    // recognition sound in both modes.
    s.t.writeWav(ContentTree::recognitionSound(kWildMap, "lion"));
    s.clearSounds();
    s.click(w->Image_Afbeeldingen(s.pictureOf("lion")));
    QVERIFY(s.sounds().isEmpty());
    // Option 2 is selected in game mode; the click then plays exactly the file written above, in
    // rel form.
    w->Option_Uitspraak_herkenning(2)->select();
    s.click(w->Image_Afbeeldingen(s.pictureOf("lion")));
    QCOMPARE(s.sounds(), QStringList{rel(ContentTree::recognitionSound(kWildMap, "lion"))});
}

// A left click on a picture sends its word to s.home() and marks it. GemarkeerdSlot takes the list
// slot, and kMarkeer goes on the board name only.
void TestDragItHints::clickOnAPictureMarksItsPair() {
    DragItScreens s;
    Form_DragIt* w = s.open();
    s.choose(4, kWild);
    const int i = s.pictureOf(QStringLiteral("zebra"));
    s.click(w->Image_Afbeeldingen(i));
    // The last entry of s.home()->sent is what this click sent.
    QCOMPARE(s.home()->sent.last(), QStringLiteral("zebra"));
    QCOMPARE(w->GemarkeerdSlot, s.listSlotOf(QStringLiteral("zebra"))); // the list slot, not the picture
    QCOMPARE(w->Text_Grootheid->Text(), QStringLiteral("zebra"));
    QCOMPARE(Vb::backColor(w->Text_Naam_Afbeelding(i)), kMarkeer);
    // The click leaves the name's own colour alone; pointing at it now gives nothing.
    const int j = s.listSlotOf(QStringLiteral("zebra"));
    QCOMPARE(Vb::backColor(w->Text_Lijst_Naam_Afbeelding(j)), kRest);
    s.clearSounds();
    s.hover(w->Text_Lijst_Naam_Afbeelding(j));
    // With GemarkeerdSlot already at j, pointing at that name gives no voice, as with a second
    // move inside a hinted name.
    QVERIFY(s.sounds().isEmpty());
}

// Each row names what the list shows and the voice file it should speak. The rows show the voice
// coming from the file's word in some chapters and from the record in others.
void TestDragItHints::hoverVoicesPerSubject_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("name");  // the name pointed at
    QTest::addColumn<QString>("voice"); // the voice it speaks, "" for none
    // Subject 1 writes no chapter and skips choose, so "Noot" is looked for on the board the
    // screen opens with.
    QTest::addRow("Aap Noot Mies") << 1 << ""
                                   << "Leesplankje\\" << QStringList{} << QStringList{} << "Noot"
                                   << "Geluiden/Stemmen/Leesplankje/Stokoud/Narrator/Noot.wav";
    // The list shows the record "Stroom in ampère", while the voice is named after the file's
    // word, Stroom.wav.
    QTest::addRow("Elektro by the caption")
        << 3 << "U = I x R"
        << "Elektro\\U = I x R\\" << QStringList{"Stroom.bmp"} << QStringList{"Stroom in ampère"}
        << QString::fromUtf8("Stroom in ampère") << "Geluiden/Stemmen/Elektro/U = I x R/Narrator/Stroom.wav";
    // The list shows the file's word "Lamp" rather than the record "Gloeilamp", and the voice is
    // Lamp.wav.
    QTest::addRow("Technologie I by the name")
        << 11 << "TN Elek. Symbolen I"
        << "Technologie\\TN Elek. Symbolen I\\" << QStringList{"Lamp.bmp"} << QStringList{"Gloeilamp"}
        << "Lamp"
        << "Geluiden/Stemmen/Technologie/TN Elek. Symbolen I/Narrator/Lamp.wav";
    // Here the list shows "Led", but the voice takes the record's name, Lichtdiode.wav.
    QTest::addRow("Technologie II by the caption")
        << 11 << "TN Elek. Symbolen II"
        << "Technologie\\TN Elek. Symbolen II\\" << QStringList{"Led.bmp"} << QStringList{"Lichtdiode"}
        << "Led"
        << "Geluiden/Stemmen/Technologie/TN Elek. Symbolen II/Narrator/Lichtdiode.wav";
}

void TestDragItHints::hoverVoicesPerSubject() {
    QFETCH(int, subject);
    QFETCH(QString, chapter);
    QFETCH(QString, map);
    QFETCH(QStringList, files);
    QFETCH(QStringList, records);
    QFETCH(QString, name);
    QFETCH(QString, voice);
    DragItScreens s;
    // The Leesplankje row writes nothing and uses what DragItScreens provides.
    if (!files.isEmpty()) s.writeWordChapter(map, files, records);
    Form_DragIt* w = s.open();
    if (subject != 1) s.choose(subject, chapter);
    // The voice path is both the file written and the sound expected, in the forward-slash form
    // that sounds() records.
    s.t.writeWav(voice);
    s.clearSounds();
    const int j = s.listSlotOf(name);
    // listSlotOf returns 0 when the name is not in the list.
    QVERIFY(j != 0);
    s.hover(w->Text_Lijst_Naam_Afbeelding(j));
    QCOMPARE(s.sounds(), QStringList{voice});
}

// shownWhilePressed picks the colour expected while the left button is down: "second" means green
// (frame "Lampje 02"), and any other value means blue (Animatie\Lamp.BMP).
void TestDragItHints::pressAndRelease_data() {
    QTest::addColumn<bool>("game");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<QString>("shownWhilePressed"); // "pressed", "second" or "own"
    // In training with option 1, the press speaks the file word's Narrator voice and shows frame
    // 02.
    QTest::addRow("training, spoken")
        << false << 1 << "Symbolen Stroomkring"
        << QStringList{"Geluiden/Stemmen/Elektro/Symbolen Stroomkring/Narrator/Lampje.wav"} << "second";
    // In game mode with option 1, the press is silent and shows Lamp.BMP.
    QTest::addRow("game, spoken") << true << 1 << "Symbolen Stroomkring" << QStringList{} << "pressed";
    // The recognition sound is named after the record "Lamp", while the Narrator voice in the
    // other rows is named after the file word "Lampje".
    QTest::addRow("game, recognition")
        << true << 2 << "Symbolen Stroomkring"
        << QStringList{"Geluiden/Stemmen/Elektro/Symbolen Stroomkring/Herkenning/Lamp.wav"} << "pressed";
    // With a .wmf board picture, training speaks the same Lampje.wav but shows Lamp.BMP instead of
    // frame 02.
    QTest::addRow("training, metafile chapter spoken by the caption")
        << false << 1 << "Symbolen Elektronica"
        << QStringList{"Geluiden/Stemmen/Elektro/Symbolen Elektronica/Narrator/Lampje.wav"} << "pressed";
}

void TestDragItHints::pressAndRelease() {
    QFETCH(bool, game);
    QFETCH(int, option);
    QFETCH(QString, chapter);
    QFETCH(QStringList, sounds);
    QFETCH(QString, shownWhilePressed);
    DragItScreens s;
    // The chapter folder as a backslash path, e.g. Elektro\Symbolen Stroomkring\.
    const QString map = QStringLiteral("Elektro\\") + chapter + QLatin1Char('\\');
    // Only the "Symbolen Elektronica" row gets a metafile board picture.
    const bool wmf = chapter == QLatin1String("Symbolen Elektronica");
    s.writeWordChapter(map, {wmf ? "Lampje.wmf" : "Lampje.bmp"}, {"Lamp"});
    // Each picture its own colour, so the test can tell which one shows.
    s.t.writePicture(ContentTree::chapterFile(map, "Animatie\\Lamp.BMP"), QSize(8, 8), Qt::blue);
    s.t.writePicture(ContentTree::chapterFile(map, "Animatie\\Lampje 02.BMP"), QSize(8, 8), Qt::green);
    // Every expected sound file is written first, so a sound can be missing only because the
    // screen did not play it.
    for (const QString& f : sounds)
        s.t.writeWav(f);
    Form_DragIt* w = s.open();
    s.choose(3, chapter);
    if (game) s.click(w->CMD_Start_Game);
    w->Option_Uitspraak_herkenning(option)->select();
    VbImage* picture = w->Image_Afbeeldingen(1);
    // The board's own picture is taken before any press so that it can be compared after the
    // release.
    const QImage own = shownPicture(picture);
    QVERIFY(!own.isNull());
    s.clearSounds();
    const QPoint p = s.at(picture);
    // A move comes before the press so the screen sees the pointer over the picture first, as with
    // a real mouse.
    s.move(p);
    s.press(p);
    // The colour at (80, 80) is polled for up to kComingMs, since the pressed picture may not show
    // at once.
    QTRY_COMPARE_WITH_TIMEOUT(
        shownColour(picture, {80, 80}),
        QColor(shownWhilePressed == QLatin1String("second") ? Qt::green : Qt::blue).rgb(), kComingMs);
    QCOMPARE(s.sounds(), sounds);
    s.release(p);
    // The release puts back the board's own picture, a metafile too.
    QCOMPARE(picture->picture().toImage(), own);
}

void TestDragItHints::counterpartsOfTheChapters_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("file");     // the chapter's one picture
    QTest::addColumn<QString>("record");   // its record
    QTest::addColumn<QString>("expected"); // the counterpart shown, "" for none
    QTest::addRow("Symbolen Installatie") << 3 << "Symbolen Installatie"
                                          << "Lamp.wmf"
                                          << "Lichtpunt"
                                          << "Elektro\\Schakelmateriaal\\Lamp.bmp";
    QTest::addRow("Schakelmateriaal, second folder") << 3 << "Schakelmateriaal"
                                                     << "Lamp.bmp"
                                                     << "Lichtpunt"
                                                     << "Elektro\\Afbeeldingen\\Lamp.bmp";
    QTest::addRow("Lasnaden by the name") << 7 << "Lasnaden"
                                          << "Hoeknaad.bmp"
                                          << "Hoeknaad"
                                          << "Metaal\\Symbolen Lasnaden\\Hoeknaad.bmp";
    QTest::addRow("Onderdelen Basis") << 6 << "Onderdelen Basis"
                                      << "Ventiel.bmp"
                                      << "Drieweg"
                                      << "Pneumatiek\\Symbolen 01\\Ventiel.bmp";
    QTest::addRow("Technologie by the picture's name")
        << 11 << QString::fromUtf8("ZW Ingrediënten 01") << "Ei.bmp"
        << "Kippenei"
        << "Technologie\\Afbeeldingen\\Ei.bmp";
    QTest::addRow("Engels: its own picture") << 4 << "Tools"
                                             << "saw.bmp"
                                             << "zaag"
                                             << "Engels\\Digischool\\Tools\\saw.bmp";
    QTest::addRow("no counterpart keeps the picture") << 3 << "Symbolen Stroomkring"
                                                      << "Lampje.bmp"
                                                      << "Lamp"
                                                      << "";
}

// A single-item chapter is loaded, its list name is pointed at, and the test checks which picture
// Image_Over_Grootheid ends up showing.
void TestDragItHints::counterpartsOfTheChapters() {
    QFETCH(int, subject);
    QFETCH(QString, chapter);
    QFETCH(QString, file);
    QFETCH(QString, record);
    QFETCH(QString, expected);
    DragItScreens s;
    // Dereferenced without a check, so every row's subject and chapter must be known to Catalogue.
    const QString map = *Catalogue::folder(Catalogue::Screen::DragIt, subject, chapter);
    s.writeWordChapter(map, {file}, {record});
    if (!expected.isEmpty())
        s.t.writePicture(QStringLiteral("Afbeeldingen\\DirectX\\") + expected, QSize(8, 8), Qt::magenta);
    Form_DragIt* w = s.open();
    // Something shown before, to see that a missing counterpart leaves it.
    w->Image_Over_Grootheid->setPicture([] {
        QPixmap p(4, 4);
        p.fill(Qt::cyan);
        return p;
    }());
    s.choose(subject, chapter);
    // Slot 1 is the chapter's only list name, since each row writes one record.
    s.hover(w->Text_Lijst_Naam_Afbeelding(1));
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(w->Image_Over_Grootheid, {1, 1}),
                              QColor(expected.isEmpty() ? Qt::cyan : Qt::magenta).rgb(), kComingMs);
}

// After a drop, the board name reads the record, yet a click on the picture still looks up the
// counterpart by the file's word.
void TestDragItHints::elektroGoesByTheBoardsWordAfterADrop() {
    DragItScreens s;
    s.writeWordChapter(QStringLiteral("Elektro\\Symbolen Stroomkring\\"), {"Lampje.bmp"}, {"Lamp"});
    // The counterpart is stored under the file word Lampje, not the record Lamp.
    s.t.writePicture(QStringLiteral("Afbeeldingen\\DirectX\\Elektro\\Afbeeldingen\\Lampje.bmp"), QSize(8, 8),
                     Qt::magenta);
    Form_DragIt* w = s.open();
    s.choose(3, QStringLiteral("Symbolen Stroomkring"));
    // Dropping list name 1 on picture 1 puts the record "Lamp" into that picture's board name.
    s.dragTo(w->Text_Lijst_Naam_Afbeelding(1), w->Image_Afbeeldingen(1));
    QCOMPARE(w->Text_Naam_Afbeelding(1)->Text(), QStringLiteral("Lamp"));
    s.move(QPoint(600, 600));
    // The panel is emptied after leaving for the bare board, so any magenta seen after the click
    // must come from the click itself.
    w->Image_Over_Grootheid->setPicture(QPixmap());
    // The caption now reads the name; the counterpart is still the picture's own word's.
    s.click(w->Image_Afbeeldingen(1));
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(w->Image_Over_Grootheid, {1, 1}), QColor(Qt::magenta).rgb(),
                              kComingMs);
}

OVANTA_TEST_MAIN(TestDragItHints)
#include "test_dragit_hints.moc"

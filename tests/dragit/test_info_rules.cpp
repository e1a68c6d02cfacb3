// DragIt's extra-information window: the picture table, the information file and its
// "Bron: " field, and the animation frames.
#include "DragItTesting.h"
#include "TestMain.h"

#include "dragit/InfoRules.h"
#include "platform/Text1252.h"

#include <QFile>
#include <QTest>

using namespace DragItInfo;

namespace {
// Every expected picture and information path in these tests starts with this root, followed by
// the subject folder, the chapter folder and a file name.
const QString kRoot = QStringLiteral("\\Afbeeldingen\\DirectX\\");
}

// QTest runs each private slot as a test. A slot ending in _data fills the rows that the slot of
// the same name without the suffix reads with QFETCH.
class TestInfoRules : public QObject {
    Q_OBJECT
private slots:
    void itemWordAndPartner();
    void pictureTable_data();
    void pictureTable();
    void enlargementWhenPresent();
    void infoFileFolders_data();
    void infoFileFolders();
    void readingTheInfoFile_data();
    void readingTheInfoFile();
    void missingOrUnreadableInfoFile();
    void webAddresses_data();
    void webAddresses();
    void frameFiles_data();
    void frameFiles();
    void frameCountAndStepping();
    void frameBoxes();
};

void TestInfoRules::itemWordAndPartner() {
    QCOMPARE(itemWord("Elektro", "Stroom", "Stroom in ampère"), QStringLiteral("Stroom"));
    QCOMPARE(itemWord("Engels", "leeuw", "lion"), QStringLiteral("lion"));
    QCOMPARE(partner("Stroom"), QStringLiteral("Cartoon Stroom"));
    QCOMPARE(partner("Cartoon Vermogen"), QStringLiteral("Vermogen"));
    QCOMPARE(partner("Cartoon Spanning"), QStringLiteral("Spanning"));
    // Lower case "stroom" has no partner, so the match is case-sensitive.
    QCOMPARE(partner("stroom"), QString());
    // The prefix alone is not enough, because "Kracht" gets no partner.
    QCOMPARE(partner("Cartoon Kracht"), QString());
}

// Each row gives a subject and a chapter, plus the three picture fields and three flags that
// pictures() should return for item "N" in folder "Map\". Several Elektro and Pneumatiek chapters
// borrow pictures from another chapter's folder, while the other subjects keep everything in the
// item's own folder.
void TestInfoRules::pictureTable_data() {
    QTest::addColumn<QString>("omschrijving");
    QTest::addColumn<QString>("formule");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("show");
    QTest::addColumn<QStringList>("symbol");
    QTest::addColumn<bool>("always");
    QTest::addColumn<bool>("frames");
    QTest::addColumn<bool>("swap");
    // This is the path an item's picture has when nothing is borrowed: root, the given folder, the
    // item name and ".BMP".
    const QString own = kRoot + "Map\\N.BMP";
    // The test and show pictures come from the Schakelmateriaal folder, while the small symbol box
    // keeps the own picture.
    QTest::addRow("Symbolen Installatie")
        << "Elektro"
        << "Symbolen Installatie" << kRoot + "Elektro\\Schakelmateriaal\\N.BMP"
        << kRoot + "Elektro\\Schakelmateriaal\\N.BMP" << QStringList{own} << true << false << false;
    // The reverse direction: no test picture at all, and two symbol pictures from two other
    // Elektro folders, in that order.
    QTest::addRow("Schakelmateriaal")
        << "Elektro"
        << "Schakelmateriaal"
        << "" << own
        << QStringList{kRoot + "Elektro\\Symbolen Installatie\\N.BMP", kRoot + "Elektro\\Afbeeldingen\\N.BMP"}
        << true << false << false;
    QTest::addRow("Symbolen Stroomkring")
        << "Elektro"
        << "Symbolen Stroomkring" << kRoot + "Elektro\\Afbeeldingen\\N.BMP"
        << kRoot + "Elektro\\Afbeeldingen\\N.BMP" << QStringList{own} << true << true << false;
    // There is nothing to test and no symbol picture, yet the chapter is still always shown.
    QTest::addRow("Elektronica") << "Elektro"
                                 << "Elektronica"
                                 << "" << own << QStringList{} << true << false << false;
    QTest::addRow("Symbolen Elektronica")
        << "Elektro"
        << "Symbolen Elektronica"
        << "" << kRoot + "Elektro\\Elektronica\\N.BMP" << QStringList{own} << true << false << false;
    // Symbolen 01 and Onderdelen Basis point at each other's folders and both count frames, but
    // only Symbolen 01 swaps the captions.
    QTest::addRow("Symbolen 01") << "Pneumatiek"
                                 << "Symbolen 01" << kRoot + "Pneumatiek\\Onderdelen Basis\\N.BMP" << own
                                 << QStringList{kRoot + "Pneumatiek\\Onderdelen Basis\\N.BMP"} << true << true
                                 << true;
    QTest::addRow("Onderdelen Basis")
        << "Pneumatiek"
        << "Onderdelen Basis" << own << own << QStringList{kRoot + "Pneumatiek\\Symbolen 01\\N.BMP"} << true
        << true << false;
    // Technologie shows its picture from the Afbeeldingen folder but is not always shown, unlike
    // every Elektro and Pneumatiek row.
    QTest::addRow("Technologie") << "Technologie"
                                 << "TN Elek. Symbolen II" << own
                                 << kRoot + "Technologie\\Afbeeldingen\\N.BMP" << QStringList{own} << false
                                 << false << false;
    // For these subjects all three fields hold the own picture and every flag is false.
    QTest::addRow("Engels") << "Engels"
                            << "Tools" << own << own << QStringList{own} << false << false << false;
    QTest::addRow("Metaal") << "Metaal"
                            << "Lasnaden" << own << own << QStringList{own} << false << false << false;
    QTest::addRow("Leesplankje") << "Leesplankje"
                                 << "Iconen" << own << own << QStringList{own} << false << false << false;
}

// Runs one row of the table against an empty program folder.
void TestInfoRules::pictureTable() {
    QFETCH(QString, omschrijving);
    QFETCH(QString, formule);
    QFETCH(QString, test);
    QFETCH(QString, show);
    QFETCH(QStringList, symbol);
    QFETCH(bool, always);
    QFETCH(bool, frames);
    QFETCH(bool, swap);
    // No file is written here, so every expected path ends in ".BMP" and none in an enlargement's
    // extension.
    TestProgram t; // no enlargements anywhere
    const Pictures p = pictures(omschrijving, formule, "Map\\", "N");
    QCOMPARE(p.test, test);
    QCOMPARE(p.show, show);
    QCOMPARE(p.symbol, symbol);
    QCOMPARE(p.alwaysShown, always);
    QCOMPARE(p.countsFrames, frames);
    QCOMPARE(p.swapCaptions, swap);
    // This expectation is not a column: it follows from the chapter name and is true only for
    // Symbolen Stroomkring.
    QCOMPARE(p.symbolWhateverTest, formule == QLatin1String("Symbolen Stroomkring"));
}

// For the show box, pictures() prefers a .jpg of the item that exists on disk and falls back to
// the .BMP name when there is none. In formula chapters the symbol box gets the partner's picture.
void TestInfoRules::enlargementWhenPresent() {
    TestProgram t;
    const QString map = QStringLiteral("Engels\\Digischool\\Wild Animals I\\");
    // Creates the enlargement on disk so the first lookup finds it; zebra on the next line has
    // none.
    t.writePicture(kRoot + map + "lion.jpg");
    QCOMPARE(pictures("Engels", "Wild Animals I", map, "lion").show, kRoot + map + "lion.jpg");
    // The fallback path is returned even though no zebra file exists.
    QCOMPARE(pictures("Engels", "Wild Animals I", map, "zebra").show, kRoot + map + "zebra.BMP");
    // The formula chapters show the partner's picture in the small box.
    QCOMPARE(pictures("Elektro", "U = I x R", "Elektro\\U = I x R\\", "Stroom").symbol,
             QStringList{kRoot + "Elektro\\U = I x R\\Cartoon Stroom.BMP"});
    QCOMPARE(pictures("Elektro", "P = U x I", "Elektro\\P = U x I\\", "Cartoon Vermogen").symbol,
             QStringList{kRoot + "Elektro\\P = U x I\\Vermogen.BMP"});
    // "Lading" has no partner, so the symbol list is empty rather than holding the own picture.
    QVERIFY(pictures("Elektro", "U = I x R", "Elektro\\U = I x R\\", "Lading").symbol.isEmpty());
}

// infoFile does not simply use the given folder. Depending on the subject, it takes the folder
// from the map, the subject or the chapter name, as each row's expected path shows against its map
// column.
void TestInfoRules::infoFileFolders_data() {
    QTest::addColumn<QString>("omschrijving");
    QTest::addColumn<QString>("formule");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("file");
    // The map points at Grootheden, but the file sits in a folder named after the chapter under
    // Nask.
    QTest::addRow("F = m x a") << "Natuurkunde"
                               << "F = m x a"
                               << "Nask\\Grootheden\\" << kRoot + "Nask\\F = m x a\\W.txt";
    QTest::addRow("Elektro") << "Elektro"
                             << "Symbolen Stroomkring"
                             << "Elektro\\Symbolen Stroomkring\\"
                             << kRoot + "Elektro\\Symbolen Stroomkring\\W.txt";
    QTest::addRow("Engels") << "Engels"
                            << "Zomaar Wat"
                            << "Engels\\Standaard\\" << kRoot + "Engels\\Standaard\\W.txt";
    QTest::addRow("Duits Zomaar Wat") << "Duits"
                                      << "Zomaar Wat"
                                      << "Duits\\Standaard\\" << kRoot + "Duits\\Zomaar Wat\\W.txt";
    // The folder name uses "en" from the subject, not the "&" found in the map.
    QTest::addRow("Voeding") << "Voeding en Gezondheid"
                             << "Fruit"
                             << "Voeding & Gezondheid\\Fruit\\"
                             << kRoot + "Voeding en Gezondheid\\Fruit\\W.txt";
    // The map has no chapter folder, so the chapter name is appended.
    QTest::addRow("Leesplankje") << "Leesplankje"
                                 << "Aap Noot Mies"
                                 << "Leesplankje\\" << kRoot + "Leesplankje\\Aap Noot Mies\\W.txt";
    // The chapter's own spelling, with lower-case "lasnaden", wins over the map's capital.
    QTest::addRow("Metaal") << "Metaal"
                            << "Symbolen lasnaden"
                            << "Metaal\\Symbolen Lasnaden\\" << kRoot + "Metaal\\Symbolen lasnaden\\W.txt";
}

// "W" is the item word, and the expected file name is that word plus ".txt".
void TestInfoRules::infoFileFolders() {
    QFETCH(QString, omschrijving);
    QFETCH(QString, formule);
    QFETCH(QString, map);
    QFETCH(QString, file);
    QCOMPARE(infoFile(omschrijving, formule, map, "W"), file);
}

// content is the file as written, and text is what the window shows. source is the part after
// "Bron: ", and opens says whether that source counts as an address the window may open.
void TestInfoRules::readingTheInfoFile_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("opens");
    QTest::addRow("lines and a source") << "Een leeuw.\r\nBron: https://nl.example.org/Leeuw\r\n"
                                        << "Een leeuw.\r\nBron: https://nl.example.org/Leeuw\r\n"
                                        << "https://nl.example.org/Leeuw" << true;
    // When there are two source lines, the last one read is kept.
    QTest::addRow("the later source wins") << "Bron: http://a.example\r\nBron: http://b.example\r\n"
                                           << "Bron: http://a.example\r\nBron: http://b.example\r\n"
                                           << "http://b.example" << true;
    // The expected source is the line from its seventh character on, six being the length of
    // "Bron: ". It therefore starts with "on: " and does not open.
    QTest::addRow("source after other text") << "Zie Bron: http://x.example\r\n"
                                             << "Zie Bron: http://x.example\r\n"
                                             << "on: http://x.example" << false;
    // Only "Bron: " with a capital letter starts a source.
    QTest::addRow("lower case is only text") << "bron: http://x.example\r\n"
                                             << "bron: http://x.example\r\n"
                                             << "" << false;
    // The file is read as comma-separated fields, each shown on its own line ending in "\r\n", so
    // the address stops at the comma.
    QTest::addRow("comma ends the address") << "Bron: http://x.example/a,b en c\r\n"
                                            << "Bron: http://x.example/a\r\nb en c\r\n"
                                            << "http://x.example/a" << true;
    // Quotes keep a field's commas inside it and are dropped from the shown text.
    QTest::addRow("quoted field keeps commas") << "\"Groot, sterk en snel\"\r\n"
                                               << "Groot, sterk en snel\r\n"
                                               << "" << false;
    // Fields are kept as text, so no leading zero, decimal or date is reformatted.
    QTest::addRow("numbers stay as written") << "007,1.50,01-02-2003\r\n"
                                             << "007\r\n1.50\r\n01-02-2003\r\n"
                                             << "" << false;
    // An empty file gives an empty text, not the missing-file message.
    QTest::addRow("empty file") << ""
                                << ""
                                << "" << false;
    // A source is still reported when its scheme is not http or https, but it does not open.
    QTest::addRow("a source that is no web address") << "Bron: file:///etc/passwd\r\n"
                                                     << "Bron: file:///etc/passwd\r\n"
                                                     << "file:///etc/passwd" << false;
    // An https scheme with nothing after it does not open either.
    QTest::addRow("a source without a host") << "Bron: https://\r\n"
                                             << "Bron: https://\r\n"
                                             << "https://" << false;
}

// The content is encoded with Text1252::encode before writing, so readInfo is checked on that byte
// form.
void TestInfoRules::readingTheInfoFile() {
    QFETCH(QString, content);
    QFETCH(QString, text);
    QFETCH(QString, source);
    QFETCH(bool, opens);
    TestProgram t;
    t.writeFile("info.txt", Text1252::encode(content));
    const Info info = readInfo(t.path("info.txt"));
    QCOMPARE(info.text, text);
    QCOMPARE(info.source, source);
    QCOMPARE(info.sourceOpens, opens);
}

// A missing file, an empty path and, where the platform enforces it, a file without read
// permission all give the same fallback text.
void TestInfoRules::missingOrUnreadableInfoFile() {
    TestProgram t;
    QCOMPARE(readInfo(t.path("none.txt")).text, QStringLiteral("Geen info beschikbaar."));
    QCOMPARE(readInfo(QString()).text, QStringLiteral("Geen info beschikbaar."));
    t.writeFile("locked.txt", "Bron: http://x.example\r\n");
    // Clearing every permission bit is meant to make the file unreadable for the test.
    QFile::setPermissions(t.path("locked.txt"), QFileDevice::Permissions());
    // The checks run only when opening really fails; otherwise this part adds no assertion.
    if (!QFile(t.path("locked.txt")).open(QIODevice::ReadOnly)) { // root reads everything
        const Info info = readInfo(t.path("locked.txt"));
        QCOMPARE(info.text, QStringLiteral("Geen info beschikbaar."));
        QVERIFY(!info.sourceOpens);
    }
    // A huge file is read only as far as an information text can go.
    t.writeFile("huge.txt", QByteArray(4 * 1024 * 1024, 'x'));
    // The test writes 4 * 1024 * 1024 = 4,194,304 bytes, while the text may hold at most 256 *
    // 1024 + 2 = 262,146 characters.
    QVERIFY(readInfo(t.path("huge.txt")).text.size() <= 256 * 1024 + 2);
}

// Only http and https count, in any letter case of the scheme. An address without a scheme, other
// schemes, a local program path and an empty string do not.
void TestInfoRules::webAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::addRow("https") << "https://nl.wikipedia.org/wiki/Leeuw" << true;
    QTest::addRow("http") << "http://example.org" << true;
    QTest::addRow("capital scheme") << "HTTPS://example.org" << true;
    QTest::addRow("no scheme") << "www.example.org" << false;
    QTest::addRow("file") << "file:///home" << false;
    QTest::addRow("javascript") << "javascript:alert(1)" << false;
    QTest::addRow("program") << "/usr/bin/xterm" << false;
    QTest::addRow("empty") << "" << false;
}

void TestInfoRules::webAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, web);
    QCOMPARE(isWebAddress(address), web);
}

// Frame 1 is the item's own picture in the chapter folder. From frame 2 on, the pictures come from
// the Animatie subfolder with the frame number in two digits, so 7 becomes "07" and 12 stays "12".
void TestInfoRules::frameFiles_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("file");
    QTest::addRow("1: own picture") << 1 << kRoot + "M\\Weerstand.BMP";
    QTest::addRow("2") << 2 << kRoot + "M\\Animatie\\Weerstand 02.BMP";
    QTest::addRow("7") << 7 << kRoot + "M\\Animatie\\Weerstand 07.BMP";
    QTest::addRow("9") << 9 << kRoot + "M\\Animatie\\Weerstand 09.BMP";
    QTest::addRow("10") << 10 << kRoot + "M\\Animatie\\Weerstand 10.BMP";
    QTest::addRow("12") << 12 << kRoot + "M\\Animatie\\Weerstand 12.BMP";
}

// "M\" is the chapter folder and "Weerstand" the item word.
void TestInfoRules::frameFiles() {
    QFETCH(int, frame);
    QFETCH(QString, file);
    QCOMPARE(frameFile("M\\", "Weerstand", frame), file);
}

// frameFileCount counts the files in Animatie whose name is the word, a blank and two more
// characters. nextFrame and previousFrame step through 1..count and wrap at both ends.
void TestInfoRules::frameCountAndStepping() {
    TestProgram t;
    const QString map = QStringLiteral("Elektro\\Symbolen Stroomkring\\");
    QCOMPARE(frameFileCount(map, "Lampje"), 0); // no Animatie folder
    // Writes frames 02 to 12, which is eleven files.
    for (int k = 2; k <= 12; ++k)
        t.writePicture(kRoot + map +
                       QStringLiteral("Animatie\\Lampje %1.BMP").arg(k, 2, 10, QLatin1Char('0')));
    t.writePicture(kRoot + map + "Animatie\\Lampje.BMP");    // the pressed picture is no frame
    t.writePicture(kRoot + map + "Animatie\\Lampje 2.BMP");  // one digit: no match
    t.writePicture(kRoot + map + "Animatie\\Lampje xy.bmp"); // two characters: counts, shows nothing
    // The eleven numbered frames plus the "xy" file make 12, with both the ".BMP" and the ".bmp"
    // extension counted.
    QCOMPARE(frameFileCount(map, "Lampje"), 12);
    // Adding one for frame 1, the own picture outside Animatie, gives 13.
    const int count = 1 + frameFileCount(map, "Lampje");
    // Forward 1..13 and round; backward from 1 to the last.
    QList<int> seen;
    int k = 1;
    // Starting at 1, fourteen steps give 2, 3, ..., 13, then 1 and 2 again.
    for (int i = 0; i < 14; ++i)
        seen << (k = nextFrame(k, count));
    QCOMPARE(seen.first(), 2);
    QCOMPARE(seen[11], 13);
    QCOMPARE(seen[12], 1);
    // Stepping back from the first frame lands on the last, 13.
    QCOMPARE(previousFrame(1, count), 13);
    QCOMPARE(previousFrame(5, count), 4);
    // Two frames alternate.
    QCOMPARE(nextFrame(1, 2), 2);
    QCOMPARE(nextFrame(2, 2), 1);
    QCOMPARE(previousFrame(2, 2), 1);
}

// frameBox says which box shows the animation. The chapters that count frames in the picture table
// map to Symbool or Show, and Schakelmateriaal, which does not, maps to None.
void TestInfoRules::frameBoxes() {
    QCOMPARE(frameBox("Symbolen Stroomkring"), FrameBox::Symbool);
    QCOMPARE(frameBox("Symbolen 01"), FrameBox::Show);
    QCOMPARE(frameBox("Onderdelen Basis"), FrameBox::Show);
    QCOMPARE(frameBox("Schakelmateriaal"), FrameBox::None);
}

// TestInfoRules is a Q_OBJECT class defined in this source file, so its moc output is included
// right after this line.
OVANTA_TEST_MAIN(TestInfoRules)
#include "test_info_rules.moc"

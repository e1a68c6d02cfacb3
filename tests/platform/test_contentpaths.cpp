/*
 * Checks that ContentPaths finds a file however its path is written (either separator, any case,
 * doubled separators, dot components) and refuses any path that reaches above its folder. Each
 * test first writes its files into a TestProgram folder, then builds ContentPaths on that folder,
 * so resolving works against what is on disk. A tail that does not exist is kept as written after
 * the part that does. Listing and wildcard matching ignore case.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "platform/ContentPaths.h"

#include <QTest>

class TestContentPaths : public QObject {
    Q_OBJECT
private slots:
    void resolvesWithoutRegardToCaseAndSeparator_data();
    void resolvesWithoutRegardToCaseAndSeparator();
    void refusesParentFolder();
    void missingTailIsKeptAsWritten();
    void listingMatchesPatternAndKeepsOneOrder();
    void wildcard_data();
    void wildcard();
};

// Each row gives the path as written and the name the file really has on disk; the test creates
// only that spelling.
void TestContentPaths::resolvesWithoutRegardToCaseAndSeparator_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");
    QTest::addRow("backslashes, other case") << "\\geluiden\\MIDI\\game.MID"
                                             << "Geluiden/Midi/Game.mid";
    QTest::addRow("forward slashes") << "/Afbeeldingen/Ico/F.ico"
                                     << "Afbeeldingen/ico/F.ico";
    QTest::addRow("doubled separators") << "\\Afbeeldingen\\DirectX\\\\Elektro\\P = U x I\\x.bmp"
                                        << "Afbeeldingen/DirectX/Elektro/P = U x I/X.BMP";
    QTest::addRow("no leading separator") << "DataBase/Ovt.db"
                                          << "Database/ovt.db";
    QTest::addRow("dot components") << "./Geluiden/./Midi/Game.mid"
                                    << "Geluiden/Midi/Game.mid";
}

void TestContentPaths::resolvesWithoutRegardToCaseAndSeparator() {
    QFETCH(QString, written);
    QFETCH(QString, expected);
    TestProgram t;
    t.writeFile(expected, "x");
    const ContentPaths paths(t.folder());
    // The result is the folder plus the on-disk spelling, not the written one.
    QCOMPARE(paths.resolve(written), t.folder() + "/" + expected);
    QVERIFY(paths.exists(written));
}

void TestContentPaths::refusesParentFolder() {
    TestProgram t;
    t.writeFile("Geluiden/a.wav", "x");
    // The content folder is Geluiden itself, so reaching it again through .. goes outside and is
    // refused.
    const ContentPaths paths(t.folder() + "/Geluiden");
    QVERIFY(paths.resolve("..\\Geluiden\\a.wav").isEmpty());
    QVERIFY(!paths.exists("/x/../../etc/passwd"));
    QVERIFY(paths.list("..", "*").isEmpty());
}

void TestContentPaths::missingTailIsKeptAsWritten() {
    TestProgram t;
    t.writeFile("Geluiden/Stemmen/x.txt", "x");
    const ContentPaths paths(t.folder());
    // Geluiden and Stemmen exist and take their on-disk case; Narrator and Hallo.wav do not, so
    // they keep the case as written.
    QCOMPARE(paths.resolve("\\geluiden\\stemmen\\Narrator\\Hallo.wav"),
             t.folder() + "/Geluiden/Stemmen/Narrator/Hallo.wav");
    QVERIFY(!paths.exists("\\geluiden\\stemmen\\Narrator\\Hallo.wav"));
}

void TestContentPaths::listingMatchesPatternAndKeepsOneOrder() {
    TestProgram t;
    for (const char* n :
         {"beer.bmp", "Aap.BMP", "aap.bmp", "Cavia.bmp", "lijst.txt", "Zebra.Bmp", "10.bmp", "2.bmp"})
        t.writeFile(QString("DirectX/Dieren/") + n, "x");
    t.writeFile("DirectX/Dieren/Sub.bmp/inner.bmp", "x"); // a folder is not an item
    const ContentPaths paths(t.folder());
    // Names sort character by character, so 10 comes before 2. Names that differ only in case sort
    // together, upper case first. Sub.bmp is a folder and is left out.
    const QStringList expected = {"10.bmp",   "2.bmp",     "Aap.BMP",  "aap.bmp",
                                  "beer.bmp", "Cavia.bmp", "Zebra.Bmp"};
    QCOMPARE(paths.list("\\directx\\dieren\\", "*.bmp"), expected);
    QCOMPARE(paths.list("/DIRECTX/DIEREN", "*.BMP"), expected);
    QCOMPARE(paths.list("DirectX/Dieren", "*.txt"), QStringList{"lijst.txt"});
    // A folder that does not exist lists nothing.
    QVERIFY(paths.list("DirectX/Geen", "*.bmp").isEmpty());
}

void TestContentPaths::wildcard_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("match");
    QTest::addRow("star ext") << "*.bmp"
                              << "Nask.BMP" << true;
    QTest::addRow("star ext other") << "*.bmp"
                                    << "Nask.wmf" << false;
    QTest::addRow("question marks") << "Weerstand ??.BMP"
                                    << "weerstand 02.bmp" << true;
    // Each ? takes exactly one character, so 'Weerstand 2' is one short.
    QTest::addRow("question marks too short") << "Weerstand ??.BMP"
                                              << "Weerstand 2.bmp" << false;
    QTest::addRow("star middle") << "a*c"
                                 << "abbbc" << true;
    // A lone star matches even the empty name.
    QTest::addRow("star only") << "*"
                               << "" << true;
    QTest::addRow("exact") << "Wat is er Joh.wav"
                           << "wat is er joh.WAV" << true;
}

void TestContentPaths::wildcard() {
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, match);
    QCOMPARE(ContentPaths::wildcardMatch(pattern, name), match);
}

OVANTA_TEST_MAIN(TestContentPaths)
#include "test_contentpaths.moc"

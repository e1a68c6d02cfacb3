// Building a DragIt board: the folder and file pattern of a choice, the headline, the
// pairing of pictures with captions and names per subject group, the limit of 15, and
// the shuffled name column.
#include "DragItTesting.h"
#include "TestMain.h"

#include "dragit/BoardRules.h"

#include <QSet>
#include <QTest>

using namespace DragItBoard;
using DragItTesting::chapterPath;
using DragItTesting::writeChapter;

namespace {
// Checks that order is a permutation of 1..n.
bool isPermutation(const QList<int>& order, int n) {
    // Equal size plus no duplicates in 1..n means every number from 1 to n appears once; for n = 0
    // only an empty list passes.
    if (order.size() != n) return false;
    QSet<int> seen;
    for (int r : order) {
        if (r < 1 || r > n || seen.contains(r)) return false;
        seen.insert(r);
    }
    return true;
}

// Zero-pads the number to two digits, e.g. numbered("P", 3, ".bmp") gives P01.bmp, P02.bmp,
// P03.bmp.
QStringList numbered(const QString& stem, int n, const QString& ext) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("%1%2%3").arg(stem).arg(i, 2, 10, QLatin1Char('0')).arg(ext);
    return out;
}
} // namespace

class TestBoardRules : public QObject {
    Q_OBJECT
private slots:
    void folderTable_data();
    void folderTable();
    void patternTable_data();
    void patternTable();
    void headlineTable_data();
    void headlineTable();
    void pairingPerSubjectGroup_data();
    void pairingPerSubjectGroup();
    void fifteenSlotsAtMost_data();
    void fifteenSlotsAtMost();
    void metafileChaptersListOnlyMetafiles();
    void unknownTextKeepsTheFolder();
    void emptyFolderOrNoChoiceGivesAnEmptyBoard();
    void namelessPicturesStayOffTheBoard_data();
    void namelessPicturesStayOffTheBoard();
    void dotsInAWordStayInsideTheProgram();
    void shuffleDealsEveryNameOnce_data();
    void shuffleDealsEveryNameOnce();
};

// Each row gives the subject number, the chosen text and the expected folder. An empty folder
// string is a real, empty value (subject 0), while "keep" expects no value at all.
void TestBoardRules::folderTable_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder"); // "keep": the text names no folder
    QTest::addRow("no subject") << 0 << "Wild Animals I"
                                << "";
    QTest::addRow("reading board Heden") << 1 << "Heden"
                                         << "Leesplankje\\";
    QTest::addRow("reading board Stokoud") << 1 << "Stokoud"
                                           << "Merknamen\\";
    QTest::addRow("reading board, other caption") << 1 << "Aap Noot Mies"
                                                  << "keep";
    QTest::addRow("Natuurkunde") << 2 << "F = m x a"
                                 << "Nask\\Grootheden\\";
    QTest::addRow("Elektro formula") << 3 << "P = U x I"
                                     << "Elektro\\P = U x I\\";
    QTest::addRow("Elektro symbols") << 3 << "Symbolen Elektronica"
                                     << "Elektro\\Symbolen Elektronica\\";
    // Matching is exact: the lower-case spelling of a known Elektro text is not recognised.
    QTest::addRow("Elektro wrong case") << 3 << "symbolen installatie"
                                        << "keep";
    QTest::addRow("Engels Zomaar Wat") << 4 << "Zomaar Wat"
                                       << "Engels\\Standaard\\";
    QTest::addRow("Engels Digischool") << 4 << "Wild Animals I"
                                       << "Engels\\Digischool\\Wild Animals I\\";
    QTest::addRow("Engels Vegetables") << 4 << "Vegetables"
                                       << "Engels\\Digischool\\Vegetables\\";
    QTest::addRow("Duits Zomaar Wat") << 5 << "Zomaar Wat"
                                      << "Duits\\Standaard\\";
    QTest::addRow("Duits Kapitel 21") << 5 << "Kapitel 10 blz 21 einpacken"
                                      << "Duits\\Kapitel 10 blz 21 einpacken\\";
    QTest::addRow("Duits as GotIt spells it") << 5 << "Kapitel 10 blz 21 Einpacken"
                                              << "keep";
    QTest::addRow("Duits umlaut") << 5 << QString::fromUtf8("Kapitel 10 blz 22 wiso aufräumen")
                                  << QString::fromUtf8("Duits\\Kapitel 10 blz 22 wiso aufräumen\\");
    QTest::addRow("Pneumatiek") << 6 << "Symbolen 01"
                                << "Pneumatiek\\Symbolen 01\\";
    // Metaal accepts only the lower-case text and maps it to a folder with a capital L. The
    // capitalised text itself is not recognised, as the next row shows.
    QTest::addRow("Metaal lower-case l") << 7 << "Symbolen lasnaden"
                                         << "Metaal\\Symbolen Lasnaden\\";
    QTest::addRow("Metaal capital L") << 7 << "Symbolen Lasnaden"
                                      << "keep";
    // Subject 8 never yields a folder, whatever the text.
    QTest::addRow("Foto's is not played") << 8 << "Groep 1"
                                          << "keep";
    QTest::addRow("Biologie") << 9 << "Orgaanstelsel"
                              << "Biologie\\Orgaanstelsel\\";
    QTest::addRow("Voeding") << 10 << "Fruit"
                             << "Voeding & Gezondheid\\Fruit\\";
    QTest::addRow("Technologie") << 11 << QString::fromUtf8("ZW Ingrediënten 01")
                                 << QString::fromUtf8("Technologie\\ZW Ingrediënten 01\\");
}

void TestBoardRules::folderTable() {
    QFETCH(int, vak);
    QFETCH(QString, text);
    QFETCH(QString, folder);
    const auto f = DragItBoard::folder(vak, text);
    if (folder == QLatin1String("keep"))
        QVERIFY(!f);
    else
        QCOMPARE(f.value_or(QStringLiteral("<none>")), folder);
}

// Only two Elektro texts list metafiles. Every other text, including a Technologie symbol chapter
// and a reading board, lists bitmaps.
void TestBoardRules::patternTable_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addRow("Symbolen Installatie") << 3 << "Symbolen Installatie"
                                          << "*.wmf";
    QTest::addRow("Symbolen Elektronica") << 3 << "Symbolen Elektronica"
                                          << "*.wmf";
    QTest::addRow("Symbolen Stroomkring") << 3 << "Symbolen Stroomkring"
                                          << "*.bmp";
    QTest::addRow("Elektronica") << 3 << "Elektronica"
                                 << "*.bmp";
    QTest::addRow("Technologie symbols") << 11 << "TN Elek. Symbolen I"
                                         << "*.bmp";
    QTest::addRow("reading board") << 1 << "Heden"
                                   << "*.bmp";
}

void TestBoardRules::patternTable() {
    QFETCH(int, vak);
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QCOMPARE(DragItBoard::pattern(vak, text), pattern);
}

void TestBoardRules::headlineTable_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("names");
    const QString dutch = QStringLiteral("Sleep de naam naar de juiste afbeelding.");
    // One row per subject that shares the Dutch headline; subjects 4 and 5 have their own rows
    // below.
    for (int vak : {1, 2, 3, 6, 7, 9, 10, 11})
        QTest::addRow("subject %d", vak) << vak << dutch << "Naam";
    QTest::addRow("Engels") << 4 << "Drag the name to the correct picture."
                            << "Name";
    QTest::addRow("Duits") << 5 << "Ziehen Sie den Namen auf den richtigen Bild."
                           << "Name";
}

void TestBoardRules::headlineTable() {
    QFETCH(int, vak);
    QFETCH(QString, pictures);
    QFETCH(QString, names);
    const auto h = headline(vak);
    QVERIFY(h);
    QCOMPARE(h->pictures, pictures);
    QCOMPARE(h->names, names);
    // Checked in every row: subject 0 gives no headline.
    QVERIFY(!headline(0)); // no subject leaves the headline as it is
}

void TestBoardRules::pairingPerSubjectGroup_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("pictures"); // chapter files shown
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("captions");

    // The reading boards: the listing counts, the record gives caption and picture.
    QTest::addRow("reading board") << 1 << "Heden" << QStringList{"a.bmp", "b.bmp", "Noot.BMP", "Aap.bmp"}
                                   << QStringList{"aap,Aap", "\"noot, lekker\",Noot"}
                                   << QStringList{"Aap.BMP", "Noot.BMP"} << QStringList{"Aap", "Noot"}
                                   << QStringList{"aap", "noot, lekker"};
    // Elektro and Metaal: the record is the name to drag, the file gives the caption.
    QTest::addRow("Elektro") << 3 << "Schakelmateriaal" << QStringList{"Lamp.bmp", "Zekering.bmp"}
                             << QStringList{"Lichtpunt", "Smeltveiligheid"}
                             << QStringList{"Lamp.bmp", "Zekering.bmp"}
                             << QStringList{"Lichtpunt", "Smeltveiligheid"}
                             << QStringList{"Lamp", "Zekering"};
    QTest::addRow("Metaal") << 7 << "Lasnaden" << QStringList{"V-naad.BMP"} << QStringList{"V-las"}
                            << QStringList{"V-naad.BMP"} << QStringList{"V-las"} << QStringList{"V-naad"};
    // The others: the file is the name to drag, the record the caption.
    QTest::addRow("Engels") << 4 << "Wild Animals I" << QStringList{"zebra.bmp", "Lion.BMP"}
                            << QStringList{"leeuw", "zebra"} << QStringList{"Lion.BMP", "zebra.bmp"}
                            << QStringList{"Lion", "zebra"} << QStringList{"leeuw", "zebra"};
    QTest::addRow("Technologie") << 11 << "TN Elek. Symbolen II" << QStringList{"Diode.bmp"}
                                 << QStringList{"Diode"} << QStringList{"Diode.bmp"} << QStringList{"Diode"}
                                 << QStringList{"Diode"};
}

void TestBoardRules::pairingPerSubjectGroup() {
    QFETCH(int, vak);
    QFETCH(QString, text);
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, captions);
    TestProgram t;
    // Every row's text names a known folder, so the optional is dereferenced without a check.
    const QString map = *folder(vak, text);
    writeChapter(t, map, files, lines);
    FakeRandom random;
    // An empty current folder is passed because the text itself chooses the folder.
    const Plan plan = load(vak, text, QString(), random);
    QCOMPARE(plan.onderdelenMap, map);
    QCOMPARE(plan.items.size(), tags.size());
    for (int i = 0; i < tags.size(); ++i) {
        QCOMPARE(plan.items[i].picture, chapterPath(map, pictures[i]));
        QCOMPARE(plan.items[i].tag, tags[i]);
        QCOMPARE(plan.items[i].caption, captions[i]);
    }
    // The shown name column must hold each item exactly once.
    QVERIFY(isPermutation(plan.order, int(tags.size())));
}

void TestBoardRules::fifteenSlotsAtMost_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("filled");
    QTest::addColumn<int>("fieldsPerRecord");
    QTest::addRow("20 pictures") << 4 << "Tools" << 20 << 15 << 1;
    // The reading-board row needs two fields per record so the second field names the picture
    // file.
    QTest::addRow("20 pictures, reading board") << 1 << "Stokoud" << 20 << 15 << 2;
    QTest::addRow("16 pictures") << 9 << "Orgaanstelsel" << 16 << 15 << 1;
    QTest::addRow("15 pictures") << 9 << "Orgaanstelsel" << 15 << 15 << 1;
    QTest::addRow("3 pictures") << 4 << "Tools" << 3 << 3 << 1;
}

void TestBoardRules::fifteenSlotsAtMost() {
    QFETCH(int, vak);
    QFETCH(QString, text);
    QFETCH(int, files);
    QFETCH(int, filled);
    QFETCH(int, fieldsPerRecord);
    TestProgram t;
    const QString map = *folder(vak, text);
    QStringList names = numbered(QStringLiteral("P"), files, QStringLiteral(".bmp"));
    QStringList lines;
    // Reading-board records read "woord i,Pnn", pointing at the matching numbered file. The others
    // carry only the caption.
    for (int i = 1; i <= files; ++i)
        lines << (fieldsPerRecord == 2 ? QStringLiteral("woord %1,P%2").arg(i).arg(i, 2, 10, QLatin1Char('0'))
                                       : QStringLiteral("woord %1").arg(i));
    writeChapter(t, map, names, lines);
    FakeRandom random;
    const Plan plan = load(vak, text, QString(), random);
    QCOMPARE(plan.items.size(), filled);
    // Loading stops after the records the fifteen slots need, so the surplus records are never
    // read.
    QCOMPARE(plan.recordsRead, filled); // 15 records (30 fields on a reading board), no more
    // The first files of the listing, each with its own record.
    for (int i = 0; i < filled; ++i) {
        // On a reading board the path is rebuilt from the record's name with ".BMP". For example,
        // P01.bmp chopped to P01 becomes P01.BMP. Other subjects keep the listed file name.
        QCOMPARE(plan.items[i].picture, chapterPath(map, names[i].chopped(4) + (vak == 1 ? ".BMP" : ".bmp")));
        // The i-th item keeps the i-th record, so the limit drops the tail of the listing, not
        // arbitrary entries.
        QCOMPARE(plan.items[i].caption, QStringLiteral("woord %1").arg(i + 1));
    }
    QVERIFY(isPermutation(plan.order, filled));
}

void TestBoardRules::metafileChaptersListOnlyMetafiles() {
    TestProgram t;
    const QString wmfMap = *folder(3, QStringLiteral("Symbolen Installatie"));
    const QString bmpMap = *folder(3, QStringLiteral("Symbolen Stroomkring"));
    // The metafile chapter mixes two .wmf files, one of them upper-case, with two bitmaps. The
    // bitmap chapter holds one .wmf that must be ignored.
    writeChapter(t, wmfMap, {"Lamp.wmf", "Lamp.bmp", "Zekering.WMF", "Extra.bmp"}, {"Lichtpunt", "Smelt"});
    writeChapter(t, bmpMap, {"Lampje.bmp", "Lampje.wmf"}, {"Lamp"});
    FakeRandom random;
    const Plan wmf = load(3, QStringLiteral("Symbolen Installatie"), QString(), random);
    QCOMPARE(wmf.items.size(), 2);
    QCOMPARE(wmf.items[0].picture, chapterPath(wmfMap, "Lamp.wmf"));
    QCOMPARE(wmf.items[1].picture, chapterPath(wmfMap, "Zekering.WMF"));
    // For Elektro the caption is the file name without its extension.
    QCOMPARE(wmf.items[1].caption, QStringLiteral("Zekering"));
    // The same FakeRandom serves both loads.
    const Plan bmp = load(3, QStringLiteral("Symbolen Stroomkring"), QString(), random);
    QCOMPARE(bmp.items.size(), 1);
    QCOMPARE(bmp.items[0].picture, chapterPath(bmpMap, "Lampje.bmp"));
}

void TestBoardRules::unknownTextKeepsTheFolder() {
    TestProgram t;
    const QString kept = QStringLiteral("Engels\\Standaard\\");
    writeChapter(t, kept, {"apple.bmp"}, {"appel"});
    FakeRandom random;
    // The folder stays; the current subject's rule pairs it (Elektro: the record is the name).
    const Plan plan = load(3, QStringLiteral("Onbekend"), kept, random);
    QCOMPARE(plan.onderdelenMap, kept);
    QCOMPARE(plan.items.size(), 1);
    QCOMPARE(plan.items[0].tag, QStringLiteral("appel"));
    QCOMPARE(plan.items[0].caption, QStringLiteral("apple"));
}

void TestBoardRules::emptyFolderOrNoChoiceGivesAnEmptyBoard() {
    TestProgram t;
    FakeRandom random;
    // Subject 0 empties the folder; a missing folder and one without pictures give nothing.
    QCOMPARE(load(0, QString(), QStringLiteral("Engels\\Standaard\\"), random).onderdelenMap, QString());
    const Plan missing = load(4, QStringLiteral("Music"), QString(), random);
    // The folder is still set from the text although nothing was written there.
    QCOMPARE(missing.onderdelenMap, QStringLiteral("Engels\\Digischool\\Music\\"));
    QVERIFY(missing.items.isEmpty());
    // The folder holds only a text file, so no picture matches the bitmap pattern.
    writeChapter(t, QStringLiteral("Engels\\Digischool\\Tools\\"), {"notes.txt"}, {"x"});
    const Plan none = load(4, QStringLiteral("Tools"), QString(), random);
    QVERIFY(none.items.isEmpty());
    QCOMPARE(none.recordsRead, 0); // the word list stays unopened
    // None of the three empty loads seeded the shuffle.
    QCOMPARE(random.randomizes, 0);
}

void TestBoardRules::namelessPicturesStayOffTheBoard_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines"); // "<none>": no word list at all
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("captions");
    // Elektro takes the names from the list: an empty record leaves its picture out,
    // and the pictures after it keep their own records.
    QTest::addRow("empty name") << 3 << "Elektronica" << QStringList{"A.bmp", "B.bmp", "C.bmp"}
                                << QStringList{"Alfa", "", "Gamma"} << QStringList{"Alfa", "Gamma"}
                                << QStringList{"A", "C"};
    // A record of spaces only counts as empty.
    QTest::addRow("blank name") << 3 << "Elektronica" << QStringList{"A.bmp", "B.bmp"}
                                << QStringList{"   ", "Beta"} << QStringList{"Beta"} << QStringList{"B"};
    // Pictures beyond the end of the list have no record and are left off.
    QTest::addRow("short list") << 7 << "Lasnaden" << QStringList{"A.bmp", "B.bmp", "C.bmp"}
                                << QStringList{"Alfa"} << QStringList{"Alfa"} << QStringList{"A"};
    QTest::addRow("missing list, names from the list")
        << 3 << "Elektronica" << QStringList{"A.bmp"} << QStringList{"<none>"} << QStringList{}
        << QStringList{};
    // Where the file is the name, a missing list only leaves the captions empty.
    QTest::addRow("missing list, names from the files")
        << 4 << "Insects I" << QStringList{"ant.bmp", "bee.bmp"} << QStringList{"<none>"}
        << QStringList{"ant", "bee"} << QStringList{"", ""};
    // A record with an empty picture field is dropped. The next record still gives its own caption
    // and picture name.
    QTest::addRow("reading board without a picture name")
        << 1 << "Heden" << QStringList{"1.bmp", "2.bmp"} << QStringList{"aap,", "noot,Noot"}
        << QStringList{"Noot"} << QStringList{"noot"};
    // Equal names both stay: each picture waits for one of them.
    QTest::addRow("duplicate names") << 3 << "Elektronica" << QStringList{"A.bmp", "B.bmp"}
                                     << QStringList{"Zelfde", "Zelfde"} << QStringList{"Zelfde", "Zelfde"}
                                     << QStringList{"A", "B"};
}

void TestBoardRules::namelessPicturesStayOffTheBoard() {
    QFETCH(int, vak);
    QFETCH(QString, text);
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, tags);
    QFETCH(QStringList, captions);
    TestProgram t;
    const QString map = *folder(vak, text);
    if (lines == QStringList{"<none>"})
        writeChapter(t, map, files, nullptr);
    else
        writeChapter(t, map, files, lines);
    FakeRandom random;
    const Plan plan = load(vak, text, QString(), random);
    QStringList gotTags, gotCaptions;
    for (const Item& i : plan.items) {
        gotTags << i.tag;
        gotCaptions << i.caption;
    }
    QCOMPARE(gotTags, tags);
    QCOMPARE(gotCaptions, captions);
    // The shuffled column covers only the items that stayed on the board.
    QVERIFY(isPermutation(plan.order, int(tags.size())));
}

void TestBoardRules::dotsInAWordStayInsideTheProgram() {
    TestProgram t;
    // The record's picture field climbs out of the chapter folder with parent steps.
    writeChapter(t, QStringLiteral("Leesplankje\\"), {"1.bmp"}, {"weg,..\\..\\..\\geheim"});
    FakeRandom random;
    const Plan plan = load(1, QStringLiteral("Heden"), QString(), random);
    // Load still makes the item; the refusal happens only when the path is resolved.
    QCOMPARE(plan.items.size(), 1);
    // The picture's path is refused by the content paths: it shows nothing.
    QVERIFY(Platform::content().resolve(plan.items[0].picture).isEmpty());
}

void TestBoardRules::shuffleDealsEveryNameOnce_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<float>("fallback");
    // Rows without draws rely on the fallback value for every draw.
    QTest::addRow("one value for ever") << 15 << QList<float>{} << 0.5f;
    QTest::addRow("always the first") << 15 << QList<float>{} << 0.0f;
    QTest::addRow("always the last") << 15 << QList<float>{} << 0.9999f;
    // Values outside 0..1, negative and above, must still yield a valid deal.
    QTest::addRow("out of range") << 5 << QList<float>{1.0f, -0.5f, 7.0f} << 1.5f;
    QTest::addRow("mixed") << 7 << QList<float>{0.3f, 0.3f, 0.9f, 0.1f, 0.6f} << 0.2f;
    QTest::addRow("one name") << 1 << QList<float>{} << 0.7f;
    QTest::addRow("no names") << 0 << QList<float>{} << 0.7f;
}

void TestBoardRules::shuffleDealsEveryNameOnce() {
    QFETCH(int, n);
    QFETCH(QList<float>, draws);
    QFETCH(float, fallback);
    FakeRandom random;
    random.values.assign(draws.begin(), draws.end());
    random.fallback = fallback;
    // deal returns the positions 1..n in dealt order.
    const QList<int> order = deal(n, random);
    QVERIFY(isPermutation(order, n));
    // Seeded once per board, one draw per name.
    QCOMPARE(random.randomizes, n > 0 ? 1 : 0);
    QCOMPARE(random.draws, n);
    // A constant draw of 0 must deal name 1 first, and a draw just below 1 must deal name 15
    // first.
    if (n == 15 && fallback == 0.0f) QCOMPARE(order.first(), 1);
    if (n == 15 && fallback > 0.99f) QCOMPARE(order.first(), 15);
}

OVANTA_TEST_MAIN(TestBoardRules)
#include "test_board_rules.moc"

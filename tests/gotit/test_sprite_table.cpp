// GotIt's sprite table without a window: the order of parts, bombs and glove with their
// names, the chapter folders with their height factors, and the sprite heights.
#include "TestMain.h"
#include "gotit/SpriteTable.h"

#include <QTest>

using SpriteTable::Kind;

namespace {
// Three part files, one with an upper-case extension; the test later reads t[2].woord as "Zuiger",
// so the word drops the extension whatever its letter case.
const QStringList kThreeParts = {"Cilinder.bmp", "Klep.bmp", "Zuiger.BMP"};
// Names line up with kThreeParts by index: entry i of the table takes name i as its
// nederlandseNaam.
const QStringList kThreeNames = {"cilinder", "klep", "zuiger"};

// Turns a table into one letter per entry in table order (P part, B bomb, G glove), so a whole
// layout compares as one string such as "PPPBBG".
QString kinds(const QList<SpriteTable::Entry>& t) {
    QString out;
    for (const SpriteTable::Entry& e : t)
        out += e.kind == Kind::Part   ? QLatin1Char('P')
               : e.kind == Kind::Bomb ? QLatin1Char('B')
                                      : QLatin1Char('G');
    return out;
}
} // namespace

class TestSpriteTable : public QObject {
    Q_OBJECT
private slots:
    // Rows give the bomb count, whether a glove entry is wanted, and the layout expected. The last
    // row asks for 14 bombs and gets ten B's, so the bomb count is capped at ten.
    void orderOfPartsBombsAndGlove_data() {
        QTest::addColumn<int>("bombs");
        QTest::addColumn<bool>("glove");
        QTest::addColumn<QString>("order");
        QTest::addRow("practice, a subject clicked") << 0 << true << "PPPG";
        QTest::addRow("before any subject button: no glove") << 0 << false << "PPP";
        QTest::addRow("a game with \"2\" faults") << 2 << true << "PPPBBG";
        QTest::addRow("no more than ten bombs") << 14 << true << "PPPBBBBBBBBBBG";
    }
    void orderOfPartsBombsAndGlove() {
        QFETCH(int, bombs);
        QFETCH(bool, glove);
        QFETCH(QString, order);
        // The folder ends in a backslash; a part's picture is "\Afbeeldingen\DirectX\" + folder +
        // file name, as the check on t[1].picture shows.
        const auto t = SpriteTable::build(QStringLiteral("Pneumatiek\\Onderdelen Basis\\"), kThreeParts,
                                          kThreeNames, bombs, glove);
        QCOMPARE(kinds(t), order);
        // The parts keep the listing's order with their words and Dutch names.
        QCOMPARE(t[0].bestandsNaam, QStringLiteral("Cilinder.bmp"));
        QCOMPARE(t[2].woord, QStringLiteral("Zuiger"));
        QCOMPARE(t[1].nederlandseNaam, QStringLiteral("klep"));
        QCOMPARE(t[1].picture,
                 QStringLiteral("\\Afbeeldingen\\DirectX\\Pneumatiek\\Onderdelen Basis\\Klep.bmp"));
        // Every bomb entry shares one word, one name and one picture, and that picture lies in the
        // DirectX root rather than in the chapter folder.
        for (const SpriteTable::Entry& e : t) {
            if (e.kind == Kind::Bomb) {
                QCOMPARE(e.woord, QStringLiteral("Bom"));
                QCOMPARE(e.nederlandseNaam, QStringLiteral("Kaboem"));
                QCOMPARE(e.picture, QStringLiteral("\\Afbeeldingen\\DirectX\\Bom.bmp"));
            }
        }
        // Only when a glove is asked for is the last entry the glove; its picture also lies in the
        // DirectX root.
        if (glove) {
            QCOMPARE(t.last().woord, QStringLiteral("Box00"));
            QCOMPARE(t.last().nederlandseNaam, QStringLiteral("Dreun"));
            QCOMPARE(t.last().picture, QStringLiteral("\\Afbeeldingen\\DirectX\\Box00.bmp"));
        }
        QCOMPARE(SpriteTable::vergrootSnelheidBij(3), 6);
    }

    // A folder of 30 pictures: the first 21 are parts, the bombs and the glove follow,
    // 32 sprites at most. A short word list leaves the last names empty.
    void atMostTwentyOneParts() {
        QStringList files;
        for (int i = 1; i <= 30; ++i)
            files << QStringLiteral("Plaatje %1.bmp").arg(i, 2, 10, QLatin1Char('0'));
        // With 10 bombs and a glove: 21 parts + 10 + 1 = 32, which equals kMaxSprites. So files
        // after the 21st are left out to make room.
        const auto t = SpriteTable::build(QStringLiteral("Alles\\"), files, {"een", "twee"}, 10, true);
        QCOMPARE(t.size(), SpriteTable::kMaxSprites);
        QCOMPARE(t.size(), 32);
        QCOMPARE(t[20].bestandsNaam, QStringLiteral("Plaatje 21.bmp"));
        QCOMPARE(t[21].kind, Kind::Bomb);
        // Only two names were given: entries 0 and 1 get them, and from entry 2 on the name is an
        // empty QString.
        QCOMPARE(t[1].nederlandseNaam, QStringLiteral("twee"));
        QCOMPARE(t[2].nederlandseNaam, QString());
        // The list line is the word, " - ", then the file name, where the word is the file name
        // without ".bmp".
        QCOMPARE(SpriteTable::listLine(t[0]), QStringLiteral("Plaatje 01 - Plaatje 01.bmp"));
    }

    void heightsFollowTheFactor_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("height");
        // Rows give width, factor and expected height; 74 × 1.35 = 99.9 rounds up to 100, and the
        // half-way rows expect the even neighbour: 202.5 gives 202, 13.5 gives 14, 112.5 gives
        // 112.
        QTest::addRow("74 x 1") << 74 << 1.0 << 74;
        QTest::addRow("74 x 1.35 = 99.9") << 74 << 1.35 << 100;
        QTest::addRow("150 x 1.35 = 202.5, half to even") << 150 << 1.35 << 202;
        QTest::addRow("10 x 1.35 = 13.5, half to even") << 10 << 1.35 << 14;
        QTest::addRow("10 x 0.9") << 10 << 0.9 << 9;
        QTest::addRow("125 x 0.9 = 112.5") << 125 << 0.9 << 112;
    }
    void heightsFollowTheFactor() {
        QFETCH(int, width);
        QFETCH(double, factor);
        QFETCH(int, height);
        QCOMPARE(SpriteTable::spriteHeight(width, factor), height);
    }

    // Rows give subject number, chosen text, expected folder and height factor. When a row does
    // not match a chapter, the folder passed in as the third argument of chapterChoice comes back
    // unchanged.
    void folderAndFactorOfAChoice_data() {
        QTest::addColumn<int>("vak");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("map");
        QTest::addColumn<double>("factor");
        const QString before = QStringLiteral("Engels\\Standaard\\");
        QTest::addRow("nothing chosen") << 0 << "Fruit"
                                        << "" << 1.0;
        QTest::addRow("demonstration, whatever the text") << 1 << "Music"
                                                          << "Alles\\" << 1.0;
        // This Elektro chapter's folder starts with a backslash, unlike every other row.
        QTest::addRow("P = U x I with its leading backslash") << 3 << "P = U x I"
                                                              << "\\Elektro\\P = U x I\\" << 1.0;
        // Of the two Pneumatiek rows, only the symbols chapter gets 0.9; the other keeps 1.0.
        QTest::addRow("Pneumatiek symbols are lower") << 6 << "Symbolen 01"
                                                      << "Pneumatiek\\Symbolen 01\\" << 0.9;
        QTest::addRow("other Pneumatiek chapter") << 6 << "Onderdelen Basis"
                                                  << "Pneumatiek\\Onderdelen Basis\\" << 1.0;
        QTest::addRow("photos are higher") << 8 << "Groep 2"
                                           << "Foto's\\Groep 2\\" << 1.35;
        // Subject 8 gets 1.35 even with an empty text, while the folder stays the one passed in.
        QTest::addRow("photos higher even without a chapter") << 8 << "" << before << 1.35;
        // The text and the folder are spelled differently here ("Wieso" against "Wiso"), so the
        // folder is not simply built from the text.
        QTest::addRow("GotIt's own spelling") << 5 << "Kapitel 10 blz 22 Wieso Aufräumen"
                                              << "Duits\\Kapitel 10 blz 22 Wiso Aufräumen\\" << 1.0;
        // A small "l" in the text still gives the folder with a capital "L", while row 123 shows
        // that "zomaar wat" in other case does not match.
        QTest::addRow("small l") << 7 << "Symbolen lasnaden"
                                 << "Metaal\\Symbolen Lasnaden\\" << 1.0;
        QTest::addRow("another subject's text keeps the folder") << 4 << "Groente" << before << 1.0;
        QTest::addRow("other letter case keeps the folder") << 4 << "zomaar wat" << before << 1.0;
        // Subjects 12 and -1 match no chapter: folder kept, factor 1.0.
        QTest::addRow("subject 12 keeps the folder") << 12 << "Fruit" << before << 1.0;
        QTest::addRow("subject -1 keeps the folder") << -1 << "Fruit" << before << 1.0;
    }
    void folderAndFactorOfAChoice() {
        QFETCH(int, vak);
        QFETCH(QString, text);
        QFETCH(QString, map);
        QFETCH(double, factor);
        const auto c = SpriteTable::chapterChoice(vak, text, QStringLiteral("Engels\\Standaard\\"));
        QCOMPARE(c.onderdelenMap, map);
        QCOMPARE(c.hoogteFactor, factor);
    }
};

OVANTA_TEST_MAIN(TestSpriteTable)
#include "test_sprite_table.moc"

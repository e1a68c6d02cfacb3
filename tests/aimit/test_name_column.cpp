// Filling the name column from a chapter folder: which pictures, in which order, with
// which Dutch words, and what a cleared board still answers.
#include "TestMain.h"
#include "TestProgram.h"
#include "aimit/NameColumn.h"

#include <QFile>
#include <QTest>

namespace {
// Root under the program folder where every chapter's pictures and word list are written; paths
// here use "/", while load reports chapter folders with backslashes.
const QString kDirectX = QStringLiteral("Afbeeldingen/DirectX/");

// n pictures "Woord 01.bmp".. in a folder, and a word list with `fields` fields.
void writeChapter(TestProgram& t, const QString& folder, int pictures, int fields,
                  const QString& ext = "bmp") {
    // Pictures are numbered from 1 with two zero-padded digits, so 3 pictures give "Woord 01.bmp"
    // to "Woord 03.bmp", and name order matches number order.
    for (int i = 1; i <= pictures; ++i)
        t.writePicture(kDirectX + folder +
                       QStringLiteral("Woord %1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(ext));
    // A negative field count writes pictures only, so the chapter has no Nederlands.txt at all;
    // zero still writes an empty word list.
    if (fields < 0) return;
    QStringList words;
    for (int i = 1; i <= fields; ++i)
        words << QStringLiteral("woord%1").arg(i);
    // One field per line, CRLF between lines, Latin-1 bytes; for 3 fields the file is
    // "woord1\r\nwoord2\r\nwoord3" with no trailing line break.
    t.writeFile(kDirectX + folder + "Nederlands.txt", words.join(QStringLiteral("\r\n")).toLatin1());
}

// Collects every box from 1 to Aim::kBoxes, empty ones included, so tests can compare a prefix of
// the column with mid().
QStringList texts(const Aim::NameColumn& c) {
    QStringList out;
    for (int i = 1; i <= Aim::kBoxes; ++i)
        out << c.box(i).text;
    return out;
}
} // namespace

class TestNameColumn : public QObject {
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void folderOfTheChapter_data();
    void folderOfTheChapter();
    void wmfOnlyForInstallationSymbols();
    void listingOrderAndQuotedFields();
    void clearKeepsTheDutchWords();
    void clearedBoardHitsNothing();
};

// The first row shows the cap: 20 pictures and 20 fields still fill only 15 boxes.
void TestNameColumn::sizes_data() {
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("fields"); // -1: no word list at all
    QTest::addColumn<int>("filled");
    QTest::addRow("20 pictures fill 15 boxes, 15 fields read") << 20 << 20 << 15;
    QTest::addRow("4 pictures") << 4 << 4 << 4;
    QTest::addRow("more fields than pictures") << 4 << 9 << 4;
    QTest::addRow("word list ends early") << 6 << 3 << 6;
    QTest::addRow("no word list") << 5 << -1 << 5;
    QTest::addRow("no pictures") << 0 << 3 << 0;
}

void TestNameColumn::sizes() {
    QFETCH(int, pictures);
    QFETCH(int, fields);
    QFETCH(int, filled);
    TestProgram t;
    writeChapter(t, "Engels/Standaard/", pictures, fields);
    Aim::NameColumn c;
    // Subject 4 with "Zomaar Wat" and an empty previous folder must return the chapter folder in
    // backslash form, though the files were written under "Engels/Standaard/".
    QCOMPARE(c.load(4, "Zomaar Wat", QString()), QStringLiteral("Engels\\Standaard\\"));
    QCOMPARE(c.aantalNamen(), filled);
    for (int i = 1; i <= Aim::kBoxes; ++i) {
        const Aim::NameBox& b = c.box(i);
        // Box i is visible exactly when i <= filled; a filled box shows the picture name without
        // extension, e.g. box 2 shows "Woord 02", and later boxes are empty.
        QCOMPARE(b.visible, i <= filled);
        QCOMPARE(b.text,
                 i <= filled ? QStringLiteral("Woord %1").arg(i, 2, 10, QLatin1Char('0')) : QString());
        // A filled box carries the matching field only when the word list reaches it; in "word
        // list ends early" boxes 4 to 6 show pictures but have empty tags.
        if (i <= filled) QCOMPARE(b.tag, i <= fields ? QStringLiteral("woord%1").arg(i) : QString());
    }
    // Reported upper-case with its dot, although the files were written as ".bmp".
    QCOMPARE(c.pictureExtension(), QStringLiteral(".BMP"));
}

void TestNameColumn::folderOfTheChapter_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("map");
    QTest::addColumn<int>("filled");
    // Subject 0 returns an empty folder and fills nothing, even when a previous folder is passed
    // in.
    QTest::addRow("no subject loads nothing") << 0 << "Zomaar Wat"
                                              << "Engels\\Standaard\\"
                                              << "" << 0;
    // This chapter's expected folder starts with a backslash, which later yields a doubled
    // separator in content paths.
    QTest::addRow("P = U x I, with its doubled separator") << 3 << "P = U x I"
                                                           << ""
                                                           << "\\Elektro\\P = U x I\\" << 3;
    QTest::addRow("Nask loads the quantities") << 2 << "F = m x a"
                                               << ""
                                               << "Nask\\Grootheden\\" << 2;
    // This chapter text maps to the Lassymbolen folder (4 pictures), not to "Symbolen Lasnaden" (6
    // pictures), which also exists.
    QTest::addRow("second Metaal chapter") << 7 << "Symbolen lasnaden"
                                           << ""
                                           << "Metaal\\Lassymbolen\\" << 4;
    // A chapter text the subject does not know makes load return the previous folder unchanged and
    // read that folder's 2 pictures.
    QTest::addRow("a text not in the list keeps the folder") << 4 << "Sports I"
                                                             << "Nask\\Grootheden\\"
                                                             << "Nask\\Grootheden\\" << 2;
    // "Tools" maps to a folder that was never written, so load still returns the folder but fills
    // no box.
    QTest::addRow("a missing folder") << 4 << "Tools"
                                      << ""
                                      << "Engels\\Digischool\\Tools\\" << 0;
}

void TestNameColumn::folderOfTheChapter() {
    QFETCH(int, vak);
    QFETCH(QString, chapter);
    QFETCH(QString, before);
    QFETCH(QString, map);
    QFETCH(int, filled);
    TestProgram t;
    // Each chapter gets a distinct picture count, so `filled` shows which folder was actually
    // read.
    writeChapter(t, "Elektro/P = U x I/", 3, 3);
    writeChapter(t, "Nask/Grootheden/", 2, 2);
    writeChapter(t, "Metaal/Lassymbolen/", 4, 4);
    writeChapter(t, "Metaal/Symbolen Lasnaden/", 6, 6);
    writeChapter(t, "Engels/Standaard/", 5, 5);
    Aim::NameColumn c;
    QCOMPARE(c.load(vak, chapter, before), map);
    QCOMPARE(c.aantalNamen(), filled);
    // The last filled box must carry its own field, e.g. 4 filled gives tag "woord4", so pictures
    // and words came from the same folder.
    if (filled) QCOMPARE(c.box(filled).tag, QStringLiteral("woord%1").arg(filled));
}

void TestNameColumn::wmfOnlyForInstallationSymbols() {
    TestProgram t;
    // Both folders hold BMP and WMF pictures of other names.
    for (const QString folder : {"Elektro/Symbolen Installatie/", "Elektro/Symbolen Stroomkring/"}) {
        t.writePicture(kDirectX + folder + "Lamp.bmp");
        t.writeFile(kDirectX + folder + "Schakelaar.WMF", "not read here");
        t.writeFile(kDirectX + folder + "Stopcontact.wmf", "not read here");
        // Two comma-separated fields on one line, with no line break.
        t.writeFile(kDirectX + folder + "Nederlands.txt", "eerste,tweede");
    }
    Aim::NameColumn c;
    // For this chapter only the WMF files are listed, matching the extension in either case, so
    // "Lamp.bmp" is left out.
    c.load(3, "Symbolen Installatie", QString());
    QCOMPARE(texts(c).mid(0, 3), (QStringList{"Schakelaar", "Stopcontact", ""}));
    QCOMPARE(c.box(2).tag, QStringLiteral("tweede"));
    QCOMPARE(c.pictureExtension(), QStringLiteral(".WMF"));
    // Reloading the same column replaces its names; this chapter lists only the BMP and ignores
    // the WMF files.
    c.load(3, "Symbolen Stroomkring", QString());
    // Box 2 is empty after the reload, so "Stopcontact" from the earlier load does not linger.
    QCOMPARE(texts(c).mid(0, 2), (QStringList{"Lamp", ""}));
    QCOMPARE(c.box(1).tag, QStringLiteral("eerste"));
    QCOMPARE(c.pictureExtension(), QStringLiteral(".BMP"));
}

void TestNameColumn::listingOrderAndQuotedFields() {
    TestProgram t;
    const QString folder = kDirectX + "Duits/Transport/";
    for (const char* name : {"zug.bmp", "Auto.BMP", "boot.bmp", "Fahrrad.bmp"})
        t.writePicture(folder + name);
    // Fields split at commas and at line ends alike, and quotes keep a comma inside one field:
    // auto, boot, "fiets, twee wielen", trein.
    t.writeFile(folder + "Nederlands.txt", "\"auto\",boot\r\n\"fiets, twee wielen\"\r\ntrein\r\n");
    Aim::NameColumn c;
    c.load(5, "Transport", QString());
    // Names compared without regard to case, one field per picture in that order.
    QCOMPARE(texts(c).mid(0, 4), (QStringList{"Auto", "boot", "Fahrrad", "zug"}));
    // The surrounding quotes are stripped from the field.
    QCOMPARE(c.box(1).tag, QStringLiteral("auto"));
    QCOMPARE(c.box(3).tag, QStringLiteral("fiets, twee wielen"));
    QCOMPARE(c.box(4).tag, QStringLiteral("trein"));
}

void TestNameColumn::clearKeepsTheDutchWords() {
    TestProgram t;
    writeChapter(t, "Engels/Standaard/", 3, 3);
    Aim::NameColumn c;
    c.load(4, "Zomaar Wat", QString());
    c.clear();
    // clear leaves the name count at 3 while it empties and hides the boxes.
    QCOMPARE(c.aantalNamen(), 3);
    QCOMPARE(c.box(2).text, QString());
    QVERIFY(!c.box(2).visible);
    // The Dutch word survives clear, so a cleared box still carries its tag.
    QCOMPARE(c.box(2).tag, QStringLiteral("woord2"));
}

void TestNameColumn::clearedBoardHitsNothing() {
    TestProgram t;
    writeChapter(t, "Engels/Standaard/", 15, 15);
    Aim::NameColumn c;
    c.load(4, "Zomaar Wat", QString());
    // With 15 names, y 350.0 falls on box 9 and y 26.2 on box 1.
    QCOMPARE(c.hit(350.0), 9);
    QCOMPARE(c.hit(26.2), 1);
    c.clear();
    // After clear, the same positions hit no box.
    QCOMPARE(c.hit(350.0), 0);
    QCOMPARE(c.hit(26.2), 0);
    // A new chapter with fewer names: the boxes past them are hidden and hit nothing.
    t.writePicture(kDirectX + "Engels/Digischool/Music/Gitaar.bmp");
    // A one-picture chapter from another folder: box 1 is hit again, while box 9, filled before,
    // is now hidden.
    c.load(4, "Music", QString());
    QCOMPARE(c.hit(26.2), 1);
    QCOMPARE(c.hit(350.0), 0);
}

OVANTA_TEST_MAIN(TestNameColumn)
#include "test_name_column.moc"

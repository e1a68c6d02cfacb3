// What aiming and firing show and play: the labels, the item and shot pictures, the
// spoken name and the laser sounds, for a hit, a miss and a cleared board.
#include "TestMain.h"
#include "TestProgram.h"
#include "aimit/NameColumn.h"
#include "aimit/Shots.h"
#include "frame/catalogue/Catalogue.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using Aim::Side;

namespace {
// Same content root as the name column tests, with "/" separators for writing files.
const QString kDirectX = QStringLiteral("Afbeeldingen/DirectX/");
// Aim heights: the tests expect 26.2 on box 1, 350.0 on box 9 and 48.9 on no box at all.
const double kBox1 = 26.2, kBox9 = 350.0, kGap = 48.9;

// Writes each file as a picture and one word list line of "nl " plus the name; e.g. {"Cat.bmp",
// "Dog.bmp"} gives "nl Cat,nl Dog". Returns the column loaded with no previous folder.
Aim::NameColumn loaded(TestProgram& t, int vak, const QString& chapter, const QString& folder,
                       const QStringList& files) {
    for (const QString& f : files)
        t.writePicture(kDirectX + folder + f);
    QStringList words;
    for (const QString& f : files)
        words << QStringLiteral("nl ") + f.chopped(4);
    t.writeFile(kDirectX + folder + "Nederlands.txt", words.join(QLatin1Char(',')).toLatin1());
    Aim::NameColumn c;
    c.load(vak, chapter, QString());
    return c;
}
} // namespace

class TestShots : public QObject {
    Q_OBJECT
private slots:
    void aimAtABox_data();
    void aimAtABox();
    void aimAtNothing();
    void aFileNameLeavingItsFolder();
    void fireHit_data();
    void fireHit();
    void fireMiss_data();
    void fireMiss();
    void clearedBoard();
    void pairedPictures_data();
    void pairedPictures();
    void laserSounds();
};

void TestShots::aimAtABox_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("voice");
    // The expected picture path uses backslashes and an upper-case extension; the voice sits under
    // Geluiden\Stemmen with the voice name folder and ".wav".
    QTest::addRow("a BMP chapter") << 4 << "Zomaar Wat"
                                   << "Engels/Standaard/"
                                   << "Dog.bmp"
                                   << "\\Afbeeldingen\\DirectX\\Engels\\Standaard\\Dog.BMP"
                                   << "\\Geluiden\\Stemmen\\Engels\\Standaard\\Narrator\\Dog.wav";
    QTest::addRow("installation symbols show WMF")
        << 3 << "Symbolen Installatie"
        << "Elektro/Symbolen Installatie/"
        << "Lamp.wmf"
        << "\\Afbeeldingen\\DirectX\\Elektro\\Symbolen Installatie\\Lamp.WMF"
        << "\\Geluiden\\Stemmen\\Elektro\\Symbolen Installatie\\Narrator\\Lamp.wav";
    // The catalogue folder of this chapter begins with a backslash, so both paths expect a doubled
    // separator after DirectX and after Stemmen.
    QTest::addRow("P = U x I keeps its doubled separator")
        << 3 << "P = U x I"
        << "Elektro/P = U x I/"
        << "Vermogen.bmp"
        << "\\Afbeeldingen\\DirectX\\\\Elektro\\P = U x I\\Vermogen.BMP"
        << "\\Geluiden\\Stemmen\\\\Elektro\\P = U x I\\Narrator\\Vermogen.wav";
}

void TestShots::aimAtABox() {
    QFETCH(int, vak);
    QFETCH(QString, chapter);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, picture);
    QFETCH(QString, voice);
    TestProgram t;
    const Aim::NameColumn c = loaded(t, vak, chapter, folder, {file});
    // The chapter is built from the catalogue's folder for this subject and chapter text, plus the
    // voice name "Narrator"; each row must have a catalogue entry.
    const Aim::Chapter ch{vak, *Catalogue::folder(Catalogue::Screen::AimIt, vak, chapter), chapter,
                          "Narrator"};
    const Aim::Aiming a = Aim::aim(c, kBox1, ch);
    QCOMPARE(a.box, 1);
    // The caption is the box's Dutch word with one space on each side, e.g. " nl Dog ".
    QCOMPARE(a.caption, QStringLiteral(" nl ") + file.chopped(4) + QLatin1Char(' '));
    QCOMPARE(a.itemPicture, picture);
    QCOMPARE(a.voice, voice);
    QVERIFY(!a.clearShot);
    // The doubled separator is harmless: the picture is found.
    QVERIFY(QFile::exists(Platform::content().resolve(a.itemPicture)));
}

void TestShots::aimAtNothing() {
    TestProgram t;
    const Aim::NameColumn c = loaded(t, 4, "Zomaar Wat", "Engels/Standaard/", {"Cat.bmp", "Dog.bmp"});
    const Aim::Chapter ch{4, "Engels\\Standaard\\", "Zomaar Wat", "Narrator"};
    // A gap between boxes, box 9 with only 2 names loaded, and points far above and below the
    // column must all aim at nothing.
    for (double y : {kGap, kBox9, -24284.2, 700.0}) {
        const Aim::Aiming a = Aim::aim(c, y, ch);
        QCOMPARE(a.box, 0);
        // With no box the caption is " - ", both paths are empty and clearShot is set.
        QCOMPARE(a.caption, QStringLiteral(" - "));
        QCOMPARE(a.itemPicture, QString());
        QCOMPARE(a.voice, QString());
        QVERIFY(a.clearShot);
    }
}

void TestShots::aFileNameLeavingItsFolder() {
    TestProgram t;
    // On this system a file name may hold a backslash, which the content paths read as
    // a separator: such a name shows its word but opens and plays nothing, not even the
    // picture and voice of the sub-folder it seems to name.
    const QString folder = kDirectX + "Engels/Standaard/";
    // A real sub-folder picture and voice exist, so a lookup that split the odd name at its
    // backslash would find them; the empty paths below show it does not.
    t.writePicture(folder + "Animatie/Dog.BMP");
    t.writeWav("Geluiden/Stemmen/Engels/Standaard/Narrator/Animatie/Dog.wav");
    // Written straight through QFile so the backslash stays a plain character in the file name.
    QFile odd(t.path(folder) + "Animatie\\Dog.bmp");
    QVERIFY(odd.open(QIODevice::WriteOnly));
    odd.write("BM");
    odd.close();
    t.writeFile(folder + "Nederlands.txt", "hond");
    Aim::NameColumn c;
    c.load(4, "Zomaar Wat", QString());
    // Only the odd file counts: the Animatie sub-folder is not listed as a name.
    QCOMPARE(c.aantalNamen(), 1);
    QCOMPARE(c.box(1).text, QStringLiteral("Animatie\\Dog"));
    const Aim::Chapter ch{4, "Engels\\Standaard\\", "Zomaar Wat", "Narrator"};
    const Aim::Aiming a = Aim::aim(c, kBox1, ch);
    QCOMPARE(a.box, 1);
    // The caption still comes from the word list, so the name shows its word.
    QCOMPARE(a.caption, QStringLiteral(" hond "));
    QCOMPARE(a.itemPicture, QString());
    QCOMPARE(a.voice, QString());
    // No paired picture is built for such a name either.
    QCOMPARE(Aim::pairedPicture(7, "Lasnaden", c.box(1).text), QString());
    // A name of "." or "..", or one holding "/", is refused.
    for (const QString bad : {"..", ".", "a/b"})
        QVERIFY(!Aim::staysInFolder(bad));
    // Two dots inside a longer name are allowed.
    QVERIFY(Aim::staysInFolder("Dog..Cat"));
}

void TestShots::fireHit_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shotPicture");
    // shotPicture is the paired picture from another folder, or empty where the chapter has no
    // counterpart.
    QTest::addRow("English: no counterpart") << 4 << "Zomaar Wat"
                                             << "Engels/Standaard/"
                                             << "Dog.bmp"
                                             << "";
    // A WMF installation symbol pairs with the BMP of the same name in Schakelmateriaal.
    QTest::addRow("installation symbols: the switchgear")
        << 3 << "Symbolen Installatie"
        << "Elektro/Symbolen Installatie/"
        << "Lamp.wmf"
        << "\\Afbeeldingen\\DirectX\\Elektro\\Schakelmateriaal\\Lamp.BMP";
    QTest::addRow("switchgear: none back") << 3 << "Schakelmateriaal"
                                           << "Elektro/Schakelmateriaal/"
                                           << "Lamp.bmp"
                                           << "";
    QTest::addRow("welds: their symbols") << 7 << "Lasnaden"
                                          << "Metaal/Lasnaden/"
                                          << "Hoeklas.bmp"
                                          << "\\Afbeeldingen\\DirectX\\Metaal\\Lassymbolen\\Hoeklas.BMP";
    // The two Metaal chapters point at each other's folders.
    QTest::addRow("weld symbols: the other folder")
        << 7 << "Symbolen lasnaden"
        << "Metaal/Lassymbolen/"
        << "Hoeklas.bmp"
        << "\\Afbeeldingen\\DirectX\\Metaal\\Symbolen Lasnaden\\Hoeklas.BMP";
}

void TestShots::fireHit() {
    QFETCH(int, vak);
    QFETCH(QString, chapter);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, shotPicture);
    TestProgram t;
    const Aim::NameColumn c = loaded(t, vak, chapter, folder, {file});
    const Aim::Chapter ch{vak, *Catalogue::folder(Catalogue::Screen::AimIt, vak, chapter), chapter,
                          "Narrator"};
    // Both sides give the same result on a hit.
    for (Side side : {Side::Links, Side::Rechts}) {
        const Aim::Shot s = Aim::fire(c, side, kBox1, ch);
        QCOMPARE(s.box, 1);
        // On a hit the caption is the picture name, not the Dutch word: " Dog ", where aiming
        // showed " nl Dog ".
        QCOMPARE(s.caption, QLatin1Char(' ') + file.chopped(4) + QLatin1Char(' '));
        QCOMPARE(s.shotPicture, shotPicture);
        // The item picture is cleared on a hit; the shot picture shows instead.
        QCOMPARE(s.itemPicture, QString());
        QCOMPARE(s.sound, QStringLiteral("\\Geluiden\\Laser.wav"));
    }
}

void TestShots::fireMiss_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("glasses");
    // Side goes through the data table as int and is turned back with Side(side).
    QTest::addRow("left") << int(Side::Links) << "\\Afbeeldingen\\Algemeen\\Bril_Links.bmp";
    QTest::addRow("right") << int(Side::Rechts) << "\\Afbeeldingen\\Algemeen\\Bril_Rechts.bmp";
}

void TestShots::fireMiss() {
    QFETCH(int, side);
    QFETCH(QString, glasses);
    TestProgram t;
    // Five names, aimed straight across: past the last box.
    const Aim::NameColumn c =
        loaded(t, 4, "Zomaar Wat", "Engels/Standaard/", {"A.bmp", "B.bmp", "C.bmp", "D.bmp", "E.bmp"});
    const Aim::Chapter ch{4, "Engels\\Standaard\\", "Zomaar Wat", "Narrator"};
    // Only five names are loaded, so the box 9 height aims at nothing.
    QCOMPARE(Aim::aim(c, kBox9, ch).caption, QStringLiteral(" - "));
    const Aim::Shot s = Aim::fire(c, Side(side), kBox9, ch);
    QCOMPARE(s.box, 0);
    // A miss shows the glasses picture for the firing side, no shot picture and the miss sound.
    QCOMPARE(s.caption, QStringLiteral("Brilletje nodig?"));
    QCOMPARE(s.itemPicture, glasses);
    QCOMPARE(s.shotPicture, QString());
    QCOMPARE(s.sound, QStringLiteral("\\Geluiden\\Laser gemist.wav"));
}

void TestShots::clearedBoard() {
    TestProgram t;
    Aim::NameColumn c = loaded(t, 3, "Symbolen Installatie", "Elektro/Symbolen Installatie/", {"Lamp.wmf"});
    const Aim::Chapter ch{3, "Elektro\\Symbolen Installatie\\", "Symbolen Installatie", "Narrator"};
    // Before clear the same shot hits box 1.
    QCOMPARE(Aim::fire(c, Side::Links, kBox1, ch).box, 1);
    c.clear();
    // Nothing is looked for under an empty name: aiming shows nothing, firing misses.
    const Aim::Aiming a = Aim::aim(c, kBox1, ch);
    // After clear the position of box 1 gives box 0, with no picture or voice looked up.
    QCOMPARE(a.box, 0);
    QCOMPARE(a.itemPicture, QString());
    QCOMPARE(a.voice, QString());
    const Aim::Shot s = Aim::fire(c, Side::Rechts, kBox1, ch);
    QCOMPARE(s.box, 0);
    QCOMPARE(s.shotPicture, QString());
    // Firing at a cleared box counts as a miss.
    QCOMPARE(s.caption, QStringLiteral("Brilletje nodig?"));
}

void TestShots::pairedPictures_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("formule");
    QTest::addColumn<QString>("picture");
    // Only three subject and chapter pairs yield a picture; every other row expects an empty path.
    const QString x = QStringLiteral("\\Afbeeldingen\\DirectX\\");
    QTest::addRow("installation symbols")
        << 3 << "Symbolen Installatie" << x + "Elektro\\Schakelmateriaal\\Wand.BMP";
    QTest::addRow("welds") << 7 << "Lasnaden" << x + "Metaal\\Lassymbolen\\Wand.BMP";
    QTest::addRow("weld symbols") << 7 << "Symbolen lasnaden" << x + "Metaal\\Symbolen Lasnaden\\Wand.BMP";
    // Chapter text is matched with its case: a capital L gives no pair.
    QTest::addRow("weld symbols as other screens spell it") << 7 << "Symbolen Lasnaden"
                                                            << "";
    QTest::addRow("switchgear") << 3 << "Schakelmateriaal"
                                << "";
    QTest::addRow("circuit symbols") << 3 << "Symbolen Stroomkring"
                                     << "";
    QTest::addRow("pneumatics") << 6 << "Onderdelen"
                                << "";
    // The chapter text alone is not enough; it must belong to the given subject.
    QTest::addRow("chapter of another subject") << 7 << "Symbolen Installatie"
                                                << "";
    QTest::addRow("after a subject button") << 3 << "--"
                                            << "";
}

void TestShots::pairedPictures() {
    QFETCH(int, vak);
    QFETCH(QString, formule);
    QFETCH(QString, picture);
    // The name is given without extension; the result adds ".BMP".
    QCOMPARE(Aim::pairedPicture(vak, formule, "Wand"), picture);
}

void TestShots::laserSounds() {
    // 1 gives the hit sound and 0 the miss sound; any other value, such as -1 or 2, gives an empty
    // path.
    QCOMPARE(Aim::laserSound(1), QStringLiteral("\\Geluiden\\Laser.wav"));
    QCOMPARE(Aim::laserSound(0), QStringLiteral("\\Geluiden\\Laser gemist.wav"));
    QCOMPARE(Aim::laserSound(-1), QString());
    QCOMPARE(Aim::laserSound(2), QString());
}

OVANTA_TEST_MAIN(TestShots)
#include "test_shots.moc"

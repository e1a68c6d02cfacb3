// The files behind DragIt's hints: voices of a hover and a press, the pressed picture,
// and the counterpart of the right-hand panel, per subject and chapter.
#include "TestMain.h"

#include "dragit/HintRules.h"

#include <QTest>

using namespace DragItHints;

namespace {
// The voice set passed as the last argument. `voice` builds "\Geluiden\Stemmen\" + map + set + "\"
// + word + ".wav", so voice("Some\Map\", "Naam") gives
// "\Geluiden\Stemmen\Some\Map\Narrator\Naam.wav".
const QString kStem = QStringLiteral("Narrator");
QString voice(const QString& map, const QString& word) {
    return QStringLiteral("\\Geluiden\\Stemmen\\") + map + kStem + QLatin1Char('\\') + word +
           QStringLiteral(".wav");
}
} // namespace

class TestHintRules : public QObject {
    Q_OBJECT
private slots:
    void hoverVoice_data();
    void hoverVoice();
    void pressVoice_data();
    void pressVoice();
    void pressedPictures();
    void counterparts_data();
    void counterparts();
};

void TestHintRules::hoverVoice_data() {
    QTest::addColumn<QString>("omschrijving");
    QTest::addColumn<QString>("formule");
    QTest::addColumn<QString>("voice");
    const QString map = QStringLiteral("Some\\Map\\");
    // The name is "Naam", the caption of its picture "Bijschrift".
    QTest::addRow("Aap Noot Mies") << "Leesplankje"
                                   << "Aap Noot Mies"
                                   << "\\Geluiden\\Stemmen\\Leesplankje\\Stokoud\\Narrator\\Naam.wav";
    QTest::addRow("Iconen") << "Leesplankje"
                            << "Iconen"
                            << "\\Geluiden\\Stemmen\\Leesplankje\\Iconen\\Narrator\\Naam.wav";
    QTest::addRow("Leesplankje, other board") << "Leesplankje"
                                              << "Heden"
                                              << "";
    // Elektro speaks the caption, "Bijschrift", instead of the name.
    QTest::addRow("Elektro speaks the caption") << "Elektro"
                                                << "U = I x R" << voice(map, "Bijschrift");
    QTest::addRow("Technologie ZW") << "Technologie" << QString::fromUtf8("ZW Ingrediënten 01")
                                    << voice(map, "Naam");
    QTest::addRow("Technologie I") << "Technologie"
                                   << "TN Elek. Symbolen I" << voice(map, "Naam");
    QTest::addRow("Technologie II") << "Technologie"
                                    << "TN Elek. Symbolen II" << voice(map, "Bijschrift");
    QTest::addRow("Engels") << "Engels"
                            << "Tools" << voice(map, "Naam");
    QTest::addRow("Metaal") << "Metaal"
                            << "Lasnaden" << voice(map, "Naam");
    // Subjects not listed above, and the "--" placeholder, fall back to the name in the passed
    // map.
    QTest::addRow("no subject") << "--"
                                << "--" << voice(map, "Naam");
}

void TestHintRules::hoverVoice() {
    QFETCH(QString, omschrijving);
    QFETCH(QString, formule);
    QFETCH(QString, voice);
    // The argument order is subject, chapter, name, caption, map, voice set.
    QCOMPARE(DragItHints::hoverVoice(omschrijving, formule, "Naam", "Bijschrift", "Some\\Map\\", kStem),
             voice);
}

void TestHintRules::pressVoice_data() {
    QTest::addColumn<QString>("formule");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("secondFrame");
    const QString map = QStringLiteral("M\\");
    // The picture's caption is "Bijschrift", its name (tag) "Naam".
    for (const char* c : {"Symbolen Installatie", "Elektronica", "Symbolen Elektronica", "Schakelmateriaal"})
        QTest::addRow("%s", c) << c << voice(map, "Bijschrift") << "";
    // Only Symbolen Stroomkring has a second frame: "\Afbeeldingen\DirectX\" + map + "Animatie\" +
    // caption + " 02.BMP".
    QTest::addRow("Symbolen Stroomkring") << "Symbolen Stroomkring" << voice(map, "Bijschrift")
                                          << "\\Afbeeldingen\\DirectX\\M\\Animatie\\Bijschrift 02.BMP";
    QTest::addRow("Aap Noot Mies") << "Aap Noot Mies"
                                   << "\\Geluiden\\Stemmen\\Leesplankje\\Stokoud\\Narrator\\Naam.wav"
                                   << "";
    QTest::addRow("Iconen") << "Iconen"
                            << "\\Geluiden\\Stemmen\\Leesplankje\\Iconen\\Narrator\\Naam.wav"
                            << "";
    // The formula chapters speak the name. "Music" stands for a chapter not listed here, and it
    // also speaks the name.
    QTest::addRow("U = I x R speaks the name") << "U = I x R" << voice(map, "Naam") << "";
    QTest::addRow("P = U x I speaks the name") << "P = U x I" << voice(map, "Naam") << "";
    QTest::addRow("Engels") << "Music" << voice(map, "Naam") << "";
}

void TestHintRules::pressVoice() {
    QFETCH(QString, formule);
    QFETCH(QString, voice);
    QFETCH(QString, secondFrame);
    // Unlike `hoverVoice`, `pressVoice` takes the caption before the name. `secondFrame` takes the
    // caption last.
    QCOMPARE(DragItHints::pressVoice(formule, "Bijschrift", "Naam", "M\\", kStem), voice);
    QCOMPARE(DragItHints::secondFrame(formule, "M\\", "Bijschrift"), secondFrame);
}

void TestHintRules::pressedPictures() {
    // The pressed picture is map + "Animatie\" + word with a capital ".BMP"; the recognition sound
    // lives in the map's Herkenning folder.
    QCOMPARE(pressedPicture("Engels\\Standaard\\", "apple"),
             QStringLiteral("\\Afbeeldingen\\DirectX\\Engels\\Standaard\\Animatie\\apple.BMP"));
    QCOMPARE(recognitionSound("Engels\\Standaard\\", "apple"),
             QStringLiteral("\\Geluiden\\Stemmen\\Engels\\Standaard\\Herkenning\\apple.wav"));
    // The word a counterpart goes by.
    QCOMPARE(counterpartWord("Elektro", "Lamp", "Lichtpunt", "Lichtpunt"), QStringLiteral("Lamp"));
    QCOMPARE(counterpartWord("Technologie", "Gloeilamp", "Lamp", "Lamp"), QStringLiteral("Lamp"));
    QCOMPARE(counterpartWord("Metaal", "V-naad", "V-las", "V-las"), QStringLiteral("V-las"));
}

// Each case gives the folders to search for the counterpart picture, in order. An empty list means
// the chapter has none.
void TestHintRules::counterparts_data() {
    QTest::addColumn<QString>("omschrijving");
    QTest::addColumn<QString>("elektroChapter"); // the settings panel's chapter
    QTest::addColumn<QString>("formule");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("files");
    const QString root = QStringLiteral("\\Afbeeldingen\\DirectX\\");
    QTest::addRow("Symbolen Installatie")
        << "Elektro"
        << "Symbolen Installatie"
        << "x"
        << "Caption" << QStringList{root + "Elektro\\Schakelmateriaal\\Caption.bmp"};
    QTest::addRow("Symbolen Stroomkring")
        << "Elektro"
        << "Symbolen Stroomkring"
        << "x"
        << "Caption" << QStringList{root + "Elektro\\Afbeeldingen\\Caption.bmp"};
    // Schakelmateriaal is the one chapter with two folders, and Symbolen Installatie is searched
    // before Afbeeldingen.
    QTest::addRow("Schakelmateriaal, two folders")
        << "Elektro"
        << "Schakelmateriaal"
        << "x"
        << "Caption"
        << QStringList{root + "Elektro\\Symbolen Installatie\\Caption.bmp",
                       root + "Elektro\\Afbeeldingen\\Caption.bmp"};
    QTest::addRow("Symbolen Elektronica")
        << "Elektro"
        << "Symbolen Elektronica"
        << "x"
        << "Caption" << QStringList{root + "Elektro\\Elektronica\\Caption.bmp"};
    QTest::addRow("Elektronica") << "Elektro"
                                 << "Elektronica"
                                 << "x"
                                 << "Caption"
                                 << QStringList{root + "Elektro\\Symbolen Elektronica\\Caption.bmp"};
    // A formula chapter under Elektro falls back to the picture's own map, which is the last
    // argument of `counterpartFiles`.
    QTest::addRow("Elektro formula: own picture") << "Elektro"
                                                  << "U = I x R"
                                                  << "x"
                                                  << "Caption" << QStringList{root + "Own\\Map\\Caption.bmp"};
    // For Elektro the settings panel's chapter decides, not `formule`: Elektronica leads to
    // Symbolen Elektronica here.
    QTest::addRow("Elektro goes by the panel's chapter")
        << "Elektro"
        << "Elektronica"
        << "Symbolen Stroomkring"
        << "C" << QStringList{root + "Elektro\\Symbolen Elektronica\\C.bmp"};
    // Metaal goes by `formule` and pairs Lasnaden with Symbolen Lasnaden both ways. Only the
    // lower-case "Symbolen lasnaden" is known, so the capitalised name in the row below gives
    // nothing.
    QTest::addRow("Lasnaden") << "Metaal"
                              << ""
                              << "Lasnaden"
                              << "Hoeknaad" << QStringList{root + "Metaal\\Symbolen Lasnaden\\Hoeknaad.bmp"};
    QTest::addRow("Symbolen lasnaden") << "Metaal"
                                       << ""
                                       << "Symbolen lasnaden"
                                       << "Hoeknaad" << QStringList{root + "Metaal\\Lasnaden\\Hoeknaad.bmp"};
    QTest::addRow("Metaal, unknown chapter") << "Metaal"
                                             << "Symbolen lasnaden"
                                             << "Symbolen Lasnaden"
                                             << "H" << QStringList{};
    // Pneumatiek pairs Onderdelen Basis with Symbolen 01 both ways, and any other chapter gives
    // nothing.
    QTest::addRow("Onderdelen Basis")
        << "Pneumatiek"
        << ""
        << "Onderdelen Basis"
        << "Cilinder" << QStringList{root + "Pneumatiek\\Symbolen 01\\Cilinder.bmp"};
    QTest::addRow("Symbolen 01") << "Pneumatiek"
                                 << ""
                                 << "Symbolen 01"
                                 << "Cilinder"
                                 << QStringList{root + "Pneumatiek\\Onderdelen Basis\\Cilinder.bmp"};
    QTest::addRow("Pneumatiek, unknown chapter") << "Pneumatiek"
                                                 << ""
                                                 << "Onderdelen"
                                                 << "C" << QStringList{};
    // Technologie always searches its Afbeeldingen folder, whatever the chapter.
    QTest::addRow("Technologie, any chapter")
        << "Technologie"
        << ""
        << "Anders"
        << "Diode" << QStringList{root + "Technologie\\Afbeeldingen\\Diode.bmp"};
    // Engels and Leesplankje use the picture's own map.
    QTest::addRow("Engels: own picture") << "Engels"
                                         << ""
                                         << "Tools"
                                         << "saw" << QStringList{root + "Own\\Map\\saw.bmp"};
    QTest::addRow("Leesplankje: own picture") << "Leesplankje"
                                              << ""
                                              << "Iconen"
                                              << "Ster" << QStringList{root + "Own\\Map\\Ster.bmp"};
}

void TestHintRules::counterparts() {
    QFETCH(QString, omschrijving);
    QFETCH(QString, elektroChapter);
    QFETCH(QString, formule);
    QFETCH(QString, word);
    QFETCH(QStringList, files);
    QCOMPARE(counterpartFiles(omschrijving, elektroChapter, formule, word, "Own\\Map\\"), files);
}

OVANTA_TEST_MAIN(TestHintRules)
#include "test_hint_rules.moc"

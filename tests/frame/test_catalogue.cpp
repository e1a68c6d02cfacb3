/*
 * Checks through Qt Test data-driven slots that Catalogue maps each screen and subject number
 * (vak) to its chapter lists, result columns, picture folders, file patterns, counterpart folders,
 * subject records and switches. Two shared tables drive most rows: kColumns gives the two result
 * columns of each (vak, chapter number), and expectedLists gives each screen's chapter texts.
 * columns_data joins them, using numbersOf and columnsOf, so every listed text must resolve to its
 * chapter's columns. Tests that touch files or a database build a TestProgram and write into it
 * first. The name tests call Settings::reset before BepaalVakNaam so that earlier values do not
 * carry over.
 */
#include "Schema.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/WordList.h"
#include "frame/data/AppSettings.h"
#include "frame/state/Settings.h"

#include <QSet>
#include <QTest>

using Catalogue::Screen;
// Needed so that QTest::addColumn<Screen> and QFETCH can carry Screen values in data rows; without
// it those templates do not compile.
Q_DECLARE_METATYPE(Catalogue::Screen)

namespace {

// The result columns of every chapter, by subject and chapter number, as the
// database has them.
struct Columns {
    // Subject number as Catalogue takes it; this table holds rows for 2 through 11 only.
    int vak;
    // Chapter number within the subject, counted from 1; a pair of vak and number appears once.
    int number;
    // The names do not share one pattern: subject 8 uses Groep_1 here, but Groep_D01 for the
    // dragged column.
    const char* time;
    const char* dragged;
};
// databaseHasEveryColumnTheScreensName compares this table with Schema both as sets and by count,
// so the rows and the schema's column lists must match one to one.
const Columns kColumns[] = {
    {2, 1, "Natuurkunde_01", "Natuurkunde_D01"},
    {3, 1, "Elektro_01", "Elektro_D01"},
    {3, 2, "Elektro_02", "Elektro_D02"},
    {3, 3, "Elektro_03", "Elektro_D03"},
    {3, 4, "Elektro_04", "Elektro_D04"},
    {3, 5, "Elektro_05", "Elektro_D05"},
    {3, 6, "Elektro_06", "Elektro_D06"},
    {3, 7, "Elektro_07", "Elektro_D07"},
    {4, 1, "Engels_01", "Engels_D01"},
    {4, 2, "Engels_02", "Engels_D02"},
    {4, 3, "Engels_03", "Engels_D03"},
    {4, 4, "Engels_04", "Engels_D04"},
    {4, 5, "Engels_05", "Engels_D05"},
    {4, 6, "Engels_06", "Engels_D06"},
    {4, 7, "Engels_07", "Engels_D07"},
    {4, 8, "Engels_08", "Engels_D08"},
    {4, 9, "Engels_09", "Engels_D09"},
    {4, 10, "Engels_10", "Engels_D10"},
    {4, 11, "Engels_11", "Engels_D11"},
    {4, 12, "Engels_12", "Engels_D12"},
    {5, 1, "Duits_01", "Duits_D01"},
    {5, 2, "Duits_02", "Duits_D02"},
    {5, 3, "Duits_03", "Duits_D03"},
    {5, 4, "Duits_04", "Duits_D04"},
    {5, 5, "Duits_05", "Duits_D05"},
    {5, 6, "Duits_06", "Duits_D06"},
    {5, 7, "Duits_07", "Duits_D07"},
    {6, 1, "Pneumatiek_01", "Pneumatiek_D01"},
    {6, 2, "Pneumatiek_02", "Pneumatiek_D02"},
    {7, 1, "Metaal_01", "Metaal_D01"},
    {7, 2, "Metaal_02", "Metaal_D02"},
    {8, 1, "Groep_1", "Groep_D01"},
    {8, 2, "Groep_2", "Groep_D02"},
    {8, 3, "Groep_3", "Groep_D03"},
    {8, 4, "Groep_4", "Groep_D04"},
    {9, 1, "Orgaanstelsel_01", "Orgaanstelsel_D01"},
    {10, 1, "Voeding_en_Gezondheid_01", "Voeding_en_Gezondheid_D01"},
    {10, 2, "Voeding_en_Gezondheid_02", "Voeding_en_Gezondheid_D02"},
    {11, 1, "Technologie_01", "Technologie_D01"},
    {11, 2, "Technologie_02", "Technologie_D02"},
    {11, 3, "Technologie_03", "Technologie_D03"},
};

// Linear scan that returns a pointer into the static table, or nullptr when the pair is not
// listed; (3, 7) gives the Elektro_07 row, while (1, 1) gives nullptr because subject 1 has no
// row.
const Columns* columnsOf(int vak, int number) {
    for (const Columns& c : kColumns)
        if (c.vak == vak && c.number == number) return &c;
    return nullptr;
}

// Each screen's chapter list of a subject: the texts in list order with the chapter
// number of each.
struct ListExpectation {
    // Screen whose list is checked; a subject that has no row for a screen goes unchecked for that
    // screen.
    Screen screen;
    int vak;
    // An empty list asserts that the screen offers no chapters for that subject.
    QStringList texts;
    // Needed only where a screen skips chapters, as AimIt does for subject 3, which lists 1, 2, 3,
    // 4 and 7.
    QList<int> numbers; // empty: 1, 2, 3, ...
};

// Chapters 1 to 7 of subject 3, in order, for every screen that lists them all.
const QStringList kElektro = {
    "U = I x R",   "P = U x I",       "Symbolen Installatie", "Symbolen Stroomkring", "Symbolen Elektronica",
    "Elektronica", "Schakelmateriaal"};
// Twelve chapters; AimIt takes only the first nine, through mid(0, 9), so it has no Sports I.
const QStringList kEngels = {"Zomaar Wat", "Wild Animals I", "Wild Animals II", "Domestic Animals",
                             "Insects I",  "Insects II",     "Music",           "Computers",
                             "Tools",      "Sports I",       "Sports II",       "Vegetables"};
// Chapters 5 to 7 of subject 5 are spelled alike on every full list; only the first four differ
// between screens.
const QStringList kDuitsTail = {"Kapitel 10 blz 24 Quasselecke", "Kapitel 10 blz 25 Auspacken",
                                "Kapitel 10 blz 28 Und der dritte nickte dazu"};
const QStringList kTechnologie = {"TN Elek. Symbolen I", "TN Elek. Symbolen II", "ZW Ingrediënten 01"};
const QStringList kGroepen = {"Groep 1", "Groep 2", "Groep 3", "Groep 4"};

// Builds one expectation per screen and subject. The same chapter is spelled differently on
// different screens, and columns_data relies on those exact spellings.
QList<ListExpectation> expectedLists() {
    QList<ListExpectation> out;
    // Login calls chapter 1 "Standaard", while GotIt and DragIt call it "Zomaar Wat".
    const QStringList duitsLogin = QStringList{"Standaard", "Transport", "Kapitel 10 blz 21 einpacken",
                                               "Kapitel 10 blz 22 wiso aufräumen"} +
                                   kDuitsTail;
    // GotIt capitalises chapters 3 and 4 and writes "Wieso"; DragIt keeps the lower-case Login
    // spellings of those chapters.
    const QStringList duitsGotIt = QStringList{"Zomaar Wat", "Transport", "Kapitel 10 blz 21 Einpacken",
                                               "Kapitel 10 blz 22 Wieso Aufräumen"} +
                                   kDuitsTail;
    const QStringList duitsDragIt = QStringList{"Zomaar Wat", "Transport", "Kapitel 10 blz 21 einpacken",
                                                "Kapitel 10 blz 22 wiso aufräumen"} +
                                    kDuitsTail;
    // The hall list writes "Zomaar wat" with a small w and "aufraumen" without the umlaut.
    const QStringList duitsHall = QStringList{"Zomaar wat", "Transport", "Kapitel 10 blz 21 einpacken",
                                              "Kapitel 10 blz 22 wiso aufraumen"} +
                                  kDuitsTail;

    // Login has no row for subject 1, and it lists nothing for subject 8.
    out << ListExpectation{Screen::Login, 2, {"F = m x a"}, {}}
        << ListExpectation{Screen::Login, 3, kElektro, {}} << ListExpectation{Screen::Login, 4, kEngels, {}}
        << ListExpectation{Screen::Login, 5, duitsLogin, {}}
        << ListExpectation{Screen::Login, 6, {"Onderdelen Basis", "Symbolen 01"}, {}}
        << ListExpectation{Screen::Login, 7, {"Lasnaden", "Symbolen Lasnaden"}, {}}
        << ListExpectation{Screen::Login, 8, {}, {}}
        << ListExpectation{Screen::Login, 9, {"Orgaanstelsel"}, {}}
        << ListExpectation{Screen::Login, 10, {"Groente", "Fruit"}, {}}
        << ListExpectation{Screen::Login, 11, kTechnologie, {}};

    // GotIt lists subject 1 with no chapters and lists the four groups for subject 8; it also
    // spells "Symbolen lasnaden" with a small l.
    out << ListExpectation{Screen::GotIt, 1, {}, {}} << ListExpectation{Screen::GotIt, 2, {"F = m x a"}, {}}
        << ListExpectation{Screen::GotIt, 3, kElektro, {}} << ListExpectation{Screen::GotIt, 4, kEngels, {}}
        << ListExpectation{Screen::GotIt, 5, duitsGotIt, {}}
        << ListExpectation{Screen::GotIt, 6, {"Onderdelen Basis", "Symbolen 01"}, {}}
        << ListExpectation{Screen::GotIt, 7, {"Lasnaden", "Symbolen lasnaden"}, {}}
        << ListExpectation{Screen::GotIt, 8, kGroepen, {}}
        << ListExpectation{Screen::GotIt, 9, {"Orgaanstelsel"}, {}}
        << ListExpectation{Screen::GotIt, 10, {"Groente", "Fruit"}, {}}
        << ListExpectation{Screen::GotIt, 11, kTechnologie, {}};

    // Same as GotIt except for subject 5's spellings and an empty subject 8.
    out << ListExpectation{Screen::DragIt, 1, {}, {}} << ListExpectation{Screen::DragIt, 2, {"F = m x a"}, {}}
        << ListExpectation{Screen::DragIt, 3, kElektro, {}} << ListExpectation{Screen::DragIt, 4, kEngels, {}}
        << ListExpectation{Screen::DragIt, 5, duitsDragIt, {}}
        << ListExpectation{Screen::DragIt, 6, {"Onderdelen Basis", "Symbolen 01"}, {}}
        << ListExpectation{Screen::DragIt, 7, {"Lasnaden", "Symbolen lasnaden"}, {}}
        << ListExpectation{Screen::DragIt, 8, {}, {}}
        << ListExpectation{Screen::DragIt, 9, {"Orgaanstelsel"}, {}}
        << ListExpectation{Screen::DragIt, 10, {"Groente", "Fruit"}, {}}
        << ListExpectation{Screen::DragIt, 11, kTechnologie, {}};

    // AimIt is the only screen with explicit numbers. For subject 3, "Schakelmateriaal" at index 4
    // is chapter 7, so its columns are Elektro_07 and Elektro_D07. It lists only two chapters of
    // subject 5, writes "Onderdelen" for subject 6, lists nothing for 8, 9 and 11, and has no row
    // for 10.
    out << ListExpectation{Screen::AimIt, 2, {"F = m x a"}, {}}
        << ListExpectation{Screen::AimIt,
                           3,
                           {"U = I x R", "P = U x I", "Symbolen Installatie", "Symbolen Stroomkring",
                            "Schakelmateriaal"},
                           {1, 2, 3, 4, 7}}
        << ListExpectation{Screen::AimIt, 4, kEngels.mid(0, 9), {}}
        << ListExpectation{Screen::AimIt, 5, {"Zomaar Wat", "Transport"}, {}}
        << ListExpectation{Screen::AimIt, 6, {"Onderdelen", "Symbolen 01"}, {}}
        << ListExpectation{Screen::AimIt, 7, {"Lasnaden", "Symbolen lasnaden"}, {}}
        << ListExpectation{Screen::AimIt, 8, {}, {}} << ListExpectation{Screen::AimIt, 9, {}, {}}
        << ListExpectation{Screen::AimIt, 11, {}, {}};

    // The hall spells the Pneumatiek chapters with underscores, "Onderdelen_01" and "Symbolen_01".
    out << ListExpectation{Screen::HallOfFame, 2, {"F = m x a"}, {}}
        << ListExpectation{Screen::HallOfFame, 3, kElektro, {}}
        << ListExpectation{Screen::HallOfFame, 4, kEngels, {}}
        << ListExpectation{Screen::HallOfFame, 5, duitsHall, {}}
        << ListExpectation{Screen::HallOfFame, 6, {"Onderdelen_01", "Symbolen_01"}, {}}
        << ListExpectation{Screen::HallOfFame, 7, {"Lasnaden", "Symbolen Lasnaden"}, {}}
        << ListExpectation{Screen::HallOfFame, 8, kGroepen, {}}
        << ListExpectation{Screen::HallOfFame, 9, {"Orgaanstelsel"}, {}}
        << ListExpectation{Screen::HallOfFame, 10, {"Groente", "Fruit"}, {}}
        << ListExpectation{Screen::HallOfFame, 11, kTechnologie, {}};
    return out;
}

// Returns the explicit numbers when given; otherwise it numbers the texts in order, so three texts
// give {1, 2, 3} and an empty list gives an empty list.
QList<int> numbersOf(const ListExpectation& e) {
    if (!e.numbers.isEmpty()) return e.numbers;
    QList<int> n;
    for (int i = 1; i <= e.texts.size(); ++i)
        n << i;
    return n;
}

// Keeps the chapter order so that the result can be compared with an expected QStringList element
// by element.
QStringList textsOf(const QList<Catalogue::Chapter>& chapters) {
    QStringList out;
    for (const auto& c : chapters)
        out << c.text;
    return out;
}
} // namespace

// Qt Test runs the private slots in declaration order, and each slot ending in _data fills the
// rows of the slot with the same name without the suffix.
class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void chapterLists_data();
    void chapterLists();
    void columns_data();
    void columns();
    void folders_data();
    void folders();
    void spellingsOfOneFolderFindTheSameItems();
    void counterparts_data();
    void counterparts();
    void subjects_data();
    void subjects();
    void subjectTextsAndOrder();
    void subjectSwitches_data();
    void subjectSwitches();
    void bepaalVakNaam_data();
    void bepaalVakNaam();
    void bepaalVakNaamLeavesNameOutsideRange_data();
    void bepaalVakNaamLeavesNameOutsideRange();
    void databaseHasEveryColumnTheScreensName();
    void limitsAndFieldsPerScreen();
};

// One row per expectation, named from the screen and the vak, with the numbers already filled in
// by numbersOf.
void TestCatalogue::chapterLists_data() {
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<int>("vak");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("numbers");
    for (const ListExpectation& e : expectedLists())
        QTest::addRow("%s subject %d", qPrintable(screenName(e.screen)), e.vak)
            << e.screen << e.vak << e.texts << numbersOf(e);
}

// Texts and numbers are compared as separate lists, so a failure shows which of the two differs.
void TestCatalogue::chapterLists() {
    QFETCH(Screen, screen);
    QFETCH(int, vak);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, numbers);
    const auto list = Catalogue::chapters(screen, vak);
    QCOMPARE(textsOf(list), texts);
    QList<int> got;
    for (const auto& c : list)
        got << c.number;
    QCOMPARE(got, numbers);
}

void TestCatalogue::columns_data() {
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("dragged");

    // Every chapter text of every screen names the columns of its chapter.
    for (const ListExpectation& e : expectedLists()) {
        // numbers[i] is the chapter number of texts[i]; numbersOf keeps the two lists the same
        // length.
        const QList<int> numbers = numbersOf(e);
        for (int i = 0; i < e.texts.size(); ++i) {
            const Columns* c = columnsOf(e.vak, numbers[i]);
            // A text whose chapter has no kColumns row fails here, while the rows are being built,
            // rather than as a wrong column later.
            QVERIFY(c);
            QTest::addRow("%s %d \"%s\"", qPrintable(screenName(e.screen)), e.vak,
                          qPrintable(e.texts[i]))
                << e.screen << e.vak << e.texts[i] << QString(c->time) << QString(c->dragged);
        }
    }

    // Texts a screen does not offer name nothing, also another screen's spelling.
    const QString none;
    // Lookups match the exact text for that screen: another screen's spelling, other case, a
    // trailing blank, a vak outside 2 to 11 or an empty text all give empty column names.
    QTest::addRow("DragIt, GotIt's spelling")
        << Screen::DragIt << 5 << "Kapitel 10 blz 22 Wieso Aufräumen" << none << none;
    QTest::addRow("GotIt, DragIt's spelling")
        << Screen::GotIt << 5 << "Kapitel 10 blz 21 einpacken" << none << none;
    QTest::addRow("GotIt, capital L") << Screen::GotIt << 7 << "Symbolen Lasnaden" << none << none;
    QTest::addRow("hall, small l") << Screen::HallOfFame << 7 << "Symbolen lasnaden" << none << none;
    QTest::addRow("other case") << Screen::GotIt << 4 << "zomaar wat" << none << none;
    QTest::addRow("trailing blank") << Screen::DragIt << 4 << "Zomaar Wat " << none << none;
    QTest::addRow("AimIt has no Sports I") << Screen::AimIt << 4 << "Sports I" << none << none;
    QTest::addRow("hall, Pneumatiek as GotIt spells it")
        << Screen::HallOfFame << 6 << "Onderdelen Basis" << none << none;
    QTest::addRow("AimIt, Pneumatiek as GotIt spells it")
        << Screen::AimIt << 6 << "Onderdelen Basis" << none << none;
    // "Transport" is a chapter of subject 5, so asking for it under subject 4 finds nothing.
    QTest::addRow("chapter of another subject") << Screen::GotIt << 4 << "Transport" << none << none;
    // GotIt lists subject 1 with no chapters, so even a real chapter text finds no column there.
    QTest::addRow("subject 1") << Screen::GotIt << 1 << "F = m x a" << none << none;
    QTest::addRow("no subject") << Screen::GotIt << 0 << "Groep 1" << none << none;
    QTest::addRow("subject 12") << Screen::GotIt << 12 << "Groep 1" << none << none;
    QTest::addRow("empty text") << Screen::DragIt << 4 << "" << none << none;
}

// Both column names come from the same key of screen, vak and text.
void TestCatalogue::columns() {
    QFETCH(Screen, screen);
    QFETCH(int, vak);
    QFETCH(QString, text);
    QFETCH(QString, time);
    QFETCH(QString, dragged);
    QCOMPARE(Catalogue::timeColumn(screen, vak, text), time);
    QCOMPARE(Catalogue::draggedColumn(screen, vak, text), dragged);
}

// known says whether folder returns a value at all; a value may still be an empty string, as in
// the vak 0 row. Folders use backslashes and end with one.
void TestCatalogue::folders_data() {
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    const QString bmp = "*.bmp", wmf = "*.wmf";

    QTest::addRow("login, Nask") << Screen::Login << 2 << "F = m x a" << true << "Nask\\F = m x a\\" << bmp;
    QTest::addRow("GotIt, Nask") << Screen::GotIt << 2 << "F = m x a" << true << "Nask\\F = m x a\\" << bmp;
    // DragIt and AimIt keep the Nask chapter in "Grootheden", while Login and GotIt use a folder
    // named after the chapter.
    QTest::addRow("DragIt, Nask") << Screen::DragIt << 2 << "F = m x a" << true << "Nask\\Grootheden\\"
                                  << bmp;
    QTest::addRow("AimIt, Nask") << Screen::AimIt << 2 << "F = m x a" << true << "Nask\\Grootheden\\" << bmp;
    QTest::addRow("DragIt, P = U x I")
        << Screen::DragIt << 3 << "P = U x I" << true << "Elektro\\P = U x I\\" << bmp;
    // Only GotIt's folder for this chapter starts with a backslash; the row pins that exact
    // string.
    QTest::addRow("GotIt, P = U x I")
        << Screen::GotIt << 3 << "P = U x I" << true << "\\Elektro\\P = U x I\\" << bmp;
    // The pattern depends on the screen as well as the chapter: DragIt and AimIt read *.wmf for
    // installation symbols, while GotIt reads *.bmp.
    QTest::addRow("DragIt, installation symbols")
        << Screen::DragIt << 3 << "Symbolen Installatie" << true << "Elektro\\Symbolen Installatie\\" << wmf;
    QTest::addRow("AimIt, installation symbols")
        << Screen::AimIt << 3 << "Symbolen Installatie" << true << "Elektro\\Symbolen Installatie\\" << wmf;
    QTest::addRow("GotIt, installation symbols")
        << Screen::GotIt << 3 << "Symbolen Installatie" << true << "Elektro\\Symbolen Installatie\\" << bmp;
    QTest::addRow("DragIt, electronics symbols")
        << Screen::DragIt << 3 << "Symbolen Elektronica" << true << "Elektro\\Symbolen Elektronica\\" << wmf;
    QTest::addRow("login, electronics symbols")
        << Screen::Login << 3 << "Symbolen Elektronica" << true << "Elektro\\Symbolen Elektronica\\" << bmp;
    QTest::addRow("AimIt, circuit symbols")
        << Screen::AimIt << 3 << "Symbolen Stroomkring" << true << "Elektro\\Symbolen Stroomkring\\" << bmp;
    QTest::addRow("Engels, Zomaar Wat")
        << Screen::DragIt << 4 << "Zomaar Wat" << true << "Engels\\Standaard\\" << bmp;
    QTest::addRow("Engels, Music") << Screen::Login << 4 << "Music" << true << "Engels\\Digischool\\Music\\"
                                   << bmp;
    QTest::addRow("login, Duits Standaard")
        << Screen::Login << 5 << "Standaard" << true << "Duits\\Standaard\\" << bmp;
    QTest::addRow("GotIt, Duits 3") << Screen::GotIt << 5 << "Kapitel 10 blz 21 Einpacken" << true
                                    << "Duits\\Kapitel 10 blz 21 Einpacken\\" << bmp;
    QTest::addRow("DragIt, Duits 3") << Screen::DragIt << 5 << "Kapitel 10 blz 21 einpacken" << true
                                     << "Duits\\Kapitel 10 blz 21 einpacken\\" << bmp;
    // GotIt's text says "Wieso", but its folder is spelled "Wiso" with capitals, which differs
    // from the Login folder only in case.
    QTest::addRow("GotIt, Duits 4") << Screen::GotIt << 5 << "Kapitel 10 blz 22 Wieso Aufräumen" << true
                                    << "Duits\\Kapitel 10 blz 22 Wiso Aufräumen\\" << bmp;
    QTest::addRow("login, Duits 4") << Screen::Login << 5 << "Kapitel 10 blz 22 wiso aufräumen" << true
                                    << "Duits\\Kapitel 10 blz 22 wiso aufräumen\\" << bmp;
    QTest::addRow("AimIt, Pneumatiek")
        << Screen::AimIt << 6 << "Onderdelen" << true << "Pneumatiek\\Onderdelen Basis\\" << bmp;
    QTest::addRow("DragIt, weld symbols")
        << Screen::DragIt << 7 << "Symbolen lasnaden" << true << "Metaal\\Symbolen Lasnaden\\" << bmp;
    // DragIt and AimIt map the same weld-symbol text to different folders.
    QTest::addRow("AimIt, weld symbols")
        << Screen::AimIt << 7 << "Symbolen lasnaden" << true << "Metaal\\Lassymbolen\\" << bmp;
    QTest::addRow("GotIt, photos") << Screen::GotIt << 8 << "Groep 3" << true << "Foto's\\Groep 3\\" << bmp;
    QTest::addRow("Voeding") << Screen::DragIt << 10 << "Fruit" << true << "Voeding & Gezondheid\\Fruit\\"
                             << bmp;
    QTest::addRow("Technologie") << Screen::GotIt << 11 << "ZW Ingrediënten 01" << true
                                 << "Technologie\\ZW Ingrediënten 01\\" << bmp;
    // On GotIt, subject 1 maps every text, even an empty one, to "Alles\".
    QTest::addRow("GotIt, subject 1") << Screen::GotIt << 1 << "" << true << "Alles\\" << bmp;
    QTest::addRow("GotIt, subject 1, any text") << Screen::GotIt << 1 << "Music" << true << "Alles\\" << bmp;
    // On DragIt, subject 1 picks its folder from the caption: "Heden" gives "Leesplankje\",
    // "Stokoud" gives "Merknamen\", and any other caption gives no value.
    QTest::addRow("DragIt board Heden") << Screen::DragIt << 1 << "Heden" << true << "Leesplankje\\" << bmp;
    QTest::addRow("DragIt board Stokoud") << Screen::DragIt << 1 << "Stokoud" << true << "Merknamen\\" << bmp;
    QTest::addRow("DragIt board, other caption") << Screen::DragIt << 1 << "Iconen" << false << "" << bmp;
    // vak 0 still yields a value, but that value is an empty string.
    QTest::addRow("no subject") << Screen::AimIt << 0 << "Music" << true << "" << bmp;
    // An unknown text gives no value, yet the pattern stays *.bmp.
    QTest::addRow("unknown text keeps the folder") << Screen::DragIt << 4 << "Sport" << false << "" << bmp;
    QTest::addRow("other screen's spelling")
        << Screen::DragIt << 5 << "Kapitel 10 blz 21 Einpacken" << false << "" << bmp;
    // The hall gives neither a folder nor a pattern.
    QTest::addRow("hall of fame loads none") << Screen::HallOfFame << 4 << "Music" << false << ""
                                             << "";
}

// The optional is dereferenced only when a value is expected; dereferencing an empty std::optional
// is undefined.
void TestCatalogue::folders() {
    QFETCH(Screen, screen);
    QFETCH(int, vak);
    QFETCH(QString, text);
    QFETCH(bool, known);
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    const std::optional<QString> got = Catalogue::folder(screen, vak, text);
    QCOMPARE(got.has_value(), known);
    if (known) QCOMPARE(*got, folder);
    QCOMPARE(Catalogue::pattern(screen, vak, text), pattern);
}

// Files are written under the Login and DragIt spelling of the folder, and the GotIt spelling
// differs only in case, so items must find the same files through either string. The listing also
// matches the .BMP extension against "*.bmp", leaves out the .txt file and returns the files
// sorted, even though Koffer was written first.
void TestCatalogue::spellingsOfOneFolderFindTheSameItems() {
    TestProgram t;
    for (const char* n : {"Koffer.bmp", "Jacke.BMP", "Nederlands.txt"})
        t.writeFile(QStringLiteral("Afbeeldingen/DirectX/Duits/Kapitel 10 blz 22 wiso aufräumen/") + n, "x");
    const QString gotIt = *Catalogue::folder(Screen::GotIt, 5, "Kapitel 10 blz 22 Wieso Aufräumen");
    const QString dragIt = *Catalogue::folder(Screen::DragIt, 5, "Kapitel 10 blz 22 wiso aufräumen");
    // Shows that the two folder strings really differ, so the equal results come from how items
    // resolves them.
    QVERIFY(gotIt != dragIt);
    const QStringList expected = {"Jacke.BMP", "Koffer.bmp"};
    // Both limits are above the two matching files, so neither limit cuts the list.
    QCOMPARE(ChapterContent::items(gotIt, "*.bmp", 25), expected);
    QCOMPARE(ChapterContent::items(dragIt, "*.bmp", 15), expected);
}

// Expected counterparts are compared as an ordered list. For switchgear, DragIt and GotIt give two
// folders, Login gives one and AimIt gives none.
void TestCatalogue::counterparts_data() {
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("folders");
    const QString schakel = "Elektro\\Schakelmateriaal\\", installatie = "Elektro\\Symbolen Installatie\\",
                  afbeeldingen = "Elektro\\Afbeeldingen\\";

    QTest::addRow("login, installation symbols")
        << Screen::Login << 3 << "Symbolen Installatie" << QStringList{schakel};
    QTest::addRow("AimIt, installation symbols")
        << Screen::AimIt << 3 << "Symbolen Installatie" << QStringList{schakel};
    QTest::addRow("login, switchgear")
        << Screen::Login << 3 << "Schakelmateriaal" << QStringList{installatie};
    QTest::addRow("DragIt, switchgear")
        << Screen::DragIt << 3 << "Schakelmateriaal" << QStringList{installatie, afbeeldingen};
    QTest::addRow("GotIt, switchgear")
        << Screen::GotIt << 3 << "Schakelmateriaal" << QStringList{installatie, afbeeldingen};
    QTest::addRow("AimIt, switchgear") << Screen::AimIt << 3 << "Schakelmateriaal" << QStringList{};
    QTest::addRow("GotIt, circuit symbols")
        << Screen::GotIt << 3 << "Symbolen Stroomkring" << QStringList{afbeeldingen};
    QTest::addRow("DragIt, electronics")
        << Screen::DragIt << 3 << "Elektronica" << QStringList{"Elektro\\Symbolen Elektronica\\"};
    QTest::addRow("DragIt, U = I x R") << Screen::DragIt << 3 << "U = I x R" << QStringList{};
    QTest::addRow("login, Lasnaden") << Screen::Login << 7 << "Lasnaden"
                                     << QStringList{"Metaal\\Symbolen Lasnaden\\"};
    QTest::addRow("AimIt, Lasnaden") << Screen::AimIt << 7 << "Lasnaden"
                                     << QStringList{"Metaal\\Lassymbolen\\"};
    // DragIt and AimIt swap the Metaal folders: each screen's weld-symbol chapter points to the
    // other kind of folder.
    QTest::addRow("DragIt, weld symbols")
        << Screen::DragIt << 7 << "Symbolen lasnaden" << QStringList{"Metaal\\Lasnaden\\"};
    QTest::addRow("AimIt, weld symbols")
        << Screen::AimIt << 7 << "Symbolen lasnaden" << QStringList{"Metaal\\Symbolen Lasnaden\\"};
    QTest::addRow("GotIt, Lasnaden") << Screen::GotIt << 7 << "Lasnaden" << QStringList{};
    QTest::addRow("login, Pneumatiek parts")
        << Screen::Login << 6 << "Onderdelen Basis" << QStringList{"Pneumatiek\\Symbolen 01\\"};
    QTest::addRow("DragIt, Pneumatiek symbols")
        << Screen::DragIt << 6 << "Symbolen 01" << QStringList{"Pneumatiek\\Onderdelen Basis\\"};
    QTest::addRow("login, Technologie")
        << Screen::Login << 11 << "TN Elek. Symbolen II" << QStringList{"Technologie\\Afbeeldingen\\"};
    QTest::addRow("DragIt, Technologie")
        << Screen::DragIt << 11 << "ZW Ingrediënten 01" << QStringList{"Technologie\\Afbeeldingen\\"};
    QTest::addRow("Engels") << Screen::Login << 4 << "Music" << QStringList{};
    // A text that is only a prefix of a real chapter, such as "Symbolen", gives no counterparts.
    QTest::addRow("unknown text") << Screen::DragIt << 3 << "Symbolen" << QStringList{};
}

void TestCatalogue::counterparts() {
    QFETCH(Screen, screen);
    QFETCH(int, vak);
    QFETCH(QString, text);
    QFETCH(QStringList, folders);
    QCOMPARE(Catalogue::counterparts(screen, vak, text), folders);
}

// Subject 1 has no prefix, picture or switch. Elsewhere the name and the prefix can differ:
// subject 8 is named "Foto's" but has the prefix "Groep" and the switch "Doc Speelbaar". Each
// prefix other than subject 1's begins the time-column names in kColumns, such as
// Voeding_en_Gezondheid_01.
void TestCatalogue::subjects_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("dataSwitch");
    QTest::addRow("1") << 1 << "Leesplankje"
                       << ""
                       << ""
                       << "";
    QTest::addRow("2") << 2 << "Natuurkunde"
                       << "Natuurkunde"
                       << "Nask.BMP"
                       << "Nask Speelbaar";
    QTest::addRow("3") << 3 << "Elektro"
                       << "Elektro"
                       << "Elektro.BMP"
                       << "Elektro Speelbaar";
    QTest::addRow("4") << 4 << "Engels"
                       << "Engels"
                       << "Engels.BMP"
                       << "Engels Speelbaar";
    QTest::addRow("5") << 5 << "Duits"
                       << "Duits"
                       << "Duits.BMP"
                       << "Duits Speelbaar";
    QTest::addRow("6") << 6 << "Pneumatiek"
                       << "Pneumatiek"
                       << "Pneumatiek.BMP"
                       << "Pneumatiek Speelbaar";
    QTest::addRow("7") << 7 << "Metaal"
                       << "Metaal"
                       << "Metaal.BMP"
                       << "Metaal Speelbaar";
    QTest::addRow("8") << 8 << "Foto's"
                       << "Groep"
                       << "Foto.BMP"
                       << "Doc Speelbaar";
    QTest::addRow("9") << 9 << "Biologie"
                       << "Orgaanstelsel"
                       << "Biologie.BMP"
                       << "Biologie Speelbaar";
    QTest::addRow("10") << 10 << "Voeding en Gezondheid"
                        << "Voeding_en_Gezondheid"
                        << "Voeding en Gezondheid.BMP"
                        << "Voeding_en_Gezondheid Speelbaar";
    QTest::addRow("11") << 11 << "Technologie"
                        << "Technologie"
                        << "Technologie.BMP"
                        << "Technologie Speelbaar";
}

// Every non-empty switch must be a column that Schema knows, so a switch renamed only in Catalogue
// fails here.
void TestCatalogue::subjects() {
    QFETCH(int, vak);
    QFETCH(QString, name);
    QFETCH(QString, prefix);
    QFETCH(QString, picture);
    QFETCH(QString, dataSwitch);
    const Catalogue::Subject* s = Catalogue::subject(vak);
    QVERIFY(s);
    QCOMPARE(s->index, vak);
    QCOMPARE(s->name, name);
    QCOMPARE(s->veldPrefix, prefix);
    QCOMPARE(s->picture, picture);
    QCOMPARE(s->dataSwitch, dataSwitch);
    if (!dataSwitch.isEmpty()) QVERIFY(Schema::dataSwitches().contains(dataSwitch));
}

void TestCatalogue::subjectTextsAndOrder() {
    // 0 and 12 fall outside the subjects 1 to 11 and give no record.
    QVERIFY(!Catalogue::subject(0));
    QVERIFY(!Catalogue::subject(12));
    // subjectIndex matches the caption for that screen exactly and returns 0 when nothing matches:
    // Login calls subject 2 "Nask" and finds nothing for "Natuurkunde", lower-case "engels" finds
    // nothing, and each screen writes subject 10 differently.
    QCOMPARE(Catalogue::subjectIndex(Screen::Login, "Nask"), 2);
    QCOMPARE(Catalogue::subjectIndex(Screen::Login, "Voeding & Gezondheid"), 10);
    QCOMPARE(Catalogue::subjectIndex(Screen::Login, "Foto's"), 0);
    QCOMPARE(Catalogue::subjectIndex(Screen::Login, "Natuurkunde"), 0);
    QCOMPARE(Catalogue::subjectIndex(Screen::HallOfFame, "Voeding en Gezondheid"), 10);
    QCOMPARE(Catalogue::subjectIndex(Screen::HallOfFame, "Foto's"), 8);
    // GotIt's caption for subject 10 holds a doubled ampersand, and only that form matches there.
    QCOMPARE(Catalogue::subjectIndex(Screen::GotIt, "Voeding && Gezondheid"), 10);
    QCOMPARE(Catalogue::subjectIndex(Screen::GotIt, "Fma UIR PUI"), 1);
    QCOMPARE(Catalogue::subjectIndex(Screen::DragIt, "Leesplankje"), 1);
    QCOMPARE(Catalogue::subjectIndex(Screen::AimIt, "Biologie"), 0);
    QCOMPARE(Catalogue::subjectIndex(Screen::AimIt, ""), 0);
    QCOMPARE(Catalogue::subjectIndex(Screen::Login, "engels"), 0);

    // Display order differs per screen: Login leaves out 1 and 8, the hall puts 8 between 10 and
    // 11, GotIt shows 1 through 11 in order, and AimIt shows only 2 through 7.
    QCOMPARE(Catalogue::subjectOrder(Screen::Login), (QList<int>{4, 5, 2, 3, 7, 6, 9, 10, 11}));
    QCOMPARE(Catalogue::subjectOrder(Screen::HallOfFame), (QList<int>{4, 5, 2, 3, 7, 6, 9, 10, 8, 11}));
    QCOMPARE(Catalogue::subjectOrder(Screen::GotIt), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    QCOMPARE(Catalogue::subjectOrder(Screen::AimIt), (QList<int>{2, 3, 4, 5, 6, 7}));
    // Captions depend on the screen, so subject 1 reads "Fma UIR PUI" on GotIt.
    QCOMPARE(Catalogue::subject(1)->text(Screen::GotIt), QString("Fma UIR PUI"));
    QCOMPARE(Catalogue::subject(8)->text(Screen::DragIt), QString("Foto's"));
}

// Expects the name of the Schema column that switches a subject on for a screen, or an empty
// string when that screen has none. DragIt gives no switch for subject 8 even though the subject's
// record has "Doc Speelbaar".
void TestCatalogue::subjectSwitches_data() {
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("column");
    QTest::addRow("GotIt photos") << Screen::GotIt << 8 << "Doc Speelbaar";
    QTest::addRow("DragIt photos stay off") << Screen::DragIt << 8 << "";
    QTest::addRow("DragIt Metaal") << Screen::DragIt << 7 << "Metaal Speelbaar";
    QTest::addRow("AimIt Metaal") << Screen::AimIt << 7 << "Metaal Speelbaar";
    QTest::addRow("AimIt Pneumatiek") << Screen::AimIt << 6 << "Pneumatiek Speelbaar";
    QTest::addRow("AimIt Biologie not offered") << Screen::AimIt << 9 << "";
    // Subject 1 gives an empty switch on GotIt.
    QTest::addRow("button 1 is always on") << Screen::GotIt << 1 << "";
    QTest::addRow("GotIt Voeding") << Screen::GotIt << 10 << "Voeding_en_Gezondheid Speelbaar";
    QTest::addRow("login browser has no switches") << Screen::Login << 4 << "";
}

void TestCatalogue::subjectSwitches() {
    QFETCH(Screen, screen);
    QFETCH(int, vak);
    QFETCH(QString, column);
    QCOMPARE(Catalogue::subjectSwitch(screen, vak), column);
}

void TestCatalogue::bepaalVakNaam_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    const QStringList names = {"Leesplankje", "Natuurkunde", "Elektro", "Engels",   "Duits",
                               "Pneumatiek",  "Metaal",      "Foto's",  "Biologie", "Voeding en Gezondheid",
                               "Technologie"};
    // Row i + 1 pairs with names[i], because the indexes start at 1.
    for (int i = 0; i < names.size(); ++i)
        QTest::addRow("%d", i + 1) << i + 1 << names[i];
}

void TestCatalogue::bepaalVakNaam() {
    QFETCH(int, index);
    QFETCH(QString, name);
    // Clears Settings first, then stores the sentinel "vorige", so the comparison proves that
    // BepaalVakNaam wrote the name.
    Settings::reset();
    Settings::get().VakNaam = "vorige";
    BepaalVakNaam(index);
    QCOMPARE(Settings::get().VakNaam, name);
}

void TestCatalogue::bepaalVakNaamLeavesNameOutsideRange_data() {
    QTest::addColumn<int>("index");
    QTest::addRow("0") << 0;
    QTest::addRow("12") << 12;
    QTest::addRow("-1") << -1;
}

// Sets "Engels" with index 4 first; the out-of-range call must then leave that name in place.
void TestCatalogue::bepaalVakNaamLeavesNameOutsideRange() {
    QFETCH(int, index);
    Settings::reset();
    BepaalVakNaam(4);
    BepaalVakNaam(index);
    QCOMPARE(Settings::get().VakNaam, QString("Engels"));
}

// Checks in both directions: every column the catalogue can name exists in the schema, and every
// result column in the schema appears in kColumns.
void TestCatalogue::databaseHasEveryColumnTheScreensName() {
    QStringList times, dragged;
    for (const Columns& c : kColumns) {
        times << c.time;
        dragged << c.dragged;
    }
    const QStringList schemaTimes = Schema::resultTimeColumns();
    const QStringList schemaDragged = Schema::resultDraggedColumns();
    QCOMPARE(QSet<QString>(schemaTimes.begin(), schemaTimes.end()),
             QSet<QString>(times.begin(), times.end()));
    QCOMPARE(QSet<QString>(schemaDragged.begin(), schemaDragged.end()),
             QSet<QString>(dragged.begin(), dragged.end()));
    // Also compares the counts, because converting to QSet would hide duplicates.
    QCOMPARE(schemaTimes.size(), times.size());
    QCOMPARE(schemaDragged.size(), dragged.size());

    // A database made by the tool takes a value in every column that a screen can name.
    TestProgram t;
    // Builds a real database and adds one pupil who holds a value for every column that any screen
    // names.
    t.createDatabase();
    Schema::Pupil p{"1A", "Anna", QVariant(), {}};
    // Incremented before each use, so the time values are 1001, 1002 and so on, all different.
    qint64 ms = 1000;
    // A chapter listed on several screens yields the same column more than once; Elektro_01, for
    // instance, is named by all five screens. addPupils must therefore accept repeated column
    // names and still return no error.
    for (Screen s : Catalogue::kScreens)
        for (int vak = 0; vak <= 12; ++vak)
            for (const auto& c : Catalogue::chapters(s, vak)) {
                p.results << qMakePair(Catalogue::timeColumn(s, vak, c.text), QVariant(++ms));
                p.results << qMakePair(Catalogue::draggedColumn(s, vak, c.text), QVariant(-1));
            }
    // Uses the application's default database password, which is converted from Latin-1.
    const QString err =
        Schema::addPupils(t.databasePath(), QString::fromLatin1(AppSettings::kDefaultDatabasePassword), {p});
    QVERIFY2(err.isEmpty(), qPrintable(err));
    // Groep_3 is named only by the GotIt and hall lists of subject 8, so this proves those
    // screens' columns reached the database.
    QCOMPARE(t.pupilField("1A", "Anna", "Groep_3").isNull(), false);
    QCOMPARE(t.pupilField("1A", "Anna", "Technologie_D03").toInt(), -1);
}

// Writes sixteen "Woord NN.bmp" files, zero-padded so that "Woord 02" sorts before "Woord 10",
// plus Nask.BMP and one .wmf file.
void TestCatalogue::limitsAndFieldsPerScreen() {
    TestProgram t;
    for (int i = 1; i <= 16; ++i)
        t.writeFile(
            QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard/Woord %1.bmp").arg(i, 2, 10, QChar('0')),
            "x");
    t.writeFile("Afbeeldingen/DirectX/Engels/Standaard/Nask.BMP", "x");
    t.writeFile("Afbeeldingen/DirectX/Engels/Standaard/Teken.wmf", "x");
    const QString folder = *Catalogue::folder(Screen::DragIt, 4, "Zomaar Wat");

    // The DragIt limit of 15 cuts the 17 sorted .bmp files after "Woord 14": Nask.BMP comes first,
    // then Woord 01 to Woord 14.
    const QStringList dragIt = ChapterContent::items(folder, "*.bmp", Catalogue::itemLimit(Screen::DragIt));
    QCOMPARE(dragIt.size(), 15);
    QCOMPARE(dragIt.first(), QString("Nask.BMP"));
    QCOMPARE(dragIt.last(), QString("Woord 14.bmp"));
    // GotIt's limit lets all 17 .bmp files through.
    QCOMPARE(ChapterContent::items(folder, "*.bmp", Catalogue::itemLimit(Screen::GotIt)).size(), 17);
    // A limit of 0 still returns the one matching file.
    QCOMPARE(ChapterContent::items(folder, "*.wmf", 0), QStringList{"Teken.wmf"});
    // word drops the extension whatever its case.
    QCOMPARE(ChapterContent::word("Nask.BMP"), QString("Nask"));
    QCOMPARE(ChapterContent::word("Woord 14.bmp"), QString("Woord 14"));

    QCOMPARE(Catalogue::itemLimit(Screen::AimIt), 15);
    // On DragIt, subject 1 uses two fields per item and other subjects use one; the Login screen
    // uses none.
    QCOMPARE(Catalogue::fieldsPerItem(Screen::DragIt, 1), 2);
    QCOMPARE(Catalogue::fieldsPerItem(Screen::DragIt, 3), 1);
    QCOMPARE(Catalogue::fieldsPerItem(Screen::GotIt, 1), 1);
    QCOMPARE(Catalogue::fieldsPerItem(Screen::Login, 4), 0);
}

// Runs TestCatalogue through the test entry macro; the .moc include that follows supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
OVANTA_TEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"

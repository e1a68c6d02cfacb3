/*
 * Holds the fixed tables of subjects and chapters and answers, per screen, how a chapter is
 * spelled, which folder and file pattern it loads, which counterpart folders go with it, and the
 * column names that store times and drag counts. makeChapter builds each Chapter from a kRows
 * entry on demand, then applies the folder, WMF and counterpart tables for the screens their masks
 * name. A subject's index is its 1-based place in kSubjects, and kRows and the special cases below
 * refer to subjects by that number. The subject list is built once; chapter lookups rebuild the
 * chapter list on every call.
 */
#include "frame/catalogue/Catalogue.h"

#include "frame/state/Settings.h"

#include <algorithm>

namespace Catalogue {
namespace {

// One bit per Screen value, combined with | in the tables below and tested by on(); kDragIt |
// kAimIt marks both screens.
constexpr int kLogin = 1 << int(Screen::Login);
constexpr int kGotIt = 1 << int(Screen::GotIt);
constexpr int kDragIt = 1 << int(Screen::DragIt);
constexpr int kAimIt = 1 << int(Screen::AimIt);

// A null entry becomes an empty QString; chapters() tests the raw pointer before this, so a null
// text keeps the chapter off that screen.
QString u8(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// One chapter: its number and how each screen spells it (in Screen order: login
// browser, GotIt, DragIt, AimIt, hall of fame; null where the screen leaves it out),
// and the folder the screens load unless a difference below says otherwise.
struct Row {
    // The subject's 1-based index into kSubjects, as subject() resolves it; 2 is Natuurkunde, 3
    // Elektro.
    int vak;
    int number;
    // Indexed by int(Screen); makeChapter reads the entry for its screen as the chapter's text.
    const char* text[5];
    const char* folder;
};

// clang-format off
const Row kRows[] = {
    {2, 1, {"F = m x a", "F = m x a", "F = m x a", "F = m x a", "F = m x a"}, "Nask\\F = m x a\\"},

    {3, 1, {"U = I x R", "U = I x R", "U = I x R", "U = I x R", "U = I x R"}, "Elektro\\U = I x R\\"},
    {3, 2, {"P = U x I", "P = U x I", "P = U x I", "P = U x I", "P = U x I"}, "Elektro\\P = U x I\\"},
    {3, 3, {"Symbolen Installatie", "Symbolen Installatie", "Symbolen Installatie", "Symbolen Installatie",
            "Symbolen Installatie"}, "Elektro\\Symbolen Installatie\\"},
    {3, 4, {"Symbolen Stroomkring", "Symbolen Stroomkring", "Symbolen Stroomkring", "Symbolen Stroomkring",
            "Symbolen Stroomkring"}, "Elektro\\Symbolen Stroomkring\\"},
    {3, 5, {"Symbolen Elektronica", "Symbolen Elektronica", "Symbolen Elektronica", nullptr,
            "Symbolen Elektronica"}, "Elektro\\Symbolen Elektronica\\"},
    {3, 6, {"Elektronica", "Elektronica", "Elektronica", nullptr, "Elektronica"}, "Elektro\\Elektronica\\"},
    {3, 7, {"Schakelmateriaal", "Schakelmateriaal", "Schakelmateriaal", "Schakelmateriaal", "Schakelmateriaal"},
     "Elektro\\Schakelmateriaal\\"},

    {4, 1, {"Zomaar Wat", "Zomaar Wat", "Zomaar Wat", "Zomaar Wat", "Zomaar Wat"}, "Engels\\Standaard\\"},
    {4, 2, {"Wild Animals I", "Wild Animals I", "Wild Animals I", "Wild Animals I", "Wild Animals I"},
     "Engels\\Digischool\\Wild Animals I\\"},
    {4, 3, {"Wild Animals II", "Wild Animals II", "Wild Animals II", "Wild Animals II", "Wild Animals II"},
     "Engels\\Digischool\\Wild Animals II\\"},
    {4, 4, {"Domestic Animals", "Domestic Animals", "Domestic Animals", "Domestic Animals", "Domestic Animals"},
     "Engels\\Digischool\\Domestic Animals\\"},
    {4, 5, {"Insects I", "Insects I", "Insects I", "Insects I", "Insects I"}, "Engels\\Digischool\\Insects I\\"},
    {4, 6, {"Insects II", "Insects II", "Insects II", "Insects II", "Insects II"},
     "Engels\\Digischool\\Insects II\\"},
    {4, 7, {"Music", "Music", "Music", "Music", "Music"}, "Engels\\Digischool\\Music\\"},
    {4, 8, {"Computers", "Computers", "Computers", "Computers", "Computers"}, "Engels\\Digischool\\Computers\\"},
    {4, 9, {"Tools", "Tools", "Tools", "Tools", "Tools"}, "Engels\\Digischool\\Tools\\"},
    {4, 10, {"Sports I", "Sports I", "Sports I", nullptr, "Sports I"}, "Engels\\Digischool\\Sports I\\"},
    {4, 11, {"Sports II", "Sports II", "Sports II", nullptr, "Sports II"}, "Engels\\Digischool\\Sports II\\"},
    {4, 12, {"Vegetables", "Vegetables", "Vegetables", nullptr, "Vegetables"}, "Engels\\Digischool\\Vegetables\\"},

    {5, 1, {"Standaard", "Zomaar Wat", "Zomaar Wat", "Zomaar Wat", "Zomaar wat"}, "Duits\\Standaard\\"},
    {5, 2, {"Transport", "Transport", "Transport", "Transport", "Transport"}, "Duits\\Transport\\"},
    {5, 3, {"Kapitel 10 blz 21 einpacken", "Kapitel 10 blz 21 Einpacken", "Kapitel 10 blz 21 einpacken", nullptr,
            "Kapitel 10 blz 21 einpacken"}, "Duits\\Kapitel 10 blz 21 einpacken\\"},
    {5, 4, {"Kapitel 10 blz 22 wiso aufräumen", "Kapitel 10 blz 22 Wieso Aufräumen",
            "Kapitel 10 blz 22 wiso aufräumen", nullptr, "Kapitel 10 blz 22 wiso aufraumen"},
     "Duits\\Kapitel 10 blz 22 wiso aufräumen\\"},
    {5, 5, {"Kapitel 10 blz 24 Quasselecke", "Kapitel 10 blz 24 Quasselecke", "Kapitel 10 blz 24 Quasselecke",
            nullptr, "Kapitel 10 blz 24 Quasselecke"}, "Duits\\Kapitel 10 blz 24 Quasselecke\\"},
    {5, 6, {"Kapitel 10 blz 25 Auspacken", "Kapitel 10 blz 25 Auspacken", "Kapitel 10 blz 25 Auspacken", nullptr,
            "Kapitel 10 blz 25 Auspacken"}, "Duits\\Kapitel 10 blz 25 Auspacken\\"},
    {5, 7, {"Kapitel 10 blz 28 Und der dritte nickte dazu", "Kapitel 10 blz 28 Und der dritte nickte dazu",
            "Kapitel 10 blz 28 Und der dritte nickte dazu", nullptr, "Kapitel 10 blz 28 Und der dritte nickte dazu"},
     "Duits\\Kapitel 10 blz 28 Und der dritte nickte dazu\\"},

    {6, 1, {"Onderdelen Basis", "Onderdelen Basis", "Onderdelen Basis", "Onderdelen", "Onderdelen_01"},
     "Pneumatiek\\Onderdelen Basis\\"},
    {6, 2, {"Symbolen 01", "Symbolen 01", "Symbolen 01", "Symbolen 01", "Symbolen_01"}, "Pneumatiek\\Symbolen 01\\"},

    {7, 1, {"Lasnaden", "Lasnaden", "Lasnaden", "Lasnaden", "Lasnaden"}, "Metaal\\Lasnaden\\"},
    {7, 2, {"Symbolen Lasnaden", "Symbolen lasnaden", "Symbolen lasnaden", "Symbolen lasnaden", "Symbolen Lasnaden"},
     "Metaal\\Symbolen Lasnaden\\"},

    {8, 1, {nullptr, "Groep 1", nullptr, nullptr, "Groep 1"}, "Foto's\\Groep 1\\"},
    {8, 2, {nullptr, "Groep 2", nullptr, nullptr, "Groep 2"}, "Foto's\\Groep 2\\"},
    {8, 3, {nullptr, "Groep 3", nullptr, nullptr, "Groep 3"}, "Foto's\\Groep 3\\"},
    {8, 4, {nullptr, "Groep 4", nullptr, nullptr, "Groep 4"}, "Foto's\\Groep 4\\"},

    {9, 1, {"Orgaanstelsel", "Orgaanstelsel", "Orgaanstelsel", nullptr, "Orgaanstelsel"},
     "Biologie\\Orgaanstelsel\\"},

    {10, 1, {"Groente", "Groente", "Groente", nullptr, "Groente"}, "Voeding & Gezondheid\\Groente\\"},
    {10, 2, {"Fruit", "Fruit", "Fruit", nullptr, "Fruit"}, "Voeding & Gezondheid\\Fruit\\"},

    {11, 1, {"TN Elek. Symbolen I", "TN Elek. Symbolen I", "TN Elek. Symbolen I", nullptr, "TN Elek. Symbolen I"},
     "Technologie\\TN Elek. Symbolen I\\"},
    {11, 2, {"TN Elek. Symbolen II", "TN Elek. Symbolen II", "TN Elek. Symbolen II", nullptr,
             "TN Elek. Symbolen II"}, "Technologie\\TN Elek. Symbolen II\\"},
    {11, 3, {"ZW Ingrediënten 01", "ZW Ingrediënten 01", "ZW Ingrediënten 01", nullptr, "ZW Ingrediënten 01"},
     "Technologie\\ZW Ingrediënten 01\\"},
};

// Where a screen loads another folder than the one above. GotIt and AimIt write the
// P = U x I folder with a leading "\"; the doubled separator that gives is harmless.
struct FolderDifference {
    // Bit mask of the screens that load the other folder.
    int screens;
    int vak;
    int number;
    const char* folder;
};
// makeChapter applies every matching entry in order, so a later match would win; no two entries
// here share a screen and chapter.
const FolderDifference kFolderDifferences[] = {
    {kDragIt | kAimIt, 2, 1, "Nask\\Grootheden\\"},
    {kGotIt | kAimIt, 3, 2, "\\Elektro\\P = U x I\\"},
    {kGotIt, 5, 3, "Duits\\Kapitel 10 blz 21 Einpacken\\"},
    {kGotIt, 5, 4, "Duits\\Kapitel 10 blz 22 Wiso Aufräumen\\"},
    {kAimIt, 7, 2, "Metaal\\Lassymbolen\\"},
};

// The symbol chapters whose pictures are WMF files on the screens that show them so.
struct PatternDifference {
    int screens;
    int vak;
    int number;
};
// Chapters absent here, or on screens not in the mask, keep the *.bmp pattern.
const PatternDifference kWmfChapters[] = {
    {kDragIt | kAimIt, 3, 3},
    {kDragIt, 3, 5},
};

// Counterpart folders; number 0 stands for every chapter of the subject.
struct CounterpartRow {
    // Number 0 matches every chapter of the subject, as vak 11 uses for DragIt and Login.
    int screens;
    int vak;
    int number;
    const char* folders[2];
};
// Matching entries add their folders in table order and null slots are skipped; vak 3 chapter 7
// gets one folder on Login and two on GotIt and DragIt, because its two entries cover different
// screens.
const CounterpartRow kCounterparts[] = {
    {kLogin | kGotIt | kDragIt | kAimIt, 3, 3, {"Elektro\\Schakelmateriaal\\", nullptr}},
    {kLogin | kGotIt | kDragIt, 3, 4, {"Elektro\\Afbeeldingen\\", nullptr}},
    {kLogin | kGotIt | kDragIt, 3, 5, {"Elektro\\Elektronica\\", nullptr}},
    {kLogin | kGotIt | kDragIt, 3, 6, {"Elektro\\Symbolen Elektronica\\", nullptr}},
    {kLogin, 3, 7, {"Elektro\\Symbolen Installatie\\", nullptr}},
    {kGotIt | kDragIt, 3, 7, {"Elektro\\Symbolen Installatie\\", "Elektro\\Afbeeldingen\\"}},
    {kLogin | kDragIt, 6, 1, {"Pneumatiek\\Symbolen 01\\", nullptr}},
    {kLogin | kDragIt, 6, 2, {"Pneumatiek\\Onderdelen Basis\\", nullptr}},
    {kLogin | kDragIt, 7, 1, {"Metaal\\Symbolen Lasnaden\\", nullptr}},
    {kAimIt, 7, 1, {"Metaal\\Lassymbolen\\", nullptr}},
    {kLogin | kDragIt, 7, 2, {"Metaal\\Lasnaden\\", nullptr}},
    {kAimIt, 7, 2, {"Metaal\\Symbolen Lasnaden\\", nullptr}},
    {kLogin | kDragIt, 11, 0, {"Technologie\\Afbeeldingen\\", nullptr}},
};

// The row's place in kSubjects gives the subject's index, starting at 1.
struct SubjectRow {
    const char* name;
    const char* prefix;
    const char* picture;
    const char* dataSwitch;
    const char* captions[5];
};
// Leesplankje must stay first: index 1 is the special case in folder(), subjectSwitch() and
// fieldsPerItem().
const SubjectRow kSubjects[] = {
    {"Leesplankje", "", "", "", {"", "Fma UIR PUI", "Leesplankje", "", ""}},
    {"Natuurkunde", "Natuurkunde", "Nask.BMP", "Nask Speelbaar",
     {"Nask", "Natuurkunde", "Natuurkunde", "Natuurkunde", "Nask"}},
    {"Elektro", "Elektro", "Elektro.BMP", "Elektro Speelbaar", {"Elektro", "Elektro", "Elektro", "Elektro", "Elektro"}},
    {"Engels", "Engels", "Engels.BMP", "Engels Speelbaar", {"Engels", "Engels", "Engels", "Engels", "Engels"}},
    {"Duits", "Duits", "Duits.BMP", "Duits Speelbaar", {"Duits", "Duits", "Duits", "Duits", "Duits"}},
    {"Pneumatiek", "Pneumatiek", "Pneumatiek.BMP", "Pneumatiek Speelbaar",
     {"Pneumatiek", "Pneumatiek", "Pneumatiek", "Pneumatiek", "Pneumatiek"}},
    {"Metaal", "Metaal", "Metaal.BMP", "Metaal Speelbaar", {"Metaal", "Metaal", "Metaal", "Metaal", "Metaal"}},
    {"Foto's", "Groep", "Foto.BMP", "Doc Speelbaar", {"", "Foto's", "Foto's", "", "Foto's"}},
    {"Biologie", "Orgaanstelsel", "Biologie.BMP", "Biologie Speelbaar",
     {"Biologie", "Biologie", "Biologie", "", "Biologie"}},
    {"Voeding en Gezondheid", "Voeding_en_Gezondheid", "Voeding en Gezondheid.BMP", "Voeding_en_Gezondheid Speelbaar",
     {"Voeding & Gezondheid", "Voeding && Gezondheid", "Voeding && Gezondheid", "", "Voeding en Gezondheid"}},
    {"Technologie", "Technologie", "Technologie.BMP", "Technologie Speelbaar",
     {"Technologie", "Technologie", "Technologie", "", "Technologie"}},
};
// clang-format on

bool on(int screens, Screen s) {
    // Any nonzero bit becomes true in the bool result.
    return screens & (1 << int(s));
}

// Example: AimIt, vak 7 chapter 2 starts from "Metaal\Symbolen Lasnaden\", the difference table
// swaps in "Metaal\Lassymbolen\", the pattern stays *.bmp and the counterpart is "Metaal\Symbolen
// Lasnaden\".
Chapter makeChapter(Screen s, const Row& r) {
    Chapter c;
    c.number = r.number;
    c.text = u8(r.text[int(s)]);
    // Hall of fame chapters carry only number and text; folder, pattern and counterparts keep the
    // Chapter defaults, and folderUses() skips them by their empty folder.
    if (s == Screen::HallOfFame) return c; // it ranks chapters but loads none
    c.folder = u8(r.folder);
    for (const FolderDifference& d : kFolderDifferences)
        if (on(d.screens, s) && d.vak == r.vak && d.number == r.number) c.folder = u8(d.folder);
    c.pattern = QStringLiteral("*.bmp");
    for (const PatternDifference& p : kWmfChapters)
        if (on(p.screens, s) && p.vak == r.vak && p.number == r.number) c.pattern = QStringLiteral("*.wmf");
    for (const CounterpartRow& t : kCounterparts)
        if (on(t.screens, s) && t.vak == r.vak && (t.number == 0 || t.number == r.number))
            for (const char* f : t.folders)
                if (f) c.counterparts << u8(f);
    return c;
}

} // namespace

const QList<Subject>& subjects() {
    // The lambda runs once, on the first call, and the static list is reused; indexes follow table
    // order, so Leesplankje is 1 and Technologie 11.
    static const QList<Subject> all = [] {
        QList<Subject> out;
        int index = 1;
        for (const SubjectRow& r : kSubjects) {
            Subject s;
            s.index = index++;
            s.name = u8(r.name);
            s.veldPrefix = u8(r.prefix);
            s.picture = u8(r.picture);
            s.dataSwitch = u8(r.dataSwitch);
            for (int i = 0; i < 5; ++i)
                s.captions[i] = u8(r.captions[i]);
            out << s;
        }
        return out;
    }();
    return all;
}

const Subject* subject(int vakIndex) {
    // Valid indexes are 1 to the table size; 0, negatives and anything past the end give null.
    if (vakIndex < 1 || vakIndex > subjects().size()) return nullptr;
    return &subjects()[vakIndex - 1];
}

int subjectIndex(Screen screen, const QString& text) {
    // An empty text returns 0 at once, so subjects whose caption is empty for that screen never
    // match it.
    if (text.isEmpty()) return 0;
    for (const Subject& s : subjects())
        if (s.text(screen) == text) return s.index;
    return 0;
}

// Login and the hall of fame use fixed orders. Login leaves out 1 and 8; the hall of fame adds
// Foto's (8) before Technologie. Every other screen lists the subjects in table order that have a
// non-empty text there.
QList<int> subjectOrder(Screen screen) {
    switch (screen) {
    case Screen::Login:
        return {4, 5, 2, 3, 7, 6, 9, 10, 11};
    case Screen::HallOfFame:
        return {4, 5, 2, 3, 7, 6, 9, 10, 8, 11};
    default:
        break;
    }
    QList<int> out;
    for (const Subject& s : subjects())
        if (!s.text(screen).isEmpty()) out << s.index;
    return out;
}

// Leesplankje and unknown indexes give no switch. Example: Foto's (8) gives "Doc Speelbaar" on
// GotIt but empty on DragIt and AimIt.
QString subjectSwitch(Screen screen, int vakIndex) {
    const Subject* s = subject(vakIndex);
    if (!s || vakIndex == 1) return {};
    switch (screen) {
    case Screen::GotIt:
        return s->dataSwitch;
    case Screen::DragIt:
        return vakIndex == 8 ? QString() : s->dataSwitch; // Foto's stays disabled there
    case Screen::AimIt:
        return vakIndex <= 7 ? s->dataSwitch : QString(); // its six subjects, Natuurkunde to Metaal
    default:
        return {};
    }
}

// Chapters come in kRows order, filtered to the subject and to those with a non-null text on this
// screen.
QList<Chapter> chapters(Screen screen, int vakIndex) {
    QList<Chapter> out;
    for (const Row& r : kRows)
        if (r.vak == vakIndex && r.text[int(screen)]) out << makeChapter(screen, r);
    return out;
}

// Text must match exactly, case included; the German chapters are spelled differently per screen,
// so the screen decides which spelling is found.
std::optional<Chapter> chapter(Screen screen, int vakIndex, const QString& chapterText) {
    for (const Chapter& c : chapters(screen, vakIndex))
        if (c.text == chapterText) return c;
    return std::nullopt;
}

// Returns nullopt where no folder applies: the hall of fame, Leesplankje on other screens or with
// an unknown board, and unknown chapters. It returns an empty string for vakIndex 0. For
// Leesplankje, GotIt always answers "Alles\" whatever the text; DragIt maps a board caption, so
// "Stokoud" gives "Merknamen\".
std::optional<QString> folder(Screen screen, int vakIndex, const QString& chapterText) {
    if (screen == Screen::HallOfFame) return std::nullopt;
    if (vakIndex == 0) return QString();
    if (vakIndex == 1) {
        if (screen == Screen::GotIt) return QStringLiteral("Alles\\");
        if (screen == Screen::DragIt)
            for (const ReadingBoard& b : readingBoards())
                if (b.caption == chapterText) return b.folder;
        return std::nullopt;
    }
    if (const auto c = chapter(screen, vakIndex, chapterText)) return c->folder;
    return std::nullopt;
}

// Anything not found as a chapter, including Leesplankje's boards, falls back to *.bmp; only the
// hall of fame gets an empty pattern.
QString pattern(Screen screen, int vakIndex, const QString& chapterText) {
    if (screen == Screen::HallOfFame) return {};
    if (const auto c = chapter(screen, vakIndex, chapterText)) return c->pattern;
    return QStringLiteral("*.bmp");
}

QStringList counterparts(Screen screen, int vakIndex, const QString& chapterText) {
    if (const auto c = chapter(screen, vakIndex, chapterText)) return c->counterparts;
    return {};
}

// Example: vak 3 chapter 2 gives "Elektro_02" and vak 4 chapter 10 "Engels_10"; Leesplankje has an
// empty prefix and gets an empty name.
QString timeColumn(int vakIndex, int chapterNumber) {
    const Subject* s = subject(vakIndex);
    if (!s || s->veldPrefix.isEmpty() || chapterNumber < 1) return {};
    // The photo groups were numbered with one digit from the start.
    if (vakIndex == 8) return QStringLiteral("%1_%2").arg(s->veldPrefix).arg(chapterNumber);
    // Field width 2 with '0' fill pads one digit only; numbers from 10 up are written as they are.
    return QStringLiteral("%1_%2").arg(s->veldPrefix).arg(chapterNumber, 2, 10, QLatin1Char('0'));
}

// Unlike timeColumn, this has no exception for the photo groups: vak 8 chapter 3 gives
// "Groep_D03".
QString draggedColumn(int vakIndex, int chapterNumber) {
    const Subject* s = subject(vakIndex);
    if (!s || s->veldPrefix.isEmpty() || chapterNumber < 1) return {};
    return QStringLiteral("%1_D%2").arg(s->veldPrefix).arg(chapterNumber, 2, 10, QLatin1Char('0'));
}

// Empty when the text is not a chapter of that subject on that screen, so the same chapter can be
// found through any screen's spelling of it.
QString timeColumn(Screen screen, int vakIndex, const QString& chapterText) {
    const auto c = chapter(screen, vakIndex, chapterText);
    return c ? timeColumn(vakIndex, c->number) : QString();
}

QString draggedColumn(Screen screen, int vakIndex, const QString& chapterText) {
    const auto c = chapter(screen, vakIndex, chapterText);
    return c ? draggedColumn(vakIndex, c->number) : QString();
}

namespace {
// One (vak, number) pair per kRows entry, sorted by subject and then by chapter, so the column
// lists below do not depend on table order.
QList<QPair<int, int>> everyChapter() {
    QList<QPair<int, int>> out;
    for (const Row& r : kRows)
        out << qMakePair(r.vak, r.number);
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// Every chapter gets a name here, including those left off some screens; the photo groups keep
// their one-digit names.
QStringList allTimeColumns() {
    QStringList out;
    for (const auto& [vak, number] : everyChapter())
        out << timeColumn(vak, number);
    return out;
}

QStringList allDraggedColumns() {
    QStringList out;
    for (const auto& [vak, number] : everyChapter())
        out << draggedColumn(vak, number);
    return out;
}

// A new list is built on each call; folder() and folderUses() match boards by caption.
QList<ReadingBoard> readingBoards() {
    return {{QStringLiteral("Heden"), QStringLiteral("Leesplankje\\"), QStringLiteral("Aap Noot Mies")},
            {QStringLiteral("Stokoud"), QStringLiteral("Merknamen\\"), QStringLiteral("Iconen")}};
}

// Lists every folder a screen loads, one entry per use, so one folder can appear for several
// screens. The GotIt entry for Leesplankje is first; the dereference holds because folder() always
// answers "Alles\" there. The DragIt boards come next, then each screen's chapters that have a
// folder, which leaves out the hall of fame.
QList<FolderUse> folderUses() {
    QList<FolderUse> out;
    const QString bmp = QStringLiteral("*.bmp");
    out << FolderUse{Screen::GotIt, 1, QString(), *folder(Screen::GotIt, 1, QString()), bmp, {}};
    for (const ReadingBoard& b : readingBoards())
        out << FolderUse{Screen::DragIt, 1, b.caption, b.folder, bmp, {}};
    for (Screen s : kScreens)
        for (const Subject& subj : subjects())
            for (const Chapter& c : chapters(s, subj.index))
                if (!c.folder.isEmpty())
                    out << FolderUse{s, subj.index, c.text, c.folder, c.pattern, c.counterparts};
    return out;
}

// Values outside the listed screens fall through the switch to 0, as the hall of fame does.
int itemLimit(Screen screen) {
    switch (screen) {
    case Screen::DragIt:
    case Screen::AimIt:
        return 15;
    case Screen::GotIt:
    case Screen::Login:
        return 25;
    case Screen::HallOfFame:
        return 0;
    }
    return 0;
}

int fieldsPerItem(Screen screen, int vakIndex) {
    switch (screen) {
    case Screen::DragIt:
        // On DragIt, Leesplankje items take two fields each; every other subject takes one.
        return vakIndex == 1 ? 2 : 1;
    case Screen::GotIt:
    case Screen::AimIt:
        return 1;
    case Screen::Login:
    case Screen::HallOfFame:
        return 0;
    }
    return 0;
}

} // namespace Catalogue

// An out-of-range index leaves VakNaam unchanged; 3 sets it to "Elektro".
void BepaalVakNaam(int index) {
    if (const Catalogue::Subject* s = Catalogue::subject(index)) Settings::get().VakNaam = s->name;
}

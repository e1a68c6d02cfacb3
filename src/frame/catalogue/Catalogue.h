#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The subjects and chapters that pupils practise (the VakkenCatalogus), as fixed data.
//
// No screen shares another screen's lists: each offers its own selection of subjects
// and chapters and spells a few chapters its own way ("Kapitel 10 blz 22 Wieso
// Aufräumen" in GotIt, "wiso aufräumen" in DragIt, "wiso aufraumen" in the hall of
// fame). A screen therefore asks with its own Screen and its own texts:
//
//   - a settings panel fills its chapter list with chapters(screen, vakIndex) and
//     its subject captions with subject(i)->text(screen);
//   - when a chapter is chosen it sets OnderdelenMap from folder(screen, vak, text)
//     (nullopt: the text is not in its list, keep the folder it had), lists
//     pattern(...) in that folder and keeps at most itemLimit(screen) items;
//   - a result writer or reader takes timeColumn / draggedColumn with the same
//     three arguments; a text the screen does not offer gives no column ("").
//
// Texts are compared exactly and case-sensitively; folders are written with "\" and
// end in "\", relative to "\Afbeeldingen\DirectX\" (see ContentTree.h for the rest of
// the content tree and the voice paths).
namespace Catalogue {

enum class Screen {
    Login,      // the home screen's chapter browser, sprite field and word switcher
    GotIt,      // GotIt's settings panel and play field
    DragIt,     // DragIt's settings panel and board
    AimIt,      // AimIt's settings panel and name column
    HallOfFame, // the hall of fame's subject and chapter lists
};
inline constexpr Screen kScreens[] = {Screen::Login, Screen::GotIt, Screen::DragIt, Screen::AimIt,
                                      Screen::HallOfFame};

struct Subject {
    int index = 0;      // VakIndex 1..11
    QString name;       // BepaalVakNaam
    QString veldPrefix; // prefix of the result columns; empty for subject 1
    QString picture;    // file in "\Afbeeldingen\Algemeen\"; empty when none
    QString dataSwitch; // its switch column in table Data; empty for subject 1
    QString captions[5];

    // The subject's caption or list text on a screen; empty where the screen does
    // not offer it. The panels write "Voeding && Gezondheid" (shown with one "&").
    const QString& text(Screen s) const { return captions[int(s)]; }
};

struct Chapter {
    int number = 0;           // place in the subject's full list; names the result columns
    QString text;             // as the screen spells it
    QString folder;           // OnderdelenMap; empty on the hall of fame, which loads none
    QString pattern;          // "*.bmp", or "*.wmf" where the screen lists symbols
    QStringList counterparts; // Tegenhanger folders, the first that holds the file wins
};

// Subjects 1..11 in VakIndex order; subject(i) is null outside 1..11.
const QList<Subject>& subjects();
const Subject* subject(int vakIndex);

// The VakIndex of a subject text in a screen's subject list, 0 when unknown.
int subjectIndex(Screen screen, const QString& text);
// The subjects of a screen's list in the order it shows them.
QList<int> subjectOrder(Screen screen);
// The Data switch that enables the subject on a screen's settings panel; empty when
// that panel reads none for it (always enabled, or fixed by the panel itself).
QString subjectSwitch(Screen screen, int vakIndex);

// A screen's chapter list for a subject, in list order; empty where the screen shows
// no chapter list (subject 1, Foto's on DragIt, the subjects AimIt leaves out).
QList<Chapter> chapters(Screen screen, int vakIndex);
std::optional<Chapter> chapter(Screen screen, int vakIndex, const QString& chapterText);

// OnderdelenMap for a choice. Subject 0 gives "" (nothing to load); subject 1 has no
// chapter list: GotIt loads "Alles\" whatever the text, DragIt takes the caption of
// its board button ("Heden" "Leesplankje\", "Stokoud" "Merknamen\"). nullopt: a text
// the screen does not offer, so the screen keeps its folder; always on the hall of
// fame, which loads no chapter.
std::optional<QString> folder(Screen screen, int vakIndex, const QString& chapterText);
QString pattern(Screen screen, int vakIndex, const QString& chapterText);
QStringList counterparts(Screen screen, int vakIndex, const QString& chapterText);

// TijdVeld and GesleeptVeld of a choice; "" when the pair names no column.
QString timeColumn(Screen screen, int vakIndex, const QString& chapterText);
QString draggedColumn(Screen screen, int vakIndex, const QString& chapterText);
// The columns of a chapter by number, and every result column of leerlingen.
QString timeColumn(int vakIndex, int chapterNumber);
QString draggedColumn(int vakIndex, int chapterNumber);
QStringList allTimeColumns();
QStringList allDraggedColumns();

// DragIt's reading boards of subject 1: its board button's caption, the folder the
// board shows, and the board's name (the side panel's chapter caption).
struct ReadingBoard {
    QString caption;
    QString folder;
    QString name;
};
QList<ReadingBoard> readingBoards();

// Every folder a screen loads for one of its choices: each screen's chapters and the
// folders of subject 1. For the content tree and its checks.
struct FolderUse {
    Screen screen;
    int vakIndex;
    QString text; // chapter text, or the reading board's button caption
    QString folder;
    QString pattern;
    QStringList counterparts;
};
QList<FolderUse> folderUses();

// How many items a screen takes from a chapter folder: DragIt and AimIt 15; GotIt
// and the home screen's sprite field 25 (the picture strip takes them all); 0 = none.
int itemLimit(Screen screen);
// Fields of Nederlands.txt per item on a screen: 2 for DragIt's reading boards
// (caption, then picture name), 1 elsewhere, 0 where the screen does not read it.
int fieldsPerItem(Screen screen, int vakIndex);

} // namespace Catalogue

// Sets Settings::VakNaam to the name of subject 1..11; any other number leaves it.
void BepaalVakNaam(int index);

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class RandomSource;

// How DragIt builds a board from a chapter folder: which folder, which files, how each
// picture pairs with its caption and its name, the headline, and the shuffled name
// column. Plain rules; the window (Form_DragIt) only shows what they decide.
namespace DragItBoard {

inline constexpr int kSlots = 15;

// One picture slot: the picture file (relative to the program's folder), the name that
// belongs to it (what the pupil drags onto it) and the caption under it.
struct Item {
    QString picture;
    QString tag;
    QString caption;
};

struct Plan {
    QString onderdelenMap; // the chapter folder after the load
    QList<Item> items;     // slots 1..n in listing order
    QList<int> order;      // list slot j (index j - 1) holds the name of picture order[j - 1]
    int recordsRead = 0;   // records taken from Nederlands.txt
};

// The chapter folder for a choice: `text` is the chapter on the settings panel, or for
// subject 1 the caption of the board button. nullopt: the text names no folder of the
// subject, so the board keeps the folder it had.
std::optional<QString> folder(int vakIndex, const QString& text);

// "*.wmf" for the two Elektro symbol chapters whose pictures are metafiles.
QString pattern(int vakIndex, const QString& text);

// The headline over the pictures and over the name column; nullopt for subject 0,
// which leaves both as they are.
struct Headline {
    QString pictures;
    QString names;
};
std::optional<Headline> headline(int vakIndex);

// Pairs one listed file with its record of the word list by the subject's rule.
// `fields` holds one field, or two (caption, name) for subject 1.
Item pair(int vakIndex, const QString& onderdelenMap, const QString& fileName, const QStringList& fields);

// The shuffled name column: order[j] is the picture whose name stands in list slot
// j + 1. Seeds the generator once, then draws among the pictures not yet dealt, so it
// ends after n draws whatever the generator gives.
QList<int> deal(int n, RandomSource& random);

// Loads a board: folder by the table (keeping `currentMap` when the text names none),
// the files that match the pattern in listing order, one record per file, at most 15
// pictures with a name. A file whose record gives no name stays off the board (its
// record is still used up, so the records after it stay with their pictures).
Plan load(int vakIndex, const QString& text, const QString& currentMap, RandomSource& random);

} // namespace DragItBoard

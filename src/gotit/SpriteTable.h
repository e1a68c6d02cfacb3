#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What GotIt's play field holds after a chapter load, apart from any window: the
// chapter folder and height factor of a choice, and the sprites in their fixed order
// (the chapter's parts, a bomb per fault of the running game, the glove last) with
// the names the side panel and the judging read.
namespace SpriteTable {

// One label pair per part on the parts frame.
constexpr int kMaxParts = 21;
// The eleventh fault ends a game, so a field never holds more than ten bombs.
constexpr int kMaxBombs = 10;
constexpr int kMaxSprites = kMaxParts + kMaxBombs + 1;

enum class Kind { Part, Bomb, Glove };

struct Entry {
    Kind kind = Kind::Part;
    QString bestandsNaam;    // BestandsNamen
    QString woord;           // Woorden
    QString nederlandseNaam; // NederlandseNamen
    QString picture;         // the picture file, relative to the program's folder
};

// The folder and height factor a load takes for the subject and the panel's chapter
// text. A text the subject does not offer (or a subject outside 0..11) keeps the
// folder that was set before; subject 1 is the demonstration folder whatever the text.
struct Choice {
    QString onderdelenMap;
    double hoogteFactor = 1.0;
};
Choice chapterChoice(int vakIndex, const QString& chapterText, const QString& currentMap);

// The sprites of a load, in table order. `parts` are the picture files in listing
// order (the caller keeps at most kMaxParts), `dutchNames` the word list's fields in
// the same order (missing ones are empty); bombs are counted only while a game runs.
QList<Entry> build(const QString& onderdelenMap, const QStringList& parts, const QStringList& dutchNames,
                   int bombs, bool glove);

// The line of the location box for a part: its word and its file name.
QString listLine(const Entry& part);

// All sprites share one size: the width from the size bar, the height that width times
// the factor, rounded half to even (150 x 1.35 = 202.5 gives 202).
int spriteHeight(int width, double hoogteFactor);

// Right answers per speed step: twice the number of parts.
inline int vergrootSnelheidBij(int parts) {
    return 2 * parts;
}

} // namespace SpriteTable

/*
 * Builds the sprite table for a chapter load: the parts first, capped at kMaxParts, then the
 * bombs, clamped to 0..kMaxBombs, then the glove last, each with its words and picture path. Also
 * picks the folder and height factor for a chapter and rounds the shared sprite height.
 */
#include "gotit/SpriteTable.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/catalogue/WordList.h"
#include "frame/sprites/SpriteRules.h"

namespace SpriteTable {

Choice chapterChoice(int vakIndex, const QString& chapterText, const QString& currentMap) {
    Choice c;
    // A chapter text the catalogue does not know yields no folder, so the current map is kept.
    c.onderdelenMap = Catalogue::folder(Catalogue::Screen::GotIt, vakIndex, chapterText).value_or(currentMap);
    // The photos are portraits; the Pneumatiek symbols are a little wider than high.
    if (vakIndex == 8)
        c.hoogteFactor = 1.35;
    else if (vakIndex == 6 && chapterText == QLatin1String("Symbolen 01"))
        c.hoogteFactor = 0.9;
    return c;
}

QList<Entry> build(const QString& onderdelenMap, const QStringList& parts, const QStringList& dutchNames,
                   int bombs, bool glove) {
    QList<Entry> out;
    // Both bounds apply: 25 parts give 21 entries. A part with no Dutch name at its index gets an
    // empty name.
    for (qsizetype k = 0; k < parts.size() && k < kMaxParts; ++k) {
        Entry e;
        e.kind = Kind::Part;
        e.bestandsNaam = parts[k];
        e.woord = ChapterContent::word(parts[k]);
        e.nederlandseNaam = k < dutchNames.size() ? dutchNames[k] : QString();
        e.picture = ContentTree::chapterFile(onderdelenMap, parts[k]);
        out << e;
    }
    // A negative bomb count adds no bombs, and 14 adds only ten. Bombs and the glove take their
    // picture from the root content folder, not the chapter's.
    for (int b = 0; b < qBound(0, bombs, kMaxBombs); ++b)
        out << Entry{Kind::Bomb, QStringLiteral("Bom.bmp"), QStringLiteral("Bom"), QStringLiteral("Kaboem"),
                     ContentTree::chapterFile(QString(), QStringLiteral("Bom.bmp"))};
    if (glove)
        out << Entry{Kind::Glove, QStringLiteral("Box00.bmp"), QStringLiteral("Box00"),
                     QStringLiteral("Dreun"),
                     ContentTree::chapterFile(QString(), QStringLiteral("Box00.bmp"))};
    return out;
}

QString listLine(const Entry& part) {
    return part.woord + QStringLiteral(" - ") + part.bestandsNaam;
}

// Example: width 74 with factor 0.9 gives 66.6, which rounds to 67.
int spriteHeight(int width, double hoogteFactor) {
    return SpriteRules::roundHalfEven(double(width) * hoogteFactor);
}

} // namespace SpriteTable

#pragma once

#include "aimit/AimGeometry.h"

#include <QString>
#include <array>

// The fifteen name boxes of the AimIt board and how a chapter fills them: the first
// fifteen pictures of the chapter folder in the program's listing order, one field of
// the chapter's word list each. Kept apart from the window so that the selection rules
// can be checked on small folders.
namespace Aim {

struct NameBox {
    QString text; // the item's word: its picture's file name without the extension
    QString tag;  // its Dutch word from Nederlands.txt
    bool visible = false;
};

class NameColumn {
public:
    // Every box hidden and emptied; the Dutch words stay, as the board always kept them.
    void clear();

    // Loads the chapter that the subject and the panel's chapter text name, and returns
    // the chapter folder now in use: "" for subject 0 (nothing loaded), the folder of
    // the text in AimIt's own list, or `currentMap` for a text that list does not hold.
    QString load(int vakIndex, const QString& chapterText, const QString& currentMap);

    // How many boxes the last load filled, 0..15.
    int aantalNamen() const { return m_aantalNamen; }
    // Box i, 1..15.
    const NameBox& box(int i) const { return m_boxes.at(i); }

    // The box a line ending at height y points at: the first of the boxes the last load
    // filled that is still shown, 0 for none. A board cleared since has no names, so
    // no file named only by its extension is ever looked for.
    int hit(double y) const;

    // ".WMF" while the chapter's pictures are WMF files, ".BMP" otherwise.
    const QString& pictureExtension() const { return m_extension; }

private:
    std::array<NameBox, kBoxes + 1> m_boxes{}; // 1..15; 0 unused
    int m_aantalNamen = 0;
    QString m_extension = QStringLiteral(".BMP");
};

} // namespace Aim

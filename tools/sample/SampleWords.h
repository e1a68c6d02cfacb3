#pragma once

#include "Drawing.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the sample chapters hold: a handful of items per chapter folder, each with its
// word (the file name) and its word-list field, and the extras DragIt's information
// window shows for a few of them. Counterpart folders share their chapter's words.
namespace SampleWords {

struct Item {
    QString word;  // file name without extension
    QString field; // its record in Nederlands.txt (the caption on the reading boards)
    Drawing::Glyph glyph = Drawing::Glyph::Auto;
};

struct Extra {
    QString word;
    QStringList info; // lines of the information file; empty: none
    QString source;   // the "Bron: " address
    bool enlargement = false;
    int frames = 0; // animation frames 02..nn
};

struct Folder {
    QString folder;   // OnderdelenMap, with "\"
    QString language; // espeak-ng voice of the words
    Drawing::Style style;
    QList<Item> items;
    QList<Extra> extras;
    bool capitalExtension = false; // ".BMP" instead of ".bmp"
    bool recognition = false;      // recognition sounds in "Herkenning\"
};

const QList<Folder>& folders();
// The data of a folder, compared without regard to case and separators; null if none.
const Folder* find(const QString& folder);
// A comparable key of a folder path: lower case, "/" separated, no empty parts.
QString key(const QString& folder);

} // namespace SampleWords

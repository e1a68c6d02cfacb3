#pragma once

#include "TestProgram.h"

#include <QStringList>

// Small chapter folders for DragIt's tests.
namespace DragItTesting {

// Writes the pictures (any extension; ".wmf" files get a tiny metafile) into the
// chapter folder under "\Afbeeldingen\DirectX\" and, unless `lines` is null, its word
// list with these lines (Windows-1252).
void writeChapter(const TestProgram& t, const QString& onderdelenMap, const QStringList& files,
                  const QStringList* lines);
inline void writeChapter(const TestProgram& t, const QString& onderdelenMap, const QStringList& files,
                         const QStringList& lines) {
    writeChapter(t, onderdelenMap, files, &lines);
}

// The content path of a chapter file, as the board writes it.
QString chapterPath(const QString& onderdelenMap, const QString& file);

// A small metafile with a placeable header (a filled rectangle).
QByteArray tinyMetafile();

} // namespace DragItTesting

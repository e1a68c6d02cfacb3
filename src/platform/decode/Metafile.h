#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Windows metafiles (WMF): the symbol chapters' pictures. The program reads them only
// through the frame's picture loader (Pictures), which calls these.
namespace Metafile {

// True when the bytes begin as a metafile does: the placeable header's key, or a
// plain header (type 1 or 2, nine words long).
bool looksLike(const QByteArray& head);

// True when the file holds at least as many bytes as its header says it has.
bool isComplete(const QByteArray& data);

// The picture's own size in pixels at 96 dots per inch, from the placeable header's
// box; empty when the file has no such header.
QSize naturalSize(const QByteArray& data);

// The picture drawn to fill `size` pixels (its natural size, else 100 x 100, when
// `size` is empty) on `background`, which may be Qt::transparent. An empty image when
// the data is not a whole metafile the library can draw (MetafileRecords), when the
// library stops part-way, or when the picture would take more than 48 MB (four bytes a
// pixel). Nothing else is refused or left out for what it would cost: a file made to
// keep the library or the painter busy is bounded by the process that draws it.
// `into`, when it is an image of the picture's size in Format_ARGB32_Premultiplied that
// nothing else shares, is drawn into instead of an image of its own (the decoder's
// shared memory).
QImage render(const QByteArray& data, const QSize& size, const QColor& background, QImage into = {});

} // namespace Metafile

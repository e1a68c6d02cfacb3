#pragma once

#include "HostilePictures.h"

#include <QByteArray>
#include <QRgb>

// Metafiles made to keep the metafile library or the painter busy for seconds or
// minutes, or to take a lot of memory, built record by record; and their honest
// counterparts of the same kinds, which any drawing of them shows. Each draws on a window
// of pixels: at 160 x 160 a unit of the file is a pixel of the picture.
namespace HostileMetafiles {

using HostilePictures::Record;

enum Function : quint16 {
    kFillRegion = 0x0228,
    kCreateRegion = 0x06FF,
    kStretchDib = 0x0F43,
};

// A placeable metafile of these records on a `side` x `side` window, as large in pixels
// at its natural size, its table of objects `objects` places long.
QByteArray metafile(const QList<Record>& records, int side = 160, int objects = 16);

// A region of `rows` rows one unit high, one under the other from the top, each a band
// of its own (as a region of a shape comes) and each a little wider or narrower than the
// one above; filled red (200, 0, 0) on a window `rows` units high.
QByteArray regionOfRows(int rows);
// A region of `strips` strips across the window and as many down it, a unit wide and a
// unit apart: a grid whose cells the library keeps as rectangles of their own.
QByteArray regionOfCrossingStrips(int strips);
// `count` brushes created one after another and never deleted, each in a place of its
// own in a table of that many, then a red rectangle over the top left quarter.
QByteArray objectsNeverDeleted(int count);
// `texts` texts of `letters` letters each, far outside the picture, and a red rectangle
// over the top left quarter; `side` x `side` pixels at its natural size.
QByteArray lettersOutOfSight(int texts, int letters, int side = 160);

// A clip region cut into a ragged one by `cuts` small rectangles left out of it, then
// saved and restored `saves` times: the library copies the whole region at every save.
QByteArray raggedClipSaved(int cuts, int saves);

// `count` records that the library passes over (escapes without parameters), then a red
// rectangle over the top left quarter; `side` x `side` pixels at its natural size.
QByteArray emptyRecords(int count, int side = 160);

// A device-independent bitmap of `side` x `side` pixels of 32 bits, all `colour`.
QByteArray bitmap32(int side, QRgb colour);
// A device-independent bitmap of `side` x `side` pixels of 256 colours, run-length coded
// in a few kilobytes: every pixel the first colour, `colour`.
QByteArray bitmapRunLength(int side, QRgb colour);
// A device-independent bitmap header of 32 bits a pixel that says `width` x `height`
// pixels, and none of them.
QByteArray bitmapDeclaring(qint32 width, qint32 height);
// A picture `side` x `side` pixels at its natural size, this bitmap stretched over its
// top left quarter, and as many more of its quarters as asked (the top right, the bottom
// left and the bottom right), each by a record of its own.
QByteArray bitmapPicture(int side, const QByteArray& bitmap, int quarters = 1);

} // namespace HostileMetafiles

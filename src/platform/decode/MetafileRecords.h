#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>

#include <optional>
#include <vector>

// One pass over a metafile's records before the metafile library plays them. It checks
// that every record lies whole inside the file, and it keeps a device-context stack of
// its own, because the library's keeps less than Windows does:
//
//  - SaveDC: the library starts the saved copy from the defaults, so the text
//    alignment, text and ground colours, ground mode, fill mode, mix mode and text
//    spacing set before it are lost until the matching RestoreDC (a text placed on its
//    base line drops a whole line, out of the picture). Each SaveDC is followed here by
//    the records that set them again, each no longer than the library reads it.
//  - RestoreDC: the library always goes back one level and stops the whole picture on
//    one too many. A relative or absolute level becomes as many one-level steps; a
//    level that was never saved is left out, as Windows ignores it.
//
// Every other record passes unchanged, and the header's sizes are set to the result.
namespace MetafileRecords {

struct Prepared {
    QByteArray bytes;                // the whole metafile as the library is to read it
    std::optional<QPoint> windowOrg; // the first window origin the records set
    std::optional<QSize> windowExt;  // the first window extent (either may be negative)
    // Where in `bytes` the records that change the clip region have their function.
    std::vector<qsizetype> clipping;
};

// Nothing when the data is not a whole metafile (a header shorter than it says, a
// record that is too short or runs past the end, or is shorter than the parameters the
// library reads at fixed places for its function), is longer than 8 MB, or saves more
// levels than any player keeps. Nothing either when carrying the settings over would make the file more than
// a few times as long (64 KB more is always allowed): only a file made to do that
// saves its levels so often with nothing drawn in between. Nor when it changes its clip
// region more than a couple of thousand times, which the library pays for ever more.
// Nor when the library's own work on its records, which no budget of the drawing sees,
// would pass what any picture needs: the records themselves (more than a hundred
// thousand), the regions it builds rectangle by rectangle (a walk over the region so far
// for each), and the places it looks at in its table of objects for each object created;
// nor when that table runs full, which ends the library's picture.
std::optional<Prepared> prepare(const QByteArray& data);

} // namespace MetafileRecords

#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>

#include <optional>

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
};

// Nothing when the data is not a whole metafile: a header shorter than it says or
// without its units per inch, a record that is too short or runs past the end, or that
// is shorter than the parameters the library reads at fixed places for its function
// (the library would read on past the record). Nothing is refused for what it would
// cost the library to play (its length, or how many records, levels, regions or
// objects it has): time and memory are bounded around the whole decoder, not guessed
// here record by record.
std::optional<Prepared> prepare(const QByteArray& data);

} // namespace MetafileRecords

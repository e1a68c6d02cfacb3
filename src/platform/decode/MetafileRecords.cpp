#include "platform/decode/MetafileRecords.h"

#include "platform/decode/Metafile.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr int kHeaderSize = 18;
constexpr int kHeaderWords = kHeaderSize / 2;
// The library stops a picture that saves deeper than this; so does this pass.
constexpr std::size_t kMostLevels = 1024;
// A setting carried over to a saved level needs its function and at most two words;
// more words in the file are of no use to the library and are not repeated.
constexpr qint64 kKeptWords = 3 + 2;
// No symbol comes near this size; the prepared copy may be a few times as long.
constexpr qsizetype kLargestFile = 8 * 1024 * 1024;
// The library keeps (until the picture is done) and searches a list of all it has taken
// from memory, and every record that changes the clip region adds to that list: a file
// with many of them keeps it busy for a time that grows with their square.
constexpr std::size_t kMostClipChanges = 2048;
// What the pass may add to a file: a setting carried over at every SaveDC of a file
// that saves and restores nothing else would grow it many times over.
constexpr qint64 kMostGrowth = 4;
constexpr qint64 kMostAdded = 64 * 1024;
// The library handles each record in its scan of the picture and again in the play, each
// time a third of a microsecond's work even for a record it passes over; the scan asks
// no budget of the drawing. No symbol comes near this many.
constexpr qsizetype kMostRecords = qsizetype(1) << 17;
// The library builds a region from its rectangles one at a time, each joined to all
// before it by a walk over the whole region so far, and that in its scan of the picture
// as well as in the play: no budget of the drawing sees it. A region of 500 rows (an
// ellipse of that height) takes this much; a file of a few kilobytes can ask a million
// times more.
constexpr qint64 kMostRegionWork = qint64(1) << 17;
// Every object a record creates takes the first free place of the library's table, which
// it finds by looking at each place from the first; a file that fills a table of
// thousands of places looks at millions.
constexpr qint64 kMostObjectSearch = qint64(1) << 22;

enum : quint16 {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kSetTextCharExtra = 0x0108,
    kRestoreDc = 0x0127,
    kSetTextAlign = 0x012E,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetTextJustification = 0x020A,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kCreatePalette = 0x00F7,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kCreateRegion = 0x06FF,
    kSelectClipRegion = 0x012C,
    kOffsetClipRgn = 0x0220,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
};

// What the library's SaveDC forgets: each as the last record that set it (none while
// it still has its default), where that record is in the file and how much of it the
// library reads.
constexpr std::array<quint16, 8> kKept = {kSetTextAlign,     kSetTextColor,        kSetBkColor,
                                          kSetBkMode,        kSetPolyFillMode,     kSetRop2,
                                          kSetTextCharExtra, kSetTextJustification};
struct Setting {
    qsizetype at = -1;
    quint32 words = 0;
};
using State = std::array<Setting, kKept.size()>;

quint16 word(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint16>(d.constData() + at);
}
qint16 signedWord(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<qint16>(d.constData() + at);
}
quint32 dword(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint32>(d.constData() + at);
}
void putDword(QByteArray& d, qsizetype at, quint32 v) {
    qToLittleEndian<quint32>(v, d.data() + at);
}

// The prepared file, or only its length: a first pass measures what the file grows to
// before anything of that size is taken from memory.
class Writer {
public:
    Writer(const QByteArray& head, qint64 most, bool writing) : m_size(head.size()), m_most(most) {
        if (!writing) return;
        m_out.reserve(qsizetype(most));
        m_out.append(head);
        m_writing = true;
    }
    // Each false once the file would grow past its limit, or hold more records than the
    // library is let play.
    bool add(const char* record, quint32 words) {
        if (!grow(words)) return false;
        if (m_writing) m_out.append(record, qsizetype(words) * 2);
        return true;
    }
    // A setting as it is carried over: with the words the library reads.
    bool add(const QByteArray& data, const Setting& s) {
        if (!grow(s.words)) return false;
        if (m_writing) {
            char size[4];
            qToLittleEndian<quint32>(s.words, size);
            m_out.append(size, 4);
            m_out.append(data.constData() + s.at + 4, qsizetype(s.words) * 2 - 4);
        }
        return true;
    }
    qint64 size() const { return m_size; }
    QByteArray finish(int headerAt) {
        m_out += QByteArray::fromRawData("\x03\x00\x00\x00\x00\x00", 6);
        putDword(m_out, headerAt + 6, quint32((m_out.size() - headerAt) / 2));
        putDword(m_out, headerAt + 12, m_largest);
        return m_out;
    }

private:
    bool grow(quint32 words) {
        if (m_size + qint64(words) * 2 > m_most || m_records == kMostRecords) return false;
        m_size += qint64(words) * 2;
        ++m_records;
        m_largest = std::max(m_largest, words);
        return true;
    }

    QByteArray m_out;
    qint64 m_size;
    qint64 m_most;
    bool m_writing = false;
    quint32 m_largest = 3;
    qsizetype m_records = 0;
};

// The parameter words the library reads at fixed places for each function it plays,
// whatever the rest of the record says. A record shorter than that is a damaged file:
// the library would read on past its end, into what an earlier, longer record left in
// its buffer or beyond. Functions not listed read nothing at a fixed place, or only what
// they count themselves.
struct Fewest {
    quint16 function;
    quint8 words;
};
constexpr Fewest kFewestParams[] = {
    {0x0102, 1},  // SetBkMode
    {0x0103, 1},  // SetMapMode
    {0x0104, 1},  // SetROP2
    {0x0106, 1},  // SetPolyFillMode
    {0x0108, 1},  // SetTextCharExtra
    {0x012A, 1},  // InvertRegion
    {0x012B, 1},  // PaintRegion
    {0x012C, 1},  // SelectClipRegion
    {0x012D, 1},  // SelectObject
    {0x012E, 1},  // SetTextAlign
    {0x0142, 2},  // DibCreatePatternBrush
    {0x01F0, 1},  // DeleteObject
    {0x0201, 2},  // SetBkColor
    {0x0209, 2},  // SetTextColor
    {0x020A, 2},  // SetTextJustification
    {0x020B, 2},  // SetWindowOrg
    {0x020C, 2},  // SetWindowExt
    {0x020D, 2},  // SetViewportOrg
    {0x020E, 2},  // SetViewportExt
    {0x020F, 2},  // OffsetWindowOrg
    {0x0211, 2},  // OffsetViewportOrg
    {0x0213, 2},  // LineTo
    {0x0214, 2},  // MoveTo
    {0x0220, 2},  // OffsetClipRgn
    {0x0228, 2},  // FillRegion
    {0x02FA, 5},  // CreatePenIndirect
    {0x02FB, 9},  // CreateFontIndirect
    {0x02FC, 4},  // CreateBrushIndirect
    {0x0324, 1},  // Polygon
    {0x0325, 1},  // Polyline
    {0x0410, 4},  // ScaleWindowExt
    {0x0412, 4},  // ScaleViewportExt
    {0x0415, 4},  // ExcludeClipRect
    {0x0416, 4},  // IntersectClipRect
    {0x0418, 4},  // Ellipse
    {0x0419, 5},  // FloodFill
    {0x041B, 4},  // Rectangle
    {0x041F, 4},  // SetPixel
    {0x0429, 4},  // FrameRegion
    {0x0521, 1},  // TextOut
    {0x0538, 1},  // PolyPolygon
    {0x0548, 5},  // ExtFloodFill
    {0x061C, 6},  // RoundRect
    {0x061D, 6},  // PatBlt
    {0x06FF, 6},  // CreateRegion
    {0x0817, 8},  // Arc
    {0x081A, 8},  // Pie
    {0x0830, 8},  // Chord
    {0x0940, 8},  // DibBitBlt
    {0x0A32, 4},  // ExtTextOut
    {0x0B41, 10}, // DibStretchBlt
    {0x0D33, 9},  // SetDibToDev
    {0x0F43, 11}, // StretchDib
};

bool tooShort(quint16 function, qint64 words) {
    for (const Fewest& f : kFewestParams)
        if (f.function == function) return words - 3 < f.words;
    return false;
}

// The rectangles of one region as the library joins them. Each join walks the region
// built so far, whose rectangles lie in bands between the edges of all the rectangles:
// in each band at most one for every rectangle that covers it. For a region of rows (a
// rectangle a band, as a region of a shape comes) that is one for each rectangle so far;
// for strips that cross one another, their square.
class RegionBuild {
public:
    // The most rectangles the region can hold once one from `top` to `bottom` is added.
    qint64 add(qint32 top, qint32 bottom) {
        addEdge(top);
        addEdge(bottom);
        const auto from = std::upper_bound(m_edges.begin(), m_edges.end(), top);
        const auto to = std::lower_bound(m_edges.begin(), m_edges.end(), bottom);
        m_most += (to - from) + 1;
        m_spans.emplace_back(top, bottom);
        return m_most;
    }

private:
    // An edge between the top and bottom of a rectangle parts one of its bands in two.
    // (Rows that come in order only ever add an edge below all the others.)
    void addEdge(qint32 y) {
        const auto at = std::lower_bound(m_edges.begin(), m_edges.end(), y);
        if (at != m_edges.end() && *at == y) return;
        if (at != m_edges.begin() && at != m_edges.end())
            for (const auto& [top, bottom] : m_spans)
                if (top < y && y < bottom) ++m_most;
        m_edges.insert(at, y);
    }

    std::vector<qint32> m_edges;
    std::vector<std::pair<qint32, qint32>> m_spans;
    qint64 m_most = 0;
};

// What the library does for the records that create objects and regions, besides what
// it draws: counted as it goes, with its own table of objects.
class LibraryWork {
public:
    explicit LibraryWork(quint16 objects) : m_taken(objects, 0) {}

    // One record, its `count` parameters from `params` on. False once the file asks more
    // than any picture needs, or more than the library can do (a full table ends the
    // picture there).
    bool record(const QByteArray& d, quint16 function, qint64 params, qint64 count) {
        switch (function) {
        case kCreateRegion:
            return createRegion(d, params, count) && createObject();
        case kCreatePalette:
        case kDibCreatePatternBrush:
        case kCreatePen:
        case kCreateFont:
        case kCreateBrush:
            return createObject();
        case kDeleteObject:
            if (const quint16 object = word(d, params); object < m_taken.size()) m_taken[object] = 0;
            return true;
        default:
            return true;
        }
    }

private:
    bool createObject() {
        for (std::size_t k = 0; k < m_taken.size(); ++k)
            if (!m_taken[k]) {
                m_taken[k] = 1;
                m_search += qint64(k) + 1;
                return m_search <= kMostObjectSearch;
            }
        return false;
    }

    // The region of the record's parameters, read as the library reads them: its bands
    // one after another, each its count of edges, top, bottom, the edges and the count
    // again. Where the library finds a band that does not hold together it stops.
    bool createRegion(const QByteArray& d, qint64 params, qint64 count) {
        const auto at = [&](qint64 k) { return word(d, params + 2 * k); };
        const qint64 bands = at(5);
        RegionBuild region;
        qint64 end = 10;
        for (qint64 band = 0; band < bands; ++band) {
            const qint64 start = end + 1;
            if (start >= count) break;
            const qint64 edges = at(start);
            end = start + edges + 3;
            if (edges % 2 != 0 || end >= count || at(end) != edges) break;
            const qint16 y1 = qint16(at(start + 1)), y2 = qint16(at(start + 2));
            for (qint64 k = 0; k < edges / 2; ++k) {
                // An empty rectangle is joined at once.
                const bool empty = y1 == y2 || at(start + 3 + 2 * k) == at(start + 4 + 2 * k);
                m_regionWork += empty ? 1 : region.add(std::min(y1, y2), std::max(y1, y2));
                if (m_regionWork > kMostRegionWork) return false;
            }
        }
        return true;
    }

    std::vector<char> m_taken;
    qint64 m_search = 0;
    qint64 m_regionWork = 0;
};

const char* const kOneLevelBack = "\x04\x00\x00\x00\x27\x01\xFF\xFF";

// One pass over the records of a whole file, to `out`; false when the file is refused.
// The library's own work is counted (`work`) once, in the pass that measures.
bool walk(const QByteArray& data, int headerAt, qint64 end, Writer& out, MetafileRecords::Prepared& p,
          LibraryWork* work) {
    State state;
    std::vector<State> saved;
    qint64 at = headerAt + kHeaderSize;
    while (at + 6 <= end) {
        const qint64 words = dword(data, at);
        if (words < 3 || at + words * 2 > end) return false;
        const quint16 function = word(data, at + 4);
        if (function == kEof) break;
        if (tooShort(function, words)) return false;
        if (work && !work->record(data, function, at + 6, words - 3)) return false;
        const qint64 start = at, params = at + 6;
        const char* record = data.constData() + at;
        at += words * 2;

        if (function == kSaveDc) {
            if (saved.size() >= kMostLevels || !out.add(record, quint32(words))) return false;
            saved.push_back(state);
            for (const Setting& set : state)
                if (set.at >= 0 && !out.add(data, set)) return false;
            continue;
        }
        if (function == kRestoreDc) {
            const qint64 level = words > 3 ? signedWord(data, params) : -1;
            const qint64 depth = qint64(saved.size());
            const qint64 steps = level < 0 ? -level : (level > 0 ? depth - level + 1 : 0);
            if (steps < 1 || steps > depth) continue;
            for (qint64 k = 0; k < steps; ++k) {
                if (!out.add(kOneLevelBack, 4)) return false;
                state = saved.back();
                saved.pop_back();
            }
            continue;
        }
        for (std::size_t k = 0; k < kKept.size(); ++k)
            if (function == kKept[k]) state[k] = Setting{start, quint32(std::min<qint64>(words, kKeptWords))};
        if (function == kSetWindowOrg && words >= 5 && !p.windowOrg)
            p.windowOrg = QPoint(signedWord(data, params + 2), signedWord(data, params));
        if (function == kSetWindowExt && words >= 5 && !p.windowExt)
            p.windowExt = QSize(signedWord(data, params + 2), signedWord(data, params));
        if (function == kSelectClipRegion || function == kOffsetClipRgn || function == kExcludeClipRect ||
            function == kIntersectClipRect) {
            if (p.clipping.size() >= kMostClipChanges) return false;
            p.clipping.push_back(out.size() + 4);
        }
        if (!out.add(record, quint32(words))) return false;
    }
    return true;
}
} // namespace

namespace MetafileRecords {

std::optional<Prepared> prepare(const QByteArray& data) {
    if (data.size() > kLargestFile || !Metafile::isComplete(data)) return std::nullopt;
    const bool placeable = dword(data, 0) == kPlaceableKey;
    const int headerAt = placeable ? kPlaceableSize : 0;
    // A placeable header without its units per inch cannot be scaled.
    if (placeable && word(data, 14) == 0) return std::nullopt;
    if (word(data, headerAt + 2) != kHeaderWords) return std::nullopt;
    // isComplete() has seen that the file holds all the words the header counts.
    const qint64 end = headerAt + qint64(dword(data, headerAt + 6)) * 2;

    const QByteArray head = data.left(headerAt + kHeaderSize);
    const qint64 most = data.size() * kMostGrowth + kMostAdded;
    Prepared measured;
    Writer measure(head, most, false);
    LibraryWork work(word(data, headerAt + 10));
    if (!walk(data, headerAt, end, measure, measured, &work)) return std::nullopt;
    Prepared p;
    // The end record is added last; it may always follow.
    Writer out(head, measure.size() + 6, true);
    walk(data, headerAt, end, out, p, nullptr);
    p.bytes = out.finish(headerAt);
    return p;
}

} // namespace MetafileRecords

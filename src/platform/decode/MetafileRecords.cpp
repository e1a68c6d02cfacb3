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
// A setting carried over to a saved level needs its function and at most two words;
// more words in the file are of no use to the library and are not repeated.
constexpr qint64 kKeptWords = 3 + 2;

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

// The prepared file, with the header's largest record as it goes.
class Writer {
public:
    explicit Writer(const QByteArray& head) : m_out(head) {}
    void add(const char* record, quint32 words) {
        m_out.append(record, qsizetype(words) * 2);
        m_largest = std::max(m_largest, words);
    }
    // A setting as it is carried over: with the words the library reads.
    void add(const QByteArray& data, const Setting& s) {
        char size[4];
        qToLittleEndian<quint32>(s.words, size);
        m_out.append(size, 4);
        m_out.append(data.constData() + s.at + 4, qsizetype(s.words) * 2 - 4);
        m_largest = std::max(m_largest, s.words);
    }
    QByteArray finish(int headerAt) {
        m_out += QByteArray::fromRawData("\x03\x00\x00\x00\x00\x00", 6);
        putDword(m_out, headerAt + 6, quint32((m_out.size() - headerAt) / 2));
        putDword(m_out, headerAt + 12, m_largest);
        return m_out;
    }

private:
    QByteArray m_out;
    quint32 m_largest = 3;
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

const char* const kOneLevelBack = "\x04\x00\x00\x00\x27\x01\xFF\xFF";
} // namespace

namespace MetafileRecords {

std::optional<Prepared> prepare(const QByteArray& data) {
    if (!Metafile::isComplete(data)) return std::nullopt;
    const bool placeable = dword(data, 0) == kPlaceableKey;
    const int headerAt = placeable ? kPlaceableSize : 0;
    // A placeable header without its units per inch cannot be scaled.
    if (placeable && word(data, 14) == 0) return std::nullopt;
    if (word(data, headerAt + 2) != kHeaderWords) return std::nullopt;
    // isComplete() has seen that the file holds all the words the header counts.
    const qint64 end = headerAt + qint64(dword(data, headerAt + 6)) * 2;

    Prepared p;
    Writer out(data.left(headerAt + kHeaderSize));
    State state;
    std::vector<State> saved;
    qint64 at = headerAt + kHeaderSize;
    while (at + 6 <= end) {
        const qint64 words = dword(data, at);
        if (words < 3 || at + words * 2 > end) return std::nullopt;
        const quint16 function = word(data, at + 4);
        if (function == kEof) break;
        if (tooShort(function, words)) return std::nullopt;
        const qint64 start = at, params = at + 6;
        const char* record = data.constData() + at;
        at += words * 2;

        if (function == kSaveDc) {
            out.add(record, quint32(words));
            saved.push_back(state);
            for (const Setting& set : state)
                if (set.at >= 0) out.add(data, set);
            continue;
        }
        if (function == kRestoreDc) {
            const qint64 level = words > 3 ? signedWord(data, params) : -1;
            const qint64 depth = qint64(saved.size());
            const qint64 steps = level < 0 ? -level : (level > 0 ? depth - level + 1 : 0);
            if (steps < 1 || steps > depth) continue;
            for (qint64 k = 0; k < steps; ++k) {
                out.add(kOneLevelBack, 4);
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
        out.add(record, quint32(words));
    }
    p.bytes = out.finish(headerAt);
    return p;
}

} // namespace MetafileRecords

/*
 * Rewrites a metafile so that a library whose SaveDC forgets some of the drawing state draws it as
 * intended. prepare() walks the records once, keeping the last record that set each forgotten
 * setting and a stack of those settings per saved level. After each SaveDC it writes those records
 * again, and it turns each RestoreDC into single steps back. Writer collects the output and
 * patches the header's size and largest record at the end. The first window origin and extent seen
 * are reported beside the bytes.
 */
#include "platform/MetafileRecords.h"

#include "platform/Metafile.h"

#include <QtEndian>

#include <array>
#include <vector>

namespace {
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr int kHeaderSize = 18;
constexpr int kHeaderWords = kHeaderSize / 2;
// The library stops a picture that saves deeper than this; so does this pass.
constexpr std::size_t kMostLevels = 1024;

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

// What the library's SaveDC forgets: each as the last record that set it (empty while
// it still has its default).
constexpr std::array<quint16, 8> kKept = {kSetTextAlign,     kSetTextColor,        kSetBkColor,
                                          kSetBkMode,        kSetPolyFillMode,     kSetRop2,
                                          kSetTextCharExtra, kSetTextJustification};
using State = std::array<QByteArray, kKept.size()>;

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

// Appends records after the copied headers and tracks the largest record in words, starting at 3
// so that the closing record is counted too.
class Writer {
public:
    explicit Writer(const QByteArray& head) : m_out(head) {}
    void add(const QByteArray& record) {
        m_out += record;
        m_largest = std::max<quint32>(m_largest, quint32(record.size() / 2));
    }
    // Appends the closing record, then rewrites the header's dwords at offsets 6 and 12 (the
    // file's length in words and its largest record), since records may have been added or
    // dropped.
    QByteArray finish(int headerAt) {
        add(QByteArray::fromRawData("\x03\x00\x00\x00\x00\x00", 6));
        putDword(m_out, headerAt + 6, quint32((m_out.size() - headerAt) / 2));
        putDword(m_out, headerAt + 12, m_largest);
        return m_out;
    }

private:
    QByteArray m_out;
    quint32 m_largest = 3;
};

QByteArray oneLevelBack() {
    return QByteArray::fromRawData("\x04\x00\x00\x00\x27\x01\xFF\xFF", 8);
}
} // namespace

namespace MetafileRecords {

// Null for an incomplete file, a placeable header with zero units, a header of the wrong size, a
// record under 3 words or past the end, or saves deeper than kMostLevels.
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
        // A record's first dword is its length in words, its function included, so fewer than 3
        // cannot hold it.
        if (words < 3 || at + words * 2 > end) return std::nullopt;
        const quint16 function = word(data, at + 4);
        if (function == kEof) break;
        const QByteArray record = data.mid(at, words * 2);
        const qint64 params = at + 6;
        at += words * 2;

        // The state at the save is pushed and its set records are written right after the save, so
        // the library holds them at this level too.
        if (function == kSaveDc) {
            if (saved.size() >= kMostLevels) return std::nullopt;
            out.add(record);
            saved.push_back(state);
            for (const QByteArray& set : state)
                if (!set.isEmpty()) out.add(set);
            continue;
        }
        // With depth 3, level 2 gives 3 - 2 + 1 = 2 steps and -1 gives 1; level 0, or one beyond
        // the depth, is dropped, so the state stack never pops from empty.
        if (function == kRestoreDc) {
            const qint64 level = words > 3 ? signedWord(data, params) : -1;
            const qint64 depth = qint64(saved.size());
            const qint64 steps = level < 0 ? -level : (level > 0 ? depth - level + 1 : 0);
            if (steps < 1 || steps > depth) continue;
            for (qint64 k = 0; k < steps; ++k) {
                // Each step is written as its own record and pops one saved state, so the tracked
                // settings follow the library's levels.
                out.add(oneLevelBack());
                state = saved.back();
                saved.pop_back();
            }
            continue;
        }
        for (std::size_t k = 0; k < kKept.size(); ++k)
            if (function == kKept[k]) state[k] = record;
        // The parameters hold y before x; only the first record of each kind is reported.
        if (function == kSetWindowOrg && words >= 5 && !p.windowOrg)
            p.windowOrg = QPoint(signedWord(data, params + 2), signedWord(data, params));
        if (function == kSetWindowExt && words >= 5 && !p.windowExt)
            p.windowExt = QSize(signedWord(data, params + 2), signedWord(data, params));
        out.add(record);
    }
    p.bytes = out.finish(headerAt);
    return p;
}

} // namespace MetafileRecords

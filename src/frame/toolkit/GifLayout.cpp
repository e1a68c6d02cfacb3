#include "frame/toolkit/GifLayout.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace {

qint64 u16(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint16>(d.constData() + at);
}

// The size of the colour table that a flags byte announces.
qsizetype colourTable(const QByteArray& d, qsizetype flagsAt) {
    const int flags = quint8(d[flagsAt]);
    return flags & 0x80 ? 3 * (2 << (flags & 7)) : 0;
}

// Past the data blocks that start at `at`, each led by its length, and the empty one
// that ends them; beyond the end of the data when it is cut short.
qsizetype skipBlocks(const QByteArray& d, qsizetype at) {
    while (at < d.size() && d[at] != 0)
        at += 1 + quint8(d[at]);
    return at + 1;
}

// The decoder's codes are at most 12 bits and its table holds 4096 strings.
constexpr int kCodeBits = 12;
constexpr int kTable = 1 << kCodeBits;
// What a frame's codes may paint beyond its pixels: a coder ends on a whole string, so
// one table's longest string is more than any needs.
constexpr qint64 kSpareStrokes = kTable;

// One frame's codes counted out as the decoder reads them: the pixels each paints, from
// the length of its string. The decoder builds its table in the same order, so every
// string it can reach has a known length, save those whose prefix came after them, which
// only a made-up file holds: those are followed link by link as the decoder does.
class CodeCounter {
public:
    CodeCounter(int codeSize, qint64 most) : m_most(most) {
        m_clear = 1 << codeSize;
        m_firstSize = m_size = codeSize + 1;
        m_sizeLimit = 2 * m_clear;
        m_next = m_clear + 2;
        for (int i = 0; i < std::min(m_clear, kTable); ++i)
            m_length[i] = 1;
    }

    // Takes the next byte of the coded data; false once the decoder reads no more of this
    // frame (its end code), stops altogether (a code that refers to nothing) or has painted
    // more than `most` pixels.
    bool take(quint8 byte) {
        m_bits |= quint32(byte) << m_count;
        m_count += 8;
        while (m_count >= m_size) {
            const int code = int(m_bits & ((1u << m_size) - 1));
            m_bits >>= m_size;
            m_count -= m_size;
            if (!decode(code)) return false;
        }
        return true;
    }
    qint64 painted() const { return m_painted; }
    bool broken() const { return m_broken; }

private:
    bool decode(int code) {
        if (code == m_clear) {
            if (!m_needFirst) {
                m_size = m_firstSize;
                m_sizeLimit = 2 * m_clear;
                m_next = m_clear + 2;
            }
            m_needFirst = true;
            return true;
        }
        if (code == m_clear + 1) return false; // the frame's end
        if (m_needFirst) {
            m_old = code;
            m_needFirst = false;
            return paint(1);
        }
        qint64 strokes = 0;
        int walk = code;
        if (walk >= m_next) { // the string before and its own first pixel
            strokes = 1;
            walk = m_old;
        }
        const qint64 walked = length(walk);
        if (walked < 0) {
            m_broken = true;
            return false;
        }
        strokes += walked;
        if (m_next < kTable) {
            // Known only when its prefix came before it; otherwise followed when asked for.
            m_prefix[m_next] = qint16(m_old);
            const qint32 before = m_old < m_clear ? 1 : m_old < m_next ? m_length[m_old] : 0;
            m_length[m_next] = before > 0 ? before + 1 : 0;
            ++m_next;
            if (m_next >= m_sizeLimit && m_sizeLimit < kTable) {
                m_sizeLimit *= 2;
                ++m_size;
            }
        }
        m_old = code;
        return paint(strokes);
    }

    // The pixels a code paints, -1 where the decoder gives up on it.
    qint64 length(int code) const {
        if (code < m_clear) return code < kTable ? 1 : -1;
        if (code < m_clear + 2 || code >= m_next) return -1;
        if (m_length[code] > 0) return m_length[code];
        // Followed link by link, with the decoder's own checks.
        qint64 n = 0;
        while (code >= m_clear + 2) {
            if (code >= m_next) return -1;
            ++n;
            if (code == m_prefix[code] || n >= 2 * kTable) return -1;
            code = m_prefix[code];
        }
        return n + 1;
    }

    bool paint(qint64 strokes) {
        m_painted += strokes;
        return m_painted <= m_most;
    }

    qint64 m_most;
    int m_clear = 0, m_firstSize = 0, m_size = 0, m_sizeLimit = 0, m_next = 0, m_old = 0;
    bool m_needFirst = true, m_broken = false;
    quint32 m_bits = 0;
    int m_count = 0;
    qint64 m_painted = 0;
    std::array<qint16, kTable> m_prefix{};
    std::array<qint32, kTable> m_length{};
};

// The most coded bytes that a frame of `pixels` can need: each pixel a code of its own
// behind a clear code, at the widest code size, and the end code.
qint64 mostCodedBytes(qint64 pixels, int codeSize) {
    const qint64 bits = std::max(kCodeBits, codeSize + 1);
    return (2 * (pixels + 2) * bits + 7) / 8 + 8;
}

} // namespace

std::optional<GifLayout> GifLayout::read(const QByteArray& d) {
    if (d.size() < 13 || !(d.startsWith("GIF87a") || d.startsWith("GIF89a"))) return std::nullopt;
    GifLayout g;
    g.screen = QSize(int(u16(d, 6)), int(u16(d, 8)));
    qsizetype at = 13 + colourTable(d, 10);
    while (at < d.size()) {
        const quint8 block = quint8(d[at]);
        if (block == 0x3B) {
            g.whole = true;
            break;
        }
        if (block == 0x21) { // an extension: its label, then its data blocks
            at = skipBlocks(d, at + 2);
            continue;
        }
        if (block != 0x2C) { // the decoder stops here, after whole frames
            g.whole = true;
            break;
        }
        if (at + 10 > d.size()) break;
        const qint64 left = u16(d, at + 1), top = u16(d, at + 3);
        const qint64 width = u16(d, at + 5), height = u16(d, at + 7);
        at += 10 + colourTable(d, at + 9);
        if (at >= d.size()) break;
        const int codeSize = quint8(d[at]);
        if (codeSize > kCodeBits) { // nor does it paint a frame of wider codes
            g.whole = true;
            break;
        }
        const qint64 canvasWidth =
            g.screen.width() > 0 ? std::max<qint64>(g.screen.width(), left + width) : left + width;
        const qint64 canvasHeight =
            g.screen.height() > 0 ? std::max<qint64>(g.screen.height(), top + height) : top + height;
        const qint64 canvas = canvasWidth * canvasHeight;
        if (g.frames == 0) g.firstCanvas = canvas;
        g.largestCanvas = std::max(g.largestCanvas, canvas);
        g.work += canvas + width * height;
        const int frame = g.frames++;

        // The coded pixels, block by block, counted out until their end code.
        const qint64 pixels = width * height;
        const qint64 mostBytes = mostCodedBytes(pixels, codeSize);
        CodeCounter codes(codeSize, pixels + kSpareStrokes);
        qint64 coded = 0;
        bool counting = true;
        for (++at; at < d.size() && d[at] != 0; at += 1 + quint8(d[at])) {
            const qsizetype length = quint8(d[at]);
            coded += length;
            for (qsizetype k = 1; counting && k <= length && at + k < d.size(); ++k)
                counting = codes.take(quint8(d[at + k]));
        }
        ++at;
        if (g.firstOverlong < 0 && (coded > mostBytes || codes.painted() > pixels + kSpareStrokes))
            g.firstOverlong = frame;
        if (codes.broken()) break; // the decoder stops within this frame
    }
    return g;
}

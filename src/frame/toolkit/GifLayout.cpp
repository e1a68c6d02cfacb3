#include "frame/toolkit/GifLayout.h"

#include <QtEndian>

#include <algorithm>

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
        if (block != 0x2C) return std::nullopt;
        if (at + 10 > d.size()) break;
        const qint64 left = u16(d, at + 1), top = u16(d, at + 3);
        const qint64 width = u16(d, at + 5), height = u16(d, at + 7);
        const qint64 canvasWidth =
            g.screen.width() > 0 ? std::max<qint64>(g.screen.width(), left + width) : left + width;
        const qint64 canvasHeight =
            g.screen.height() > 0 ? std::max<qint64>(g.screen.height(), top + height) : top + height;
        const qint64 canvas = canvasWidth * canvasHeight;
        if (g.frames == 0) g.firstCanvas = canvas;
        g.largestCanvas = std::max(g.largestCanvas, canvas);
        g.work += canvas + width * height;
        ++g.frames;
        // Its own colour table, the code size, then the coded pixels.
        at = skipBlocks(d, at + 10 + colourTable(d, at + 9) + 1);
    }
    return g;
}

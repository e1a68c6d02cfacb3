/*
 * Writes an animated GIF89a with a fixed 256-colour global palette and a looping extension. Each
 * frame then gets a control block, an image descriptor and LZW-coded palette indices cut into
 * sub-blocks. Pixels map to a 6 x 6 x 6 cube by rounding each channel to six levels, and BitWriter
 * packs the variable-width codes from lzw lowest bit first.
 */
#include "Formats.h"

#include <QHash>

namespace Gif {
namespace {
// With 8 bits every palette index is a literal code, so clear is 256, end is 257 and new strings
// start at 258.
constexpr int kMinCodeSize = 8;

// Rounds 0..255 to the nearest of six levels, e.g. 128 gives (640 + 127) / 255 = 3.
int level(int channel) {
    return (channel * 5 + 127) / 255;
}

// Gives 0..215, in the same order as the cube entries that animated writes into the palette.
quint8 paletteIndex(QRgb c) {
    return quint8(level(qRed(c)) * 36 + level(qGreen(c)) * 6 + level(qBlue(c)));
}

void put16(QByteArray& out, int v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

class BitWriter {
public:
    // Codes are at most 12 bits and at most 7 bits stay pending, so the 32-bit accumulator never
    // overflows.
    void write(int code, int size) {
        m_acc |= quint32(code) << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            m_bytes += char(m_acc & 0xFF);
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish() {
        if (m_bits > 0) m_bytes += char(m_acc & 0xFF);
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_bits = 0;
};

// The variable-length LZW coding of GIF image data, clearing the table when it is full.
QByteArray lzw(const QByteArray& pixels) {
    // Table keys are a prefix code shifted left by 8 plus the next byte, and pixels needs at least
    // one byte. The width grows once the newest code reaches 1 << codeSize, e.g. from 9 to 10 bits
    // when code 512 is added. At 4095 a clear at 12 bits restarts the table.
    const int clear = 1 << kMinCodeSize, end = clear + 1;
    BitWriter out;
    QHash<quint32, int> table;
    int codeSize = kMinCodeSize + 1;
    int maxCode = end;
    out.write(clear, codeSize);
    int prefix = quint8(pixels[0]);
    for (qsizetype i = 1; i < pixels.size(); ++i) {
        const quint8 k = quint8(pixels[i]);
        const quint32 key = (quint32(prefix) << 8) | k;
        const auto hit = table.constFind(key);
        if (hit != table.constEnd()) {
            prefix = *hit;
            continue;
        }
        out.write(prefix, codeSize);
        table.insert(key, ++maxCode);
        if (maxCode >= (1 << codeSize)) ++codeSize;
        if (maxCode == 4095) {
            out.write(clear, codeSize);
            table.clear();
            codeSize = kMinCodeSize + 1;
            maxCode = end;
        }
        prefix = k;
    }
    out.write(prefix, codeSize);
    out.write(end, codeSize);
    return out.finish();
}
} // namespace

QByteArray animated(const QList<QImage>& frames, int delayCentiseconds) {
    if (frames.isEmpty()) return {};
    const QSize size = frames.first().size();
    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out += char(0xF7); // global table of 256 colours
    out += char(0);
    out += char(0);
    for (int i = 0; i < 256; ++i) {
        const bool cube = i < 216;
        out += char(cube ? (i / 36) * 51 : 0);
        out += char(cube ? ((i / 6) % 6) * 51 : 0);
        out += char(cube ? (i % 6) * 51 : 0);
    }
    // An explicit length is needed because the literal contains zero bytes.
    out += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    for (const QImage& frame : frames) {
        // Converting to RGB32 lets each scan line be read as QRgb values.
        const QImage img = frame.convertToFormat(QImage::Format_RGB32).scaled(size);
        out += QByteArray("\x21\xF9\x04\x04", 4); // no transparency, leave the frame in place
        put16(out, delayCentiseconds);
        out += char(0);
        out += char(0);
        out += char(0x2C);
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        out += char(0);

        QByteArray pixels;
        pixels.reserve(qsizetype(size.width()) * size.height());
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                pixels += char(paletteIndex(line[x]));
        }
        out += char(kMinCodeSize);
        const QByteArray data = lzw(pixels);
        for (qsizetype pos = 0; pos < data.size(); pos += 255) {
            const QByteArray block = data.mid(pos, 255);
            out += char(block.size());
            out += block;
        }
        out += char(0);
    }
    out += char(0x3B);
    return out;
}

} // namespace Gif

#pragma once

// Content files that cost the picture and wave loaders most for their size, built byte by
// byte for the content benchmark: each is what a school's content could hold (a phone's
// photo, a voice recorded at studio rate, a GIF from an odd editor), or what a file made
// to hold the program could be. Header only, so that the benchmark builds alike against
// older trees of the program.

#include "Formats.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QtEndian>

#include <cmath>
#include <zlib.h>

namespace HeavyContent {

// Little- and big-endian fields.
inline QByteArray le16(quint16 v) {
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    return QByteArray(b, 2);
}
inline QByteArray le32(quint32 v) {
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}
inline QByteArray be16(quint16 v) {
    const char b[2] = {char(v >> 8), char(v & 0xFF)};
    return QByteArray(b, 2);
}
inline QByteArray be32(quint32 v) {
    return be16(quint16(v >> 16)) + be16(quint16(v & 0xFFFF));
}

// Bytes that do not compress and never repeat: what a camera or a recorder leaves.
inline QByteArray noise(qsizetype bytes, quint32 seed = 7) {
    QByteArray out(bytes, Qt::Uninitialized);
    char* p = out.data();
    for (qsizetype i = 0; i < bytes; ++i) {
        seed = seed * 1664525u + 1013904223u;
        p[i] = char(seed >> 24);
    }
    return out;
}

// --- Waves

struct WaveFormat {
    quint16 tag = 1; // 1 PCM, 2 MS ADPCM, 0x11 IMA ADPCM
    quint16 channels = 1;
    quint32 rate = 22050;
    quint16 blockAlign = 2;
    quint16 bits = 16;
    QByteArray extra; // after cbSize, for the compressed kinds
};

inline QByteArray wave(const WaveFormat& f, const QByteArray& data) {
    QByteArray fmt = le16(f.tag) + le16(f.channels) + le32(f.rate) +
                     le32(f.rate * quint32(qMax<int>(1, f.blockAlign))) + le16(f.blockAlign) + le16(f.bits);
    if (f.tag != 1) fmt += le16(quint16(f.extra.size())) + f.extra;
    QByteArray body = QByteArray("WAVE") + "fmt " + le32(quint32(fmt.size())) + fmt + "data" +
                      le32(quint32(data.size())) + data;
    if (data.size() % 2) body += char(0);
    return QByteArray("RIFF") + le32(quint32(body.size())) + body;
}

// A tone of 16-bit samples in every channel, `bytes` long.
inline QByteArray tone16(qsizetype bytes, int channels, int rate, double hz = 220) {
    const int period = qMax(2, int(rate / hz));
    QList<qint16> one(period);
    for (int i = 0; i < period; ++i)
        one[i] = qint16(9000 * std::sin(2 * M_PI * i / period));
    QByteArray out(bytes - bytes % (2 * channels), Qt::Uninitialized);
    auto* s = reinterpret_cast<qint16*>(out.data());
    const qsizetype frames = out.size() / (2 * channels);
    for (qsizetype i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] = qToLittleEndian(one[i % period]);
    return out;
}

// A tone of unsigned 8-bit samples, one channel, `bytes` long.
inline QByteArray tone8(qsizetype bytes, int rate, double hz = 220) {
    const int period = qMax(2, int(rate / hz));
    QByteArray out(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i)
        out[i] = char(128 + int(90 * std::sin(2 * M_PI * double(i % period) / period)));
    return out;
}

// 24-bit PCM in 8 channels whose header gives a block of one byte: each byte of data is
// then a sample frame of 8 x 24 bits to a reader that believes it, 24 times the samples
// the data holds.
inline QByteArray wave24BlockOfOne(qsizetype dataBytes) {
    return wave({1, 8, 44100, 1, 24, {}}, noise(dataBytes, 11));
}

// A voice as a studio records it: 8 channels at 384 kHz, 16 bits.
inline QByteArray studioVoice(qsizetype bytes) {
    return wave({1, 8, 384000, 16, 16, {}}, tone16(bytes, 8, 384000));
}

// IMA ADPCM of 3 bits a sample: a form of the wave format that exists, which the audio library
// does not decode.
inline QByteArray imaAdpcm3Bits(qsizetype dataBytes) {
    return wave({0x11, 1, 22050, 256, 3, le16(505)}, noise(dataBytes, 13));
}

// MS ADPCM whose header gives more samples to a block than the block can hold.
inline QByteArray msAdpcmOverfullBlocks(qsizetype dataBytes) {
    static const qint16 coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                              {240, 0}, {460, -208}, {392, -232}};
    QByteArray extra = le16(4000) + le16(7);
    for (const auto& c : coefficients)
        extra += le16(quint16(c[0])) + le16(quint16(c[1]));
    return wave({2, 1, 22050, 256, 4, extra}, noise(dataBytes, 17));
}

// --- Pictures

inline QByteArray encoded(const QImage& img, const char* format, int quality = -1, bool progressive = false) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, format);
    if (quality >= 0) w.setQuality(quality);
    w.setProgressiveScanWrite(progressive);
    w.write(img);
    return bytes;
}

// A phone's photo: a sky, a field and a few things in it, `size` pixels.
inline QImage phonePhoto(const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(70, 130, 220));
    sky.setColorAt(0.6, QColor(200, 220, 250));
    sky.setColorAt(0.61, QColor(60, 140, 50));
    sky.setColorAt(1, QColor(30, 90, 20));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 40; ++k) {
        p.setBrush(QColor::fromHsv(k * 37 % 360, 160, 200));
        const int w = size.width() / 12;
        p.drawEllipse(QRect((k * 613) % size.width(), (k * 389) % size.height(), w, w * 2 / 3));
    }
    p.end();
    return img;
}

// The same photo as a camera leaves it: a sensor's grain over every pixel, which its
// JPEG or PNG has to code (a photo of one smooth colour costs a decoder far less).
inline QImage cameraPhoto(const QSize& size) {
    QImage img = phonePhoto(size);
    quint32 seed = 29;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            const auto near = [grain](int c) { return qBound(0, c + grain, 255); };
            line[x] = qRgb(near(qRed(line[x])), near(qGreen(line[x])), near(qBlue(line[x])));
        }
    }
    return img;
}

// `picture` with `bytes` more after its end, as some phones leave their own data there.
inline QByteArray withTail(const QByteArray& picture, qsizetype bytes) {
    return picture + noise(bytes, 23);
}

inline QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray typed = QByteArray(type, 4) + data;
    const quint32 crc =
        quint32(::crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
    return be32(quint32(data.size())) + typed + be32(crc);
}

// An RGB PNG `width` pixels wide and `height` high whose compressed data is flushed after
// every row: each row costs its decoder a round of its own, whatever its pixels.
inline QByteArray pngFlushedEveryRow(int width, int height) {
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    out += pngChunk("IHDR",
                    be32(quint32(width)) + be32(quint32(height)) + QByteArray("\x08\x02\x00\x00\x00", 5));
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    QByteArray data;
    QByteArray row(1 + 3 * width, '\0');
    char buffer[256];
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[1 + 3 * x] = char(y);
            row[2 + 3 * x] = char(y >> 8);
            row[3 + 3 * x] = char(x);
        }
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_SYNC_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            data.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    for (qsizetype pos = 0; pos < data.size(); pos += 65536)
        out += pngChunk("IDAT", data.mid(pos, 65536));
    out += pngChunk("IEND", {});
    return out;
}

// A progressive grey JPEG of `size` whose `scans` scans all refine the AC coefficients of
// every block, each scan coded as runs of blocks that end their band at once: a handful
// of bits for hundreds of blocks, while its decoder visits every coefficient of every
// block in every scan. The runs are as long as makes the file about `fileBytes`.
inline QByteArray progressiveEndOfBandRuns(const QSize& size, int scans, qsizetype fileBytes) {
    const auto marker = [](quint8 m, const QByteArray& body) {
        return QByteArray(1, char(0xFF)) + char(m) + be16(quint16(body.size() + 2)) + body;
    };
    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    QByteArray out("\xFF\xD8", 2);
    out += marker(0xDB, QByteArray(1, '\0') + QByteArray(64, char(1)));
    out += marker(0xC2, QByteArray(1, char(8)) + be16(quint16(size.height())) + be16(quint16(size.width())) +
                            QByteArray("\x01\x01\x11\x00", 4));
    // One AC code, "0", for an end-of-band run of 2^r blocks plus r bits.
    const qint64 sosBytes = 10;
    const qint64 scanBits = qMax<qint64>(16, 8 * ((fileBytes - out.size() - 24) / scans - sosBytes));
    int r = 14;
    qint64 run = 1 << 14;
    for (int bits = 0; bits <= 14; ++bits) {
        const qint64 runs = scanBits / (1 + bits);
        const qint64 wanted = (blocks + runs - 1) / runs;
        if (wanted < (qint64(2) << bits)) {
            r = bits;
            run = qMax<qint64>(wanted, qint64(1) << bits);
            break;
        }
    }
    out += marker(0xC4, QByteArray(1, char(0x10)) + QByteArray(1, char(1)) + QByteArray(15, '\0') +
                            QByteArray(1, char(r << 4)));
    QByteArray scanData;
    {
        quint32 acc = 0;
        int held = 0;
        const auto put = [&](quint32 value, int bits) {
            for (int b = bits - 1; b >= 0; --b) {
                acc = (acc << 1) | ((value >> b) & 1);
                if (++held == 8) {
                    scanData += char(acc);
                    if (quint8(acc) == 0xFF) scanData += char(0);
                    acc = 0;
                    held = 0;
                }
            }
        };
        for (qint64 done = 0; done < blocks; done += run) {
            put(0, 1);
            put(quint32(run - (qint64(1) << r)), r);
        }
        if (held) put(0x7F, 8 - held); // the last byte filled with ones
    }
    for (int s = 0; s < scans; ++s)
        out += marker(0xDA, QByteArray("\x01\x01\x00\x01\x3F\x10", 6)) + scanData;
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

// A GIF of `frames` frames of noise, `size` each, whose every graphic control extension
// (or whose application extension) begins with a block of no bytes before its own: a
// reader that takes the empty block for the extension's end meets the extension's own
// blocks where the next part of the file should be.
enum class EmptyFirst { GraphicControl, Application };
inline QByteArray gifWithEmptyFirstBlocks(const QSize& size, int frames, EmptyFirst which) {
    QList<QImage> images;
    quint32 seed = 3;
    for (int f = 0; f < frames; ++f) {
        QImage img(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                line[x] = seed >> 8;
            }
        }
        images << img;
    }
    const QByteArray gif = Gif::animated(images, 10);
    const quint8 label = which == EmptyFirst::GraphicControl ? 0xF9 : 0xFF;
    // Walks the blocks: header, screen, global colours; then extensions and pictures.
    QByteArray out = gif.left(13 + 768);
    qsizetype pos = out.size();
    const auto copyBlocks = [&] {
        while (pos < gif.size()) {
            const int n = quint8(gif[pos]);
            out += gif.mid(pos, n + 1);
            pos += n + 1;
            if (n == 0) break;
        }
    };
    while (pos < gif.size()) {
        const quint8 introducer = quint8(gif[pos]);
        if (introducer == 0x21) {
            out += gif.mid(pos, 2);
            if (quint8(gif[pos + 1]) == label) out += char(0);
            pos += 2;
            copyBlocks();
        } else if (introducer == 0x2C) {
            out += gif.mid(pos, 11); // the descriptor (no own colours) and the code size
            pos += 11;
            copyBlocks();
        } else {
            out += gif.mid(pos);
            break;
        }
    }
    return out;
}

// A GIF of `frames` frames of `size`, each the whole picture (as a clip of film turned
// into a GIF is): balls crossing a sky, `delayCentiseconds` a frame, looping. The film
// repeats its first `distinct` frames, which costs a decoder the same and its maker a
// fraction (`frames` is a multiple of `distinct`).
inline QByteArray filmGif(const QSize& size, int frames, int distinct, int delayCentiseconds) {
    QList<QImage> film;
    const QImage sky = phonePhoto(size);
    for (int f = 0; f < distinct; ++f) {
        QImage img = sky;
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 12; ++k) {
            p.setBrush(QColor::fromHsv(k * 29 % 360, 200, 230));
            const int r = size.height() / 10;
            const int x = (k * 97 + f * (4 + k)) % (size.width() + r) - r;
            p.drawEllipse(QRect(x, (k * 53) % size.height(), r, r));
        }
        p.end();
        film << img;
    }
    const QByteArray gif = Gif::animated(film, delayCentiseconds);
    // Header, screen, the 256 colours and the loop's extension; then the frames, and
    // the trailer.
    const qsizetype head = 13 + 768 + 19;
    const QByteArray body = gif.mid(head, gif.size() - head - 1);
    return gif.left(head) + body.repeated(frames / qMax(1, distinct)) + char(0x3B);
}

// A metafile of one polyline of `points` points strewn over a `side` x `side` picture (its
// natural size), drawn with a pen of one pixel.
inline QByteArray polylineMetafile(int points, int side) {
    QByteArray records;
    quint32 largest = 0;
    const auto record = [&](quint16 function, const QList<quint16>& params) {
        const quint32 words = 3 + quint32(params.size());
        records += le32(words) + le16(function);
        for (quint16 p : params)
            records += le16(p);
        largest = qMax(largest, words);
    };
    record(0x020B, {0, 0});                         // SetWindowOrg
    record(0x020C, {quint16(side), quint16(side)}); // SetWindowExt
    record(0x02FA, {0, 1, 0, 0, 0});                // CreatePenIndirect: solid, 1, black
    record(0x012D, {0});                            // SelectObject
    QList<quint16> params{quint16(points)};
    quint32 seed = 5;
    for (int k = 0; k < 2 * points; ++k) {
        seed = seed * 1664525u + 1013904223u;
        params << quint16((seed >> 8) % quint32(side));
    }
    record(0x0325, params); // Polyline
    records += le32(3) + le16(0);
    const quint32 totalWords = 9 + quint32(records.size() / 2);
    QByteArray out;
    const quint16 placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, quint16(side), quint16(side), 96, 0, 0};
    quint16 sum = 0;
    for (quint16 w : placeable) {
        out += le16(w);
        sum ^= w;
    }
    out += le16(sum);
    out += le16(1) + le16(9) + le16(0x0300) + le32(totalWords) + le16(1) + le32(qMax<quint32>(largest, 3)) +
           le16(0);
    return out + records;
}

// The smallest picture: a bitmap of one pixel.
inline QByteArray onePixelBmp() {
    QImage img(1, 1, QImage::Format_RGB32);
    img.fill(qRgb(200, 0, 0));
    return encoded(img, "BMP");
}

} // namespace HeavyContent

#include "frame/toolkit/Pictures.h"

#include "frame/toolkit/GifLayout.h"
#include "platform/Metafile.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <QtNumeric>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// No picture file of the content is larger; a larger one is not read at all.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;
// What one picture may take in memory as it is decoded: with the file's own bytes, a load
// keeps under 64 MB. A picture that cannot be decoded within it gives no picture.
constexpr qint64 kMostPictureBytes = 48 * 1024 * 1024;
// More pixels than any screen shows at once, two full HD screens' worth: a JPEG larger
// than this is decoded at a half, a quarter or an eighth of its size, which its decoder
// does for a fraction of the work and memory of the whole.
constexpr qint64 kMostShownPixels = 1 << 22;

enum class Kind { Unknown, Bmp, Jpeg, Gif, Png, Ico, Wmf };

Kind kindOf(const QByteArray& d) {
    if (d.startsWith("BM")) return Kind::Bmp;
    // Its decoder asks only for the start-of-image marker; bytes it skips may follow.
    if (d.startsWith("\xFF\xD8")) return Kind::Jpeg;
    if (d.startsWith("GIF87a") || d.startsWith("GIF89a")) return Kind::Gif;
    if (d.startsWith("\x89PNG\r\n\x1A\n")) return Kind::Png;
    if (d.size() >= 6 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0) return Kind::Ico;
    if (Metafile::looksLike(d)) return Kind::Wmf;
    return Kind::Unknown;
}

quint32 u32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint32>(d.constData() + at);
}
qint32 s32(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<qint32>(d.constData() + at);
}
quint16 u16(const QByteArray& d, qsizetype at) {
    return qFromLittleEndian<quint16>(d.constData() + at);
}
quint32 be32(const QByteArray& d, qsizetype at) {
    return qFromBigEndian<quint32>(d.constData() + at);
}

// A decoder given a file cut short may still hand back a picture, its missing part
// grey or black. Each kind tells from its own structure whether all of it is there.
bool bmpComplete(const QByteArray& d) {
    if (d.size() < 14 + 12) return false;
    const qint64 offset = u32(d, 10);
    const quint32 header = u32(d, 14);
    qint64 width, height, bits;
    quint32 compression = 0, imageSize = 0;
    if (header == 12) { // the old OS/2 header, its sides signed as the decoder reads them
        width = qint16(u16(d, 18));
        height = qAbs(qint16(u16(d, 20)));
        bits = u16(d, 24);
    } else {
        if (d.size() < 14 + 40) return false;
        width = s32(d, 18);
        height = qAbs(qint64(s32(d, 22)));
        bits = u16(d, 28);
        compression = u32(d, 30);
        imageSize = u32(d, 34);
    }
    if (width <= 0 || height <= 0 || bits == 0) return false;
    qint64 pixels;
    if (compression == 1 || compression == 2) { // run-length coded: the header gives the size
        pixels = imageSize;
    } else if (compression == 0 || compression == 3 || compression == 6) {
        // The header's numbers may be anything: a size beyond any file is cut short.
        qint64 rowBits, rowBytes;
        if (qMulOverflow(width, bits, &rowBits) || qMulOverflow((rowBits + 31) / 32 * 4, height, &rowBytes))
            return false;
        pixels = rowBytes;
    } else {
        return true; // embedded JPEG or PNG: the decoder judges
    }
    return offset <= d.size() && pixels <= d.size() - offset;
}

// A bitmap coded in runs (8 or 4 bits a pixel) may end before its last pixel, or move
// past pixels it never paints: what such a picture leaves unpainted is its first colour.
bool bmpInRuns(const QByteArray& d) {
    if (d.size() < 14 + 40 || u32(d, 14) == 12) return false;
    const quint32 compression = u32(d, 30);
    return compression == 1 || compression == 2;
}

bool jpegComplete(const QByteArray& d) {
    // The end-of-image marker closes every whole JPEG; only trailing padding may follow.
    const qsizetype end = d.lastIndexOf("\xFF\xD9");
    return end > 2 && d.size() - end <= 1024;
}

// A progressive JPEG is decoded once more for every scan it holds. Cameras and programs
// write about ten; a file of thousands of scans keeps the decoder busy for minutes.
constexpr qsizetype kMostJpegScans = 100;
// The comments, camera notes (APP1) and colour profiles (APP2) of a JPEG are kept whole
// by its decoder and made into the picture's texts, notes and profile: each costs its
// bytes several times over, and some hundred bytes of its own. Cameras and programs write
// a few; a file of thousands of them is refused however few bytes each holds.
constexpr qsizetype kMostJpegNotes = 1024;
constexpr qint64 kJpegNoteCost = 256;

// What a JPEG's frame header says: its size, and what its decoder keeps of it whole.
struct JpegFrame {
    qint64 width = 0;
    qint64 height = 0;
    bool progressive = false;
    // The coefficients of every block: a decoder keeps them all for a file of more than
    // one scan (a progressive one, or one that sends its colours one after another),
    // whatever size it decodes at.
    qint64 coefficientBytes = 0;
};

std::optional<JpegFrame> jpegFrameAt(const QByteArray& d, qsizetype at, quint8 marker, qsizetype length) {
    if (length < 8 || at + 2 + length > d.size()) return std::nullopt;
    JpegFrame f;
    f.height = qFromBigEndian<quint16>(d.constData() + at + 5);
    f.width = qFromBigEndian<quint16>(d.constData() + at + 7);
    f.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    const int components = quint8(d[at + 9]);
    if (components == 0 || length < 8 + 3 * components) return std::nullopt;
    int hMax = 1, vMax = 1;
    for (int c = 0; c < components; ++c) {
        const int sampling = quint8(d[at + 11 + 3 * c]);
        hMax = std::max(hMax, sampling >> 4);
        vMax = std::max(vMax, sampling & 15);
    }
    // The decoder allocates whole units of the largest sampling: each component's
    // blocks across and down those units, 64 coefficients of two bytes each.
    const qint64 across = (f.width + 8 * hMax - 1) / (8 * hMax),
                 down = (f.height + 8 * vMax - 1) / (8 * vMax);
    for (int c = 0; c < components; ++c) {
        const int sampling = quint8(d[at + 11 + 3 * c]);
        f.coefficientBytes += across * std::max(1, sampling >> 4) * down * std::max(1, sampling & 15) * 128;
    }
    return f;
}

// A JPEG's markers as its decoder meets them: the frame, the scans, and what it keeps of
// the notes.
struct JpegLayout {
    std::optional<JpegFrame> frame;
    qsizetype scans = 0;
    qsizetype notes = 0;
    qint64 noteBytes = 0; // what the decoder and the picture keep of them
};

// Where the next marker is from `at` on, as the decoder looks for it: bytes other than
// 0xFF are passed over (a writer's stray bytes, or coded pixels after a scan's header),
// and so are 0xFF 0x00 (a coded 0xFF), the restart markers within a scan, and 0xFF fill.
// The marker's position (its 0xFF), or -1 when the data ends first.
qsizetype nextJpegMarker(const QByteArray& d, qsizetype at, bool inScan) {
    const char* data = d.constData();
    while (at + 1 < d.size()) {
        const void* ff = memchr(data + at, 0xFF, size_t(d.size() - at));
        if (!ff) return -1;
        at = static_cast<const char*>(ff) - data;
        qsizetype next = at + 1;
        while (next < d.size() && quint8(d[next]) == 0xFF)
            ++next;
        if (next >= d.size()) return -1;
        const quint8 marker = quint8(d[next]);
        if (marker != 0 && !(inScan && marker >= 0xD0 && marker <= 0xD7)) return next - 1;
        at = next + 1;
    }
    return -1;
}

JpegLayout jpegLayout(const QByteArray& d) {
    JpegLayout j;
    bool inScan = false;
    for (qsizetype at = nextJpegMarker(d, 2, false); at >= 0 && at + 2 <= d.size();
         at = nextJpegMarker(d, at, inScan)) {
        const quint8 marker = quint8(d[at + 1]);
        if (marker == 0xD9) break;                                  // the end of the picture
        if (marker == 0xD8) return {};                              // a second start: broken
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a length
            at += 2;
            continue;
        }
        if (at + 4 > d.size()) break;
        const qsizetype length = qFromBigEndian<quint16>(d.constData() + at + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && !j.frame) {
            j.frame = jpegFrameAt(d, at, marker, length);
            if (!j.frame) return {};
        }
        if (marker == 0xDA) {
            if (!j.frame) return {}; // pixels before any frame
            if (++j.scans > kMostJpegScans) return j;
        }
        if (marker == 0xFE || marker == 0xE1 || marker == 0xE2) {
            // A comment becomes the picture's text twice over, in characters of two bytes;
            // notes and profiles are copied once more.
            const qint64 bytes = std::max<qsizetype>(length, 2) - 2;
            j.noteBytes += kJpegNoteCost + bytes * (marker == 0xFE ? 5 : 2);
            if (++j.notes > kMostJpegNotes) return j;
        }
        inScan = marker == 0xDA;
        at += 2 + std::max<qsizetype>(length, 2);
    }
    return j;
}

// What a JPEG's sides are divided by as it is decoded (1, 2, 4 or 8): the least that
// brings it within the pixels the screens show, if the memory allows that; 0 when not.
int jpegDivisor(const QByteArray& d) {
    const JpegLayout j = jpegLayout(d);
    const std::optional<JpegFrame>& f = j.frame;
    if (!f || f->width == 0 || f->height == 0 || j.scans == 0 || j.scans > kMostJpegScans ||
        j.notes > kMostJpegNotes)
        return 0;
    const qint64 whole = (f->progressive || j.scans > 1 ? f->coefficientBytes : 0) + j.noteBytes;
    for (int scale : {1, 2, 4, 8}) {
        const qint64 pixels = ((f->width + scale - 1) / scale) * ((f->height + scale - 1) / scale);
        if (pixels <= kMostShownPixels) return whole + 4 * pixels <= kMostPictureBytes ? scale : 0;
    }
    return 0;
}

bool pngComplete(const QByteArray& d) {
    return d.right(32).contains("IEND");
}

// What a PNG's header says of its rows.
struct PngHeader {
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    bool interlaced = false;
};

// The bytes of a PNG's image data once inflated: each row's pixels and its filter byte,
// and for an interlaced picture so for each of its seven passes.
qint64 pngRowBytes(const PngHeader& h) {
    const auto rows = [&h](qint64 width, qint64 height) {
        return width > 0 && height > 0 ? height * (1 + (width * h.bitsPerPixel + 7) / 8) : 0;
    };
    if (!h.interlaced) return rows(h.width, h.height);
    // Each pass: its first column and row, and the steps between them.
    constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qint64 total = 0;
    for (const auto& p : kPasses)
        total += rows((h.width - p[0] + p[2] - 1) / p[2], (h.height - p[1] + p[3] - 1) / p[3]);
    return total;
}

// The most that deflate can make of `bytes`: zlib's own bound for any of its settings,
// its header and check sum, and room for a writer that splits its blocks small.
qint64 mostDeflated(qint64 bytes) {
    return bytes + (bytes + 7) / 8 + (bytes + 63) / 64 + 11 + 1024;
}

// A writer ends its image data with the last row; this much more is let pass.
constexpr qint64 kSpareRowBytes = 1024;

// The PNG's text chunks, compressed or not, are dropped: the program shows no picture's
// text, and its decoder would inflate each into memory, up to megabytes apiece.
bool isPngText(const char* type) {
    return memcmp(type, "tEXt", 4) == 0 || memcmp(type, "zTXt", 4) == 0 || memcmp(type, "iTXt", 4) == 0;
}

// Inflates a PNG's image data only to count it, no further than `most` bytes: more than
// that, all of which its decoder would inflate after the picture's last row, is refused.
// The chunks' data are given one after another, as the decoder reads them.
class InflateCount {
public:
    explicit InflateCount(qint64 most) : m_most(most) {
        // The decoder allows the largest window whatever the stream's header says.
        m_going = inflateInit2(&m_z, 15) == Z_OK;
        m_within = m_going;
    }
    ~InflateCount() { inflateEnd(&m_z); }
    InflateCount(const InflateCount&) = delete;
    InflateCount& operator=(const InflateCount&) = delete;

    void feed(QByteArrayView chunk) {
        if (!m_going) return;
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
        m_z.avail_in = uInt(chunk.size());
        do {
            m_z.next_out = m_out.data();
            m_z.avail_out = uInt(m_out.size());
            const int status = inflate(&m_z, Z_NO_FLUSH);
            m_inflated += qint64(m_out.size() - m_z.avail_out);
            if (m_inflated > m_most)
                m_within = m_going = false;
            else if (status == Z_BUF_ERROR) // this chunk is used up: on to the next
                break;
            else if (status != Z_OK) // its end; or damage, which the decoder refuses itself
                m_going = false;
        } while (m_going && (m_z.avail_in > 0 || m_z.avail_out == 0));
    }
    bool within() const { return m_within; }

private:
    z_stream m_z{};
    std::array<Bytef, 64 * 1024> m_out{};
    qint64 m_most;
    qint64 m_inflated = 0;
    bool m_going = false, m_within = false;
};

// Each whole chunk of a PNG from the first on, up to its end chunk: `visit(type, chunk)`.
// False when a chunk runs past the file or is longer than its decoder takes.
template <typename Visit> bool forEachPngChunk(const QByteArray& d, Visit visit) {
    qsizetype at = 8;
    while (at + 12 <= d.size()) {
        const qint64 length = be32(d, at);
        if (length > 0x7FFFFFFF || at + 12 + length > d.size()) return false;
        const char* type = d.constData() + at + 4;
        visit(type, QByteArrayView(d.constData() + at, 12 + length));
        at += 12 + length;
        if (memcmp(type, "IEND", 4) == 0) break;
    }
    return true;
}

// The bytes of a file that its decoder is to get, pieces of it one after another, read
// where they lie: nothing is copied, so a load keeps to the file and the picture.
class Pieces : public QIODevice {
public:
    Pieces(const QByteArray& data, std::vector<QByteArrayView> pieces)
        : m_data(data), m_pieces(std::move(pieces)) {
        for (const QByteArrayView& p : m_pieces) {
            m_starts.push_back(m_size);
            m_size += p.size();
        }
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* out, qint64 most) override {
        qint64 at = pos(), done = 0;
        // The piece that holds `at`: the last that starts at or before it.
        auto k = std::size_t(std::upper_bound(m_starts.begin(), m_starts.end(), at) - m_starts.begin());
        for (k = k > 0 ? k - 1 : 0; done < most && k < m_pieces.size(); ++k) {
            const qint64 from = at - m_starts[k], n = std::min(most - done, m_pieces[k].size() - from);
            if (n <= 0) continue;
            memcpy(out + done, m_pieces[k].data() + from, size_t(n));
            done += n;
            at += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data; // what the pieces lie in
    std::vector<QByteArrayView> m_pieces;
    std::vector<qint64> m_starts;
    qint64 m_size = 0;
};

// The PNG as its decoder is to get it: its chunks up to the end, without its text, as
// pieces of the file. Nothing when the picture cannot be decoded within the memory a
// picture may take, or its image data are more than its rows can need: coded longer than
// deflate makes them, or inflating to more than them.
std::optional<std::vector<QByteArrayView>> pngForDecoder(const QByteArray& d) {
    constexpr qsizetype kSignature = 8;
    if (d.size() < kSignature + 8 + 13 || d.mid(kSignature + 4, 4) != "IHDR") return std::nullopt;
    PngHeader h;
    h.width = be32(d, 16);
    h.height = be32(d, 20);
    const int depth = quint8(d[24]), colour = quint8(d[25]);
    h.interlaced = quint8(d[28]) == 1;
    const int channels = colour == 0 || colour == 3 ? 1
                         : colour == 2              ? 3
                         : colour == 4              ? 2
                         : colour == 6              ? 4
                                                    : 0;
    h.bitsPerPixel = qint64(depth) * channels;
    // Decoded at 4 bytes a pixel at least (8 for 16 bits a channel).
    const qint64 decodedBytes = depth == 16 ? 8 : 4;
    // Its decoder takes no side of more than 31 bits.
    constexpr qint64 kLongestSide = 0x7FFFFFFF;
    if (h.bitsPerPixel == 0 || h.width == 0 || h.height == 0 || h.width > kLongestSide ||
        h.height > kLongestSide || h.width * h.height > kMostPictureBytes / decodedBytes)
        return std::nullopt;
    const qint64 rows = pngRowBytes(h);

    std::vector<QByteArrayView> kept{QByteArrayView(d.constData(), kSignature)};
    qint64 coded = 0;
    const bool whole = forEachPngChunk(d, [&](const char* type, QByteArrayView chunk) {
        if (memcmp(type, "IDAT", 4) == 0) coded += chunk.size() - 12;
        if (isPngText(type)) return;
        // Next to the piece before it: one piece.
        QByteArrayView& last = kept.back();
        if (last.data() + last.size() == chunk.data())
            last = QByteArrayView(last.data(), last.size() + chunk.size());
        else
            kept.push_back(chunk);
    });
    if (!whole || coded > mostDeflated(rows)) return std::nullopt;
    // Deflate makes at most 1032 bytes of each it codes (a longest match in two bits): data
    // that cannot inflate past the rows need not be inflated to know it.
    constexpr qint64 kMostInflation = 1032;
    if (coded * kMostInflation > rows + kSpareRowBytes) {
        InflateCount count(rows + kSpareRowBytes);
        forEachPngChunk(d, [&count](const char* type, QByteArrayView chunk) {
            if (memcmp(type, "IDAT", 4) == 0) count.feed(chunk.sliced(8, chunk.size() - 12));
        });
        if (!count.within()) return std::nullopt;
    }
    return kept;
}

// No picture of an icon is larger on either side: the directory counts to 256, and the
// largest pictures that programs put in icons (as PNG) are 1024.
constexpr int kLargestIcon = 1024;
// Pictures that fail to decode are passed over for the next largest, until the pictures
// tried come to four of the largest together.
constexpr qint64 kIconTriedPixels = 4 * kLargestIcon * kLargestIcon;

// Where an icon's picture lies, as the decoder takes it: wholly within the file, or it
// gives nothing.
struct IconEntry {
    qsizetype at = 0;
    qsizetype length = 0;
};
std::optional<IconEntry> iconEntry(const QByteArray& d, int i) {
    const qsizetype entry = 6 + 16 * i;
    if (entry + 16 > d.size()) return std::nullopt;
    const qint64 at = u32(d, entry + 12), length = u32(d, entry + 8);
    if (at > d.size() || length > d.size() - at) return std::nullopt;
    return IconEntry{qsizetype(at), qsizetype(length)};
}

bool isPng(const QByteArray& d, qsizetype at = 0) {
    return at >= 0 && at + 8 <= d.size() && memcmp(d.constData() + at, "\x89PNG\r\n\x1A\n", 8) == 0;
}

// The size an entry of an icon gives its picture, as the decoder takes it: a PNG's own;
// a bitmap's from the directory (0 stands for the bitmap's own size, its mask under it).
QSize iconEntrySize(const QByteArray& d, int i, const IconEntry& e) {
    const qsizetype entry = 6 + 16 * i;
    if (e.length >= 24 && isPng(d, e.at))
        return QSize(int(qMin<quint32>(be32(d, e.at + 16), INT_MAX)),
                     int(qMin<quint32>(be32(d, e.at + 20), INT_MAX)));
    int width = quint8(d[entry]), height = quint8(d[entry + 1]);
    if ((width == 0 || height == 0) && e.length >= 12) {
        if (width == 0) width = qMax(0, s32(d, e.at + 4));
        if (height == 0) height = qMax(0, s32(d, e.at + 8) / 2);
    }
    return QSize(width, height);
}

// Whether a picture of `size` fits in memory once decoded, at `bytes` a pixel.
bool fitsDecoded(const QSize& size, qint64 bytes) {
    return size.width() > 0 && size.height() > 0 &&
           qint64(size.width()) * size.height() * bytes <= kMostPictureBytes;
}

// A decoder of one format over bytes in memory, which it reads as they are.
struct Decoder {
    QByteArray bytes;
    QBuffer buffer;
    QImageReader reader;
    Decoder(const QByteArray& data, const char* format) : bytes(data), buffer(&bytes) {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(format);
        reader.setDecideFormatFromContent(false);
    }
};

QImage decodePng(const QByteArray& d) {
    std::optional<std::vector<QByteArrayView>> pieces = pngComplete(d) ? pngForDecoder(d) : std::nullopt;
    if (!pieces) return {};
    Pieces device(d, std::move(*pieces));
    QImageReader reader(&device, "png");
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

// An icon gives its largest picture. Only that one is decoded: decoding every picture to
// compare them costs as much as the icon's largest, times the pictures, and a directory
// may name one huge picture many times. The sizes come from each picture's own header
// where the decoder takes them from there, so a directory that lies does not decide. A
// picture that lies outside the file, or fails to decode, gives way to the next largest;
// one the directory names again is not decoded again.
QImage decodeIcon(const QByteArray& d) {
    struct Candidate {
        qint64 area;
        int index;
        IconEntry entry;
    };
    std::vector<Candidate> candidates;
    for (int i = 0; i < u16(d, 4); ++i) {
        const std::optional<IconEntry> e = iconEntry(d, i);
        if (!e) continue;
        const QSize s = iconEntrySize(d, i, *e);
        if (s.width() > 0 && s.height() > 0 && s.width() <= kLargestIcon && s.height() <= kLargestIcon)
            candidates.push_back({qint64(s.width()) * s.height(), i, *e});
    }
    // The largest first; of equal ones, the first in the file.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.area > b.area; });
    std::vector<std::pair<qsizetype, qint64>> tried; // where, and how large
    qint64 triedPixels = 0;
    for (const Candidate& c : candidates) {
        const std::pair<qsizetype, qint64> picture(c.entry.at, c.area);
        if (std::find(tried.begin(), tried.end(), picture) != tried.end()) continue;
        if (triedPixels + c.area > kIconTriedPixels) break;
        tried.push_back(picture);
        triedPixels += c.area;
        // The icon decoder hands a PNG picture to the PNG decoder: it goes through the
        // same checks as a PNG file.
        QImage img;
        if (isPng(d, c.entry.at)) {
            img = decodePng(d.mid(c.entry.at, c.entry.length));
        } else {
            Decoder icon(d, "ico");
            if (icon.reader.jumpToImage(c.index)) img = icon.reader.read();
        }
        if (!img.isNull()) return img;
    }
    return {};
}

QImage decode(const QByteArray& data, const QSize& size, const QColor& background) {
    const char* format = nullptr;
    int divisor = 1;
    const Kind kind = kindOf(data);
    switch (kind) {
    case Kind::Unknown:
        return {};
    case Kind::Wmf: {
        if (!Metafile::isComplete(data)) return {};
        // At its own size a metafile is as large as its header's box says.
        const QSize natural = size.isEmpty() ? Metafile::naturalSize(data) : QSize();
        if (!natural.isEmpty() && !fitsDecoded(natural, 4)) return {};
        return Metafile::render(data, size, background);
    }
    case Kind::Png:
        return decodePng(data);
    case Kind::Ico:
        return decodeIcon(data);
    case Kind::Bmp:
        if (!bmpComplete(data)) return {};
        format = "bmp";
        break;
    case Kind::Jpeg:
        if (!jpegComplete(data)) return {};
        divisor = jpegDivisor(data);
        if (divisor == 0) return {};
        format = "jpeg";
        break;
    case Kind::Gif: {
        // Only the first picture of the file is decoded, nor more of the file read.
        const std::optional<GifLayout> gif = GifLayout::read(data);
        if (!gif || !gif->whole || gif->frames == 0 || gif->firstCanvas > kMostGifPixels ||
            gif->firstOverlong == 0)
            return {};
        format = "gif";
        break;
    }
    }
    Decoder decoder(data, format);
    QImageReader& reader = decoder.reader;
    // A bitmap is decoded whole, at its own size; so it must fit as it is. The size comes
    // from the decoder, from the header it reads before any pixel; a bitmap stored top
    // down gives its height there as less than nothing.
    if (kind == Kind::Bmp) {
        const QSize own = reader.size();
        if (!fitsDecoded(QSize(own.width(), qAbs(own.height())), 4)) return {};
        if (bmpInRuns(data)) {
            // The decoder paints only the pixels the runs reach and leaves the rest as the
            // memory it was given held; given a picture of its own size and kind (its first
            // colour everywhere), it paints into that instead.
            QImage img(own.width(), qAbs(own.height()), QImage::Format_Indexed8);
            if (img.isNull()) return {};
            img.fill(0);
            if (!reader.read(&img)) return {};
            return img;
        }
    }
    if (divisor > 1) {
        const QSize own = reader.size();
        if (own.isEmpty()) return {};
        reader.setScaledSize(QSize(std::max(1, own.width() / divisor), std::max(1, own.height() / divisor)));
    }
    return reader.read();
}

struct Cache {
    // Cost in kilobytes; enough for every picture of a few chapters at full size.
    QCache<QString, QImage> images{96 * 1024};
    int decodes = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

namespace Pictures {

QImage imageAt(const QString& path, const QSize& size, const QColor& background) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    const QString key = QStringLiteral("%1|%2|%3|%4x%5|%6")
                            .arg(info.absoluteFilePath())
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(background.rgba(), 8, 16, QLatin1Char('0'));
    if (const QImage* kept = cache().images.object(key)) return *kept;

    QImage img;
    // No more than the size it had is read, should the file grow meanwhile.
    if (info.size() <= kLargestFile)
        if (const std::optional<QByteArray> bytes = RegularFile::read(path, info.size()))
            img = decode(*bytes, size, background);
    ++cache().decodes;
    // A file that gives no picture is kept too: it is not read again for every rebuild.
    const qsizetype kb = img.sizeInBytes() / 1024 + 1;
    cache().images.insert(key, new QImage(img), kb);
    return img;
}

QImage image(const QString& relative, const QSize& size, const QColor& background) {
    return imageAt(Platform::content().resolve(relative), size, background);
}

QPixmap pixmap(const QString& relative, const QSize& size, const QColor& background) {
    return QPixmap::fromImage(image(relative, size, background));
}

void clearCache() {
    cache().images.clear();
    cache().decodes = 0;
}

int decodeCount() {
    return cache().decodes;
}

} // namespace Pictures

#include "BenchMain.h"
// The picture loader on a symbol chapter of 15 WMF pictures, as DragIt and AimIt
// show them (150 x 150 pixels on a white ground):
//
//   Pictures_Wmf15_FirstLoad    reading and drawing the 15 metafiles, nothing kept
//                               (target: median at most 40 ms)
//   Pictures_Wmf15_SecondLoad   the same 15 again, as a rebuild of the board asks
//                               them (target: median at most 5 ms)
//
// The sample content's other kinds, each read and decoded with nothing kept:
//
//   Pictures_Sample/<kind>      item bitmaps, JPEG enlargements, animated GIFs, icons and
//                               backgrounds as the sample tool writes them (target: no
//                               slower than before the loader bounded hostile files)
//
// Files made to keep the loader busy or to exhaust its memory, one load each:
//
//   Pictures_Hostile/<file>     target: at most 100 ms, and at most 64 MB more memory
//                               at the peak than the program had before (peak_MB);
//                               camera photos (Foto ...) are shown, decoded smaller
//
// Pictures whose text, image data or notes ask more than their pixels need, and odd but
// valid ones (an icon of 200 broken pictures before a good one), one load each:
//
//   Pictures_BeyondNeed/<file>  target: at most 100 ms, and at most 64 MB more memory at
//                               the peak (peak_MB)
//   Animation_BeyondNeed/<file> frames coded in more than their pixels need, as
//                               Animation_Hostile below
//
// The largest file of each kind the decoder takes whole, and pictures read row by row as
// large as a camera or a scanner makes them, each asked at its own size and over a 160 x
// 160 box, once (a brief run leaves them out: each is made anew, hundreds of megabytes of
// pixels):
//
//   Pictures_Largest/<file>/<ask>  decoder_ms: the decoder's processor time on it
//                               (target: at most 2 s, a tenth of its 20-s bound, with every
//                               core busy: run it beside `nproc` busy loops); shown;
//                               decoder_peak_MB: the most the decoder held meanwhile above
//                               what it held before, the file's pages it read included
//                               (it maps the file); decoder_own_MB: the most memory of its
//                               own it held (the result's included), looked at every ms
//
// Photos that keep a decoder at work for a minute or more (a JPEG of 4096 x 4096 in a few
// hundred KB, its every block refined 20,000 times over), one or two, asked as a chapter's
// board and then the home screen ask them (a 160 x 160 box, its own size, boxes of 100 and
// 122), then the chapter's other pictures as a board asks them (left out of a brief run:
// each costly file takes two decoders their processor bound):
//
//   Pictures_BesideCostly/<n>   others_ms: from the others' asks until the last of them
//                               was there (target: under 1 s); others_shown: how many of
//                               the 7 showed; costly_settled: how many of the costly asks
//                               had settled by then
//
// A picture shown by a screen at its own size in an image control, asked anew each time,
// until the control has painted it: a small one, a camera's photo (shown at a half) and
// the largest pictures the decoder gives (48 MB of pixels), opaque and see-through:
//
//   Pictures_Shown/<file>       held_ms: the longest the window thread was held, by the
//                               ask, by an event while the picture came or by the paint
//                               (target: no more for the large ones than for the small
//                               one); shown_ms: Pictures::shown alone on the picture
//                               that came; shares: 1 when the pixmap shown is the
//                               picture's own memory (no copy)
//
// The home screen itself moving on to an animation and playing it:
//
//   Animation_HomeScreen/<file> the slowest time from one frame to the next on the
//                               window thread (slowest_frame_ms, the animation's own delay
//                               included), frames: how many came within a minute
//
// The animated GIFs of the home screen, set on the screens' GIF control and stepped
// through one pass of their frames:
//
//   Animation_Sample            the sample tool's three animations
//   Animation_Hostile/<file>    target: no frame takes more than 100 ms
//                               (slowest_frame_ms), at most 64 MB more memory at the
//                               peak (peak_MB); frames: how many played
#include "Drawing.h"
#include "Formats.h"
#include "HostilePictures.h"
#include "LoadWatch.h"
#include "PeakMemory.h"
#include "TestProgram.h"

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/VbGif.h"
#include "login/Form_Login.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageWriter>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

namespace {
constexpr int kPictures = 15;
const QSize kSize(150, 150);

QByteArray encoded(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, format).write(img);
    return bytes;
}

// The hostile files: each the worst of its kind that the loader met before it bounded
// them, and some more of the kinds it was bounded against.
struct Hostile {
    const char* name;
    QByteArray (*make)();
    QSize size; // as asked: empty for the file's own
    // Decoded until the processor bound ends it, twice (a minute or more of a processor):
    // left out of a brief run, whose tests end such files under small bounds.
    bool toTheBound = false;
};
using namespace HostilePictures;
const Hostile kHostile[] = {
    {"Spits 36.wmf", [] { return spikyPolygon(36); }, QSize(160, 160)},
    {"Spits 404.wmf", [] { return spikyPolygon(404); }, QSize(160, 160)},
    {"Groot 8190.wmf", [] { return largeMetafile(8190); }, QSize()},
    {"Icoon 4000x20.ico", [] { return iconOfOnePicture(plainPng(4000), 20); }, QSize()},
    {"Icoon 1024x20.ico", [] { return iconOfOnePicture(plainPng(1024), 20); }, QSize()},
    {"Kop.bmp", [] { return bmpBeyondAnySize(); }, QSize()},
    {"Scherm 5000.gif", [] { return gifOnScreen(5000, 5000); }, QSize()},
    {"Scans 2000.jpg",
     [] {
         QImage photo(1600, 1200, QImage::Format_RGB32);
         photo.fill(qRgb(90, 140, 40));
         return jpegWithRepeatedScans(photo, 2000);
     },
     QSize()},
    {"Kop 5000.png", [] { return pngDeclaring(5000, 5000); }, QSize()},
    {"Vlak 3400.png", [] { return plainPng(3400); }, QSize()},
    {"Vlak 16 bits 2600.png", [] { return plainPng(2600, QImage::Format_RGBX64); }, QSize()},
    {"Runs 3000.bmp", [] { return bmpRunLength(3000, 3000); }, QSize()},
    {"Runs 4000.bmp", [] { return bmpRunLength(4000, 4000); }, QSize()},
    {"Foto 12MP.jpg", [] { return photo(QSize(4000, 3000)); }, QSize()},
    {"Foto 24MP.jpg", [] { return photo(QSize(6000, 4000)); }, QSize()},
    {"Foto 12MP progressief.jpg", [] { return photo(QSize(4000, 3000), true); }, QSize()},
    {"Foto 24MP progressief.jpg", [] { return photo(QSize(6000, 4000), true); }, QSize()},
};

// Animations made to keep the GIF decoder busy, and the largest that still play.
const Hostile kHostileAnimations[] = {
    {"Scherm 5000.gif", [] { return gifOnScreen(5000, 5000); }, QSize()},
    {"Buiten beeld 3000.gif", [] { return gif(QSize(100, 100), {QRect(3000, 3000, 1, 1)}); }, QSize()},
    {"Full HD 30.gif", [] { return gif(QSize(1920, 1080), onePixelFrames(30)); }, QSize()},
    {"Full HD 200.gif", [] { return gif(QSize(1920, 1080), onePixelFrames(200)); }, QSize()},
    {"Beelden 2048.gif", [] { return gif(QSize(1000, 1), onePixelFrames(2048)); }, QSize()},
    {"Beelden 20000.gif", [] { return gif(QSize(1000, 1), onePixelFrames(20000)); }, QSize()},
};

// Pictures that ask more of their decoder than their pixels need: compressed text, image
// data far beyond the rows, notes by the thousand, and valid pictures of odd build.
QByteArray iconOfBrokenPictures(int broken) {
    QList<IconEntry> entries;
    QByteArray damaged = plainPng(256);
    damaged[damaged.size() - 20] = char(damaged[damaged.size() - 20] ^ 0x55); // its last data's check fails
    for (int k = 0; k < broken; ++k)
        entries.append({damaged, 0, 0});
    entries.append({plainPng(16), 16, 16});
    return icon(entries);
}
QByteArray smallJpeg() {
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(qRgb(200, 30, 30));
    return encoded(img, "jpeg");
}
// A photo-like PNG of noise, as large as a PNG of the content gets (16 MB), with a little
// text: what the decoder is given of it must not be a second copy of the file.
QByteArray noisyPngWithText() {
    QImage img(2300, 2300, QImage::Format_RGB32);
    quint32 state = 5;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = state >> 8;
        }
    }
    return pngWithCompressedText(encoded(img, "png"), 1, 1000);
}
constexpr qint64 kTextInflated = 7900000;
const Hostile kBeyondNeed[] = {
    {"Tekst zTXt 10x8M.png", [] { return pngWithCompressedText(plainPng(64), 10, kTextInflated); }, QSize()},
    {"Tekst iTXt 10x8M.png", [] { return pngWithCompressedText(plainPng(64), 10, kTextInflated, true); },
     QSize()},
    {"Tekst zTXt 30x8M.png", [] { return pngWithCompressedText(plainPng(64), 30, kTextInflated); }, QSize()},
    {"Tekst in icoon.ico",
     [] {
         return icon({{pngWithCompressedText(plainPng(32), 10, kTextInflated), 32, 32}});
     },
     QSize()},
    {"Tekst PNG.bmp", [] { return pngWithCompressedText(plainPng(64), 10, kTextInflated); }, QSize()},
    {"Ruis 2300 met tekst.png", noisyPngWithText, QSize()},
    {"Data 16x16 2M.png", [] { return pngInflatingTo(QSize(16, 16), qint64(2) << 30); }, QSize()},
    {"Data 1024 1G.png", [] { return pngInflatingTo(QSize(1024, 1024), qint64(1) << 30); }, QSize()},
    {"Lege blokken 16x16 1M.png", [] { return pngOfEmptyBlocks(QSize(16, 16), 200000); }, QSize()},
    {"Codes 1x1 264K.gif", [] { return gifOfLongCodes(QSize(1, 1), QRect(0, 0, 1, 1), 1, 264 * 1024); },
     QSize()},
    {"Notities 250x64K.jpg", [] { return jpegWithComments(smallJpeg(), 250, 65533); }, QSize()},
    {"Notities 1M leeg.jpg", [] { return jpegWithComments(smallJpeg(), 1 << 20, 0); }, QSize(), true},
    {"Icoon kapot 200.ico", [] { return iconOfBrokenPictures(200); }, QSize()},
};
const Hostile kBeyondNeedAnimations[] = {
    {"Codes 1x1 264K.gif", [] { return gifOfLongCodes(QSize(1, 1), QRect(0, 0, 1, 1), 1, 264 * 1024); },
     QSize()},
    {"Full HD codes 7M.gif",
     [] { return gifOfLongCodes(QSize(1920, 1080), QRect(0, 0, 1920, 1080), 15, 480 * 1024); }, QSize(),
     true},
};

QString hostilePath(const Hostile& h) {
    return QStringLiteral("Afbeeldingen/Vijandig/") + QString::fromUtf8(h.name);
}

// A program folder with one symbol chapter of 15 metafiles, drawn by the sample tool,
// the sample tool's pictures of the other kinds, and the hostile files.
struct Chapter {
    TestProgram t;
    QStringList names;
    QMap<QString, QStringList> samples; // by kind

    Chapter() {
        // Fifteen of the line symbols, from the resistor on.
        for (int k = 0; k < kPictures; ++k) {
            const auto glyph = Drawing::Glyph(int(Drawing::Glyph::Resistor) + k);
            const QString name =
                QStringLiteral("Afbeeldingen/DirectX/Elektro/Symbolen Installatie/Symbool %1.wmf")
                    .arg(k + 1, 2, 10, QLatin1Char('0'));
            t.writeFile(name, Drawing::metafile(glyph));
            names << name;
        }
        const auto add = [this](const QString& kind, const QString& name, const QByteArray& bytes) {
            t.writeFile(name, bytes);
            samples[kind] << name;
        };
        const QStringList words = {"Kat",  "Hond", "Muis", "Vis", "Koe",  "Paard", "Geit", "Schaap",
                                   "Haan", "Eend", "Uil",  "Vos", "Beer", "Wolf",  "Haas"};
        for (int k = 0; k < words.size(); ++k) {
            const auto item = Drawing::item(words[k], Drawing::Glyph::Auto, Drawing::Style::Object);
            add("bitmaps", QStringLiteral("Afbeeldingen/DirectX/Engels/Dieren/%1.bmp").arg(words[k]),
                encoded(item, "BMP"));
        }
        for (int k = 0; k < 5; ++k)
            add("jpegs", QStringLiteral("Afbeeldingen/DirectX/Engels/Dieren/Groot %1.jpg").arg(words[k]),
                encoded(Drawing::enlargement(words[k], Drawing::Glyph::Auto, Drawing::Style::Object), "JPG"));
        for (int k = 1; k <= 3; ++k)
            add("gifs", QStringLiteral("Afbeeldingen/Gif/Animatie%1.gif").arg(k),
                Gif::animated(Drawing::gifFrames(k), 12));
        for (int k = 0; k < 4; ++k)
            add("icons", QStringLiteral("Afbeeldingen/Iconen/%1.ico").arg(words[k]),
                encoded(Drawing::icon(words[k], k % 2 == 0), "ICO"));
        for (int k = 1; k <= 2; ++k)
            add("backgrounds", QStringLiteral("Afbeeldingen/Achtergronden/Bgrnd %1.bmp").arg(k),
                encoded(Drawing::background(k), "BMP"));
        for (const Hostile& h : kHostile)
            t.writeFile(hostilePath(h), h.make());
        for (const Hostile& h : kHostileAnimations)
            t.writeFile(hostilePath(h), h.make());
        for (const Hostile& h : kBeyondNeed)
            t.writeFile(hostilePath(h), h.make());
        for (const Hostile& h : kBeyondNeedAnimations)
            t.writeFile(hostilePath(h), h.make());
    }

    int loadAll() const { return showAll(names, kSize, Qt::white); }

    // The pictures asked one after another, as a board asks them, and waited for until
    // every one is there: how many show.
    static int showAll(const QStringList& pictures, const QSize& size = {}, const QColor& background = {}) {
        const LoadWatch::Asked asked = LoadWatch::askAll(pictures, size, background);
        int drawn = 0;
        for (const auto& a : asked.asks)
            drawn += a->image().isNull() ? 0 : 1;
        return drawn;
    }
};

Chapter* g_chapter = nullptr;

void Pictures_Wmf15_FirstLoad(benchmark::State& state) {
    int drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pictures::clearCache();
        state.ResumeTiming();
        drawn = g_chapter->loadAll();
    }
    state.counters["pictures"] = drawn;
}
BENCHMARK(Pictures_Wmf15_FirstLoad)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void Pictures_Wmf15_SecondLoad(benchmark::State& state) {
    Pictures::clearCache();
    g_chapter->loadAll();
    int drawn = 0;
    for (auto _ : state)
        drawn = g_chapter->loadAll();
    state.counters["pictures"] = drawn;
}
BENCHMARK(Pictures_Wmf15_SecondLoad)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void Pictures_Sample(benchmark::State& state, const char* kind) {
    const QStringList& files = g_chapter->samples.value(QString::fromLatin1(kind));
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pictures::clearCache();
        state.ResumeTiming();
        shown = Chapter::showAll(files);
    }
    state.counters["pictures"] = shown;
}
void Pictures_Hostile(benchmark::State& state, const Hostile* h) {
    const QString path = hostilePath(*h);
    long peakKb = 0;
    bool shown = false;
    double window = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pictures::clearCache();
        resetPeak();
        const long before = statusKb("VmRSS");
        LoadWatch::nextTurn();
        state.ResumeTiming();
        const LoadWatch::Picture p = LoadWatch::picture(path, false, h->size, Qt::white);
        state.PauseTiming();
        shown = !p.image.isNull();
        window = std::max(window, p.windowMs);
        peakKb = std::max(peakKb, statusKb("VmHWM") - before);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["shown"] = shown ? 1 : 0;
    state.counters["window_ms"] = window;
}

// The largest files: photos as PNG stores them (after the costliest filter, each sample a
// small difference, here noise of 5 bits that deflate codes byte by byte, the slowest
// data it inflates), a drawing of flat colours as PNG packs it small, a JPEG photo of fine
// noise, a bitmap of noise, and a GIF whose every pixel is a code of its own. A PNG or
// bitmap read row by row is taken at any size: these are as large as a camera (48
// megapixels) or a scanner makes them. A JPEG's eighth fits the screens
// (kMostShownPixels), a GIF's screen fits in 48 MB.
QByteArray photoPng(const QSize& size, int colourType, int depth, const QByteArray& palette = {}) {
    static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int bytes = (size.width() * channels[colourType] * depth + 7) / 8;
    return png(size, {colourType, depth, false, palette, {}, 4}, [bytes](int y) {
        quint32 state = quint32(y) * 2654435761u + 1;
        QByteArray row(bytes, 0);
        for (char& c : row) {
            state = state * 1664525u + 1013904223u;
            c = char((state >> 24) & 0x1F);
        }
        return row;
    });
}
// Runs of 97 pixels of one colour each, moving on every 61 rows: as small as PNG makes a
// picture of its size (the 48-megapixel one takes some 400 KB).
QByteArray flatPng(const QSize& size) {
    const int bytes = size.width() * 3;
    return png(size, {2, 8}, [bytes](int y) {
        QByteArray row(bytes, 0);
        for (int at = 0; at < bytes; ++at)
            row[at] = char((at / 3 / 97 + y / 61) * 37 + at % 3 * 80);
        return row;
    });
}
QByteArray noiseBmp(const QSize& size, int bits) {
    QList<QRgb> colours;
    for (int k = 0; bits <= 8 && k < (1 << bits); ++k)
        colours << qRgb(k * 37 % 256, k * 91 % 256, k * 13 % 256);
    const int bytes = (size.width() * bits + 7) / 8;
    return bmp(size, {bits, false, 40, 0, {}, colours}, [bytes](int y) {
        quint32 state = quint32(y) * 2654435761u + 7;
        QByteArray row(bytes, 0);
        for (char& c : row) {
            state = state * 1664525u + 1013904223u;
            c = char(state >> 24);
        }
        return row;
    });
}
QByteArray noiseJpeg(const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    quint32 state = 11;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = qRgb((x / 64 * 40 + (state >> 26)) & 0xFF, (y / 64 * 30 + (state >> 20 & 0x3F)) & 0xFF,
                           (state >> 12) & 0x3F);
        }
    }
    return encoded(img, "jpeg");
}
// A GIF of 128 colours of noise on its whole screen: each code a byte, each a pixel, the
// decoder's table started afresh every so often.
QByteArray noiseGif(const QSize& size) {
    const auto put16 = [](QByteArray& out, int v) { out += char(v & 0xFF), out += char(v >> 8); };
    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out += char(0xF6);
    out += QByteArray(2, 0);
    for (int k = 0; k < 128; ++k)
        out += char(k * 2), out += char(255 - k), out += char(k * 7 % 256);
    out += char(0x2C);
    out += QByteArray(4, 0);
    put16(out, size.width());
    put16(out, size.height());
    out += char(0);
    out += char(7);
    QByteArray block;
    const auto code = [&](int c) {
        block += char(c);
        if (block.size() == 255) {
            out += char(255) + block;
            block.clear();
        }
    };
    quint32 state = 3;
    code(128);
    for (qint64 k = 0, n = qint64(size.width()) * size.height(); k < n; ++k) {
        state = state * 1664525u + 1013904223u;
        code(int(state >> 25));
        if (k % 100 == 99) code(128);
    }
    code(129);
    if (!block.isEmpty()) out += char(block.size()) + block;
    return out + char(0) + char(0x3B);
}
struct Largest {
    const char* name;
    QByteArray (*make)();
};
const Largest kLargest[] = {
    {"Foto 16 bits 4096x3072.png", [] { return photoPng(QSize(4096, 3072), 6, 16); }},
    {"Foto 16 bits 4096x3072 zonder alfa.png", [] { return photoPng(QSize(4096, 3072), 2, 16); }},
    {"Vlak 16 bits 3547x3547.png", [] { return plainPng(3547, QImage::Format_RGBX64); }},
    {"Foto 8 bits 8192x4096.png", [] { return photoPng(QSize(8192, 4096), 2, 8); }},
    {"Foto 8 bits 8000x6000.png", [] { return photoPng(QSize(8000, 6000), 2, 8); }},
    {"Vlakken 8000x6000.png", [] { return flatPng(QSize(8000, 6000)); }},
    {"Palet 8192x4096.png",
     [] {
         QByteArray palette;
         for (int k = 0; k < 768; ++k)
             palette += char(k * 7);
         return photoPng(QSize(8192, 4096), 3, 8, palette);
     }},
    {"Scan 24 bits 8192x4096.bmp", [] { return noiseBmp(QSize(8192, 4096), 24); }},
    {"Zwartwit 8192x4096.bmp", [] { return noiseBmp(QSize(8192, 4096), 1); }},
    {"Foto 16384x16384.jpg", [] { return noiseJpeg(QSize(16384, 16384)); }},
    {"Scherm 4096x3072.gif", [] { return noiseGif(QSize(4096, 3072)); }},
};

// The most memory of their own (not the file's pages they read) the picture decoders hold
// while it lives, above what each held at its start, looked at every millisecond on a
// thread of its own.
class DecoderOwnPeak {
public:
    DecoderOwnPeak() {
        for (const pid_t pid : LoadWatch::decoders("pictures"))
            m_before.emplace_back(pid, ownKb(pid));
        m_thread = std::thread([this] {
            while (!m_stop) {
                for (const pid_t pid : LoadWatch::decoders("pictures")) {
                    long before = 0;
                    for (const auto& [was, kb] : m_before)
                        if (was == pid) before = kb;
                    m_peakKb = std::max(m_peakKb.load(), ownKb(pid) - before);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~DecoderOwnPeak() { mb(); }
    double mb() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        return double(m_peakKb) / 1024;
    }

private:
    static long ownKb(pid_t pid) {
        return LoadWatch::statusKb(pid, "RssAnon") + LoadWatch::statusKb(pid, "RssShmem");
    }
    std::vector<std::pair<pid_t, long>> m_before;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_peakKb{0};
    std::thread m_thread;
};

void Pictures_Largest(benchmark::State& state, const Largest* l, QSize box) {
    const QString name = QStringLiteral("Afbeeldingen/Grootst/") + QString::fromUtf8(l->name);
    const QString path = g_chapter->t.path(name);
    if (!QFile::exists(path)) g_chapter->t.writeFile(name, l->make());
    double decoderMs = 0, decoderPeakMb = 0, decoderOwnMb = 0;
    bool shown = false;
    for (auto _ : state) {
        state.PauseTiming();
        Pictures::clearCache();
        LoadWatch::nextTurn();
        // The decoders' peaks set back to what each holds now.
        std::vector<std::pair<pid_t, long>> before;
        for (const pid_t pid : LoadWatch::decoders("pictures")) {
            std::ofstream(LoadWatch::procPath(pid, "clear_refs")) << "5";
            before.emplace_back(pid, LoadWatch::statusKb(pid, "VmRSS"));
        }
        // The decoder asleep, with nothing of the file's making still on its clock.
        LoadWatch::Cost cost("pictures");
        DecoderOwnPeak own;
        state.ResumeTiming();
        const LoadWatch::Picture p = LoadWatch::picture(path, true, box, Qt::white, box.isValid());
        state.PauseTiming();
        shown = !p.image.isNull();
        decoderOwnMb = std::max(decoderOwnMb, own.mb());
        decoderMs = std::max(decoderMs, cost.decoderMs());
        // One started for the ask counts from nothing.
        for (const pid_t pid : LoadWatch::decoders("pictures")) {
            long held = 0;
            for (const auto& [was, kb] : before)
                if (was == pid) held = kb;
            decoderPeakMb = std::max(decoderPeakMb, double(LoadWatch::statusKb(pid, "VmHWM") - held) / 1024);
        }
        state.ResumeTiming();
    }
    state.counters["decoder_ms"] = decoderMs;
    state.counters["decoder_peak_MB"] = decoderPeakMb;
    state.counters["decoder_own_MB"] = decoderOwnMb;
    state.counters["shown"] = shown ? 1 : 0;
}

void Pictures_BesideCostly(benchmark::State& state, int files) {
    static const QByteArray bytes = progressiveRefinements(QSize(4096, 4096), 20000);
    QStringList costly;
    for (int k = 0; k < files; ++k) {
        const QString name = QStringLiteral("Afbeeldingen/Kostbaar/Foto %1.jpg").arg(k + 1);
        if (!QFile::exists(g_chapter->t.path(name))) g_chapter->t.writeFile(name, bytes);
        costly << g_chapter->t.path(name);
    }
    const QStringList others = g_chapter->samples.value(QStringLiteral("bitmaps")).mid(0, 4) +
                               g_chapter->samples.value(QStringLiteral("jpegs")).mid(0, 1) +
                               g_chapter->samples.value(QStringLiteral("icons")).mid(0, 2);
    double othersMs = 0;
    int shown = 0, settled = 0;
    for (auto _ : state) {
        Pictures::clearCache();
        // Not the files an earlier run remembered: changed since, they are tried anew.
        for (const QString& path : std::as_const(costly))
            LoadWatch::freshen(path);
        LoadWatch::nextTurn();
        std::vector<std::unique_ptr<LoadWatch::Ask>> held;
        for (const QString& path : std::as_const(costly))
            for (const QSize& box : {QSize(160, 160), QSize(), QSize(100, 100), QSize(122, 122)})
                held.push_back(std::make_unique<LoadWatch::Ask>(path, true, box, Qt::white, box.isValid()));
        const LoadWatch::Asked board = LoadWatch::askAll(others, QSize(160, 160), Qt::white, true);
        othersMs = board.totalMs;
        shown = 0;
        for (const auto& a : board.asks)
            shown += a->image().isNull() ? 0 : 1;
        settled = 0;
        for (const auto& a : held)
            settled += a->settled() ? 1 : 0;
        // The costly ones to their end, untimed: the next benchmark finds the decoders free.
        state.PauseTiming();
        std::vector<LoadWatch::Ask*> waited;
        for (const auto& a : held)
            waited.push_back(a.get());
        LoadWatch::waitFor(waited, 600000);
        state.ResumeTiming();
    }
    state.counters["others_ms"] = othersMs;
    state.counters["others_shown"] = shown;
    state.counters["costly_settled"] = settled;
}

// One pass through the animation's frames on the screens' GIF control, held so that the
// frames are stepped here; the slowest frame's time.
struct Pass {
    int frames = 0;
    double slowestMs = 0;
};
Pass playOnce(const QString& path) {
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 41, 33));
    gif.setHeld(true);
    bool started = false;
    QObject::connect(&gif, &VbGif::started, [&started] { started = true; });
    LoadWatch::nextTurn();
    QElapsedTimer timer;
    timer.start();
    gif.setFile(path);
    LoadWatch::heldWhile([&started] { return started; }, 60000);
    Pass pass;
    pass.slowestMs = double(timer.nsecsElapsed()) / 1e6;
    if (gif.pictureSize().isEmpty()) return pass;
    pass.frames = 1;
    for (int frame = 1;; ++frame) {
        LoadWatch::nextTurn();
        timer.restart();
        const auto f = LoadWatch::decodedFrame(Platform::decoder(), path, frame);
        if (!f.result || f.result->image.isNull()) break;
        gif.setPixmap(QPixmap::fromImage(f.result->image));
        pass.slowestMs = std::max(pass.slowestMs, double(timer.nsecsElapsed()) / 1e6);
        ++pass.frames;
        if (f.result->last) break;
    }
    return pass;
}

void Animation_Sample(benchmark::State& state) {
    const QStringList& files = g_chapter->samples.value(QStringLiteral("gifs"));
    int frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (const QString& f : files)
            frames += playOnce(g_chapter->t.path(f)).frames;
    }
    state.counters["frames"] = frames;
}
BENCHMARK(Animation_Sample)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void Animation_Hostile(benchmark::State& state, const Hostile* h) {
    const QString path = g_chapter->t.path(hostilePath(*h));
    long peakKb = 0;
    Pass pass;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const long before = statusKb("VmRSS");
        state.ResumeTiming();
        pass = playOnce(path);
        state.PauseTiming();
        peakKb = std::max(peakKb, statusKb("VmHWM") - before);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["frames"] = pass.frames;
    state.counters["slowest_frame_ms"] = pass.slowestMs;
}

// The home screen playing an animation as a pupil sees it: the screen moves on to its
// next animation (each of the three is the file) and lets it run; the time from one
// frame to the next on the window thread, for as many frames as come within 60 s.
void Animation_HomeScreen(benchmark::State& state, const Hostile* h) {
    const QByteArray bytes = h->make();
    for (int n = 1; n <= 3; ++n)
        g_chapter->t.writeFile(QStringLiteral("Afbeeldingen/Ani Gif/Ani 0%1.GIF").arg(n), bytes);
    Form_Login home;
    double slowestMs = 0;
    int frames = 0;
    for (auto _ : state) {
        bool started = false;
        const QMetaObject::Connection watch =
            QObject::connect(home.QProGIF, &VbGif::started, [&started] { started = true; });
        QElapsedTimer clock;
        clock.start();
        emit home.QProGIF->playedThrough();
        frames = 0;
        double last = 0;
        // The load itself, until the first frame shows.
        slowestMs = LoadWatch::heldWhile([&started] { return started; }, 60000);
        slowestMs = std::max(slowestMs, double(clock.nsecsElapsed()) / 1e6);
        QObject::disconnect(watch);
        if (home.QProGIF->pictureSize().isEmpty()) continue;
        QEventLoop loop;
        // Each frame the control shows, as it shows it.
        QTimer look;
        int shown = home.QProGIF->currentFrame();
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (home.QProGIF->currentFrame() == shown) return;
            shown = home.QProGIF->currentFrame();
            const double now = double(clock.nsecsElapsed()) / 1e6;
            slowestMs = std::max(slowestMs, now - last);
            last = now;
            if (++frames >= 4) loop.quit();
        });
        look.start(1);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    state.counters["frames"] = frames;
    state.counters["slowest_frame_ms"] = slowestMs;
}
const Hostile kHomeAnimations[] = {
    {"Voorbeeld.gif", [] { return Gif::animated(Drawing::gifFrames(1), 12); }, QSize()},
    {"Full HD codes 7M.gif",
     [] { return gifOfLongCodes(QSize(1920, 1080), QRect(0, 0, 1920, 1080), 15, 480 * 1024); }, QSize(),
     true},
};

// One benchmark for each file of `files` (in a brief run, not those decoded to the
// bound), named after it.
template <std::size_t N>
void registerEach(const std::string& group, const Hostile (&files)[N],
                  void (*run)(benchmark::State&, const Hostile*), int iterations, bool brief) {
    for (std::size_t k = 0; k < N; ++k)
        if (!(brief && files[k].toTheBound))
            benchmark::RegisterBenchmark((group + files[k].name).c_str(), run, &files[k])
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
}

const Hostile kShown[] = {
    {"Klein 256.png",
     [] {
         QImage img(256, 256, QImage::Format_RGB32);
         img.fill(qRgb(40, 90, 200));
         return encoded(img, "png");
     },
     QSize()},
    {"Foto 12MP.jpg", [] { return photo(QSize(4000, 3000)); }, QSize()},
    {"Vlak 48MB.png", [] { return plainPng(3547); }, QSize()},
    {"Doorzichtig 48MB.png",
     [] {
         QImage img(3547, 3547, QImage::Format_ARGB32);
         img.fill(Qt::transparent);
         QPainter p(&img);
         p.setBrush(QColor(200, 60, 40));
         p.setPen(Qt::NoPen);
         p.drawEllipse(img.rect());
         p.end();
         return encoded(img, "png");
     },
     QSize()},
};

void Pictures_Shown(benchmark::State& state, const Hostile* h) {
    const QString name = QStringLiteral("Afbeeldingen/Getoond/") + QString::fromUtf8(h->name);
    const QString path = g_chapter->t.path(name);
    if (!QFile::exists(path)) g_chapter->t.writeFile(name, h->make());
    QWidget screen;
    screen.resize(400, 300);
    auto* control = new VbImage(&screen, "Image_Getoond", QRect(0, 0, 400, 300), false);
    screen.show();
    double held = 0, shownMs = 0;
    bool shares = false;
    for (auto _ : state) {
        state.PauseTiming();
        Pictures::clearCache();
        control->setPicture(QPixmap());
        LoadWatch::freshen(path);
        LoadWatch::nextTurn();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        Pictures::show(control, name);
        double longest = LoadWatch::msSince(clock);
        longest = std::max(longest,
                           LoadWatch::heldWhile([control] { return !control->picture().isNull(); }, 120000));
        clock.restart();
        control->repaint();
        longest = std::max(longest, LoadWatch::msSince(clock));
        held = std::max(held, longest);
        if (control->picture().isNull()) {
            state.SkipWithError("the picture did not come");
            break;
        }
        state.PauseTiming();
        const QImage came = Pictures::image(name);
        clock.restart();
        const QPixmap pixmap = Pictures::shown(came);
        shownMs = std::max(shownMs, LoadWatch::msSince(clock));
        shares = !came.isNull() && pixmap.toImage().constBits() == came.constBits();
        state.ResumeTiming();
    }
    state.counters["held_ms"] = held;
    state.counters["shown_ms"] = shownMs;
    state.counters["shares"] = shares ? 1 : 0;
    state.counters["width"] = control->picture().width();
}

const char* const kSampleKinds[] = {"bitmaps", "jpegs", "gifs", "icons", "backgrounds"};

// A brief run loads each hostile picture once, and leaves out the files decoded until the
// processor bound ends them (a minute and more each): the tests end such files under
// small bounds.
void registerAll(bool brief) {
    for (const char* kind : kSampleKinds)
        benchmark::RegisterBenchmark((std::string("Pictures_Sample/") + kind).c_str(), Pictures_Sample, kind)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    registerEach("Pictures_Hostile/", kHostile, Pictures_Hostile, brief ? 1 : 3, brief);
    registerEach("Animation_Hostile/", kHostileAnimations, Animation_Hostile, 1, brief);
    registerEach("Pictures_BeyondNeed/", kBeyondNeed, Pictures_Hostile, 1, brief);
    registerEach("Animation_BeyondNeed/", kBeyondNeedAnimations, Animation_Hostile, 1, brief);
    registerEach("Animation_HomeScreen/", kHomeAnimations, Animation_HomeScreen, 1, brief);
    registerEach("Pictures_Shown/", kShown, Pictures_Shown, brief ? 1 : 5, brief);
    if (brief) return;
    for (const int files : {1, 2})
        benchmark::RegisterBenchmark((std::string("Pictures_BesideCostly/") + std::to_string(files)).c_str(),
                                     Pictures_BesideCostly, files)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    for (const Largest& l : kLargest)
        for (const auto& [ask, box] : {std::pair{"own size", QSize()}, std::pair{"160x160", QSize(160, 160)}})
            benchmark::RegisterBenchmark((std::string("Pictures_Largest/") + l.name + "/" + ask).c_str(),
                                         Pictures_Largest, &l, box)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
}
} // namespace

int main(int argc, char** argv) {
    registerAll(LoadWatch::briefRun(argc, argv));
    return runBenchmarks(argc, argv, g_chapter);
}

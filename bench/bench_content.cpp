#include "BenchMain.h"
// What the content costs the program as the screens load it, through the program's own
// loaders only (Pictures, the GIF control, the sound), so that the same source builds
// against earlier trees of the program and the two can be set side by side:
// scripts/bench-compare builds both and runs them in turn. A picture that comes after its
// ask is waited for on the window thread's events, as a screen waits for it.
//
//   Sample/<kind>           every file of a kind of the sample content, each loaded with
//                           nothing kept: median_ms a file until it is there (target: at
//                           most 3 x what it was before the decoder process), p90_ms,
//                           max_ms, call_median_ms the ask itself, cpu_ms_a_file the
//                           processor time a file cost (the decoder's and the window
//                           thread's; target: at most 3 x what it was before the
//                           decoder process), thread_cpu_ms_a_file the window thread's
//                           share. Sounds: until the sound plays. Animations:
//                           until the control shows the first frame; held_median_ms the
//                           longest the window thread was held while one pass played,
//                           pass_cpu_ms the window thread's processor time over that pass,
//                           blank_frames the frames it showed without a picture (target:
//                           none)
//   Decoder_RoundTrip       a picture of one pixel through the decoder process, again and
//                           again: median_ms, less inprocess_ms (the same file decoded in
//                           the program) gives roundtrip_ms (target: under 0.1 ms); the
//                           same for an item bitmap of the sample content (bitmap_*);
//                           loader_ms, the one pixel through Pictures with nothing kept
//   Arrival/<size>          a picture whose result takes about that many megabytes (a
//                           BMP of 24 bits, which comes as 32), asked at its own size
//                           with nothing kept, again and again, and shown as a control
//                           shows it once it came: window_median_ms and window_max_ms,
//                           the longest the window thread was held from the ask until it
//                           was shown (the ask itself included; target: under 100 ms with
//                           two cores each kept busy three times over), thread_cpu_ms, the
//                           window thread's processor time for one (target: nothing its
//                           size decides)
//   Decoder_Start           a decoder started and asked its first picture, less a round
//                           trip: start_ms; idle_MB, the decoder's memory once started
//   Program_FirstWindow     the program itself (bin/ovanta beside this build) started on
//                           an X server of its own with the sample content and database,
//                           until it maps its first window: median_ms (needs Xvfb)
//   Heavy/<file>            one load of a file that costs a loader most for its size:
//                           window_ms, the longest the window thread was held (call_ms, the
//                           call, or for animations and sounds any event while it plays or
//                           is made ready; target: under 1 s), program_MB, what the program
//                           took at its peak above what it held (target: no more than
//                           result_MB, the decoded picture or sound), decoder_MB, the
//                           decoder process's peak memory, shown: whether it showed or
//                           played
//   Heavy/six word pictures, Heavy/30 names of one voice
//                           the same over a board of six such pictures (window_ms: the
//                           board's whole load, call_ms: its slowest picture) and a game
//                           that speaks thirty names whose voice is one large file
//                           (result_MB: every result together, as the sounds are kept)
//   Margin/<file>           one load of a large valid file as a teacher drops it in (a
//                           camera's photo, large PNGs, a film as a GIF, a photo with
//                           10 MB of notes, a metafile holding a large bitmap, long
//                           waves), at its own size and in a 160 x 160 box (a metafile
//                           also drawn at 160 x 160), an animation also played through
//                           and asked frame by frame; and the sample content's ten
//                           costliest files (Margin/sample costliest NN, each file named
//                           on stderr). decoder_cpu_ms, the processor time the decoder
//                           spent on it on its own clock, beside bound_ms, the processor
//                           time a decoder may spend on one ask: margin, how many times
//                           over the file would have to cost before it crossed it (target:
//                           at least 10, so that a machine several times slower or fully
//                           busy still shows it); window_ms, the longest the window thread
//                           was held, its ask (call_ms) or any event until the file was
//                           there or while it played (target: at most 0.25 s); cpu_ms,
//                           the decoder's and the window thread's time together (a build
//                           that decodes in the program: the window thread's alone)
//   Margin/longest wait     over every Margin load of the run: the longest window_ms and
//                           the thinnest margin (their files named on stderr)
//   Corpus/<target>         every saved input of a fuzz target loaded as its target
//                           loads it: slowest_ms, second_ms, third_ms (window thread),
//                           most_program_MB, most_over_result_MB (the most any file grew
//                           the program beyond its picture or sound; target: none),
//                           most_decoder_MB (the decoder's peak); the slowest files are
//                           named on stderr
//
// With --benchmark_min_time under 0.1 (as CTest runs it) only a few files of each kind and
// corpus are loaded, and the large files are made smaller, so that the run takes seconds
// and still walks every path.
#include "HeavyContent.h"
#include "HostileMetafiles.h"
#include "HostilePictures.h"
#include "LoadWatch.h"
#include "PeakMemory.h"
#include "SampleTree.h"
#include "TestProgram.h"
#include "XServer.h"

#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/VbGif.h"
#include "platform/real/SdlAudio.h"

#if __has_include("platform/real/DecoderProcess.h")
#define OVANTA_DECODER_PROCESS 1
#include "platform/Platform.h"
#include "platform/real/DecoderProcess.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMovie>
#include <QPixmap>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <SDL_mixer.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

bool g_brief = false;

using LoadWatch::heldWhile;
using LoadWatch::msSince;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}
double mb(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

// Reads a byte of every page, as showing a picture or playing a sound does: what the
// program holds of a result is then counted, wherever the result lives.
void touch(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const volatile unsigned char*>(data);
    unsigned sum = 0;
    for (std::size_t k = 0; k < bytes; k += 4096)
        sum += p[k];
    benchmark::DoNotOptimize(sum);
}

// What the program takes at its peak during a load, above what it held before.
class ProgramPeak {
public:
    ProgramPeak() {
        // The pictures kept from before are let go first: the load would let them go.
        Pictures::clearCache();
        resetPeak();
        m_before = statusKb("VmRSS");
    }
    double mb() const { return double(statusKb("VmHWM") - m_before) / 1024.0; }

private:
    long m_before = 0;
};

// The decoder processes' (ovanta-decode, children of the window thread) peak memory
// while a load runs, read on a thread of its own: a decoder that is ended for a file is
// gone before the load returns.
class DecoderPeak {
public:
    DecoderPeak() {
        for (pid_t pid : LoadWatch::decoders())
            std::ofstream(LoadWatch::procPath(pid, "clear_refs")) << "5";
        m_thread = std::thread([this] {
            while (!m_stop) {
                sample();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~DecoderPeak() { stop(); }
    double mb() {
        stop();
        return double(m_peakKb) / 1024.0;
    }

private:
    void sample() {
        for (pid_t pid : LoadWatch::decoders())
            m_peakKb = std::max(m_peakKb.load(), LoadWatch::statusKb(pid, "VmHWM"));
    }
    void stop() {
        m_stop = true;
        if (!m_thread.joinable()) return;
        m_thread.join();
        // A decoder still there holds its peak: a load shorter than a sample is counted too.
        sample();
    }
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_peakKb{0};
    std::thread m_thread;
};

// --- The files

enum class Load { Picture, Animation, Sound };
struct Heavy {
    const char* name; // below the heavy folder
    Load load;
    QByteArray (*make)();
    QSize size{}; // a metafile's drawing size; empty for its own
    QColor background = Qt::transparent;
};

using namespace HeavyContent;
const QByteArray& photoJpeg() {
    static const QByteArray bytes = encoded(phonePhoto(QSize(4000, 3000)), "jpeg", 85);
    return bytes;
}
const QByteArray& photoPng() {
    static const QByteArray bytes = encoded(phonePhoto(QSize(4000, 3000)), "png");
    return bytes;
}
QByteArray refinedJpeg() {
    return progressiveEndOfBandRuns(QSize(4000, 3000), 98, 48 * 1024);
}
QByteArray studioVoice15M() {
    return studioVoice(15 << 20);
}

const Heavy kHeavy[] = {
    {"Golf 24 bits 8 kanalen blok 1 1M.wav", Load::Sound, [] { return wave24BlockOfOne(1 << 20); }},
    {"Golf 24 bits 8 kanalen blok 1 15M.wav", Load::Sound, [] { return wave24BlockOfOne(15 << 20); }},
    {"Stem 384 kHz 8 kanalen 15M.wav", Load::Sound, studioVoice15M},
    {"Nulblok beeldregeling 1M.gif", Load::Picture,
     [] { return gifWithEmptyFirstBlocks(QSize(160, 120), 38, EmptyFirst::GraphicControl); }},
    {"Nulblok beeldregeling 1M.gif", Load::Animation,
     [] { return gifWithEmptyFirstBlocks(QSize(160, 120), 38, EmptyFirst::GraphicControl); }},
    {"Nulblok toepassing 1M.gif", Load::Picture,
     [] { return gifWithEmptyFirstBlocks(QSize(160, 120), 38, EmptyFirst::Application); }},
    {"Nulblok toepassing 1M.gif", Load::Animation,
     [] { return gifWithEmptyFirstBlocks(QSize(160, 120), 38, EmptyFirst::Application); }},
    {"Verfijnd 98 scans 48K.jpg", Load::Picture, refinedJpeg},
    {"Lijn 65000 punten 260K.wmf", Load::Picture, [] { return polylineMetafile(65000, 1000); }},
    {"Lijn 16000 punten 64K.wmf", Load::Picture, [] { return polylineMetafile(16000, 1000); }},
    {"Telefoon staart 2M.jpg", Load::Picture, [] { return withTail(photoJpeg(), 2 << 20); }},
    {"Telefoon staart 8K.jpg", Load::Picture, [] { return withTail(photoJpeg(), 8 << 10); }},
    {"Telefoon staart 2M.png", Load::Picture, [] { return withTail(photoPng(), 2 << 20); }},
    {"Telefoon staart 8K.png", Load::Picture, [] { return withTail(photoPng(), 8 << 10); }},
    {"Smal 1x1000000 per rij.png", Load::Picture, [] { return pngFlushedEveryRow(1, 1000000); }},
    {"IMA ADPCM 3 bits 100K.wav", Load::Sound, [] { return imaAdpcm3Bits(100 << 10); }},
    {"IMA ADPCM 3 bits 15M.wav", Load::Sound, [] { return imaAdpcm3Bits(15 << 20); }},
    {"MS ADPCM blok te vol 100K.wav", Load::Sound, [] { return msAdpcmOverfullBlocks(100 << 10); }},
    {"MS ADPCM blok te vol 15M.wav", Load::Sound, [] { return msAdpcmOverfullBlocks(15 << 20); }},
};

QString heavyPath(const char* name) {
    return QStringLiteral("Afbeeldingen/Zwaar/") + QString::fromUtf8(name);
}

// The program folder the program is started with: the sample content and a database with
// one pupil.
struct School {
    QTemporaryDir dir;
    explicit School(TestProgram& t) {
        SampleTree(dir.path(), false).write();
        t.createDatabase();
        t.addPupil(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), QStringLiteral("bram123"));
        // The test's own connection is closed before its file is copied: closing a
        // descriptor of the file would drop the connection's locks.
        t.closeConnection();
        QDir(dir.path()).mkpath(QStringLiteral("DataBase"));
        QFile::copy(t.databasePath(), dir.filePath(QStringLiteral("DataBase/Ovt.db")));
    }
};

// The program folder: the sample content as the sample tool writes it, and the heavy
// files beside it.
struct World {
    TestProgram t;
    QMap<QString, QStringList> samples; // by kind, paths below the folder
    QStringList sixWords;
    QStringList voices;
    QString onePixel;
    QString shortWave;              // a tenth of a second
    std::unique_ptr<School> school; // made when the program is first started

    World() {
        const QStringList problems = SampleTree(t.folder(), false).write();
        if (!problems.isEmpty()) qWarning("sample tree: %s", qPrintable(problems.join(QStringLiteral("; "))));
        const QDir root(t.folder());
        for (QDirIterator it(t.folder(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString rel = root.relativeFilePath(it.next());
            const QString name = it.fileInfo().fileName();
            const QString ext = it.fileInfo().suffix().toLower();
            if (ext == QLatin1String("bmp"))
                samples[name.startsWith(QLatin1String("Bgrnd ")) ? QStringLiteral("backgrounds")
                                                                 : QStringLiteral("bitmaps")]
                    << rel;
            else if (ext == QLatin1String("jpg"))
                samples[QStringLiteral("jpegs")] << rel;
            else if (ext == QLatin1String("gif"))
                samples[QStringLiteral("gifs")] << rel;
            else if (ext == QLatin1String("ico"))
                samples[QStringLiteral("icons")] << rel;
            else if (ext == QLatin1String("wmf"))
                samples[QStringLiteral("metafiles")] << rel;
            else if (ext == QLatin1String("wav"))
                samples[QStringLiteral("sounds")] << rel;
        }
        for (QStringList& files : samples)
            files.sort();
        samples[QStringLiteral("animations")] = samples.value(QStringLiteral("gifs"));

        QSet<QString> written;
        for (const Heavy& h : kHeavy)
            if (!written.contains(QString::fromUtf8(h.name))) {
                t.writeFile(heavyPath(h.name), h.make());
                written.insert(QString::fromUtf8(h.name));
            }
        // A board of six words whose pictures are such JPEGs, named as bitmaps.
        const QByteArray refined = refinedJpeg();
        for (int k = 1; k <= (g_brief ? 1 : 6); ++k) {
            sixWords << QStringLiteral("Afbeeldingen/DirectX/Zwaar/Woord %1.bmp").arg(k);
            t.writeFile(sixWords.last(), refined);
        }
        // A game's thirty names, each the one large voice (names of one file).
        t.writeFile(QStringLiteral("Geluiden/Zwaar/Naam 01.wav"), studioVoice15M());
        voices << t.path(QStringLiteral("Geluiden/Zwaar/Naam 01.wav"));
        for (int k = 2; k <= (g_brief ? 3 : 30); ++k) {
            voices << t.path(QStringLiteral("Geluiden/Zwaar/Naam %1.wav").arg(k, 2, 10, QLatin1Char('0')));
            if (::link(QFile::encodeName(voices.first()).constData(),
                       QFile::encodeName(voices.last()).constData()) != 0)
                qFatal("cannot link %s", qPrintable(voices.last()));
        }
        onePixel = QStringLiteral("Afbeeldingen/Punt.bmp");
        t.writeFile(onePixel, onePixelBmp());
        shortWave = QStringLiteral("Geluiden/Tik.wav");
        t.writeFile(shortWave, wave({1, 1, 22050, 2, 16, {}}, tone16(4410, 1, 22050)));
    }
};
World* g_world = nullptr;

bool deviceReady(benchmark::State& state) {
    if (SdlAudioDevice::instance().ready()) return true;
    state.SkipWithError("no audio device");
    return false;
}

// --- Loads, each measured on the window thread

struct Measured {
    double callMs = 0;   // the loader's call itself
    double windowMs = 0; // the longest the window thread was held, the call or later
    double totalMs = 0;  // until shown, playing or refused
    double resultBytes = 0;
    QSize size;
    bool shown = false;
};

QSize drawSize(const QString& path) {
    return path.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive) ? QSize(160, 160) : QSize();
}

Measured measured(const LoadWatch::Picture& p) {
    Measured m;
    m.callMs = p.callMs;
    m.windowMs = p.windowMs;
    m.totalMs = p.totalMs;
    touch(p.image.constBits(), std::size_t(p.image.sizeInBytes()));
    m.resultBytes = double(p.image.sizeInBytes());
    m.size = p.image.size();
    m.shown = !p.image.isNull();
    return m;
}

// A picture loaded with nothing kept (or with what was loaded before kept, `fresh`
// false): by its name in the content (Pictures::image), or by its path on disk
// (Pictures::imageAt, `atPath`); asked for a box of `size` with `box`. The window thread
// sees to its events first, as it does between a screen's handlers.
Measured loadPicture(const QString& name, const QSize& size, const QColor& background, bool atPath = false,
                     bool fresh = true, bool box = false) {
    if (fresh) Pictures::clearCache();
    LoadWatch::nextTurn();
    return measured(LoadWatch::picture(name, atPath, size, background, box));
}

// The frame the GIF control shows, and whether it shows a picture with it: the control
// of older trees played a QMovie.
template <typename Gif> int frameShown(const Gif& gif) {
    if constexpr (requires { gif.currentFrame(); })
        return gif.currentFrame();
    else
        return gif.movie() ? gif.movie()->currentFrameNumber() : -1;
}
template <typename Gif> bool showsPicture(const Gif& gif) {
    return gif.movie() != nullptr || !gif.pixmap().isNull();
}

// What one pass of an animation showed.
struct Pass {
    double cpuMs = 0; // the window thread's processor time, from the file given on
    int frames = 0;   // frames shown
    int blank = 0;    // of them, shown without a picture
};

// An animation on the screens' GIF control, until it shows its first frame and then
// played through once (or for `capMs`).
Measured playAnimation(const QString& path, int capMs, Pass* pass = nullptr) {
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 80, 60));
    bool through = false;
    QObject::connect(&gif, &VbGif::playedThrough, [&] { through = true; });
    LoadWatch::nextTurn();
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = LoadWatch::threadCpuMs();
    Measured m;
#ifdef OVANTA_LATER_PICTURES
    bool started = false;
    QObject::connect(&gif, &VbGif::started, [&](bool shows) {
        started = true;
        m.shown = shows;
    });
    gif.setFile(path);
    m.callMs = m.windowMs = msSince(clock);
    m.windowMs = std::max(m.windowMs, heldWhile([&] { return started; }, 120000));
#else
    gif.setFile(path);
    m.callMs = m.windowMs = msSince(clock);
    m.shown = !gif.pictureSize().isEmpty();
#endif
    m.totalMs = msSince(clock);
    m.size = gif.pictureSize();
    m.resultBytes = 4.0 * m.size.width() * m.size.height();
    Pass p;
    int shownFrame = frameShown(gif);
    p.frames = m.shown ? 1 : 0;
    if (m.shown && capMs > 0)
        m.windowMs = std::max(m.windowMs, heldWhile(
                                              [&] {
                                                  if (through) return true;
                                                  if (frameShown(gif) != shownFrame) {
                                                      shownFrame = frameShown(gif);
                                                      ++p.frames;
                                                      p.blank += showsPicture(gif) ? 0 : 1;
                                                  }
                                                  return false;
                                              },
                                              capMs));
    p.cpuMs = LoadWatch::threadCpuMs() - cpuBefore;
    if (pass) *pass = p;
    return m;
}

// A wave played as the screens play one, until it sounds or is refused.
Measured playSound(SdlSound& sound, const QString& path, int capMs = 30000) {
    LoadWatch::nextTurn();
    QElapsedTimer clock;
    clock.start();
    const bool started = sound.play(path, Sound::Async);
    Measured m;
    m.callMs = m.windowMs = msSince(clock);
    if (started)
        m.windowMs =
            std::max(m.windowMs, heldWhile([&] { return !sound.isPlaying() || Mix_Playing(0) != 0; }, capMs));
    m.totalMs = msSince(clock);
    m.shown = started && Mix_Playing(0) != 0;
    if (m.shown)
        if (const Mix_Chunk* chunk = Mix_GetChunk(0)) {
            m.resultBytes = chunk->alen;
            touch(chunk->abuf, chunk->alen);
        }
    return m;
}

void report(benchmark::State& state, const Measured& m, double programMb) {
    state.counters["call_ms"] = m.callMs;
    state.counters["window_ms"] = m.windowMs;
    state.counters["total_ms"] = m.totalMs;
    state.counters["program_MB"] = programMb;
    state.counters["result_MB"] = mb(m.resultBytes);
    state.counters["shown"] = m.shown ? 1 : 0;
}

// --- The sample content

// One file of the sample content loaded as the screens load it, with nothing kept: a
// picture at its own size (a metafile at a board's 160 x 160), a sound until it plays,
// an animation until its first frame shows and then through one pass (or `capMs`).
Measured loadSample(const QString& relative, Load load, int capMs = 10000, Pass* pass = nullptr) {
    if (load == Load::Sound) {
        SdlSound sound;
        Measured m = playSound(sound, g_world->t.path(relative));
        sound.stop();
        return m;
    }
    if (load == Load::Animation) {
        // A file the GIF control played before is kept in its frames: as changed, it is
        // decoded again.
        LoadWatch::freshen(g_world->t.path(relative));
        return playAnimation(g_world->t.path(relative), capMs, pass);
    }
    return loadPicture(relative, drawSize(relative), Qt::white);
}

const char* decoderKind(Load load) {
    return load == Load::Sound ? "sounds" : "pictures";
}

// The processor time a load cost: the decoder's and the window thread's.
double costMs(LoadWatch::Cost& cost) {
    const double thread = cost.threadMs();
    return std::max(0.0, cost.decoderMs()) + thread;
}

Load sampleLoad(const char* kind) {
    return std::strcmp(kind, "sounds") == 0       ? Load::Sound
           : std::strcmp(kind, "animations") == 0 ? Load::Animation
                                                  : Load::Picture;
}

void Sample(benchmark::State& state, const char* kind) {
    QStringList files = g_world->samples.value(QString::fromLatin1(kind));
    if (g_brief) files = files.mid(0, 4);
    const Load load = sampleLoad(kind);
    if (load == Load::Sound && !deviceReady(state)) return;
    if (files.isEmpty()) {
        state.SkipWithError("no such files in the sample content");
        return;
    }
    // The readers (and the decoder) are warmed up before anything is timed, as a
    // program's first screen has done.
    if (load != Load::Animation) loadSample(files.first(), load);
    std::vector<double> ms, calls, held, passCpu, cpu, threadCpu;
    int shown = 0, blank = 0;
    for (auto _ : state) {
        shown = 0;
        // Read over the whole kind, not file by file: reading the decoder's clock waits
        // for it to sleep, and a decoder woken for every file would be timed slower than
        // one asked file after file.
        LoadWatch::Cost cost(decoderKind(load));
        for (const QString& f : files) {
            Pass pass;
            const Measured m = loadSample(f, load, g_brief ? 0 : 10000, &pass);
            passCpu.push_back(pass.cpuMs);
            blank += pass.blank;
            ms.push_back(m.totalMs);
            calls.push_back(m.callMs);
            held.push_back(m.windowMs);
            shown += m.shown ? 1 : 0;
        }
        cpu.push_back(costMs(cost) / double(files.size()));
        threadCpu.push_back(cost.threadMs() / double(files.size()));
    }
    state.counters["median_ms"] = median(ms);
    state.counters["p90_ms"] = percentile(ms, 0.9);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["call_median_ms"] = median(calls);
    state.counters["cpu_ms_a_file"] = median(cpu);
    state.counters["thread_cpu_ms_a_file"] = median(threadCpu);
    if (load == Load::Animation && !g_brief) {
        state.counters["held_median_ms"] = median(held);
        state.counters["pass_cpu_ms"] = median(passCpu);
        state.counters["blank_frames"] = blank;
    }
    state.counters["files"] = double(files.size());
    state.counters["shown"] = shown;
}

// --- The decoder process

#ifdef OVANTA_DECODER_PROCESS
// A picture of `path` at its own size straight from `decoder`, waited for until it is
// there.
QImage decoded(DecoderProcess& decoder, const QString& path) {
#ifdef OVANTA_LATER_PICTURES
    const auto d = LoadWatch::decodedPicture(decoder, {path, {}, Qt::transparent, false});
    return d.result ? d.result->image : QImage();
#else
    return decoder.picture(path, {}, Qt::transparent);
#endif
}

// The median time of a picture through the decoder and of the same decoded in the
// program, its pixels read either way (a screen shows them).
std::pair<double, double> throughAndInProcess(const QString& path, int n, benchmark::State& state) {
    std::vector<double> through, inProcess;
    decoded(Platform::decoder(), path);
    for (int k = 0; k < n; ++k) {
        // Each ask is a turn of its own, as a screen's handlers are.
        LoadWatch::nextTurn();
        QElapsedTimer clock;
        clock.start();
        const QImage img = decoded(Platform::decoder(), path);
        touch(img.constBits(), std::size_t(img.sizeInBytes()));
        through.push_back(msSince(clock));
        if (img.isNull()) state.SkipWithError("the decoder gave no picture");
    }
    for (int k = 0; k < n; ++k) {
        QElapsedTimer clock;
        clock.start();
        const QImage img(path);
        touch(img.constBits(), std::size_t(img.sizeInBytes()));
        inProcess.push_back(msSince(clock));
    }
    return {median(through), median(inProcess)};
}
#endif

void Decoder_RoundTrip(benchmark::State& state) {
#ifdef OVANTA_DECODER_PROCESS
    const int n = g_brief ? 20 : 1000;
    // A picture of one pixel, and an item bitmap of the sample content.
    const QString bitmap = g_world->samples.value(QStringLiteral("bitmaps")).value(0);
    for (auto _ : state) {
        const auto [through, inProcess] = throughAndInProcess(g_world->t.path(g_world->onePixel), n, state);
        state.counters["median_ms"] = through;
        state.counters["inprocess_ms"] = inProcess;
        state.counters["roundtrip_ms"] = through - inProcess;
        const auto [item, itemInProcess] = throughAndInProcess(g_world->t.path(bitmap), n, state);
        state.counters["bitmap_ms"] = item;
        state.counters["bitmap_inprocess_ms"] = itemInProcess;
        state.counters["bitmap_roundtrip_ms"] = item - itemInProcess;
        std::vector<double> loader;
        for (int k = 0; k < n; ++k)
            loader.push_back(loadPicture(g_world->onePixel, {}, Qt::transparent).windowMs);
        state.counters["loader_ms"] = median(loader);
    }
    state.counters["bitmap_KB"] = double(QFileInfo(g_world->t.path(bitmap)).size()) / 1024;
#else
    for (auto _ : state) {
    }
    state.SkipWithError("this build decodes in the program");
#endif
}

// The pixmap a control shows a picture as (since the decoders' pool, over the memory the
// picture came in).
QPixmap shownAs(const QImage& img) {
#if __has_include("platform/real/DecoderWorker.h")
    return Pictures::shown(img);
#else
    return QPixmap::fromImage(img);
#endif
}

void Arrival(benchmark::State& state, double mbytes) {
    const int side = int(std::sqrt(mbytes * 1024 * 1024 / 4));
    const QString relative = QStringLiteral("Arrival/%1.bmp").arg(mbytes);
    if (!QFileInfo::exists(g_world->t.path(relative))) {
        QImage img(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < side; ++x)
                row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
        QDir(g_world->t.folder()).mkpath(QStringLiteral("Arrival"));
        img.save(g_world->t.path(relative), "BMP");
    }
    const QString path = g_world->t.path(relative);
    std::vector<double> held, cpu;
    const int n = g_brief ? 2 : 15;
    for (auto _ : state) {
        for (int k = 0; k < n; ++k) {
            LoadWatch::freshen(path);
            Pictures::clearCache();
            LoadWatch::nextTurn();
            const double cpuBefore = LoadWatch::threadCpuMs();
            LoadWatch::Ask ask(path, true, {}, Qt::transparent);
            QPixmap shown;
            double longest = ask.callMs();
            if (ask.settled())
                shown = shownAs(ask.image());
            else
                longest = std::max(longest, heldWhile(
                                                [&] {
                                                    if (!ask.settled()) return false;
                                                    shown = shownAs(ask.image());
                                                    return true;
                                                },
                                                120000));
            cpu.push_back(LoadWatch::threadCpuMs() - cpuBefore);
            held.push_back(longest);
            if (shown.isNull()) {
                state.SkipWithError("the picture did not show");
                return;
            }
        }
    }
    state.counters["window_median_ms"] = median(held);
    state.counters["window_max_ms"] = *std::max_element(held.begin(), held.end());
    state.counters["thread_cpu_ms"] = median(cpu);
    state.counters["result_MB"] = double(side) * side * 4 / (1024.0 * 1024.0);
}

void Decoder_Start(benchmark::State& state) {
#ifdef OVANTA_DECODER_PROCESS
    const QString path = g_world->t.path(g_world->onePixel);
    std::vector<double> roundTrips, starts, idle;
    for (int k = 0; k < 50; ++k) {
        LoadWatch::nextTurn();
        QElapsedTimer clock;
        clock.start();
        decoded(Platform::decoder(), path);
        roundTrips.push_back(msSince(clock));
    }
    const double roundTrip = median(roundTrips);
    const int runs = g_brief ? 1 : 9;
    for (auto _ : state) {
        for (int k = 0; k < runs; ++k) {
            const std::vector<pid_t> before = LoadWatch::decoders();
            DecoderProcess decoder;
            LoadWatch::nextTurn();
            QElapsedTimer clock;
            clock.start();
            decoder.start();
            const QImage img = decoded(decoder, path);
            starts.push_back(msSince(clock) - roundTrip);
            if (img.isNull()) state.SkipWithError("the new decoder gave no picture");
            // The picture decoder's memory (an older decoder did both).
            for (pid_t pid : LoadWatch::decoders("pictures"))
                if (std::find(before.begin(), before.end(), pid) == before.end())
                    idle.push_back(double(LoadWatch::statusKb(pid, "VmRSS")) / 1024);
        }
    }
    state.counters["start_ms"] = median(starts);
    state.counters["slowest_ms"] = *std::max_element(starts.begin(), starts.end());
    state.counters["idle_MB"] = median(idle);
#else
    for (auto _ : state) {
    }
    state.SkipWithError("this build decodes in the program");
#endif
}

// --- The program's first window

// Milliseconds from the program's start until a window of it is mapped on the server of
// `dpy` (which watches the root window's children); negative when none came.
double untilFirstWindow(Display* dpy, const TestXServer& x, const QString& program, const QString& folder) {
    XSync(dpy, True); // what an earlier run left is dropped
    QProcessEnvironment env = x.environment();
    env.insert(QStringLiteral("OVANTA_HOME"), folder);
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    double ms = -1;
    while (ms < 0 && clock.elapsed() < 60000 && p.state() != QProcess::NotRunning) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && ms < 0) ms = msSince(clock);
        }
        if (ms >= 0) break;
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        ::poll(&fd, 1, 5);
    }
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return ms;
}

void Program_FirstWindow(benchmark::State& state) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/ovanta");
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("no bin/ovanta beside this build");
        return;
    }
    TestXServer x;
    const QString why = x.start(QSize(1920, 1080));
    if (!why.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("no X server: ") + why));
        return;
    }
    if (!g_world->school) g_world->school = std::make_unique<School>(g_world->t);
    const QString folder = g_world->school->dir.path();
    // One connection stays open for every run: a server that loses its last client starts
    // afresh, and would refuse the next one meanwhile.
    const std::unique_ptr<Display, int (*)(Display*)> dpy(XOpenDisplay(x.display().toLatin1().constData()),
                                                          XCloseDisplay);
    if (!dpy) {
        state.SkipWithError("cannot watch the X server's windows");
        return;
    }
    XSelectInput(dpy.get(), DefaultRootWindow(dpy.get()), SubstructureNotifyMask);
    std::vector<double> ms;
    for (auto _ : state)
        for (int k = 0; k < (g_brief ? 1 : 7); ++k) {
            const double m = untilFirstWindow(dpy.get(), x, program, folder);
            if (m < 0) {
                state.SkipWithError("the program showed no window");
                return;
            }
            ms.push_back(m);
        }
    state.counters["median_ms"] = median(ms);
    state.counters["slowest_ms"] = *std::max_element(ms.begin(), ms.end());
}

// --- The heavy files

#ifdef OVANTA_DECODER_PROCESS
#define DECODER_PEAK(name) DecoderPeak name
#define REPORT_DECODER(state, name) (state).counters["decoder_MB"] = name.mb()
#else
#define DECODER_PEAK(name)
#define REPORT_DECODER(state, name)
#endif

// The readers, and a decoder, ready as a running program has them: one that the file
// before ended is started again first, so that its start is not counted to this file.
void warm() {
    Pictures::clearCache();
    LoadWatch::picture(g_world->onePixel, false, {}, Qt::transparent);
    Pictures::clearCache();
}

void HeavyLoad(benchmark::State& state, const Heavy* h) {
    if (h->load == Load::Sound && !deviceReady(state)) return;
    const QString relative = heavyPath(h->name);
    for (auto _ : state) {
        warm();
        DECODER_PEAK(decoder);
        const ProgramPeak program;
        Measured m;
        if (h->load == Load::Picture) {
            m = loadPicture(relative, h->size, h->background);
        } else if (h->load == Load::Animation) {
            m = playAnimation(g_world->t.path(relative), g_brief ? 300 : 8000);
        } else {
            SdlSound sound;
            m = playSound(sound, g_world->t.path(relative));
            sound.stop();
        }
        report(state, m, program.mb());
        REPORT_DECODER(state, decoder);
    }
}

void HeavySixWords(benchmark::State& state) {
    for (auto _ : state) {
        warm();
        DECODER_PEAK(decoder);
        const ProgramPeak program;
        // A board asks its pictures one after another in one go: the window thread is
        // held for all the asks, and then by whatever it does until they are there
        // (window_ms, the longer); call_ms is the slowest ask.
        const LoadWatch::Asked asked = LoadWatch::askAll(g_world->sixWords, QSize(160, 160), Qt::white);
        Measured all;
        all.windowMs = std::max(asked.askingMs, asked.heldMs);
        all.totalMs = asked.totalMs;
        for (const auto& a : asked.asks) {
            all.callMs = std::max(all.callMs, a->callMs());
            const QImage img = a->image();
            touch(img.constBits(), std::size_t(img.sizeInBytes()));
            all.resultBytes += double(img.sizeInBytes());
            all.shown = all.shown || !img.isNull();
        }
        report(state, all, program.mb());
        state.counters["pictures"] = double(g_world->sixWords.size());
        REPORT_DECODER(state, decoder);
    }
}

void HeavyVoices(benchmark::State& state) {
    if (!deviceReady(state)) return;
    for (auto _ : state) {
        warm();
        DECODER_PEAK(decoder);
        const ProgramPeak program;
        SdlSound sound;
        Measured all;
        std::vector<double> each;
        int played = 0;
        QElapsedTimer clock;
        clock.start();
        for (const QString& v : g_world->voices) {
            const Measured m = playSound(sound, v);
            all.callMs = std::max(all.callMs, m.callMs);
            all.windowMs = std::max(all.windowMs, m.windowMs);
            all.resultBytes += m.resultBytes;
            each.push_back(m.totalMs);
            played += m.shown ? 1 : 0;
        }
        sound.stop();
        all.totalMs = msSince(clock);
        all.shown = played == g_world->voices.size();
        report(state, all, program.mb());
        state.counters["each_ms"] = median(each);
        state.counters["played"] = played;
        REPORT_DECODER(state, decoder);
    }
}

// --- The decoders' margin

// A large valid file as a teacher drops it in: what it is called, how it loads and how
// it is made. In a brief run each is a fraction of its size (its name says which), so
// that making and loading them takes moments.
struct LargeFile {
    QString name;
    Load load;
    std::function<QByteArray()> make;
};

// A camera's photo of `size`, made once for the files made of it one after another.
const QImage& photoOf(const QSize& size) {
    static QImage made;
    if (made.size() != size) made = cameraPhoto(size);
    return made;
}

const std::vector<LargeFile>& largeFiles() {
    static const std::vector<LargeFile> files = [] {
        const int side = g_brief ? 4 : 1;  // sides divided by
        const int time = g_brief ? 10 : 1; // lengths divided by
        const auto px = [side](int w, int h) { return QSize(w / side, h / side); };
        const auto named = [](const char* pattern, const QSize& s) {
            return QString::fromLatin1(pattern).arg(QStringLiteral("%1x%2").arg(s.width()).arg(s.height()));
        };
        std::vector<LargeFile> out;
        const QSize photo = px(4000, 3000);
        out.push_back({named("Foto %1.jpg", photo), Load::Picture,
                       [photo] { return encoded(photoOf(photo), "jpeg", 92); }});
        out.push_back({named("Foto %1 progressief.jpg", photo), Load::Picture,
                       [photo] { return encoded(photoOf(photo), "jpeg", 92, true); }});
        for (const QSize& screen : {px(3000, 2000), px(4000, 3000)})
            out.push_back({named("Scherm %1.png", screen), Load::Picture,
                           [screen] { return encoded(photoOf(screen), "png", 80); }});
        const QSize film = px(640, 480);
        const int frames = 200 / time;
        out.push_back({named("Film %1", film) + QStringLiteral(" %1 beelden.gif").arg(frames),
                       Load::Animation,
                       [film, frames] { return filmGif(film, frames, std::min(frames, 20), 4); }});
        const int notes = 160 / time; // of 64 KB
        out.push_back({QStringLiteral("Foto notities %1M.jpg").arg(notes / 16), Load::Picture, [notes, px] {
                           return HostilePictures::jpegWithComments(
                               encoded(photoOf(px(1600, 1200)), "jpeg", 92), notes, 65533);
                       }});
        // The bitmap at its own size over the top left quarter of the picture's.
        const int bitmap = 1200 / side;
        out.push_back({QStringLiteral("Tekening bitmap %1 32 bits.wmf").arg(bitmap), Load::Picture, [bitmap] {
                           return HostileMetafiles::bitmapPicture(
                               2 * bitmap, HostileMetafiles::bitmap32(bitmap, qRgb(200, 0, 0)));
                       }});
        const int music = 120 / time, clip = 30 / time, story = 300 / time;
        out.push_back(
            {QStringLiteral("Muziek %1 s 44 kHz stereo.wav").arg(music), Load::Sound, [music] {
                 return wave({1, 2, 44100, 4, 16, {}}, tone16(qsizetype(music) * 44100 * 4, 2, 44100));
             }});
        out.push_back(
            {QStringLiteral("Film %1 s 48 kHz 5.1.wav").arg(clip), Load::Sound, [clip] {
                 return wave({1, 6, 48000, 12, 16, {}}, tone16(qsizetype(clip) * 48000 * 12, 6, 48000));
             }});
        out.push_back({QStringLiteral("Verhaal %1 s 11 kHz 8 bits.wav").arg(story), Load::Sound, [story] {
                           return wave({1, 1, 11025, 1, 8, {}}, tone8(qsizetype(story) * 11025, 11025));
                       }});
        return out;
    }();
    return files;
}

// The file on disk, made the first time it is asked for and kept beside the benchmark
// (in the build tree) for the runs after. The folder's number goes up whenever a file is
// made differently.
QString largePath(const LargeFile& f) {
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/large-content-2"));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(f.name);
    if (!QFileInfo::exists(path)) {
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(f.make()) < 0 || !out.commit())
            qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// The processor time a decoder may spend on one ask; 0 where the build does not tell.
double boundMs(Load load) {
#ifdef OVANTA_LATER_PICTURES
    return double(
        (load == Load::Sound ? DecoderProcess::soundBounds() : DecoderProcess::pictureBounds()).cpuMs);
#else
    (void)load;
    return 0;
#endif
}

// The decoder of the kind running and idle, as in a program that has shown a screen: its
// start is not counted to the file.
void warmDecoder(Load load) {
    if (load == Load::Sound) {
        SdlSound sound;
        playSound(sound, g_world->t.path(g_world->shortWave));
        sound.stop();
    } else {
        warm();
    }
}

// The longest wait and the thinnest margin over the run's Margin loads.
struct MarginWorst {
    double windowMs = 0;
    QString windowFile;
    double margin = 0; // 0: none known
    QString marginFile;
    int loads = 0;
};
MarginWorst g_marginWorst;

// The decoder's time on one ask beside its bound, and the longest the window thread was
// held; both kept for the run's worst.
void reportBound(benchmark::State& state, const QString& file, Load load, double decoderMs, double windowMs) {
    const double bound = boundMs(load);
    if (bound > 0 && decoderMs > 0) {
        const double margin = bound / decoderMs;
        state.counters["bound_ms"] = bound;
        state.counters["margin"] = margin;
        if (g_marginWorst.margin == 0 || margin < g_marginWorst.margin) {
            g_marginWorst.margin = margin;
            g_marginWorst.marginFile = file;
        }
    }
    if (windowMs > g_marginWorst.windowMs) {
        g_marginWorst.windowMs = windowMs;
        g_marginWorst.windowFile = file;
    }
    ++g_marginWorst.loads;
}

// One Margin load's figures; `perAsk`: its decoder time was one ask's, which the bound
// is set for (a pass of an animation is many).
void reportMargin(benchmark::State& state, const QString& file, Load load, const Measured& m,
                  LoadWatch::Cost& cost, bool perAsk = true) {
    const double threadMs = cost.threadMs();
    const double decoderMs = cost.decoderMs();
    state.counters["call_ms"] = m.callMs;
    state.counters["window_ms"] = m.windowMs;
    state.counters["total_ms"] = m.totalMs;
    state.counters["shown"] = m.shown ? 1 : 0;
    state.counters["window_cpu_ms"] = threadMs;
    if (load != Load::Sound && m.shown) {
        state.counters["width"] = m.size.width();
        state.counters["height"] = m.size.height();
    }
    double cpu = threadMs;
    if (cost.decoderRan()) {
        state.counters["decoder_ended"] = decoderMs < 0 ? 1 : 0;
        if (decoderMs >= 0) {
            state.counters["decoder_cpu_ms"] = decoderMs;
            cpu += decoderMs;
        }
    }
    state.counters["cpu_ms"] = cpu;
    reportBound(state, file, load, perAsk ? decoderMs : 0, m.windowMs);
}

enum class MarginAsk {
    Natural, // at its own size; a wave played
    Drawn,   // a metafile drawn at 160 x 160
    Boxed,   // in a 160 x 160 box
    Played,  // an animation on the GIF control, through one pass
    Frames,  // an animation's frames asked one by one of the decoder
};
const QSize kBox(160, 160);

// An animation's frames, one after another as the GIF control asks them, each waited for
// before the next: the costliest frame's decoder time (against the bound of one ask)
// and the longest the window thread waited for one.
void marginFrames(benchmark::State& state, const LargeFile& f, const QString& path) {
#ifdef OVANTA_LATER_PICTURES
    std::vector<double> cpu;
    double longest = 0, pass = 0;
    bool ended = false;
    for (auto _ : state) {
        warmDecoder(Load::Animation);
        LoadWatch::freshen(path);
        LoadWatch::Cost whole("pictures");
        QElapsedTimer clock;
        clock.start();
        for (int index = 0;; ++index) {
            LoadWatch::nextTurn();
            LoadWatch::Cost cost("pictures");
            const auto got = LoadWatch::decodedFrame(Platform::decoder(), path, index);
            longest = std::max(longest, got.heldMs);
            const double ms = cost.decoderMs();
            ended = ended || ms < 0;
            cpu.push_back(ms);
            if (!got.result || got.result->image.isNull() || got.result->last) break;
        }
        pass = whole.decoderMs();
        state.counters["pass_ms"] = msSince(clock);
    }
    state.counters["frames"] = double(cpu.size());
    state.counters["window_ms"] = longest;
    state.counters["frame_median_cpu_ms"] = median(cpu);
    state.counters["pass_decoder_cpu_ms"] = pass;
    state.counters["decoder_ended"] = ended ? 1 : 0;
    const double costliest = cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end());
    state.counters["decoder_cpu_ms"] = costliest;
    reportBound(state, f.name + QStringLiteral(" (a frame)"), Load::Animation, costliest, longest);
#else
    (void)f;
    (void)path;
    for (auto _ : state) {
    }
    state.SkipWithError("this build's frames come at once");
#endif
}

void MarginLoad(benchmark::State& state, std::size_t index, MarginAsk ask) {
    const LargeFile& f = largeFiles()[index];
    if (f.load == Load::Sound && !deviceReady(state)) return;
    const QString path = largePath(f);
    state.counters["file_MB"] = mb(double(QFileInfo(path).size()));
    if (ask == MarginAsk::Frames) return marginFrames(state, f, path);
    for (auto _ : state) {
        warmDecoder(f.load);
        Pictures::clearCache();
        LoadWatch::freshen(path);
        LoadWatch::Cost cost(decoderKind(f.load));
        Measured m;
        Pass pass;
        if (f.load == Load::Sound) {
            SdlSound sound;
            m = playSound(sound, path, 120000);
            sound.stop();
        } else if (ask == MarginAsk::Played) {
            m = playAnimation(path, g_brief ? 300 : 60000, &pass);
        } else {
            m = loadPicture(path, ask == MarginAsk::Natural ? QSize() : kBox, Qt::white, true, true,
                            ask == MarginAsk::Boxed);
        }
        reportMargin(state, f.name, f.load, m, cost, ask != MarginAsk::Played);
        if (ask == MarginAsk::Played) {
            state.counters["frames"] = pass.frames;
            state.counters["blank_frames"] = pass.blank;
        }
    }
}

// The sample content's files ranked by how near each came to its decoder's bound (the
// decoder's processor time over the bound; where the build has no bounds, by what each
// cost the decoder and the window thread), loaded once each as the screens load them;
// the costliest ten.
struct SampleCost {
    QString file;
    Load load;
    double rank;
};
const std::vector<SampleCost>& costliestSamples() {
    static const std::vector<SampleCost> ranked = [] {
        std::vector<SampleCost> all;
        for (const char* kind : {"bitmaps", "jpegs", "gifs", "icons", "backgrounds", "metafiles", "sounds"}) {
            const Load load = sampleLoad(kind);
            if (load == Load::Sound && !SdlAudioDevice::instance().ready()) continue;
            QStringList files = g_world->samples.value(QString::fromLatin1(kind));
            if (g_brief) files = files.mid(0, 4);
            warmDecoder(load);
            for (const QString& f : files) {
                LoadWatch::Cost cost(decoderKind(load));
                loadSample(f, load);
                const double cpu = costMs(cost);
                const double decoder = cost.decoderMs();
                const double bound = boundMs(load);
                all.push_back({f, load, bound > 0 && decoder > 0 ? decoder / bound : cpu});
            }
        }
        std::sort(all.begin(), all.end(),
                  [](const SampleCost& a, const SampleCost& b) { return a.rank > b.rank; });
        all.resize(std::min<std::size_t>(all.size(), 10));
        return all;
    }();
    return ranked;
}

void MarginSample(benchmark::State& state, std::size_t rank) {
    const std::vector<SampleCost>& ranked = costliestSamples();
    if (rank >= ranked.size()) {
        for (auto _ : state) {
        }
        state.SkipWithError("the sample content has fewer files");
        return;
    }
    const SampleCost& c = ranked[rank];
    state.SetLabel(c.file.toStdString());
    fprintf(stderr, "Margin/sample costliest %02zu: %s\n", rank + 1, qPrintable(c.file));
    for (auto _ : state) {
        warmDecoder(c.load);
        LoadWatch::Cost cost(decoderKind(c.load));
        const Measured m = loadSample(c.file, c.load);
        reportMargin(state, c.file, c.load, m, cost);
    }
}

void MarginLongestWait(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (g_marginWorst.loads == 0) {
        state.SkipWithError("no Margin load ran before");
        return;
    }
    state.counters["window_ms"] = g_marginWorst.windowMs;
    state.counters["loads"] = g_marginWorst.loads;
    fprintf(stderr, "Margin/longest wait: %s, %.1f ms\n", qPrintable(g_marginWorst.windowFile),
            g_marginWorst.windowMs);
    if (g_marginWorst.margin > 0) {
        state.counters["margin"] = g_marginWorst.margin;
        fprintf(stderr, "Margin/thinnest margin: %s, %.1f times\n", qPrintable(g_marginWorst.marginFile),
                g_marginWorst.margin);
    }
}

// --- The fuzz corpora

QString corpusFolder(const char* target) {
    return QStringLiteral(OVANTA_FIXTURES "/../../fuzz/corpus/") + QString::fromLatin1(target);
}

void Corpus(benchmark::State& state, const char* target) {
    const bool sounds = std::strcmp(target, "sounds") == 0;
    if (sounds && !deviceReady(state)) return;
    QStringList files;
    for (QDirIterator it(corpusFolder(target), QDir::Files); it.hasNext();)
        files << it.next();
    files.sort();
    if (g_brief) {
        QStringList few;
        for (qsizetype k = 0; k < files.size(); k += std::max<qsizetype>(1, files.size() / 8))
            few << files[k];
        files = few;
    }
    struct Row {
        QString file;
        double ms;
        double programMb;
        double decoderMb;
        double overResultMb; // what the program grew beyond the picture or sound
    };
    std::vector<Row> rows;
    for (auto _ : state) {
        rows.clear();
        for (const QString& f : files) {
            warm();
            DecoderPeak decoder; // none in a build that decodes in the program
            const ProgramPeak program;
            Measured m;
            if (std::strcmp(target, "metafile") == 0) {
                m = loadPicture(f, {}, Qt::transparent, true);
                const Measured boxed = loadPicture(f, QSize(160, 120), Qt::white, true);
                m.windowMs = std::max(m.windowMs, boxed.windowMs);
            } else if (std::strcmp(target, "animation") == 0) {
                m = playAnimation(f, g_brief ? 0 : 300);
            } else if (sounds) {
                SdlSound sound;
                m = playSound(sound, f, 5000);
                sound.stop();
            } else {
                m = loadPicture(f, {}, Qt::transparent, true);
            }
            const double grown = program.mb();
            rows.push_back({QFileInfo(f).fileName(), m.windowMs, grown, decoder.mb(),
                            std::max(0.0, grown - mb(m.resultBytes))});
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.ms > b.ms; });
    double mostMb = 0, mostDecoderMb = 0, mostOverMb = 0;
    std::vector<double> ms;
    for (const Row& r : rows) {
        mostMb = std::max(mostMb, r.programMb);
        mostOverMb = std::max(mostOverMb, r.overResultMb);
        mostDecoderMb = std::max(mostDecoderMb, r.decoderMb);
        ms.push_back(r.ms);
    }
    state.counters["slowest_ms"] = rows.size() > 0 ? rows[0].ms : 0;
    state.counters["second_ms"] = rows.size() > 1 ? rows[1].ms : 0;
    state.counters["third_ms"] = rows.size() > 2 ? rows[2].ms : 0;
    state.counters["median_ms"] = median(ms);
    state.counters["most_program_MB"] = mostMb;
    state.counters["most_over_result_MB"] = mostOverMb;
#ifdef OVANTA_DECODER_PROCESS
    state.counters["most_decoder_MB"] = mostDecoderMb;
#endif
    state.counters["files"] = double(rows.size());
    for (std::size_t k = 0; k < std::min<std::size_t>(5, rows.size()); ++k)
        fprintf(stderr, "Corpus/%s slowest %zu: %s %.1f ms, program %.1f MB, decoder %.1f MB\n", target,
                k + 1, qPrintable(rows[k].file), rows[k].ms, rows[k].programMb, rows[k].decoderMb);
}

// Each benchmark but the sample's runs once: a file that crossed a bound is remembered for
// the run, so that a second load would measure nothing.
template <typename... Args>
void registerOnce(const std::string& name, void (*run)(benchmark::State&, Args...), Args... args) {
    benchmark::RegisterBenchmark(name.c_str(), run, args...)->Unit(benchmark::kMillisecond)->Iterations(1);
}

void registerAll() {
    for (const char* kind :
         {"bitmaps", "jpegs", "gifs", "animations", "icons", "backgrounds", "metafiles", "sounds"})
        benchmark::RegisterBenchmark((std::string("Sample/") + kind).c_str(), Sample, kind)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(g_brief ? 1 : 3);
    registerOnce("Decoder_RoundTrip", Decoder_RoundTrip);
    for (const double mbytes : {0.2, 0.25, 0.3, 1.0, 4.0, 6.0, 8.0, 8.5, 16.0, 32.0}) {
        char name[64];
        std::snprintf(name, sizeof name, "Arrival/%g MB", mbytes);
        registerOnce(name, Arrival, mbytes);
    }
    registerOnce("Decoder_Start", Decoder_Start);
    registerOnce("Program_FirstWindow", Program_FirstWindow);
    for (const Heavy& h : kHeavy)
        registerOnce(std::string(h.load == Load::Animation ? "Heavy/animation " : "Heavy/") + h.name,
                     HeavyLoad, &h);
    registerOnce("Heavy/six word pictures", HeavySixWords);
    registerOnce("Heavy/30 names of one voice", HeavyVoices);
    for (std::size_t k = 0; k < largeFiles().size(); ++k) {
        const LargeFile& f = largeFiles()[k];
        const std::string name = "Margin/" + f.name.toStdString();
        registerOnce(name, MarginLoad, k, MarginAsk::Natural);
        if (f.load == Load::Sound) continue;
        if (f.name.endsWith(QLatin1String(".wmf")))
            registerOnce(name + " at 160x160", MarginLoad, k, MarginAsk::Drawn);
        registerOnce(name + " in a 160x160 box", MarginLoad, k, MarginAsk::Boxed);
        if (f.load != Load::Animation) continue;
        registerOnce(name + " played", MarginLoad, k, MarginAsk::Played);
        registerOnce(name + " frame by frame", MarginLoad, k, MarginAsk::Frames);
    }
    for (std::size_t rank = 0; rank < 10; ++rank) {
        char name[64];
        std::snprintf(name, sizeof name, "Margin/sample costliest %02zu", rank + 1);
        registerOnce(name, MarginSample, rank);
    }
    registerOnce("Margin/longest wait", MarginLongestWait);
    for (const char* target : {"pictures", "animation", "metafile", "sounds"})
        registerOnce(std::string("Corpus/") + target, Corpus, target);
}

} // namespace

int main(int argc, char** argv) {
    g_brief = LoadWatch::briefRun(argc, argv);
    registerAll();
    return runBenchmarks(argc, argv, g_world);
}

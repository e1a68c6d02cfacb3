#include "BenchMain.h"
// What the content costs the program as the screens load it, through the program's own
// loaders only (Pictures, the GIF control, the sound), so that the same source builds
// against earlier trees of the program and the two can be set side by side:
// scripts/bench-compare builds both and runs them in turn.
//
//   Sample/<kind>           every file of a kind of the sample content, each loaded with
//                           nothing kept: median_ms a file on the window thread (target:
//                           at most 3 x what it was before the decoder process), p90_ms,
//                           max_ms. Sounds: until the sound plays, call_median_ms the call
//                           itself. Animations: the control's setFile; held_median_ms the
//                           longest the window thread was held while one pass played,
//                           pass_cpu_ms the window thread's processor time over that pass
//   Decoder_RoundTrip       a picture of one pixel through the decoder process, again and
//                           again: median_ms, less inprocess_ms (the same file decoded in
//                           the program) gives roundtrip_ms (target: under 0.1 ms); the
//                           same for an item bitmap of the sample content (bitmap_*);
//                           loader_ms, the one pixel through Pictures with nothing kept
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
//   Corpus/<target>         every saved input of a fuzz target loaded as its target
//                           loads it: slowest_ms, second_ms, third_ms (window thread),
//                           most_program_MB, most_over_result_MB (the most any file grew
//                           the program beyond its picture or sound; target: none),
//                           most_decoder_MB (the decoder's peak); the slowest files are
//                           named on stderr
//
// With --benchmark_min_time under 0.1 (as CTest runs it) only a few files of each kind and
// corpus are loaded, so that the run takes seconds and still walks every path.
#include "CpuShare.h"
#include "HeavyContent.h"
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
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <SDL_mixer.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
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

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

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

// Runs the window thread's events until `done` or for at most `capMs`, and gives the
// longest time any one of them held it: the gaps between the ticks of a 1-ms timer.
double heldWhile(const std::function<bool()>& done, int capMs) {
    if (done()) return 0;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
        if (done() || clock.elapsed() >= capMs) loop.quit();
    });
    tick.start();
    loop.exec();
    return longest;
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
        for (pid_t pid : decoders())
            std::ofstream(procPath(pid, "clear_refs")) << "5";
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

    static std::vector<pid_t> decoders() {
        std::vector<pid_t> out;
        const pid_t self = ::getpid();
        std::ifstream children("/proc/" + std::to_string(self) + "/task/" + std::to_string(self) +
                               "/children");
        pid_t pid;
        while (children >> pid) {
            std::ifstream comm(procPath(pid, "comm"));
            std::string name;
            if (std::getline(comm, name) && name == "ovanta-decode") out.push_back(pid);
        }
        return out;
    }
    static long fieldKb(pid_t pid, const char* field) {
        std::ifstream f(procPath(pid, "status"));
        std::string line;
        const std::string key = std::string(field) + ":";
        while (std::getline(f, line))
            if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
        return 0;
    }

private:
    static std::string procPath(pid_t pid, const char* file) {
        return "/proc/" + std::to_string(pid) + "/" + file;
    }
    void sample() {
        for (pid_t pid : decoders())
            m_peakKb = std::max(m_peakKb.load(), fieldKb(pid, "VmHWM"));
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
    bool shown = false;
};

QSize drawSize(const QString& path) {
    return path.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive) ? QSize(160, 160) : QSize();
}

// A picture loaded with nothing kept (or with what was loaded before kept, `fresh`
// false): by its name in the content (Pictures::image), or by its path on disk
// (Pictures::imageAt, `atPath`).
Measured loadPicture(const QString& name, const QSize& size, const QColor& background, bool atPath = false,
                     bool fresh = true) {
    if (fresh) Pictures::clearCache();
    QElapsedTimer clock;
    clock.start();
    const QImage img =
        atPath ? Pictures::imageAt(name, size, background) : Pictures::image(name, size, background);
    Measured m;
    m.callMs = m.windowMs = m.totalMs = msSince(clock);
    touch(img.constBits(), std::size_t(img.sizeInBytes()));
    m.resultBytes = double(img.sizeInBytes());
    m.shown = !img.isNull();
    return m;
}

// An animation on the screens' GIF control, played through once (or for `capMs`).
Measured playAnimation(const QString& path, int capMs, double* cpuMs = nullptr) {
    VbGif gif(nullptr, "QProGIF", QRect(0, 0, 80, 60));
    bool through = false;
    QObject::connect(&gif, &VbGif::playedThrough, [&] { through = true; });
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuSeconds(RUSAGE_THREAD);
    gif.setFile(path);
    Measured m;
    m.callMs = m.windowMs = msSince(clock);
    const QSize size = gif.pictureSize();
    m.shown = !size.isEmpty();
    m.resultBytes = 4.0 * size.width() * size.height();
    if (m.shown && capMs > 0) m.windowMs = std::max(m.windowMs, heldWhile([&] { return through; }, capMs));
    m.totalMs = msSince(clock);
    if (cpuMs) *cpuMs = (cpuSeconds(RUSAGE_THREAD) - cpuBefore) * 1000;
    return m;
}

// A wave played as the screens play one, until it sounds or is refused.
Measured playSound(SdlSound& sound, const QString& path, int capMs = 30000) {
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

void Sample(benchmark::State& state, const char* kind) {
    QStringList files = g_world->samples.value(QString::fromLatin1(kind));
    if (g_brief) files = files.mid(0, 4);
    const bool sounds = std::strcmp(kind, "sounds") == 0;
    const bool animations = std::strcmp(kind, "animations") == 0;
    if (sounds && !deviceReady(state)) return;
    if (files.isEmpty()) {
        state.SkipWithError("no such files in the sample content");
        return;
    }
    // The readers (and the decoder) are warmed up before anything is timed, as a
    // program's first screen has done.
    if (sounds) {
        SdlSound warm;
        playSound(warm, g_world->t.path(files.first()));
        warm.stop();
    } else if (!animations) {
        loadPicture(files.first(), drawSize(files.first()), Qt::white);
    }
    std::vector<double> ms, calls, held, cpu;
    int shown = 0;
    for (auto _ : state) {
        shown = 0;
        std::unique_ptr<SdlSound> sound;
        if (sounds) sound = std::make_unique<SdlSound>();
        for (const QString& f : files) {
            Measured m;
            if (sounds) {
                m = playSound(*sound, g_world->t.path(f));
            } else if (animations) {
                double passCpu = 0;
                m = playAnimation(g_world->t.path(f), g_brief ? 0 : 10000, &passCpu);
                cpu.push_back(passCpu);
            } else {
                m = loadPicture(f, drawSize(f), Qt::white);
            }
            ms.push_back(sounds ? m.totalMs : m.callMs);
            calls.push_back(m.callMs);
            held.push_back(m.windowMs);
            shown += m.shown ? 1 : 0;
        }
        if (sound) sound->stop();
    }
    state.counters["median_ms"] = median(ms);
    state.counters["p90_ms"] = percentile(ms, 0.9);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    if (sounds) state.counters["call_median_ms"] = median(calls);
    if (animations && !g_brief) {
        state.counters["held_median_ms"] = median(held);
        state.counters["pass_cpu_ms"] = median(cpu);
    }
    state.counters["files"] = double(files.size());
    state.counters["shown"] = shown;
}

// --- The decoder process

#ifdef OVANTA_DECODER_PROCESS
// The median time of a picture through the decoder and of the same decoded in the
// program, its pixels read either way (a screen shows them).
std::pair<double, double> throughAndInProcess(const QString& path, int n, benchmark::State& state) {
    std::vector<double> through, inProcess;
    Platform::decoder().picture(path, {}, Qt::transparent);
    for (int k = 0; k < n; ++k) {
        QElapsedTimer clock;
        clock.start();
        const QImage img = Platform::decoder().picture(path, {}, Qt::transparent);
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

void Decoder_Start(benchmark::State& state) {
#ifdef OVANTA_DECODER_PROCESS
    const QString path = g_world->t.path(g_world->onePixel);
    std::vector<double> roundTrips, starts, idle;
    for (int k = 0; k < 50; ++k) {
        QElapsedTimer clock;
        clock.start();
        Platform::decoder().picture(path, {}, Qt::transparent);
        roundTrips.push_back(msSince(clock));
    }
    const double roundTrip = median(roundTrips);
    const int runs = g_brief ? 1 : 9;
    for (auto _ : state) {
        for (int k = 0; k < runs; ++k) {
            const std::vector<pid_t> before = DecoderPeak::decoders();
            DecoderProcess decoder;
            QElapsedTimer clock;
            clock.start();
            decoder.start();
            const QImage img = decoder.picture(path, {}, Qt::transparent);
            starts.push_back(msSince(clock) - roundTrip);
            if (img.isNull()) state.SkipWithError("the new decoder gave no picture");
            for (pid_t pid : DecoderPeak::decoders())
                if (std::find(before.begin(), before.end(), pid) == before.end())
                    idle.push_back(double(DecoderPeak::fieldKb(pid, "VmRSS")) / 1024);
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
    Pictures::image(g_world->onePixel);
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
        // A board loads its pictures one after another in one go: the window thread is
        // held for them all (window_ms); call_ms is the slowest one.
        Measured all;
        for (const QString& f : g_world->sixWords) {
            const Measured m = loadPicture(f, QSize(160, 160), Qt::white, false, false);
            all.callMs = std::max(all.callMs, m.callMs);
            all.windowMs += m.windowMs;
            all.resultBytes += m.resultBytes;
            all.shown = all.shown || m.shown;
        }
        all.totalMs = all.windowMs;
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
    registerOnce("Decoder_Start", Decoder_Start);
    registerOnce("Program_FirstWindow", Program_FirstWindow);
    for (const Heavy& h : kHeavy)
        registerOnce(std::string(h.load == Load::Animation ? "Heavy/animation " : "Heavy/") + h.name,
                     HeavyLoad, &h);
    registerOnce("Heavy/six word pictures", HeavySixWords);
    registerOnce("Heavy/30 names of one voice", HeavyVoices);
    for (const char* target : {"pictures", "animation", "metafile", "sounds"})
        registerOnce(std::string("Corpus/") + target, Corpus, target);
}

// Whether the run is CTest's brief one: --benchmark_min_time under 0.1 s.
bool briefRun(int argc, char** argv) {
    const char* key = "--benchmark_min_time=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], key, std::strlen(key)) == 0)
            return std::atof(argv[i] + std::strlen(key)) < 0.1;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    g_brief = briefRun(argc, argv);
    registerAll();
    return runBenchmarks(argc, argv, g_world);
}

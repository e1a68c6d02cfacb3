#include "BenchMain.h"
// The real sound and music output (on the dummy driver unless SDL_AUDIODRIVER says
// otherwise) with the worst files of each kind, and with the sample content.
//
//   Sounds_Hostile/<file>   one play of a wave: window_ms, the time the window thread
//                           spends in the call (target: at most 100 ms; the goodbye
//                           sound, played synchronously, at most a few seconds);
//                           ready_ms, until it sounds or is refused; peak_MB, memory
//                           at the peak above what the program held before (target: at
//                           most 64 MB); sounds: whether it played
//   Music_Hostile/<file>    a piece loaded and played on repeat for two seconds, asked
//                           whether it plays and given a volume every 10 ms, then
//                           stopped: slowest_call_ms, the longest any of those calls held
//                           the window thread (target: at most 100 ms); load_ms; peak_MB;
//                           loaded: whether it was let through
//   Sounds_Sample           every wave of the sample content played, until it sounds,
//                           with nothing kept: ms a sound (target: no slower than before)
//   Music_Sample            every piece of the sample content loaded: ms a piece
#include "HostileSounds.h"
#include "MidiFiles.h"
#include "PeakMemory.h"
#include "SampleTree.h"
#include "TestProgram.h"

#include "platform/real/SdlAudio.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <sys/stat.h>

namespace {

struct Hostile {
    const char* name;
    QByteArray (*make)();
    int flags;
};

const Hostile kWaves[] = {
    {"two format chunks", HostileSounds::twoFormatChunks, Sound::Async},
    {"small result, large peak", HostileSounds::largePeak, Sound::Async},
    {"heaviest accepted", HostileSounds::heaviestAccepted, Sound::Async},
    {"a minute of goodbye", [] { return HostileSounds::longWave(60); }, Sound::Sync},
};

// The music tests' pieces; the notes at one moment a megabyte, as the figures have been
// taken.
const Hostile kPieces[] = {
    {"RMID", [] { return MidiFiles::rmid(MidiFiles::tune()); }, 0},
    {"no track", MidiFiles::noTrackCounted, 0},
    {"more tracks counted", MidiFiles::moreTracksCounted, 0},
    {"broken events", MidiFiles::brokenEvents, 0},
    {"SMPTE timing", MidiFiles::smpteTiming, 0},
    {"dense notes", [] { return MidiFiles::simultaneousNotes(1000 * 1000); }, 0},
    {"tempo 1, 200,000 events", [] { return MidiFiles::fastTempo(200000); }, 0},
    {"a pipe", nullptr, 0},
};

struct World {
    TestProgram t;
    QString sample;
    World() {
        SampleTree(t.folder(), false).write();
        sample = t.folder();
    }
    // A file of the program folder with these bytes (or a pipe when there are none).
    QString write(const QString& name, QByteArray (*make)()) const {
        const QString path = t.path(name);
        QFile::remove(path);
        if (make)
            t.writeFile(name, make());
        else
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
        return path;
    }
};
World* g_world = nullptr;

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

bool deviceReady(benchmark::State& state) {
    if (SdlAudioDevice::instance().ready()) return true;
    state.SkipWithError("no audio device");
    return false;
}

void Sounds_Hostile(benchmark::State& state, const Hostile* h) {
    if (!deviceReady(state)) return;
    const QString path = g_world->write(QStringLiteral("Geluiden/Zwaar.wav"), h->make);
    double window = 0, ready = 0;
    long peakKb = 0;
    bool sounds = false;
    for (auto _ : state) {
        SdlSound sound;
        resetPeak();
        const long before = statusKb("VmRSS");
        QElapsedTimer clock;
        clock.start();
        const bool started = sound.play(path, h->flags);
        window = msSince(clock);
        // Until the mixer has it, or the decoder gave up on it.
        while (started && sound.isPlaying() && Mix_Playing(0) == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ready = msSince(clock);
        sounds = started && sound.isPlaying();
        peakKb = std::max(peakKb, statusKb("VmHWM") - before);
        sound.stop();
    }
    state.counters["window_ms"] = window;
    state.counters["ready_ms"] = ready;
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["sounds"] = sounds ? 1 : 0;
}

void Music_Hostile(benchmark::State& state, const Hostile* h) {
    if (!deviceReady(state)) return;
    const QString path = g_world->write(QStringLiteral("Geluiden/MIDI/Zwaar.mid"), h->make);
    double slowest = 0, load = 0;
    long peakKb = 0;
    bool loaded = false;
    for (auto _ : state) {
        SdlMusic music;
        music.open();
        resetPeak();
        const long before = statusKb("VmRSS");
        QElapsedTimer clock;
        clock.start();
        const int piece = music.load(path);
        load = msSince(clock);
        loaded = piece != 0;
        const auto timed = [&](auto call) {
            QElapsedTimer c;
            c.start();
            call();
            slowest = std::max(slowest, msSince(c));
        };
        if (loaded) {
            timed([&] { music.play(piece, true); });
            QElapsedTimer playing;
            playing.start();
            int volume = 0;
            while (playing.elapsed() < 2000) {
                timed([&] { music.isPlaying(piece); });
                timed([&] { music.setVolume(-(volume++ % 2) * 1000); });
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            timed([&] { music.stop(piece); });
            timed([&] { music.unload(piece); });
        }
        peakKb = std::max(peakKb, statusKb("VmHWM") - before);
    }
    state.counters["slowest_call_ms"] = slowest;
    state.counters["load_ms"] = load;
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["loaded"] = loaded ? 1 : 0;
}

QStringList sampleFiles(const QString& suffix) {
    QStringList files;
    for (QDirIterator it(g_world->sample, {suffix}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    files.sort();
    return files;
}

void Sounds_Sample(benchmark::State& state) {
    if (!deviceReady(state)) return;
    const QStringList files = sampleFiles(QStringLiteral("*.wav"));
    int played = 0;
    for (auto _ : state) {
        SdlSound sound;
        played = 0;
        for (const QString& f : files) {
            if (!sound.play(f, Sound::Async)) continue;
            while (sound.isPlaying() && Mix_Playing(0) == 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            ++played;
        }
        sound.stop();
    }
    state.counters["sounds"] = played;
    state.SetItemsProcessed(state.iterations() * std::max(1, played));
}

void Music_Sample(benchmark::State& state) {
    if (!deviceReady(state)) return;
    const QStringList files = sampleFiles(QStringLiteral("*.mid"));
    SdlMusic music;
    music.open();
    int loaded = 0;
    for (auto _ : state) {
        loaded = 0;
        for (const QString& f : files)
            if (const int piece = music.load(f)) {
                ++loaded;
                music.unload(piece);
            }
    }
    state.counters["pieces"] = loaded;
    state.SetItemsProcessed(state.iterations() * std::max(1, loaded));
}

const bool registered = [] {
    for (const Hostile& h : kWaves)
        benchmark::RegisterBenchmark((std::string("Sounds_Hostile/") + h.name).c_str(), Sounds_Hostile, &h)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const Hostile& h : kPieces)
        benchmark::RegisterBenchmark((std::string("Music_Hostile/") + h.name).c_str(), Music_Hostile, &h)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Sounds_Sample", Sounds_Sample)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Music_Sample", Music_Sample)->Unit(benchmark::kMillisecond);
    return true;
}();
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_world);
}

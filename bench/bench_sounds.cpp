#include "BenchMain.h"
// The real sound and music output (on the dummy driver unless SDL_AUDIODRIVER says
// otherwise) with the worst files of each kind, and with the sample content.
//
//   Sounds_Hostile/<file>   one play of a wave: window_ms, the time the window thread
//                           spends in the call (the goodbye sound, played
//                           synchronously, a few seconds at most), and held_ms, the
//                           longest it was kept from its events meanwhile (target: at
//                           most 100 ms);
//                           ready_ms, until it sounds or is refused; peak_MB, memory
//                           at the peak above what the program held before;
//                           decoder_peak_MB, the same for the decoder process (-1 when
//                           it was ended on the way: decoder_ended); held_MB, what the
//                           program holds more once it sounds, in its allocations and in
//                           decoded results it maps (target: what the device plays, at
//                           most 64 MB); sounds: whether it played
//   Sounds_Largest/<source> the largest sound there may be (64 MB for the device) from
//                           a source, decoded once: decoder_cpu_ms, the decoder's
//                           processor time on it, against bound_ms, its bound (target: a
//                           small share of it, under full load too); wall_ms; MB, what
//                           the device got (0: it stayed silent); decoder_peak_MB and
//                           decoder_data_MB as below
//   Sounds_Decoded/<file>   a wave decoded once in the decoder process: wall_ms, until
//                           the program has its samples; decoder_cpu_ms;
//                           decoder_peak_MB, the decoder's resident memory at its peak
//                           above what it held before (the pages of the file it reads
//                           and of the samples it writes for the program count too);
//                           decoder_data_MB, what the decoder's memory bound counts of
//                           it afterwards (its heap keeps its top: about its peak); MB,
//                           what the device got
//   Sounds_Names/<file>     one wave under many names, each played until it sounds:
//                           held_MB, what the program holds more after the last, in its
//                           allocations and in decoded results it maps (target: at most
//                           32 MB and the one playing); rss_MB, what the program holds
//                           more than before; ms a name
//   Music_Hostile/<file>    a piece loaded and played on repeat for two seconds, asked
//                           whether it plays and given a volume every 10 ms, then
//                           stopped: slowest_call_ms, the longest any of those calls held
//                           the window thread (target: at most 100 ms); load_ms, the
//                           window thread's part of the load; peak_MB; loaded: whether it
//                           was let through
//   Sounds_Sample           every wave of the sample content played, until it sounds,
//                           with nothing kept: ms a sound (target: no slower than before)
//   Music_Sample            every piece of the sample content loaded and played until it
//                           sounds, one after the other: ms a piece; held_ms, the
//                           longest the window thread was kept from its events meanwhile
//   Music_GameStart         a game's music started as a game window starts it (a new
//                           player, its first piece, played on repeat): held_ms, the
//                           longest the window thread was kept from its events (target:
//                           under 50 ms, under full load too), until it sounds
//                           (sounds_ms)
#include "HoldWatch.h"
#include "HostileSounds.h"
#include "LoadWatch.h"
#include "MidiFiles.h"
#include "PeakMemory.h"
#include "SampleTree.h"
#include "TestProgram.h"

#include "frame/services/Midi.h"
#include "platform/DecodeProtocol.h"
#include "platform/Platform.h"
#include "platform/real/SdlAudio.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Hostile {
    const char* name;
    QByteArray (*make)();
    int flags;
};

const Hostile kWaves[] = {
    {"two format chunks", HostileSounds::twoFormatChunks, Sound::Async},
    {"a word larger than any sound", [] { return HostileSounds::wave(1000, 8, 1, 400 * 1024); },
     Sound::Async},
    // The largest file still decoded while the window thread waits: 46 MB for the device.
    {"four minutes at 2 kHz in 512 KB", [] { return HostileSounds::wave(2000, 8, 1, 512 * 1024 - 44); },
     Sound::Async},
    {"a megabyte at 8 kHz", HostileSounds::largePeak, Sound::Async},
    {"24-bit 8 channels in blocks of a byte, 1 MB", [] { return HostileSounds::byteAligned(1024 * 1024); },
     Sound::Async},
    {"24-bit 8 channels in blocks of a byte, 15 MB",
     [] { return HostileSounds::byteAligned(15 * 1024 * 1024); }, Sound::Async},
    {"8 channels at 384 kHz, 15 MB", [] { return HostileSounds::studioVoice(15 * 1024 * 1024); },
     Sound::Async},
    {"Microsoft ADPCM the library refuses", [] { return HostileSounds::msAdpcm(1000); }, Sound::Async},
    {"IMA ADPCM the library refuses", [] { return HostileSounds::imaAdpcm(2000); }, Sound::Async},
    {"a minute of goodbye", [] { return HostileSounds::longWave(60); }, Sound::Sync},
};

// The largest sounds there may be: from speech this long that the device makes 64 MB of
// (or this share of it): 209 MB of file at 96 kHz, 24-bit stereo, read a part at a time.
// Half of the largest sounds.
struct Largest {
    const char* name;
    quint32 rate;
    int bits;
    int channels;
    int percent;
};
const Largest kLargest[] = {
    {"8 kHz, 8-bit mono", 8000, 8, 1, 100},
    {"96 kHz, 24-bit stereo", 96000, 24, 2, 100},
    {"96 kHz, 24-bit stereo, half", 96000, 24, 2, 50},
};

// Waves decoded once: a long one of a high rate, read a part at a time where it lies, and
// the words the boards speak.
struct Decoded {
    const char* name;
    QByteArray (*make)();
};
const Decoded kDecoded[] = {
    {"210 s at 96 kHz, 24-bit stereo (121 MB)",
     [] { return HostileSounds::speech(96000, 24, 2, 96000 * 6 * 210); }},
    {"a word: 1 s at 22.05 kHz, 16-bit mono", [] { return HostileSounds::speech(22050, 16, 1, 44100); }},
    {"a word in Microsoft ADPCM", [] { return HostileSounds::msAdpcm(); }},
};

// One wave under many names.
struct Names {
    const char* name;
    QByteArray (*make)();
    int names;
};
const Names kNames[] = {
    {"8 channels at 384 kHz, 15 MB, 30 names", [] { return HostileSounds::studioVoice(15 * 1024 * 1024); },
     30},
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

// The waves' decoder process, started (with a word decoded) so that its memory can be
// watched.
pid_t readyDecoder() {
    const QString word = g_world->write(QStringLiteral("Geluiden/Woord.wav"),
                                        [] { return HostileSounds::wave(22050, 16, 1, 4410); });
    const quint64 request =
        Platform::decoder().wave(word, SdlAudioDevice::instance().waveFormat(), nullptr, {});
    Platform::decoder().waitForWave(request, 10000);
    return LoadWatch::decoder("sounds");
}

QString procFile(pid_t pid, const char* name) {
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name));
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

bool deviceReady(benchmark::State& state) {
    if (SdlAudioDevice::instance().ready()) return true;
    state.SkipWithError("no audio device");
    return false;
}

// What the program holds: its allocations (where a sound decoded into the decoder's
// arena is copied) and the decoded results it maps.
double heldMb() {
    return double(heapKb()) / 1024 + double(decodedBytes()) / (1024 * 1024);
}

void Sounds_Hostile(benchmark::State& state, const Hostile* h) {
    if (!deviceReady(state)) return;
    const QString path = g_world->write(QStringLiteral("Geluiden/Zwaar.wav"), h->make);
    double window = 0, ready = 0, held = 0;
    long peakKb = 0, decoderPeakKb = 0;
    double heldMemory = 0;
    bool sounds = false, ended = false;
    for (auto _ : state) {
        const pid_t decoder = readyDecoder();
        const std::string decoderStatus = procFile(decoder, "status").toStdString();
        std::ofstream(procFile(decoder, "clear_refs").toStdString()) << "5";
        const long decoderBefore = statusKb("VmRSS", decoderStatus);
        SdlSound sound;
        resetPeak();
        const long before = statusKb("VmRSS");
        const double heldBefore = heldMb();
        QElapsedTimer clock;
        clock.start();
        HoldWatch watch;
        const bool started = sound.play(path, h->flags);
        window = msSince(clock);
        held = std::max(held, watch.stop());
        // Until the mixer has it, or the decoder gave up on it.
        while (started && sound.isPlaying() && Mix_Playing(0) == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ready = msSince(clock);
        sounds = started && sound.isPlaying();
        heldMemory = heldMb() - heldBefore;
        peakKb = std::max(peakKb, statusKb("VmHWM") - before);
        ended = LoadWatch::decoder("sounds") != decoder;
        decoderPeakKb =
            ended ? -1024 : std::max(decoderPeakKb, statusKb("VmHWM", decoderStatus) - decoderBefore);
        sound.stop();
    }
    state.counters["window_ms"] = window;
    state.counters["held_ms"] = held;
    state.counters["ready_ms"] = ready;
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["decoder_peak_MB"] = double(decoderPeakKb) / 1024;
    state.counters["decoder_ended"] = ended ? 1 : 0;
    state.counters["held_MB"] = heldMemory;
    state.counters["sounds"] = sounds ? 1 : 0;
}

// The wave at `path` decoded once by a decoder process that has decoded a word before,
// measured as it goes.
void decodeOnce(benchmark::State& state, const QString& path) {
    const DecoderProcess::WaveFormat format = SdlAudioDevice::instance().waveFormat();
    double cpu = 0, wall = 0, mb = 0;
    long decoderPeakKb = 0, decoderDataKb = 0;
    for (auto _ : state) {
        const pid_t decoder = readyDecoder();
        const std::string decoderStatus = procFile(decoder, "status").toStdString();
        std::ofstream(procFile(decoder, "clear_refs").toStdString()) << "5";
        const long decoderBefore = statusKb("VmRSS", decoderStatus);
        const long dataBefore = statusKb("VmData", decoderStatus);
        const double cpuBefore = LoadWatch::processCpuMs(decoder);
        QElapsedTimer clock;
        clock.start();
        const quint64 request = Platform::decoder().wave(path, format, nullptr, {});
        const std::optional<std::shared_ptr<const DecoderProcess::Samples>> waited =
            Platform::decoder().waitForWave(request, 600000);
        wall = msSince(clock);
        const bool ended = LoadWatch::decoder("sounds") != decoder;
        cpu = ended ? -1 : LoadWatch::processCpuMs(decoder) - cpuBefore;
        decoderPeakKb = ended ? -1024 : statusKb("VmHWM", decoderStatus) - decoderBefore;
        decoderDataKb = ended ? -1024 : statusKb("VmData", decoderStatus) - dataBefore;
        mb = waited && *waited ? double((*waited)->size()) / (1024 * 1024) : 0;
    }
    state.counters["decoder_cpu_ms"] = cpu;
    state.counters["bound_ms"] = double(DecoderProcess::soundBounds().cpuMs);
    state.counters["wall_ms"] = wall;
    state.counters["MB"] = mb;
    state.counters["decoder_peak_MB"] = double(decoderPeakKb) / 1024;
    state.counters["decoder_data_MB"] = double(decoderDataKb) / 1024;
}

void Sounds_Largest(benchmark::State& state, const Largest* l) {
    if (!deviceReady(state)) return;
    const DecoderProcess::WaveFormat format = SdlAudioDevice::instance().waveFormat();
    const qint64 deviceFrames =
        qint64(DecodeProtocol::kMostWaveBytes) / (format.channels * format.bytesPerSample);
    const qint64 frames = ((deviceFrames + 1) * l->rate - 1) / format.frequency * l->percent / 100;
    const QString name = QStringLiteral("Geluiden/Grootst.wav");
    g_world->t.writeFile(name, HostileSounds::speech(l->rate, l->bits, l->channels,
                                                     int(frames * l->channels * (l->bits / 8))));
    decodeOnce(state, g_world->t.path(name));
}

void Sounds_Decoded(benchmark::State& state, const Decoded* d) {
    if (!deviceReady(state)) return;
    decodeOnce(state, g_world->write(QStringLiteral("Geluiden/Gewoon.wav"), d->make));
}

void Sounds_Names(benchmark::State& state, const Names* n) {
    if (!deviceReady(state)) return;
    const QString first = g_world->write(QStringLiteral("Geluiden/Naam 0.wav"), n->make);
    QStringList paths{first};
    for (int k = 1; k < n->names; ++k) {
        const QString path = g_world->t.path(QStringLiteral("Geluiden/Naam %1.wav").arg(k));
        QFile::remove(path);
        // The same bytes under another name, without another copy on disk where the file
        // system links.
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData()) != 0)
            QFile::copy(first, path);
        paths << path;
    }
    double held = 0, rss = 0, each = 0;
    for (auto _ : state) {
        SdlSound sound;
        const long before = statusKb("VmRSS");
        const double heldBefore = heldMb();
        QElapsedTimer clock;
        clock.start();
        for (const QString& path : std::as_const(paths)) {
            const bool started = sound.play(path, Sound::Async);
            while (started && sound.isPlaying() && Mix_Playing(0) == 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        each = msSince(clock) / double(paths.size());
        held = heldMb() - heldBefore;
        rss = double(statusKb("VmRSS") - before) / 1024;
        sound.stop();
    }
    state.counters["held_MB"] = held;
    state.counters["rss_MB"] = rss;
    state.counters["ms_a_name"] = each;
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

// Lets events run until the music sounds (or a generous while has passed).
bool untilMusicSounds() {
    return runEventsUntil([] { return Mix_PlayingMusic() != 0; }, 60000);
}

void Music_Sample(benchmark::State& state) {
    if (!deviceReady(state)) return;
    const QStringList files = sampleFiles(QStringLiteral("*.mid"));
    SdlMusic music;
    music.open();
    int loaded = 0;
    double held = 0;
    for (auto _ : state) {
        loaded = 0;
        HoldWatch watch;
        for (const QString& f : files)
            if (const int piece = music.load(f)) {
                music.play(piece, false);
                if (untilMusicSounds()) ++loaded;
                music.unload(piece);
            }
        held = std::max(held, watch.stop());
    }
    state.counters["pieces"] = loaded;
    state.counters["held_ms"] = held;
    state.SetItemsProcessed(state.iterations() * std::max(1, loaded));
}

void Music_GameStart(benchmark::State& state) {
    if (!deviceReady(state) || SdlMusic::soundFont().isEmpty()) return;
    Midi::reset();
    Platform::setMusic(std::make_unique<SdlMusic>());
    double held = 0, sounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Midi::reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        HoldWatch watch;
        Midi::StartGameMusic(QStringLiteral("Growpain.mid"));
        Midi::HuidigMuziekStuk()->setLooping(true);
        Midi::HuidigMuziekStuk()->PlayMusic();
        sounds = untilMusicSounds() ? msSince(clock) : -1;
        held = std::max(held, watch.stop());
    }
    Midi::reset();
    auto fake = std::make_unique<FakeMusic>();
    g_world->t.fakes.music = fake.get();
    Platform::setMusic(std::move(fake));
    state.counters["held_ms"] = held;
    state.counters["sounds_ms"] = sounds;
}

const bool registered = [] {
    for (const Hostile& h : kWaves)
        benchmark::RegisterBenchmark((std::string("Sounds_Hostile/") + h.name).c_str(), Sounds_Hostile, &h)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const Largest& l : kLargest)
        benchmark::RegisterBenchmark((std::string("Sounds_Largest/") + l.name).c_str(), Sounds_Largest, &l)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const Decoded& d : kDecoded)
        benchmark::RegisterBenchmark((std::string("Sounds_Decoded/") + d.name).c_str(), Sounds_Decoded, &d)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const Names& n : kNames)
        benchmark::RegisterBenchmark((std::string("Sounds_Names/") + n.name).c_str(), Sounds_Names, &n)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const Hostile& h : kPieces)
        benchmark::RegisterBenchmark((std::string("Music_Hostile/") + h.name).c_str(), Music_Hostile, &h)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Sounds_Sample", Sounds_Sample)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Music_Sample", Music_Sample)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Music_GameStart", Music_GameStart)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(8);
    return true;
}();
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_world);
}

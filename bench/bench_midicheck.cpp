#include "BenchMain.h"
// The walk of a music piece before the synthesizer gets it (MidiCheck::playable), on the
// window thread when a game loads its piece:
//
//   MidiCheck_Sample/<piece>    the sample tool's pieces (target: well under a
//                               millisecond each)
//   MidiCheck_Worst/<file>      files of 4 MB, the most the music player reads, made
//                               to be as slow to walk as can be (target: at most 100 ms
//                               each); refused: 1 when the walk refuses the file
#include "MidiFiles.h"
#include "SampleTree.h"
#include "TestProgram.h"

#include "platform/MidiCheck.h"
#include "platform/Platform.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <string>

using namespace MidiFiles;

namespace {
constexpr int kFileBytes = 4 * 1024 * 1024;

// As many events as a piece may hold, in as many tracks as the synthesizer reads (the
// most work for the walk that plays them together), each track opened by a system
// exclusive message that fills the file up to 4 MB.
QByteArray mostEvents() {
    constexpr int kTracks = 127;
    const int perTrack = int(MidiCheck::kMaxEvents / kTracks) - 3;
    const int filler = (kFileBytes - 14 - kTracks * (8 + 8 + 4 + perTrack * 3)) / kTracks;
    QList<QByteArray> tracks;
    for (int t = 0; t < kTracks; ++t) {
        QByteArray events =
            midiEvent(0, "\xF0" + varLen(quint32(filler)) + QByteArray(filler - 1, '\x10') + "\xF7");
        events += noteOn(0, t % 16, t / 16);
        for (int i = 1; i < perTrack; ++i)
            events += bytes({0x60, t / 16, i % 2 ? 0 : 100});
        tracks.append(events + endOfTrack(0x60));
    }
    return file(tracks);
}

// Chunks of other kinds, eight bytes each, before the one track: each is left out.
QByteArray otherChunks() {
    QByteArray out = header(0, 1, 96);
    const QByteArray empty = chunk("XFIH", {});
    const QByteArray track = chunk("MTrk", melody());
    while (out.size() + empty.size() + track.size() <= kFileBytes)
        out += empty;
    return out + track;
}

// Meta events of text, as long as the reader takes them, filling one track.
QByteArray longTexts() {
    QByteArray t;
    const QByteArray text = meta(0, 0x01, QByteArray(60000, 'a'));
    while (t.size() + text.size() < kFileBytes - 100)
        t += text;
    return file({t + noteOn(0, 0, 60) + noteOff(96, 0, 60) + endOfTrack()});
}

struct Piece {
    std::string name;
    QByteArray bytes;
};

void walk(benchmark::State& state, const Piece* piece) {
    MidiCheck::Walk w;
    for (auto _ : state) {
        w = MidiCheck::walk(piece->bytes);
        benchmark::DoNotOptimize(w.midi.constData());
    }
    state.counters["KB"] = double(piece->bytes.size()) / 1024;
    state.counters["events"] = double(w.events);
    state.counters["refused"] = w.refusal == MidiCheck::Refusal::None ? 0 : 1;
}

// The pieces, made once, each a benchmark.
struct Pieces {
    QList<Piece> sample;
    QList<Piece> worst;

    Pieces() {
        TestProgram t;
        const QStringList problems = SampleTree(t.folder(), false).write();
        if (!problems.isEmpty()) qWarning("sample tree: %s", qPrintable(problems.join(QStringLiteral("; "))));
        const QString folder = QStringLiteral("\\Geluiden\\MIDI\\");
        for (const QString& name : Platform::content().list(folder, QStringLiteral("*.mid"))) {
            QFile f(Platform::content().resolve(folder + name));
            if (f.open(QIODevice::ReadOnly)) sample.append({name.toStdString(), f.readAll()});
        }
        const QByteArray most = mostEvents();
        worst = {{"simultaneous_notes", simultaneousNotes(kFileBytes)},
                 {"tempo_1_every_event_a_tick", fastTempo(kFileBytes / 3 - 20)},
                 {"most_events_127_tracks", most},
                 {"most_events_127_tracks_in_RMID", rmid(most)},
                 {"other_chunks", otherChunks()},
                 {"long_texts", longTexts()}};
        for (const Piece& p : std::as_const(sample))
            benchmark::RegisterBenchmark(("MidiCheck_Sample/" + p.name).c_str(), walk, &p)
                ->Unit(benchmark::kMicrosecond);
        for (const Piece& p : std::as_const(worst))
            benchmark::RegisterBenchmark(("MidiCheck_Worst/" + p.name).c_str(), walk, &p)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
    }
};

Pieces* g_pieces = nullptr;
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_pieces);
}

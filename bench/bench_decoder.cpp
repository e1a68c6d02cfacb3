#include "BenchMain.h"
// The decoder process ended and started again, as when file after file crashes it: the
// tests' stand-in decoder (tests/platform/decoder_standin.cpp, named by
// OVANTA_DECODER_STANDIN) crashes on a file made for it, and the next picture starts
// another that decodes it.
//
//   Decoder_KilledInARow   OVANTA_BENCH_KILLS times (1,000 unless set) a crash and a new
//                          decoder: the time of one (a crash noticed, the decoder ended,
//                          another started and a small picture decoded); fds_before and
//                          fds_after, the descriptors the program held with one decoder
//                          running before and after them all; children_before and
//                          children_after, its child processes then, and zombies_after,
//                          those of them that ended unreaped (target: the same before and
//                          after, no zombie)
//   Decoder_OrdinaryBesideCostly/N
//                          N copies of a photo that keeps a decoder at work for its whole
//                          processor bound (every block refined again and again), each asked
//                          at the four sizes the screens ask it at, then a board's six word
//                          pictures: ordinary_ms, how long until all six came (one decoder
//                          started for them included); costly_came, how many of the costly
//                          asks had come by then (target: none, the board as quick beside
//                          six or twelve costly files as beside none)
#include "HostilePictures.h"
#include "LoadWatch.h"
#include "Processes.h"

#include "platform/real/DecoderProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct World {
    QTemporaryDir dir;
    QString picture = dir.filePath(QStringLiteral("ordinary.bmp"));
    QString crash = dir.filePath(QStringLiteral("crash.bin"));
    World() {
        QImage img(3, 2, QImage::Format_RGB32);
        img.fill(qRgb(90, 140, 40));
        img.save(picture, "BMP");
        QFile f(crash);
        if (f.open(QIODevice::WriteOnly)) f.write("STANDIN:crash\n");
    }
};
World* g_world = nullptr;

int kills() {
    return qEnvironmentVariableIsSet("OVANTA_BENCH_KILLS")
               ? qEnvironmentVariableIntValue("OVANTA_BENCH_KILLS")
               : 1000;
}

// The picture a file gives, waited for until it comes.
QImage picture(DecoderProcess& decoder, const QString& path) {
    const auto got = LoadWatch::decodedPicture(decoder, {path, QSize(), Qt::white, false});
    return got.result ? got.result->image : QImage();
}

// The crash file again with another time of change: a file changed since it crashed a
// decoder is tried again.
bool changed(const QString& path, long second) {
    const timespec times[2] = {{second, 0}, {second, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

void Decoder_KilledInARow(benchmark::State& state) {
    const QString standIn = qEnvironmentVariable("OVANTA_DECODER_STANDIN");
    if (!QFile::exists(standIn)) {
        state.SkipWithError("OVANTA_DECODER_STANDIN names no stand-in decoder");
        return;
    }
    World& w = *g_world;
    DecoderProcess decoder(standIn);
    if (picture(decoder, w.picture).isNull()) {
        state.SkipWithError("the stand-in decoder decodes nothing");
        return;
    }
    const int fdsBefore = Processes::openDescriptors();
    const qsizetype childrenBefore = Processes::children().size();
    long second = 1;
    bool decoded = true;
    for (auto _ : state) {
        changed(w.crash, ++second);
        decoded = picture(decoder, w.crash).isNull() && !picture(decoder, w.picture).isNull() && decoded;
    }
    const QList<Processes::Child> after = Processes::children();
    state.counters["fds_before"] = fdsBefore;
    state.counters["fds_after"] = Processes::openDescriptors();
    state.counters["children_before"] = double(childrenBefore);
    state.counters["children_after"] = double(after.size());
    state.counters["zombies_after"] = double(std::count_if(
        after.cbegin(), after.cend(), [](const Processes::Child& c) { return c.state == 'Z'; }));
    if (!decoded) state.SkipWithError("a crash file gave a picture, or the next picture none");
}
BENCHMARK(Decoder_KilledInARow)->Unit(benchmark::kMillisecond)->Iterations(kills());

void Decoder_OrdinaryBesideCostly(benchmark::State& state) {
    const int costlyFiles = int(state.range(0));
    World& w = *g_world;
    static const QByteArray costly = HostilePictures::progressiveRefinements(QSize(4096, 4096), 20000);
    QStringList board;
    for (int k = 0; k < 6; ++k) {
        QImage img(40 + k, 30, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(k * 60, 200, 200));
        board << w.dir.filePath(QStringLiteral("word-%1.png").arg(k));
        img.save(board.last(), "PNG");
    }
    QStringList costlyPaths;
    for (int f = 0; f < costlyFiles; ++f) {
        costlyPaths << w.dir.filePath(QStringLiteral("costly-%1.jpg").arg(f));
        QFile out(costlyPaths.last());
        if (!out.open(QIODevice::WriteOnly) || out.write(costly) != costly.size()) {
            state.SkipWithError("no costly file");
            return;
        }
    }
    double costlyCame = 0;
    for (auto _ : state) {
        // A decoder of its own each time: the costly files are known as slow to none.
        DecoderProcess decoder;
        if (picture(decoder, w.picture).isNull()) {
            state.SkipWithError("the decoder decodes nothing");
            return;
        }
        QObject context;
        int came = 0, costlyDone = 0;
        for (const QString& path : std::as_const(costlyPaths))
            for (const QSize& box : {QSize(160, 160), QSize(), QSize(100, 100), QSize(122, 122)})
                if (decoder.picture({path, box, Qt::white, !box.isEmpty()}, &context,
                                    [&costlyDone](const DecoderProcess::Picture&) { ++costlyDone; }))
                    ++costlyDone;
        QElapsedTimer clock;
        clock.start();
        for (const QString& path : std::as_const(board))
            if (decoder.picture({path, QSize(), Qt::white, false}, &context,
                                [&came](const DecoderProcess::Picture&) { ++came; }))
                ++came;
        while (came < board.size() && clock.elapsed() < 120'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["ordinary_ms"] = double(clock.nsecsElapsed()) / 1e6;
        costlyCame = costlyDone;
    }
    state.counters["costly_came"] = costlyCame;
}
BENCHMARK(Decoder_OrdinaryBesideCostly)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->Arg(6)
    ->Arg(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_world);
}

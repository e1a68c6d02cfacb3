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
//   Decoder_OrdinaryBesideCostly/N/L
//                          N copies of a photo that keeps a decoder at work for its whole
//                          processor bound (every block refined again and again), each asked
//                          at the four sizes the screens ask it at, then a board's six word
//                          pictures: ordinary_ms, how long until all six came (one decoder
//                          started for them included); costly_came, how many of the costly
//                          asks had come by then (target: none, the board as quick beside
//                          six or twelve costly files as beside none). With L = 1 the word
//                          pictures are larger files than the costly ones (their size gives
//                          them no turn before them: every costly one is found out by its
//                          work first)
//   Decoder_BoardsWhileKilled
//                          boards opened one after another (six new word pictures each,
//                          the next 0.4 s after the last came), while every picture decoder
//                          is killed from outside every 3 s: board_ms_max and
//                          board_ms_median, from the board's asks until all six came
//                          (target: every board within 1 s); kills, the rounds of kills

#include "HostilePictures.h"
#include "LoadWatch.h"
#include "Processes.h"

#include "platform/real/DecoderProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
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
        // Bytes after the picture's end, which its readers pass over.
        QFile padded(board.last());
        if (state.range(1) == 1 && padded.open(QIODevice::Append))
            padded.write(QByteArray(int(costly.size()) + 1, '\0'));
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
    ->ArgsProduct({{0, 2, 4, 6, 12}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Kills every picture decoder this process runs, as a task manager or the system would.
int killPictureDecoders() {
    int killed = 0;
    for (const pid_t pid : LoadWatch::decoders("pictures"))
        if (::kill(pid, SIGKILL) == 0) ++killed;
    return killed;
}

void Decoder_BoardsWhileKilled(benchmark::State& state) {
    World& w = *g_world;
    DecoderProcess decoder;
    if (picture(decoder, w.picture).isNull()) {
        state.SkipWithError("the decoder decodes nothing");
        return;
    }
    QObject context;
    QElapsedTimer sinceKill;
    sinceKill.start();
    int kills = 0, boardNumber = 0;
    // Events handled for `ms`, or until `until` holds; the decoders killed on time meanwhile.
    const auto run = [&](qint64 ms, const std::function<bool()>& until) {
        QElapsedTimer clock;
        clock.start();
        while (!until() && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (sinceKill.elapsed() >= 3000) {
                if (killPictureDecoders() > 0) ++kills;
                sinceKill.restart();
            }
        }
    };
    std::vector<double> boards;
    for (auto _ : state) {
        // New files each board: nothing of them is known or kept.
        QStringList board;
        for (int k = 0; k < 6; ++k) {
            QImage img(40 + k, 30, QImage::Format_RGB32);
            img.fill(QColor::fromHsv((boardNumber * 7 + k * 60) % 360, 200, 200));
            board << w.dir.filePath(QStringLiteral("board-%1-%2.png").arg(boardNumber).arg(k));
            img.save(board.last(), "PNG");
        }
        ++boardNumber;
        QElapsedTimer clock;
        clock.start();
        int came = 0;
        for (const QString& path : std::as_const(board))
            if (decoder.picture(
                    {path, QSize(), Qt::white, false}, &context,
                    [&came](const DecoderProcess::Picture& p) { came += p.image.isNull() ? 0 : 1; }))
                ++came;
        run(120'000, [&came, &board] { return came >= board.size(); });
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        boards.push_back(came >= board.size() ? ms : 120'000.0);
        run(400, [] { return false; });
    }
    std::sort(boards.begin(), boards.end());
    state.counters["board_ms_max"] = boards.empty() ? 0 : boards.back();
    state.counters["board_ms_median"] = boards.empty() ? 0 : boards[boards.size() / 2];
    state.counters["kills"] = kills;
}

} // namespace

int main(int argc, char** argv) {
    // A brief run opens a few boards, through one round of kills.
    benchmark::RegisterBenchmark("Decoder_BoardsWhileKilled", Decoder_BoardsWhileKilled)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(LoadWatch::briefRun(argc, argv) ? 10 : 40);
    return runBenchmarks(argc, argv, g_world);
}

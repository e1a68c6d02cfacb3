#include "BenchMain.h"
// The picture loader on a symbol chapter of 15 WMF pictures, as DragIt and AimIt
// show them (150 x 150 pixels on a white ground):
//
//   Pictures_Wmf15_FirstLoad    reading and drawing the 15 metafiles, nothing kept
//                               (target: median at most 40 ms)
//   Pictures_Wmf15_SecondLoad   the same 15 again, as a rebuild of the board asks
//                               them (target: median at most 5 ms)
#include "Drawing.h"
#include "TestProgram.h"

#include "frame/toolkit/Pictures.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kPictures = 15;
const QSize kSize(150, 150);

// A program folder with one symbol chapter of 15 metafiles, drawn by the sample tool.
struct Chapter {
    TestProgram t;
    QStringList names;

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
    }

    int loadAll() const {
        int drawn = 0;
        for (const QString& n : names)
            drawn += Pictures::image(n, kSize, Qt::white).isNull() ? 0 : 1;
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
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_chapter);
}

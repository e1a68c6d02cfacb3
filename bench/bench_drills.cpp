#include "BenchMain.h"
#include "CpuShare.h"
// The formula drills, on the real clock, with 1,000 pupils in the database.
//
//   Drills_LoadThreeWindows   creating Form_Fma, Form_UIR and Form_PUI, as the home
//                             screen's load does (first_ms: the first three of the run)
//   Drills_Open/tag           opening a drill: its activation, up to the new letter
//   Drills_Drop/tag           a drop to the judged result: sound, counts, labels, bar
//                             picture (F = m x a lets waiting events run once)
//   Drills_LastDrop           the last drop of a faultless game to the stored row (the
//                             pupil is the last of 1,000), the result box and the reset
//   Drills_StoreTime          of that, the time written into the pupil's row alone
//   Drills_RestAndShuffle     a rest with its shuffle, against 2.44 s plus the paced
//                             slides (1 ms a pixel): the whole and what the rest and
//                             the slides each took longer than that
//   Drills_Cpu/state          the processor while a drill waits in practice (0), waits
//                             for "Start Game" blinking (1), or runs a game with its
//                             1-ms stopwatch (2): counter cpu_percent. Runs
//                             OVANTA_BENCH_SECONDS seconds (default 1; 10 under Xvfb).
#include "LoadWatch.h"
#include "TestProgram.h"

#include "drills/DrillState.h"
#include "drills/Form_Drill.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/data/Leerlingen.h"
#include "frame/services/Stopwatch.h"
#include "frame/state/Settings.h"
#include "platform/real/QtClock.h"
#include "platform/real/VbRandom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kPupils = 1000;

// A program folder with the drills' pictures and voices, 1,000 pupils and the three
// windows, made once.
struct School {
    TestProgram t;

    School() {
        Platform::setClock(std::make_unique<QtClock>());
        Platform::setRandom(std::make_unique<VbRandom>());
        t.createDatabase();
        QList<Schema::Pupil> pupils;
        for (int i = 0; i < kPupils; ++i)
            pupils << Schema::Pupil{QStringLiteral("%1%2").arg(1 + i % 4).arg(QChar(u'A' + i % 3)),
                                    QStringLiteral("Leerling %1").arg(i, 4, 10, QLatin1Char('0')),
                                    QStringLiteral("wachtwoord"),
                                    {}};
        t.addPupils(pupils);
        Settings& s = Settings::get();
        s.HuidigeKlas = pupils.last().klas;
        s.HuidigeLeerling = pupils.last().naam;
        const QStringList voices = ContentTree::defaultVoiceNames();
        for (int i = 1; i <= 8; ++i)
            s.StemNamen[std::size_t(i)] = voices[i - 1];
        s.StemIndex = ContentTree::kDefaultVoiceIndex;
        s.GeluidAan = true;

        t.writePicture(QStringLiteral("\\Afbeeldingen\\Timer G&E.JPG"), QSize(200, 25), Qt::green);
        t.writePicture(QStringLiteral("\\Afbeeldingen\\Timer G&E Fout.JPG"), QSize(200, 25), Qt::red);
        for (const DrillDesign::Drill* d : DrillDesign::all())
            for (int row = 1; row <= 3; ++row) {
                t.writePicture(d->letterIcon(row), QSize(48, 48));
                t.writePicture(d->litIcon(row), QSize(48, 48), Qt::green);
                t.writePicture(d->cartoon(row), QSize(204, 204), Qt::yellow);
                t.writeWav(ContentTree::drillAnswerVoice(d->content(), QStringLiteral("Narrator"), row));
                t.writeWav(ContentTree::drillLetterVoice(d->content(), QStringLiteral("Narrator"), row));
            }
        registerDrillForms();
        for (int tag = 1; tag <= 3; ++tag)
            for (int row = 1; row <= 3; ++row) {
                s.KleurGrootheid[std::size_t(tag)][std::size_t(row)] = DrillDesign::kNameDesign;
                s.KleurEenheid[std::size_t(tag)][std::size_t(row)] = DrillDesign::kUnitDesign;
            }
        // The three windows exist before a pupil opens one, as the home screen's load
        // leaves them; the stopwatch looks through all three.
        for (int tag = 1; tag <= 3; ++tag)
            drill(tag);
    }

    static Form_Drill* drill(int tag) {
        return qobject_cast<Form_Drill*>(Forms::touch(DrillDesign::drill(tag).formName));
    }
    static int rightRow(Form_Drill* d) { return d->design().rowOf(d->LinkItem()); }
    // Lets the window's events run for a while on the real clock.
    static void runEvents(qint64 ms) {
        const qint64 end = Platform::clock().nowMs() + ms;
        while (Platform::clock().nowMs() < end)
            Platform::clock().waitForEvents(end);
    }
};

School* g_school = nullptr;

void Drills_LoadThreeWindows(benchmark::State& state) {
    static double first = -1; // the first windows of the run: fonts and pictures not yet met
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<Form_Drill> made[3];
        for (int tag = 1; tag <= 3; ++tag)
            made[tag - 1] = std::make_unique<Form_Drill>(DrillDesign::drill(tag));
        if (first < 0) first = double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        for (auto& m : made)
            m.reset();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first;
}
BENCHMARK(Drills_LoadThreeWindows)->Unit(benchmark::kMillisecond);

void Drills_Open(benchmark::State& state) {
    Form_Drill* d = School::drill(int(state.range(0)));
    for (auto _ : state) {
        d->Show();
        state.PauseTiming();
        d->CMD_Hoofdmenu->click();
        // Each opening in a turn of the window thread's events of its own.
        LoadWatch::nextTurn();
        state.ResumeTiming();
    }
}
BENCHMARK(Drills_Open)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void Drills_Drop(benchmark::State& state) {
    Form_Drill* d = School::drill(int(state.range(0)));
    d->Show();
    for (auto _ : state) {
        d->LabelGrootheid_DragDrop(School::rightRow(d));
        state.PauseTiming();
        // Keep to the drop alone: no rest runs between the drops measured.
        d->Timer_Rust->setEnabled(false);
        state.ResumeTiming();
    }
    d->CMD_Hoofdmenu->click();
}
BENCHMARK(Drills_Drop)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void Drills_LastDrop(benchmark::State& state) {
    Form_Drill* d = School::drill(2);
    d->Show();
    for (auto _ : state) {
        state.PauseTiming();
        d->Option_Game[3]->click();
        d->CMD_Start->click();
        DrillState::get().scores = Scores{24, 0, 24};
        state.ResumeTiming();
        d->LabelGrootheid_DragDrop(School::rightRow(d));
    }
    d->CMD_Hoofdmenu->click();
}
BENCHMARK(Drills_LastDrop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void Drills_StoreTime(benchmark::State& state) {
    const QString column = DrillDesign::drill(2).timeColumn();
    qint64 t = 100000;
    for (auto _ : state)
        benchmark::DoNotOptimize(Leerlingen::SchrijfTijd(column, --t, Leerlingen::TijdRegel::Overschrijf));
}
BENCHMARK(Drills_StoreTime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Notes when the rows start to move: the end of the rest, the start of the shuffle.
class FirstMove : public QObject {
public:
    qint64 at = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Move && at == 0) at = Platform::clock().nowMs();
        return false;
    }
};

void Drills_RestAndShuffle(benchmark::State& state) {
    Form_Drill* d = School::drill(1);
    d->Show();
    FirstMove moved;
    for (int r = 1; r <= 3; ++r)
        d->FrameBack[std::size_t(r)]->installEventFilter(&moved);
    const auto rest = [d] {
        d->LabelGrootheid_DragDrop(School::rightRow(d));
        while (d->Timer_Rust->Enabled() || d->shuffling())
            School::runEvents(2);
    };
    rest(); // the first rest after an opening starts from an empty bar
    double restOver = 0, slideOver = 0, total = 0, expected = 0;
    for (auto _ : state) {
        int steps = 0;
        int before[4];
        for (int r = 1; r <= 3; ++r)
            before[r] = d->FrameBack[std::size_t(r)]->y();
        moved.at = 0;
        const qint64 start = Platform::clock().nowMs();
        rest();
        const qint64 end = Platform::clock().nowMs();
        for (int r = 1; r <= 3; ++r) {
            const int dy = std::abs(d->FrameBack[std::size_t(r)]->y() - before[r]);
            if (dy) steps += dy + 1;
        }
        const qint64 shuffleStart = moved.at ? moved.at : end;
        restOver = std::max(restOver, double(shuffleStart - start) - 2440.0);
        slideOver = std::max(slideOver, double(end - shuffleStart) - steps);
        total = double(end - start);
        expected = 2440.0 + steps;
    }
    state.counters["total_ms"] = total;
    state.counters["expected_ms"] = expected;
    state.counters["rest_over_ms"] = restOver;
    state.counters["slides_over_ms"] = slideOver;
    d->CMD_Hoofdmenu->click();
}
BENCHMARK(Drills_RestAndShuffle)->Iterations(3)->Unit(benchmark::kMillisecond);

void Drills_Cpu(benchmark::State& state) {
    const qint64 seconds = qMax<qint64>(1, qEnvironmentVariableIntValue("OVANTA_BENCH_SECONDS"));
    Form_Drill* d = School::drill(3);
    d->Show();
    if (state.range(0) >= 1) d->Option_Game[2]->click();
    if (state.range(0) == 2) d->CMD_Start->click();
    double percent = 0;
    for (auto _ : state) {
        CpuMeter meter;
        runEventsFor(int(seconds * 1000));
        percent = meter.percent();
    }
    state.counters["cpu_percent"] = percent;
    state.counters["timer_ms"] = d->Label_Timer()->Caption().toDouble();
    d->CMD_Hoofdmenu->click();
}
BENCHMARK(Drills_Cpu)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_school);
}

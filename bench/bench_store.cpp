// The database operations a pupil waits for: finding the pupil's row and storing a
// result at the end of a game (target: median at most 5 ms with 1,000 pupils), and
// reading the teacher's settings row (target: at most 1 ms). The connection is opened
// once beforehand, as the program keeps it for the whole run.
//
//   BM_PlakLijstOpslaan/<n>  the teacher stores a pasted list of n new pupils into the
//                            table of 1,000 (targets: 1,000 at most 200 ms, 10,000 at
//                            most 2 s); the rows are taken out again between runs
#include "TestProgram.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"
#include "teacher/LeerlingBeheer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kPupils = 1000;

QString pupilName(int i) {
    return QStringLiteral("Leerling %1").arg(i, 4, 10, QLatin1Char('0'));
}
QString pupilClass(int i) {
    return QStringLiteral("%1%2").arg(1 + i / 250).arg(QChar('A' + (i / 25) % 10));
}

// Made on first use; dropped at the end of main, while the store still exists.
std::unique_ptr<TestProgram> g_program;

TestProgram& program() {
    std::unique_ptr<TestProgram>& t = g_program;
    if (!t) {
        t = std::make_unique<TestProgram>();
        t->createDatabase();
        QList<Schema::Pupil> pupils;
        for (int i = 0; i < kPupils; ++i)
            pupils << Schema::Pupil{pupilClass(i),
                                    pupilName(i),
                                    QStringLiteral("geheim%1").arg(i),
                                    {{QStringLiteral("Engels_02"), 40000 + i}}};
        t->addPupils(pupils);
        // Warm connection: the key derivation belongs to the start of the program.
        Database db = Database::open();
        db.Close();
    }
    return *t;
}

// One whole operation at the end of a GotIt game: open, walk to the pupil, edit, close.
// The pupil is near the end of the table, so nearly every row is looked at.
void BM_ZoekLeerlingEnSchrijfTijd(benchmark::State& state) {
    program();
    const int who = kPupils - 1 - int(state.range(0));
    Settings::get().HuidigeKlas = pupilClass(who);
    Settings::get().HuidigeLeerling = pupilName(who);
    qint64 elapsed = 50000;
    for (auto _ : state) {
        const bool written =
            Leerlingen::SchrijfTijd(QStringLiteral("Engels_02"), ++elapsed, Leerlingen::TijdRegel::Langste);
        benchmark::DoNotOptimize(written);
        if (!written) state.SkipWithError("pupil not found");
    }
}
BENCHMARK(BM_ZoekLeerlingEnSchrijfTijd)
    ->Arg(0)
    ->Arg(kPupils / 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The start-up gate's and the menu's read of the one Data row.
void BM_LeesInstellingenRij(benchmark::State& state) {
    program();
    for (auto _ : state) {
        Database db = Database::open();
        Recordset rs = db.OpenRecordset(QStringLiteral("Data"));
        QVariant w = rs.Field(QStringLiteral("wachtwoord"));
        QVariant z = rs.Field(QStringLiteral("Zoek Arduino"));
        QVariant s = rs.Field(QStringLiteral("Speelbaar"));
        benchmark::DoNotOptimize(w);
        benchmark::DoNotOptimize(z);
        benchmark::DoNotOptimize(s);
        rs.Close();
        db.Close();
    }
}
void BM_PlakLijstOpslaan(benchmark::State& state) {
    TestProgram& t = program();
    QList<QPair<QString, QString>> lijst;
    for (int i = 0; i < state.range(0); ++i)
        lijst.append(
            {QStringLiteral("P%1").arg(i % 40), QStringLiteral("Nieuw %1").arg(i, 5, 10, QLatin1Char('0'))});
    for (auto _ : state) {
        const QVector<bool> added = LeerlingBeheer::voegLijstToe(lijst, LeerlingBeheer::kSchooljaarGeplakt);
        if (!added.value(0) || !added.value(added.size() - 1)) state.SkipWithError("not stored");
        state.PauseTiming();
        t.sql(QStringLiteral("DELETE FROM leerlingen WHERE naam LIKE 'Nieuw %'"));
        state.ResumeTiming();
    }
    state.counters["rows"] = double(lijst.size());
}
BENCHMARK(BM_PlakLijstOpslaan)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_LeesInstellingenRij)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_program.reset();
    return 0;
}

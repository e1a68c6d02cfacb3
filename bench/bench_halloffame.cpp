#include "BenchMain.h"
// The hall of fame's ranking over a large school: 5,000 pupils in 40 classes.
//
//   FameScreen_RankAllClasses  the kind chosen on the screen ("Alle klassen") until both
//                              lists and the three places are filled
//   FameWalk_AllClasses        the walk of table leerlingen alone (database included)
//   FameRules_RankInMemory     the ranking rules alone, on rows already read
#include "TestProgram.h"
#include "frame/data/Store.h"
#include "frame/state/Settings.h"
#include "halloffame/FameRanking.h"
#include "halloffame/Form_HaOfFa.h"

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kPupils = 5000;
const QString kColumn = QStringLiteral("Engels_02");

struct Row {
    QVariant klas, naam, value;
};

// One program folder with the large database and the window, made once for every run.
struct School {
    TestProgram t;
    Form_HaOfFa* fame = nullptr;
    QVector<Row> rows;

    School() {
        t.createDatabase();
        QRandomGenerator rnd(42);
        QList<Schema::Pupil> pupils;
        for (int i = 0; i < kPupils; ++i) {
            const QString klas = QStringLiteral("%1%2").arg(1 + i % 6).arg(QChar(u'A' + (i / 6) % 7));
            const QString naam = QStringLiteral("Leerling %1").arg(i, 4, 10, QLatin1Char('0'));
            // About one pupil in five has not played the chapter.
            const QVariant ms =
                rnd.bounded(5) == 0 ? QVariant() : QVariant(qint64(rnd.bounded(20000, 400000)));
            pupils << Schema::Pupil{klas, naam, QStringLiteral("wachtwoord"), {{kColumn, ms}}};
            rows << Row{klas, naam, ms};
        }
        t.addPupils(pupils);
        Settings::get().GeluidAan = true;
        registerHallOfFameForms();
        fame = static_cast<Form_HaOfFa*>(Screens::Form_HaOfFa());
        VbComboBox* klassen = fame->Combo_Klas();
        klassen->Clear();
        klassen->AddItem(Fame::kAlleKlassen);
        klassen->setText(Fame::kAlleKlassen);
        for (const Row& r : std::as_const(rows))
            if (klassen->findText(r.klas.toString()) < 0) klassen->AddItem(r.klas.toString());
        fame->Show();
        pick(fame->Combo_Vak, QStringLiteral("Engels"));
        pick(fame->Combo_Hoofdstuk, QStringLiteral("Wild Animals I"));
    }

    static void pick(VbComboBox* box, const QString& text) {
        const int i = box->findText(text);
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};

School* g_school = nullptr;

void FameScreen_RankAllClasses(benchmark::State& state) {
    for (auto _ : state) {
        School::pick(g_school->fame->Combo_Gamen_Trainen, Fame::kGamen);
        benchmark::DoNotOptimize(g_school->fame->List_Fame(1)->count());
    }
    state.counters["listed"] = g_school->fame->List_Fame(0)->count();
}
BENCHMARK(FameScreen_RankAllClasses)->Unit(benchmark::kMillisecond)->Repetitions(5);

void FameWalk_AllClasses(benchmark::State& state) {
    const Fame::Choice choice{QStringLiteral("Engels"), QStringLiteral("Wild Animals I"), 1, Fame::kGamen,
                              Fame::kAlleKlassen};
    for (auto _ : state) {
        const FameRanking r = FameRanking::walk(choice);
        benchmark::DoNotOptimize(r.count());
    }
}
BENCHMARK(FameWalk_AllClasses)->Unit(benchmark::kMillisecond)->Repetitions(5);

void FameRules_RankInMemory(benchmark::State& state) {
    for (auto _ : state) {
        FameRanking r(Fame::Kind::Time, Fame::kAlleKlassen);
        for (const Row& row : std::as_const(g_school->rows))
            r.addRow(row.klas, row.naam, row.value);
        r.finish();
        const QStringList up = r.ascending();
        const QStringList down = r.descending();
        benchmark::DoNotOptimize(up.size() + down.size());
    }
}
BENCHMARK(FameRules_RankInMemory)->Unit(benchmark::kMillisecond)->Repetitions(5);
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_school);
}

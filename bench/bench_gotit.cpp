#include "BenchMain.h"
#include "CpuShare.h"
// GotIt's play field with school-sized pictures (256 x 256 bitmaps):
//
//   GotIt_GameUpdate/sprites:32/size:150   one frame of a game at its fullest: 21 photos
//                                          (150 x 202), ten bombs and the glove
//   GotIt_GameUpdate/sprites:16/size:74    one frame of practice: 15 parts and the glove
//   GotIt_FirstLoad                        the first load of 21 pictures (files read,
//                                          decoded, scaled and keyed)
//   GotIt_SpeedRiseRebuild                 the rebuild of a speed rise in the fullest
//                                          game (32 sprites at 150 x 202)
//   GotIt_PracticeCpu                      practice on 15 parts with the real clock for
//                                          OVANTA_CPU_SECONDS seconds (default 1): the
//                                          share of one core the process used, and the
//                                          frames per second. Run it on a display
//                                          (QT_QPA_PLATFORM=xcb) to count the painting.
#include "LoadWatch.h"
#include "TestProgram.h"

#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/PlayField.h"
#include "gotit/RegisterGotIt.h"
#include "platform/real/QtClock.h"
#include "platform/real/VbRandom.h"

#include <QDir>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
constexpr int kPictureSide = 256;

void writeChapter(const TestProgram& t, const QString& folder, int pictures) {
    QDir().mkpath(t.path(folder));
    for (int k = 0; k < pictures; ++k) {
        QImage img(kPictureSide, kPictureSide, QImage::Format_RGB888);
        img.fill(Qt::black);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromHsv(k * 360 / pictures, 200, 230));
        p.setPen(QPen(Qt::white, 6));
        p.drawEllipse(QRect(16, 16, kPictureSide - 32, kPictureSide - 32));
        p.end();
        img.save(QStringLiteral("%1/Plaatje %2.bmp").arg(t.path(folder)).arg(k, 2, 10, QLatin1Char('0')),
                 "BMP");
    }
}

// A program folder with a photo chapter of 21 pictures and an English one of 15, and
// GotIt's window, made once.
struct World {
    TestProgram t;
    Form_Game* game = nullptr;
    Form_Settings_GotIt* panel = nullptr;

    World() {
        registerGotItForms();
        writeChapter(t, QStringLiteral("Afbeeldingen/DirectX/Foto's/Groep 1"), 21);
        writeChapter(t, QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard"), 15);
        for (const char* name : {"Bom.bmp", "Box00.bmp", "BoksHandSchoen00.bmp", "BoksHandSchoen01.bmp"})
            t.writePicture(QStringLiteral("Afbeeldingen/DirectX/") + QLatin1String(name), QSize(128, 128),
                           Qt::red);
        t.writePicture(QStringLiteral("Afbeeldingen/DirectX/Logo game.bmp"), QSize(1150, 714),
                       QColor(30, 60, 120));
        t.writeFile(QStringLiteral("Geluiden/MIDI/Game.mid"), "MThd");
        Settings::get().BenodigdeScore = 3;
        Settings::get().StemIndex = 7;
        game = Forms::touch<Form_Game>(QStringLiteral("Form_Game"));
        panel = Forms::touch<Form_Settings_GotIt>(QStringLiteral("Form_Settings_GotIt"));
    }

    void choose(int subject, const QString& chapter, int size) {
        panel->Option_Grootheden[std::size_t(subject)]->select();
        panel->Combo_Hoofdstuk->setText(chapter);
        panel->Hschroll_Grootte->setValue(size);
    }
    // The fullest game: 21 photos at 150 x 202, ten bombs, the glove; touches locked.
    void fullestGame() {
        choose(8, QStringLiteral("Groep 1"), 150);
        Settings::get().GotItGameAan = true;
        Settings::get().RaakGeblokkeerd = true;
        game->Label_Fout->setCaption(QStringLiteral("10"));
        game->InlezenSprites();
    }
    // Waits until the picture of every sprite of the field has come (or none came).
    void waitForSprites() const {
        const PlayField& field = game->playField();
        QStringList pictures;
        for (int k = 0; k <= field.LaatsteSprite(); ++k)
            pictures << field.entry(k).picture;
        LoadWatch::askAll(pictures, QSize(), Qt::transparent);
    }
    void practice() {
        Settings::get().GotItGameAan = false;
        game->Label_Fout->setCaption(QStringLiteral("0"));
        choose(4, QStringLiteral("Zomaar Wat"), 74);
    }
};

World* g_world = nullptr;

void GotIt_GameUpdate(benchmark::State& state) {
    if (state.range(0) == 32)
        g_world->fullestGame();
    else
        g_world->practice();
    Form_Game& game = *g_world->game;
    game.PictureDD_MouseMove(500, 300);
    PlayField& field = game.playField();
    qint64 tick = 0;
    for (auto _ : state) {
        field.Game_Update(tick += 10);
        benchmark::DoNotOptimize(field.front().constBits());
    }
    state.counters["sprites"] = field.LaatsteSprite() + 1;
    state.counters["width"] = field.SpriteBreedte();
    state.counters["height"] = field.SpriteHoogte();
}
BENCHMARK(GotIt_GameUpdate)
    ->ArgNames({"sprites", "size"})
    ->Args({32, 150})
    ->Args({16, 74})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void GotIt_FirstLoad(benchmark::State& state) {
    g_world->practice();
    g_world->choose(8, QStringLiteral("Groep 1"), 150);
    g_world->waitForSprites();
    int size = 150;
    for (auto _ : state) {
        state.PauseTiming();
        Pictures::clearCache();
        // Each load in a turn of the window thread's events of its own.
        LoadWatch::nextTurn();
        state.ResumeTiming();
        // A pixel smaller or larger again (the bar ends at 150): the field keys every
        // picture anew, from the files decoded anew, as a pupil's change of the size does.
        size = size == 150 ? 149 : 150;
        g_world->panel->Hschroll_Grootte->setValue(size);
        // The pictures may come after the load, from the decoder: the next load starts
        // once they are there, so that each measures one load and not the queue behind it.
        state.PauseTiming();
        g_world->waitForSprites();
        state.ResumeTiming();
    }
    state.counters["parts"] = g_world->game->playField().parts();
}
BENCHMARK(GotIt_FirstLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void GotIt_SpeedRiseRebuild(benchmark::State& state) {
    g_world->fullestGame();
    VbHScroll* speed = g_world->panel->HScroll_Snelheid;
    for (auto _ : state)
        speed->setValue(speed->value() == 2 ? 3 : 2);
    state.counters["sprites"] = g_world->game->playField().LaatsteSprite() + 1;
}
BENCHMARK(GotIt_SpeedRiseRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void GotIt_PracticeCpu(benchmark::State& state) {
    const int seconds = qMax(1, qEnvironmentVariableIntValue("OVANTA_CPU_SECONDS"));
    g_world->practice();
    Platform::setClock(std::make_unique<QtClock>());
    Platform::setRandom(std::make_unique<VbRandom>());
    Form_Game& game = *g_world->game;
    double percent = 0;
    int frames = 0;
    for (auto _ : state) {
        const int before = game.playField().frames();
        QTimer::singleShot(seconds * 1000, &game, [&game] { game.CMD_Hoofdmenu_Click(); });
        CpuMeter meter;
        game.Show(); // a visit: the render loop runs until Menu
        percent = meter.percent();
        frames = game.playField().frames() - before;
    }
    state.counters["cpu_percent"] = percent;
    state.counters["fps"] = double(frames) / seconds;
}
BENCHMARK(GotIt_PracticeCpu)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_world);
}

#include "BenchMain.h"
// The home screen's sprite field with a full chapter: 25 pictures at the largest size.
//
//   SpriteField_GameUpdate/collisions:0   one frame (erase, move, bounce, draw) with
//                                         "Botsen" off
//   SpriteField_GameUpdate/collisions:1   the same with "Botsen" on
//   SpriteField_InlezenSprites            loading the chapter into the field: listing,
//                                         reading, scaling and keying 25 pictures and
//                                         filling the name lists
#include "LoadWatch.h"
#include "TestProgram.h"

#include "frame/state/Settings.h"
#include "login/Form_Login.h"
#include "login/SpriteField.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kPictures = 25;
constexpr int kPictureSide = 256; // larger than the sample pictures, as a school's own may be
constexpr int kSpriteSize = 100;  // the size bar's maximum

// A program folder with one chapter of 25 pictures (24-bit bitmaps, a coloured shape on
// the black that the field leaves out) and a home screen window, made once.
struct Chapter {
    TestProgram t;
    Form_Login* home = nullptr;

    Chapter() {
        const QString folder = t.path(QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard"));
        QDir().mkpath(folder);
        for (int k = 0; k < kPictures; ++k) {
            QImage img(kPictureSide, kPictureSide, QImage::Format_RGB888);
            img.fill(Qt::black);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor::fromHsv(k * 360 / kPictures, 200, 230));
            p.setPen(QPen(Qt::white, 6));
            p.drawEllipse(QRect(16, 16, kPictureSide - 32, kPictureSide - 32));
            p.end();
            img.save(QStringLiteral("%1/Plaatje %2.bmp").arg(folder).arg(k, 2, 10, QLatin1Char('0')), "BMP");
        }
        t.writePicture(QStringLiteral("Afbeeldingen/DirectX/Bgrnd 1.bmp"), QSize(640, 480),
                       QColor(30, 60, 120));
        home = new Form_Login();
        {
            const QSignalBlocker block(home->Hschroll_Grootte);
            home->Hschroll_Grootte->setValue(kSpriteSize);
        }
        Settings::get().OnderdelenMap = QStringLiteral("Engels\\Standaard\\");
        load();
    }
    ~Chapter() { delete home; }

    void load() { home->spriteField().InlezenSprites(Settings::get().BestandsLijst); }
};

Chapter* g_chapter = nullptr;

void SpriteField_GameUpdate(benchmark::State& state) {
    Form_Login& home = *g_chapter->home;
    {
        const QSignalBlocker block(home.Check_Collision);
        home.Check_Collision->setValue(int(state.range(0)));
    }
    g_chapter->load();
    SpriteField& field = home.spriteField();
    qint64 tick = 0;
    for (auto _ : state) {
        field.Game_Update(tick += 10);
        benchmark::DoNotOptimize(field.backBuffer().constBits());
    }
    state.counters["sprites"] = field.LastSprite() + 1;
    state.counters["size"] = field.spriteSize();
}
BENCHMARK(SpriteField_GameUpdate)
    ->ArgName("collisions")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void SpriteField_InlezenSprites(benchmark::State& state) {
    for (auto _ : state) {
        // Each load in a turn of the window thread's events of its own.
        state.PauseTiming();
        LoadWatch::nextTurn();
        state.ResumeTiming();
        g_chapter->load();
        benchmark::DoNotOptimize(g_chapter->home->spriteField().LastSprite());
    }
    state.counters["sprites"] = g_chapter->home->spriteField().LastSprite() + 1;
}
BENCHMARK(SpriteField_InlezenSprites)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_chapter);
}

#include "BenchMain.h"
// The home screen's sprite field with a full chapter: 25 pictures at the largest size.
//
//   SpriteField_GameUpdate/collisions:0   one frame (erase, move, bounce, draw) with
//                                         "Botsen" off
//   SpriteField_GameUpdate/collisions:1   the same with "Botsen" on
//   SpriteField_InlezenSprites            loading the chapter into the field: listing,
//                                         asking for 25 sprites (kept from the last load)
//                                         and filling the name lists
//
// A chapter of one picture loaded into the field, the picture decoded anew, until its
// sprite is drawn by a frame:
//
//   SpriteField_Held/<picture>            held_ms: the longest the window thread was held,
//                                         by the load, by an event while the sprite came
//                                         or by the frame that drew it (target: no more
//                                         for a camera's photo or a picture of 48 MB than
//                                         for the small one); came_ms: until the sprite
//                                         was there
//
// The field set up with each of its six backgrounds the same picture, decoded anew, until
// the ground shows it (the chapter's sprites kept from before):
//
//   SpriteField_Ground/<picture>          setup_ms: the set-up itself (the home screen
//                                         shown, which may read the pupils, the chapter
//                                         loaded again, the ground asked); held_ms: the
//                                         longest the window thread was held by an event
//                                         while the ground came (target: as for the small
//                                         one); came_ms: until it was there
#include "HostilePictures.h"
#include "LoadWatch.h"
#include "TestProgram.h"

#include "frame/state/Settings.h"
#include "login/Form_Login.h"
#include "login/SpriteField.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kPictures = 25;
constexpr int kPictureSide = 256; // larger than the sample pictures, as a school's own may be
constexpr int kSpriteSize = 100;  // the size bar's maximum

// A disc on a see-through ground, `side` x `side`.
QImage seeThroughDisc(int side) {
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setBrush(QColor(200, 60, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(0, 0, side, side));
    return img;
}

// Chapters of one picture each, in the same program folder.
struct OnePicture {
    const char* name;
    QByteArray (*make)();
};
const OnePicture kOnePicture[] = {
    {"Klein 256.bmp",
     [] {
         QImage img(kPictureSide, kPictureSide, QImage::Format_RGB32);
         img.fill(Qt::black);
         QPainter p(&img);
         p.setBrush(QColor(200, 60, 40));
         p.drawEllipse(QRect(16, 16, kPictureSide - 32, kPictureSide - 32));
         p.end();
         return HostilePictures::encoded(img, "bmp");
     }},
    // A phone's photo of 12 megapixels (a JPEG: the field lists ".bmp" names, the decoder
    // tells the kind from the bytes).
    {"Foto 12MP.bmp", [] { return HostilePictures::photo(QSize(4000, 3000)); }},
    // The largest picture the decoder gives at its own size: 48 MB of pixels, see-through
    // round a disc (it comes premultiplied, as such a picture does).
    {"Doorzichtig 48MB.bmp", [] { return HostilePictures::encoded(seeThroughDisc(3547), "png"); }},
};

QString onePictureFolder(const OnePicture& one) {
    return QStringLiteral("Held\\") + QString::fromUtf8(one.name).section(QLatin1Char(' '), 0, 0) +
           QStringLiteral("\\");
}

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
        // The field's set-up shows the home screen, which reads the pupils.
        t.createDatabase();
        home = new Form_Login();
        {
            const QSignalBlocker block(home->Hschroll_Grootte);
            home->Hschroll_Grootte->setValue(kSpriteSize);
        }
        for (const OnePicture& one : kOnePicture)
            t.writeFile(QStringLiteral("Afbeeldingen/DirectX/") + onePictureFolder(one).replace('\\', '/') +
                            QString::fromUtf8(one.name),
                        one.make());
        load();
    }
    ~Chapter() { delete home; }

    void load() {
        Settings::get().OnderdelenMap = QStringLiteral("Engels\\Standaard\\");
        home->spriteField().InlezenSprites(Settings::get().BestandsLijst);
    }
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
void SpriteField_Held(benchmark::State& state, const OnePicture* one) {
    Form_Login& home = *g_chapter->home;
    SpriteField& field = home.spriteField();
    const QString map = onePictureFolder(*one);
    const QString path = g_chapter->t.path(QStringLiteral("Afbeeldingen/DirectX/") +
                                           QString(map).replace('\\', '/') + QString::fromUtf8(one->name));
    double held = 0, came = 0;
    qint64 tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pictures::clearCache();
        LoadWatch::freshen(path);
        LoadWatch::nextTurn();
        Settings::get().OnderdelenMap = map;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        field.InlezenSprites(Settings::get().BestandsLijst);
        double longest = LoadWatch::msSince(clock);
        longest =
            std::max(longest, LoadWatch::heldWhile([&field] { return field.LastSprite() == 0; }, 120000));
        came = std::max(came, LoadWatch::msSince(clock));
        QElapsedTimer frame;
        frame.start();
        field.Game_Update(tick += 10);
        longest = std::max(longest, LoadWatch::msSince(frame));
        held = std::max(held, longest);
        if (field.LastSprite() != 0) {
            state.SkipWithError("the sprite did not come");
            break;
        }
    }
    state.counters["held_ms"] = held;
    state.counters["came_ms"] = came;
    state.counters["size"] = field.LastSprite() == 0 ? field.sprite(0).width() : 0;
}

void SpriteField_Ground(benchmark::State& state, const OnePicture* one) {
    Form_Login& home = *g_chapter->home;
    SpriteField& field = home.spriteField();
    const QByteArray bytes = one->make();
    QStringList grounds;
    for (int n = 1; n <= 6; ++n) {
        grounds << g_chapter->t.path(QStringLiteral("Afbeeldingen/DirectX/Bgrnd %1.bmp").arg(n));
        g_chapter->t.writeFile(QStringLiteral("Afbeeldingen/DirectX/Bgrnd %1.bmp").arg(n), bytes);
    }
    // The chapter's sprites at hand: the set-up loads them again.
    g_chapter->load();
    LoadWatch::heldWhile([&field] { return field.LastSprite() == kPictures - 1; }, 120000);
    const QPoint centre(field.fieldWidth() / 2, field.fieldHeight() / 2);
    const auto shows = [&field, centre] {
        return !field.background().isNull() && field.background().pixel(centre) != qRgb(0, 0, 0);
    };
    // The home screen shown once before: its first showing is no part of the ground's cost.
    field.Set_DirectX();
    LoadWatch::heldWhile(shows, 120000);
    double setUp = 0, held = 0, came = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& ground : std::as_const(grounds))
            LoadWatch::freshen(ground);
        LoadWatch::nextTurn();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        field.Set_DirectX();
        setUp = std::max(setUp, LoadWatch::msSince(clock));
        held = std::max(held, LoadWatch::heldWhile(shows, 120000));
        came = std::max(came, LoadWatch::msSince(clock));
        if (!shows()) {
            state.SkipWithError("the ground did not come");
            break;
        }
    }
    Settings::get().DirectXLoopAan = false;
    state.counters["setup_ms"] = setUp;
    state.counters["held_ms"] = held;
    state.counters["came_ms"] = came;
}

void registerHeld() {
    for (const OnePicture& one : kOnePicture) {
        benchmark::RegisterBenchmark((std::string("SpriteField_Held/") + one.name).c_str(), SpriteField_Held,
                                     &one)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark((std::string("SpriteField_Ground/") + one.name).c_str(),
                                     SpriteField_Ground, &one)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
}
} // namespace

int main(int argc, char** argv) {
    registerHeld();
    return runBenchmarks(argc, argv, g_chapter);
}

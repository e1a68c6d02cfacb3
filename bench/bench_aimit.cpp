#include "BenchMain.h"
// AimIt's board with full chapters of 15 names, every name with a recorded voice.
//
//   AimIt_ChapterLoad/wmf:0   picking an English chapter of 15 BMP pictures (256 x 256)
//                             with its word list: listing, reading, decoding the
//                             pictures, both players' aim feedback
//   AimIt_ChapterLoad/wmf:1   the same for "Symbolen Installatie", 15 WMF symbols
//   (.../cold: the picture cache emptied before each load, as at the chapter's first
//    load; .../warm: the pictures of an earlier load still kept)
//   AimIt_AimStep             one step of a player's aim bar to another box: the line,
//                             the label, the picture and the spoken name started (real
//                             mixer, SDL's dummy driver when there is no sound card)
#include "Drawing.h"
#include "LoadWatch.h"
#include "TestProgram.h"
#include "aimit/Form_AimIt.h"
#include "aimit/Form_Settings_AimIt.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"
#include "platform/real/SdlAudio.h"

#include <QDir>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
constexpr int kNames = 15;
constexpr int kPictureSide = 256; // larger than the sample pictures, as a school's own may be

const Drawing::Glyph kSymbols[kNames] = {
    Drawing::Glyph::Resistor,  Drawing::Glyph::Lamp,       Drawing::Glyph::Battery,
    Drawing::Glyph::Switch,    Drawing::Glyph::Changeover, Drawing::Glyph::Socket,
    Drawing::Glyph::Fuse,      Drawing::Glyph::Diode,      Drawing::Glyph::Led,
    Drawing::Glyph::Capacitor, Drawing::Glyph::Coil,       Drawing::Glyph::Transistor,
    Drawing::Glyph::Motor,     Drawing::Glyph::Buzzer,     Drawing::Glyph::Voltmeter};

// A program folder with an English chapter of 15 bitmaps and the installation symbols as
// 15 metafiles, each name with a voice and a Dutch word, and AimIt opened on it.
struct Board {
    TestProgram t;
    Form_AimIt* game = nullptr;
    Form_Settings_AimIt* panel = nullptr;
    // Each chapter's pictures (BMP, then WMF), as the board asks them for its boxes.
    QStringList pictures[2];

    Board() {
        t.createDatabase();
        Platform::setSound(std::make_unique<SdlSound>());
        Settings& s = Settings::get();
        const QStringList voices = ContentTree::defaultVoiceNames();
        for (int i = 1; i <= 8; ++i)
            s.StemNamen[i] = voices.at(i - 1);
        s.StemIndex = ContentTree::kDefaultVoiceIndex;
        writeChapter(QStringLiteral("Engels/Standaard/"), false);
        writeChapter(QStringLiteral("Elektro/Symbolen Installatie/"), true);
        registerAimItForms();
        game = Forms::touch<Form_AimIt>(QStringLiteral("Form_AimIt"));
        game->Show();
        panel = Forms::touch<Form_Settings_AimIt>(QStringLiteral("Form_Settings_AimIt"));
    }

    void writeChapter(const QString& folder, bool wmf) {
        QStringList words;
        for (int k = 0; k < kNames; ++k) {
            const QString name = QStringLiteral("Naam %1").arg(k, 2, 10, QLatin1Char('0'));
            const QString file = QStringLiteral("Afbeeldingen/DirectX/") + folder + name;
            pictures[wmf] << file + (wmf ? QStringLiteral(".wmf") : QStringLiteral(".bmp"));
            if (wmf) {
                t.writeFile(file + QStringLiteral(".wmf"), Drawing::metafile(kSymbols[k]));
            } else {
                QImage img(kPictureSide, kPictureSide, QImage::Format_RGB888);
                img.fill(Qt::black);
                QPainter p(&img);
                p.setBrush(QColor::fromHsv(k * 360 / kNames, 200, 230));
                p.drawEllipse(QRect(16, 16, kPictureSide - 32, kPictureSide - 32));
                p.end();
                QDir().mkpath(QFileInfo(t.path(file)).path());
                img.save(t.path(file + QStringLiteral(".bmp")), "BMP");
            }
            t.writeWav(QStringLiteral("Geluiden/Stemmen/") + folder + QStringLiteral("Narrator/") + name +
                           QStringLiteral(".wav"),
                       600);
            words << QStringLiteral("woord %1").arg(k);
        }
        t.writeFile(QStringLiteral("Afbeeldingen/DirectX/") + folder + QStringLiteral("Nederlands.txt"),
                    words.join(QStringLiteral("\r\n")).toLatin1());
    }

    // Waits until every box picture of the chapter has come (or none came).
    void waitForPictures(bool wmf) const {
        LoadWatch::askAll(pictures[wmf], game->side(Aim::Side::Links).item->size(), Qt::white, true);
    }

    // What the panel does when a chapter is picked.
    void pick(int vak, const QString& chapter) {
        panel->Option_Grootheden.at(vak)->select();
        const int i = panel->Combo_Hoofdstuk->findText(chapter);
        panel->Combo_Hoofdstuk->setCurrentIndex(i);
    }
};

Board* g_board = nullptr;

void AimIt_ChapterLoad(benchmark::State& state) {
    const bool wmf = state.range(0) != 0;
    const bool cold = state.range(1) != 0;
    const int vak = wmf ? 3 : 4;
    const QString chapter = wmf ? QStringLiteral("Symbolen Installatie") : QStringLiteral("Zomaar Wat");
    g_board->pick(vak, chapter);
    g_board->waitForPictures(wmf);
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) Pictures::clearCache();
        // A chapter is chosen in a turn of the window thread's events of its own.
        LoadWatch::nextTurn();
        state.ResumeTiming();
        g_board->game->Settings_Grootheden(vak);
        // The pictures may come after the load, from the decoder: the next load starts
        // once they are there, so that each measures one load and not the queue behind it.
        state.PauseTiming();
        g_board->waitForPictures(wmf);
        state.ResumeTiming();
    }
    state.counters["names"] = g_board->game->AantalNamen();
}
BENCHMARK(AimIt_ChapterLoad)
    ->ArgNames({"wmf", "cold"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void AimIt_AimStep(benchmark::State& state) {
    g_board->pick(4, QStringLiteral("Zomaar Wat"));
    VbVScroll* bar = g_board->game->side(Aim::Side::Links).scroll;
    // One value in every box, top to bottom and back.
    const int values[] = {143, 147, 151, 155, 160, 165, 170, 175, 180, 185, 190, 195, 200, 205, 209};
    int k = 0;
    for (auto _ : state) {
        bar->setValue(values[k]);
        k = (k + 1) % kNames;
    }
    state.counters["boxes"] = kNames;
}
BENCHMARK(AimIt_AimStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_board);
}

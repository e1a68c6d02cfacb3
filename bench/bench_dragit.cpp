#include "BenchMain.h"
#include "CpuShare.h"
// DragIt with full chapters: 15 bitmaps of 640 x 640 pixels, 15 metafiles from the
// sample tool, an item with a 1024-pixel enlargement and one with 12 frames.
//
//   DragIt_ChapterClick/bmp, /wmf   a chapter chosen on the settings panel until the
//                                   board is filled and painted; "cold" with the
//                                   picture cache emptied first, "warm" as when a
//                                   pupil comes back to a chapter
//   DragIt_DragMove                 one mouse move during a drag until the name's icon
//                                   is repainted
//   DragIt_HoverCounterpart         the pointer onto another name until the pair and
//                                   its counterpart are painted
//   DragIt_InfoWindow/jpg, /frames  a right press until the information window is
//                                   painted (its enlargement, or its first of 12 frames)
//   DragIt_Idle/board, /frames      the share of one core the program takes while the
//                                   board waits, and while the window steps its frames
//                                   every 500 ms (10 s under a window system, 1 s off
//                                   screen; OVANTA_IDLE_SECONDS overrides)
//
// Times are per operation: the counters median_ms and p99_ms are over all iterations.
#include "Drawing.h"
#include "RecordingHome.h"
#include "TestProgram.h"

#include "dragit/Form_DragIt.h"
#include "dragit/Form_Settings_DragIt.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/DragDrop.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/Stage.h"
#include "platform/Text1252.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
constexpr int kItems = 15;
const QString kTools = QStringLiteral("Engels\\Digischool\\Tools\\");
const QString kSymbols = QStringLiteral("Elektro\\Symbolen Installatie\\");
const QString kKring = QStringLiteral("Elektro\\Symbolen Stroomkring\\");

QImage drawn(int side, int k) {
    QImage img(side, side, QImage::Format_RGB888);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv(k * 23 % 360, 200, 230));
    p.setPen(QPen(Qt::white, side / 40));
    p.drawEllipse(QRect(side / 10, side / 10, side * 8 / 10, side * 8 / 10));
    return img;
}

// Saves a picture into the program folder, making its folder.
void save(const TestProgram& t, const QImage& img, const QString& relative, const char* format) {
    const QString path = t.path(relative);
    QDir().mkpath(QFileInfo(path).path());
    img.save(path, format);
}

struct Times {
    QVector<double> ms;
    void add(qint64 ns) { ms << ns / 1e6; }
    void report(benchmark::State& state) {
        if (ms.isEmpty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min<qsizetype>(ms.size() - 1, qsizetype(ms.size() * 0.99))];
    }
};

// One program folder with the chapters and DragIt's windows, made once.
struct Board {
    TestProgram t;
    Form_DragIt* w = nullptr;
    Form_Settings_DragIt* panel = nullptr;

    Board() {
        t.createDatabase();
        QStringList words;
        for (int k = 1; k <= kItems; ++k) {
            const QString word = QStringLiteral("Ding %1").arg(k, 2, 10, QLatin1Char('0'));
            save(t, drawn(640, k), ContentTree::chapterFile(kTools, word + ".bmp"), "BMP");
            words << word;
        }
        writeList(kTools, words);
        // The sample tool's metafiles, each a symbol of its own.
        const QList<Drawing::Glyph> glyphs = {
            Drawing::Glyph::Resistor,  Drawing::Glyph::Lamp,       Drawing::Glyph::Battery,
            Drawing::Glyph::Switch,    Drawing::Glyph::Changeover, Drawing::Glyph::Socket,
            Drawing::Glyph::Fuse,      Drawing::Glyph::Diode,      Drawing::Glyph::Led,
            Drawing::Glyph::Capacitor, Drawing::Glyph::Coil,       Drawing::Glyph::Transistor,
            Drawing::Glyph::Motor,     Drawing::Glyph::Buzzer,     Drawing::Glyph::Voltmeter};
        QStringList names;
        for (int k = 0; k < kItems; ++k) {
            t.writeFile(ContentTree::chapterFile(kSymbols, QStringLiteral("Symbool %1.wmf").arg(k)),
                        Drawing::metafile(glyphs[k]));
            names << QStringLiteral("Naam %1").arg(k);
        }
        writeList(kSymbols, names);
        // The enlargement of the first tool, and an item with 11 frame files.
        save(t, drawn(1024, 3), ContentTree::chapterFile(kTools, "Ding 01.jpg"), "JPG");
        t.writeFile(ContentTree::chapterFile(kTools, "Ding 01.txt"),
                    Text1252::encode("Een ding.\r\nBron: https://example.org/ding\r\n"));
        save(t, drawn(640, 1), ContentTree::chapterFile(kKring, "Lampje.bmp"), "BMP");
        save(t, drawn(640, 2), ContentTree::chapterFile("Elektro\\Afbeeldingen\\", "Lampje.BMP"), "BMP");
        for (int k = 2; k <= 12; ++k)
            save(t, drawn(640, k),
                 ContentTree::chapterFile(
                     kKring, QStringLiteral("Animatie\\Lampje %1.BMP").arg(k, 2, 10, QLatin1Char('0'))),
                 "BMP");
        writeList(kKring, {"Lamp"});

        Settings& s = Settings::get();
        const QStringList voices = ContentTree::defaultVoiceNames();
        for (int i = 1; i <= 8; ++i)
            s.StemNamen[i] = voices[i - 1];
        s.StemIndex = 7;
        RecordingHome::registerAsHome();
        registerDragItForms();
        Forms::touch(QStringLiteral("Form_Login"))->Show();
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            Stage::instance().setWindowState(Qt::WindowNoState);
            Stage::instance().setGeometry(0, 0, 1280, 720);
        }
        w = Forms::touch<Form_DragIt>(QStringLiteral("Form_DragIt"));
        w->Show();
        s.VakIndex = 1;
        w->InlezenSprites();
        panel = w->settingsPanel();
        settle();
    }

    void writeList(const QString& map, const QStringList& records) {
        t.writeFile(ContentTree::chapterFile(map, "Nederlands.txt"),
                    Text1252::encode(records.join("\r\n") + "\r\n"));
    }

    void choose(int subject, const QString& chapter) {
        panel->Option_Grootheden(subject)->select();
        const int i = panel->Combo_Hoofdstuk->findText(chapter);
        panel->Combo_Hoofdstuk->setCurrentIndex(i);
        emit panel->Combo_Hoofdstuk->activated(i);
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Paints what the last step changed, as the window system would right away.
    void paint() const { Stage::instance().repaint(); }

    QPoint at(const QWidget* c) const { return c->mapTo(&Stage::instance(), c->rect().center()); }
    QWindow* window() const { return Stage::instance().windowHandle(); }
};

Board* g_board = nullptr;

void DragIt_ChapterClick(benchmark::State& state) {
    Board& b = *g_board;
    const bool wmf = state.range(0) == 1;
    const bool cold = state.range(1) == 1;
    Times times;
    for (auto _ : state) {
        state.PauseTiming();
        b.choose(1, {});
        if (cold) Pictures::clearCache();
        b.settle();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        if (wmf)
            b.choose(3, QStringLiteral("Symbolen Installatie"));
        else
            b.choose(4, QStringLiteral("Tools"));
        b.paint();
        times.add(clock.nsecsElapsed());
    }
    times.report(state);
    state.counters["pictures"] = b.w->AantalAfbeeldingen;
}
BENCHMARK(DragIt_ChapterClick)
    ->ArgNames({"wmf", "cold"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void DragIt_DragMove(benchmark::State& state) {
    Board& b = *g_board;
    b.choose(4, QStringLiteral("Tools"));
    b.settle();
    QWidget* name = b.w->Text_Lijst_Naam_Afbeelding(1);
    const QPoint start = b.at(name);
    QTest::mouseMove(b.window(), start);
    QTest::mousePress(b.window(), Qt::LeftButton, {}, start);
    Times times;
    int k = 0;
    for (auto _ : state) {
        const QPoint p(300 + (k * 37) % 700, 120 + (k * 53) % 500);
        ++k;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseMove(b.window(), p);
        QWidget* icon = DragDrop::iconWidget();
        if (icon) icon->window()->repaint(icon->geometry().adjusted(-40, -40, 40, 40));
        times.add(clock.nsecsElapsed());
    }
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, QPoint(600, 650));
    times.report(state);
}
BENCHMARK(DragIt_DragMove)->Unit(benchmark::kMicrosecond)->Iterations(500);

void DragIt_HoverCounterpart(benchmark::State& state) {
    Board& b = *g_board;
    b.choose(4, QStringLiteral("Tools"));
    b.settle();
    Times times;
    int k = 0;
    for (auto _ : state) {
        QWidget* name = b.w->Text_Lijst_Naam_Afbeelding(1 + k % kItems);
        const QPoint p = b.at(name) + QPoint(k % 7, 0);
        ++k;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseMove(b.window(), p);
        b.paint();
        times.add(clock.nsecsElapsed());
    }
    times.report(state);
}
BENCHMARK(DragIt_HoverCounterpart)->Unit(benchmark::kMillisecond)->Iterations(60);

void DragIt_InfoWindow(benchmark::State& state) {
    Board& b = *g_board;
    const bool frames = state.range(0) == 1;
    if (frames)
        b.choose(3, QStringLiteral("Symbolen Stroomkring"));
    else
        b.choose(4, QStringLiteral("Tools"));
    b.settle();
    int slot = 1;
    for (int i = 1; i <= kItems; ++i)
        if (Vb::tag(b.w->Image_Afbeeldingen(i)) ==
            (frames ? QStringLiteral("Lamp") : QStringLiteral("Ding 01")))
            slot = i;
    const QPoint p = b.at(b.w->Image_Afbeeldingen(slot));
    Times times;
    for (auto _ : state) {
        state.PauseTiming();
        Pictures::clearCache();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        QTest::mousePress(b.window(), Qt::RightButton, {}, p);
        b.paint();
        times.add(clock.nsecsElapsed());
        state.PauseTiming();
        QTest::mouseRelease(b.window(), Qt::RightButton, {}, p);
        b.w->CMD_Hide_Click();
        b.settle();
        state.ResumeTiming();
    }
    times.report(state);
    state.counters["frames"] = b.w->AantalFrames;
}
BENCHMARK(DragIt_InfoWindow)
    ->ArgName("frames")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void DragIt_Idle(benchmark::State& state) {
    Board& b = *g_board;
    const bool frames = state.range(0) == 1;
    const double seconds = qEnvironmentVariableIsSet("OVANTA_IDLE_SECONDS")
                               ? qEnvironmentVariable("OVANTA_IDLE_SECONDS").toDouble()
                               : (QGuiApplication::platformName() == QLatin1String("offscreen") ? 1.0 : 10.0);
    b.choose(3, QStringLiteral("Symbolen Stroomkring"));
    b.settle();
    if (frames) {
        b.w->HScroll_Animatie_Snelheid->setValue(500);
        QTest::mousePress(b.window(), Qt::RightButton, {}, b.at(b.w->Image_Afbeeldingen(1)));
        QTest::mouseRelease(b.window(), Qt::RightButton, {}, b.at(b.w->Image_Afbeeldingen(1)));
    }
    double percent = 0;
    for (auto _ : state) {
        CpuMeter meter;
        runEventsFor(int(seconds * 1000));
        percent = meter.percent();
    }
    if (frames) b.w->CMD_Hide_Click();
    state.counters["core_percent"] = percent;
    state.counters["seconds"] = seconds;
}
BENCHMARK(DragIt_Idle)->ArgName("frames")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_board);
}

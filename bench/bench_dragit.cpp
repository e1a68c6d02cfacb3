#include "BenchMain.h"
#include "CpuShare.h"
// DragIt with full chapters: 15 bitmaps of 640 x 640 pixels, 15 metafiles from the
// sample tool, an item with a 1024-pixel enlargement and one with 12 frames; the reading
// boards and the music pieces of the sample content.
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
//   DragIt_Open/first, /again       what the menu's button does in DragIt: the window
//                                   shown (made and loaded the first time of a run, its
//                                   music started) and its reading board loaded, with the
//                                   real sound, music and clock and the sample content's
//                                   pieces: held_ms, the longest the window thread was
//                                   kept from its events (target: well under 100 ms,
//                                   under full load too); call_ms, the call itself;
//                                   music_ms, until the music sounds
//   DragIt_Settings/first, /again   the settings button: the panel made and loaded (the
//                                   first time of a run), read and slid in with the
//                                   window's events running; held_ms and call_ms
//   DragIt_OK                       the settings panel's OK once a chapter is chosen:
//                                   the panel slides out (the design lets no event in
//                                   meanwhile, a millisecond a pixel: paced_ms) and the
//                                   music starts again; held_ms, call_ms, music_ms as
//                                   above
//
// Times are per operation: the counters median_ms and p99_ms are over all iterations.
#include "Drawing.h"
#include "HoldWatch.h"
#include "RecordingHome.h"
#include "SampleTree.h"
#include "TestProgram.h"

#include "dragit/Form_DragIt.h"
#include "dragit/Form_Settings_DragIt.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/services/Midi.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/DragDrop.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/Stage.h"
#include "platform/Text1252.h"
#include "platform/real/QtClock.h"
#include "platform/real/SdlAudio.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <SDL_mixer.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>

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
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms.isEmpty() ? 0 : ms[ms.size() / 2];
    }
    double p99() {
        std::sort(ms.begin(), ms.end());
        return ms.isEmpty() ? 0 : ms[std::min<qsizetype>(ms.size() - 1, qsizetype(ms.size() * 0.99))];
    }
    void report(benchmark::State& state) {
        if (ms.isEmpty()) return;
        state.counters["median_ms"] = median();
        state.counters["p99_ms"] = p99();
    }
};

// One program folder with the chapters and DragIt's windows, made once.
struct Board {
    TestProgram t;
    Form_DragIt* w = nullptr;
    Form_Settings_DragIt* panel = nullptr;

    Board() {
        t.createDatabase();
        t.sql(QStringLiteral("UPDATE \"Data\" SET \"DragIt Speelbaar\" = -1, \"Engels Speelbaar\" = -1, "
                             "\"Elektro Speelbaar\" = -1"));
        copySample();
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

    // From the sample content: the music pieces the games start, and the reading boards
    // DragIt opens with.
    void copySample() const {
        QTemporaryDir sample;
        SampleTree(sample.path(), false).write();
        for (const QString& folder :
             {QStringLiteral("Geluiden/MIDI"), QStringLiteral("Afbeeldingen/DirectX/Leesplankje"),
              QStringLiteral("Afbeeldingen/DirectX/Merknamen")}) {
            const QString from = sample.path() + QLatin1Char('/') + folder;
            for (QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
                QFile f(it.next());
                if (f.open(QIODevice::ReadOnly))
                    t.writeFile(folder + QLatin1Char('/') + QDir(from).relativeFilePath(f.fileName()),
                                f.readAll());
            }
        }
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

// The real clock, sound and music while a benchmark runs, and fakes again after it: what
// the window thread does with them is what is measured.
class RealServices {
public:
    explicit RealServices(Board& b) : m_board(b) {
        Midi::reset();
        Platform::setClock(std::make_unique<QtClock>());
        Platform::setSound(std::make_unique<SdlSound>());
        Platform::setMusic(std::make_unique<SdlMusic>());
        Settings::get().GeluidAan = true;
    }
    ~RealServices() {
        Midi::reset();
        m_board.t.fakes = FakePlatform::install(m_board.t.folder());
    }
    bool ready(benchmark::State& state) {
        if (SdlAudioDevice::instance().ready() && !SdlMusic::soundFont().isEmpty()) return true;
        state.SkipWithError("no audio device or no soundfont");
        return false;
    }

private:
    Board& m_board;
};

// Lets events run until the music sounds (or a generous while has passed); the time
// since `clock` started.
double untilMusicSounds(const QElapsedTimer& clock) {
    return runEventsUntil([] { return Mix_PlayingMusic() != 0; }, 60000) ? double(clock.nsecsElapsed()) / 1e6
                                                                         : -1;
}

// Medians over the iterations; the longest hold besides.
struct HoldTimes {
    Times held, call, music;
    // One press: how long it held the window thread and took, and with `andMusic` how
    // long until the music sounds.
    void measure(const std::function<void()>& press, bool andMusic) {
        QElapsedTimer clock;
        clock.start();
        HoldWatch watch;
        press();
        call.add(clock.nsecsElapsed());
        if (andMusic) music.add(qint64(untilMusicSounds(clock) * 1e6));
        held.add(qint64(watch.stop() * 1e6));
    }
    void report(benchmark::State& state) {
        state.counters["held_ms"] = held.median();
        state.counters["held_p99_ms"] = held.p99();
        state.counters["call_ms"] = call.median();
        if (!music.ms.isEmpty()) state.counters["music_ms"] = music.median();
    }
};

// What the menu's button does in DragIt.
void openDragIt(Board& b) {
    b.w = Forms::touch<Form_DragIt>(QStringLiteral("Form_DragIt"));
    b.w->Show();
    Settings::get().VakIndex = 1;
    b.w->InlezenSprites();
}

// Back to the menu; with `anew`, as before the run's first visit: the windows are made
// and loaded again, and the music with them.
void leaveDragIt(Board& b, bool anew) {
    if (b.w && b.w->isVisible()) b.w->CMD_Hoofdmenu_Click();
    if (anew) {
        delete Forms::existing(QStringLiteral("Form_Settings_DragIt"));
        delete Forms::existing(QStringLiteral("Form_DragIt"));
        b.w = nullptr;
        b.panel = nullptr;
        Midi::reset();
    }
    Pictures::clearCache();
    b.settle();
}

void DragIt_Open(benchmark::State& state) {
    Board& b = *g_board;
    RealServices real(b);
    if (!real.ready(state)) return;
    const bool first = state.range(0) == 1;
    // The music services are new: a visit before starts DragIt's music with them.
    leaveDragIt(b, true);
    if (!first) openDragIt(b);
    HoldTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        leaveDragIt(b, first);
        state.ResumeTiming();
        times.measure([&] { openDragIt(b); }, true);
    }
    b.panel = b.w->settingsPanel();
    times.report(state);
}
BENCHMARK(DragIt_Open)->ArgName("first")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(8);

void DragIt_Settings(benchmark::State& state) {
    Board& b = *g_board;
    RealServices real(b);
    if (!real.ready(state)) return;
    const bool first = state.range(0) == 1;
    leaveDragIt(b, true);
    openDragIt(b);
    HoldTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        if (first) {
            // The panel is made and loaded at the first press of a run.
            delete Forms::existing(QStringLiteral("Form_Settings_DragIt"));
            b.panel = nullptr;
        }
        b.settle();
        state.ResumeTiming();
        times.measure([&] { b.w->CMD_Settings_Click(); }, false);
        state.PauseTiming();
        b.panel = b.w->settingsPanel();
        b.panel->CMD_OK_Click();
        b.settle();
        state.ResumeTiming();
    }
    times.report(state);
}
BENCHMARK(DragIt_Settings)->ArgName("first")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(8);

void DragIt_OK(benchmark::State& state) {
    Board& b = *g_board;
    RealServices real(b);
    if (!real.ready(state)) return;
    leaveDragIt(b, true);
    openDragIt(b);
    b.panel = b.w->settingsPanel();
    HoldTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        b.w->CMD_Settings_Click();
        b.choose(4, QStringLiteral("Tools"));
        b.settle();
        state.ResumeTiming();
        times.measure([&] { b.panel->CMD_OK_Click(); }, true);
    }
    times.report(state);
    // A millisecond for each pixel the slide moves the panel by.
    const double from =
        (b.w->width() * Look::kTwipsPerPixel - b.panel->Width() - 30) / double(Look::kTwipsPerPixel);
    state.counters["paced_ms"] = b.w->width() - std::lround(from);
}
BENCHMARK(DragIt_OK)->Unit(benchmark::kMillisecond)->Iterations(8);
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_board);
}

#include "BenchMain.h"
#include "CpuShare.h"
#include "LoadWatch.h"
// The share of one core that each screen takes while a pupil looks at it, on a real
// window system: run it with DISPLAY set and QT_QPA_PLATFORM=xcb (Xvfb will do).
// Without one every benchmark is skipped: off screen nothing is painted or shown, so
// the figures would say little.
//
// The program runs as at a school: the sample content tree and a sample database, the
// real clock, sound and music, every screen reached the way a pupil reaches it.
//
//   Idle_Home              the home screen after start-up (carousel, word switcher,
//                          animated pictures)
//   Idle_DragIt            DragIt over the menu with a chapter on the board, music on
//   Idle_AimIt             AimIt over the menu with a chapter, its music playing
//   Idle_Drill/state:0     P = U x I in practice
//   Idle_Drill/state:1     "Game met hulp" chosen, "Start Game" blinking
//   Idle_Drill/state:2     a game under way, the 1-ms stopwatch counting
//   Idle_GotIt             GotIt practice on a chapter of 15 parts, the render loop
//                          running inside the window's activation
//
// Counter core_percent: user plus system time of the process (its audio thread
// included) over the wall time, window_thread the same of the window's thread alone,
// decoders_percent the same of the decoder processes together (where the animations'
// frames are decoded), measured for OVANTA_IDLE_SECONDS seconds (default 5) after a
// second in which the screen settles. paints and timer_events: the widgets'
// paint events and the timer events a second over the same time; with
// OVANTA_IDLE_EVENTS=1 the busiest receivers of both are written to stderr, to find
// what is woken or painted that need not be.
#include "Registration.h"
#include "SampleTree.h"
#include "TestProgram.h"
#include "aimit/Form_AimIt.h"
#include "aimit/Form_Settings_AimIt.h"
#include "dragit/Form_DragIt.h"
#include "dragit/Form_Settings_DragIt.h"
#include "drills/Form_Drill.h"
#include "frame/screens/Form_Speelbaar.h"
#include "frame/screens/Form_Splash.h"
#include "frame/services/Midi.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Controls.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/PlayField.h"
#include "login/Form_Login.h"
#include "login/Form_Menu.h"
#include "login/LoginPanel.h"
#include "platform/real/QtClock.h"
#include "platform/real/SdlAudio.h"
#include "platform/real/VbRandom.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
constexpr int kSettleMs = 1000;
constexpr int kParts = 15;

int measuredMs() {
    const int s = qEnvironmentVariableIntValue("OVANTA_IDLE_SECONDS");
    return 1000 * (s > 0 ? s : 5);
}

// Counts the paint and timer events while a screen is measured.
class EventCount : public QObject {
public:
    void start() {
        m_paints.clear();
        m_timers.clear();
        qApp->installEventFilter(this);
    }
    void stop() { qApp->removeEventFilter(this); }

    void report(benchmark::State& state) const {
        const double seconds = measuredMs() / 1000.0;
        state.counters["paints"] = total(m_paints) / seconds;
        state.counters["timer_events"] = total(m_timers) / seconds;
        if (qEnvironmentVariableIntValue("OVANTA_IDLE_EVENTS") != 1) return;
        busiest("paints", m_paints, seconds);
        busiest("timer events", m_timers, seconds);
        // The window timers' own clocks have no name: the timers that tick are listed.
        for (QWidget* top : QApplication::topLevelWidgets())
            for (const VbTimer* t : top->findChildren<VbTimer*>())
                if (t->isTicking())
                    fprintf(stderr, "  ticking: %s in %s every %d ms\n", qPrintable(t->objectName()),
                            qPrintable(top->objectName()), t->Interval());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only counted here, and named when reported: the filter sees every event.
        if (event->type() == QEvent::Paint) count(m_paints, watched);
        if (event->type() == QEvent::Timer) count(m_timers, watched);
        return false;
    }

private:
    struct Seen {
        int count = 0;
        QString name;
    };
    using Counts = QHash<const QObject*, Seen>;

    static void count(Counts& counts, const QObject* o) {
        Seen& seen = counts[o];
        if (seen.count++ == 0) seen.name = name(o);
    }
    static QString name(const QObject* o) {
        const auto own = [](const QObject* x) {
            return x->objectName().isEmpty() ? QString::fromLatin1(x->metaObject()->className())
                                             : x->objectName();
        };
        return o->parent() ? QStringLiteral("%1 in %2").arg(own(o), own(o->parent())) : own(o);
    }
    static double total(const Counts& counts) {
        double n = 0;
        for (const Seen& c : counts)
            n += c.count;
        return n;
    }
    static void busiest(const char* what, const Counts& counts, double seconds) {
        QList<std::pair<int, QString>> rows;
        for (const Seen& c : counts)
            rows.append({c.count, c.name});
        std::sort(rows.begin(), rows.end(), std::greater<>());
        for (qsizetype i = 0; i < qMin<qsizetype>(rows.size(), 8); ++i)
            fprintf(stderr, "  %s: %8.1f/s  %s\n", what, rows[i].first / seconds, qPrintable(rows[i].second));
    }

    Counts m_paints;
    Counts m_timers;
};

// Lets the screen settle, then measures it while the window system shows it.
double measure(benchmark::State& state) {
    runEventsFor(kSettleMs);
    EventCount events;
    events.start();
    CpuMeter meter;
    const LoadWatch::DecoderShare decoders;
    runEventsFor(measuredMs());
    const double percent = meter.percent();
    state.counters["window_thread"] = meter.threadPercent();
    state.counters["decoders_percent"] = decoders.percent();
    events.stop();
    events.report(state);
    return percent;
}

// A program folder with the sample content and a database with one pupil, the program
// started as at a school and the pupil in the menu. Made by the first benchmark that
// runs on a window system.
struct School {
    std::unique_ptr<TestProgram> t;

    static bool onWindowSystem() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

    void start() {
        if (t) return;
        t = std::make_unique<TestProgram>();
        const QStringList problems = SampleTree(t->folder(), false).write();
        if (!problems.isEmpty()) qWarning("sample tree: %s", qPrintable(problems.join(QStringLiteral("; "))));
        writeFifteenParts();
        t->createDatabase();
        t->addPupil(QStringLiteral("1A"), QStringLiteral("Bram Jansen"), QStringLiteral("bram123"));
        Platform::setClock(std::make_unique<QtClock>());
        Platform::setRandom(std::make_unique<VbRandom>());
        Platform::setSound(std::make_unique<SdlSound>());
        Platform::setMusic(std::make_unique<SdlMusic>());

        registerFrameForms();
        registerSubsystemForms();
        Form_Speelbaar::startProgram();
        // The splash screen goes when it has shown long enough; a busy machine takes
        // longer to get there.
        for (int waited = 0; waited < 30000 && !homeShown(); waited += 100)
            runEventsFor(100);
        runEventsFor(1000);
    }

    // GotIt practises on "Zomaar Wat": fifteen school-sized pictures in place of the
    // sample's few.
    void writeFifteenParts() const {
        QDir folder(t->path(QStringLiteral("Afbeeldingen/DirectX/Engels/Standaard")));
        for (const QString& f :
             folder.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")}, QDir::Files))
            folder.remove(f);
        for (int k = 0; k < kParts; ++k) {
            QImage img(256, 256, QImage::Format_RGB888);
            img.fill(Qt::black);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor::fromHsv(k * 360 / kParts, 200, 230));
            p.setPen(QPen(Qt::white, 6));
            p.drawEllipse(QRect(16, 16, 224, 224));
            p.end();
            img.save(folder.filePath(QStringLiteral("Deel %1.bmp").arg(k, 2, 10, QLatin1Char('0'))), "BMP");
        }
    }

    static bool homeShown() {
        const Form* home = Forms::existing(QStringLiteral("Form_Login"));
        return home && home->Visible();
    }

    // The pupil logged in, the first time by the home screen's own login (which stops
    // the home screen's strip, pictures and word switcher), later back from a game: the
    // menu shown, the home screen hidden.
    static Form_Menu* menu() {
        auto* home = qobject_cast<Form_Login*>(Forms::existing(QStringLiteral("Form_Login")));
        if (home && home->Visible()) {
            Settings& s = Settings::get();
            s.HuidigeKlas = QStringLiteral("1A");
            s.HuidigeLeerling = QStringLiteral("Bram Jansen");
            home->Text_Wachtwoord->setText(QStringLiteral("bram123"));
            home->loginPanel().Text_Wachtwoord_Enter();
        }
        auto* m = Forms::touch<Form_Menu>(QStringLiteral("Form_Menu"));
        if (!m->Visible()) m->Show();
        return m;
    }
};

School* g_school = nullptr;

bool ready(benchmark::State& state) {
    if (!School::onWindowSystem()) {
        state.SkipWithError("needs a window system: set DISPLAY and QT_QPA_PLATFORM=xcb");
        return false;
    }
    g_school->start();
    return true;
}

void report(benchmark::State& state, double percent) {
    state.counters["core_percent"] = percent;
    state.counters["seconds"] = measuredMs() / 1000.0;
}

void Idle_Home(benchmark::State& state) {
    if (!ready(state)) return;
    double percent = 0;
    for (auto _ : state)
        percent = measure(state);
    report(state, percent);
}
BENCHMARK(Idle_Home)->Iterations(1)->Unit(benchmark::kSecond);

void Idle_DragIt(benchmark::State& state) {
    if (!ready(state)) return;
    School::menu()->CMD_Game_slepen_Click();
    auto* game = Forms::touch<Form_DragIt>(QStringLiteral("Form_DragIt"));
    Form_Settings_DragIt* panel = game->settingsPanel();
    panel->Option_Grootheden(4)->select();
    const int i = panel->Combo_Hoofdstuk->findText(QStringLiteral("Zomaar Wat"));
    panel->Combo_Hoofdstuk->setCurrentIndex(i);
    emit panel->Combo_Hoofdstuk->activated(i);
    double percent = 0;
    for (auto _ : state)
        percent = measure(state);
    game->CMD_Hoofdmenu->click();
    report(state, percent);
}
BENCHMARK(Idle_DragIt)->Iterations(1)->Unit(benchmark::kSecond);

void Idle_AimIt(benchmark::State& state) {
    if (!ready(state)) return;
    School::menu()->CMD_Game_Richten_Click();
    auto* game = Forms::touch<Form_AimIt>(QStringLiteral("Form_AimIt"));
    auto* panel = Forms::touch<Form_Settings_AimIt>(QStringLiteral("Form_Settings_AimIt"));
    panel->Option_Grootheden.at(4)->select();
    panel->Combo_Hoofdstuk->setCurrentIndex(panel->Combo_Hoofdstuk->findText(QStringLiteral("Zomaar Wat")));
    double percent = 0;
    for (auto _ : state)
        percent = measure(state);
    const auto& piece = Midi::HuidigMuziekStuk();
    state.counters["music"] = piece && piece->Playing() ? 1 : 0;
    game->CMD_Hoofdmenu->click();
    report(state, percent);
}
BENCHMARK(Idle_AimIt)->Iterations(1)->Unit(benchmark::kSecond);

void Idle_Drill(benchmark::State& state) {
    if (!ready(state)) return;
    School::menu()->CMD_Keuze_Click(3);
    auto* drill = qobject_cast<Form_Drill*>(Forms::touch(QStringLiteral("Form_PUI")));
    if (state.range(0) >= 1) drill->Option_Game[2]->click();
    if (state.range(0) == 2) drill->CMD_Start->click();
    double percent = 0;
    for (auto _ : state)
        percent = measure(state);
    state.counters["timer_ms"] = drill->Label_Timer()->Caption().toDouble();
    drill->CMD_Hoofdmenu->click();
    report(state, percent);
}
BENCHMARK(Idle_Drill)->ArgName("state")->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

void Idle_GotIt(benchmark::State& state) {
    if (!ready(state)) return;
    Form_Menu* menu = School::menu();
    auto* game = Forms::touch<Form_Game>(QStringLiteral("Form_Game"));
    auto* panel = Forms::touch<Form_Settings_GotIt>(QStringLiteral("Form_Settings_GotIt"));
    panel->Option_Grootheden[4]->select();
    panel->Combo_Hoofdstuk->setText(QStringLiteral("Zomaar Wat"));
    double percent = 0;
    int frames = 0;
    for (auto _ : state) {
        // The visit runs inside the window's showing until Menu: the measuring is done
        // from within its render loop.
        CpuMeter meter;
        std::optional<LoadWatch::DecoderShare> decoders;
        EventCount events;
        int framesBefore = 0;
        QTimer::singleShot(kSettleMs, game, [&] {
            framesBefore = game->playField().frames();
            events.start();
            meter.restart();
            decoders.emplace();
        });
        QTimer::singleShot(kSettleMs + measuredMs(), game, [&] {
            percent = meter.percent();
            state.counters["window_thread"] = meter.threadPercent();
            state.counters["decoders_percent"] = decoders->percent();
            events.stop();
            events.report(state);
            frames = game->playField().frames() - framesBefore;
            game->CMD_Hoofdmenu_Click();
        });
        menu->CMD_Game_Click();
    }
    state.counters["parts"] = game->playField().parts();
    state.counters["fps"] = frames * 1000.0 / measuredMs();
    report(state, percent);
}
BENCHMARK(Idle_GotIt)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_school);
}

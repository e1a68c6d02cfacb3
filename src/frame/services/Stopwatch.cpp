#include "frame/services/Stopwatch.h"

#include "frame/screens/Screens.h"
#include "frame/services/MsgBox.h"
#include "frame/state/Settings.h"
#include "platform/Platform.h"

#include <QHash>
#include <QTimer>
#include <memory>

namespace {
QHash<int, std::shared_ptr<QTimer>>& timers() {
    static QHash<int, std::shared_ptr<QTimer>> t;
    return t;
}
int g_nextId = 1;
} // namespace

int Stopwatch::SetTimer(int intervalMs, std::function<void()> proc) {
    auto t = std::make_shared<QTimer>();
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(intervalMs);
    QObject::connect(t.get(), &QTimer::timeout, t.get(), std::move(proc));
    const int id = g_nextId++;
    timers().insert(id, t);
    t->start();
    return id;
}

bool Stopwatch::KillTimer(int id) {
    auto t = timers().take(id);
    if (!t) return false;
    t->stop();
    // The timer may be the one whose tick is running: let it go once that returns.
    QTimer* raw = t.get();
    QTimer::singleShot(0, raw, [t] {});
    return true;
}

bool Stopwatch::isRunning(int id) {
    return timers().contains(id);
}

namespace {
// A game past ten minutes ends without a result: the drill resets (which stops the
// timer first, so the time-out is reported once) and the pupil is told.
void timeOut(DrillScreen* drill) {
    drill->ResetGame();
    QString title;
    switch (drill->Tag()) {
    case 1:
        title = QStringLiteral("Jammer, geen f = m x a resultaat!");
        break;
    case 2:
        title = QStringLiteral("Jammer, geen U = I x R resultaat!");
        break;
    default:
        title = QStringLiteral("Jammer, geen P = U x I resultaat!");
        break;
    }
    MsgBox(QStringLiteral("Je hebt de maximale tijd overschreden.") + CR + CR +
               QStringLiteral("Je moet het nog eens overdoen om een resultaat te boeken.") + CR,
           MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Critical, title);
}
} // namespace

bool Stopwatch::readFinalTime(DrillScreen* drill) {
    Settings& s = Settings::get();
    s.VerstrekenTijd = Platform::clock().nowMs() - s.StartTijd;
    // The clock is read between ticks: the last one may not have seen the limit pass.
    if (s.VerstrekenTijd > kMaxDrillMs) {
        timeOut(drill);
        return false;
    }
    drill->Label_Timer()->setCaption(QString::number(s.VerstrekenTijd));
    return true;
}

void Stopwatch::TijdTimerProc() {
    Settings& s = Settings::get();
    s.VerstrekenTijd = Platform::clock().nowMs() - s.StartTijd;

    DrillScreen* shown = nullptr;
    for (DrillScreen* d : Screens::drills())
        if (d->Visible()) {
            shown = d;
            break;
        }
    if (!shown) return;
    if (s.VerstrekenTijd <= kMaxDrillMs) {
        // Counted to the millisecond, painted at the screen's pace.
        shown->Label_Timer()->setCaptionPaced(QString::number(s.VerstrekenTijd));
        return;
    }
    timeOut(shown);
}

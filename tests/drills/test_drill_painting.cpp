// What the drill windows paint: unit names and symbols that can be read on their cells
// before, during and after a game, and a stopwatch that counts every millisecond but is
// painted at the screen's pace, ending on the exact time of the game.
#include "DrillFixture.h"
#include "TestMain.h"

#include "frame/services/Stopwatch.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"

#include <QHash>
#include <QTest>
#include <cmath>

namespace {
// The colours a box shows: its cell is the commonest colour in it, its text the
// commonest of the colours that stand apart from the cell (the edges of the letters
// are blends of the two).
struct TextOnCell {
    QRgb cell = 0;
    QRgb text = 0;
};
TextOnCell readBox(const QImage& shot, const QRect& box) {
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000];
    TextOnCell out;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) best = it.value(), out.cell = it.key();
    const auto apart = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(out.cell)) + std::abs(qGreen(c) - qGreen(out.cell)) +
                   std::abs(qBlue(c) - qBlue(out.cell)) >
               96;
    };
    best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (apart(it.key()) && it.value() > best) best = it.value(), out.text = it.key();
    return out;
}

QRect boxIn(QWidget* holder, QWidget* w) {
    return QRect(w->mapTo(holder, QPoint(0, 0)), w->size());
}

} // namespace

class TestDrillPainting : public QObject {
    Q_OBJECT
private slots:
    void unitTextsRead_data();
    void unitTextsRead();
    void stopwatchIsPaintedAtTheScreensPace();
};

void TestDrillPainting::unitTextsRead_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("moment");
    for (int tag = 1; tag <= 3; ++tag) {
        const QByteArray n = DrillDesign::drill(tag).formName.toLatin1();
        // Design colours; the grey a game's end gives; the dark name colour of the help.
        QTest::addRow("%s opened", n.constData()) << tag << "opened";
        QTest::addRow("%s after a game", n.constData()) << tag << "after a game";
        QTest::addRow("%s row lit by the help", n.constData()) << tag << "help";
    }
}

void TestDrillPainting::unitTextsRead() {
    QFETCH(int, tag);
    QFETCH(QString, moment);
    DrillFixture f;
    Form_Drill* d = f.open(tag);
    if (moment == QLatin1String("after a game")) {
        f.startGame(d, 3);
        for (int i = 0; i < 25; ++i)
            f.drop(d, f.rightRow(d));
        QVERIFY(d->Option_Game[1]->Value());
    } else if (moment == QLatin1String("help")) {
        d->LabelGrootheid_DragOver(f.wrongRow(d));
    }
    QWidget* holder = d->Picture_Main_Holder();
    const QImage shot = holder->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> textColours;
    for (int r = 1; r <= 3; ++r)
        for (VbLabel* label : {d->LabelEenheid(r), d->LabelEenheidSymbool(r)}) {
            const TextOnCell seen = readBox(shot, boxIn(holder, label));
            // What was read is the label's own text colour, not a blend at a letter's edge.
            QCOMPARE(seen.text & 0xFFFFFF, Look::color(Vb::foreColor(label)).rgb() & 0xFFFFFF);
            textColours << seen.text;
            const double ratio = contrastRatio(seen.text, seen.cell);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 row %2: text %3 on %4, %5 : 1")
                                                  .arg(label->objectName())
                                                  .arg(r)
                                                  .arg(seen.text & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                                  .arg(seen.cell & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                                  .arg(ratio, 0, 'f', 2)));
        }
    // The moments show what they are meant to: the grey after the game of F = m x a and
    // U = I x R, the dark name colour on the lit row.
    if (moment == QLatin1String("after a game") && tag != 3)
        QVERIFY(textColours.contains(qRgb(0xC0, 0xC0, 0xC0)));
    if (moment == QLatin1String("help"))
        QVERIFY(textColours.contains(Look::color(DrillDesign::kNameDesign).rgb()));
}

void TestDrillPainting::stopwatchIsPaintedAtTheScreensPace() {
    DrillFixture f;
    Form_Drill* d = f.open(2);
    f.startGame(d, 3);
    VbLabel* label = d->Label_Timer();
    pumpEvents();
    const qint64 start = Settings::get().StartTijd;
    QString shown = label->text();
    int shownChanges = 0;
    // One second of the stopwatch, tick by tick. A label repaints when the text it
    // shows changes: that text changes no more often than the screen can show it.
    for (int ms = 1; ms <= 1000; ++ms) {
        f.t.fakes.clock->now = start + ms;
        Stopwatch::TijdTimerProc();
        QCOMPARE(label->Caption(), QString::number(ms));
        QCoreApplication::processEvents();
        if (label->text() != shown) {
            ++shownChanges;
            shown = label->text();
        }
    }
    QVERIFY2(shownChanges <= 60, qPrintable(QString::number(shownChanges)));
    // It does go on counting on the screen.
    QVERIFY(shownChanges >= 50);

    // The last tick comes too soon after the one shown before it; the end of the game
    // shows it all the same, the time the box reports.
    f.t.fakes.clock->now = start + 1003;
    Stopwatch::TijdTimerProc();
    QString shownAtTheBox;
    f.t.fakes.boxes->onShow = [&](const MessageBoxes::Request&) { shownAtTheBox = label->text(); };
    for (int i = 0; i < 25; ++i)
        f.drop(d, f.rightRow(d));
    QCOMPARE(f.t.fakes.boxes->shown.size(), 1);
    QVERIFY(f.t.fakes.boxes->shown.first().text.contains(QStringLiteral("Behaalde score: 1003\r")));
    QCOMPARE(shownAtTheBox, QStringLiteral("1003"));
}

OVANTA_TEST_MAIN(TestDrillPainting)
#include "test_drill_painting.moc"

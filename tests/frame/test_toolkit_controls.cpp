#include "TestMain.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Look.h"

#include "TestProgram.h"

#include <QAbstractItemView>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

// The value-change events of the controls: the screens rely on a Click when code
// changes a value, and on no Click when nothing was chosen.
class TestToolkitControls : public QObject {
    Q_OBJECT
private slots:
    void comboClickOnCodeChange();
    void comboClickWhenTheUserChoosesTheSameItem();
    void comboNoClickOnAddItemOrClear();
    void comboSortedKeepsTheChosenItem();
    void optionSelectedOnlyOnAChange();
    void checkBoxClicksOnCodeChanges();
    void listBoxSortsAsADutchReader_data();
    void listBoxSortsAsADutchReader();
    void listBoxClicks();
    void timerIntervalZeroNeverTicks();
    void timerTicksWhenEnabled();
    void scrollBarChangeFiresForCode();
    void scrollBarChangeAndScroll_data();
    void scrollBarChangeAndScroll();
    void verticalBarHasItsMinimumOnTop();
    void scrollBarThumbStandsOut_data();
    void scrollBarThumbStandsOut();
    void scrollBarByTheMouse_data();
    void scrollBarByTheMouse();
    void pacedCaption();
    void plainOptionButtons();
    void twipsAndColours();
};

namespace {
// Chooses an item the way the user does: open the list, click the item.
void userChooses(VbComboBox* combo, int index) {
    // A user's action always comes after the program has gone back to its event loop.
    QCoreApplication::processEvents();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QTRY_VERIFY(view->isVisible());
    const QRect r = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!view->isVisible());
}

VbComboBox* comboWith(QWidget* parent, const QStringList& items, bool sorted = false) {
    auto* c = new VbComboBox(parent, "Combo_Hoofdstuk", QRect(10, 10, 200, 24), sorted);
    for (const QString& i : items)
        c->AddItem(i);
    return c;
}
} // namespace

void TestToolkitControls::comboClickOnCodeChange() {
    QWidget w;
    VbComboBox* c = comboWith(&w, {"Zomaar Wat", "Wild Animals I", "Music"});
    QSignalSpy clicks(c, &VbComboBox::clicked);
    QCOMPARE(c->ListIndex(), -1);
    QCOMPARE(c->Text(), QString());

    c->setListIndex(1);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(c->Text(), QString("Wild Animals I"));
    c->setText("Music");
    QCOMPARE(clicks.size(), 2);
    // An unknown text chooses nothing.
    c->setText("Tools");
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(c->ListIndex(), 2);
    // Back to no choice is no Click.
    c->setListIndex(-1);
    QCOMPARE(clicks.size(), 2);
}

void TestToolkitControls::comboClickWhenTheUserChoosesTheSameItem() {
    QWidget w;
    w.resize(400, 300);
    VbComboBox* c = comboWith(&w, {"Zomaar Wat", "Wild Animals I", "Music"});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy clicks(c, &VbComboBox::clicked);

    // A different item: one Click, not two.
    userChooses(c, 2);
    QCOMPARE(clicks.size(), 1);
    // The same item again: still a Click.
    userChooses(c, 2);
    QCOMPARE(clicks.size(), 2);

    // After a choice made by code, the user's choice of that same item is a Click too.
    c->setListIndex(0);
    QCOMPARE(clicks.size(), 3);
    userChooses(c, 0);
    QCOMPARE(clicks.size(), 4);
    userChooses(c, 1);
    QCOMPARE(clicks.size(), 5);
    QCOMPARE(c->Text(), QString("Wild Animals I"));
}

void TestToolkitControls::comboNoClickOnAddItemOrClear() {
    QWidget w;
    VbComboBox* c = comboWith(&w, {});
    QSignalSpy clicks(c, &VbComboBox::clicked);
    c->AddItem("Groente");
    c->AddItem("Fruit");
    QCOMPARE(c->ListCount(), 2);
    QCOMPARE(c->ListIndex(), -1);
    c->setListIndex(0);
    QCOMPARE(clicks.size(), 1);
    c->AddItem("Noten");
    c->Clear();
    QCOMPARE(c->ListCount(), 0);
    QCOMPARE(c->ListIndex(), -1);
    c->AddItem("Groente");
    QCOMPARE(c->ListIndex(), -1);
    QCOMPARE(clicks.size(), 1);
}

void TestToolkitControls::comboSortedKeepsTheChosenItem() {
    QWidget w;
    VbComboBox* c = comboWith(&w, {"Music", "computers", "Tools"}, true);
    QCOMPARE(c->List(0), QString("computers"));
    QCOMPARE(c->List(1), QString("Music"));
    QCOMPARE(c->List(2), QString("Tools"));
    c->setText("Music");
    QSignalSpy clicks(c, &VbComboBox::clicked);
    c->AddItem("Animals");
    QCOMPARE(c->Text(), QString("Music"));
    QCOMPARE(c->ListIndex(), 2);
    QCOMPARE(clicks.size(), 0);
}

void TestToolkitControls::optionSelectedOnlyOnAChange() {
    QWidget w;
    QButtonGroup group;
    QList<VbOption*> options;
    for (int i = 0; i < 3; ++i)
        options << new VbOption(&w, "Option_Game", QRect(10, 10 + 30 * i, 100, 24), QString::number(i),
                                &group, i);
    QList<int> selected;
    for (VbOption* o : options)
        connect(o, &VbOption::selected, this, [&](int index) { selected << index; });

    options[1]->select();
    QCOMPARE(selected, QList<int>{1});
    options[1]->select();
    options[1]->setChecked(true);
    QCOMPARE(selected, QList<int>{1});
    options[2]->select();
    QCOMPARE(selected, (QList<int>{1, 2}));
    QVERIFY(!options[1]->Value());
    QVERIFY(options[2]->Value());

    // The user's click on the chosen one is no change either; on another one it is.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(options[2], Qt::LeftButton);
    QCOMPARE(selected, (QList<int>{1, 2}));
    QTest::mouseClick(options[0], Qt::LeftButton);
    QCOMPARE(selected, (QList<int>{1, 2, 0}));
    QVERIFY(options[0]->Value());
}

void TestToolkitControls::checkBoxClicksOnCodeChanges() {
    QWidget w;
    auto* box = new VbCheckBox(&w, "Check_Speelbaar", QRect(10, 10, 120, 30), "Programma toegang");
    QList<int> values;
    connect(box, &VbCheckBox::valueClicked, this, [&](int v) { values << v; });
    QCOMPARE(box->Value(), 0);
    box->setValue(1);
    box->setValue(1); // the value it has: nothing
    box->setValue(0);
    box->setValue(0);
    QCOMPARE(values, (QList<int>{1, 0}));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(values, (QList<int>{1, 0, 1}));
    QCOMPARE(box->Value(), 1);
}

void TestToolkitControls::listBoxSortsAsADutchReader_data() {
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("listed");
    QTest::addRow("classes") << QStringList{"2b", "1A", "10C", "1a", "2A"}
                             << QStringList{"10C", "1A", "1a", "2A", "2b"};
    QTest::addRow("names") << QStringList{"de Vries", "Bakker", "anna", "Zoë", "Ömer"}
                           << QStringList{"anna", "Bakker", "de Vries", "Ömer", "Zoë"};
    QTest::addRow("equal names kept") << QStringList{"Jan", "Jan", "jan"} << QStringList{"Jan", "Jan", "jan"};
}

void TestToolkitControls::listBoxSortsAsADutchReader() {
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    QWidget w;
    auto* sorted = new VbListBox(&w, "List_Klassen", QRect(0, 0, 100, 200), true);
    auto* plain = new VbListBox(&w, "List_Namen", QRect(100, 0, 100, 200), false);
    for (const QString& a : added) {
        sorted->AddItem(a);
        plain->AddItem(a);
    }
    QStringList got, kept;
    for (int i = 0; i < sorted->ListCount(); ++i) {
        got << sorted->List(i);
        kept << plain->List(i);
    }
    QCOMPARE(got, listed);
    QCOMPARE(kept, added);
}

void TestToolkitControls::listBoxClicks() {
    QWidget w;
    auto* list = new VbListBox(&w, "List_Klassen", QRect(0, 0, 100, 200), true);
    QSignalSpy clicks(list, &VbListBox::clicked);
    list->AddItem("2B");
    list->AddItem("3C");
    QCOMPARE(clicks.size(), 0);
    list->setListIndex(1);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(list->Text(), QString("3C"));
    // Adding an item before the chosen one keeps that item chosen, without a Click.
    list->AddItem("1A");
    QCOMPARE(list->Text(), QString("3C"));
    QCOMPARE(list->ListIndex(), 2);
    QCOMPARE(clicks.size(), 1);
    list->setListIndex(-1);
    list->Clear();
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(list->ListCount(), 0);
}

void TestToolkitControls::timerIntervalZeroNeverTicks() {
    QObject owner;
    VbTimer timer(&owner, "Timer_Gif", 0, true);
    QSignalSpy ticks(&timer, &VbTimer::tick);
    QVERIFY(!timer.isTicking());
    timer.setEnabled(false);
    timer.setEnabled(true);
    QVERIFY(!timer.isTicking());
    QTest::qWait(30);
    QCOMPARE(ticks.size(), 0);
    // A running timer set to 0 stops.
    timer.setInterval(1);
    QVERIFY(timer.isTicking());
    timer.setInterval(0);
    QVERIFY(!timer.isTicking());
    QTest::qWait(30);
    QCOMPARE(ticks.size(), 0);
}

void TestToolkitControls::timerTicksWhenEnabled() {
    QObject owner;
    VbTimer timer(&owner, "Timer_Objects", 5, false);
    QSignalSpy ticks(&timer, &VbTimer::tick);
    QVERIFY(!timer.isTicking());
    timer.setEnabled(true);
    QVERIFY(timer.isTicking());
    QTRY_VERIFY(ticks.size() >= 2);
    timer.setEnabled(false);
    const qsizetype after = ticks.size();
    QTest::qWait(30);
    QCOMPARE(ticks.size(), after);
    QCOMPARE(timer.Interval(), 5);
}

void TestToolkitControls::scrollBarChangeFiresForCode() {
    QWidget w;
    auto* bar = new VbHScroll(&w, "HScroll_Volume", QRect(0, 0, 200, 16), 0, 63, 1, 10, 15);
    QCOMPARE(bar->value(), 15);
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    bar->setValue(20);
    bar->setValue(20);
    bar->setValue(99); // clamped to the range
    QCOMPARE(changes.size(), 2);
    QCOMPARE(bar->value(), 63);
}

// Change for code, arrows, the track and a thumb let go; Scroll while the thumb is
// dragged. GotIt's wave bar has no Scroll handler: a drag reaches it when let go.
void TestToolkitControls::scrollBarChangeAndScroll_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("value");
    for (bool vertical : {true, false}) {
        const char* bar = vertical ? "VScroll" : "HScroll";
        QTest::addRow("%s: value set by code", bar)
            << vertical << "code 20" << QStringList{"Change 20"} << 20;
        QTest::addRow("%s: the same value again", bar) << vertical << "code 15" << QStringList{} << 15;
        QTest::addRow("%s: small step", bar) << vertical << "arrow" << QStringList{"Change 16"} << 16;
        QTest::addRow("%s: large step", bar) << vertical << "track" << QStringList{"Change 25"} << 25;
        QTest::addRow("%s: thumb dragged and let go", bar)
            << vertical << "drag 30 40" << QStringList{"Scroll 30", "Scroll 40", "Change 40"} << 40;
        QTest::addRow("%s: thumb dragged back to where it was", bar)
            << vertical << "drag 30 15" << QStringList{"Scroll 30", "Scroll 15"} << 15;
    }
}

void TestToolkitControls::scrollBarChangeAndScroll() {
    QFETCH(bool, vertical);
    QFETCH(QString, action);
    QFETCH(QStringList, events);
    QFETCH(int, value);
    QWidget w;
    VbScrollBar* bar = vertical
                           ? static_cast<VbScrollBar*>(
                                 new VbVScroll(&w, "VScroll_Wav", QRect(0, 0, 25, 97), 0, 63, 1, 10, 15))
                           : new VbHScroll(&w, "HScroll_Snelheid", QRect(0, 0, 105, 25), 0, 63, 1, 10, 15);
    QCOMPARE(bar->Value(), 15);
    QStringList heard;
    connect(bar, &VbScrollBar::Change, [&](int v) { heard << QString("Change %1").arg(v); });
    connect(bar, &VbScrollBar::Scroll, [&](int v) { heard << QString("Scroll %1").arg(v); });
    const QStringList words = action.split(' ');
    if (words[0] == "code") bar->setValue(words[1].toInt());
    if (words[0] == "arrow") bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (words[0] == "track") bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    if (words[0] == "drag") {
        bar->setSliderDown(true);
        for (int k = 1; k < words.size(); ++k)
            bar->setSliderPosition(words[k].toInt());
        bar->setSliderDown(false);
    }
    QCOMPARE(heard, events);
    QCOMPARE(bar->Value(), value);
}

void TestToolkitControls::verticalBarHasItsMinimumOnTop() {
    QWidget w;
    w.resize(100, 200);
    auto* bar = new VbVScroll(&w, "VScroll_Volume_Midi", QRect(10, 10, 25, 150), 0, 50, 1, 10, 10);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(bar->orientation(), Qt::Vertical);
    // A click low on the track moves the value up by the large step, one high on the
    // track down: the top is the minimum.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(12, 110));
    QCOMPARE(bar->Value(), 20);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(12, 30));
    QCOMPARE(bar->Value(), 10);
}

namespace {
// A scroll bar as it is drawn, read along the middle of its length: the trough's colour
// (the commonest there) and the stretches that stand out dark from it, in order: the
// arrow at the start, the thumb, the arrow at the end.
struct BarPixels {
    struct Run {
        int start = 0;
        int length = 0;
        int end() const { return start + length; }
        int middle() const { return start + length / 2; }
    };
    QImage shot;
    bool vertical = false;
    QRgb trough = 0;
    QList<Run> dark;

    explicit BarPixels(VbScrollBar* bar) {
        shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        vertical = bar->orientation() == Qt::Vertical;
        const int length = vertical ? shot.height() : shot.width();
        QHash<QRgb, int> counts;
        for (int i = 0; i < length; ++i)
            ++counts[along(i)];
        int best = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > best) best = it.value(), trough = it.key();
        for (int i = 0; i < length; ++i) {
            if (contrastRatio(along(i), trough) < 2.5) continue;
            if (!dark.isEmpty() && dark.last().end() == i)
                ++dark.last().length;
            else
                dark << Run{i, 1};
        }
    }
    QRgb along(int i) const {
        return vertical ? shot.pixel(shot.width() / 2, i) : shot.pixel(i, shot.height() / 2);
    }
    // The point of the bar at position i along it, in its middle.
    QPoint at(int i) const { return vertical ? QPoint(shot.width() / 2, i) : QPoint(i, shot.height() / 2); }
    const Run& thumb() const { return dark.at(1); }
    QRgb thumbColour() const { return along(thumb().middle()); }
    // How many pixels across the bar, at the thumb's middle, have the thumb's colour.
    int thumbAcross() const {
        int n = 0;
        const int thickness = vertical ? shot.width() : shot.height();
        for (int j = 0; j < thickness; ++j)
            n += (vertical ? shot.pixel(j, thumb().middle()) : shot.pixel(thumb().middle(), j)) ==
                 thumbColour();
        return n;
    }
};

VbScrollBar* makeBar(QWidget* parent, bool vertical, const QSize& size, int min, int max, int small,
                     int large, int value) {
    const QRect place(QPoint(0, 0), size);
    if (vertical) return new VbVScroll(parent, "VScroll", place, min, max, small, large, value);
    return new VbHScroll(parent, "HScroll", place, min, max, small, large, value);
}
} // namespace

// The bars of the settings panels, the home screen, AimIt and DragIt's information
// window, as designed: at its least, middle and greatest value each shows both arrows
// and a dark thumb of a sensible size where the value puts it.
void TestToolkitControls::scrollBarThumbStandsOut_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("small");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("middle");
    QTest::addRow("wave volume") << true << QSize(25, 97) << 0 << 63 << 1 << 1 << 15;
    QTest::addRow("music volume") << true << QSize(25, 97) << 0 << 50 << 1 << 10 << 10;
    QTest::addRow("GotIt speed") << false << QSize(105, 25) << 1 << 50 << 1 << 4 << 7;
    QTest::addRow("GotIt size") << false << QSize(105, 25) << 10 << 150 << 2 << 10 << 74;
    QTest::addRow("DragIt information speed") << false << QSize(69, 23) << 500 << 5000 << 100 << 500 << 2000;
    QTest::addRow("AimIt aim") << true << QSize(25, 121) << 90 << 270 << 1 << 5 << 180;
    QTest::addRow("home screen size") << false << QSize(161, 25) << 10 << 100 << 2 << 10 << 74;
    QTest::addRow("home screen speed") << false << QSize(163, 25) << 1 << 50 << 1 << 5 << 6;
}

void TestToolkitControls::scrollBarThumbStandsOut() {
    QFETCH(bool, vertical);
    QFETCH(QSize, size);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, small);
    QFETCH(int, large);
    QFETCH(int, middle);
    QWidget w;
    const int thickness = vertical ? size.width() : size.height();
    QList<int> thumbStarts;
    for (int value : {min, middle, max}) {
        const BarPixels bar(makeBar(&w, vertical, size, min, max, small, large, value));
        const QString at = QStringLiteral("value %1").arg(value);
        QVERIFY2(bar.dark.size() == 3,
                 qPrintable(at + QStringLiteral(": %1 dark stretches").arg(bar.dark.size())));
        const double ratio = contrastRatio(bar.thumbColour(), bar.trough);
        QVERIFY2(ratio >= 3.0, qPrintable(at + QStringLiteral(": thumb on trough %1 : 1").arg(ratio)));
        // A thumb across the bar, not an arrow: all but the bar's edge has its colour.
        QVERIFY2(bar.thumbAcross() >= thickness - 2, qPrintable(at));
        // About as long as the bar is thick, and no more than half the way it travels.
        const int travel = bar.dark[2].start - bar.dark[0].end();
        QVERIFY2(bar.thumb().length >= 8 && bar.thumb().length <= thickness + 1, qPrintable(at));
        QVERIFY2(bar.thumb().length * 2 <= travel, qPrintable(at));
        thumbStarts << bar.thumb().start;
    }
    QVERIFY(thumbStarts[0] < thumbStarts[2]);
    const double expected =
        thumbStarts[0] + double(middle - min) / double(max - min) * double(thumbStarts[2] - thumbStarts[0]);
    QVERIFY2(std::abs(thumbStarts[1] - expected) <= 1.5,
             qPrintable(QStringLiteral("thumb at %1, expected at %2").arg(thumbStarts[1]).arg(expected)));
}

// Where the bar shows its arrows, trough and thumb, the mouse finds them: an arrow steps,
// the trough pages, a dragged thumb scrolls and changes the value when let go.
void TestToolkitControls::scrollBarByTheMouse_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QSize>("size");
    QTest::addRow("volume") << true << QSize(25, 97);
    QTest::addRow("speed") << false << QSize(105, 25);
    QTest::addRow("information speed") << false << QSize(69, 23);
}

void TestToolkitControls::scrollBarByTheMouse() {
    QFETCH(bool, vertical);
    QFETCH(QSize, size);
    QWidget w;
    w.resize(200, 200);
    VbScrollBar* bar = makeBar(&w, vertical, size, 0, 50, 1, 10, 20);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList heard;
    connect(bar, &VbScrollBar::Change, [&](int v) { heard << QString("Change %1").arg(v); });
    connect(bar, &VbScrollBar::Scroll, [&](int v) { heard << QString("Scroll %1").arg(v); });

    BarPixels seen(bar);
    QCOMPARE(seen.dark.size(), 3);
    QTest::mouseClick(bar, Qt::LeftButton, {}, seen.at(seen.dark[2].middle()));
    QTest::mouseClick(bar, Qt::LeftButton, {}, seen.at(seen.dark[0].middle()));
    QTest::mouseClick(bar, Qt::LeftButton, {}, seen.at(seen.dark[0].middle()));
    QCOMPARE(heard, (QStringList{"Change 21", "Change 20", "Change 19"}));

    heard.clear();
    seen = BarPixels(bar);
    // The trough just past the thumb, then just before it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, seen.at(seen.thumb().end() + 1));
    seen = BarPixels(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, seen.at(seen.thumb().start - 2));
    QCOMPARE(heard, (QStringList{"Change 29", "Change 19"}));

    heard.clear();
    seen = BarPixels(bar);
    const QPoint grip = seen.at(seen.thumb().middle());
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, seen.at(seen.dark[2].start - 1));
    QTest::mouseMove(bar, seen.at(seen.dark[2].end() + 5));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, seen.at(seen.dark[2].end() + 5));
    QVERIFY(!heard.isEmpty());
    QCOMPARE(heard.last(), QStringLiteral("Change 50"));
    heard.removeLast();
    for (const QString& e : std::as_const(heard))
        QVERIFY2(e.startsWith(QLatin1String("Scroll ")), qPrintable(e));
    QCOMPARE(heard.last(), QStringLiteral("Scroll 50"));
    QCOMPARE(bar->Value(), 50);
}

// The stopwatch's label: its caption is exact at once, its painting comes at most once
// per pace of the program's clock, and the last one is shown on request.
void TestToolkitControls::pacedCaption() {
    TestProgram t;
    FakeClock& clock = *t.fakes.clock;
    QWidget w;
    auto* label = new VbLabel(&w, "Label_Timer", QRect(0, 0, 100, 20), QStringLiteral("0"));
    label->setCaptionPaced(QStringLiteral("1"));
    QCOMPARE(label->text(), QStringLiteral("1"));
    clock.now += VbLabel::kPaceMs - 1;
    label->setCaptionPaced(QStringLiteral("2"));
    QCOMPARE(label->Caption(), QStringLiteral("2"));
    QCOMPARE(label->text(), QStringLiteral("1"));
    clock.now += 1;
    label->setCaptionPaced(QStringLiteral("3"));
    QCOMPARE(label->text(), QStringLiteral("3"));
    clock.now += 1;
    label->setCaptionPaced(QStringLiteral("4"));
    QCOMPARE(label->text(), QStringLiteral("3"));
    label->showCaptionNow();
    QCOMPARE(label->text(), QStringLiteral("4"));
    // A caption set outright replaces one that waits; nothing old comes back after it.
    clock.now += 1;
    label->setCaptionPaced(QStringLiteral("5"));
    label->setCaption(QStringLiteral("0"));
    label->showCaptionNow();
    QCOMPARE(label->text(), QStringLiteral("0"));
    QCOMPARE(label->Caption(), QStringLiteral("0"));
}

// The drills' and DragIt's plain option buttons: a round mark with the caption beside
// it on the control's own colours; Click only for the newly selected one.
void TestToolkitControls::plainOptionButtons() {
    QWidget w;
    w.resize(300, 100);
    auto* group = new QButtonGroup(&w);
    auto* speak = new VbOption(&w, "Option_Uitspraak_herkenning(1)", QRect(2, 2, 160, 33), "Spreek het uit",
                               group, 1, false);
    auto* sound = new VbOption(&w, "Option_Uitspraak_herkenning(2)", QRect(2, 40, 160, 33), "Het geluid van.",
                               group, 2, false);
    for (VbOption* o : {speak, sound}) {
        Vb::setBackColor(o, 0x000000);
        Vb::setForeColor(o, 0x78D10C);
    }
    speak->select();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!speak->isGraphical());
    QSignalSpy selected(group, &QButtonGroup::idClicked);
    QList<int> heard;
    connect(sound, &VbOption::selected, [&](int i) { heard << i; });
    connect(speak, &VbOption::selected, [&](int i) { heard << i; });
    QTest::mouseClick(sound, Qt::LeftButton);
    QTest::mouseClick(sound, Qt::LeftButton);
    QCOMPARE(heard, QList<int>{2});
    QVERIFY(sound->Value() && !speak->Value());
    // Painted on its own back colour, with the caption in its fore colour, and not as
    // a raised button: the corners are the back colour.
    const QImage img = sound->grab().toImage();
    QCOMPARE(img.pixelColor(img.width() - 1, 0), QColor(0, 0, 0));
    QCOMPARE(img.pixelColor(0, img.height() - 1), QColor(0, 0, 0));
    bool caption = false;
    for (int y = 0; y < img.height() && !caption; ++y)
        for (int x = 20; x < img.width() && !caption; ++x)
            caption = img.pixelColor(x, y) == QColor(0x0C, 0xD1, 0x78);
    QVERIFY(caption);
    // The graphical kind still draws a push button.
    auto* button = new VbOption(&w, "Option_Grootheden(1)", QRect(2, 80, 114, 28), "Engels", nullptr, 1);
    QVERIFY(button->isGraphical());
}

void TestToolkitControls::twipsAndColours() {
    QCOMPARE(Look::twips(120, 2280, 4335, 1335), QRect(8, 152, 289, 89));
    QCOMPARE(Look::px(7), 0);
    QCOMPARE(Look::px(8), 1);
    QCOMPARE(Look::px(-8), -1);
    QWidget w;
    Vb::setBackColor(&w, 0x8080FF);
    QCOMPARE(w.palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x80));
    QCOMPARE(Vb::backColor(&w), quint32(0x8080FF));
    Vb::setForeColor(&w, 0x808000);
    QCOMPARE(w.palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x80));
    QCOMPARE(Vb::foreColor(&w), quint32(0x808000));
}

OVANTA_TEST_MAIN(TestToolkitControls)
#include "test_toolkit_controls.moc"

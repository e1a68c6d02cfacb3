// The rest after a drop and the shuffle of the rows on the drill windows: the bar, the
// formula icons, the rows' slide to three slots with their lines, and what a drop, a
// Stop or an opening during a slide does.
#include "DrillFixture.h"
#include "PictureChecks.h"
#include "TestMain.h"

#include "frame/state/Settings.h"
#include "frame/toolkit/Pictures.h"

#include <QSet>
#include <QTest>

namespace {
const QColor kIdle(200, 40, 40);
const QColor kLit(40, 200, 40);

// Every formula icon as a small picture: red while idle, green when lit. They are at
// hand, as after their first showing: each tick shows the icons it asks for at once.
void writeIcons(DrillFixture& f, const DrillDesign::Drill& d) {
    for (int k = 1; k <= 5; ++k) {
        f.t.writePicture(d.formulaIcon(k, false), QSize(8, 8), kIdle);
        f.t.writePicture(d.formulaIcon(k, true), QSize(8, 8), kLit);
    }
    for (int k = 1; k <= 5; ++k)
        for (const bool lit : {false, true})
            QTRY_VERIFY_WITH_TIMEOUT(!Pictures::image(d.formulaIcon(k, lit)).isNull(),
                                     PictureChecks::kComingMs);
}

// Which header icons show their lit picture, as "10100".
QString litIcons(Form_Drill* d) {
    QString out;
    for (int k = 1; k <= 5; ++k) {
        const QImage img = d->Picture_Formule[std::size_t(k)]->picture().toImage();
        out += !img.isNull() && img.pixelColor(0, 0) == kLit ? '1' : '0';
    }
    return out;
}

// The slot (1..3) each row stands on, 0 for a row between slots.
QList<int> slotsOf(Form_Drill* d) {
    const DrillState& st = DrillState::get();
    QList<int> out;
    for (int r = 1; r <= 3; ++r) {
        int slot = 0;
        for (int k = 1; k <= 3; ++k)
            if (d->FrameBack[std::size_t(r)]->y() == st.PlaatsTop[std::size_t(k)]) slot = k;
        out << slot;
    }
    return out;
}

void verifyRowsOnSlots(Form_Drill* d) {
    const QList<int> places = slotsOf(d);
    QCOMPARE(QSet<int>(places.begin(), places.end()), (QSet<int>{1, 2, 3}));
    const DrillState& st = DrillState::get();
    for (int r = 1; r <= 3; ++r) {
        const int slot = places[r - 1];
        QCOMPARE(slot, st.PlaatsRij[std::size_t(r)]);
        QCOMPARE(d->LineGrootheid[std::size_t(r)]->Y2(), st.PlaatsLijnY2[std::size_t(slot)]);
        // The three frames of a row move together.
        QCOMPARE(d->FrameBackEenheid[std::size_t(r)]->y(), d->FrameBack[std::size_t(r)]->y());
        QCOMPARE(d->FrameBackEenheidSymbool[std::size_t(r)]->y(), d->FrameBack[std::size_t(r)]->y());
    }
}
} // namespace

class TestDrillRest : public QObject {
    Q_OBJECT
private slots:
    void restLightsTheFormula_data();
    void restLightsTheFormula();
    void restAfterAnOpeningLightsNothing();
    void dropDuringASlide_data();
    void dropDuringASlide();
    void stopDuringARest();
    void openingDuringASlideKeepsTheSlots();
};

void TestDrillRest::restLightsTheFormula_data() {
    QTest::addColumn<int>("tag");
    QTest::newRow("F = m x a") << 1;
    QTest::newRow("U = I x R") << 2;
    QTest::newRow("P = U x I") << 3;
}

void TestDrillRest::restLightsTheFormula() {
    QFETCH(int, tag);
    DrillFixture f;
    writeIcons(f, DrillDesign::drill(tag));
    Form_Drill* d = f.open(tag);
    f.drop(d, f.rightRow(d));
    DrillFixture::finishRest(d); // the first rest after the opening
    QCOMPARE(d->restWidth(), 15);

    f.drop(d, f.wrongRow(d));
    const QString answer = d->LinkItem();
    QStringList seen; // "tick: icons" whenever the icons change
    QString last = litIcons(d);
    QCOMPARE(last, QStringLiteral("00000"));
    int tick = 0;
    while (d->Timer_Rust->Enabled()) {
        ++tick;
        d->Timer_Rust_Timer();
        const QString now = litIcons(d);
        if (now != last) seen << QStringLiteral("%1: %2").arg(tick).arg(now);
        last = now;
        QVERIFY(tick < 200);
    }
    QCOMPARE(seen,
             (QStringList{"3: 10000", "19: 11000", "39: 11100", "59: 11110", "79: 11111", "122: 00000"}));
    QCOMPARE(d->restWidth(), 15);
    QCOMPARE(DrillState::get().LaatsteRij, 0);
    QVERIFY(d->LinkItem() != answer);
    verifyRowsOnSlots(d);
}

void TestDrillRest::restAfterAnOpeningLightsNothing() {
    DrillFixture f;
    writeIcons(f, DrillDesign::drill(1));
    Form_Drill* d = f.open(1);
    QCOMPARE(d->restWidth(), 0);
    f.drop(d, f.rightRow(d));
    int tick = 0;
    while (d->Timer_Rust->Enabled()) {
        ++tick;
        d->Timer_Rust_Timer();
        QCOMPARE(litIcons(d), QStringLiteral("00000"));
    }
    // The first width past the holder's, from 0 in steps of 25.
    QCOMPARE(tick, 123);
}

void TestDrillRest::dropDuringASlide_data() {
    QTest::addColumn<int>("tag");
    QTest::newRow("F = m x a") << 1;
    QTest::newRow("P = U x I") << 3;
}

void TestDrillRest::dropDuringASlide() {
    QFETCH(int, tag);
    DrillFixture f;
    Form_Drill* d = f.open(tag);
    // Row 1 (on slot 1) had slot 2 last time: 0.5 (slot 2) is drawn again, 0.9 sends it
    // to slot 3; row 2 may not have 3, 0.1 gives it 1; row 3 takes slot 2.
    DrillState::get().VorigePlaatsRij1 = 2;
    f.random->script = {0.5f, 0.9f, 0.1f};
    f.drop(d, f.rightRow(d));
    const QString answer = d->LinkItem();
    const int randomizes = f.random->randomizes;

    int dropsMade = 0;
    int mostBetweenSlots = 0;
    QList<QSet<int>> tops(4);
    f.t.fakes.clock->onPump = [&] {
        if (!d->shuffling()) return;
        const QList<int> places = slotsOf(d);
        mostBetweenSlots = std::max(mostBetweenSlots, int(places.count(0)));
        for (int r = 1; r <= 3; ++r)
            tops[r] << d->FrameBack[std::size_t(r)]->y();
        // A drop in the middle of row 1's slide, and the rest's next tick.
        if (dropsMade == 0 && places[0] == 0) {
            ++dropsMade;
            QCOMPARE(d->LinkItem(), answer);
            f.drop(d, f.rightRow(d));
            QVERIFY(d->Timer_Rust->Enabled());
            d->Timer_Rust_Timer();
        }
    };
    while (d->Timer_Rust->Enabled())
        d->Timer_Rust_Timer();
    f.t.fakes.clock->onPump = nullptr;

    QCOMPARE(dropsMade, 1);
    // The drop in the slide counted against the question still asked.
    QCOMPARE(DrillState::get().scores.Goed, 2);
    // Two shuffles and two letters, one after the other: the rows never slid two ways.
    QCOMPARE(f.random->randomizes - randomizes, 6);
    QCOMPARE(mostBetweenSlots, 1);
    verifyRowsOnSlots(d);
    // Row 1 went two slots down a pixel at a time, then on; row 2 one slot up.
    for (int y = 280; y <= 584; ++y)
        QVERIFY(tops[1].contains(y));
    for (int y = 280; y <= 432; ++y)
        QVERIFY(tops[2].contains(y));
    // The second shuffle gave row 1 another slot number again.
    QVERIFY(DrillState::get().PlaatsRij[1] != 3);
    QCOMPARE(DrillState::get().VorigePlaatsRij1, DrillState::get().PlaatsRij[1]);
    QVERIFY(!d->shuffling());
    QCOMPARE(d->restWidth(), 15);
}

void TestDrillRest::stopDuringARest() {
    DrillFixture f;
    f.t.writeWav(QStringLiteral("\\Geluiden\\Stemmen\\Nask\\Grootheden\\Narrator\\Kracht.wav"));
    f.t.writeWav(QStringLiteral("\\Geluiden\\Stemmen\\Nask\\Grootheden\\Narrator\\Massa.wav"));
    f.t.writeWav(QStringLiteral("\\Geluiden\\Stemmen\\Nask\\Grootheden\\Narrator\\Versnelling.wav"));
    Form_Drill* d = f.open(1);
    f.startGame(d, 2);
    f.drop(d, f.rightRow(d));
    d->CMD_Hoofdmenu->click();
    const QString answer = d->LinkItem();
    QVERIFY(!d->isVisible());
    QVERIFY(d->Timer_Rust->Enabled());
    f.t.fakes.sound->played.clear();
    const qint64 before = f.t.fakes.clock->now;
    DrillFixture::finishRest(d);
    // The rest ends on the hidden window: shuffled, a new letter, spoken as practice is.
    verifyRowsOnSlots(d);
    QVERIFY(d->LinkItem() != answer);
    QCOMPARE(f.played().size(), 1);
    QVERIFY(f.played().first().endsWith(d->design().woord(d->design().rowOf(d->LinkItem())) + ".wav"));
    // A slide no one sees takes no time.
    QCOMPARE(f.t.fakes.clock->now, before);
}

void TestDrillRest::openingDuringASlideKeepsTheSlots() {
    DrillFixture f;
    Form_Drill* d = f.open(2);
    const std::array<int, 4> places = DrillState::get().PlaatsTop;
    f.drop(d, f.rightRow(d));
    bool reopened = false;
    f.t.fakes.clock->onPump = [&] {
        if (reopened || !d->shuffling()) return;
        reopened = true;
        d->CMD_Hoofdmenu->click();
        f.open(2);
    };
    DrillFixture::finishRest(d);
    f.t.fakes.clock->onPump = nullptr;
    QVERIFY(reopened);
    QCOMPARE(DrillState::get().PlaatsTop, places);
    verifyRowsOnSlots(d);
}

OVANTA_TEST_MAIN(TestDrillRest)
#include "test_drill_rest.moc"

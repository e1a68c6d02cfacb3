// The settings panel's rules: enabled subjects, its lists, the volume bars, the voice
// entry, when the panel may be left and where its slides put it.
#include "TestMain.h"
#include "aimit/PanelRules.h"
#include "frame/catalogue/Catalogue.h"

#include <QTest>

using Outcome = AimPanel::LeaveGuard::Outcome;
Q_DECLARE_METATYPE(Outcome)

class TestPanelRules : public QObject {
    Q_OBJECT
private slots:
    void subjectSwitches_data();
    void subjectSwitches();
    void chapterLists_data();
    void chapterLists();
    void musicList_data();
    void musicList();
    void volumeBars();
    void voiceEntry();
    void leaveRule_data();
    void leaveRule();
    void oneMessagePerAttempt();
    void okIsAnAttemptEachTime();
    void slides();
};

void TestPanelRules::subjectSwitches_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QString>("column");
    // The six buttons and the switch each one reads, Metaal's included.
    QTest::addRow("Natuurkunde") << 2 << "Nask Speelbaar";
    QTest::addRow("Elektro") << 3 << "Elektro Speelbaar";
    QTest::addRow("Engels") << 4 << "Engels Speelbaar";
    QTest::addRow("Duits") << 5 << "Duits Speelbaar";
    QTest::addRow("Pneumatiek") << 6 << "Pneumatiek Speelbaar";
    QTest::addRow("Metaal") << 7 << "Metaal Speelbaar";
}

void TestPanelRules::subjectSwitches() {
    QFETCH(int, vak);
    QFETCH(QString, column);
    QCOMPARE(Catalogue::subjectSwitch(Catalogue::Screen::AimIt, vak), column);
    QVERIFY(AimPanel::subjectEnabled(QVariant(true)));
    QVERIFY(AimPanel::subjectEnabled(QVariant(qint64(-1))));
    QVERIFY(!AimPanel::subjectEnabled(QVariant(false)));
    QVERIFY(!AimPanel::subjectEnabled(QVariant(qint64(0))));
    QVERIFY(!AimPanel::subjectEnabled(QVariant()));                          // Null
    QVERIFY(!AimPanel::subjectEnabled(QVariant(QMetaType(QMetaType::Int)))); // a typed Null
}

void TestPanelRules::chapterLists_data() {
    QTest::addColumn<int>("vak");
    QTest::addColumn<QStringList>("chapters");
    QTest::addRow("Natuurkunde") << 2 << QStringList{"F = m x a"};
    QTest::addRow("Elektro") << 3
                             << QStringList{"U = I x R", "P = U x I", "Symbolen Installatie",
                                            "Symbolen Stroomkring", "Schakelmateriaal"};
    QTest::addRow("Engels") << 4
                            << QStringList{
                                   "Zomaar Wat", "Wild Animals I", "Wild Animals II", "Domestic Animals",
                                   "Insects I",  "Insects II",     "Music",           "Computers",
                                   "Tools"};
    QTest::addRow("Duits") << 5 << QStringList{"Zomaar Wat", "Transport"};
    QTest::addRow("Pneumatiek") << 6 << QStringList{"Onderdelen", "Symbolen 01"};
    QTest::addRow("Metaal") << 7 << QStringList{"Lasnaden", "Symbolen lasnaden"};
    QTest::addRow("Biologie is not offered") << 9 << QStringList{};
}

void TestPanelRules::chapterLists() {
    QFETCH(int, vak);
    QFETCH(QStringList, chapters);
    QCOMPARE(AimPanel::chapterTexts(vak), chapters);
}

void TestPanelRules::musicList_data() {
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QStringList>("list");
    QTest::addRow("the first piece heads the list")
        << QStringList{"Game.mid", "Growpain.mid", "Klassiek.mid"}
        << QStringList{"Klassiek.mid", "Game.mid", "Growpain.mid"};
    QTest::addRow("and is there when missing")
        << QStringList{"Game.mid", "Growpain.mid"} << QStringList{"Klassiek.mid", "Game.mid", "Growpain.mid"};
    QTest::addRow("named once however the disk spells it")
        << QStringList{"Game.mid", "KLASSIEK.MID", "Zomer.mid"}
        << QStringList{"Klassiek.mid", "Game.mid", "Zomer.mid"};
    QTest::addRow("an empty folder") << QStringList{} << QStringList{"Klassiek.mid"};
}

void TestPanelRules::musicList() {
    QFETCH(QStringList, listing);
    QFETCH(QStringList, list);
    QCOMPARE(AimPanel::musicList(listing), list);
}

void TestPanelRules::volumeBars() {
    // Top loudest on both bars; the values the bars start at match the window's load.
    QCOMPARE(AimPanel::midiVolume(0), 0);
    QCOMPARE(AimPanel::midiVolume(10), -1000);
    QCOMPARE(AimPanel::midiVolume(50), -5000);
    QCOMPARE(AimPanel::wavLevel(0), 63);
    QCOMPARE(AimPanel::wavLevel(15), 48);
    QCOMPARE(AimPanel::wavLevel(63), 0);
}

void TestPanelRules::voiceEntry() {
    QCOMPARE(AimPanel::voiceEntry(1), 0);
    QCOMPARE(AimPanel::voiceEntry(7), 6);
    // The eighth voice set is not on this list: no entry shows.
    QCOMPARE(AimPanel::voiceEntry(8), -1);
    QCOMPARE(AimPanel::voiceEntry(0), -1);
}

void TestPanelRules::leaveRule_data() {
    QTest::addColumn<bool>("panelVisible");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<Outcome>("outcome");
    QTest::addRow("panel hidden") << false << true << "" << Outcome::Nothing;
    QTest::addRow("no subject chosen yet") << true << false << "" << Outcome::Leave;
    QTest::addRow("subject without chapter") << true << true << "" << Outcome::Warn;
    QTest::addRow("chapter chosen") << true << true << "Music" << Outcome::Leave;
}

void TestPanelRules::leaveRule() {
    QFETCH(bool, panelVisible);
    QFETCH(bool, hint);
    QFETCH(QString, chapter);
    QFETCH(Outcome, outcome);
    AimPanel::LeaveGuard guard;
    QCOMPARE(guard.mouseMove(panelVisible, hint, chapter), outcome);
    if (panelVisible) QCOMPARE(AimPanel::LeaveGuard().ok(hint, chapter), outcome);
}

void TestPanelRules::oneMessagePerAttempt() {
    AimPanel::LeaveGuard guard;
    QCOMPARE(guard.mouseMove(true, true, ""), Outcome::Warn);
    // Further moves over the play area in the same attempt stay quiet.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(guard.mouseMove(true, true, ""), Outcome::Nothing);
    // Back to the panel and out again: a new attempt, a new message.
    guard.newAttempt();
    QCOMPARE(guard.mouseMove(true, true, ""), Outcome::Warn);
    QCOMPARE(guard.mouseMove(true, true, ""), Outcome::Nothing);
    // Once a chapter is picked the next move leaves.
    QCOMPARE(guard.mouseMove(true, true, "Tools"), Outcome::Leave);
    QVERIFY(!guard.warned());
}

void TestPanelRules::okIsAnAttemptEachTime() {
    AimPanel::LeaveGuard guard;
    QCOMPARE(guard.ok(true, ""), Outcome::Warn);
    QCOMPARE(guard.ok(true, ""), Outcome::Warn);
    // Straight after OK's message the play area does not repeat it.
    QCOMPARE(guard.mouseMove(true, true, ""), Outcome::Nothing);
    QCOMPARE(guard.ok(true, "Tools"), Outcome::Leave);
}

void TestPanelRules::slides() {
    // A window 1280 pixels wide: the panel rests at 14640 twips (pixel 976).
    QCOMPARE(AimPanel::restingLeft(19200, AimPanel::kPanelWidth), 14640);
    const QList<int> in = AimPanel::slideInLefts(19200);
    QCOMPARE(in.size(), 78); // 77 steps, then R once more
    QCOMPARE(in.first(), 19200);
    QCOMPARE(in.at(1), 19140);
    QCOMPARE(in.at(76), 14640);
    QCOMPARE(in.last(), 14640);
    const QList<int> out = AimPanel::slideOutLefts(19200);
    QCOMPARE(out.size(), 4561);
    QCOMPARE(out.first(), 14640);
    QCOMPARE(out.at(1), 14641);
    QCOMPARE(out.last(), 19200);
    // A distance that is no multiple of the step still ends the slide-in on R.
    const QList<int> odd = AimPanel::slideInLefts(19200, 4500);
    QCOMPARE(odd.at(odd.size() - 2), 14700);
    QCOMPARE(odd.last(), 14670);
}

OVANTA_TEST_MAIN(TestPanelRules)
#include "test_panel_rules.moc"

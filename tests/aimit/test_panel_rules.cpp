// The settings panel's own rules: the chapters of its subjects and when the panel may
// be left.
#include "TestMain.h"
#include "aimit/PanelRules.h"

#include <QTest>

using Outcome = AimPanel::LeaveGuard::Outcome;
Q_DECLARE_METATYPE(Outcome)

class TestPanelRules : public QObject {
    Q_OBJECT
private slots:
    void chapterLists_data();
    void chapterLists();
    void leaveRule_data();
    void leaveRule();
    void oneMessagePerAttempt();
    void okIsAnAttemptEachTime();
};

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
    // Leaving ends the attempt: the next one warns again at its first move.
    QCOMPARE(guard.mouseMove(true, true, ""), Outcome::Warn);
}

void TestPanelRules::okIsAnAttemptEachTime() {
    AimPanel::LeaveGuard guard;
    QCOMPARE(guard.ok(true, ""), Outcome::Warn);
    QCOMPARE(guard.ok(true, ""), Outcome::Warn);
    // Straight after OK's message the play area does not repeat it.
    QCOMPARE(guard.mouseMove(true, true, ""), Outcome::Nothing);
    QCOMPARE(guard.ok(true, "Tools"), Outcome::Leave);
}

OVANTA_TEST_MAIN(TestPanelRules)
#include "test_panel_rules.moc"

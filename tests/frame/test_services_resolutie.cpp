/*
 * Checks the display-size rule applied at start and the restore at the end, driving Resolutie and
 * EndProgram against the fake display, message boxes and end hook held in TestProgram. Each test
 * sets the fake screen size, then calls PasResolutieAan, which records the start size in Settings
 * and may ask for a new one. The test then reads the requests the fake display logged. The restore
 * asks for something only when the start set ResolutieGewijzigd, so HerstelResolutie has to follow
 * PasResolutieAan in the same TestProgram.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/services/EndProgram.h"
#include "frame/services/Resolutie.h"
#include "frame/state/Settings.h"

#include <QTest>

// The display-size rule of the start and the restore at the end.
class TestServicesResolutie : public QObject {
    Q_OBJECT
private slots:
    void startRule_data();
    void startRule();
    void refusedSwitch_data();
    void refusedSwitch();
    void restoreOnlyWhenSwitched_data();
    void restoreOnlyWhenSwitched();
    void endOfProgramRestoresBeforeEnding();
};

// The rows mark the edges of the rule: below 1280 wide the start asks for 1280 x 768, from 1280 to
// 1919 wide it leaves the screen alone, exactly 1920 wide asks for 1280 x 720 whatever the height,
// and above 1920 nothing is asked.
void TestServicesResolutie::startRule_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("asked"); // empty: nothing asked
    QTest::addRow("1279 wide") << QSize(1279, 1024) << QSize(1280, 768);
    QTest::addRow("1024 x 768") << QSize(1024, 768) << QSize(1280, 768);
    QTest::addRow("800 x 600") << QSize(800, 600) << QSize(1280, 768);
    QTest::addRow("1280 x 720") << QSize(1280, 720) << QSize();
    QTest::addRow("1280 x 1024") << QSize(1280, 1024) << QSize();
    QTest::addRow("1366 x 768") << QSize(1366, 768) << QSize();
    QTest::addRow("1919 wide") << QSize(1919, 1080) << QSize();
    QTest::addRow("1920 x 1080") << QSize(1920, 1080) << QSize(1280, 720);
    QTest::addRow("1920 x 1200") << QSize(1920, 1200) << QSize(1280, 720);
    QTest::addRow("1921 wide") << QSize(1921, 1080) << QSize();
    QTest::addRow("2560 x 1440") << QSize(2560, 1440) << QSize();
}

void TestServicesResolutie::startRule() {
    QFETCH(QSize, screen);
    QFETCH(QSize, asked);
    TestProgram t;
    t.fakes.display->size = screen;
    Resolutie::PasResolutieAan();

    const Settings& s = Settings::get();
    QCOMPARE(s.OrigineleBreedte, screen.width());
    QCOMPARE(s.OrigineleHoogte, screen.height());
    // ResolutieGewijzigd is set exactly when a size was asked, which isValid turns the empty QSize
    // of the data rows into false for.
    QCOMPARE(s.ResolutieGewijzigd, asked.isValid());
    if (asked.isValid()) {
        QCOMPARE(t.fakes.display->requests, QList<QSize>{asked});
        QCOMPARE(QSize(s.DoelBreedte, s.DoelHoogte), asked);
        QCOMPARE(t.fakes.display->size, asked);
    } else {
        QVERIFY(t.fakes.display->requests.isEmpty());
        QCOMPARE(t.fakes.display->size, screen);
    }
    // Neither branch of the rule may show a message box when the fake display accepts the request.
    QVERIFY(t.fakes.boxes->shown.isEmpty());
}

void TestServicesResolutie::refusedSwitch_data() {
    QTest::addColumn<int>("answer");
    QTest::addRow("refused") << int(DisplayModes::Result::Failed);
    QTest::addRow("needs a restart") << int(DisplayModes::Result::NeedsRestart);
}

void TestServicesResolutie::refusedSwitch() {
    QFETCH(int, answer);
    TestProgram t;
    t.fakes.display->size = QSize(1920, 1080);
    // The fake display gives this answer to the 1280 x 720 request that a 1920 wide screen
    // triggers, so the switch is refused and the size stays as it was.
    t.fakes.display->answer = DisplayModes::Result(answer);
    Resolutie::PasResolutieAan();

    QCOMPARE(t.fakes.display->size, QSize(1920, 1080));
    QCOMPARE(t.fakes.boxes->shown.size(), 1);
    const auto& box = t.fakes.boxes->shown.first();
    QCOMPARE(box.title, QString("Fout"));
    QCOMPARE(box.text, QString("De gewenste resolutie wordt nog niet ondersteund."));
    QCOMPARE(box.buttons, MessageBoxes::Buttons::Ok);
    // Still marked, so the end of the program asks for the start size again.
    QVERIFY(Settings::get().ResolutieGewijzigd);
    t.fakes.boxes->clear();
    Resolutie::HerstelResolutie();
    // The request log keeps the refused 1280 x 720 first, then the restore's request for the
    // recorded start size.
    QCOMPARE(t.fakes.display->requests, (QList<QSize>{QSize(1280, 720), QSize(1920, 1080)}));
}

void TestServicesResolutie::restoreOnlyWhenSwitched_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("noResChange");
    QTest::addColumn<QList<QSize>>("requests");
    QTest::addRow("switched at start")
        << QSize(1920, 1200) << false << QList<QSize>{QSize(1280, 720), QSize(1920, 1200)};
    QTest::addRow("narrow screen") << QSize(1024, 768) << false
                                   << QList<QSize>{QSize(1280, 768), QSize(1024, 768)};
    QTest::addRow("left alone at start") << QSize(1600, 900) << false << QList<QSize>{};
    QTest::addRow("NoResChange") << QSize(1920, 1080) << true << QList<QSize>{};
}

void TestServicesResolutie::restoreOnlyWhenSwitched() {
    QFETCH(QSize, screen);
    QFETCH(bool, noResChange);
    QFETCH(QList<QSize>, requests);
    TestProgram t;
    t.fakes.display->size = screen;
    // The start splash applies the rule unless the command line said NoResChange.
    if (!noResChange) Resolutie::PasResolutieAan();
    // HerstelResolutie asks for the recorded start size only after a switch; in the rows with no
    // switch the log stays empty and the screen keeps its size.
    Resolutie::HerstelResolutie();
    QCOMPARE(t.fakes.display->requests, requests);
    QCOMPARE(t.fakes.display->size, screen);
    QVERIFY(t.fakes.boxes->shown.isEmpty());
}

void TestServicesResolutie::endOfProgramRestoresBeforeEnding() {
    TestProgram t;
    t.fakes.display->size = QSize(1920, 1080);
    Resolutie::PasResolutieAan();
    QSize sizeAtEnd;
    // The end hook copies the display size at the moment the program ends, so the check below
    // proves the restore ran before the end, not after it.
    t.fakes.end->onEnd = [&] { sizeAtEnd = t.fakes.display->size; };
    EndProgram::restoreDisplayAndEnd(0);
    QVERIFY(t.fakes.end->ended);
    // A count of 1 shows restoreDisplayAndEnd ends the program once.
    QCOMPARE(t.fakes.end->count, 1);
    QCOMPARE(sizeAtEnd, QSize(1920, 1080));
}

OVANTA_TEST_MAIN(TestServicesResolutie)
#include "test_services_resolutie.moc"

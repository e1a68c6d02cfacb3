// The rules the games' settings panels share: music list, volume bars, voice list and
// the sound label.
#include "TestMain.h"
#include "frame/services/GamePanel.h"

#include <QTest>

class TestGamePanel : public QObject {
    Q_OBJECT
private slots:
    void musicList_data();
    void musicList();
    void volumeBars();
    void voiceList();
    void soundLabel();
};

// Each row lists the folder's pieces and the expected list: the first piece is put at the head,
// added when it is missing and not repeated when present.
void TestGamePanel::musicList_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("list");
    QTest::addRow("the first piece heads the list")
        << "Klassiek.mid" << QStringList{"Game.mid", "Growpain.mid", "Klassiek.mid"}
        << QStringList{"Klassiek.mid", "Game.mid", "Growpain.mid"};
    QTest::addRow("and is there when missing") << "Klassiek.mid" << QStringList{"Game.mid", "Growpain.mid"}
                                               << QStringList{"Klassiek.mid", "Game.mid", "Growpain.mid"};
    // Names are compared with case, so "GROWPAIN.MID" stays as a piece of its own after the first.
    QTest::addRow("another spelling is another piece")
        << "Growpain.mid" << QStringList{"GROWPAIN.MID", "Growpain.mid"}
        << QStringList{"Growpain.mid", "GROWPAIN.MID"};
    QTest::addRow("an empty folder") << "Game.mid" << QStringList{} << QStringList{"Game.mid"};
}

void TestGamePanel::musicList() {
    QFETCH(QString, first);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, list);
    QCOMPARE(GamePanel::musicList(first, listed), list);
}

void TestGamePanel::volumeBars() {
    // The bars' start values (10 and 15) match what a game sets when it loads.
    QCOMPARE(GamePanel::musicVolume(0), 0);
    // The expected values fit a bar position times -100: 10 gives -1000 and 50 gives -5000.
    QCOMPARE(GamePanel::musicVolume(10), -1000);
    QCOMPARE(GamePanel::musicVolume(50), -5000);
    // The expected levels fit 63 minus the bar: 15 gives 48, and 0 and 63 swap ends.
    QCOMPARE(GamePanel::waveLevel(0), 63);
    QCOMPARE(GamePanel::waveLevel(15), 48);
    QCOMPARE(GamePanel::waveLevel(63), 0);
}

void TestGamePanel::voiceList() {
    // Voices 1 to 7 map to indexes 0 to 6; 0 and 8 fall outside and give -1.
    QCOMPARE(GamePanel::voiceListIndex(1), 0);
    QCOMPARE(GamePanel::voiceListIndex(7), 6);
    QCOMPARE(GamePanel::voiceListIndex(8), -1);
    QCOMPARE(GamePanel::voiceListIndex(0), -1);
}

void TestGamePanel::soundLabel() {
    // The caption and the colour both follow the flag.
    QCOMPARE(GamePanel::soundCaption(true), QStringLiteral("AAN"));
    QCOMPARE(GamePanel::soundColour(true), 0x00C0FFC0u);
    QCOMPARE(GamePanel::soundCaption(false), QStringLiteral("UIT"));
    QCOMPARE(GamePanel::soundColour(false), 0x00C0C0FFu);
}

OVANTA_TEST_MAIN(TestGamePanel)
#include "test_game_panel.moc"

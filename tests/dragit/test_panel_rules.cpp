// The settings panel's rules: the music list, the volume bars, the voice list and the
// sound label.
#include "TestMain.h"

#include "dragit/PanelRules.h"

#include <QTest>

using namespace DragItPanel;

// QTest runs each private slot as a test, and the _data slots supply the rows of their namesakes.
class TestPanelRules : public QObject {
    Q_OBJECT
private slots:
    void musicList_data();
    void musicList();
    void bars_data();
    void bars();
    void voiceList_data();
    void voiceList();
    void soundLabel();
};

// musicList puts "Growpain.mid" first, moving it there when the folder lists it and adding it when
// the folder does not. The other names stay in their listed order.
void TestPanelRules::musicList_data() {
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("list");
    QTest::addRow("folder with the piece") << QStringList{"Game.mid", "Growpain.mid", "Rustig.mid"}
                                           << QStringList{"Growpain.mid", "Game.mid", "Rustig.mid"};
    QTest::addRow("folder without it") << QStringList{"Game.mid"} << QStringList{"Growpain.mid", "Game.mid"};
    QTest::addRow("empty or missing folder") << QStringList{} << QStringList{"Growpain.mid"};
    // Names compare case-sensitively, so a differently cased file is listed beside the default
    // piece.
    QTest::addRow("other case is another piece")
        << QStringList{"growpain.MID"} << QStringList{"Growpain.mid", "growpain.MID"};
}

void TestPanelRules::musicList() {
    QFETCH(QStringList, listed);
    QFETCH(QStringList, list);
    QCOMPARE(DragItPanel::musicList(listed), list);
}

// musicVolume gives -100 per step, so 50 becomes -5000. waveLevel gives 63 minus the value, so 15
// becomes 48 and 63 becomes 0.
void TestPanelRules::bars_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("music");
    QTest::addColumn<int>("wave");
    QTest::addRow("top") << 0 << 0 << 63;
    QTest::addRow("design values") << 10 << -1000 << 53;
    QTest::addRow("wave design value") << 15 << -1500 << 48;
    QTest::addRow("music bottom") << 50 << -5000 << 13;
    QTest::addRow("wave bottom") << 63 << -6300 << 0;
}

void TestPanelRules::bars() {
    QFETCH(int, value);
    QFETCH(int, music);
    QFETCH(int, wave);
    QCOMPARE(musicVolume(value), music);
    QCOMPARE(waveLevel(value), wave);
}

// A voice number from 1 to 7 selects list row number minus one, while 8 and 0 have no row and give
// -1.
void TestPanelRules::voiceList_data() {
    QTest::addColumn<int>("stemIndex");
    QTest::addColumn<int>("listIndex");
    QTest::addRow("first set") << 1 << 0;
    QTest::addRow("Narrator") << 7 << 6;
    QTest::addRow("the home screen's eighth") << 8 << -1;
    QTest::addRow("none yet") << 0 << -1;
}

void TestPanelRules::voiceList() {
    QFETCH(int, stemIndex);
    QFETCH(int, listIndex);
    QCOMPARE(voiceListIndex(stemIndex), listIndex);
}

void TestPanelRules::soundLabel() {
    QCOMPARE(soundCaption(true), QStringLiteral("AAN"));
    QCOMPARE(soundCaption(false), QStringLiteral("UIT"));
    QCOMPARE(soundColour(true), 0x00C0FFC0u);
    QCOMPARE(soundColour(false), 0x00C0C0FFu);
    // The switched subjects run from 2 to 11 but leave out 8.
    QCOMPARE(switchedSubjects(), (QList<int>{2, 3, 4, 5, 6, 7, 9, 10, 11}));
}

OVANTA_TEST_MAIN(TestPanelRules)
#include "test_panel_rules.moc"

/*
 * Checks the sound helpers against TestProgram's fake sound device, message boxes and serial
 * ports, and against wave files that writeWav puts under the test's folder. PackWavVolume and
 * SetWavVolume turn two volumes from 0 to 63 into one 32-bit word and report out-of-range input
 * with a box. UnsignedNaarInteger reads 0 to 65535 as a signed 16-bit value. KlikGeluid, play and
 * playIfExists find paths under the program's folder regardless of case. ComPoortNaam and
 * ComPoortBestaat number the serial ports without opening them.
 */
#include "TestMain.h"
#include "TestProgram.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"

#include <QTest>

// The click sound, the wave volume and the plain sound helpers.
class TestServicesSounds : public QObject {
    Q_OBJECT
private slots:
    void wavVolume_data();
    void wavVolume();
    void unsignedToSigned_data();
    void unsignedToSigned();
    void clickFollowsTheSoundSwitch_data();
    void clickFollowsTheSoundSwitch();
    void playHelpers();
    void portExists();
};

// The expected words match each volume scaled by 65535 / 63 and rounded, with left in the low half
// and right in the high half: 48 gives 49931 (0xC30B), 1 gives 1040, 31 gives 32247 and 32 gives
// 33288, which passes 32767.
void TestServicesSounds::wavVolume_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<quint32>("packed");
    QTest::addColumn<bool>("box");
    QTest::addRow("48, 48 (a game's first load)") << 48 << 48 << quint32(0xC30BC30B) << false;
    QTest::addRow("63, 0") << 63 << 0 << quint32(0x0000FFFF) << false;
    QTest::addRow("0, 63") << 0 << 63 << quint32(0xFFFF0000) << false;
    QTest::addRow("0, 0") << 0 << 0 << quint32(0) << false;
    QTest::addRow("1, 31") << 1 << 31 << quint32((32247u << 16) | 1040u) << false;
    QTest::addRow("32 (crosses into the sign bit)") << 32 << 32 << quint32((33288u << 16) | 33288u) << false;
    // A side outside 0 to 63 becomes 0 and shows one box, while the other side is still packed.
    QTest::addRow("left 64 is silenced") << 64 << 48 << quint32(0xC30B0000) << true;
    QTest::addRow("right -1 is silenced") << 48 << -1 << quint32(0x0000C30B) << true;
}

void TestServicesSounds::wavVolume() {
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(quint32, packed);
    QFETCH(bool, box);
    TestProgram t;

    QCOMPARE(Sounds::PackWavVolume(left, right), packed);
    QCOMPARE(t.fakes.boxes->shown.size(), box ? 1 : 0);
    t.fakes.boxes->clear();

    // SetWavVolume returns 0 and hands the fake device the two halves of the same word, with the
    // same single box for bad input.
    QCOMPARE(Sounds::SetWavVolume(left, right, 0), 0);
    QCOMPARE(t.fakes.sound->left, quint16(packed & 0xFFFF));
    QCOMPARE(t.fakes.sound->right, quint16(packed >> 16));
    QCOMPARE(t.fakes.boxes->shown.size(), box ? 1 : 0);
    if (box) {
        const auto& r = t.fakes.boxes->shown.first();
        QCOMPARE(r.text, QString("Error in conversion from Unsigned to nSigned Integer"));
        QCOMPARE(r.title, QString("Ovt"));
        QCOMPARE(r.buttons, MessageBoxes::Buttons::Ok);
    }
}

// Values from 0 to 65535 are read as 16-bit two's complement, so 32768 gives -32768 and 65535
// gives -1; anything outside that gives 0 and one box.
void TestServicesSounds::unsignedToSigned_data() {
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint16>("expected");
    QTest::addColumn<bool>("box");
    QTest::addRow("0") << 0 << qint16(0) << false;
    QTest::addRow("32767") << 32767 << qint16(32767) << false;
    QTest::addRow("32768") << 32768 << qint16(-32768) << false;
    QTest::addRow("65535") << 65535 << qint16(-1) << false;
    QTest::addRow("65536") << 65536 << qint16(0) << true;
    QTest::addRow("-1") << -1 << qint16(0) << true;
}

void TestServicesSounds::unsignedToSigned() {
    QFETCH(qint32, value);
    QFETCH(qint16, expected);
    QFETCH(bool, box);
    TestProgram t;
    QCOMPARE(Sounds::UnsignedNaarInteger(value), expected);
    QCOMPARE(t.fakes.boxes->shown.size(), box ? 1 : 0);
}

void TestServicesSounds::clickFollowsTheSoundSwitch_data() {
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<QString>("fileOnDisk");
    QTest::addColumn<bool>("played");
    QTest::addRow("on") << true << "Geluiden/Click 01.wav" << true;
    // The click file is found even when its folder and name differ in case from Geluiden/Click
    // 01.wav.
    QTest::addRow("on, other case on disk") << true << "geluiden/click 01.WAV" << true;
    QTest::addRow("off") << false << "Geluiden/Click 01.wav" << false;
    // With sound on but no file, one call still reaches the device, yet nothing is recorded as
    // played.
    QTest::addRow("on, file missing") << true << "" << false;
}

void TestServicesSounds::clickFollowsTheSoundSwitch() {
    QFETCH(bool, soundOn);
    QFETCH(QString, fileOnDisk);
    QFETCH(bool, played);
    TestProgram t;
    if (!fileOnDisk.isEmpty()) t.writeWav(fileOnDisk);
    Settings::get().GeluidAan = soundOn;
    Sounds::KlikGeluid();
    QCOMPARE(t.fakes.sound->played.size(), played ? 1 : 0);
    if (played) QCOMPARE(t.fakes.sound->played.first(), t.path(fileOnDisk));
    if (soundOn) {
        // Asked for asynchronously, cutting off whatever played.
        QCOMPARE(t.fakes.sound->calls.size(), 1);
        QCOMPARE(t.fakes.sound->calls.first().flags, int(Sound::Async));
    } else {
        QVERIFY(t.fakes.sound->calls.isEmpty());
    }
    QVERIFY(t.fakes.boxes->shown.isEmpty());
}

void TestServicesSounds::playHelpers() {
    TestProgram t;
    t.writeWav("Geluiden/Stemmen/Engels/Standaard/Narrator/Dog.wav");
    // playIfExists looks first and asks for nothing when the file is missing.
    QVERIFY(!Sounds::playIfExists("\\Geluiden\\Stemmen\\Engels\\Standaard\\Narrator\\Cat.wav", Sound::Async));
    QVERIFY(t.fakes.sound->calls.isEmpty());
    // The leading backslash and Windows separators are accepted, the lower-case path still finds
    // Dog.wav, and with Async | NoStop it plays.
    QVERIFY(Sounds::playIfExists("\\geluiden\\stemmen\\engels\\standaard\\narrator\\dog.wav",
                                 Sound::Async | Sound::NoStop));
    QCOMPARE(t.fakes.sound->played,
             QStringList{t.path("Geluiden/Stemmen/Engels/Standaard/Narrator/Dog.wav")});
    // A path that leaves the program's folder is refused before anything plays.
    QVERIFY(!Sounds::play("..\\..\\etc\\passwd", Sound::Async));
    QVERIFY(!Sounds::playIfExists("/x/../../Dog.wav", Sound::Async));
    // Only the Dog.wav call reached the device; the two refused paths added none.
    QCOMPARE(t.fakes.sound->calls.size(), 1);
}

void TestServicesSounds::portExists() {
    TestProgram t;
    // With one configured port and two probed ones, numbers 1 to 3 are ttyS1, ttyUSB0 and ttyACM0.
    t.fakes.serial->configured = {"/dev/ttyS1"};
    t.fakes.serial->order = {"/dev/ttyUSB0", "/dev/ttyACM0"};
    t.fakes.serial->ports["/dev/ttyS1"].present = true;
    t.fakes.serial->ports["/dev/ttyACM0"].present = true;
    t.fakes.serial->ports["/dev/ttyUSB0"].present = false; // unplugged

    // Numbered in probe order: the school's own ports first.
    QCOMPARE(Sounds::ComPoortNaam(1), QString("/dev/ttyS1"));
    QCOMPARE(Sounds::ComPoortNaam(3), QString("/dev/ttyACM0"));
    QVERIFY(Sounds::ComPoortBestaat(1));
    // Number 2 is ttyUSB0, which is named but not present, so it does not exist; 0, -1 and the
    // unused number 4 are false as well.
    QVERIFY(!Sounds::ComPoortBestaat(2));
    QVERIFY(Sounds::ComPoortBestaat(3));
    QVERIFY(!Sounds::ComPoortBestaat(4));
    QVERIFY(!Sounds::ComPoortBestaat(0));
    QVERIFY(!Sounds::ComPoortBestaat(-1));
    // Asking never opens a port.
    QVERIFY(t.fakes.serial->opened.isEmpty());
    QVERIFY(!t.fakes.serial->isOpen());

    // A new search (number 1 again) sees a board plugged in meanwhile.
    t.fakes.serial->ports["/dev/ttyUSB0"].present = true;
    t.fakes.serial->order << "/dev/ttyUSB1";
    t.fakes.serial->ports["/dev/ttyUSB1"].present = true;
    QVERIFY(Sounds::ComPoortBestaat(1));
    QVERIFY(Sounds::ComPoortBestaat(2));
    // Number 4 is now ttyUSB1, added to the probe order after the first search.
    QVERIFY(Sounds::ComPoortBestaat(4));
}

OVANTA_TEST_MAIN(TestServicesSounds)
#include "test_services_sounds.moc"

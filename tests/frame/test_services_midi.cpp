/*
 * Tests the background-music service against the fake music output and message boxes that
 * TestProgram provides. A player must start on an output before a piece can load, and a piece
 * sounds only after setLooping and PlayMusic. The Midi helpers share one current player and one
 * current piece between calls. StartGameMusic makes both; SpeelMidi swaps in another piece;
 * GeluidAanUit flips the sound switch. Each test reads the fake's handle, piece table, volume and
 * call log to see what reached the output, and the last test swaps in the real SDL output.
 */
#include "MidiFiles.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "Watchdog.h"
#include "frame/services/Midi.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"

#include "platform/Platform.h"
#include "platform/real/SdlAudio.h"

#include <QFile>
#include <QTest>
#include <sys/stat.h>

// The games' background music: the player, its pieces and the three helpers of the
// settings panels.
class TestServicesMidi : public QObject {
    Q_OBJECT
private slots:
    void startupFailsWithoutOutput();
    void volume_data();
    void volume();
    void loadMusic();
    void emptyPieceDoesNothing();
    void looping();
    void speelMidiPlaysWhateverTheSoundSwitch();
    void speelMidiWithAMissingFile();
    void geluidAanUit();
    void gameWindowsFirstLoad_data();
    void gameWindowsFirstLoad();
    void replacedPlayerEndsItsMusic();
    void unplayablePieceGivesTheGamesMessage_data();
    void unplayablePieceGivesTheGamesMessage();
};

namespace {
// Each file holds only the four-byte header tag; with the fake output that is enough for LoadMusic
// to succeed, as loadMusic shows for Game.mid.
void writeMidiFolder(TestProgram& t) {
    for (const char* n : {"Growpain.mid", "Game.mid", "Klassiek.mid", "Rustig.mid"})
        t.writeFile(QString("Geluiden/MIDI/") + n, "MThd");
}

// A game window's first load, then its piece started looping.
void startGameAndPlay(const QString& piece) {
    // StartGameMusic leaves the piece loaded but silent; the two calls after it make it loop and
    // play.
    Midi::StartGameMusic(piece);
    Midi::HuidigMuziekStuk()->setLooping(true);
    Midi::HuidigMuziekStuk()->PlayMusic();
}

std::shared_ptr<clsDirectMusic8> startedPlayer() {
    auto p = std::make_shared<clsDirectMusic8>();
    // The result of Startup is not checked; the tests that use this rely on the fake output
    // opening by default.
    p->Startup(0);
    return p;
}
} // namespace

void TestServicesMidi::startupFailsWithoutOutput() {
    TestProgram t;
    writeMidiFolder(t);
    // Makes the fake output refuse to open, so Startup must report failure.
    t.fakes.music->canOpen = false;
    auto player = std::make_shared<clsDirectMusic8>();
    QVERIFY(!player->Startup(0));
    QVERIFY(!player->isStarted());
    // Without an output a piece cannot load, and nothing it does reaches the output.
    clsDMSequence8 piece;
    QVERIFY(!piece.LoadMusic(player, t.path("Geluiden/MIDI/Game.mid")));
    piece.setLooping(true);
    piece.PlayMusic();
    QVERIFY(!piece.Playing());
    // A volume set on an unstarted player must not reach the output at all, hence zero volume
    // calls.
    player->setVolume(-1000);
    QCOMPARE(t.fakes.music->volumeCalls, 0);
    // A playing handle of 0 means nothing is sounding on the output.
    QCOMPARE(t.fakes.music->playingHandle, 0);
}

void TestServicesMidi::volume_data() {
    QTest::addColumn<double>("volume");
    // Applied is the volume the fake holds afterwards, and 1 is the marker the test sets
    // beforehand.
    QTest::addColumn<int>("applied"); // 1 = "unchanged"
    QTest::addRow("first load -1000") << -1000.0 << -1000;
    QTest::addRow("bar at 50") << -5000.0 << -5000;
    QTest::addRow("full") << 0.0 << 0;
    // Volumes above 0 are dropped, so the marker 1 survives and no call is counted.
    QTest::addRow("positive ignored") << 500.0 << 1;
    // Halves round to even: -1000.5 becomes -1000 and -1001.5 becomes -1002.
    QTest::addRow("rounded, half to even") << -1000.5 << -1000;
    QTest::addRow("rounded, half to even up") << -1001.5 << -1002;
}

void TestServicesMidi::volume() {
    QFETCH(double, volume);
    QFETCH(int, applied);
    TestProgram t;
    // MuziekSpeler returns the shared player by reference, so this installs a started player for
    // MidiVolume to use.
    Midi::MuziekSpeler() = startedPlayer();
    // No accepted volume is positive, so a remaining 1 proves the call was skipped.
    t.fakes.music->volume = 1;
    Midi::MidiVolume(volume);
    QCOMPARE(t.fakes.music->volume, applied);
    // Every accepted value costs exactly one call to the output.
    QCOMPARE(t.fakes.music->volumeCalls, applied == 1 ? 0 : 1);
}

void TestServicesMidi::loadMusic() {
    TestProgram t;
    writeMidiFolder(t);
    auto player = startedPlayer();
    clsDMSequence8 piece;
    // An empty path is refused before the output is touched, so its log stays empty.
    QVERIFY(!piece.LoadMusic(player, QString()));
    QVERIFY(!piece.isLoaded());
    QVERIFY(t.fakes.music->log.isEmpty());
    QVERIFY(!piece.LoadMusic(player, t.path("Geluiden/MIDI/Bestaatniet.mid")));
    QVERIFY(!piece.isLoaded());
    QVERIFY(piece.LoadMusic(player, t.path("Geluiden/MIDI/Game.mid")));
    QVERIFY(piece.isLoaded());
    // Loading again drops the piece loaded before.
    QVERIFY(piece.LoadMusic(player, t.path("Geluiden/MIDI/Rustig.mid")));
    // The fake's piece table keeps only the second load, Rustig.mid.
    QCOMPARE(t.fakes.music->pieces.size(), 1);
    QVERIFY(t.fakes.music->pieces.begin().value().endsWith("Rustig.mid"));
}

void TestServicesMidi::emptyPieceDoesNothing() {
    TestProgram t;
    // A piece that was never loaded: play and stop are no-ops that send nothing.
    clsDMSequence8 piece;
    piece.PlayMusic();
    piece.StopMusic();
    QVERIFY(!piece.Playing());
    QVERIFY(t.fakes.music->log.isEmpty());
}

void TestServicesMidi::looping() {
    TestProgram t;
    writeMidiFolder(t);
    auto player = startedPlayer();
    clsDMSequence8 piece;
    QVERIFY(piece.LoadMusic(player, t.path("Geluiden/MIDI/Game.mid")));
    piece.setLooping(true);
    QVERIFY(piece.Looping());
    piece.PlayMusic();
    QVERIFY(piece.Playing());
    // The looping flag reaches the output as its repeat setting when play starts.
    QVERIFY(t.fakes.music->repeating);
    piece.StopMusic();
    QVERIFY(!piece.Playing());
    piece.setLooping(false);
    piece.PlayMusic();
    // Cleared looping takes effect on the next play.
    QVERIFY(!t.fakes.music->repeating);
    QVERIFY(piece.Playing());
}

void TestServicesMidi::speelMidiPlaysWhateverTheSoundSwitch() {
    TestProgram t;
    writeMidiFolder(t);
    // The sound switch is off, yet SpeelMidi must still play.
    Settings::get().GeluidAan = false;
    Midi::StartGameMusic("Growpain.mid");
    auto first = Midi::HuidigMuziekStuk();
    first->setLooping(true);
    first->PlayMusic();

    // The name is matched without regard to case: "rustig.MID" loads Rustig.mid.
    Midi::SpeelMidi("rustig.MID");
    auto piece = Midi::HuidigMuziekStuk();
    QVERIFY(piece != first);
    QVERIFY(piece->Playing());
    QVERIFY(piece->Looping());
    QVERIFY(t.fakes.music->repeating);
    QVERIFY(t.fakes.music->pieces.value(t.fakes.music->playingHandle).endsWith("Rustig.mid"));
    QVERIFY(!Settings::get().GeluidAan);
    QVERIFY(t.fakes.boxes->shown.isEmpty());
    // The piece before was stopped; once nothing holds it, it is let go.
    QVERIFY(!first->Playing());
    // Dropping the test's own handle releases the old piece, leaving only Rustig.mid in the fake's
    // table.
    first.reset();
    QCOMPARE(t.fakes.music->pieces.size(), 1);
}

void TestServicesMidi::speelMidiWithAMissingFile() {
    TestProgram t;
    writeMidiFolder(t);
    startGameAndPlay("Game.mid");
    // The requested file is missing, yet the message names game.mid, and afterwards nothing
    // sounds.
    Midi::SpeelMidi("Weg.mid");
    QCOMPARE(t.fakes.boxes->texts(),
             QStringList{"Er is een probleem opgetreden bij het laden van het muziekbestand game.mid"});
    QCOMPARE(t.fakes.boxes->shown.first().title, QString("Ovt"));
    QVERIFY(!Midi::HuidigMuziekStuk()->Playing());
    QCOMPARE(t.fakes.music->playingHandle, 0);
}

void TestServicesMidi::geluidAanUit() {
    TestProgram t;
    writeMidiFolder(t);
    Midi::StartGameMusic("Game.mid");
    auto piece = Midi::HuidigMuziekStuk();
    piece->setLooping(true);
    Settings::get().GeluidAan = true;
    piece->PlayMusic();

    // Switch on while the piece plays: the switch goes off and the piece stops.
    Midi::GeluidAanUit();
    QVERIFY(!Settings::get().GeluidAan);
    QVERIFY(!piece->Playing());

    // Clearing the log makes its last entry belong to the next toggle.
    t.fakes.music->log.clear();
    Midi::GeluidAanUit();
    QVERIFY(Settings::get().GeluidAan);
    QVERIFY(piece->Playing());
    // From its beginning: a new play, not a resume.
    QVERIFY(t.fakes.music->log.last().startsWith("play "));

    // On, but the piece has stopped by itself: only the switch changes.
    t.fakes.music->playingHandle = 0;
    t.fakes.music->log.clear();
    Midi::GeluidAanUit();
    QVERIFY(!Settings::get().GeluidAan);
    QVERIFY(t.fakes.music->log.isEmpty());
}

void TestServicesMidi::gameWindowsFirstLoad_data() {
    QTest::addColumn<bool>("output");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QStringList>("boxes");
    QTest::addRow("all well") << true << "Growpain.mid" << QStringList{};
    // On a first load the messages are in English, unlike the Dutch one from SpeelMidi.
    QTest::addRow("piece missing") << true << "Weg.mid" << QStringList{"Error loading music file game.mid"};
    // Without an output the two boxes come in this order: the initialization failure, then the
    // load failure.
    QTest::addRow("no output") << false << "Game.mid"
                               << QStringList{"Error initializing DirectMusic",
                                              "Error loading music file game.mid"};
}

void TestServicesMidi::gameWindowsFirstLoad() {
    QFETCH(bool, output);
    QFETCH(QString, piece);
    QFETCH(QStringList, boxes);
    TestProgram t;
    writeMidiFolder(t);
    t.fakes.music->canOpen = output;
    Midi::StartGameMusic(piece);
    QCOMPARE(t.fakes.boxes->texts(), boxes);
    // Player and piece exist even when startup or loading failed.
    QVERIFY(Midi::MuziekSpeler());
    QVERIFY(Midi::HuidigMuziekStuk());
    // The first-load volume of -1000 is applied only on an opened output; otherwise the fake's
    // volume stays 0.
    QCOMPARE(t.fakes.music->volume, output ? -1000 : 0);
    // The first load also sets both channels of the sound volume to the same value.
    QCOMPARE(t.fakes.sound->left, quint16(0xC30B));
    QCOMPARE(t.fakes.sound->right, quint16(0xC30B));
    // The piece counts as loaded exactly when no box was shown.
    QCOMPARE(Midi::HuidigMuziekStuk()->isLoaded(), boxes.isEmpty());
}

void TestServicesMidi::replacedPlayerEndsItsMusic() {
    TestProgram t;
    writeMidiFolder(t);
    startGameAndPlay("Growpain.mid");
    QVERIFY(t.fakes.music->playingHandle != 0);

    // The next game window's first load makes a new player and piece; the old ones go.
    Midi::StartGameMusic("Game.mid");
    // The new first load stops the old music and leaves only Game.mid loaded, without any message.
    QCOMPARE(t.fakes.music->playingHandle, 0);
    QCOMPARE(t.fakes.music->pieces.size(), 1);
    QVERIFY(t.fakes.music->pieces.begin().value().endsWith("Game.mid"));
    QVERIFY(t.fakes.boxes->shown.isEmpty());
}

void TestServicesMidi::unplayablePieceGivesTheGamesMessage_data() {
    // An empty row means the file is made as a named pipe instead of being written.
    QTest::addColumn<QByteArray>("bytes"); // empty: a pipe
    QTest::addRow("a pipe under the music's name") << QByteArray();
    QTest::addRow("SMPTE timing") << MidiFiles::smpteTiming();
    QTest::addRow("a header counting no track") << MidiFiles::noTrackCounted();
}

void TestServicesMidi::unplayablePieceGivesTheGamesMessage() {
    // With the program's real music output: a piece it cannot play is refused at once,
    // and the game says so as it does for a missing file. Should opening wait for a
    // writer nonetheless, the test writes to the pipe itself after a while and fails.
    QFETCH(QByteArray, bytes);
    TestProgram t;
    t.writeFile("Geluiden/MIDI/Game.mid", MidiFiles::tune());
    const QString path = t.path("Geluiden/MIDI/Kapot.mid");
    if (bytes.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        t.writeFile("Geluiden/MIDI/Kapot.mid", bytes);
    // From here on the real SDL output replaces the fake, so decoding happens for real.
    Platform::setMusic(std::make_unique<SdlMusic>());
    Midi::StartGameMusic("Game.mid");
    // A box at this point means the real output could not start or load the tune.
    if (!t.fakes.boxes->shown.isEmpty()) QSKIP("no audio device or soundfont");
    // After 20000 ms the watchdog writes the header tag into the pipe, so a blocked open returns.
    Watchdog watchdog(20000, "loading a piece", [path] {
        QFile writer(path);
        if (writer.open(QIODevice::WriteOnly)) writer.write("MThd");
    });
    Midi::SpeelMidi("Kapot.mid");
    // Finish must report that the watchdog did not have to step in.
    QVERIFY(!watchdog.finish());
    QCOMPARE(t.fakes.boxes->texts(),
             QStringList{"Er is een probleem opgetreden bij het laden van het muziekbestand game.mid"});
    QVERIFY(!Midi::HuidigMuziekStuk()->Playing());
}

// Expands to the program's main function running this test class.
OVANTA_TEST_MAIN(TestServicesMidi)
#include "test_services_midi.moc"

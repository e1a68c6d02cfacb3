// Music pieces handed to the real music output (SDL2_mixer and its synthesizer, on the
// dummy audio driver) and played on repeat, as every game plays its piece: each piece
// plays, sounding at the mixer, or is refused when loaded; no music call waits long on
// the audio callback meanwhile.
#include "MidiFiles.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "platform/real/SdlAudio.h"

#include <QTest>
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace MidiFiles;

class TestMusicPieces : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsOrIsRefused_data();
    void playsOrIsRefused();
    void cleanupTestCase();

private:
    std::unique_ptr<TestProgram> m_program;
};

namespace {
// What the mixer has mixed: its callbacks, and the sum of the absolute samples.
std::atomic<qint64> g_mixes{0};
std::atomic<qint64> g_level{0};

void measure(void*, Uint8* stream, int len) {
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    qint64 sum = 0;
    for (int i = 0; i < len / 2; ++i)
        sum += std::abs(int(s[i]));
    g_level += sum;
    ++g_mixes;
}

// Runs `call` while another thread watches the clock. A call that waits on an audio
// callback that never ends cannot be taken back: the test program then ends with the
// name of the call.
template <typename Call> auto returnsWithin(const char* what, Call call) {
    constexpr auto kDeadline = std::chrono::seconds(10);
    std::mutex m;
    std::condition_variable cv;
    bool returned = false;
    std::thread watch([&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, kDeadline, [&] { return returned; })) {
            qCritical("the music call '%s' did not return within %lld s", what,
                      qint64(std::chrono::duration_cast<std::chrono::seconds>(kDeadline).count()));
            std::_Exit(EXIT_FAILURE);
        }
    });
    const auto result = call();
    {
        std::lock_guard lock(m);
        returned = true;
    }
    cv.notify_one();
    watch.join();
    return result;
}

} // namespace

void TestMusicPieces::initTestCase() {
    m_program = std::make_unique<TestProgram>();
    if (!SdlAudioDevice::instance().ready()) QSKIP("no audio device, not even the dummy driver");
    if (SdlMusic::soundFont().isEmpty()) QSKIP("no General MIDI soundfont installed");
    Mix_SetPostMix(measure, nullptr);
}

void TestMusicPieces::playsOrIsRefused_data() {
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<bool>("plays");
    const QByteArray plain = tune(4, 24);
    QTest::addRow("format 0") << plain << true;
    QTest::addRow("format 1, a tempo track and two parts")
        << file({tempo(0, 400000) + endOfTrack(), melody(4, 24, 0), melody(4, 24, 1)}) << true;
    QTest::addRow("running status, no end of track")
        << file({program(0, 0, 19) + noteOn(0, 0, 60) + bytes({24, 60, 0, 0, 64, 100, 24, 64, 0})}) << true;
    QTest::addRow("bytes after the last track") << plain + "\xFF\xFF garbage" << true;
    QTest::addRow("a chunk of another kind between tracks")
        << header(1, 2, 96) + chunk("MTrk", melody(4, 24, 0)) + chunk("XFIH", "abc") +
               chunk("MTrk", melody(4, 24, 1))
        << true;
    QTest::addRow("RMID, as Windows saves it")
        << rmid(plain, riffChunk("LIST", "INFOINAM" + QByteArray("\x05\0\0\0Lied\0", 9))) << true;

    QTest::addRow("a header without any track") << header(0, 0, 96) + chunk("MTrk", melody(4, 24)) << false;
    QTest::addRow("a header counting more tracks than the file holds")
        << header(1, 3, 96) + chunk("MTrk", melody(4, 24)) << false;
    QTest::addRow("running status without a status") << file({bytes({0, 60, 100}) + melody(4, 24)}) << false;
    QTest::addRow("SMPTE timing") << header(0, 1, 0xE728) + chunk("MTrk", melody(4, 24)) << false;
    QTest::addRow("tracks without events") << file({{}, {}}) << false;
    QTest::addRow("4 MB of simultaneous notes") << simultaneousNotes(4 * 1024 * 1024) << false;
    QTest::addRow("tempo 1 with 200,000 events") << fastTempo(200000) << false;
}

void TestMusicPieces::playsOrIsRefused() {
    QFETCH(QByteArray, piece);
    QFETCH(bool, plays);
    m_program->writeFile("Geluiden/MIDI/Stuk.mid", piece);
    const QString path = m_program->path("Geluiden/MIDI/Stuk.mid");
    SdlMusic music;
    QVERIFY(music.open());
    const int handle = returnsWithin("load", [&] { return music.load(path); });
    QCOMPARE(handle > 0, plays);
    if (!plays) return;

    QVERIFY(returnsWithin("play", [&] { return music.play(handle, true); }));
    // The mixer's callbacks (23 ms each) go on while the window thread asks whether the
    // piece plays; every answer comes in time.
    const auto mixWhileAsking = [&](qint64 mixes) {
        const qint64 from = g_mixes;
        QElapsedTimer clock;
        clock.start();
        while (g_mixes - from < mixes && clock.elapsed() < 30000) {
            returnsWithin("isPlaying", [&] { return music.isPlaying(handle); });
            QTest::qWait(5);
        }
        return g_mixes - from >= mixes;
    };
    QVERIFY2(mixWhileAsking(30), "the mixer stopped mixing");
    // After the first end of the piece (half a second at most), it sounds again.
    g_level = 0;
    QVERIFY2(mixWhileAsking(30), "the mixer stopped mixing");
    QVERIFY2(g_level > 1000000, qPrintable(QStringLiteral("level %1").arg(qint64(g_level))));
    returnsWithin("setVolume", [&] {
        music.setVolume(-1000);
        return true;
    });
    returnsWithin("stop", [&] {
        music.stop(handle);
        return true;
    });
    QVERIFY(!returnsWithin("isPlaying", [&] { return music.isPlaying(handle); }));
    returnsWithin("unload", [&] {
        music.unload(handle);
        return true;
    });
}

void TestMusicPieces::cleanupTestCase() {
    if (SdlAudioDevice::instance().ready()) Mix_SetPostMix(nullptr, nullptr);
    m_program.reset();
}

OVANTA_TEST_MAIN(TestMusicPieces)
#include "test_musicpieces.moc"

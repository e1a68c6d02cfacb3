// The real sound and music output (SDL2_mixer), on the dummy audio driver: what the
// mixer mixes is caught after mixing and measured per channel.
#include "HostileSounds.h"
#include "MidiFiles.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "Watchdog.h"
#include "platform/real/SdlAudio.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdlib>
#include <sys/stat.h>

class TestSdlAudio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void waveIsMixedOnBothChannels();
    void leftOnlyLevel();
    void flagsOfTheOneVoice();
    void missingFileIsSilence();
    void aChangedFileIsDecodedAnew();
    void wavesBeyondTheLibrarysBoundsAreSilent_data();
    void wavesBeyondTheLibrarysBoundsAreSilent();
    void synchronousSoundHoldsAFewSecondsAtMost();
    void deviceSleepsWhileNothingSounds();
    void midiIsMixedAndStops();
    void pieceOnRepeatPlaysOrIsRefused_data();
    void pieceOnRepeatPlaysOrIsRefused();
    void musicRepeatsItself();
    void aPipeIsNoContent();
    void cleanupTestCase();

private:
    std::unique_ptr<TestProgram> m_program;
    QString m_wav;
    QString m_midi;
};

namespace {
// What the mixer mixed since the last reset: sums of the absolute sample values per
// channel and the sample frames; and when it last mixed at all, and last mixed sound.
std::atomic<qint64> g_left{0};
std::atomic<qint64> g_right{0};
std::atomic<qint64> g_frames{0};
std::atomic<qint64> g_lastMixed{0};
std::atomic<qint64> g_lastLoud{0};
// Mixes that could be heard, and those among them that came after a quiet stretch (a
// piece's end), counted in sound mixed rather than in time, so that a mixing thread held
// up on a busy machine is not taken for one.
std::atomic<qint64> g_loudMixes{0};
std::atomic<qint64> g_returns{0};
qint64 g_quietFrames = 0; // the mixing thread's own
constexpr qint64 kQuietStretchFrames = 44100 * 3 / 10;

// A music call into the library returns at once, or it is held by the mixing thread.
constexpr int kCallMs = 10000;

qint64 nowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

void measure(void*, Uint8* stream, int len) {
    // The device is opened as signed 16-bit stereo; samples alternate left, right.
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    qint64 l = 0, r = 0;
    for (int i = 0; i + 1 < len / 2; i += 2) {
        l += std::abs(int(s[i]));
        r += std::abs(int(s[i + 1]));
    }
    g_left += l;
    g_right += r;
    g_frames += len / 4;
    g_lastMixed = nowMs();
    // The synthesizer's reverb rings on very softly: only what can be heard counts.
    if (len < 4 || (l + r) / (len / 2) <= 30) {
        g_quietFrames += len / 4;
        return;
    }
    g_lastLoud = nowMs();
    if (g_quietFrames >= kQuietStretchFrames) ++g_returns;
    g_quietFrames = 0;
    ++g_loudMixes;
}

void resetMeasure() {
    g_left = 0;
    g_right = 0;
    g_frames = 0;
}

// Nothing has been mixed for a while, or only silence.
bool silentFor(qint64 ms) {
    return nowMs() - g_lastLoud > ms;
}
bool notMixingFor(qint64 ms) {
    return nowMs() - g_lastMixed > ms;
}

// The mean loudness of the left channel over the next `frames` sample frames mixed (0
// when they do not come within a generous while).
double meanLeftOver(qint64 frames) {
    resetMeasure();
    for (QDeadlineTimer deadline(20000); g_frames < frames && !deadline.hasExpired();)
        QTest::qWait(10);
    return g_frames >= frames ? double(g_left) / double(g_frames) : 0.0;
}

// What a piece on repeat did while the window thread watched it.
struct OnRepeat {
    bool stopped = false; // it no longer played
    bool heard = false;
    qint64 again = 0; // heard again after its end
};

// Lets a piece on repeat play until it has been heard, then heard again `again` times
// after its end, or until it stops, within a generous while. Meanwhile the window
// thread asks whether it plays and sets its volume, as a game does: a call that the
// mixing thread holds ends the test program with its name.
OnRepeat playOn(SdlMusic& music, int handle, qint64 again) {
    OnRepeat seen;
    const qint64 loudBefore = g_loudMixes;
    qint64 returnsBefore = 0;
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired() && seen.again < again; QTest::qWait(10)) {
        if (!returnsWithin(kCallMs, "isPlaying", [&] { return music.isPlaying(handle); })) {
            seen.stopped = true;
            break;
        }
        returnsWithin(kCallMs, "setVolume", [&] { music.setVolume(0); });
        // A mix counts its return before it counts itself: the first sound heard never
        // counts as heard again.
        if (!seen.heard && g_loudMixes > loudBefore) {
            seen.heard = true;
            returnsBefore = g_returns;
        }
        if (seen.heard) seen.again = g_returns - returnsBefore;
    }
    return seen;
}

QByteArray describe(const OnRepeat& seen) {
    return QStringLiteral("stopped %1, heard %2, again %3")
        .arg(seen.stopped)
        .arg(seen.heard)
        .arg(seen.again)
        .toUtf8();
}

} // namespace

void TestSdlAudio::initTestCase() {
    m_program = std::make_unique<TestProgram>();
    // 300 ms of 22.05 kHz 16-bit mono.
    m_program->writeFile("Geluiden/Toon.wav", HostileSounds::wave(22050, 16, 1, 13230));
    // One organ note of two seconds.
    m_program->writeFile("Geluiden/MIDI/Noot.mid", MidiFiles::tune(1, 384));
    m_wav = m_program->path("Geluiden/Toon.wav");
    m_midi = m_program->path("Geluiden/MIDI/Noot.mid");
    if (!SdlAudioDevice::instance().ready()) QSKIP("no audio device, not even the dummy driver");
    Mix_SetPostMix(measure, nullptr);
}

void TestSdlAudio::waveIsMixedOnBothChannels() {
    SdlSound sound;
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 20000);
    QVERIFY(g_left > 1000000);
    QVERIFY(g_right > 1000000);
    // Nothing sounds after the end.
    QTRY_VERIFY_WITH_TIMEOUT(silentFor(300), 20000);
    resetMeasure();
    QTRY_VERIFY_WITH_TIMEOUT(silentFor(600), 20000);
    QCOMPARE(qint64(g_left), 0);
    QCOMPARE(qint64(g_right), 0);
}

void TestSdlAudio::leftOnlyLevel() {
    SdlSound sound;
    sound.setWaveLevel(65535, 0);
    for (int round = 0; round < 2; ++round) {
        // Also for the next sound: the level is the program's, not one sound's.
        resetMeasure();
        QVERIFY(sound.play(m_wav, Sound::Async));
        QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 20000);
        QVERIFY(g_left > 1000000);
        QCOMPARE(qint64(g_right), 0);
    }
    sound.setWaveLevel(0, 0);
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 20000);
    QCOMPARE(qint64(g_left), 0);
    QCOMPARE(qint64(g_right), 0);
    sound.setWaveLevel(65535, 65535);
}

void TestSdlAudio::flagsOfTheOneVoice() {
    SdlSound sound;
    QVERIFY(sound.play(m_wav, Sound::Async));
    QVERIFY(sound.isPlaying());
    // Do-not-interrupt: dropped while one plays (or is still being readied).
    QVERIFY(!sound.play(m_wav, Sound::Async | Sound::NoStop));
    QVERIFY(sound.isPlaying());
    // Asynchronous: cuts the one playing off and starts again.
    QVERIFY(sound.play(m_wav, Sound::Async));
    sound.stop();
    QVERIFY(!sound.isPlaying());
    // Synchronous: returns when the sound has played.
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Sync));
    QVERIFY(!sound.isPlaying());
    QVERIFY(g_left > 1000000);
}

void TestSdlAudio::aChangedFileIsDecodedAnew() {
    // Sounds played again are kept decoded; a file replaced on disk (a teacher records a
    // name anew) is read again, and one removed plays nothing.
    SdlSound sound;
    const QString path = m_program->path("Geluiden/Woord.wav");
    m_program->writeFile("Geluiden/Woord.wav", HostileSounds::wave(22050, 16, 1, 6616));
    for (int round = 0; round < 2; ++round) {
        resetMeasure();
        QVERIFY(sound.play(path, Sound::Sync));
        QVERIFY(g_left > 100000);
    }
    QByteArray silent = HostileSounds::wave(22050, 16, 1, 8820);
    silent.replace(silent.indexOf("data") + 8, 8820, QByteArray(8820, '\0'));
    m_program->writeFile("Geluiden/Woord.wav", silent);
    resetMeasure();
    QVERIFY(sound.play(path, Sound::Sync));
    QCOMPARE(qint64(g_left), 0);
    QFile::remove(path);
    QVERIFY(!sound.play(path, Sound::Async));
}

void TestSdlAudio::missingFileIsSilence() {
    SdlSound sound;
    QVERIFY(!sound.play(m_program->path("Geluiden/Bestaatniet.wav"), Sound::Async));
    QVERIFY(!sound.isPlaying());
    SdlMusic music;
    QVERIFY(music.open());
    QCOMPARE(music.load(m_program->path("Geluiden/MIDI/Weg.mid")), 0);
    QCOMPARE(music.load(QString()), 0);
    QVERIFY(!music.play(0, true));
    QVERIFY(!music.isPlaying(0));
}

void TestSdlAudio::wavesBeyondTheLibrarysBoundsAreSilent_data() {
    QTest::addColumn<QByteArray>("wav");
    // The library decodes with the first format chunk; a check of the last let this one
    // through, and the library's conversion buffer overflowed.
    QTest::addRow("two format chunks") << HostileSounds::twoFormatChunks();
    // Its result would be 22 MB; on the way there the library holds about 100 MB.
    QTest::addRow("a small result from a large peak") << HostileSounds::largePeak();
}

void TestSdlAudio::wavesBeyondTheLibrarysBoundsAreSilent() {
    QFETCH(QByteArray, wav);
    m_program->writeFile("Geluiden/Zwaar.wav", wav);
    SdlSound sound;
    QVERIFY(!sound.play(m_program->path("Geluiden/Zwaar.wav"), Sound::Async));
    QVERIFY(!sound.isPlaying());
    // The voice is free for the next sound.
    QVERIFY(sound.play(m_wav, Sound::Async | Sound::NoStop));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 20000);
}

void TestSdlAudio::synchronousSoundHoldsAFewSecondsAtMost() {
    // The goodbye sound is played to its end before the program closes: a long one is
    // cut short in the program's waiting (it goes on sounding until the program ends).
    m_program->writeFile("Geluiden/Lang.wav", HostileSounds::longWave(30));
    SdlSound sound;
    QVERIFY(sound.play(m_program->path("Geluiden/Lang.wav"), Sound::Sync));
    QVERIFY(sound.isPlaying());
    sound.stop();
    QVERIFY(!sound.isPlaying());
}

void TestSdlAudio::deviceSleepsWhileNothingSounds() {
    // Mixing silence costs the program a share of a core all day long: the device stops
    // asking for sound while none plays, and mixes again for the next one.
    SdlSound sound;
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(notMixingFor(500), 20000);
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(g_left > 1000000, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(notMixingFor(500), 20000);

    if (SdlMusic::soundFont().isEmpty()) return;
    SdlMusic music;
    QVERIFY(music.open());
    const int handle = music.load(m_midi);
    QVERIFY(handle > 0);
    resetMeasure();
    QVERIFY(music.play(handle, true));
    QTRY_VERIFY_WITH_TIMEOUT(g_left > 100000, 20000);
    music.stop(handle);
    QTRY_VERIFY_WITH_TIMEOUT(notMixingFor(500), 20000);
}

void TestSdlAudio::midiIsMixedAndStops() {
    if (SdlMusic::soundFont().isEmpty()) QSKIP("no General MIDI soundfont installed");
    SdlMusic music;
    QVERIFY(music.open());
    const int handle = music.load(m_midi);
    QVERIFY(handle > 0);
    resetMeasure();
    QVERIFY(music.play(handle, true));
    QVERIFY(music.isPlaying(handle));
    QTRY_VERIFY_WITH_TIMEOUT(g_left > 100000 && g_right > 100000, 20000);

    // Softer by 20 dB: a tenth of the amplitude, measured over a tenth of a second of
    // sound each time, once the change has reached the output.
    constexpr qint64 kFrames = 4410;
    const double full = meanLeftOver(kFrames);
    QVERIFY(full > 0);
    music.setVolume(-2000);
    meanLeftOver(kFrames);
    const double soft = meanLeftOver(kFrames);
    QVERIFY2(soft * 4 < full && soft > 0, qPrintable(QString("full %1, soft %2").arg(full).arg(soft)));
    music.setVolume(0);

    music.stop(handle);
    QVERIFY(!music.isPlaying(handle));
    QTRY_VERIFY_WITH_TIMEOUT(silentFor(300), 20000);
    music.unload(handle);
    QVERIFY(!music.play(handle, true));
}

void TestSdlAudio::pieceOnRepeatPlaysOrIsRefused_data() {
    using namespace MidiFiles;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("plays");
    // A short organ melody (four notes of 125 ms) in each piece that plays, so that its
    // end comes soon.
    const auto part = [](int channel) { return melody(4, 24, channel); };
    const QByteArray plain = file({part(0)});
    QTest::addRow("format 0") << plain << true;
    QTest::addRow("format 1, a tempo track and two parts")
        << file({tempo(0, 400000) + endOfTrack(), part(0), part(1)}) << true;
    QTest::addRow("running status, no end of track")
        << file({program(0, 0, 19) + noteOn(0, 0, 60) + bytes({24, 60, 0, 0, 64, 100, 24, 64, 0})}) << true;
    QTest::addRow("bytes after the last track") << plain + "\xFF\xFF garbage" << true;
    QTest::addRow("a chunk of another kind between tracks")
        << header(1, 2, 96) + chunk("MTrk", part(0)) + chunk("XFIH", "abc") + chunk("MTrk", part(1)) << true;
    // As Windows saves them: the synthesizer gets the MIDI file inside.
    QTest::addRow("RMID, as Windows saves it")
        << rmid(plain, riffChunk("LIST", "INFOINAM" + QByteArray("\x05\0\0\0Lied\0", 9))) << true;

    // Not MIDI at all. A wave would go through the music decoder's resampler, which sizes
    // its buffers from the header: this one asks for more than five million samples a
    // second.
    QByteArray fastWave = HostileSounds::wave(22050, 16, 1, 882);
    {
        QDataStream s(&fastWave, QIODevice::ReadWrite);
        s.setByteOrder(QDataStream::LittleEndian);
        s.device()->seek(24);
        s << quint32(5374481) << quint32(5374481 * 2);
    }
    QTest::addRow("a wave under a music name") << HostileSounds::wave(22050, 16, 1, 2205) << false;
    QTest::addRow("a wave with a wild rate") << fastWave << false;
    QTest::addRow("text") << QByteArray("MTh") << false;
    // What the synthesizer cannot read, or what asks too much of it.
    QTest::addRow("a header counting no track") << noTrackCounted() << false;
    QTest::addRow("a header counting more tracks than the file holds") << moreTracksCounted() << false;
    QTest::addRow("broken events") << brokenEvents() << false;
    QTest::addRow("running status without a status") << file({bytes({0, 60, 100}) + part(0)}) << false;
    QTest::addRow("SMPTE timing") << smpteTiming() << false;
    QTest::addRow("tracks without events") << file({{}, {}}) << false;
    QTest::addRow("4 MB of notes at one moment") << simultaneousNotes(4 * 1024 * 1024) << false;
    QTest::addRow("tempo 1 with 200,000 events") << fastTempo(200000) << false;
}

void TestSdlAudio::pieceOnRepeatPlaysOrIsRefused() {
    // Every piece is played on repeat, as the games play theirs: it sounds, ends and
    // sounds again, or it is refused when loaded. Should a piece that ought to be refused
    // load all the same, it is played too, and no music call may be held meanwhile.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plays);
    if (plays && SdlMusic::soundFont().isEmpty()) QSKIP("no General MIDI soundfont installed");
    m_program->writeFile("Geluiden/MIDI/Stuk.mid", bytes);
    const QString path = m_program->path("Geluiden/MIDI/Stuk.mid");
    SdlMusic music;
    QVERIFY(music.open());
    const int handle = returnsWithin(kCallMs, "load", [&] { return music.load(path); });
    OnRepeat seen;
    if (handle > 0) {
        QVERIFY(returnsWithin(kCallMs, "play", [&] { return music.play(handle, true); }));
        seen = playOn(music, handle, 1);
    }
    QCOMPARE(handle > 0, plays);
    if (!plays) return;
    QVERIFY2(!seen.stopped && seen.heard && seen.again >= 1, describe(seen).constData());
    returnsWithin(kCallMs, "stop", [&] { music.stop(handle); });
    QVERIFY(!returnsWithin(kCallMs, "isPlaying", [&] { return music.isPlaying(handle); }));
    returnsWithin(kCallMs, "unload", [&] { music.unload(handle); });
}

void TestSdlAudio::musicRepeatsItself() {
    if (SdlMusic::soundFont().isEmpty()) QSKIP("no General MIDI soundfont installed");
    // A note of a quarter of a second, on repeat: after each end and a pause it sounds
    // again, and again after that.
    m_program->writeFile("Geluiden/MIDI/Kort.mid", MidiFiles::tune(1, 48));
    SdlMusic music;
    QVERIFY(music.open());
    Watchdog watchdog(90000, "a piece on repeat");
    const int piece = music.load(m_program->path("Geluiden/MIDI/Kort.mid"));
    QVERIFY(piece > 0);
    QVERIFY(music.play(piece, true));
    const OnRepeat seen = playOn(music, piece, 2);
    QVERIFY2(!seen.stopped && seen.heard && seen.again >= 2, describe(seen).constData());
    // Played once, it ends.
    QVERIFY(music.play(piece, false));
    QTRY_VERIFY_WITH_TIMEOUT(!music.isPlaying(piece), 20000);
}

void TestSdlAudio::aPipeIsNoContent() {
    // Opening a pipe waits until something writes to it: a music or sound name that is
    // a pipe would hold the program for good. Should the call wait nonetheless, the test
    // writes to the pipe itself after a while and fails.
    for (const char* name : {"Geluiden/MIDI/Pijp.mid", "Geluiden/Pijp.wav"}) {
        const QString pipe = m_program->path(name);
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const auto release = [pipe] {
            QFile writer(pipe);
            if (writer.open(QIODevice::WriteOnly)) writer.write("MThd");
        };
        SdlMusic music;
        QVERIFY(music.open());
        SdlSound sound;
        Watchdog watchdog(20000, name, release);
        const bool loaded =
            QString(name).endsWith(".mid") ? music.load(pipe) != 0 : sound.play(pipe, Sound::Async);
        QVERIFY2(!watchdog.finish(), name);
        QVERIFY(!loaded);
    }
}

void TestSdlAudio::cleanupTestCase() {
    if (SdlAudioDevice::instance().ready()) Mix_SetPostMix(nullptr, nullptr);
    m_program.reset();
}

OVANTA_TEST_MAIN(TestSdlAudio)
#include "test_sdlaudio.moc"

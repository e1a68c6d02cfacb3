// The real sound and music output (SDL2_mixer), on the dummy audio driver: what the
// mixer mixes is caught after mixing and measured per channel.
#include "TestMain.h"
#include "TestProgram.h"
#include "platform/real/SdlAudio.h"

#include <QDataStream>
#include <QFile>
#include <QTest>
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdlib>

class TestSdlAudio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void waveIsMixedOnBothChannels();
    void leftOnlyLevel();
    void flagsOfTheOneVoice();
    void missingFileIsSilence();
    void aChangedFileIsDecodedAnew();
    void midiIsMixedAndStops();
    void musicIsMidiOnly_data();
    void musicIsMidiOnly();
    void cleanupTestCase();

private:
    std::unique_ptr<TestProgram> m_program;
    QString m_wav;
    QString m_midi;
};

namespace {
// Sums of the absolute sample values per channel since the last reset.
std::atomic<qint64> g_left{0};
std::atomic<qint64> g_right{0};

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
}

void resetMeasure() {
    g_left = 0;
    g_right = 0;
}

// A standard MIDI file, format 0: one organ note of two seconds.
QByteArray minimalMidi() {
    QByteArray track;
    track.append("\x00\xC0\x13", 3);         // program: church organ, a tone that holds
    track.append("\x00\x90\x3C\x64", 4);     // note on, middle C, loud
    track.append("\x83\x00\x80\x3C\x40", 5); // 384 ticks later: note off
    track.append("\x00\xFF\x2F\x00", 4);     // end of track
    QByteArray file;
    QDataStream s(&file, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::BigEndian);
    s.writeRawData("MThd", 4);
    s << quint32(6) << quint16(0) << quint16(1) << quint16(96);
    s.writeRawData("MTrk", 4);
    s << quint32(track.size());
    s.writeRawData(track.constData(), int(track.size()));
    return file;
}

// A mono 16-bit square wave, loud enough to measure (or silence, at amplitude 0).
QByteArray squareWav(int milliseconds, qint16 amplitude = 12000) {
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    QByteArray wav;
    QDataStream s(&wav, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + samples * 2);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        s << qint16((i / 25) % 2 ? amplitude : qint16(-amplitude));
    return wav;
}
} // namespace

void TestSdlAudio::initTestCase() {
    m_program = std::make_unique<TestProgram>();
    m_program->writeFile("Geluiden/Toon.wav", squareWav(300));
    m_program->writeFile("Geluiden/MIDI/Noot.mid", minimalMidi());
    m_wav = m_program->path("Geluiden/Toon.wav");
    m_midi = m_program->path("Geluiden/MIDI/Noot.mid");
    if (!SdlAudioDevice::instance().ready()) QSKIP("no audio device, not even the dummy driver");
    Mix_SetPostMix(measure, nullptr);
}

void TestSdlAudio::waveIsMixedOnBothChannels() {
    SdlSound sound;
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 5000);
    QVERIFY(g_left > 1000000);
    QVERIFY(g_right > 1000000);
    // Nothing sounds after the end.
    QTest::qWait(100);
    resetMeasure();
    QTest::qWait(200);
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
        QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 5000);
        QVERIFY(g_left > 1000000);
        QCOMPARE(qint64(g_right), 0);
    }
    sound.setWaveLevel(0, 0);
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), 5000);
    QCOMPARE(qint64(g_left), 0);
    QCOMPARE(qint64(g_right), 0);
    sound.setWaveLevel(65535, 65535);
}

void TestSdlAudio::flagsOfTheOneVoice() {
    SdlSound sound;
    QVERIFY(sound.play(m_wav, Sound::Async));
    QVERIFY(sound.isPlaying());
    // Do-not-interrupt: dropped while one plays.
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
    m_program->writeFile("Geluiden/Woord.wav", squareWav(150));
    for (int round = 0; round < 2; ++round) {
        resetMeasure();
        QVERIFY(sound.play(path, Sound::Sync));
        QVERIFY(g_left > 100000);
    }
    m_program->writeFile("Geluiden/Woord.wav", squareWav(200, 0));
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

void TestSdlAudio::midiIsMixedAndStops() {
    if (SdlMusic::soundFont().isEmpty()) QSKIP("no General MIDI soundfont installed");
    SdlMusic music;
    QVERIFY(music.open());
    const int handle = music.load(m_midi);
    QVERIFY(handle > 0);
    resetMeasure();
    QVERIFY(music.play(handle, true));
    QVERIFY(music.isPlaying(handle));
    QTRY_VERIFY_WITH_TIMEOUT(g_left > 100000 && g_right > 100000, 5000);

    // Softer by 20 dB: a tenth of the amplitude.
    QTest::qWait(100);
    resetMeasure();
    QTest::qWait(300);
    const qint64 full = g_left;
    music.setVolume(-2000);
    QTest::qWait(100);
    resetMeasure();
    QTest::qWait(300);
    const qint64 soft = g_left;
    QVERIFY2(soft * 4 < full && soft > 0, qPrintable(QString("full %1, soft %2").arg(full).arg(soft)));
    music.setVolume(0);

    music.stop(handle);
    QVERIFY(!music.isPlaying(handle));
    QTest::qWait(100);
    resetMeasure();
    QTest::qWait(200);
    QCOMPARE(qint64(g_left), 0);
    music.unload(handle);
    QVERIFY(!music.play(handle, true));
}

void TestSdlAudio::musicIsMidiOnly_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    // A wave whose header asks for more than five million samples a second: the music
    // decoder's resampler would size its buffers from it.
    QByteArray fastWave = squareWav(20);
    {
        QDataStream s(&fastWave, QIODevice::ReadWrite);
        s.setByteOrder(QDataStream::LittleEndian);
        s.device()->seek(24);
        s << quint32(5374481) << quint32(5374481 * 2);
    }
    QByteArray rmid;
    {
        const QByteArray midi = minimalMidi();
        QDataStream s(&rmid, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        s.writeRawData("RIFF", 4);
        s << quint32(12 + midi.size());
        s.writeRawData("RMIDdata", 8);
        s << quint32(midi.size());
        s.writeRawData(midi.constData(), int(midi.size()));
    }
    QTest::newRow("standard MIDI") << minimalMidi() << true;
    QTest::newRow("MIDI in a RIFF chunk") << rmid << true;
    QTest::newRow("a wave under a music name") << squareWav(50) << false;
    QTest::newRow("a wave with a wild rate") << fastWave << false;
    QTest::newRow("text") << QByteArray("MTh") << false;
}

void TestSdlAudio::musicIsMidiOnly() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    if (loads && SdlMusic::soundFont().isEmpty()) QSKIP("no General MIDI soundfont installed");
    m_program->writeFile("Geluiden/MIDI/Stuk.mid", bytes);
    SdlMusic music;
    QVERIFY(music.open());
    const int handle = music.load(m_program->path("Geluiden/MIDI/Stuk.mid"));
    QCOMPARE(handle > 0, loads);
    if (!loads) return;
    QVERIFY(music.play(handle, false));
    QVERIFY(music.isPlaying(handle));
    music.unload(handle);
    QVERIFY(!music.isPlaying(handle));
}

void TestSdlAudio::cleanupTestCase() {
    if (SdlAudioDevice::instance().ready()) Mix_SetPostMix(nullptr, nullptr);
    m_program.reset();
}

OVANTA_TEST_MAIN(TestSdlAudio)
#include "test_sdlaudio.moc"

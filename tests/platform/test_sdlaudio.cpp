// The real sound and music output (SDL2_mixer), on the dummy audio driver: what the
// mixer mixes is caught after mixing and measured per channel.
#include "HostileSounds.h"
#include "MidiFiles.h"
#include "PeakMemory.h"
#include "TestMain.h"
#include "TestProgram.h"
#include "Watchdog.h"
#include "platform/DecodeProtocol.h"
#include "platform/Platform.h"
#include "platform/ProgramLog.h"
#include "platform/decode/WaveDecoding.h"
#include "platform/real/SdlAudio.h"

#include <QDataStream>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

class TestSdlAudio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void waveIsMixedOnBothChannels();
    void leftOnlyLevel();
    void flagsOfTheOneVoice();
    void missingFileIsSilence();
    void aChangedFileIsDecodedAnew();
    void samplesAsTheMixerDecodesThem_data();
    void samplesAsTheMixerDecodesThem();
    void partsAsTheLibraryConvertsTheWhole_data();
    void partsAsTheLibraryConvertsTheWhole();
    void largeWavesPlay_data();
    void largeWavesPlay();
    void wavesBeyondTheLibrarysBoundsAreSilent_data();
    void wavesBeyondTheLibrarysBoundsAreSilent();
    void wavesCrossingABoundLaterAreSilent_data();
    void wavesCrossingABoundLaterAreSilent();
    void longWavesAreDecodedBesideTheWindowThread();
    void keptSoundsStayWithinTheirBound_data();
    void keptSoundsStayWithinTheirBound();
    void aSoundLargerThanAllKeptIsNotKept();
    void synchronousSoundHoldsAFewSecondsAtMost();
    void synchronousSoundLetsTheWindowRun_data();
    void synchronousSoundLetsTheWindowRun();
    void deviceSleepsWhileNothingSounds();
    void midiIsMixedAndStops();
    void pieceOnRepeatPlaysOrIsRefused_data();
    void pieceOnRepeatPlaysOrIsRefused();
    void musicRepeatsItself();
    void musicIsPreparedBesideTheWindowThread_data();
    void musicIsPreparedBesideTheWindowThread();
    void aPipeIsNoContent();
    void cleanupTestCase();

private:
    // Writes a wave of the program folder; its path.
    QString writeWave(const QString& name, const QByteArray& bytes) const;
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
// A sound of the tests is decoded and played within this, on a slow machine under full
// load and with the sanitizers.
constexpr int kSoundMs = 120000;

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

// The sound asked for is being decoded: the program counts it as playing, and the mixer
// has nothing yet.
bool decoding(const SdlSound& sound) {
    return sound.isPlaying() && Mix_Playing(-1) == 0;
}

// The device's format, as the program has the decoder convert to it, and a frame of it.
DecoderProcess::WaveFormat deviceFormat() {
    return SdlAudioDevice::instance().waveFormat();
}
int deviceFrame() {
    return deviceFormat().channels * deviceFormat().bytesPerSample;
}

// What the mixer makes of a wave by itself: the samples of the chunk it loads, as far as
// it plays them (whole frames of the device).
QByteArray mixerSamples(const QByteArray& wav) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.constData(), int(wav.size())), 1);
    if (!chunk) return {};
    const QByteArray samples(reinterpret_cast<const char*>(chunk->abuf),
                             qsizetype(chunk->alen) / deviceFrame() * deviceFrame());
    Mix_FreeChunk(chunk);
    return samples;
}

// What the mixer makes of a wave for a device of any format, in the test's own memory:
// the whole sound converted at once in one buffer as large as the converter may need on
// the way, as Mix_LoadWAV_RW does it (the mixer's cut to its frame's mask included), as
// far as the device plays it.
QByteArray wholeConversion(const QByteArray& wav, const WaveDecoding::Device& device) {
    SDL_AudioSpec source{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.constData(), int(wav.size())), 1, &source, &samples, &length))
        return {};
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> loaded(samples, SDL_FreeWAV);
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, device.format, Uint8(device.channels),
                          device.frequency) < 0)
        return {};
    QByteArray converted(reinterpret_cast<const char*>(samples), qsizetype(length));
    if (cvt.needed) {
        const Uint32 frame = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
        cvt.len = int(length & ~(frame - 1));
        const std::unique_ptr<Uint8, decltype(&SDL_free)> buffer(
            static_cast<Uint8*>(SDL_calloc(1, std::size_t(cvt.len) * std::size_t(cvt.len_mult))), SDL_free);
        if (!buffer) return {};
        std::memcpy(buffer.get(), samples, std::size_t(cvt.len));
        cvt.buf = buffer.get();
        if (SDL_ConvertAudio(&cvt) < 0) return {};
        converted = QByteArray(reinterpret_cast<const char*>(cvt.buf), cvt.len_cvt);
    }
    const int played = SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels;
    return converted.left(converted.size() / played * played);
}

// The most frames of 8-bit mono at `rate` that the device's rate turns into no more than
// the largest sound.
int framesOfTheLargestSound(qint64 rate) {
    const qint64 frames = qint64(DecodeProtocol::kMostWaveBytes) / deviceFrame();
    return int(((frames + 1) * rate - 1) / deviceFormat().frequency);
}

// The decoded sounds the program keeps for playing again hold at most this together; the
// one playing may come on top.
constexpr long long kKeptBytes = 32ll * 1024 * 1024;
// What the program's memory may grow by beyond the samples it holds: its events, its
// log, the allocator's own.
constexpr long kSlackKb = 4 * 1024;

// A PCM wave with silence for its sound (8-bit samples are unsigned, wider ones signed),
// every byte else as it was.
QByteArray silenced(QByteArray wav) {
    int bits = 0;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype length = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        if (id == "fmt " && at + 24 <= wav.size())
            bits = qFromLittleEndian<quint16>(wav.constData() + at + 22);
        if (id == "data") {
            const qsizetype bytes = std::min(length, wav.size() - at - 8);
            wav.replace(at + 8, bytes, QByteArray(bytes, bits == 8 ? '\x80' : '\0'));
            break;
        }
        at += 8 + length + length % 2;
    }
    return wav;
}

// Puts silence in the place of the wave's sound, leaving its size and time of change as
// they were: a sound the program kept decoded still sounds as it did, one it decodes anew
// is silent.
bool silenceUnchanged(const QString& path) {
    const QDateTime changed = QFileInfo(path).lastModified();
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const QByteArray silent = silenced(f.readAll());
    return f.seek(0) && f.write(silent) == silent.size() &&
           f.setFileTime(changed, QFileDevice::FileModificationTime);
}

// How loud the wave sounds, played as a game plays it: the left channel's sum over what
// was mixed of it, a fifth of a second at most (all of it when it is shorter); -1 when it
// does not play.
qint64 loudness(SdlSound& sound, const QString& path) {
    resetMeasure();
    if (!sound.play(path, Sound::Async)) return -1;
    if (!QTest::qWaitFor([&sound] { return !decoding(sound); }, kSoundMs)) return -1;
    const qint64 started = g_frames;
    const bool heard = QTest::qWaitFor(
        [&] { return !sound.isPlaying() || g_left > 0 || g_frames - started >= 8820; }, kSoundMs);
    sound.stop();
    return heard ? qint64(g_left) : -1;
}

// The peak of what the process holds since the watch began, above what it held then,
// in kilobytes.
class PeakWatch {
public:
    PeakWatch() {
        resetPeak();
        m_before = statusKb("VmHWM");
    }
    long grownKb() const { return statusKb("VmHWM") - m_before; }

private:
    long m_before = 0;
};

// What the program holds mapped of the memory it made for decoded results (rooms).
long long roomBytes() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    long long bytes = 0;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (!line.contains("/memfd:ovanta-room")) continue;
        const QList<QByteArray> range = line.split(' ').value(0).split('-');
        bytes += range.value(1).toLongLong(nullptr, 16) - range.value(0).toLongLong(nullptr, 16);
    }
    return bytes;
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
    // The sound decoder started and at work, as in a program that has sounded before: a
    // word is then told at once, as the tests of words expect, whichever function runs
    // first.
    const quint64 first = Platform::decoder().wave(m_wav, deviceFormat(), nullptr, {});
    QVERIFY(first != 0);
    QVERIFY(Platform::decoder().waitForWave(first, kSoundMs));
}

QString TestSdlAudio::writeWave(const QString& name, const QByteArray& bytes) const {
    const QString relative = QStringLiteral("Geluiden/") + name;
    m_program->writeFile(relative, bytes);
    return m_program->path(relative);
}

void TestSdlAudio::waveIsMixedOnBothChannels() {
    SdlSound sound;
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), kSoundMs);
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
        QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), kSoundMs);
        QVERIFY(g_left > 1000000);
        QCOMPARE(qint64(g_right), 0);
    }
    sound.setWaveLevel(0, 0);
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), kSoundMs);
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

void TestSdlAudio::samplesAsTheMixerDecodesThem_data() {
    using namespace HostileSounds;
    QTest::addColumn<QByteArray>("wav");
    QTest::addRow("8-bit mono, 22.05 kHz") << wave(22050, 8, 1, 11025);
    QTest::addRow("16-bit stereo, 44.1 kHz: the device's own") << wave(44100, 16, 2, 17640);
    // The library takes its frames from the block alignment: half a frame is left over.
    QTest::addRow("16-bit stereo, 44.1 kHz, in blocks of half a frame")
        << waveOf(formatChunk(Pcm, 2, 44100, 16, 2), QByteArray(17642, '\x40'));
    QTest::addRow("16-bit mono, 48 kHz") << wave(48000, 16, 1, 9600);
    QTest::addRow("24-bit stereo, 96 kHz") << wave(96000, 24, 2, 57600);
    QTest::addRow("32-bit float stereo, 48 kHz") << coded(Float, 48000, 2, 38400);
    QTest::addRow("A-law, 8 kHz") << coded(ALaw, 8000, 1, 8000);
    QTest::addRow("mu-law, 8 kHz") << coded(MuLaw, 8000, 1, 8000);
    QTest::addRow("Microsoft ADPCM") << msAdpcm();
    QTest::addRow("IMA ADPCM") << imaAdpcm();
    // The mixer's cut of a sound to its frame is a mask: for these frames it is not a
    // whole number of them.
    QTest::addRow("16-bit, 3 channels, 22.05 kHz") << wave(22050, 16, 3, 6006);
    // And then the converted sound ends inside a frame of the device, which is not played.
    QTest::addRow("8-bit, 3 channels, 44.1 kHz") << wave(44100, 8, 3, 22050);
    QTest::addRow("8-bit, 5 channels, 11.025 kHz") << wave(11025, 8, 5, 15005);
    QTest::addRow("16-bit 5.1, 48 kHz") << wave(48000, 16, 6, 57612);
    QTest::addRow("32-bit 5.1, 48 kHz") << wave(48000, 32, 6, 57624);
    QTest::addRow("8 channels at 384 kHz") << studioVoice(256 * 1024);
    // 63.5 MB for the device; converted whole, the library's buffer would be 276 MB.
    QTest::addRow("six minutes of speech at 8 kHz, 8-bit") << speech(8000, 8, 1, 8000 * 360);
}

void TestSdlAudio::samplesAsTheMixerDecodesThem() {
    // A wave sounds as the mixer would have decoded it by itself: the decoder process
    // gives the program the very samples of the mixer's own chunk.
    QFETCH(QByteArray, wav);
    const QString path = writeWave(QStringLiteral("Vorm.wav"), wav);
    const QByteArray mixer = mixerSamples(wav);
    QVERIFY(!mixer.isEmpty());
    const quint64 request = Platform::decoder().wave(path, deviceFormat(), nullptr, {});
    QVERIFY(request != 0);
    const std::optional<std::shared_ptr<const DecoderProcess::Samples>> waited =
        Platform::decoder().waitForWave(request, kSoundMs);
    QVERIFY(waited);
    const std::shared_ptr<const DecoderProcess::Samples> decoded = *waited;
    QVERIFY(decoded);
    const QByteArray program(reinterpret_cast<const char*>(decoded->data()), qsizetype(decoded->size()));
    QCOMPARE(program.size(), mixer.size());
    QVERIFY(program == mixer);
    // And the program plays them.
    SdlSound sound;
    resetMeasure();
    QVERIFY(sound.play(path, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(g_left > 0 || !sound.isPlaying(), kSoundMs);
    QVERIFY(g_left > 0);
}

void TestSdlAudio::partsAsTheLibraryConvertsTheWhole_data() {
    // The decoder converts a sound in parts; the library converts it whole. Each sound
    // here is converted both ways for a device of each make, and the samples are the
    // same to the bit. Each crosses many parts; the 5- and 6-channel ones are cut by the
    // mixer inside a frame.
    using namespace HostileSounds;
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("format");
    const int s16 = AUDIO_S16SYS;
    QTest::addRow("six minutes of speech at 8 kHz, 8-bit")
        << speech(8000, 8, 1, 8000 * 360) << 44100 << 2 << s16;
    QTest::addRow("11.025 kHz, 16-bit") << speech(11025, 16, 1, 11025 * 2 * 40) << 44100 << 2 << s16;
    QTest::addRow("22.05 kHz, 8-bit stereo, to 48 kHz")
        << speech(22050, 8, 2, 22050 * 2 * 20) << 48000 << 2 << s16;
    QTest::addRow("96 kHz, 24-bit stereo") << speech(96000, 24, 2, 96000 * 6 * 10) << 44100 << 2 << s16;
    QTest::addRow("8 channels at 384 kHz") << studioVoice(1024 * 1024) << 44100 << 2 << s16;
    QTest::addRow("32-bit floats, 48 kHz")
        << speech(48000, 32, 2, 48000 * 8 * 10, Float) << 44100 << 2 << s16;
    QTest::addRow("32-bit integers, 22.05 kHz") << speech(22050, 32, 1, 22050 * 4 * 10) << 44100 << 2 << s16;
    QTest::addRow("Microsoft ADPCM") << msAdpcm() << 44100 << 2 << s16;
    QTest::addRow("IMA ADPCM") << imaAdpcm() << 48000 << 2 << s16;
    QTest::addRow("A-law, 8 kHz") << coded(ALaw, 8000, 1, 8000 * 20) << 44100 << 2 << s16;
    QTest::addRow("mu-law, 8 kHz") << coded(MuLaw, 8000, 2, 8000 * 2 * 5) << 44100 << 1 << s16;
    // Narrowed from the start of the sound; the rest of a frame at its end.
    QTest::addRow("5.1, 16-bit, 48 kHz") << speech(48000, 16, 6, 12 * 480001) << 44100 << 2 << s16;
    QTest::addRow("5.1, 16-bit, to mono at 48 kHz") << speech(48000, 16, 6, 12 * 480001) << 48000 << 1 << s16;
    // Widened from the end: the rest of a frame at the start moves every frame after it.
    QTest::addRow("5.1 to 7.1 at 48 kHz") << speech(48000, 16, 6, 12 * 240001) << 48000 << 8 << s16;
    QTest::addRow("5.1 to 7.1 at 44.1 kHz") << speech(48000, 16, 6, 12 * 240001) << 44100 << 8 << s16;
    QTest::addRow("3 channels, 8-bit, to quad") << speech(22050, 8, 3, 3 * 220501) << 44100 << 4 << s16;
    // In blocks of a sample, the rest moves the frames by half a float.
    QTest::addRow("5 channels, 16-bit, to 5.1") << speech(44100, 16, 5, 2205014, Pcm, 2) << 44100 << 6 << s16;
    QTest::addRow("5 channels, 16-bit, to 5.1 at 22.05 kHz")
        << speech(44100, 16, 5, 2205014, Pcm, 2) << 22050 << 6 << s16;
    // No new rate: the last steps a part at a time.
    QTest::addRow("16-bit mono, 44.1 kHz") << speech(44100, 16, 1, 2 * 441001) << 44100 << 2 << s16;
    QTest::addRow("8-bit stereo to floats")
        << speech(44100, 8, 2, 2 * 441001) << 44100 << 2 << int(AUDIO_F32SYS);
    QTest::addRow("16-bit, bytes turned round only")
        << speech(44100, 16, 2, 4 * 441001) << 44100 << 2 << int(AUDIO_S16MSB);
    QTest::addRow("16-bit stereo, the device's own") << speech(44100, 16, 2, 4 * 441001) << 44100 << 2 << s16;
    // Devices of other sample formats, rounded in blocks of other sizes.
    QTest::addRow("to 8-bit, 22.05 kHz") << speech(44100, 16, 1, 2 * 441001) << 22050 << 1 << int(AUDIO_U8);
    QTest::addRow("to signed 8-bit stereo")
        << speech(32000, 16, 1, 2 * 320001) << 44100 << 2 << int(AUDIO_S8);
    QTest::addRow("to 32-bit, 48 kHz") << speech(22050, 16, 2, 4 * 220501) << 48000 << 2 << int(AUDIO_S32SYS);
    QTest::addRow("to big-endian 16-bit") << speech(8000, 8, 1, 80001) << 44100 << 2 << int(AUDIO_S16MSB);
    QTest::addRow("8 kHz to 7.1 floats at 192 kHz")
        << speech(8000, 8, 1, 8000 * 5) << 192000 << 8 << int(AUDIO_F32SYS);
}

void TestSdlAudio::partsAsTheLibraryConvertsTheWhole() {
    QFETCH(QByteArray, wav);
    QFETCH(int, frequency);
    QFETCH(int, channels);
    QFETCH(int, format);
    const WaveDecoding::Device device{frequency, channels, quint16(format)};
    const QByteArray whole = wholeConversion(wav, device);
    QVERIFY(!whole.isEmpty());
    QByteArray parts;
    const std::size_t bytes = WaveDecoding::decode(wav, device, [&parts](std::size_t n) {
        parts.resize(qsizetype(n));
        return reinterpret_cast<unsigned char*>(parts.data());
    });
    QCOMPARE(qsizetype(bytes), whole.size());
    const qsizetype differ =
        std::mismatch(whole.cbegin(), whole.cend(), parts.cbegin()).first - whole.cbegin();
    QVERIFY2(differ == whole.size(),
             qPrintable(QStringLiteral("byte %1 of %2 differs").arg(differ).arg(whole.size())));
}

void TestSdlAudio::largeWavesPlay_data() {
    using namespace HostileSounds;
    QTest::addColumn<QByteArray>("wav");
    // 22 MB for the device; converted whole, the converter would work through about 100 MB.
    QTest::addRow("a small result from a large peak") << largePeak();
    // The library widens it to 32 MB; the device takes 3.7 MB of that.
    QTest::addRow("24-bit, 8 channels in blocks of a byte: 1 MB") << byteAligned(1024 * 1024);
    // The converter works through all of it; the device takes a thirty-fifth.
    QTest::addRow("8 channels at 384 kHz: 3 MB") << studioVoice(3 * 1024 * 1024);
    // The largest sound there may be, from 8 kHz: 64 MB for the device.
    QTest::addRow("speech at 8 kHz, as large as a sound may be")
        << speech(8000, 8, 1, framesOfTheLargestSound(8000));
}

void TestSdlAudio::largeWavesPlay() {
    // Longer than a word, each is decoded beside the window thread and sounds once it is
    // ready. The program's memory grows by its samples for the device, no more: what the
    // converter works through stays in the decoder. (A result that comes through the
    // arena is read there once and copied: twice its samples at most.)
    QFETCH(QByteArray, wav);
    const QString path = writeWave(QStringLiteral("Groot.wav"), wav);
    const long long samples = mixerSamples(wav).size();
    QVERIFY(samples > 0);
    SdlSound sound;
    const PeakWatch peak;
    resetMeasure();
    QVERIFY(sound.play(path, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(g_left > 1000000, kSoundMs);
    const long most = long(2 * samples / 1024) + kSlackKb;
    QVERIFY2(peak.grownKb() <= most,
             qPrintable(QStringLiteral("%1 kB more, samples %2 kB").arg(peak.grownKb()).arg(samples / 1024)));
    sound.stop();
    QVERIFY(!sound.isPlaying());
}

void TestSdlAudio::wavesBeyondTheLibrarysBoundsAreSilent_data() {
    using namespace HostileSounds;
    QTest::addColumn<QByteArray>("wav");
    // The library decodes with the first format chunk: 6 KB at 1 Hz, more than an hour,
    // 1 GB for the device. Refused before it is converted.
    QTest::addRow("two format chunks") << twoFormatChunks();
    // 70 MB for the device: refused before it is converted.
    QTest::addRow("a word larger than any sound") << wave(1000, 8, 1, 400 * 1024);
    // Headers the library's ADPCM decoders refuse.
    QTest::addRow("Microsoft ADPCM, more samples a block than fit") << msAdpcm(1000);
    QTest::addRow("Microsoft ADPCM, one sample a block") << msAdpcm(1);
    QTest::addRow("Microsoft ADPCM, other coefficients") << msAdpcm(500, false);
    QTest::addRow("IMA ADPCM, more samples a block than fit") << imaAdpcm(2000);
    QTest::addRow("IMA ADPCM, blocks of no multiple of 4 bytes") << imaAdpcm(501, 254);
}

void TestSdlAudio::wavesBeyondTheLibrarysBoundsAreSilent() {
    // Words and effects are decoded at once: one that gives no sound is told at once, or
    // on a busy machine, where the decoder may answer after the short wait, when its
    // answer comes. Either way nothing sounds.
    QFETCH(QByteArray, wav);
    const QString path = writeWave(QStringLiteral("Zwaar.wav"), wav);
    SdlSound sound;
    const PeakWatch peak;
    resetMeasure();
    if (sound.play(path, Sound::Async)) QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), kSoundMs);
    QVERIFY(!sound.isPlaying());
    QCOMPARE(qint64(g_left), 0);
    // Nothing of it comes into the program.
    QVERIFY2(peak.grownKb() < kSlackKb, qPrintable(QStringLiteral("%1 kB more").arg(peak.grownKb())));
    // The voice is free for the next sound.
    QVERIFY(sound.play(m_wav, Sound::Async | Sound::NoStop));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), kSoundMs);
}

void TestSdlAudio::wavesCrossingABoundLaterAreSilent_data() {
    using namespace HostileSounds;
    QTest::addColumn<QByteArray>("wav");
    // 480 MB once the library has widened it: more than the decoder may hold.
    QTest::addRow("24-bit, 8 channels in blocks of a byte: 15 MB") << byteAligned(15 * 1024 * 1024);
    // 69 MB for the device: refused before it is converted.
    QTest::addRow("three minutes at 8 kHz, larger than any sound") << wave(8000, 8, 1, 3 * 1024 * 1024);
    // A frame more of 8 kHz than the largest sound: refused before it is converted.
    QTest::addRow("speech at 8 kHz, a frame larger than any sound")
        << speech(8000, 8, 1, framesOfTheLargestSound(8000) + 1);
}

void TestSdlAudio::wavesCrossingABoundLaterAreSilent() {
    // Longer than a word, each is decoded beside the window thread: it plays nothing, and
    // the program holds nothing of it.
    QFETCH(QByteArray, wav);
    const QString path = writeWave(QStringLiteral("Zwaar.wav"), wav);
    wav.clear();
    SdlSound sound;
    const PeakWatch peak;
    resetMeasure();
    QVERIFY(sound.play(path, Sound::Async));
    QVERIFY(decoding(sound));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), kSoundMs);
    QCOMPARE(qint64(g_left), 0);
    QVERIFY2(peak.grownKb() < 32 * 1024, qPrintable(QStringLiteral("%1 kB more").arg(peak.grownKb())));
    // The voice is free for the next sound.
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Async | Sound::NoStop));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), kSoundMs);
    QVERIFY(g_left > 1000000);
}

void TestSdlAudio::longWavesAreDecodedBesideTheWindowThread() {
    const QString path = writeWave(QStringLiteral("Lang.wav"), HostileSounds::longWave(30));
    {
        // The call returns before the sound is decoded; it counts as playing meanwhile,
        // and sounds once it is ready.
        SdlSound sound;
        resetMeasure();
        QVERIFY(sound.play(path, Sound::Async));
        QVERIFY(decoding(sound));
        QTRY_VERIFY_WITH_TIMEOUT(g_left > 1000000, kSoundMs);
        QVERIFY(sound.isPlaying());
        sound.stop();
    }
    // Stopped while it is decoded, it never starts. (A sound the program waits for is
    // decoded once the one asked for before has been answered.)
    const QString quiet =
        writeWave(QStringLiteral("Stil.wav"),
                  HostileSounds::waveOf(HostileSounds::formatChunk(HostileSounds::Pcm, 1, 22050, 16),
                                        QByteArray(4410, '\0')));
    SdlSound sound;
    QVERIFY(sound.play(path, Sound::Async));
    QVERIFY(decoding(sound));
    sound.stop();
    QVERIFY(!sound.isPlaying());
    QVERIFY(sound.play(quiet, Sound::Sync));
    pumpEvents();
    QVERIFY(!sound.isPlaying());
    QCOMPARE(Mix_Playing(-1), 0);
}

void TestSdlAudio::keptSoundsStayWithinTheirBound_data() {
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<int>("names");
    // Words decoded at once, 5 MB each for the device.
    QTest::addRow("5 MB words, 12 names") << HostileSounds::wave(8000, 8, 1, 230 * 1024) << 12;
    // Each is weighed by what the program holds of it, not by the converter's work.
    QTest::addRow("8 channels at 384 kHz, 3 MB, 30 names")
        << HostileSounds::studioVoice(3 * 1024 * 1024) << 30;
}

void TestSdlAudio::keptSoundsStayWithinTheirBound() {
    // Many names, each its own sound: the program keeps the last ones decoded for playing
    // again, at most their bound together, and the one playing besides; the first ones
    // go. Each holds its samples for the device, no more.
    QFETCH(QByteArray, wav);
    QFETCH(int, names);
    const QString first = writeWave(QStringLiteral("Naam 0.wav"), wav);
    const long each = long(mixerSamples(wav).size() / 1024);
    QVERIFY(each > 0);
    wav.clear();
    SdlSound sound;
    malloc_trim(0);
    const long before = heapKb();
    QStringList paths;
    for (int n = 0; n < names; ++n) {
        paths << m_program->path(QStringLiteral("Geluiden/Naam %1.wav").arg(n));
        if (n > 0) {
            QFile::remove(paths.last());
            QCOMPARE(
                ::link(QFile::encodeName(first).constData(), QFile::encodeName(paths.last()).constData()), 0);
        }
        QVERIFY(sound.play(paths.last(), Sound::Async));
        QTRY_VERIFY_WITH_TIMEOUT(!decoding(sound), kSoundMs);
        const long held = heapKb() - before;
        const long most = (n == 0 ? each : long(kKeptBytes / 1024) + each) + kSlackKb;
        QVERIFY2(held <= most, qPrintable(QStringLiteral("%1 kB held after %2 names").arg(held).arg(n + 1)));
    }
    sound.stop();
    // The names are one file: silent now, its size and time of change as they were. The
    // last two names still sound as they were kept; the first is decoded anew.
    QVERIFY(silenceUnchanged(first));
    QVERIFY(loudness(sound, paths.at(names - 1)) > 0);
    QVERIFY(loudness(sound, paths.at(names - 2)) > 0);
    QCOMPARE(loudness(sound, paths.at(0)), 0);
}

void TestSdlAudio::aSoundLargerThanAllKeptIsNotKept() {
    // 36 MB for the device: it plays from the memory the decoder filled for the program,
    // which goes once it has played, and played again it is decoded anew.
    const QByteArray wav = HostileSounds::wave(8000, 8, 1, 1600 * 1024);
    const QString path = writeWave(QStringLiteral("Verhaal.wav"), wav);
    const long long samples = mixerSamples(wav).size();
    QVERIFY(samples > kKeptBytes);
    SdlSound sound;
    const long long before = roomBytes();
    resetMeasure();
    QVERIFY(sound.play(path, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(g_left > 1000000, kSoundMs);
    QVERIFY(roomBytes() - before >= samples);
    sound.stop();
    QTRY_COMPARE_WITH_TIMEOUT(roomBytes(), before, kSoundMs);
    QVERIFY(silenceUnchanged(path));
    QCOMPARE(loudness(sound, path), 0);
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

void TestSdlAudio::synchronousSoundLetsTheWindowRun_data() {
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<bool>("toItsEnd");
    // A second of a word; a goodbye too long to wait for, decoded beside the window
    // thread (more than a word is) and cut short in the program's waiting.
    QTest::addRow("a second") << HostileSounds::wave(22050, 16, 1, 44100) << true;
    QTest::addRow("half a minute") << HostileSounds::longWave(30) << false;
}

void TestSdlAudio::synchronousSoundLetsTheWindowRun() {
    // The program waits for a synchronous sound while it is decoded and while it plays,
    // its screens painting and its timers ticking meanwhile, a few seconds at most.
    QFETCH(QByteArray, wav);
    QFETCH(bool, toItsEnd);
    const QString path = writeWave(QStringLiteral("Afscheid.wav"), wav);
    SdlSound sound;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    resetMeasure();
    QVERIFY(sound.play(path, Sound::Sync));
    QVERIFY(ticks > 0);
    QVERIFY(g_left > 0 || !toItsEnd);
    QCOMPARE(sound.isPlaying(), !toItsEnd);
    sound.stop();
}

void TestSdlAudio::deviceSleepsWhileNothingSounds() {
    // Mixing silence costs the program a share of a core all day long: the device stops
    // asking for sound while none plays, and mixes again for the next one.
    SdlSound sound;
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), kSoundMs);
    QTRY_VERIFY_WITH_TIMEOUT(notMixingFor(500), 20000);
    resetMeasure();
    QVERIFY(sound.play(m_wav, Sound::Async));
    QTRY_VERIFY_WITH_TIMEOUT(g_left > 1000000, kSoundMs);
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

void TestSdlAudio::musicIsPreparedBesideTheWindowThread_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addRow("played when it is ready") << "";
    QTest::addRow("stopped before it is ready") << "stop";
    QTest::addRow("unloaded before it is ready") << "unload";
}

void TestSdlAudio::musicIsPreparedBesideTheWindowThread() {
    // Preparing a piece reads the whole soundfont, beside the window thread: a piece
    // asked to play as soon as it is loaded (before the window thread has heard of it
    // since) starts once it is ready, unless the game stopped it or let it go meanwhile.
    if (SdlMusic::soundFont().isEmpty()) QSKIP("no General MIDI soundfont installed");
    QFETCH(QString, meanwhile);
    SdlMusic music;
    QVERIFY(music.open());
    resetMeasure();
    const int piece = music.load(m_midi);
    QVERIFY(piece > 0);
    QVERIFY(music.play(piece, true));
    if (meanwhile.isEmpty()) {
        QVERIFY(music.isPlaying(piece));
        QTRY_VERIFY_WITH_TIMEOUT(g_left > 100000, kSoundMs);
        QVERIFY(music.isPlaying(piece));
        music.stop(piece);
        QVERIFY(!music.isPlaying(piece));
        return;
    }
    if (meanwhile == QLatin1String("stop"))
        music.stop(piece);
    else
        music.unload(piece);
    QVERIFY(!music.isPlaying(piece));
    // Pieces are prepared in turn: once one loaded later plays (at the softest, a mere
    // whisper of the synthesizer's), this one was ready before it, and never sounded.
    const int later = music.load(m_midi);
    QVERIFY(later > 0);
    music.setVolume(-10000);
    QVERIFY(music.play(later, false));
    QTRY_VERIFY_WITH_TIMEOUT(Mix_PlayingMusic() != 0, kSoundMs);
    pumpEvents();
    QVERIFY(!music.isPlaying(piece));
    QVERIFY2(g_left < 10000, qPrintable(QString::number(qint64(g_left))));
    music.unload(later);
    music.setVolume(0);
    QCOMPARE(Mix_PlayingMusic(), 0);
    // Stopped, it plays again when asked; let go, it is gone.
    QCOMPARE(music.play(piece, false), meanwhile == QLatin1String("stop"));
    if (meanwhile == QLatin1String("stop")) QTRY_VERIFY_WITH_TIMEOUT(g_left > 100000, kSoundMs);
    music.stop(piece);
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

// The decoder's reading of wave files: the samples of every layout and coding as the
// mixer loads them, why a wave stays silent, the most the program lets a wave's answer
// take, and a long wave of a high rate played within the decoder's bounds.
#include "HostileSounds.h"
#include "TestMain.h"
#include "platform/DecodeProtocol.h"
#include "platform/Platform.h"
#include "platform/WaveHeader.h"
#include "platform/decode/WaveDecoding.h"
#include "platform/real/SdlAudio.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <optional>

using namespace HostileSounds;
using WaveDecoding::Outcome;

Q_DECLARE_METATYPE(WaveDecoding::Outcome)

class TestWaveDecoding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void samplesAsTheMixerLoadsThem_data();
    void samplesAsTheMixerLoadsThem();
    void whyAWaveIsSilent_data();
    void whyAWaveIsSilent();
    void theMostAnAnswerMayTake_data();
    void theMostAnAnswerMayTake();
    void aLongWaveOfAHighRatePlays();
};

namespace {

// A wave is decoded and played within this, on a slow machine under full load and with
// the sanitizers.
constexpr int kSoundMs = 240000;

// A sound card of 7.1 floats at 48 kHz: the converter widens 3, 5 and 6 channels, from the
// end of a sound the mixer cut inside a frame.
const WaveDecoding::Device kWideDevice{48000, 8, AUDIO_F32SYS};

WaveDecoding::Device mixerDevice() {
    const DecoderProcess::WaveFormat f = SdlAudioDevice::instance().waveFormat();
    return {f.frequency, f.channels, f.sampleFormat};
}

int frameBytes(const WaveDecoding::Device& device) {
    return device.channels * int(SDL_AUDIO_BITSIZE(device.format) / 8);
}

// What the mixer makes of a wave by itself: the samples of the chunk it loads, as far as
// it plays them (whole frames of the device).
QByteArray mixerSamples(const QByteArray& wav) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.constData(), int(wav.size())), 1);
    if (!chunk) return {};
    const int frame = frameBytes(mixerDevice());
    const QByteArray samples(reinterpret_cast<const char*>(chunk->abuf),
                             qsizetype(chunk->alen) / frame * frame);
    Mix_FreeChunk(chunk);
    return samples;
}

QByteArray decoded(QByteArrayView wav, const WaveDecoding::Device& device, Outcome* outcome = nullptr) {
    QByteArray samples;
    const std::size_t bytes = WaveDecoding::decode(
        wav, device,
        [&samples](std::size_t n) {
            samples.resize(qsizetype(n));
            return reinterpret_cast<unsigned char*>(samples.data());
        },
        outcome);
    return samples.left(qsizetype(bytes));
}

// The same, read by the audio library itself however plain the file: told to give up after
// its usual number of chunks, it reads as it always does, and the decoder leaves every
// reading to it.
QByteArray decodedByTheLibrary(QByteArrayView wav, const WaveDecoding::Device& device) {
    qputenv("SDL_WAVE_CHUNK_LIMIT", "10000");
    const QByteArray samples = decoded(wav, device);
    qunsetenv("SDL_WAVE_CHUNK_LIMIT");
    return samples;
}

// The most the program lets the decoder answer for this file, from its first bytes.
std::uint64_t mostBytes(const QByteArray& wav, const WaveDecoding::Device& device) {
    const WaveHeader::Header header = WaveHeader::read(wav.left(WaveHeader::kHeadBytes), quint64(wav.size()));
    return WaveHeader::mostBytes(header, quint64(wav.size()), device.frequency, frameBytes(device));
}

// An extensible format chunk of the sub-format with that tag, `extension` bytes of it
// after its common fields (22 in full).
QByteArray extensible(int subFormat, int channels, quint32 rate, int bits, int extension = 22) {
    QByteArray ext = le16(quint16(bits)) + le32(channels == 2 ? 3 : 4) + le16(quint16(subFormat)) +
                     QByteArray::fromHex("000000001000800000aa00389b71");
    ext.resize(extension, '\0');
    return formatChunk(0xFFFE, channels, rate, bits, 0, ext);
}

// A RIFF form of WAVE around these chunks, its length as said (or as it is).
QByteArray form(const QByteArray& chunks, std::optional<quint32> length = std::nullopt) {
    return "RIFF" + le32(length.value_or(quint32(chunks.size() + 4))) + "WAVE" + chunks;
}

// A chunk whose header says `length`, whatever it holds.
QByteArray chunkSaying(const char* id, quint32 length, const QByteArray& body) {
    return id + le32(length) + body;
}

} // namespace

void TestWaveDecoding::initTestCase() {
    if (!SdlAudioDevice::instance().ready()) QSKIP("no audio device");
}

void TestWaveDecoding::samplesAsTheMixerLoadsThem_data() {
    QTest::addColumn<QByteArray>("wav");
    const QByteArray words = speechSound(22050, 16, 1, 44100);
    const QByteArray pcm16 = formatChunk(Pcm, 1, 22050, 16);
    // Codings.
    QTest::addRow("8-bit mono, 11.025 kHz") << speech(11025, 8, 1, 22050);
    QTest::addRow("16-bit stereo, 44.1 kHz: the device's own") << speech(44100, 16, 2, 70560);
    QTest::addRow("24-bit stereo, 96 kHz") << speech(96000, 24, 2, 96000 * 6);
    QTest::addRow("24-bit mono, 44.1 kHz") << speech(44100, 24, 1, 44100 * 3);
    QTest::addRow("32-bit mono, 48 kHz") << speech(48000, 32, 1, 48000 * 4);
    QTest::addRow("32-bit floats, stereo, 22.05 kHz") << speech(22050, 32, 2, 22050 * 8, Float);
    QTest::addRow("A-law") << coded(ALaw, 8000, 1, 8000);
    QTest::addRow("mu-law, stereo") << coded(MuLaw, 8000, 2, 16000);
    QTest::addRow("Microsoft ADPCM") << msAdpcm();
    QTest::addRow("IMA ADPCM") << imaAdpcm();
    // Channels the mixer cuts inside a frame, 24-bit ones widened on the way.
    QTest::addRow("24-bit, 3 channels, 48 kHz") << speech(48000, 24, 3, 9 * 48001);
    QTest::addRow("24-bit 5.1, 48 kHz") << speech(48000, 24, 6, 18 * 24001);
    QTest::addRow("16-bit, 5 channels, 22.05 kHz") << speech(22050, 16, 5, 10 * 22051);
    QTest::addRow("8-bit, 7 channels, 8 kHz") << speech(8000, 8, 7, 7 * 8001);
    // Extensible format chunks.
    QTest::addRow("extensible, 16-bit PCM")
        << waveOf(extensible(Pcm, 2, 44100, 16), speechSound(44100, 16, 2, 44100));
    QTest::addRow("extensible, 24-bit PCM")
        << waveOf(extensible(Pcm, 2, 48000, 24), speechSound(48000, 24, 2, 48000 * 6));
    QTest::addRow("extensible, floats")
        << waveOf(extensible(Float, 1, 32000, 32), speechSound(32000, 32, 1, 32000 * 4, Float));
    QTest::addRow("extensible, A-law")
        << waveOf(extensible(ALaw, 1, 8000, 8), coded(ALaw, 8000, 1, 8000).mid(44));
    QTest::addRow("extensible, short")
        << waveOf(extensible(Pcm, 2, 44100, 16, 20), speechSound(44100, 16, 2, 4410));
    QTest::addRow("extensible, of an unknown sub-format")
        << waveOf(extensible(0x55, 2, 44100, 16), speechSound(44100, 16, 2, 4410));
    // Format chunks of every length the library reads.
    QTest::addRow("format chunk of 14 bytes") << form(chunk("fmt ", pcm16.mid(8, 14)) + chunk("data", words));
    QTest::addRow("format chunk of 18 bytes")
        << form(chunk("fmt ", pcm16.mid(8) + le16(0)) + chunk("data", words));
    QTest::addRow("format chunk of 2000 bytes")
        << form(chunk("fmt ", pcm16.mid(8) + QByteArray(1984, 'x')) + chunk("data", words));
    QTest::addRow("format chunk longer than the file") << form(chunkSaying("fmt ", 100000, pcm16.mid(8)));
    // Blocks and frames.
    QTest::addRow("16-bit stereo in blocks of half a frame")
        << waveOf(formatChunk(Pcm, 2, 44100, 16, 2), speechSound(44100, 16, 2, 17642));
    QTest::addRow("8-bit mono in blocks of two")
        << waveOf(formatChunk(Pcm, 1, 22050, 8, 2), speechSound(22050, 8, 1, 4410));
    QTest::addRow("16-bit, data of an odd length") << waveOf(pcm16, words + 'x');
    QTest::addRow("12-bit") << waveOf(formatChunk(Pcm, 1, 22050, 12, 2), words);
    QTest::addRow("64-bit floats") << waveOf(formatChunk(Float, 1, 22050, 64), words);
    QTest::addRow("no channels") << waveOf(formatChunk(Pcm, 0, 22050, 16, 2), words);
    QTest::addRow("at 0 Hz") << waveOf(formatChunk(Pcm, 1, 0, 16), words);
    // The walk through the chunks.
    QTest::addRow("tags before the format, of an odd length, padded")
        << form(chunk("LIST", QByteArray(33, 't')) + pcm16 + chunk("data", words));
    QTest::addRow("a chunk of an odd length, not padded")
        << form(pcm16 + chunkSaying("LIST", 33, QByteArray(33, 't')) + chunk("data", words));
    QTest::addRow("a fact chunk that says fewer samples")
        << form(pcm16 + chunk("fact", le32(100)) + chunk("data", words));
    QTest::addRow("tags after the data")
        << form(pcm16 + chunk("data", words) + chunk("LIST", QByteArray(40, 't')));
    QTest::addRow("two data chunks") << form(pcm16 + chunk("data", words.left(2000)) + chunk("data", words));
    QTest::addRow("two format chunks") << form(pcm16 + formatChunk(Pcm, 2, 8000, 8) + chunk("data", words));
    QTest::addRow("the format after the data") << form(chunk("data", words) + pcm16);
    QTest::addRow("no data chunk") << form(pcm16 + chunk("LIST", words));
    QTest::addRow("no format chunk") << form(chunk("data", words));
    QTest::addRow("a chunk longer than the file before the data")
        << form(pcm16 + chunkSaying("LIST", 1 << 20, QByteArray(16, 't')) + chunk("data", words));
    QTest::addRow("a chunk header cut short") << form(pcm16 + "LIS");
    QTest::addRow("20,000 chunks of tags")
        << form(pcm16 + chunk("LIST", {}).repeated(20000) + chunk("data", words));
    QTest::addRow("9,000 chunks of tags")
        << form(pcm16 + chunk("LIST", {}).repeated(9000) + chunk("data", words));
    // The data chunk's length.
    QTest::addRow("data longer than the file") << form(pcm16 + chunkSaying("data", 1 << 24, words));
    QTest::addRow("a form of a length not known when written")
        << form(pcm16 + chunk("data", words), 0xFFFFFFFF);
    QTest::addRow("data said to be empty") << form(pcm16 + chunkSaying("data", 0, words));
    QTest::addRow("data cut inside a frame") << form(pcm16 + chunkSaying("data", 44101, words.left(44101)));
    // The form's length.
    QTest::addRow("a form of no length") << form(pcm16 + chunk("data", words), 0);
    QTest::addRow("a form that ends inside the data") << form(pcm16 + chunk("data", words), 40);
    QTest::addRow("a form that ends at the data") << form(pcm16 + chunk("data", words), 28);
    QTest::addRow("a form that ends inside the format") << form(pcm16 + chunk("data", words), 20);
    QTest::addRow("a form that ends before the format")
        << form(chunk("LIST", QByteArray(30, 't')) + pcm16 + chunk("data", words), 20);
    QTest::addRow("a form longer than the file") << form(pcm16 + chunk("data", words), 1 << 30);
    QTest::addRow("a form of another kind") << riff("AVI ", pcm16 + chunk("data", words));
    QTest::addRow("a bare WAVE form") << "WAVE" + pcm16 + chunk("data", words);
    QTest::addRow("the form's header only") << form({});
    QTest::addRow("not a wave") << QByteArray("OggS\0\2", 6) + words;
}

void TestWaveDecoding::samplesAsTheMixerLoadsThem() {
    // Whatever its layout, a wave sounds as the mixer would have loaded it: the same
    // samples, or silence where the mixer has none. A sound card of other channels and
    // rate gets what the library itself makes of the file. Neither takes more than the
    // program lets the decoder answer.
    QFETCH(QByteArray, wav);
    const QByteArray mixer = mixerSamples(wav);
    const QByteArray program = decoded(wav, mixerDevice());
    QCOMPARE(program.size(), mixer.size());
    QVERIFY(program == mixer);
    QVERIFY(quint64(program.size()) <= mostBytes(wav, mixerDevice()));
    const QByteArray wide = decoded(wav, kWideDevice);
    const QByteArray library = decodedByTheLibrary(wav, kWideDevice);
    QCOMPARE(wide.size(), library.size());
    QVERIFY(wide == library);
    QVERIFY(quint64(wide.size()) <= mostBytes(wav, kWideDevice));
}

void TestWaveDecoding::whyAWaveIsSilent_data() {
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<Outcome>("outcome");
    const QByteArray words = speechSound(22050, 16, 1, 4410);
    QTest::addRow("a word") << wave(22050, 16, 1, 4410) << Outcome::Decoded;
    // 70 MB for the device, read where it lies, and through the library.
    QTest::addRow("larger than any sound") << wave(1000, 8, 1, 400 * 1024) << Outcome::TooLarge;
    QTest::addRow("mu-law larger than any sound")
        << coded(MuLaw, 8000, 1, 3 * 1024 * 1024) << Outcome::TooLarge;
    QTest::addRow("MPEG audio in a wave")
        << waveOf(formatChunk(0x55, 1, 22050, 0, 1), words) << Outcome::OtherKind;
    QTest::addRow("GSM in a wave") << waveOf(formatChunk(0x31, 1, 8000, 0, 65), words) << Outcome::OtherKind;
    QTest::addRow("12-bit") << waveOf(formatChunk(Pcm, 1, 22050, 12, 2), words) << Outcome::OtherKind;
    QTest::addRow("64-bit floats") << waveOf(formatChunk(Float, 1, 22050, 64), words) << Outcome::OtherKind;
    QTest::addRow("extensible, of an unknown sub-format")
        << waveOf(extensible(0x55, 2, 44100, 16), words) << Outcome::OtherKind;
    QTest::addRow("Ogg") << QByteArray("OggS\0\2", 6) + words << Outcome::OtherKind;
    QTest::addRow("MP3") << QByteArray("ID3\3\0", 5) + words << Outcome::OtherKind;
    QTest::addRow("AIFF") << "FORM" + le32(4) + "AIFF" + words << Outcome::OtherKind;
    QTest::addRow("a text") << QByteArray("Dit is geen geluid.\n") << Outcome::Unreadable;
    QTest::addRow("cut inside its header") << wave(22050, 16, 1, 4410).left(30) << Outcome::Unreadable;
    QTest::addRow("no data chunk") << form(formatChunk(Pcm, 1, 22050, 16)) << Outcome::Unreadable;
    QTest::addRow("no samples") << waveOf(formatChunk(Pcm, 1, 22050, 16), {}) << Outcome::Unreadable;
    QTest::addRow("Microsoft ADPCM the library refuses") << msAdpcm(1000) << Outcome::Unreadable;
}

void TestWaveDecoding::whyAWaveIsSilent() {
    // A wave that stays silent says why: the decoder tells the program, which tells the
    // teacher a damaged file from one too large or of a coding it does not play.
    QFETCH(QByteArray, wav);
    QFETCH(Outcome, outcome);
    Outcome told = Outcome::Decoded;
    const QByteArray samples = decoded(wav, mixerDevice(), &told);
    QCOMPARE(told, outcome);
    QCOMPARE(samples.isEmpty(), outcome != Outcome::Decoded);
}

void TestWaveDecoding::theMostAnAnswerMayTake_data() {
    QTest::addColumn<QByteArray>("wav");
    // How much more than its samples the program lets a decoder answer: -1 for the most any
    // wave may take.
    QTest::addColumn<int>("slackKb");
    QTest::addRow("a word of 4.4 KB") << wave(22050, 16, 1, 4410) << 2;
    QTest::addRow("a word of 56 KB at 8 kHz") << wave(8000, 8, 1, 56 * 1024) << 2;
    QTest::addRow("a minute at 96 kHz, 24-bit stereo") << speech(96000, 24, 2, 96000 * 6 * 60) << 2;
    QTest::addRow("8 channels at 384 kHz") << studioVoice(1024 * 1024) << 2;
    QTest::addRow("data longer than the file")
        << form(formatChunk(Pcm, 1, 22050, 16) +
                chunkSaying("data", 1 << 24, speechSound(22050, 16, 1, 4410)))
        << 2;
    // The format in the head, the data chunk beyond it: the file's size tells the most.
    QTest::addRow("tags of 100 KB before the data")
        << form(formatChunk(Pcm, 1, 22050, 16) + chunk("LIST", QByteArray(100 * 1024, 't')) +
                chunk("data", speechSound(22050, 16, 1, 441000)))
        << 450;
    // A block of a byte is taken for a frame.
    QTest::addRow("24-bit, 8 channels in blocks of a byte") << byteAligned(8 * 1024) << 2;
    // Four bits a sample, and the heads of its blocks.
    QTest::addRow("Microsoft ADPCM") << msAdpcm() << 32;
    QTest::addRow("IMA ADPCM") << imaAdpcm() << 32;
    QTest::addRow("A-law") << coded(ALaw, 8000, 1, 8000) << 2;
    // The format chunk beyond the head, or a header not understood.
    QTest::addRow("tags of 100 KB before the format")
        << form(chunk("LIST", QByteArray(100 * 1024, 't')) + formatChunk(Pcm, 1, 22050, 16) +
                chunk("data", speechSound(22050, 16, 1, 4410)))
        << -1;
    QTest::addRow("of an unknown coding")
        << waveOf(formatChunk(0x55, 1, 22050, 0, 1), QByteArray(4410, 'x')) << -1;
    QTest::addRow("not a wave") << QByteArray(4410, 'x') << -1;
}

void TestWaveDecoding::theMostAnAnswerMayTake() {
    // The program knows from a wave's first bytes what its samples can come to, and lets
    // the decoder answer no more: never less than the wave's own samples, not much more,
    // and the most any wave may take when its header tells too little.
    QFETCH(QByteArray, wav);
    QFETCH(int, slackKb);
    const WaveDecoding::Device device = mixerDevice();
    const quint64 samples = quint64(decoded(wav, device).size());
    const quint64 most = mostBytes(wav, device);
    QVERIFY2(samples <= most, qPrintable(QStringLiteral("%1 bytes, at most %2").arg(samples).arg(most)));
    if (slackKb < 0)
        QCOMPARE(most, DecodeProtocol::kMostWaveBytes);
    else
        QVERIFY2(most <= samples + quint64(slackKb) * 1024,
                 qPrintable(QStringLiteral("%1 bytes, at most %2").arg(samples).arg(most)));
    // Where the library can be told to walk a wave otherwise, it may find more.
    qputenv("SDL_WAVE_RIFF_CHUNK_SIZE", "ignore");
    const quint64 told = mostBytes(wav, device);
    qunsetenv("SDL_WAVE_RIFF_CHUNK_SIZE");
    QCOMPARE(told, DecodeProtocol::kMostWaveBytes);
}

void TestWaveDecoding::aLongWaveOfAHighRatePlays() {
    // 210 s at 96 kHz, 24-bit stereo: a file of 121 MB, 37 MB for the device. The decoder
    // reads it a part at a time within its bounds, and the program takes all of it. Its
    // first and last seconds are the mixer's own of the same sound.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    constexpr int kBlockSeconds = 5;
    constexpr int kBlocks = 42;
    const QByteArray block = speechSound(96000, 24, 2, 96000 * 6 * kBlockSeconds);
    const QByteArray shortWave = waveOf(formatChunk(Pcm, 2, 96000, 24), block);
    const QString path = folder.filePath(QStringLiteral("Lang.wav"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const quint32 data = quint32(block.size()) * kBlocks;
        const QByteArray format = formatChunk(Pcm, 2, 96000, 24);
        const QByteArray header = form(format + "data" + le32(data), quint32(4 + format.size() + 8) + data);
        QCOMPARE(file.write(header), header.size());
        for (int b = 0; b < kBlocks; ++b)
            QCOMPARE(file.write(block), block.size());
    }
    const quint64 request =
        Platform::decoder().wave(path, SdlAudioDevice::instance().waveFormat(), nullptr, {});
    QVERIFY(request != 0);
    const std::optional<std::shared_ptr<const DecoderProcess::Samples>> waited =
        Platform::decoder().waitForWave(request, kSoundMs);
    QVERIFY(waited && *waited);
    const QByteArrayView program((*waited)->data(), qsizetype((*waited)->size()));
    const WaveDecoding::Device device = mixerDevice();
    const qint64 frames = qint64(96000) * kBlockSeconds * kBlocks * device.frequency / 96000;
    QCOMPARE(qint64(program.size()), frames * frameBytes(device));
    // A block's samples come to whole frames of the device, in step with the file's: the
    // first and the last are converted as the mixer converts the block alone, but for what
    // the converter reads across a block's end and the library's last few samples, which
    // it rounds otherwise.
    const QByteArray mixer = mixerSamples(shortWave);
    QCOMPARE(qint64(mixer.size()) * kBlocks, qint64(program.size()));
    const qsizetype compared = mixer.size() - device.frequency / 10 * frameBytes(device);
    QVERIFY(program.first(compared) == QByteArrayView(mixer).first(compared));
    QVERIFY(program.last(compared).chopped(64) == QByteArrayView(mixer).last(compared).chopped(64));
}

OVANTA_TEST_MAIN(TestWaveDecoding)
#include "test_wave_decoding.moc"

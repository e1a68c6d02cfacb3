// WAV files as teachers copy them in, looked over before the audio library decodes them.
#include "HostileSounds.h"
#include "TestMain.h"
#include "platform/WaveCheck.h"

#include <QTest>
#include <QtEndian>

class TestWaveCheck : public QObject {
    Q_OBJECT
private slots:
    void playable_data();
    void playable();
    void fileCutShortKeepsWhatItHas();
};

namespace {
struct Wave {
    int format = 1;
    int channels = 1;
    quint32 rate = 22050;
    int bits = 16;
    quint32 dataBytes = 2000; // as the header claims
    int present = -1;         // bytes of sound really there; -1: as claimed
    bool withFormat = true;
    QByteArray firstChunk; // a chunk before the format, header and all
    QByteArray extraChunk; // a chunk between the format and the sound
};

using HostileSounds::formatChunk;
using HostileSounds::le16;
using HostileSounds::le32;

QByteArray riff(const QByteArray& body) {
    return "RIFF" + le32(quint32(body.size())) + body;
}

QByteArray make(const Wave& w) {
    QByteArray body = "WAVE" + w.firstChunk;
    if (w.withFormat) body += formatChunk(w.format, w.channels, w.rate, w.bits);
    body += w.extraChunk;
    body += "data" + le32(w.dataBytes) + QByteArray(w.present < 0 ? int(w.dataBytes) : w.present, '\x10');
    return riff(body);
}

// A wave like the default one with one thing changed.
template <typename Change> QByteArray makeWith(Change change) {
    Wave w;
    change(w);
    return make(w);
}
QByteArray makeAs(int format, int channels, quint32 rate, int bits, quint32 dataBytes) {
    return makeWith([&](Wave& w) {
        w.format = format;
        w.channels = channels;
        w.rate = rate;
        w.bits = bits;
        w.dataBytes = dataBytes;
    });
}

constexpr WaveCheck::Device kDevice{44100, 2, 2};
} // namespace

void TestWaveCheck::playable_data() {
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("played");
    const qint64 limit = WaveCheck::kMaxPeakBytes;
    QTest::addRow("a spoken word") << make(Wave()) << limit << true;
    // One second of 8 kHz 8-bit mono (8,044 bytes): decoded to 8,000 bytes, then to
    // floating point (x4), stereo (x2), 44.1 kHz (x6) and the resampler's scratch (x2)
    // in one buffer of 768,000 bytes: 784,044 bytes at once with the file.
    QTest::addRow("peak just within the limit") << makeAs(1, 1, 8000, 8, 8000) << qint64(784044) << true;
    QTest::addRow("peak over the limit") << makeAs(1, 1, 8000, 8, 8000) << qint64(784043) << false;
    // A megabyte of it would come out at 22 MB, but needs 97 MB on the way there.
    QTest::addRow("a small result from a large peak") << makeAs(1, 1, 8000, 8, 1024 * 1024) << limit << false;
    // The device's own format is taken as it is: the sound and the file.
    QTest::addRow("no conversion needed")
        << makeAs(1, 2, 44100, 16, 4000) << qint64(4044 + 4000 + 4000) << true;
    // Four-bit compressed sound decodes to four times its bytes (16-bit), then doubles
    // to floating point and again to stereo.
    QTest::addRow("compressed counts four bits a sample")
        << makeAs(2, 1, 44100, 4, 1000) << qint64(1044 + 4000 + 4000 * 4) << true;
    QTest::addRow("compressed over the limit")
        << makeAs(2, 1, 44100, 4, 1000) << qint64(1044 + 4000 + 4000 * 4 - 1) << false;
    // The library decodes with the first format chunk: a file with two is not judged by
    // either.
    QTest::addRow("a second format chunk, the first at one hertz") << makeWith([](Wave& w) {
        w.firstChunk = formatChunk(1, 1, 1, 8);
        w.channels = 8;
        w.rate = 384000;
        w.bits = 32;
    }) << limit << false;
    QTest::addRow("a second, harmless format chunk")
        << makeWith([](Wave& w) { w.extraChunk = formatChunk(1, 1, 22050, 16); }) << limit << false;
    QTest::addRow("the sound before its format")
        << riff("WAVE" + ("data" + le32(4) + "abcd") + formatChunk(1, 1, 22050, 16)) << limit << false;
    QTest::addRow("a chunk of notes first")
        << makeWith([](Wave& w) { w.extraChunk = "LIST" + le32(3) + "abc" + '\0'; }) << limit << true;
    QTest::addRow("no channels") << makeWith([](Wave& w) { w.channels = 0; }) << limit << false;
    QTest::addRow("nine channels") << makeWith([](Wave& w) { w.channels = 9; }) << limit << false;
    QTest::addRow("rate zero") << makeWith([](Wave& w) { w.rate = 0; }) << limit << false;
    QTest::addRow("rate of one hertz") << makeWith([](Wave& w) { w.rate = 1; }) << limit << false;
    QTest::addRow("no format chunk") << makeWith([](Wave& w) { w.withFormat = false; }) << limit << false;
    QTest::addRow("a chunk claiming past the end")
        << makeWith([](Wave& w) { w.extraChunk = "LIST" + le32(0x7FFFFFF0); }) << limit << false;
    QTest::addRow("not a RIFF file") << QByteArray("RIFX").append(make(Wave()).mid(4)) << limit << false;
    QTest::addRow("a RIFF file of another kind") << make(Wave()).replace(8, 4, "AVI ") << limit << false;
    QTest::addRow("empty") << QByteArray() << limit << false;
    QTest::addRow("header only") << make(Wave()).left(12) << limit << false;
    QTest::addRow("larger than any sound of the content")
        << makeWith([](Wave& w) { w.dataBytes = quint32(WaveCheck::kMaxFileBytes); }) << limit << false;
}

void TestWaveCheck::playable() {
    QFETCH(QByteArray, wav);
    QFETCH(qint64, limit);
    QFETCH(bool, played);
    const QByteArray out = WaveCheck::playable(wav, kDevice, limit);
    QCOMPARE(!out.isEmpty(), played);
    if (played) QCOMPARE(out, wav);
}

void TestWaveCheck::fileCutShortKeepsWhatItHas() {
    // A data chunk that claims 2 GB in a file of a few hundred bytes: the library would
    // allocate the claim; it is told what is really there.
    const QByteArray wav = makeWith([](Wave& w) {
        w.dataBytes = 0x7FFFFFF0;
        w.present = 550;
    });
    const QByteArray out = WaveCheck::playable(wav, kDevice);
    QCOMPARE(out.size(), wav.size());
    const qsizetype at = out.indexOf("data");
    QCOMPARE(qFromLittleEndian<quint32>(out.constData() + at + 4), quint32(550));
    QCOMPARE(out.mid(at + 8), wav.mid(at + 8));
}

OVANTA_TEST_MAIN(TestWaveCheck)
#include "test_wavecheck.moc"

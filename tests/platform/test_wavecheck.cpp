// WAV files as teachers copy them in, looked over before the audio library decodes them.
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
    QByteArray extraChunk; // a chunk before the sound, header and all
};

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(v, b.data());
    return b;
}

QByteArray make(const Wave& w) {
    QByteArray body = "WAVE";
    if (w.withFormat) {
        const int block = std::max(1, w.channels * w.bits / 8);
        body += "fmt " + le32(16) + le16(quint16(w.format)) + le16(quint16(w.channels)) + le32(w.rate) +
                le32(w.rate * quint32(block)) + le16(quint16(block)) + le16(quint16(w.bits));
    }
    body += w.extraChunk;
    body += "data" + le32(w.dataBytes) + QByteArray(w.present < 0 ? int(w.dataBytes) : w.present, '\x10');
    return "RIFF" + le32(quint32(body.size())) + body;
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
    const qint64 limit = WaveCheck::kMaxDecodedBytes;
    QTest::addRow("a spoken word") << make(Wave()) << limit << true;
    // One second of 8 kHz 8-bit mono becomes 176,400 bytes at 44.1 kHz stereo 16-bit.
    QTest::addRow("converted size just under the limit")
        << makeAs(1, 1, 8000, 8, 8000) << qint64(176400) << true;
    QTest::addRow("converted size over the limit") << makeAs(1, 1, 8000, 8, 8000) << qint64(176399) << false;
    // Four-bit compressed sound decodes to four times its bytes.
    QTest::addRow("compressed counts four bits a sample")
        << makeAs(2, 1, 44100, 4, 1000) << qint64(7999) << false;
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

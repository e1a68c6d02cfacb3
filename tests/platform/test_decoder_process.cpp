// The program's side of its decoder process (DecoderProcess), against a stand-in decoder
// that misbehaves on request (decoder_standin.cpp) and against the real one: whatever a
// decoder does with a file, the file gives nothing, the program goes on as it was and the
// next file decodes; a file that cost a decoder is not tried again until it changes; a
// decoder that cannot start is not started for every file; and a decoder ends with the
// program that started it.
#include "HostilePictures.h"
#include "HostileSounds.h"
#include "Processes.h"
#include "TestMain.h"

#include "platform/real/DecoderProcess.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <SDL_audio.h>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Ask { Picture, Frame, Wave };

constexpr char kStandInName[] = "decoder_standin";
constexpr char kDecoderName[] = "ovanta-decode";

// The tests' waves are of the device's format, so that their samples come back as the
// file holds them.
DecoderProcess::WaveFormat deviceFormat() {
    DecoderProcess::WaveFormat format;
    format.frequency = 44100;
    format.channels = 2;
    format.sampleFormat = AUDIO_S16LSB;
    format.bytesPerSample = 2;
    return format;
}

// What a request gave.
struct Result {
    QImage image;
    std::optional<DecoderProcess::Frame> frame;
    std::shared_ptr<const DecoderProcess::Samples> samples;
    bool empty() const { return image.isNull() && !frame && !samples; }
};

Result ask(DecoderProcess& decoder, Ask what, const QString& path,
           const DecoderProcess::WaveFormat& format = deviceFormat()) {
    Result r;
    switch (what) {
    case Ask::Picture:
        r.image = decoder.picture(path, QSize(), Qt::white);
        break;
    case Ask::Frame:
        r.frame = decoder.frame(path, 0);
        break;
    case Ask::Wave:
        r.samples = decoder.wave(path, format);
        break;
    }
    return r;
}

// Reads the last byte of every row and every page of samples: memory pulled away under
// the program would end the test here.
void touch(const Result& r) {
    volatile int sum = 0;
    for (const QImage& img : {r.image, r.frame ? r.frame->image : QImage()})
        for (int y = 0; y < img.height(); ++y)
            sum = sum + img.constScanLine(y)[img.bytesPerLine() - 1];
    if (r.samples)
        for (std::size_t at = 0; at < r.samples->size(); at += 4096)
            sum = sum + r.samples->data()[std::min(at + 4095, r.samples->size() - 1)];
}

// The decoders this process runs, by their name.
QList<pid_t> running(const char* name) {
    QList<pid_t> pids;
    for (const Processes::Child& c : Processes::children())
        if (c.name == name) pids << c.pid;
    return pids;
}

// How much of the decoders' memory the program holds mapped.
int decodedMappings() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? int(maps.readAll().count("/memfd:ovanta-decoded")) : -1;
}

// A progressive JPEG whose header says `side` x `side` pixels; its scans are those of a
// small picture. Its decoder keeps every coefficient of the whole picture, two bytes a
// pixel for the brightness and half that for the colours, whatever size it is shown at.
QByteArray jpegDeclaring(quint16 side) {
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(qRgb(90, 140, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(small);
    // The markers before the scans, by their lengths, up to the progressive frame's.
    for (qsizetype at = 2; at + 9 <= bytes.size();) {
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xC2) {
            qToBigEndian<quint16>(side, bytes.data() + at + 5);
            qToBigEndian<quint16>(side, bytes.data() + at + 7);
            return bytes;
        }
        at += 2 + qFromBigEndian<quint16>(bytes.constData() + at + 2);
    }
    return {};
}

// The files the tests ask for, with what they hold.
struct Files {
    QTemporaryDir dir;
    QString bmp, gif, wav;
    QImage picture, frame;
    QByteArray samples;
    int made = 0;

    Files() {
        picture = QImage(3, 2, QImage::Format_RGB32);
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0),    qRgb(0, 0, 255),
                                qRgb(9, 8, 7),   qRgb(200, 100, 50), qRgb(255, 255, 255)};
        for (int i = 0; i < 6; ++i)
            picture.setPixel(i % 3, i / 3, colours[i]);
        bmp = dir.filePath(QStringLiteral("ordinary.bmp"));
        picture.save(bmp, "BMP");
        gif = write(QStringLiteral("ordinary.gif"), HostilePictures::gif(QSize(4, 3), {QRect(1, 1, 1, 1)}));
        frame = QImageReader(gif).read().convertToFormat(QImage::Format_ARGB32);
        const QByteArray wave = HostileSounds::wave(44100, 16, 2, 256);
        wav = write(QStringLiteral("ordinary.wav"), wave);
        samples = wave.right(256);
    }
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
        return path;
    }
    // A new file to which the stand-in decoder misbehaves as `what` says.
    QString misbehaving(const QByteArray& what) {
        return write(QStringLiteral("misbehaving-%1.bin").arg(++made),
                     "STANDIN:" + what + '\n' + QByteArray(64, 'x'));
    }
    QString log() const { return dir.filePath(QStringLiteral("starts.log")); }
};

// Whether the file's time of change moved on by a second (its size is the same).
bool changed(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The stand-in's starts, as it logged them.
int starts(const Files& f) {
    QFile log(f.log());
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
}

// What a request answered later gave.
struct Later {
    bool done = false;
    std::shared_ptr<const DecoderProcess::Samples> samples;
    DecoderProcess::WaveDone callback() {
        return [this](std::shared_ptr<const DecoderProcess::Samples> s) {
            done = true;
            samples = std::move(s);
        };
    }
};

QByteArray bytesOf(const std::shared_ptr<const DecoderProcess::Samples>& s) {
    return s ? QByteArray(reinterpret_cast<const char*>(s->data()), qsizetype(s->size())) : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(DecoderProcess::WaveFormat)

class TestDecoderProcess : public QObject {
    Q_OBJECT

    std::unique_ptr<Files> m_files;

    // The ordinary files decode as they are, pixel for pixel and sample for sample.
    void decodesOrdinary(DecoderProcess& decoder) {
        const Files& f = *m_files;
        QCOMPARE(decoder.picture(f.bmp, QSize(), Qt::white).convertToFormat(QImage::Format_RGB32), f.picture);
        const std::optional<DecoderProcess::Frame> frame = decoder.frame(f.gif, 0);
        QVERIFY(frame);
        QCOMPARE(frame->image.convertToFormat(QImage::Format_ARGB32), f.frame);
        QCOMPARE(bytesOf(decoder.wave(f.wav, deviceFormat())), f.samples);
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(qEnvironmentVariable("OVANTA_DECODER_STANDIN")), "OVANTA_DECODER_STANDIN");
        QVERIFY2(QFile::exists(qEnvironmentVariable("OVANTA_DECODER")), "OVANTA_DECODER");
        m_files = std::make_unique<Files>();
        QVERIFY(m_files->dir.isValid());
        QVERIFY(!m_files->frame.isNull());
    }

    void init() {
        QFile::remove(m_files->log());
        qputenv("OVANTA_STANDIN_LOG", QFile::encodeName(m_files->log()));
    }

    void cleanup() {
        qunsetenv("OVANTA_STANDIN_START");
        qunsetenv("OVANTA_STANDIN_LOG");
        // No decoder outlives its test.
        QCOMPARE(Processes::children().size(), 0);
    }

    void misbehaviour_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<Ask>("asked");
        QTest::addRow("crashes on a picture") << QByteArray("crash") << Ask::Picture;
        QTest::addRow("crashes on a frame") << QByteArray("crash") << Ask::Frame;
        QTest::addRow("crashes on a wave") << QByteArray("crash") << Ask::Wave;
        QTest::addRow("spins") << QByteArray("spin") << Ask::Picture;
        QTest::addRow("spins after the largest promise") << QByteArray("promise-spin") << Ask::Wave;
        QTest::addRow("sleeps") << QByteArray("sleep") << Ask::Frame;
        QTest::addRow("eats memory") << QByteArray("eat") << Ask::Picture;
        QTest::addRow("ends without an answer") << QByteArray("exit") << Ask::Wave;
        QTest::addRow("ends after a promise") << QByteArray("promise-exit") << Ask::Picture;
        QTest::addRow("half a message") << QByteArray("short") << Ask::Picture;
        QTest::addRow("two messages in one") << QByteArray("long") << Ask::Wave;
        QTest::addRow("another magic") << QByteArray("magic") << Ask::Frame;
        QTest::addRow("another request's number") << QByteArray("wrong-id") << Ask::Picture;
        QTest::addRow("an answer of another kind") << QByteArray("kind") << Ask::Wave;
        QTest::addRow("two descriptors") << QByteArray("two-fds") << Ask::Picture;
        QTest::addRow("a promise with a descriptor") << QByteArray("promise-fd") << Ask::Wave;
        QTest::addRow("no memory") << QByteArray("no-memory") << Ask::Picture;
        QTest::addRow("more bytes than its memory, picture") << QByteArray("bytes-beyond") << Ask::Picture;
        QTest::addRow("more bytes than its memory, wave") << QByteArray("bytes-beyond") << Ask::Wave;
        QTest::addRow("rows beyond its memory") << QByteArray("rows-beyond") << Ask::Frame;
        QTest::addRow("rows of 2^34 bytes") << QByteArray("overflow") << Ask::Picture;
        QTest::addRow("a picture over 48 MB") << QByteArray("oversize") << Ask::Picture;
        QTest::addRow("a wave over 64 MB") << QByteArray("oversize") << Ask::Wave;
        QTest::addRow("a format that does not travel") << QByteArray("format") << Ask::Picture;
        QTest::addRow("another frame") << QByteArray("frame-number") << Ask::Frame;
        QTest::addRow("part of a frame of sound") << QByteArray("part-frame") << Ask::Wave;
        QTest::addRow("unsealed memory") << QByteArray("unsealed") << Ask::Picture;
        QTest::addRow("memory that may still be written") << QByteArray("writable") << Ask::Wave;
        QTest::addRow("memory shrunk after the answer") << QByteArray("shrink") << Ask::Picture;
        QTest::addRow("a file for memory, picture") << QByteArray("file") << Ask::Picture;
        QTest::addRow("a file for memory, wave") << QByteArray("file") << Ask::Wave;
    }

    // Whatever the decoder does, the file gives nothing; the decoder that did it is ended
    // and another decodes the next file; asked again, the file gives nothing at once,
    // without a decoder; once it changed, it is tried again.
    void misbehaviour() {
        QFETCH(QByteArray, what);
        QFETCH(Ask, asked);
        const int descriptors = Processes::openDescriptors();
        {
            DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
            const QString file = m_files->misbehaving(what);
            // A decoder at work before the file comes.
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(running(kStandInName).size(), 1);

            const Result first = ask(decoder, asked, file);
            const QList<pid_t> left = running(kStandInName);
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            // What the misbehaving decoder may have taken away meanwhile is not in use.
            touch(first);
            QVERIFY(first.empty());
            QCOMPARE(left, QList<pid_t>());

            const QList<pid_t> serving = running(kStandInName);
            QCOMPARE(serving.size(), 1);
            QVERIFY(ask(decoder, asked, file).empty());
            // Not asked: the decoder would have misbehaved again and gone.
            QCOMPARE(running(kStandInName), serving);

            QVERIFY(changed(file));
            QVERIFY(ask(decoder, asked, file).empty());
            QCOMPARE(running(kStandInName), QList<pid_t>());
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(starts(*m_files), 3);
        }
        QCOMPARE(Processes::openDescriptors(), descriptors);
        QCOMPARE(decodedMappings(), 0);
    }

    void promisedTime_data() {
        QTest::addColumn<Ask>("asked");
        QTest::addRow("picture") << Ask::Picture;
        QTest::addRow("wave") << Ask::Wave;
    }

    // A decoder whose file promises more work than any file may take without a promise
    // is given the time it promised.
    void promisedTime() {
        QFETCH(Ask, asked);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        decodesOrdinary(decoder);
        if (QTest::currentTestFailed()) return;
        const QList<pid_t> serving = running(kStandInName);
        const int ms = 3 * int(DecodeProtocol::kBaseMs);
        const Result r = ask(decoder, asked, m_files->misbehaving("work-" + QByteArray::number(ms)));
        QVERIFY(!r.empty());
        QCOMPARE(running(kStandInName), serving);
    }

    // File after file crashes the decoder: each a new one, and none leaves a process or
    // descriptor behind.
    void killsInARow() {
        const int descriptors = Processes::openDescriptors();
        {
            DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            const int held = Processes::openDescriptors();
            const QString crash = m_files->misbehaving("crash");
            for (int k = 0; k < 50; ++k) {
                // A byte longer each time: a file changed since it crashed a decoder is
                // tried again.
                QFile f(crash);
                QVERIFY(f.open(QIODevice::Append) && f.write("x", 1) == 1);
                f.close();
                QVERIFY(decoder.picture(crash, QSize(), Qt::white).isNull());
                // The first crashed the decoder that was at work; each other one started.
                QCOMPARE(starts(*m_files), k + 1);
            }
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(starts(*m_files), 51);
            QCOMPARE(Processes::openDescriptors(), held);
            const QList<Processes::Child> children = Processes::children();
            QCOMPARE(children.size(), 1);
            QCOMPARE(children.first().name, QByteArray(kStandInName));
            QVERIFY(children.first().state != 'Z');
        }
        QCOMPARE(Processes::openDescriptors(), descriptors);
    }

    void startFailures_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addRow("ends at once") << QByteArray("exit");
        QTest::addRow("never says it is ready") << QByteArray("silent");
        QTest::addRow("speaks another version") << QByteArray("version");
    }

    // A decoder that cannot start is tried again after a pause, not for every file, and
    // the pauses grow; meanwhile every file gives nothing and none is remembered.
    void startFailures() {
        QFETCH(QByteArray, start);
        qputenv("OVANTA_STANDIN_START", start);
        const Files& f = *m_files;
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const auto askMany = [&] {
            for (int k = 0; k < 50; ++k)
                if (!decoder.picture(f.bmp, QSize(), Qt::white).isNull()) return false;
            return true;
        };
        QVERIFY(decoder.picture(f.bmp, QSize(), Qt::white).isNull());
        QCOMPARE(starts(f), 1);
        QCOMPARE(Processes::children().size(), 0);
        QVERIFY(askMany());
        QCOMPARE(starts(f), 1);

        // After the pause, one more try, which fails again; the next pause is longer.
        const auto triedAgain = [&] {
            decoder.picture(f.bmp, QSize(), Qt::white);
            return starts(f) > 1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(triedAgain(), 120000);
        QCOMPARE(starts(f), 2);
        QVERIFY(askMany());
        QCOMPARE(starts(f), 2);

        // A decoder that starts again decodes the file that was asked for meanwhile.
        qunsetenv("OVANTA_STANDIN_START");
        QTRY_VERIFY_WITH_TIMEOUT(!decoder.picture(f.bmp, QSize(), Qt::white).isNull(), 120000);
        QCOMPARE(starts(f), 3);
        decodesOrdinary(decoder);
    }

    void later_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addRow("crashes") << QByteArray("crash");
        QTest::addRow("sleeps") << QByteArray("sleep");
        QTest::addRow("half a message") << QByteArray("short");
        QTest::addRow("part of a frame of sound") << QByteArray("part-frame");
        QTest::addRow("a file for memory") << QByteArray("file");
    }

    // A wave answered later: the decoder's misbehaviour gives no samples, the next wave
    // decodes, and the file is remembered there too.
    void later() {
        QFETCH(QByteArray, what);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString file = m_files->misbehaving(what);
        Later bad;
        QVERIFY(decoder.waveLater(file, deviceFormat(), bad.callback()) != 0);
        QTRY_VERIFY_WITH_TIMEOUT(bad.done, 60000);
        QVERIFY(!bad.samples);
        QCOMPARE(running(kStandInName), QList<pid_t>());

        Later good;
        QVERIFY(decoder.waveLater(m_files->wav, deviceFormat(), good.callback()) != 0);
        QTRY_VERIFY_WITH_TIMEOUT(good.done, 60000);
        QCOMPARE(bytesOf(good.samples), m_files->samples);

        const QList<pid_t> serving = running(kStandInName);
        QCOMPARE(serving.size(), 1);
        Later again;
        decoder.waveLater(file, deviceFormat(), again.callback());
        QTRY_VERIFY_WITH_TIMEOUT(again.done, 60000);
        QVERIFY(!again.samples);
        QCOMPARE(running(kStandInName), serving);
    }

    void cancelled_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<bool>("answered");
        QTest::addRow("before its answer") << QByteArray() << false;
        QTest::addRow("once it was answered") << QByteArray() << true;
        QTest::addRow("while it crashes the decoder") << QByteArray("crash") << false;
        QTest::addRow("while it holds the decoder") << QByteArray("sleep") << false;
    }

    // A request cancelled never calls back, whatever became of it; the next one does.
    void cancelled() {
        QFETCH(QByteArray, what);
        QFETCH(bool, answered);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString file = what.isEmpty() ? m_files->wav : m_files->misbehaving(what);
        Later dropped;
        const quint64 request = decoder.waveLater(file, deviceFormat(), dropped.callback());
        QVERIFY(request != 0);
        // A wave asked for now is answered after the one before it.
        if (answered) QCOMPARE(bytesOf(decoder.wave(m_files->wav, deviceFormat())), m_files->samples);
        decoder.cancel(request);

        Later next;
        QVERIFY(decoder.waveLater(m_files->wav, deviceFormat(), next.callback()) != 0);
        QTRY_VERIFY_WITH_TIMEOUT(next.done, 60000);
        QCOMPARE(bytesOf(next.samples), m_files->samples);
        QVERIFY(!dropped.done);
    }

    // A long wave nobody waits for any more does not hold the next request: the decoder
    // still at it is ended, and the wave is not counted against its file.
    void cancelledDoesNotHoldTheNext() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString sleeping = m_files->misbehaving("sleep");
        Later dropped;
        const quint64 request = decoder.waveLater(sleeping, deviceFormat(), dropped.callback());
        QVERIFY(request != 0);
        const QList<pid_t> holding = running(kStandInName);
        QCOMPARE(holding.size(), 1);
        decoder.cancel(request);

        const Files& f = *m_files;
        QCOMPARE(decoder.picture(f.bmp, QSize(), Qt::white).convertToFormat(QImage::Format_RGB32), f.picture);
        const QList<pid_t> serving = running(kStandInName);
        QCOMPARE(serving.size(), 1);
        QVERIFY(serving != holding);
        // Asked again, the wave goes to the decoder: it was not remembered as one that
        // crossed a bound.
        const quint64 again = decoder.waveLater(sleeping, deviceFormat(), dropped.callback());
        QVERIFY(again != 0);
        decoder.cancel(again);
        QVERIFY(!dropped.done);
    }

    void realMemoryBound_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Ask>("asked");
        QTest::addColumn<DecoderProcess::WaveFormat>("format");
        // At an eighth of its size it shows 2048 x 2048 pixels, within what a picture may
        // be; its coefficients take 768 MB.
        QTest::addRow("progressive JPEG of 16384 x 16384")
            << jpegDeclaring(16384) << Ask::Picture << deviceFormat();
        DecoderProcess::WaveFormat mono = deviceFormat();
        mono.channels = 1;
        mono.sampleFormat = AUDIO_U8;
        mono.bytesPerSample = 1;
        // Two megabytes of 8 channels at 1 kHz, mixed down to one: 11 MB of samples once
        // converted, 720 MB on the way there.
        QTest::addRow("8 channels at 1 kHz to mono")
            << HostileSounds::wave(1000, 8, 8, 2 << 20) << Ask::Wave << mono;
    }

    // The real decoder is refused the memory a file would take beyond its bound: the file
    // gives nothing, the decoder says so and goes on.
    void realMemoryBound() {
        QFETCH(QByteArray, file);
        QFETCH(Ask, asked);
        QFETCH(DecoderProcess::WaveFormat, format);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER"));
        decodesOrdinary(decoder);
        if (QTest::currentTestFailed()) return;
        const QList<pid_t> serving = running(kDecoderName);
        QCOMPARE(serving.size(), 1);
        QVERIFY(ask(decoder, asked, m_files->write(QStringLiteral("large.bin"), file), format).empty());
        QCOMPARE(running(kDecoderName), serving);
        decodesOrdinary(decoder);
    }

    // The real decoder ends with the program that started it, even one killed at once.
    void realDecoderEndsWithItsProgram() {
        QProcess owner;
        owner.setProgram(qEnvironmentVariable("OVANTA_DECODER_OWNER"));
        owner.setArguments({m_files->bmp});
        owner.start();
        QVERIFY(owner.waitForStarted(60000));
        QTRY_VERIFY_WITH_TIMEOUT(owner.canReadLine(), 60000);
        const QList<QByteArray> words = owner.readLine().simplified().split(' ');
        QCOMPARE(words.size(), 3);
        QCOMPARE(words.at(2), QByteArray("3x2"));
        const pid_t decoder = pid_t(words.at(1).toInt());
        QVERIFY(decoder > 0);
        QFile name(QStringLiteral("/proc/%1/comm").arg(decoder));
        QVERIFY(name.open(QIODevice::ReadOnly));
        QCOMPARE(name.readAll().trimmed(), QByteArray(kDecoderName));
        ::kill(pid_t(owner.processId()), SIGKILL);
        QVERIFY(owner.waitForFinished(60000));
        QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(decoder), 60000);
    }
};

OVANTA_TEST_MAIN(TestDecoderProcess)
#include "test_decoder_process.moc"

// The program's side of its decoder processes (DecoderProcess, DecoderChannel), against a
// stand-in decoder that misbehaves on request (decoder_standin.cpp) and against the real
// one: whatever a decoder does with a file, the file gives nothing, the program goes on as
// it was and the next file decodes; a file is remembered only when the decoder was seen
// at work on it, and then not tried again until it changes; a decoder that does no work,
// or cannot start, is not started for every file and costs no file its name; nothing a
// decoder sends or withholds holds the window thread; a decoder takes nothing of the
// program's with it, and ends with the program that started it, its own children too.
#include "HostilePictures.h"
#include "HostileSounds.h"
#include "Processes.h"
#include "TestMain.h"

#include "platform/real/DecoderProcess.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
// Long enough for anything a decoder may take, bounds and restarts included, on a slow
// machine under load and with the sanitizers.
constexpr int kDeadlineMs = 240'000;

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

DecoderProcess::PictureAsk pictureAsk(const QString& path) {
    return DecoderProcess::PictureAsk{path, QSize(), Qt::white, false};
}

// What a request gave.
struct Result {
    bool came = false;
    bool lasting = true;
    QImage image;
    std::optional<DecoderProcess::Frame> frame;
    std::shared_ptr<const DecoderProcess::Samples> samples;
    bool empty() const { return image.isNull() && (!frame || frame->image.isNull()) && !samples; }
};

// What a request asked without waiting for it will give, once it came.
struct Coming {
    std::shared_ptr<Result> result = std::make_shared<Result>();
    quint64 request = 0;
    bool came() const { return result->came; }
};

Coming askLater(DecoderProcess& decoder, Ask what, const QString& path,
                const DecoderProcess::WaveFormat& format = deviceFormat()) {
    Coming c;
    const std::shared_ptr<Result> r = c.result;
    switch (what) {
    case Ask::Picture:
        if (const std::optional<DecoderProcess::Picture> now = decoder.picture(
                pictureAsk(path), nullptr,
                [r](const DecoderProcess::Picture& p) {
                    r->image = p.image;
                    r->lasting = p.lasting;
                    r->came = true;
                },
                &c.request)) {
            r->image = now->image;
            r->lasting = now->lasting;
            r->came = true;
        }
        break;
    case Ask::Frame:
        if (const std::optional<DecoderProcess::Frame> now = decoder.frame(
                path, 0, nullptr,
                [r](const DecoderProcess::Frame& f) {
                    r->frame = f;
                    r->lasting = f.lasting;
                    r->came = true;
                },
                true, &c.request)) {
            r->frame = *now;
            r->lasting = now->lasting;
            r->came = true;
        }
        break;
    case Ask::Wave:
        c.request =
            decoder.wave(path, format, nullptr, [r](std::shared_ptr<const DecoderProcess::Samples> s) {
                r->samples = std::move(s);
                r->came = true;
            });
        if (c.request == 0) r->came = true;
        break;
    }
    return c;
}

// Asks and waits until it came (the window thread's events go on meanwhile).
Result ask(DecoderProcess& decoder, Ask what, const QString& path,
           const DecoderProcess::WaveFormat& format = deviceFormat()) {
    const Coming c = askLater(decoder, what, path, format);
    if (!QTest::qWaitFor([&c] { return c.came(); }, kDeadlineMs)) qWarning("the ask did not come");
    return *c.result;
}

// Whether the ask gives nothing at once: no decoder is asked. (Said of files a decoder
// would decode, or misbehave on again.)
bool nothingAtOnce(DecoderProcess& decoder, Ask what, const QString& path) {
    const Coming c = askLater(decoder, what, path);
    return c.came() && c.result->empty() && c.request == 0;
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

// The decoders this process runs, by their program's name and what they decode.
QList<pid_t> running(const char* name, Ask what) {
    const QByteArray channel = what == Ask::Wave ? "--for sounds" : "--for pictures";
    QList<pid_t> pids;
    for (const Processes::Child& c : Processes::children())
        if (c.name == name && c.state != 'Z' && Processes::commandLine(c.pid).contains(channel))
            pids << c.pid;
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
    // An ordinary file for the kind of ask.
    QString ordinary(Ask what) const { return what == Ask::Picture ? bmp : what == Ask::Frame ? gif : wav; }
};

// Whether the file's time of change moved on by a second (its size is the same).
bool changed(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The stand-in's lines of a kind ("start", "taken", "child"), as it logged them: the
// numbers after the word.
QList<qint64> logged(const Files& f, const QByteArray& what) {
    QFile log(f.log());
    QList<qint64> out;
    if (!log.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) == what) out << words.value(1).toLongLong();
    }
    return out;
}

int starts(const Files& f) {
    return int(logged(f, "start").size());
}

QByteArray bytesOf(const std::shared_ptr<const DecoderProcess::Samples>& s) {
    return s ? QByteArray(reinterpret_cast<const char*>(s->data()), qsizetype(s->size())) : QByteArray();
}

QByteArray environmentOf(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        QCOMPARE(ask(decoder, Ask::Picture, f.bmp).image.convertToFormat(QImage::Format_RGB32), f.picture);
        const Result frame = ask(decoder, Ask::Frame, f.gif);
        QVERIFY(frame.frame);
        QCOMPARE(frame.frame->image.convertToFormat(QImage::Format_ARGB32), f.frame);
        QCOMPARE(bytesOf(ask(decoder, Ask::Wave, f.wav).samples), f.samples);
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
        // The program's log (where a decoder that does no work is noted) in the test's folder.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_files->dir.path()));
        QFile::remove(programLog());
    }

    QString programLog() const { return m_files->dir.filePath(QStringLiteral("ovanta/ovanta.log")); }

    void cleanup() {
        qunsetenv("OVANTA_STANDIN_START");
        qunsetenv("OVANTA_STANDIN_LOG");
        qunsetenv("XDG_STATE_HOME");
        // No decoder outlives its test.
        QTRY_COMPARE_WITH_TIMEOUT(Processes::children().size(), 0, kDeadlineMs);
    }

    void filesFault_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<Ask>("asked");
        QTest::addRow("crashes on a picture") << QByteArray("crash") << Ask::Picture;
        QTest::addRow("crashes on a frame") << QByteArray("crash") << Ask::Frame;
        QTest::addRow("crashes on a wave") << QByteArray("crash") << Ask::Wave;
        QTest::addRow("eats memory") << QByteArray("eat") << Ask::Picture;
        QTest::addRow("ends without an answer") << QByteArray("exit") << Ask::Wave;
        QTest::addRow("says it took the request again and again")
            << QByteArray("taken-flood") << Ask::Picture;
        QTest::addRow("half a message") << QByteArray("short") << Ask::Picture;
        QTest::addRow("two messages in one") << QByteArray("long") << Ask::Wave;
        QTest::addRow("another magic") << QByteArray("magic") << Ask::Frame;
        QTest::addRow("another request's number") << QByteArray("wrong-id") << Ask::Picture;
        QTest::addRow("an answer of another kind") << QByteArray("kind") << Ask::Wave;
        QTest::addRow("two descriptors") << QByteArray("two-fds") << Ask::Picture;
        QTest::addRow("a descriptor with its word that it took the request")
            << QByteArray("taken-fd") << Ask::Wave;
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
        QTest::addRow("the arena and memory besides") << QByteArray("arena-and-memory") << Ask::Picture;
        QTest::addRow("more bytes than the arena") << QByteArray("arena-beyond") << Ask::Picture;
        QTest::addRow("a place that is neither") << QByteArray("place") << Ask::Wave;
    }

    // What a decoder does wrong while at work on a file, the file gives nothing; the
    // decoder that did it is ended and another decodes the next file; asked again, the
    // file gives nothing at once, without a decoder; once it changed, it is tried again.
    void filesFault() {
        QFETCH(QByteArray, what);
        QFETCH(Ask, asked);
        const int descriptors = Processes::openDescriptors();
        {
            DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
            const QString file = m_files->misbehaving(what);
            // Decoders at work before the file comes.
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            const QList<pid_t> before = running(kStandInName, asked);
            QCOMPARE(before.size(), 1);

            const Result first = ask(decoder, asked, file);
            QVERIFY(first.came);
            touch(first);
            QVERIFY(first.empty());
            QVERIFY(first.lasting);
            QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(before.first()), kDeadlineMs);
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            // What the misbehaving decoder may have taken away meanwhile is not in use.
            touch(first);

            const QList<pid_t> serving = running(kStandInName, asked);
            QCOMPARE(serving.size(), 1);
            QVERIFY(nothingAtOnce(decoder, asked, file));
            // Not asked: the decoder would have misbehaved again and gone.
            QCOMPARE(running(kStandInName, asked), serving);

            QVERIFY(changed(file));
            QVERIFY(ask(decoder, asked, file).empty());
            QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(serving.first()), kDeadlineMs);
            decodesOrdinary(decoder);
        }
        QTRY_COMPARE_WITH_TIMEOUT(Processes::openDescriptors(), descriptors, kDeadlineMs);
        QCOMPARE(decodedMappings(), 0);
    }

    // A decoder that works past the processor bound on a file is ended; the file is tried
    // once more with a new decoder and, crossing it again, remembered. The pictures asked
    // meanwhile do not wait for its second try.
    void crossesTheProcessorBound() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString spinning = m_files->misbehaving("spin");
        const Coming spin = askLater(decoder, Ask::Picture, spinning);
        QVERIFY(!spin.came());
        // Asked after it: decoded once the first decoder is ended, before the second try.
        const Coming next = askLater(decoder, Ask::Picture, m_files->bmp);
        QTRY_VERIFY_WITH_TIMEOUT(next.came(), kDeadlineMs);
        QVERIFY(!next.result->empty());
        QVERIFY(!spin.came());
        QTRY_VERIFY_WITH_TIMEOUT(spin.came(), kDeadlineMs);
        QVERIFY(spin.result->empty());
        QCOMPARE(logged(*m_files, "taken").size(), 2);
        QVERIFY(nothingAtOnce(decoder, Ask::Picture, spinning));
        decodesOrdinary(decoder);
    }

    void doesNoWork_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<Ask>("asked");
        QTest::addRow("takes the request and sleeps") << QByteArray("sleep") << QByteArray() << Ask::Picture;
        QTest::addRow("never takes the request") << QByteArray("untaken-sleep") << QByteArray() << Ask::Wave;
        QTest::addRow("says it is ready and never reads") << QByteArray() << QByteArray("deaf") << Ask::Frame;
        QTest::addRow("starts something of its own and sleeps")
            << QByteArray("fork") << QByteArray() << Ask::Picture;
    }

    // A decoder that does no work on a request waits on something that is not the file's
    // (as one reading a stalled network share would): it is ended (with whatever it
    // started) once the stall bound has passed, nothing is asked of a decoder for a while
    // (asks meanwhile give nothing at once), and the file is not remembered: once
    // decoders are started again, it is asked again. The window thread never waited.
    void doesNoWork() {
        QFETCH(QByteArray, what);
        QFETCH(QByteArray, start);
        QFETCH(Ask, asked);
        if (!start.isEmpty()) qputenv("OVANTA_STANDIN_START", start);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString ordinary = m_files->ordinary(asked);
        const QString file = what.isEmpty() ? ordinary : m_files->misbehaving(what);
        const Coming held = askLater(decoder, asked, file);
        // The ask came back while the decoder still held the request.
        QVERIFY(!held.came());
        QTRY_COMPARE_WITH_TIMEOUT(running(kStandInName, asked).size(), 1, kDeadlineMs);
        const pid_t holding = running(kStandInName, asked).first();
        QTRY_VERIFY_WITH_TIMEOUT(held.came(), kDeadlineMs);
        QVERIFY(held.result->empty());
        // The program's log says which file the decoder did not get on with.
        QFile log(programLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QFileInfo(file).fileName()));
        // Said so: the loader keeps no empty picture for it.
        if (asked != Ask::Wave) QVERIFY(!held.result->lasting);
        QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(holding), kDeadlineMs);
        for (const qint64 child : logged(*m_files, "child"))
            QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(pid_t(child)), kDeadlineMs);
        const int started = starts(*m_files);
        QVERIFY(nothingAtOnce(decoder, asked, ordinary));
        QCOMPARE(starts(*m_files), started);

        // Once decoders start again, the same file is asked again (it was not remembered).
        qunsetenv("OVANTA_STANDIN_START");
        QTRY_VERIFY_WITH_TIMEOUT(!nothingAtOnce(decoder, asked, ordinary), kDeadlineMs);
        const Coming again = askLater(decoder, asked, file);
        QTRY_VERIFY_WITH_TIMEOUT(starts(*m_files) > started, kDeadlineMs);
        decoder.cancel(again.request);
    }

    void startFailures_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addRow("ends at once") << QByteArray("exit");
        QTest::addRow("never says it is ready") << QByteArray("silent");
        QTest::addRow("speaks another version") << QByteArray("version");
    }

    // A decoder that cannot start is tried again after a pause, not for every file, and
    // the pauses grow; meanwhile every file gives nothing at once and none is remembered.
    void startFailures() {
        QFETCH(QByteArray, start);
        qputenv("OVANTA_STANDIN_START", start);
        const Files& f = *m_files;
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        // Every ask gives nothing, and no decoder is started for any.
        const auto askMany = [&](int started) {
            for (int k = 0; k < 50; ++k)
                if (!ask(decoder, Ask::Picture, f.bmp).empty() || starts(f) != started) return false;
            return true;
        };
        QVERIFY(ask(decoder, Ask::Picture, f.bmp).empty());
        QCOMPARE(starts(f), 1);
        QTRY_COMPARE_WITH_TIMEOUT(Processes::children().size(), 0, kDeadlineMs);
        QVERIFY(askMany(1));

        // After the pause, one more try, which fails again; the next pause is longer.
        const auto triedAgain = [&] {
            ask(decoder, Ask::Picture, f.bmp);
            return starts(f) > 1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(triedAgain(), kDeadlineMs);
        QCOMPARE(starts(f), 2);
        QVERIFY(askMany(2));

        // A decoder that starts again decodes the file that was asked for meanwhile.
        qunsetenv("OVANTA_STANDIN_START");
        QTRY_VERIFY_WITH_TIMEOUT(!ask(decoder, Ask::Picture, f.bmp).empty(), kDeadlineMs);
        QCOMPARE(starts(f), 3);
        decodesOrdinary(decoder);
    }

    void speaksOutOfTurn_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addRow("answers before it took the request") << QByteArray("untaken-answer");
        QTest::addRow("answers the requests to come, then stops reading") << QByteArray("ahead");
    }

    // A decoder that answers what it did not take is of no use: it is ended and not
    // started again at once, and no file is blamed. The program never waits on its sends:
    // the asks meanwhile give nothing at once.
    void speaksOutOfTurn() {
        QFETCH(QByteArray, what);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        decodesOrdinary(decoder);
        if (QTest::currentTestFailed()) return;
        const QList<pid_t> misbehaving = running(kStandInName, Ask::Picture);
        QCOMPARE(misbehaving.size(), 1);
        const QString file = m_files->misbehaving(what);
        ask(decoder, Ask::Picture, file);
        // Asks go on, each given what it gives, until the misbehaving decoder is ended.
        for (int k = 0; k < 2000 && !Processes::gone(misbehaving.first()); ++k)
            ask(decoder, Ask::Picture, m_files->bmp);
        QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(misbehaving.first()), kDeadlineMs);
        // Not remembered: asked again once a decoder starts again, which misbehaves again.
        QTRY_VERIFY_WITH_TIMEOUT(!ask(decoder, Ask::Picture, m_files->bmp).empty(), kDeadlineMs);
        const QList<pid_t> serving = running(kStandInName, Ask::Picture);
        QCOMPARE(serving.size(), 1);
        ask(decoder, Ask::Picture, file);
        QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(serving.first()), kDeadlineMs);
    }

    // A decoder that ends between two requests costs the next request nothing: it is sent
    // again to a new decoder, and no file is remembered for it.
    void endsBetweenRequests() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString dying = m_files->misbehaving("die-after");
        for (int k = 0; k < 60; ++k) {
            QVERIFY(!ask(decoder, Ask::Picture, dying).empty());
            // Asked at once after it, or once it has surely gone.
            if (k % 2) QTRY_COMPARE_WITH_TIMEOUT(running(kStandInName, Ask::Picture).size(), 0, kDeadlineMs);
            const QImage next = ask(decoder, Ask::Picture, m_files->bmp).image;
            QVERIFY2(!next.isNull(), qPrintable(QStringLiteral("round %1").arg(k)));
            QCOMPARE(next.convertToFormat(QImage::Format_RGB32), m_files->picture);
        }
    }

    // A decoder ended from outside while at work (killed in the middle of a game) costs the
    // file nothing: the request goes to a new decoder once, and the picture comes.
    void endedFromOutside() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString working = m_files->misbehaving("work-1500");
        const Coming c = askLater(decoder, Ask::Picture, working);
        QTRY_COMPARE_WITH_TIMEOUT(logged(*m_files, "taken").size(), 1, kDeadlineMs);
        QVERIFY(::kill(pid_t(logged(*m_files, "taken").first()), SIGKILL) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(c.came(), kDeadlineMs);
        QVERIFY(!c.result->empty());
        QCOMPARE(starts(*m_files), 2);
    }

    // A long wave and a picture are decoded side by side: the picture does not wait.
    void pictureBesideALongWave() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        // The picture decoder runs already: the next picture costs it a moment.
        QVERIFY(!ask(decoder, Ask::Picture, m_files->bmp).empty());
        const Coming wave = askLater(decoder, Ask::Wave, m_files->misbehaving("work-3000"));
        QTRY_COMPARE_WITH_TIMEOUT(logged(*m_files, "taken").size(), 1, kDeadlineMs);
        const Result picture = ask(decoder, Ask::Picture, m_files->bmp);
        QVERIFY(!picture.empty());
        QVERIFY(!wave.came());
        QTRY_VERIFY_WITH_TIMEOUT(wave.came(), kDeadlineMs);
        QVERIFY(wave.result->samples);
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
                QVERIFY(ask(decoder, Ask::Picture, crash).empty());
            }
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            // Two to begin with (pictures and sounds), and one for each crash.
            QCOMPARE(starts(*m_files), 52);
            QTRY_COMPARE_WITH_TIMEOUT(Processes::openDescriptors(), held, kDeadlineMs);
            QTRY_COMPARE_WITH_TIMEOUT(Processes::children().size(), 2, kDeadlineMs);
            for (const Processes::Child& c : Processes::children())
                QVERIFY(c.state != 'Z');
        }
        QTRY_COMPARE_WITH_TIMEOUT(Processes::openDescriptors(), descriptors, kDeadlineMs);
    }

    // A decoder started again holds nothing of the program's: its input is the null
    // device, its output the program's, then its socket and the arena, nothing more; and
    // it knows nothing of the desktop.
    void restartedDecoderHoldsNothing() {
        // A descriptor of the program's that does not close on exec, and a desktop.
        const int own = ::open("/dev/zero", O_RDONLY);
        QVERIFY(own >= 0);
        qputenv("DISPLAY", ":4242");
        qputenv("XAUTHORITY", "/tmp/ovanta-test-xauthority");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/ovanta-test-bus");
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        QVERIFY(!ask(decoder, Ask::Picture, m_files->bmp).empty());
        const pid_t first = running(kStandInName, Ask::Picture).value(0);
        QVERIFY(first > 0);
        ::kill(first, SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(first), kDeadlineMs);
        QVERIFY(!ask(decoder, Ask::Picture, m_files->bmp).empty());
        const QList<pid_t> again = running(kStandInName, Ask::Picture);
        QCOMPARE(again.size(), 1);
        QVERIFY(again.first() != first);
        const QByteArray env = environmentOf(again.first());
        ::close(own);
        qunsetenv("DISPLAY");
        qunsetenv("XAUTHORITY");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");

        // What the second decoder was given, as it logged it at its start.
        QFile log(m_files->log());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = log.readAll().split('\n');
        const qsizetype second = lines.lastIndexOf("start " + QByteArray::number(again.first()));
        QVERIFY(second > 0);
        QList<qint64> given, nulls;
        for (qsizetype k = second + 1; k < lines.size(); ++k) {
            const QList<QByteArray> words = lines.at(k).split(' ');
            if (words.value(0) == "fd") given << words.value(1).toLongLong();
            if (words.value(0) == "null") nulls << words.value(1).toLongLong();
        }
        // Its output is where the test's goes, whatever that is.
        given.removeAll(1);
        given.removeAll(2);
        QCOMPARE(given, (QList<qint64>{0, 3, 4}));
        QVERIFY(nulls.contains(0));
        QVERIFY(!env.isEmpty());
        for (const char* name : {"DISPLAY=", "XAUTHORITY=", "DBUS_SESSION_BUS_ADDRESS="})
            QVERIFY2(!env.startsWith(name) && !env.contains(QByteArray(1, '\0') + name), name);
    }

    void later_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addRow("crashes") << QByteArray("crash");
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
        const Result bad = ask(decoder, Ask::Wave, file);
        QVERIFY(bad.came);
        QVERIFY(!bad.samples);
        QTRY_COMPARE_WITH_TIMEOUT(running(kStandInName, Ask::Wave), QList<pid_t>(), kDeadlineMs);

        QCOMPARE(bytesOf(ask(decoder, Ask::Wave, m_files->wav).samples), m_files->samples);
        const QList<pid_t> serving = running(kStandInName, Ask::Wave);
        QCOMPARE(serving.size(), 1);
        QVERIFY(nothingAtOnce(decoder, Ask::Wave, file));
        QCOMPARE(running(kStandInName, Ask::Wave), serving);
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
        const Coming dropped = askLater(decoder, Ask::Wave, file);
        QVERIFY(dropped.request != 0);
        // A wave asked for now is answered after the one before it.
        if (answered) {
            const std::optional<std::shared_ptr<const DecoderProcess::Samples>> got =
                decoder.waitForWave(dropped.request, kDeadlineMs);
            QVERIFY(got);
            QCOMPARE(bytesOf(*got), m_files->samples);
        }
        decoder.cancel(dropped.request);
        QCOMPARE(bytesOf(ask(decoder, Ask::Wave, m_files->wav).samples), m_files->samples);
        QVERIFY(!dropped.came());
    }

    // A long wave nobody waits for any more does not hold the next wave: the decoder still
    // at it is ended, and the wave is not counted against its file.
    void cancelledDoesNotHoldTheNext() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString sleeping = m_files->misbehaving("sleep");
        const Coming dropped = askLater(decoder, Ask::Wave, sleeping);
        QTRY_COMPARE_WITH_TIMEOUT(logged(*m_files, "taken").size(), 1, kDeadlineMs);
        const QList<pid_t> holding = running(kStandInName, Ask::Wave);
        QCOMPARE(holding.size(), 1);
        decoder.cancel(dropped.request);

        const Coming next = askLater(decoder, Ask::Wave, m_files->wav);
        QTRY_VERIFY_WITH_TIMEOUT(next.came(), kDeadlineMs);
        QCOMPARE(bytesOf(next.result->samples), m_files->samples);
        // Well before the stall bound: ended to make way.
        QVERIFY(logged(*m_files, "start").size() >= 2);
        QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(holding.first()), kDeadlineMs);
        // Asked again, the wave goes to the decoder: it was not remembered.
        const Coming again = askLater(decoder, Ask::Wave, sleeping);
        QVERIFY(again.request != 0);
        decoder.cancel(again.request);
        QVERIFY(!dropped.came());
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
        const QList<pid_t> serving = running(kDecoderName, asked);
        QCOMPARE(serving.size(), 1);
        QVERIFY(ask(decoder, asked, m_files->write(QStringLiteral("large.bin"), file), format).empty());
        QCOMPARE(running(kDecoderName, asked), serving);
        decodesOrdinary(decoder);
    }

    // The real decoder ends with the program that started it, even one killed at once.
    void realDecoderEndsWithItsProgram() {
        QProcess owner;
        owner.setProgram(qEnvironmentVariable("OVANTA_DECODER_OWNER"));
        owner.setArguments({m_files->bmp});
        owner.start();
        QVERIFY(owner.waitForStarted(kDeadlineMs));
        QTRY_VERIFY_WITH_TIMEOUT(owner.canReadLine(), kDeadlineMs);
        const QList<QByteArray> words = owner.readLine().simplified().split(' ');
        QCOMPARE(words.size(), 3);
        QCOMPARE(words.at(2), QByteArray("3x2"));
        const pid_t decoder = pid_t(words.at(1).toInt());
        QVERIFY(decoder > 0);
        QFile name(QStringLiteral("/proc/%1/comm").arg(decoder));
        QVERIFY(name.open(QIODevice::ReadOnly));
        QCOMPARE(name.readAll().trimmed(), QByteArray(kDecoderName));
        ::kill(pid_t(owner.processId()), SIGKILL);
        QVERIFY(owner.waitForFinished(kDeadlineMs));
        QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(decoder), kDeadlineMs);
    }
};

OVANTA_TEST_MAIN(TestDecoderProcess)
#include "test_decoder_process.moc"

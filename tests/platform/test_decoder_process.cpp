// The program's side of its decoder processes (DecoderProcess, DecoderChannel), against a
// stand-in decoder that misbehaves on request (decoder_standin.cpp) and against the real
// one: whatever a decoder does with a file, the file gives nothing, the program goes on as
// it was and the next file decodes; a file is remembered only when it broke two decoders
// seen at work on it, and then not tried again until it changes; a decoder spoiled by one
// file costs the next nothing; a decoder that does no work, or cannot start, is not started
// for every file and costs no file its name; a costly file holds no other picture; what
// is shown goes first; nothing a decoder sends or withholds holds the window thread; a
// decoder that works without a request is ended; a decoder takes nothing of the program's
// with it, speaks into the program's log, and ends with the program that started it, its
// own children too.
#include "HostilePictures.h"
#include "HostileSounds.h"
#include "Processes.h"
#include "TestMain.h"

#include "platform/real/DecoderChannel.h"
#include "platform/real/DecoderProcess.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QSet>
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

// A picture at its own size, one for a box of kBox, a frame of an animation, a wave.
enum class Ask { Picture, Boxed, Frame, Wave };
const QSize kBox(3, 3);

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

Coming askPictureLater(DecoderProcess& decoder, const DecoderProcess::PictureAsk& asked) {
    Coming c;
    const std::shared_ptr<Result> r = c.result;
    if (const std::optional<DecoderProcess::Picture> now = decoder.picture(
            asked, nullptr,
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
    return c;
}

Coming askLater(DecoderProcess& decoder, Ask what, const QString& path,
                const DecoderProcess::WaveFormat& format = deviceFormat()) {
    Coming c;
    const std::shared_ptr<Result> r = c.result;
    switch (what) {
    case Ask::Picture:
        return askPictureLater(decoder, pictureAsk(path));
    case Ask::Boxed:
        return askPictureLater(decoder, DecoderProcess::PictureAsk{path, kBox, Qt::white, true});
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

// How many rooms (memory the program made for a result) the program holds mapped.
int roomMappings() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? int(maps.readAll().count("/memfd:ovanta-room")) : -1;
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
    QString ordinary(Ask what) const { return what == Ask::Frame ? gif : what == Ask::Wave ? wav : bmp; }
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

QByteArray bytesOfFile(const QString& path) {
    QFile f(path);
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

    QString programLog() const { return m_files->dir.filePath(QStringLiteral("ovanta/ovanta.log")); }
    QString programLogText() const {
        QFile log(programLog());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // What a decoder does wrong while at work on a file, the file gives nothing once it did
    // it to two decoders, each ended; the other decoders go on and the next file decodes;
    // asked again, the file gives nothing at once, without a decoder, at any size; once it
    // changed, it is tried again.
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

            const Result first = ask(decoder, asked, file);
            QVERIFY(first.came);
            touch(first);
            QVERIFY(first.empty());
            QVERIFY(first.lasting);
            // Two decoders took it, each ended.
            const QList<qint64> takers = logged(*m_files, "taken");
            QCOMPARE(takers.size(), 2);
            QVERIFY(takers[0] != takers[1]);
            for (const qint64 pid : takers)
                QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(pid_t(pid)), kDeadlineMs);
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            // What the misbehaving decoders may have taken away meanwhile is not in use.
            touch(first);

            // Not asked again: the decoders would have misbehaved again and gone.
            QVERIFY(nothingAtOnce(decoder, asked, file));
            if (asked == Ask::Picture || asked == Ask::Boxed)
                QVERIFY(nothingAtOnce(decoder, asked == Ask::Boxed ? Ask::Picture : Ask::Boxed, file));
            QCOMPARE(logged(*m_files, "taken").size(), 2);

            QVERIFY(changed(file));
            QVERIFY(ask(decoder, asked, file).empty());
            QCOMPARE(logged(*m_files, "taken").size(), 4);
            decodesOrdinary(decoder);
        }
        QTRY_COMPARE_WITH_TIMEOUT(Processes::openDescriptors(), descriptors, kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(roomMappings(), 0, kDeadlineMs);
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
        // The marks of what the stand-ins did the first time only.
        for (const QString& mark : QDir(m_files->dir.path()).entryList({QStringLiteral("starts.log.once.*")}))
            QFile::remove(m_files->dir.filePath(mark));
        qputenv("OVANTA_STANDIN_LOG", QFile::encodeName(m_files->log()));
        // The program's log (where a decoder that does no work is noted) in the test's folder.
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_files->dir.path()));
        QFile::remove(programLog());
    }

    void cleanup() {
        qunsetenv("OVANTA_STANDIN_START");
        qunsetenv("OVANTA_STANDIN_LOG");
        qunsetenv("OVANTA_STANDIN_CRASH_EVERY");
        qunsetenv("XDG_STATE_HOME");
        qunsetenv("OVANTA_DECODER_UNLISTED");
        // No decoder outlives its test.
        QTRY_COMPARE_WITH_TIMEOUT(Processes::children().size(), 0, kDeadlineMs);
    }

    void crashes_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<Ask>("asked");
        QTest::addRow("crashes on a picture") << QByteArray("crash") << Ask::Picture;
        QTest::addRow("crashes on a frame") << QByteArray("crash") << Ask::Frame;
        QTest::addRow("crashes on a wave") << QByteArray("crash") << Ask::Wave;
        QTest::addRow("eats memory") << QByteArray("eat") << Ask::Picture;
        QTest::addRow("ends without an answer") << QByteArray("exit") << Ask::Wave;
    }
    void crashes() { filesFault(); }

    void breaksTheProtocol_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<Ask>("asked");
        QTest::addRow("says it took the request again and again")
            << QByteArray("taken-flood") << Ask::Picture;
        QTest::addRow("half a message") << QByteArray("short") << Ask::Picture;
        QTest::addRow("two messages in one") << QByteArray("long") << Ask::Wave;
        QTest::addRow("another magic") << QByteArray("magic") << Ask::Frame;
        QTest::addRow("another request's number") << QByteArray("wrong-id") << Ask::Picture;
        QTest::addRow("an answer of another kind") << QByteArray("kind") << Ask::Wave;
        QTest::addRow("a descriptor with its answer") << QByteArray("answer-fd") << Ask::Picture;
        QTest::addRow("a descriptor with its word that it took the request")
            << QByteArray("taken-fd") << Ask::Wave;
    }
    void breaksTheProtocol() { filesFault(); }

    void answersWhatWasNotAsked_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<Ask>("asked");
        QTest::addRow("rows beyond its bytes") << QByteArray("rows-beyond") << Ask::Frame;
        QTest::addRow("rows of 2^34 bytes") << QByteArray("overflow") << Ask::Picture;
        QTest::addRow("a format that does not travel") << QByteArray("format") << Ask::Picture;
        QTest::addRow("another frame") << QByteArray("frame-number") << Ask::Frame;
        QTest::addRow("part of a frame of sound") << QByteArray("part-frame") << Ask::Wave;
        QTest::addRow("more bytes than the arena") << QByteArray("arena-beyond") << Ask::Picture;
        QTest::addRow("a place that is neither") << QByteArray("place") << Ask::Wave;
        QTest::addRow("a picture of another size than its box") << QByteArray("wrong-size") << Ask::Boxed;
    }
    void answersWhatWasNotAsked() { filesFault(); }

    void misusesItsRoom_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<Ask>("asked");
        QTest::addRow("in a room it never asked for, picture") << QByteArray("room-unasked") << Ask::Picture;
        QTest::addRow("in a room it never asked for, wave") << QByteArray("room-unasked") << Ask::Wave;
        QTest::addRow("more bytes than its room, picture") << QByteArray("room-beyond") << Ask::Picture;
        QTest::addRow("more bytes than its room, wave") << QByteArray("room-beyond") << Ask::Wave;
        QTest::addRow("a second room") << QByteArray("room-twice") << Ask::Frame;
        QTest::addRow("a room over 48 MB") << QByteArray("room-oversize") << Ask::Picture;
        QTest::addRow("a room larger than its box") << QByteArray("room-oversize") << Ask::Boxed;
        QTest::addRow("a room over 64 MB") << QByteArray("room-oversize") << Ask::Wave;
        QTest::addRow("a room it could still write, picture") << QByteArray("room-kept") << Ask::Picture;
        QTest::addRow("a room it could still write, wave") << QByteArray("room-kept") << Ask::Wave;
        QTest::addRow("a room sealed against the program") << QByteArray("room-locked") << Ask::Picture;
        QTest::addRow("a room larger than its answer") << QByteArray("room-larger") << Ask::Picture;
    }
    void misusesItsRoom() { filesFault(); }

    void spoiledDecoders_data() {
        QTest::addColumn<QByteArray>("crashEvery");
        QTest::addColumn<QByteArray>("first");
        QTest::addRow("crashes at every third request") << QByteArray("3") << QByteArray();
        QTest::addRow("a file that spoils the decoder for the next") << QByteArray() << QByteArray("spoil");
    }

    // A decoder spoiled by what came before crashes in an innocent file: that file is tried
    // again in a new decoder, and comes; no file is remembered.
    void spoiledDecoders() {
        QFETCH(QByteArray, crashEvery);
        QFETCH(QByteArray, first);
        if (!crashEvery.isEmpty()) qputenv("OVANTA_STANDIN_CRASH_EVERY", crashEvery);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        if (!first.isEmpty()) QVERIFY(!ask(decoder, Ask::Picture, m_files->misbehaving(first)).empty());
        // A board's pictures, each a file of its own, and a wave.
        QStringList board;
        for (int k = 0; k < 5; ++k) {
            board << m_files->write(QStringLiteral("board-%1.bmp").arg(k), bytesOfFile(m_files->bmp));
        }
        std::vector<Coming> comings;
        for (const QString& path : std::as_const(board))
            comings.push_back(askLater(decoder, Ask::Picture, path));
        const Coming wave = askLater(decoder, Ask::Wave, m_files->wav);
        for (const Coming& c : comings) {
            QTRY_VERIFY_WITH_TIMEOUT(c.came(), kDeadlineMs);
            QCOMPARE(c.result->image.convertToFormat(QImage::Format_RGB32), m_files->picture);
        }
        QTRY_VERIFY_WITH_TIMEOUT(wave.came(), kDeadlineMs);
        QCOMPARE(bytesOf(wave.result->samples), m_files->samples);
        // Asked again, each is decoded again: none was remembered.
        for (const QString& path : std::as_const(board))
            QVERIFY(!nothingAtOnce(decoder, Ask::Picture, path));
        QVERIFY(!programLogText().contains(QStringLiteral("is not decoded again")));
    }

    // A file drawn at the size asked (a metafile) costs what that size costs: remembered at
    // that size, it is still asked at another.
    void rememberedAtTheSizeItIsDrawnAt() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString file = m_files->misbehaving("crash-drawn");
        QVERIFY(ask(decoder, Ask::Picture, file).empty());
        QCOMPARE(logged(*m_files, "taken").size(), 2);
        QVERIFY(nothingAtOnce(decoder, Ask::Picture, file));
        QVERIFY(ask(decoder, Ask::Boxed, file).empty());
        QCOMPARE(logged(*m_files, "taken").size(), 4);
        QVERIFY(nothingAtOnce(decoder, Ask::Boxed, file));
    }

    // A file that keeps its decoder at work longer than an ordinary picture needs gives
    // way to ordinary ones: its decoder is held while one of them is at work (it can take
    // no processor from them), and goes on once none is. The pictures asked meanwhile come.
    // The log names the file once.
    void slowFilesGiveWayToOrdinaryOnes() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString spinning = m_files->misbehaving("spin");
        const Coming spin = askLater(decoder, Ask::Picture, spinning);
        QTRY_COMPARE_WITH_TIMEOUT(logged(*m_files, "taken").size(), 1, kDeadlineMs);
        const pid_t slow = pid_t(logged(*m_files, "taken").first());
        QTRY_VERIFY_WITH_TIMEOUT(
            programLogText().contains(
                QStringLiteral("takes longer on %1 than on an ordinary picture").arg(spinning)),
            kDeadlineMs);
        const auto state = [slow] {
            for (const Processes::Child& c : Processes::children())
                if (c.pid == slow) return c.state;
            return char(0);
        };
        QVERIFY(state() != 'T');
        // An ordinary file at work (one that keeps its decoder waiting until the stall
        // bound ends it): the slow one is held meanwhile.
        const Coming waiting = askLater(decoder, Ask::Picture, m_files->misbehaving("sleep"));
        QTRY_COMPARE_WITH_TIMEOUT(state(), 'T', kDeadlineMs);
        decodesOrdinary(decoder);
        // Nobody waits for it any more: the slow one goes on.
        decoder.cancel(waiting.request);
        QTRY_VERIFY_WITH_TIMEOUT(state() != 'T', kDeadlineMs);
        QVERIFY(!spin.came());
        QCOMPARE(programLogText().count(QStringLiteral("than on an ordinary picture")), 1);
        decoder.cancel(spin.request);
    }

    // A decoder that works past the processor bound on a file is ended; the file is tried
    // once more with a new decoder and, crossing it again, remembered for every size it is
    // asked at. The log says which bound ended the decoders, and names the file once as
    // remembered. (A channel of a short processor bound, whose files are never taken as
    // slow ones: the file asked after it comes beside it, not before it.)
    void crossesTheProcessorBound() {
        DecoderChannel::Bounds bounds = DecoderProcess::pictureBounds();
        bounds.cpuMs = 1000;
        bounds.slowCpuMs = 0;
        DecoderChannel channel(qEnvironmentVariable("OVANTA_DECODER_STANDIN"), "pictures", bounds,
                               {1, 2, 100, 30'000, 0, true, 256ull << 20});
        const QString spinning = m_files->misbehaving("spin");
        const auto askChannel = [&channel](const QString& path, std::shared_ptr<std::optional<QImage>> got) {
            DecodeProtocol::Message m;
            m.kind = DecodeProtocol::Kind::Picture;
            return channel.ask(m, path, nullptr, [got](const DecoderChannel::Result& r) { *got = r.image; });
        };
        const auto spin = std::make_shared<std::optional<QImage>>();
        QVERIFY(askChannel(spinning, spin) != 0);
        // Asked after it: decoded beside it.
        const auto next = std::make_shared<std::optional<QImage>>();
        QVERIFY(askChannel(m_files->bmp, next) != 0);
        QTRY_VERIFY_WITH_TIMEOUT(next->has_value(), kDeadlineMs);
        QCOMPARE((*next)->convertToFormat(QImage::Format_RGB32), m_files->picture);
        QTRY_VERIFY_WITH_TIMEOUT(spin->has_value(), kDeadlineMs);
        QVERIFY((*spin)->isNull());
        QCOMPARE(logged(*m_files, "taken").size(), 2);
        QCOMPARE(askChannel(spinning, spin), quint64(0));
        const QString log = programLogText();
        QCOMPARE(log.count(QStringLiteral("processor time on %1").arg(spinning)), 2);
        QCOMPARE(log.count(QStringLiteral("%1 is not decoded again").arg(spinning)), 1);
        QVERIFY(log.contains(QStringLiteral("it worked past the processor bound, the second time")));
    }

    // Files that would keep a decoder at work for minutes (photos whose every block is
    // refined again and again) hold no other picture, one such file, two or more than the
    // decoders, each asked at every size the screens ask it at (a board's box, the home
    // screen's own size and its two boxes): the pictures asked after them come while they
    // are all still at work. Also where the board's files are the larger ones, so that
    // nothing but their work tells the costly ones.
    void costlyFilesHoldNoOther_data() {
        QTest::addColumn<int>("costlyFiles");
        QTest::addColumn<bool>("boardLarger");
        QTest::addRow("one") << 1 << false;
        QTest::addRow("two") << 2 << false;
        QTest::addRow("six") << 6 << false;
        QTest::addRow("six, the board's files larger") << 6 << true;
    }
    void costlyFilesHoldNoOther() {
        QFETCH(int, costlyFiles);
        QFETCH(bool, boardLarger);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER"));
        decodesOrdinary(decoder);
        if (QTest::currentTestFailed()) return;
        const QByteArray bytes = HostilePictures::progressiveRefinements(QSize(4096, 4096), 20000);
        QStringList board;
        for (int k = 0; k < 6; ++k) {
            QImage img(40 + k, 30, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(k * 60, 200, 200));
            // (Bytes after a picture's end are passed over by its readers.)
            board << m_files->write(QStringLiteral("word-%1.png").arg(k),
                                    HostilePictures::encoded(img, "png") +
                                        QByteArray(boardLarger ? bytes.size() + 1 : 0, '\0'));
        }
        std::vector<Coming> held;
        for (int f = 0; f < costlyFiles; ++f) {
            const QString costly = m_files->write(QStringLiteral("costly-%1.jpg").arg(f), bytes);
            for (const QSize& box : {QSize(160, 160), QSize(), QSize(100, 100), QSize(122, 122)})
                held.push_back(askPictureLater(decoder, {costly, box, Qt::white, !box.isEmpty()}));
        }
        std::vector<Coming> comings;
        for (const QString& path : std::as_const(board))
            comings.push_back(askLater(decoder, Ask::Picture, path));
        for (std::size_t k = 0; k < comings.size(); ++k) {
            QTRY_VERIFY_WITH_TIMEOUT(comings[k].came(), kDeadlineMs);
            QCOMPARE(comings[k].result->image.width(), 40 + int(k));
        }
        for (const Coming& c : held)
            QVERIFY(!c.came());
        // The decoders at them are ended with the program's channel (the test's end).
    }

    // The second picture decoder does not start beside the first screens: while pictures
    // keep being asked one decoder serves them, and once they stop a while the second
    // starts, standing by for the next board.
    void secondDecoderWhenQuiet() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER"));
        // The first decoder started (on a busy machine, in seconds).
        QVERIFY(!ask(decoder, Ask::Picture, m_files->bmp).image.isNull());
        QElapsedTimer asking;
        asking.start();
        int asks = 0;
        // Longer than the channel waits for quiet, and than the look that starts it.
        while (asking.elapsed() < 2500) {
            QVERIFY(!ask(decoder, Ask::Picture, m_files->bmp).image.isNull());
            ++asks;
            QCOMPARE(running(kDecoderName, Ask::Picture).size(), 1);
        }
        QVERIFY(asks > 1);
        QTRY_COMPARE_WITH_TIMEOUT(running(kDecoderName, Ask::Picture).size(), 2, kDeadlineMs);
        decodesOrdinary(decoder);
    }

    // What is shown goes first: asked while no decoder is free (they start slowly here),
    // a picture of a screen not shown, one of the shown screen, and one nobody waits for
    // any more: the shown one is decoded first, the one not shown after it, the last not
    // at all.
    void shownFirst() {
        qputenv("OVANTA_STANDIN_START", "late");
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        QStringList order;
        const auto later = [&](const QString& name, DecoderProcess::Want want) {
            const QString path = m_files->misbehaving("mark-" + name.toLatin1());
            return decoder.picture({path, QSize(), Qt::white, false, [want] { return want; }}, nullptr,
                                   [&order, name](const DecoderProcess::Picture& p) {
                                       order << (p.image.isNull() ? name + QStringLiteral(" none") : name);
                                   });
        };
        QVERIFY(!later(QStringLiteral("hidden"), DecoderProcess::Want::Later));
        QVERIFY(!later(QStringLiteral("shown"), DecoderProcess::Want::Now));
        const std::optional<DecoderProcess::Picture> gone =
            later(QStringLiteral("gone"), DecoderProcess::Want::Gone);
        // Nothing at once, not lasting, unless the window thread's short wait told it.
        if (gone) {
            QVERIFY(gone->image.isNull());
            QVERIFY(!gone->lasting);
            order << QStringLiteral("gone none");
        }
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, kDeadlineMs);
        QCOMPARE(order.first(), QStringLiteral("gone none"));
        QFile log(m_files->log());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray lines = log.readAll();
        QVERIFY(lines.contains("marked shown"));
        QVERIFY(lines.indexOf("marked shown") < lines.indexOf("marked hidden"));
        QVERIFY(!lines.contains("marked gone"));
    }

    void noWorkOnIt_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<Ask>("asked");
        QTest::addRow("takes the request and sleeps") << QByteArray("sleep") << Ask::Picture;
        QTest::addRow("starts something of its own and sleeps") << QByteArray("fork") << Ask::Wave;
    }

    // A decoder that takes a request and does no work on it waits on something that is not
    // the file's (as one reading a stalled network share would): it is ended (with whatever
    // it started) once the stall bound has passed, and the file is not remembered. A wave
    // gives nothing now (a sound is of no use later); a picture is asked again a little
    // later, without a new ask. The other decoders go on meanwhile, and the window thread
    // never waited. The log says which bound ended it, and names the file.
    void noWorkOnIt() {
        QFETCH(QByteArray, what);
        QFETCH(Ask, asked);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString file = m_files->misbehaving(what);
        const Coming held = askLater(decoder, asked, file);
        QVERIFY(!held.came());
        QTRY_COMPARE_WITH_TIMEOUT(logged(*m_files, "taken").size(), 1, kDeadlineMs);
        const pid_t holding = pid_t(logged(*m_files, "taken").first());
        // Others come while it holds its decoder.
        if (asked == Ask::Picture) QVERIFY(!ask(decoder, Ask::Picture, m_files->bmp).empty());
        QVERIFY(!held.came());
        QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(holding), kDeadlineMs);
        for (const qint64 child : logged(*m_files, "child"))
            QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(pid_t(child)), kDeadlineMs);
        QVERIFY(programLogText().contains(QStringLiteral("did no work on %1 for 5 s").arg(file)));
        if (asked == Ask::Wave) {
            QTRY_VERIFY_WITH_TIMEOUT(held.came(), kDeadlineMs);
            QVERIFY(held.result->empty());
            // No pause: the next file decodes at once, and the same file is asked again.
            decodesOrdinary(decoder);
            const Coming again = askLater(decoder, asked, file);
            QVERIFY(again.request != 0);
            QTRY_COMPARE_WITH_TIMEOUT(logged(*m_files, "taken").size(), 2, kDeadlineMs);
            decoder.cancel(again.request);
        } else {
            // The picture is asked again by itself, and still to come.
            decodesOrdinary(decoder);
            QTRY_COMPARE_WITH_TIMEOUT(logged(*m_files, "taken").size(), 2, kDeadlineMs);
            QVERIFY(!held.came());
            decoder.cancel(held.request);
        }
        QVERIFY(!programLogText().contains(QStringLiteral("is not decoded again")));
    }

    // A file that cannot be read for a while (a share that stalls once) shows once it can:
    // its decoder is ended for the stall, not the file, and the picture comes to the one
    // who asked, without a new ask.
    void pictureComesAfterAStall() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString file = m_files->misbehaving("stall-once");
        const Coming held = askLater(decoder, Ask::Picture, file);
        QTRY_VERIFY_WITH_TIMEOUT(held.came(), kDeadlineMs);
        QVERIFY(!held.result->empty());
        QVERIFY(programLogText().contains(QStringLiteral("did no work on %1 for 5 s").arg(file)));
        QCOMPARE(logged(*m_files, "taken").size(), 2);
    }

    void spoilsTheNext_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addRow("answers the next request without taking it") << QByteArray("then-untaken-answer");
        QTest::addRow("never takes the next request") << QByteArray("then-untaken-sleep");
        QTest::addRow("says a word more once it answered") << QByteArray("chatter");
    }

    // A file that makes its decoder break the rules after its answer (out of turn, or on
    // the next request before it took it) is to blame, not the next file: that one is sent
    // again to another decoder and comes, and no decoder is held back for it. The file is
    // tried once more in a fresh decoder; spoiling that one too, it is remembered. The
    // program never waits on its sends.
    void spoilsTheNext() {
        QFETCH(QByteArray, what);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        decodesOrdinary(decoder);
        if (QTest::currentTestFailed()) return;
        const QString spoiler = m_files->misbehaving(what);
        const QString remembered = QStringLiteral("%1 is not decoded again").arg(spoiler);
        // Its answer is honest: the picture comes.
        QVERIFY(!ask(decoder, Ask::Picture, spoiler).empty());
        // The pictures asked after it come, whichever decoder was spoiled.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(ask(decoder, Ask::Picture, m_files->bmp).image.convertToFormat(QImage::Format_RGB32),
                     m_files->picture);
        QTRY_VERIFY_WITH_TIMEOUT(
            programLogText().contains(QStringLiteral("after its work on %1").arg(spoiler)), kDeadlineMs);
        QVERIFY(!programLogText().contains(remembered));
        QVERIFY(!programLogText().contains(QStringLiteral("started again later")));
        // Once more, in a decoder that took nothing before: it spoils that one too, which
        // shows once a next file comes to it (a few files that take a while, asked at once,
        // keep every decoder busy).
        QVERIFY(!ask(decoder, Ask::Picture, spoiler).empty());
        const auto spoiledAgain = [&] {
            std::vector<Coming> next;
            for (int k = 0; k < 3; ++k)
                next.push_back(askLater(decoder, Ask::Picture, m_files->misbehaving("work-100")));
            for (const Coming& c : next)
                if (!QTest::qWaitFor([&c] { return c.came(); }, kDeadlineMs) || c.result->empty())
                    return false;
            return programLogText().contains(remembered);
        };
        QTRY_VERIFY_WITH_TIMEOUT(spoiledAgain(), kDeadlineMs);
        QVERIFY(nothingAtOnce(decoder, Ask::Picture, spoiler));
        // The innocent file was never blamed.
        QVERIFY(!programLogText().contains(QStringLiteral("%1 is not decoded again").arg(m_files->bmp)));
        decodesOrdinary(decoder);
    }

    void workWithoutARequest_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addRow("spins once it answered") << QByteArray("idle-spin");
        QTest::addRow("spins on a thread of its own") << QByteArray("idle-thread");
    }

    // A decoder without a request is held: whatever it was left doing, it spends no
    // processor time until it is sent the next file. The picture it gave came, its file is
    // not blamed, and the next file decodes.
    void workWithoutARequest() {
        QFETCH(QByteArray, what);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString file = m_files->misbehaving(what);
        QVERIFY(!ask(decoder, Ask::Picture, file).empty());
        const pid_t spinning = pid_t(logged(*m_files, "taken").value(0));
        QVERIFY(spinning > 0);
        const auto stopped = [spinning] {
            for (const Processes::Child& c : Processes::children())
                if (c.pid == spinning) return c.state == 'T';
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(stopped(), kDeadlineMs);
        decodesOrdinary(decoder);
        QVERIFY(!nothingAtOnce(decoder, Ask::Picture, file));
        QVERIFY(!programLogText().contains(QStringLiteral("is not decoded again")));
    }

    // The decoders write into a pipe of their own, which the program reads into its log
    // (a bounded part of it): never into the program's own output.
    void decoderSpeaksIntoTheLog() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        QVERIFY(!ask(decoder, Ask::Picture, m_files->misbehaving("say")).empty());
        const qint64 speaker = logged(*m_files, "taken").value(0);
        QTRY_COMPARE_WITH_TIMEOUT(programLogText().count(QStringLiteral("standin says %1").arg(speaker)), 2,
                                  kDeadlineMs);
        // Every decoder's streams were a pipe, which cannot be emptied.
        const QList<qint64> pipes = logged(*m_files, "pipe");
        QCOMPARE(pipes.count(1), starts(*m_files));
        QCOMPARE(pipes.count(2), starts(*m_files));
        QVERIFY(logged(*m_files, "emptied").isEmpty());

        // Far more than the log takes: the rest is left out, and the decoder goes on.
        QVERIFY(!ask(decoder, Ask::Picture, m_files->misbehaving("flood")).empty());
        QTRY_VERIFY_WITH_TIMEOUT(programLogText().contains(QStringLiteral("said more, which is left out")),
                                 kDeadlineMs);
        QVERIFY(QFileInfo(programLog()).size() < 64 * 1024);
        decodesOrdinary(decoder);
    }

    void roomsHold_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QByteArray>("tried");
        QTest::addRow("written once it was handed over")
            << QByteArray("room-scribble") << QByteArray("scribbled");
        QTest::addRow("made shorter before the answer") << QByteArray("room-shrink") << QByteArray("shrunk");
    }

    // A room the program made is the program's: a decoder cannot make it shorter, and once
    // answered cannot change it, whatever it holds of it.
    void roomsHold() {
        QFETCH(QByteArray, what);
        QFETCH(QByteArray, tried);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const Result got = ask(decoder, Ask::Picture, m_files->misbehaving(what));
        QVERIFY(!got.empty());
        const QImage before = got.image.copy();
        // A next request gives it the moment to try, once it comes to that decoder.
        const auto triedIt = [&] {
            return !logged(*m_files, tried).isEmpty() || ask(decoder, Ask::Picture, m_files->bmp).empty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(triedIt(), kDeadlineMs);
        QCOMPARE(logged(*m_files, tried), (QList<qint64>{0}));
        touch(got);
        QCOMPARE(got.image, before);
    }

    void startFailures_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addRow("ends at once") << QByteArray("exit");
        QTest::addRow("never says it is ready") << QByteArray("silent");
        QTest::addRow("speaks another version") << QByteArray("version");
    }

    // Every byte of the rooms a decoder is given counts: a decoder that keeps each room it
    // answered in (its descriptor held) is replaced before it was given more than its
    // share, and every picture comes.
    void roomsAreCounted() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        std::vector<Coming> comings;
        for (int k = 0; k < 12; ++k) {
            comings.push_back(askLater(decoder, Ask::Picture, m_files->misbehaving("room-hoard")));
            QTRY_VERIFY_WITH_TIMEOUT(comings.back().came(), kDeadlineMs);
            QCOMPARE(comings.back().result->image.size(), QSize(2560, 4096));
            comings.back().result->image = QImage(); // the program lets go of it
        }
        // The rooms, by the decoder they were given to (its "taken" line before them).
        QFile log(m_files->log());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QHash<qint64, qint64> held;
        qint64 decoder_ = 0;
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.value(0) == "taken") decoder_ = words.value(1).toLongLong();
            if (words.value(0) == "room") held[decoder_] += words.value(1).toLongLong();
        }
        QVERIFY(held.size() > 1);
        for (auto it = held.cbegin(); it != held.cend(); ++it)
            QVERIFY2(it.value() <= 256ll << 20, qPrintable(QString::number(it.value())));
    }

    // Pictures and animations asked while no decoder is up yet (the first failed to start)
    // are not left empty: they come once a decoder is there.
    void nothingEmptyForGood() {
        qputenv("OVANTA_STANDIN_START", "exit-once");
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const Coming picture = askLater(decoder, Ask::Picture, m_files->bmp);
        const Coming frame = askLater(decoder, Ask::Frame, m_files->gif);
        QTRY_VERIFY_WITH_TIMEOUT(picture.came() && frame.came(), kDeadlineMs);
        QCOMPARE(picture.result->image.convertToFormat(QImage::Format_RGB32), m_files->picture);
        QVERIFY(frame.result->frame);
        QCOMPARE(frame.result->frame->image.convertToFormat(QImage::Format_ARGB32), m_files->frame);
        QVERIFY(starts(*m_files) >= 2);
    }

    // A decoder that cannot start is tried again after a pause, not for every file, and
    // the pauses grow; meanwhile no picture gives nothing for good: each waits, and comes
    // once a decoder starts. None is remembered.
    void startFailures() {
        QFETCH(QByteArray, start);
        qputenv("OVANTA_STANDIN_START", start);
        const Files& f = *m_files;
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        // A start bound that a decoder which never says it is ready crosses in seconds.
        DecoderChannel::Bounds pictures = DecoderProcess::pictureBounds();
        pictures.startMs = 3000;
        decoder.setBounds(pictures, DecoderProcess::soundBounds());
        std::vector<Coming> waiting{askLater(decoder, Ask::Picture, f.bmp)};
        QTRY_COMPARE_WITH_TIMEOUT(starts(f), 1, kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(Processes::children().size(), 0, kDeadlineMs);
        // Asks meanwhile start no decoder.
        for (int k = 0; k < 20; ++k)
            waiting.push_back(askLater(decoder, Ask::Picture, f.bmp));
        QCOMPARE(starts(f), 1);

        // After the pause, one more try, which fails again.
        QTRY_VERIFY_WITH_TIMEOUT(starts(f) >= 2, kDeadlineMs);
        for (const Coming& c : waiting)
            QVERIFY(!c.came());

        // A decoder that starts decodes every picture asked meanwhile (given the
        // program's start bound: on a busy machine under the sanitizers, a start takes
        // seconds).
        decoder.setBounds(DecoderProcess::pictureBounds(), DecoderProcess::soundBounds());
        qunsetenv("OVANTA_STANDIN_START");
        for (const Coming& c : waiting) {
            QTRY_VERIFY_WITH_TIMEOUT(c.came(), kDeadlineMs);
            QCOMPARE(c.result->image.convertToFormat(QImage::Format_RGB32), f.picture);
        }
        decodesOrdinary(decoder);
        QVERIFY(!programLogText().contains(QStringLiteral("is not decoded again")));
    }

    // A decoder that says it is ready and never reads is of no use: it is ended, and the
    // next is started only after a while, not for every file. A sound gives nothing
    // meanwhile; a picture waits, and comes once a decoder reads.
    void deafDecoders_data() {
        QTest::addColumn<Ask>("asked");
        QTest::addRow("a picture") << Ask::Picture;
        QTest::addRow("a frame") << Ask::Frame;
        QTest::addRow("a wave") << Ask::Wave;
    }
    void deafDecoders() {
        QFETCH(Ask, asked);
        qputenv("OVANTA_STANDIN_START", "deaf");
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString file = m_files->ordinary(asked);
        const Coming held = askLater(decoder, asked, file);
        QTRY_VERIFY_WITH_TIMEOUT(programLogText().contains(QStringLiteral("did not take %1").arg(file)),
                                 kDeadlineMs);
        QVERIFY(programLogText().contains(QStringLiteral("started again later")));
        if (asked == Ask::Wave) {
            QTRY_VERIFY_WITH_TIMEOUT(held.came(), kDeadlineMs);
            QVERIFY(held.result->empty());
        } else {
            QVERIFY(!held.came());
        }
        qunsetenv("OVANTA_STANDIN_START");
        if (asked != Ask::Wave) {
            QTRY_VERIFY_WITH_TIMEOUT(held.came(), kDeadlineMs);
            QVERIFY(!held.result->empty());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!ask(decoder, asked, file).empty(), kDeadlineMs);
        QVERIFY(!programLogText().contains(QStringLiteral("is not decoded again")));
    }

    // Decoders ended from outside between two requests (a task manager, the system out of
    // memory), again and again: each is started again at once, the pictures asked after
    // come, and no file is blamed.
    void killedBetweenRequests() {
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(ask(decoder, Ask::Picture, m_files->bmp).image.convertToFormat(QImage::Format_RGB32),
                     m_files->picture);
            const QList<pid_t> serving = running(kStandInName, Ask::Picture);
            QVERIFY(!serving.isEmpty());
            for (const pid_t pid : serving)
                ::kill(pid, SIGKILL);
            for (const pid_t pid : serving)
                QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(pid), kDeadlineMs);
        }
        decodesOrdinary(decoder);
        const QString log = programLogText();
        QVERIFY(log.contains(QStringLiteral("was ended from outside: it is started again")));
        QVERIFY(!log.contains(QStringLiteral("started again later")));
        QVERIFY(!log.contains(QStringLiteral("is not decoded again")));
    }

    void endsBetweenRequests_data() {
        QTest::addColumn<bool>("onceGone");
        QTest::addRow("asked at once after it") << false;
        QTest::addRow("asked once it has gone") << true;
    }

    // A file after which its decoder ends on its own, between two requests, is to blame:
    // the next request costs nothing (it is sent again to a new decoder); the file is
    // tried once more in a fresh decoder, and ending that one too, is remembered.
    void endsBetweenRequests() {
        QFETCH(bool, onceGone);
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        const QString dying = m_files->misbehaving("die-after");
        for (int k = 0; k < 2; ++k) {
            QVERIFY(!ask(decoder, Ask::Picture, dying).empty());
            if (onceGone) {
                const pid_t died = pid_t(logged(*m_files, "taken").constLast());
                QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(died), kDeadlineMs);
            }
            const QImage next = ask(decoder, Ask::Picture, m_files->bmp).image;
            QCOMPARE(next.convertToFormat(QImage::Format_RGB32), m_files->picture);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            programLogText().contains(QStringLiteral("%1 is not decoded again").arg(dying)), kDeadlineMs);
        QVERIFY(nothingAtOnce(decoder, Ask::Picture, dying));
        decodesOrdinary(decoder);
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
        const QList<qint64> takers = logged(*m_files, "taken");
        QCOMPARE(takers.size(), 2);
        QVERIFY(takers[0] != takers[1]);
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

    // File after file crashes the decoders: each time new ones, and none leaves a process
    // or descriptor behind.
    void killsInARow() {
        const int descriptors = Processes::openDescriptors();
        {
            DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            const QString crash = m_files->misbehaving("crash");
            for (int k = 0; k < 30; ++k) {
                // A byte longer each time: a file changed since it crashed a decoder is
                // tried again.
                QFile f(crash);
                QVERIFY(f.open(QIODevice::Append) && f.write("x", 1) == 1);
                f.close();
                QVERIFY(ask(decoder, Ask::Picture, crash).empty());
            }
            decodesOrdinary(decoder);
            if (QTest::currentTestFailed()) return;
            // Two decoders for each file.
            QCOMPARE(logged(*m_files, "taken").size(), 60);
            QVERIFY(starts(*m_files) >= 60);
            // The decoders of the pool, and nothing else.
            QTRY_VERIFY_WITH_TIMEOUT(Processes::children().size() <= 6, kDeadlineMs);
            for (const Processes::Child& c : Processes::children())
                QVERIFY(c.state != 'Z');
        }
        QTRY_COMPARE_WITH_TIMEOUT(Processes::openDescriptors(), descriptors, kDeadlineMs);
    }

    // A decoder started again holds nothing of the program's: its input is the null
    // device, its output and errors a pipe of its own, then its socket and the arena,
    // nothing more; and it knows nothing of the desktop.
    void restartedDecoderHoldsNothing() {
        // A descriptor of the program's that does not close on exec, and a desktop.
        const int own = ::open("/dev/zero", O_RDONLY);
        QVERIFY(own >= 0);
        qputenv("DISPLAY", ":4242");
        qputenv("XAUTHORITY", "/tmp/ovanta-test-xauthority");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/ovanta-test-bus");
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER_STANDIN"));
        QVERIFY(!ask(decoder, Ask::Wave, m_files->wav).empty());
        const pid_t first = running(kStandInName, Ask::Wave).value(0);
        QVERIFY(first > 0);
        ::kill(first, SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(first), kDeadlineMs);
        QVERIFY(!ask(decoder, Ask::Wave, m_files->wav).empty());
        const QList<pid_t> again = running(kStandInName, Ask::Wave);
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
        QList<qint64> given, nulls, pipes;
        for (qsizetype k = second + 1; k < lines.size(); ++k) {
            const QList<QByteArray> words = lines.at(k).split(' ');
            if (words.value(0) == "start") break;
            if (words.value(0) == "fd") given << words.value(1).toLongLong();
            if (words.value(0) == "null") nulls << words.value(1).toLongLong();
            if (words.value(0) == "pipe") pipes << words.value(1).toLongLong();
        }
        QCOMPARE(given, (QList<qint64>{0, 1, 2, 3, 4}));
        QCOMPARE(nulls, (QList<qint64>{0}));
        QCOMPARE(pipes, (QList<qint64>{1, 2}));
        QVERIFY(!env.isEmpty());
        for (const char* name : {"DISPLAY=", "XAUTHORITY=", "DBUS_SESSION_BUS_ADDRESS="})
            QVERIFY2(!env.startsWith(name) && !env.contains(QByteArray(1, '\0') + name), name);
    }

    void later_data() {
        QTest::addColumn<QByteArray>("what");
        QTest::addRow("crashes") << QByteArray("crash");
        QTest::addRow("half a message") << QByteArray("short");
        QTest::addRow("part of a frame of sound") << QByteArray("part-frame");
        QTest::addRow("a room it could still write") << QByteArray("room-kept");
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
        QCOMPARE(logged(*m_files, "taken").size(), 2);

        QCOMPARE(bytesOf(ask(decoder, Ask::Wave, m_files->wav).samples), m_files->samples);
        QVERIFY(nothingAtOnce(decoder, Ask::Wave, file));
        QCOMPARE(logged(*m_files, "taken").size(), 2);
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

    // A long wave nobody waits for any more does not hold the next wave, and the wave is
    // not counted against its file.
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
        // 15 MB of 24-bit sound in blocks of a byte, mixed down to one channel: 14 MB of
        // samples once converted, but the library widens it to 480 MB as it reads it.
        QTest::addRow("24-bit, 8 channels in blocks of a byte, to mono")
            << HostileSounds::byteAligned(15 << 20) << Ask::Wave << mono;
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
        QVERIFY(!serving.isEmpty());
        QVERIFY(ask(decoder, asked, m_files->write(QStringLiteral("large.bin"), file), format).empty());
        for (const pid_t pid : serving)
            QVERIFY(running(kDecoderName, asked).contains(pid));
        decodesOrdinary(decoder);
    }

    void unlistedCallIsHeard_data() {
        QTest::addColumn<Ask>("asked");
        QTest::addColumn<QByteArray>("call");
        // Small files are read, not mapped: the call comes once the decoder took the file.
        QTest::addRow("a picture") << Ask::Picture << QByteArray("pread64");
        QTest::addRow("a frame of an animation") << Ask::Frame << QByteArray("pread64");
        QTest::addRow("a wave") << Ask::Wave << QByteArray("pread64");
    }

    // In the builds with the tests a decoder that makes a call its filter does not list is
    // ended by it, not refused in silence: with the call the library reads the file with
    // left out of the list, a valid file gives nothing, and the log names the call and
    // blames the file, as for any crash. The others go on decoding.
    void unlistedCallIsHeard() {
        QFETCH(Ask, asked);
        QFETCH(QByteArray, call);
        const QString ordinary = m_files->ordinary(asked);
        const QString file = m_files->write(
            QStringLiteral("unlisted-%1.%2").arg(++m_files->made).arg(QFileInfo(ordinary).suffix()),
            bytesOfFile(ordinary));
        {
            qputenv("OVANTA_DECODER_UNLISTED", call);
            DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER"));
            const Result got = ask(decoder, asked, file);
            QVERIFY(got.came);
            QVERIFY(got.empty());
        }
        qunsetenv("OVANTA_DECODER_UNLISTED");
        const QString log = programLogText();
        QVERIFY2(log.contains(QStringLiteral("said: its filter does not list the system call %1 (")
                                  .arg(QString::fromLatin1(call))),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("was ended by its confinement (a system call it made is not "
                                             "allowed) in %1")
                                  .arg(file)),
                 qPrintable(log));
        // With the whole list, the same file decodes.
        DecoderProcess decoder(qEnvironmentVariable("OVANTA_DECODER"));
        QVERIFY(!ask(decoder, asked, file).empty());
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
        QVERIFY(words.size() >= 3);
        QCOMPARE(words.last(), QByteArray("3x2"));
        QList<pid_t> decoders;
        for (qsizetype k = 1; k + 1 < words.size(); ++k)
            decoders << pid_t(words.at(k).toInt());
        for (const pid_t decoder : std::as_const(decoders)) {
            QVERIFY(decoder > 0);
            QFile name(QStringLiteral("/proc/%1/comm").arg(decoder));
            QVERIFY(name.open(QIODevice::ReadOnly));
            QCOMPARE(name.readAll().trimmed(), QByteArray(kDecoderName));
        }
        ::kill(pid_t(owner.processId()), SIGKILL);
        QVERIFY(owner.waitForFinished(kDeadlineMs));
        for (const pid_t decoder : std::as_const(decoders))
            QTRY_VERIFY_WITH_TIMEOUT(Processes::gone(decoder), kDeadlineMs);
    }
};

OVANTA_TEST_MAIN(TestDecoderProcess)
#include "test_decoder_process.moc"

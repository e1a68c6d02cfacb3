#include "HostileMetafiles.h"
#include "HostilePictures.h"
#include "HostileSounds.h"
#include "TestMain.h"
#include "platform/DecodeProtocol.h"
#include "platform/DecodeSocket.h"
#include "platform/DecodedAnswer.h"
#include "platform/decode/Metafile.h"
#include "platform/decode/PictureDecoding.h"
#include "platform/decode/WaveDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <SDL_audio.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <optional>
#include <vector>

using DecodeProtocol::Kind;
using DecodeProtocol::Message;
using HostilePictures::encoded;
using HostilePictures::Record;

// The decoder's walls: once it has started, the decoder reaches no file, network or
// other process, starts nothing, and decodes and draws as it would without them.
class TestConfinement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void whatReachesBeyondIsRefused_data();
    void whatReachesBeyondIsRefused();
    void workGoesOnConfined();
    void decoderIsConfinedAsItStarts();
    void decoderDecodesAsUnconfined_data();
    void decoderDecodesAsUnconfined();

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_verdicts;
    QMap<QString, QImage> m_pictures;
    QList<QByteArray> m_lines;
    QByteArray m_photo;
    QByteArray m_text;
};

namespace {

// How long anything here is waited for: far beyond what it takes, on any machine.
constexpr int kDeadlineMs = 60'000;

// What confines a process on this machine: no new privileges and the filter on any, no
// file system where the kernel has Landlock.
quint32 expectedConfinement() {
    using DecodeProtocol::Confined;
    quint32 bits = quint32(Confined::NoNewPrivileges) | quint32(Confined::Filter) |
                   quint32(Confined::NoCapabilities);
    if (::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1u) >= 1) bits |= quint32(Confined::FileSystem);
    return bits;
}

// A picture of gradients and shapes, which any change of its decoding shows.
QImage drawing(const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0xFF));
    return img;
}

// A metafile's font: `face` (in the code page), `height` units high, its weight and slant,
// selected (it takes the object table's first free `slot`).
QList<Record> font(const QByteArray& face, int height, bool bold, bool italic, int slot) {
    Record create{HostilePictures::kCreateFont,
                  {qint16(-height), 0, 0, 0, qint16(bold ? 700 : 400), qint16(italic ? 1 : 0), 0, 0, 0}};
    const QByteArray name = face + '\0';
    for (qsizetype k = 0; k < name.size(); k += 2)
        create.params << qint16(quint8(name[k]) | (k + 1 < name.size() ? quint8(name[k + 1]) << 8 : 0));
    return {create, {HostilePictures::kSelectObject, {qint16(slot)}}};
}

Record textOut(const QByteArray& text, QPoint at) {
    Record r{HostilePictures::kTextOut, {qint16(text.size())}};
    for (qsizetype k = 0; k < text.size(); k += 2)
        r.params << qint16(quint8(text[k]) | (k + 1 < text.size() ? quint8(text[k + 1]) << 8 : 0));
    r.params << qint16(at.y()) << qint16(at.x());
    return r;
}

// Letters and signs beyond ASCII (an accent, the euro, a florin, a dagger) in the code
// page, as metafiles hold them.
const QByteArray kLetters("Aq\xE9\x80\x83\x86", 6);

// The letters in `face` at sizes from 8 to 55 pixels, one line under the other on a
// picture of 160 x 160; in the library's own face when `face` is empty.
QByteArray textOfSizes(const QByteArray& face, bool bold, bool italic) {
    QList<Record> records;
    int y = 0, slot = 0;
    for (const int height : {8, 13, 21, 34, 55}) {
        y += height;
        if (!face.isEmpty()) records << font(face, height, bold, italic, slot++);
        records << textOut(kLetters, QPoint(4, y));
    }
    return HostileMetafiles::metafile(records, 160);
}

// The decoder (OVANTA_DECODER), started as the program starts it: its socket as
// descriptor 3, the program's arena as 4, its parent named.
class StartedDecoder {
public:
    StartedDecoder() {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return;
        m_socket = pair[0];
        const int theirs = pair[1];
        const int arena = ::memfd_create("arena", MFD_CLOEXEC);
        if (arena < 0 || ::ftruncate(arena, off_t(DecodeProtocol::kArenaBytes)) != 0) return;
        void* mapped = ::mmap(nullptr, DecodeProtocol::kArenaBytes, PROT_READ, MAP_SHARED, arena, 0);
        if (mapped != MAP_FAILED)
            m_arena = {static_cast<const unsigned char*>(mapped), DecodeProtocol::kArenaBytes};
        m_process.setProgram(qEnvironmentVariable("OVANTA_DECODER"));
        m_process.setArguments({QStringLiteral("--socket"), QString::number(DecodeProtocol::kSocketFd),
                                QStringLiteral("--arena"), QString::number(DecodeProtocol::kArenaFd),
                                QStringLiteral("--parent"),
                                QString::number(QCoreApplication::applicationPid())});
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.setChildProcessModifier([theirs, arena] {
            // Above the two places first: a descriptor already in its place would keep
            // its close-on-exec.
            const int socket = ::fcntl(theirs, F_DUPFD, 10), memory = ::fcntl(arena, F_DUPFD, 10);
            ::dup2(socket, DecodeProtocol::kSocketFd);
            ::dup2(memory, DecodeProtocol::kArenaFd);
        });
        m_process.start();
        m_process.waitForStarted(kDeadlineMs);
        ::close(theirs);
        ::close(arena);
    }
    ~StartedDecoder() {
        if (m_socket >= 0) ::close(m_socket);
        if (!m_process.waitForFinished(kDeadlineMs)) m_process.kill();
        m_process.waitForFinished(kDeadlineMs);
        if (m_arena.data) ::munmap(const_cast<unsigned char*>(m_arena.data), m_arena.bytes);
    }
    StartedDecoder(const StartedDecoder&) = delete;
    StartedDecoder& operator=(const StartedDecoder&) = delete;

    qint64 pid() const { return m_process.processId(); }
    const DecodedAnswer::Arena& arena() const { return m_arena; }

    // The decoder's next message and its descriptor (or -1); nothing when none comes.
    std::optional<Message> next(int* fd) {
        pollfd waiting{m_socket, POLLIN, 0};
        if (m_socket < 0 || ::poll(&waiting, 1, kDeadlineMs) != 1) return std::nullopt;
        Message m;
        if (DecodeSocket::receive(m_socket, m, *fd, true) != DecodeSocket::Got::Message) return std::nullopt;
        return m;
    }

    // The answer to `request` about `file`, past the word that the decoder took it, and
    // the room it asked for on the way, if any.
    std::optional<Message> ask(Message request, const QByteArray& file, std::unique_ptr<DecodedAnswer::Room>* room) {
        const int memory = ::memfd_create("file", MFD_CLOEXEC);
        const bool written =
            memory >= 0 && ::write(memory, file.constData(), std::size_t(file.size())) == file.size();
        const bool sent = written && DecodeSocket::send(m_socket, request, memory);
        if (memory >= 0) ::close(memory);
        if (!sent) return std::nullopt;
        for (;;) {
            int fd = -1;
            std::optional<Message> m = next(&fd);
            if (fd >= 0) ::close(fd);
            if (m && m->kind == Kind::Room) {
                *room = DecodedAnswer::Room::make(m->bytes);
                Message given;
                given.kind = Kind::RoomGiven;
                given.id = m->id;
                given.bytes = *room ? (*room)->bytes() : 0;
                if (!DecodeSocket::send(m_socket, given, *room ? (*room)->descriptor() : -1)) return std::nullopt;
                continue;
            }
            if (!m || (m->kind != Kind::Taken && m->kind != Kind::Found)) return m;
        }
    }

private:
    QProcess m_process;
    int m_socket = -1;
    DecodedAnswer::Arena m_arena;
};

QByteArray procStatus(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    return status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
}

} // namespace

void TestConfinement::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QString file = m_dir.filePath(QStringLiteral("Ovt.db"));
    QFile secret(file);
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("the database");
    secret.close();
    QLocalServer local;
    QVERIFY(local.listen(m_dir.filePath(QStringLiteral("socket"))));
    QTcpServer tcp;
    QVERIFY(tcp.listen(QHostAddress::LocalHost));
    m_photo = HostilePictures::photo(QSize(96, 64));
    m_text = textOfSizes("Times New Roman", false, false);
    for (const auto& [name, bytes] : {std::pair{"photo.jpg", m_photo}, std::pair{"text.wmf", m_text}}) {
        QFile f(m_dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QProcess probe;
    probe.start(qEnvironmentVariable("OVANTA_CONFINEMENT_PROBE"),
                {file, local.fullServerName(), QString::number(tcp.serverPort()),
                 m_dir.filePath(QStringLiteral("photo.jpg")), m_dir.filePath(QStringLiteral("text.wmf"))});
    QVERIFY(probe.waitForFinished(kDeadlineMs));
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit, probe.readAllStandardError().constData());
    QCOMPARE(probe.exitCode(), 0);
    m_lines = probe.readAllStandardOutput().split('\n');
    for (const QByteArray& line : std::as_const(m_lines)) {
        const qsizetype colon = line.indexOf(": ");
        if (colon > 0)
            m_verdicts.insert(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 2)));
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 6 && (words[0] == "picture" || words[0] == "text")) {
            const QByteArray pixels = QByteArray::fromBase64(words[5]);
            const QImage view(reinterpret_cast<const uchar*>(pixels.constData()), words[1].toInt(),
                              words[2].toInt(), words[4].toLongLong(), QImage::Format(words[3].toInt()));
            m_pictures.insert(QString::fromLatin1(words[0]), view.copy());
        }
    }
}

void TestConfinement::whatReachesBeyondIsRefused_data() {
    QTest::addColumn<QString>("attempt");
    for (const char* attempt :
         {"open a file", "create a file", "list a folder", "connect a local socket", "connect over TCP",
          "signal its parent", "signal its process group", "set its parent's priority",
          "read its parent's limits", "leave its namespaces", "map executable memory",
          "make its memory executable", "map shared memory", "map memory that grows down", "grow a mapping", "make a memory file", "empty a file it holds",
          "start a thread", "start a process in namespaces of its own",
          "hold 64 descriptors more", "lift its memory bound", "start a process", "run a program"})
        QTest::addRow("%s", attempt) << QString::fromLatin1(attempt);
}

void TestConfinement::whatReachesBeyondIsRefused() {
    QFETCH(QString, attempt);
    QCOMPARE(m_verdicts.value(attempt), QStringLiteral("refused"));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("made"))));
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("Ovt.db"))).size(), qint64(12));
}

void TestConfinement::workGoesOnConfined() {
    QVERIFY(m_lines.contains("confined " + QByteArray::number(expectedConfinement())));
    // A photo decoded, text drawn and a thread started after the walls went up, as they
    // are without them.
    const QImage photo =
        PictureDecoding::decode(m_photo, {}, [](const QSize&, QImage::Format) { return QImage(); }).image;
    QVERIFY(!photo.isNull());
    QCOMPARE(m_pictures.value(QStringLiteral("picture")), photo);
    const QImage text = Metafile::render(m_text, QSize(), Qt::white);
    QVERIFY(!text.isNull());
    QCOMPARE(m_pictures.value(QStringLiteral("text")), text);
    QVERIFY(m_lines.contains("thread ran"));
}

void TestConfinement::decoderIsConfinedAsItStarts() {
    StartedDecoder decoder;
    int fd = -1;
    const std::optional<Message> ready = decoder.next(&fd);
    QVERIFY(ready);
    QCOMPARE(ready->kind, Kind::Ready);
    QCOMPARE(ready->confined, expectedConfinement());
    // The system's word for it, of the process that said so.
    const QByteArray status = procStatus(decoder.pid());
    QVERIFY2(status.contains("\nNoNewPrivs:\t1\n"), status.constData());
    QVERIFY2(status.contains("\nSeccomp:\t2\n"), status.constData());
    // Not one capability, whoever started it; none to be had again where it may give up
    // even those (a process of root's).
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
        QVERIFY2(status.contains("\n" + QByteArray(set) + ":\t0000000000000000\n"), set);
    if (::geteuid() == 0) QVERIFY(status.contains("\nCapBnd:\t0000000000000000\n"));
}

void TestConfinement::decoderDecodesAsUnconfined_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("box");
    const int picture = int(Kind::Picture);
    QTest::addRow("photo") << HostilePictures::photo(QSize(320, 240)) << picture << QSize() << false;
    QTest::addRow("png") << encoded(drawing(QSize(200, 150)), "png") << picture << QSize() << false;
    // Its pixels come back in a room the program made for them.
    QTest::addRow("larger than the arena") << HostilePictures::plainPng(1500) << picture << QSize() << false;
    // Scaled down smoothly, on Qt's threads.
    QTest::addRow("shown in a box") << HostilePictures::photo(QSize(1200, 900)) << picture << QSize(500, 380)
                                    << true;
    QTest::addRow("wave") << HostileSounds::wave(22050, 16, 1, 8820) << int(Kind::Wave) << QSize() << false;
    // Text drawn in the faces metafiles name, at many sizes, each as the system's font
    // settings map it.
    for (const char* face : {"Arial", "Arial Narrow", "Times New Roman", "Courier New", "Symbol", "Wingdings",
                             "MS Sans Serif", "Tahoma", "Verdana", "Comic Sans MS"})
        QTest::addRow("text in %s", face) << textOfSizes(face, false, false) << picture << QSize() << false;
    QTest::addRow("bold text") << textOfSizes("Arial", true, false) << picture << QSize() << false;
    QTest::addRow("italic text") << textOfSizes("Times New Roman", false, true) << picture << QSize()
                                 << false;
    QTest::addRow("bold italic text")
        << textOfSizes("Courier New", true, true) << picture << QSize() << false;
    QTest::addRow("text in a face no font has")
        << textOfSizes("Ov\xE9nta Sans", false, false) << picture << QSize() << false;
    QTest::addRow("text before any font") << textOfSizes({}, false, false) << picture << QSize() << false;
    // Drawn into a size of its own: the letters at other sizes again.
    QTest::addRow("text at another size")
        << textOfSizes("Arial", false, false) << picture << QSize(230, 230) << false;
}

void TestConfinement::decoderDecodesAsUnconfined() {
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(bool, box);
    StartedDecoder decoder;
    int fd = -1;
    const std::optional<Message> ready = decoder.next(&fd);
    QVERIFY(ready && ready->kind == Kind::Ready);
    QCOMPARE(ready->confined, expectedConfinement());

    Message request;
    request.kind = Kind(kind);
    request.id = 1;
    request.width = size.width();
    request.height = size.height();
    request.background = qRgb(255, 255, 255);
    request.box = box ? 1 : 0;
    const WaveDecoding::Device device{44100, 2, AUDIO_S16LSB};
    request.frequency = device.frequency;
    request.channels = device.channels;
    request.sampleFormat = device.format;
    std::unique_ptr<DecodedAnswer::Room> room;
    const std::optional<Message> answer = decoder.ask(request, file, &room);
    QVERIFY(answer);
    QCOMPARE(answer->kind, Kind::Answer);
    QCOMPARE(answer->code, quint32(DecodeProtocol::Status::Decoded));

    if (request.kind == Kind::Wave) {
        std::vector<unsigned char> here;
        const std::size_t bytes = WaveDecoding::decode(file, device, [&here](std::size_t n) {
            here.resize(n);
            return here.data();
        });
        QVERIFY(bytes > 0);
        const std::shared_ptr<const DecodedAnswer::Samples> samples =
            DecodedAnswer::samples(*answer, room.get(), 4, decoder.arena());
        QVERIFY(samples);
        QCOMPARE(QByteArrayView(samples->data(), samples->size()), QByteArrayView(here.data(), bytes));
        return;
    }
    const QImage expected = PictureDecoding::handedOver(
        PictureDecoding::decode(file, {size, QColor(Qt::white), box}, [](const QSize&, QImage::Format) {
            return QImage();
        }).image);
    QVERIFY(!expected.isNull());
    const QImage decoded = DecodedAnswer::picture(*answer, room.get(), decoder.arena());
    QCOMPARE(decoded.size(), expected.size());
    QCOMPARE(decoded, expected);
}

OVANTA_TEST_MAIN(TestConfinement)
#include "test_confinement.moc"

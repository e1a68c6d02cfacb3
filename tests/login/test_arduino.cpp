// ctest: each function apart (the probes over pseudo-terminals and the floods take a while
// each; apart, they run side by side)
#include "BoardReceiver.h"
#include "LoginFixture.h"
#include "PeakMemory.h"
#include "PeerBoards.h"
#include "TestMain.h"

#include "frame/state/Settings.h"
#include "login/ArduinoLink.h"
#include "login/Form_Login.h"
#include "platform/real/QtSerialPorts.h"

#include <QTest>

namespace {
Form_Login* home() {
    return qobject_cast<Form_Login*>(Forms::existing(QStringLiteral("Form_Login")));
}

using Reply = std::function<QByteArray(const QByteArray&)>;
Reply answer(const QByteArray& text) {
    return [text](const QByteArray& w) { return w == "90/" ? text : QByteArray(); };
}
} // namespace

class TestArduino : public QObject {
    Q_OBJECT
private slots:
    void probe_data();
    void probe();
    void probeDoesNotRunWhenSwitchedOff();
    void chatteringDeviceIsHeardNoFurther_data();
    void chatteringDeviceIsHeardNoFurther();
    void frames_data();
    void frames();
    void boardReadsEveryMessageWhole_data();
    void boardReadsEveryMessageWhole();
    void nothingIsSentWithoutAnOpenPort();
    void probeAndTextsOverPseudoTerminals();
    void boardThatKeepsSendingCostsNoMemory();
    void deviceThatKeepsSendingIsProbedWithinABound();
};

void TestArduino::probe_data() {
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QList<QByteArray>>("answers"); // "-" for a port that is absent
    QTest::addColumn<int>("found");                 // port number, 0 for none
    QTest::addColumn<QStringList>("closed");
    QTest::addRow("first port answers") << QStringList{"a"} << QList<QByteArray>{"OVA"} << 1 << QStringList{};
    QTest::addRow("answer with text around it")
        << QStringList{"a"} << QList<QByteArray>{"xxOVA ready\r\n"} << 1 << QStringList{};
    QTest::addRow("other letter case is not the board")
        << QStringList{"a"} << QList<QByteArray>{"ova"} << 0 << QStringList{"a"};
    QTest::addRow("silent port skipped and closed")
        << QStringList{"a", "b"} << QList<QByteArray>{"", "OVA"} << 2 << QStringList{"a"};
    QTest::addRow("two halves never combine")
        << QStringList{"a", "b"} << QList<QByteArray>{"O", "VA"} << 0 << QStringList{"a", "b"};
    QTest::addRow("absent port is not opened")
        << QStringList{"a", "b"} << QList<QByteArray>{"-", "OVA"} << 2 << QStringList{};
}

void TestArduino::probe() {
    QFETCH(QStringList, ports);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(int, found);
    QFETCH(QStringList, closed);
    LoginFixture f;
    f.t.setData("Zoek Arduino", -1);
    FakeSerial& serial = *f.t.fakes.serial;
    serial.order = ports;
    for (int i = 0; i < ports.size(); ++i) {
        FakeSerial::Port p;
        p.present = answers[i] != "-";
        p.respond = answer(answers[i]);
        serial.ports.insert(ports[i], p);
    }
    f.start();
    QCOMPARE(Settings::get().ArduinoPoort, found);
    QCOMPARE(serial.closed, closed);
    QCOMPARE(serial.lastBaud, found || !closed.isEmpty() ? 115200 : 0);
    QCOMPARE(home()->Label_Arduino_TrueorFalse->Caption(), QString(found ? "True" : "False"));
    QCOMPARE(Vb::backColor(home()->Label_Arduino_TrueorFalse), quint32(found ? 0x80FF80 : 0x8080FF));
    QCOMPARE(serial.isOpen(), found != 0);
    if (found) {
        QCOMPARE(serial.current, ports[found - 1]);
        // The probe, then "LOG IN  " on the board's port.
        QCOMPARE(serial.writes.last().second, QByteArray("9/LOG IN  /"));
    }
    // Each opened port waited 2 s before and 1 s after the probe.
    QCOMPARE(serial.waitedMs, qint64(serial.opened.size()) * 3000);
}

void TestArduino::chatteringDeviceIsHeardNoFurther_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("found");
    QTest::addRow("the board, then endless noise") << QByteArray("OVA ready\r\n") << 1;
    QTest::addRow("endless noise alone") << QByteArray() << 0;
}

void TestArduino::chatteringDeviceIsHeardNoFurther() {
    QFETCH(QByteArray, answer);
    QFETCH(int, found);
    LoginFixture f;
    f.t.setData("Zoek Arduino", -1);
    FakeSerial& serial = *f.t.fakes.serial;
    serial.order = {"a"};
    FakeSerial::Port p;
    p.respond = ::answer(answer);
    p.endless = QByteArray(100, 'x');
    serial.ports.insert("a", p);
    f.start();
    QCOMPARE(Settings::get().ArduinoPoort, found);
    QVERIFY2(serial.bytesRead < 2 * ArduinoLink::kLongestAnswer,
             qPrintable(QString::number(serial.bytesRead)));
    QCOMPARE(serial.closed, found ? QStringList{} : QStringList{"a"});
}

void TestArduino::probeDoesNotRunWhenSwitchedOff() {
    LoginFixture f;
    f.t.setData("Zoek Arduino", 0);
    f.t.fakes.serial->order = {"a"};
    f.t.fakes.serial->ports.insert("a", {});
    f.start();
    QVERIFY(f.t.fakes.serial->opened.isEmpty());
    QVERIFY(f.t.fakes.serial->writes.isEmpty());
    QCOMPARE(home()->Label_Arduino_TrueorFalse->Caption(), QString("False"));
}

void TestArduino::frames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("state word") << "LOG IN  " << QByteArray("9/LOG IN  /");
    QTest::addRow("hall of fame") << "- FAME -" << QByteArray("9/- FAME -/");
    QTest::addRow("empty") << "" << QByteArray("9//");
    QTest::addRow("accented name, one byte each") << "Zoë Müller" << QByteArray("9/Zo\xeb M\xfcller/");
    // A "/" would end the frame inside the text.
    QTest::addRow("class with a slash") << "3H/V" << QByteArray("9/3H|V/");
    QTest::addRow("school year") << "Klas 90/91" << QByteArray("9/Klas 90|91/");
}

void TestArduino::frames() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ArduinoLink::frame(text), bytes);
}

// What the board's sketch makes of a stream of bytes: "<probe>" for a probe, else the
// text it shows.
void TestArduino::boardReadsEveryMessageWhole_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("seen");
    QTest::addRow("probe") << QByteArray("90/") << QStringList{"<probe>"};
    QTest::addRow("texts") << QByteArray("9/LOG IN  /9/1A/") << QStringList{"LOG IN  ", "1A"};
    QTest::addRow("bar shown as a slash")
        << ArduinoLink::frame("3H/V") + ArduinoLink::frame("Anna") << QStringList{"3H/V", "Anna"};
    QTest::addRow("empty text") << QByteArray("9//9/B/") << QStringList{"", "B"};
    QTest::addRow("text ending in 9") << QByteArray("9/Groep 9/9/Anna/") << QStringList{"Groep 9", "Anna"};
    // A slash sent unreplaced cuts its own text short and nothing more.
    QTest::addRow("stray slash") << QByteArray("9/Klas 90/91/9/Anna/90/")
                                 << QStringList{"Klas 90", "Anna", "<probe>"};
    QTest::addRow("noise before a message") << QByteArray("ab/9x99/Bob/") << QStringList{"Bob"};
    QTest::addRow("probe after noise") << QByteArray("999 90/") << QStringList{"<probe>"};
    QTest::addRow("long text keeps its start")
        << QByteArray("9/") + QByteArray(60, 'x') + QByteArray("/9/C/") << QStringList{QString(48, 'x'), "C"};
}

void TestArduino::boardReadsEveryMessageWhole() {
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, seen);
    BoardReceiver board;
    QStringList events;
    for (char c : std::as_const(stream)) {
        const BoardReceiver::Event e = board.feed(c);
        if (e == BoardReceiver::Probe) events << "<probe>";
        if (e == BoardReceiver::Text) events << QString::fromLatin1(board.text());
    }
    QCOMPARE(events, seen);
}

void TestArduino::nothingIsSentWithoutAnOpenPort() {
    LoginFixture f;
    f.start();
    home()->SendArduino("1A");
    QVERIFY(f.t.fakes.serial->writes.isEmpty());
}

void TestArduino::probeAndTextsOverPseudoTerminals() {
    PeerBoards boards(qEnvironmentVariable("OVANTA_BOARD_PEER"));
    if (!boards.available()) QSKIP("socat or the board peer is not available");
    // Three pairs: a silent device, a device answering in the wrong case, the board.
    QStringList programEnds;
    programEnds << boards.add("silent", {"--silent"}) << boards.add("lower", {"--reply", "ova ready\r\n"})
                << boards.add("board");
    QVERIFY(!programEnds.contains(QString()));

    LoginFixture f;
    f.t.addPupil("3H/V", "Zoë de Boer");
    f.t.setData("Zoek Arduino", -1);
    Platform::setSerial(std::make_unique<QtSerialPorts>());
    Platform::serial().setConfiguredPorts(programEnds);
    f.start();
    QCOMPARE(Settings::get().ArduinoPoort, 3);
    QCOMPARE(home()->Label_Arduino_TrueorFalse->Caption(), QString("True"));
    home()->List_Naam_Klas->setCurrentRow(0);
    home()->List_Naam_Klas->setCurrentRow(0);

    QTRY_COMPARE_WITH_TIMEOUT(boards.log("board.log"), QByteArray("90/9/LOG IN  /9/3H|V/9/Zo\xeb de Boer/"),
                              3000);
    // The board shows each text whole, the class with its own "/".
    QTRY_COMPARE_WITH_TIMEOUT(boards.log("board.log.shown"), QByteArray("LOG IN  \n3H/V\nZo\xeb de Boer\n"),
                              3000);
    // The other two heard only the probe, and their ports were closed again.
    QCOMPARE(boards.log("silent.log"), QByteArray("90/"));
    QCOMPARE(boards.log("lower.log"), QByteArray("90/"));
}

// A board that answers the probe and then never stops sending: the program reads it
// and drops it, holds no more for it, and goes on telling the board who logs in.
void TestArduino::boardThatKeepsSendingCostsNoMemory() {
    PeerBoards boards(qEnvironmentVariable("OVANTA_BOARD_PEER"));
    if (!boards.available()) QSKIP("socat or the board peer is not available");
    const QString port = boards.add("board", {"--flood"});
    QVERIFY(!port.isEmpty());

    LoginFixture f;
    f.t.addPupil("2B", "Finn Mulder");
    f.t.setData("Zoek Arduino", -1);
    Platform::setSerial(std::make_unique<QtSerialPorts>());
    Platform::serial().setConfiguredPorts({port});
    f.start();
    QCOMPARE(Settings::get().ArduinoPoort, 1);

    // The flood goes on while the home screen waits for a pupil. Kept, 8 MB of it would
    // be 8 MB more held; a pseudo-terminal holds only a few kilobytes of what nobody
    // reads, so the peer gets that far only when the program reads as it comes.
    constexpr qint64 kFlood = 8 * 1024 * 1024;
    constexpr long kGrowthKb = 3 * 1024;
    const long before = heapKb();
    const qint64 from = boards.flooded("board");
    QTRY_VERIFY_WITH_TIMEOUT(boards.flooded("board") >= from + kFlood, 120000);
    const long grown = heapKb() - before;
    QVERIFY2(grown < kGrowthKb, qPrintable(QStringLiteral("grew %1 KB").arg(grown)));

    // Still flooded, the board shows who logs in, and what it sends is still read.
    const qint64 atLogin = boards.flooded("board");
    home()->List_Naam_Klas->setCurrentRow(0);
    home()->List_Naam_Klas->setCurrentRow(0);
    QTRY_COMPARE_WITH_TIMEOUT(boards.log("board.log.shown"), QByteArray("LOG IN  \n2B\nFinn Mulder\n"),
                              10000);
    QTRY_VERIFY_WITH_TIMEOUT(boards.flooded("board") >= atLogin + 1024 * 1024, 60000);
}

// A device on a named port that does not answer the probe but sends without end from
// then on (a modem, a GPS receiver): the probe hears no more of it than an answer
// could be, and closes its port again.
void TestArduino::deviceThatKeepsSendingIsProbedWithinABound() {
    PeerBoards boards(qEnvironmentVariable("OVANTA_BOARD_PEER"));
    if (!boards.available()) QSKIP("socat or the board peer is not available");
    const QString port = boards.add("device", {"--silent", "--flood"});
    QVERIFY(!port.isEmpty());

    // The search is off at the start: the probe runs here alone, so that what is
    // measured is the probe and not the screens that the start builds.
    LoginFixture f;
    f.start();
    Platform::setSerial(std::make_unique<QtSerialPorts>());
    Platform::serial().setConfiguredPorts({port});
    // What one second of the flood would add when kept is many times this.
    constexpr long kPeakGrowthKb = 16 * 1024;
    resetPeak();
    const long before = statusKb("VmRSS");
    home()->ComPoortBeschikbaar();
    const long peak = statusKb("VmHWM") - before;
    QCOMPARE(Settings::get().ArduinoPoort, 0);
    QVERIFY(!Platform::serial().isOpen());
    QVERIFY(boards.flooded("device") > 0);
    QVERIFY2(peak < kPeakGrowthKb, qPrintable(QStringLiteral("peak %1 KB above the start").arg(peak)));
}

OVANTA_TEST_MAIN(TestArduino)
#include "test_arduino.moc"

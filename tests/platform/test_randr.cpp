// The real display-mode switch against a real X server: a virtual screen of
// 1920 x 1080 is switched to 1280 x 720 and back by the program's own RandR code.
//
// The switch has to happen inside a program connected to that server through Qt's
// xcb platform, so the test starts Xvfb and runs this same executable again as a
// helper ("--randr-helper") on that display.
#include "platform/real/RandrDisplayModes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>
#include <cstring>
#include <unistd.h>

namespace {
// Runs inside the helper process. Prints one line per step; exit code 0 on success.
int randrHelper(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    auto modes = makeDisplayModes();
    if (!dynamic_cast<RandrDisplayModes*>(modes.get())) {
        out << "no RandR on platform " << QGuiApplication::platformName() << "\n";
        return 2;
    }
    auto report = [&](const char* step) {
        const QSize s = modes->currentSize();
        out << step << " " << s.width() << "x" << s.height() << "\n";
        out.flush();
        return s;
    };
    if (report("start") != QSize(1920, 1080)) return 3;
    if (modes->setMode(1280, 720) != DisplayModes::Result::Ok) {
        out << "switch to 1280x720 refused\n";
        return 4;
    }
    if (report("switched") != QSize(1280, 720)) return 5;
    if (modes->setMode(1920, 1080) != DisplayModes::Result::Ok) {
        out << "restore to 1920x1080 refused\n";
        return 6;
    }
    if (report("restored") != QSize(1920, 1080)) return 7;
    // A mode larger than the virtual screen cannot be had: refused, nothing changes.
    if (modes->setMode(2560, 1440) == DisplayModes::Result::Ok) {
        out << "2560x1440 accepted\n";
        return 8;
    }
    if (report("after refusal") != QSize(1920, 1080)) return 9;
    return 0;
}

bool displayInUse(int n) {
    return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
           QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n));
}
} // namespace

class TestRandr : public QObject {
    Q_OBJECT
private slots:
    void switchesAndRestoresOnARealServer();
    void offscreenNeverSwitches();
};

void TestRandr::switchesAndRestoresOnARealServer() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) QSKIP("Xvfb is not installed");

    // A free display number; another test may take the same one at the same moment,
    // so a server that will not start is tried again on the next number.
    QProcess server;
    int display = 90 + int(::getpid() % 50);
    for (int attempt = 0; attempt < 10; ++attempt, ++display) {
        while (displayInUse(display))
            ++display;
        server.setProgram(xvfb);
        server.setArguments({QStringLiteral(":%1").arg(display), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start();
        QVERIFY2(server.waitForStarted(5000), qPrintable(server.errorString()));
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || server.state() != QProcess::Running, 10000);
        if (server.state() == QProcess::Running) break;
        server.waitForFinished(1000);
    }
    QVERIFY2(server.state() == QProcess::Running, server.readAll().constData());

    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--randr-helper")});
    const bool finished = helper.waitForFinished(30000);
    const QByteArray output = helper.readAll();

    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();

    QVERIFY2(finished, output.constData());
    QVERIFY2(helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0, output.constData());
    QVERIFY(output.contains("switched 1280x720"));
    QVERIFY(output.contains("restored 1920x1080"));
}

void TestRandr::offscreenNeverSwitches() {
    // Under the offscreen platform no X connection is opened, whatever DISPLAY says.
    auto modes = makeDisplayModes();
    QVERIFY(!dynamic_cast<RandrDisplayModes*>(modes.get()));
    QCOMPARE(modes->currentSize(), QGuiApplication::primaryScreen()->size());
    QCOMPARE(modes->setMode(1280, 720), DisplayModes::Result::Failed);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--randr-helper") == 0) return randrHelper(1, argv);
    QApplication app(argc, argv);
    TestRandr test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_randr.moc"

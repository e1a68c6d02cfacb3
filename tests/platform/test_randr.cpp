// The display-mode switch: on a desktop of two monitors (a server of the test's own),
// and against a real X server, where a virtual screen of 1920 x 1080 is switched to
// 1280 x 720 and back by the program's own RandR code.
//
// The switch has to happen inside a program connected to that server through Qt's
// xcb platform, so the test starts Xvfb and runs this same executable again as a
// helper ("--randr-helper") on that display.
#include "platform/real/RandrDisplayModes.h"

#include "XServer.h"
#include "frame/services/Resolutie.h"
#include "frame/state/Settings.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <cstring>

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

// Two monitors side by side, as RandR reports them: CRTC 11 drives output 21, CRTC 12
// output 22; modes 1..4. It records every request and refuses what the X server would.
class TwoMonitors : public RandrServer {
public:
    Randr::Layout layout;
    QStringList log;
    quint64 nextMode = 100;

    TwoMonitors(quint64 primary, QRect left = {0, 0, 1920, 1080}, QRect right = {1920, 0, 1280, 1024}) {
        layout.modes = {
            {1, 1920, 1080, 60.0}, {2, 1280, 720, 60.0}, {3, 1280, 1024, 60.0}, {4, 1280, 720, 50.0}};
        layout.crtcs = {{11, left, modeOf(left.size()), 1, {21}}, {12, right, modeOf(right.size()), 1, {22}}};
        layout.outputs = {{21, QStringLiteral("DP-1"), true, 11, {1, 2, 4}},
                          {22, QStringLiteral("HDMI-1"), true, 12, {3, 2}}};
        layout.primary = primary;
        layout.screen = QSize(qMax(left.right(), right.right()) + 1, qMax(left.bottom(), right.bottom()) + 1);
        layout.screenMm = QSize(layout.screen.width() / 4, layout.screen.height() / 4);
    }
    static quint64 modeOf(const QSize& s) {
        return s == QSize(1920, 1080) ? 1 : s == QSize(1280, 720) ? 2 : s == QSize(1280, 1024) ? 3 : 0;
    }
    Randr::Crtc& crtc(quint64 id) { return layout.crtcs[id == 11 ? 0 : 1]; }

    Randr::Layout read() override { return layout; }
    quint64 addMode(quint64 output, int w, int h) override {
        log << QStringLiteral("add %1x%2 to %3").arg(w).arg(h).arg(output);
        layout.modes.append({nextMode, w, h, 60.0});
        for (Randr::Output& o : layout.outputs)
            if (o.id == output) o.modes.append(nextMode);
        return nextMode++;
    }
    bool setScreenSize(const QSize& px, const QSize&) override {
        // The screen never cuts a lit CRTC.
        for (const Randr::Crtc& c : std::as_const(layout.crtcs))
            if (c.mode && !QRect(QPoint(0, 0), px).contains(c.rect)) return false;
        log << QStringLiteral("screen %1x%2").arg(px.width()).arg(px.height());
        layout.screen = px;
        return true;
    }
    bool setCrtc(const Randr::Crtc& c, quint64 mode) override {
        const Randr::Mode* m = layout.mode(mode);
        const QRect r(c.rect.topLeft(), QSize(m->width, m->height));
        // A CRTC must fit the screen as it is at that moment.
        if (!QRect(QPoint(0, 0), layout.screen).contains(r)) return false;
        log << QStringLiteral("crtc %1 %2x%3").arg(c.id).arg(m->width).arg(m->height);
        crtc(c.id).mode = mode;
        crtc(c.id).rect = r;
        return true;
    }
};

} // namespace

class TestRandr : public QObject {
    Q_OBJECT
private slots:
    void measuresTheProgramsMonitor_data();
    void measuresTheProgramsMonitor();
    void switchesOnlyThePrimaryMonitor();
    void startRuleOnTwoMonitors();
    void switchesAndRestoresOnARealServer();
    void offscreenNeverSwitches();
};

void TestRandr::measuresTheProgramsMonitor_data() {
    QTest::addColumn<quint64>("primary");
    QTest::addColumn<QRect>("left");
    QTest::addColumn<QRect>("right");
    QTest::addColumn<QRect>("shown");
    QTest::addRow("primary on the left")
        << quint64(21) << QRect(0, 0, 1920, 1080) << QRect(1920, 0, 1280, 1024) << QRect(0, 0, 1920, 1080);
    QTest::addRow("primary on the right")
        << quint64(22) << QRect(0, 0, 1920, 1080) << QRect(1920, 0, 1280, 1024) << QRect(1920, 0, 1280, 1024);
    QTest::addRow("no primary: the first lit one")
        << quint64(0) << QRect(0, 0, 1920, 1080) << QRect(1920, 0, 1280, 1024) << QRect(0, 0, 1920, 1080);
    QTest::addRow("monitors one above the other")
        << quint64(22) << QRect(0, 1024, 1920, 1080) << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 1024);
}

void TestRandr::measuresTheProgramsMonitor() {
    QFETCH(quint64, primary);
    QFETCH(QRect, left);
    QFETCH(QRect, right);
    QFETCH(QRect, shown);
    RandrDisplayModes modes(std::make_unique<TwoMonitors>(primary, left, right));
    // Never the whole desktop of both monitors.
    QCOMPARE(modes.currentSize(), shown.size());
    QCOMPARE(modes.outputGeometry(), shown);
}

void TestRandr::switchesOnlyThePrimaryMonitor() {
    auto owned = std::make_unique<TwoMonitors>(21);
    TwoMonitors& server = *owned;
    RandrDisplayModes modes(std::move(owned));

    // 1280 x 720 at the rate the monitor has now; the desktop shrinks to what both need.
    QCOMPARE(modes.setMode(1280, 720), DisplayModes::Result::Ok);
    QCOMPARE(server.log, (QStringList{"crtc 11 1280x720", "screen 3200x1024"}));
    QCOMPARE(server.crtc(11).mode, quint64(2));
    QCOMPARE(server.crtc(12).rect, QRect(1920, 0, 1280, 1024));
    QCOMPARE(server.crtc(12).mode, quint64(3));
    QCOMPARE(modes.currentSize(), QSize(1280, 720));
    QCOMPARE(modes.outputGeometry(), QRect(0, 0, 1280, 720));

    // Back: the desktop grows before the monitor takes the larger mode.
    server.log.clear();
    QCOMPARE(modes.setMode(1920, 1080), DisplayModes::Result::Ok);
    QCOMPARE(server.log, (QStringList{"screen 3200x1080", "crtc 11 1920x1080"}));
    QCOMPARE(server.crtc(12).rect, QRect(1920, 0, 1280, 1024));

    // A mode the monitor does not have and that is larger than its largest is refused.
    server.log.clear();
    QCOMPARE(modes.setMode(2560, 1440), DisplayModes::Result::Failed);
    QVERIFY(server.log.isEmpty());
    // A smaller one it lacks is made for it.
    QCOMPARE(modes.setMode(1280, 768), DisplayModes::Result::Ok);
    QCOMPARE(server.log, (QStringList{"add 1280x768 to 21", "crtc 11 1280x768", "screen 3200x1024"}));
}

void TestRandr::startRuleOnTwoMonitors() {
    // 1920 + 1280 pixels of desktop: the program's own monitor is 1920 wide, so it is
    // switched to 1280 x 720, and put back at the end; the other monitor is never touched.
    auto owned = std::make_unique<TwoMonitors>(21);
    TwoMonitors& server = *owned;
    Platform::setDisplay(std::make_unique<RandrDisplayModes>(std::move(owned)));
    Settings::reset();
    Resolutie::PasResolutieAan();
    QCOMPARE(Settings::get().OrigineleBreedte, 1920);
    QVERIFY(Settings::get().ResolutieGewijzigd);
    QCOMPARE(server.crtc(11).rect, QRect(0, 0, 1280, 720));
    Resolutie::HerstelResolutie();
    QCOMPARE(server.crtc(11).rect, QRect(0, 0, 1920, 1080));
    QCOMPARE(server.layout.screen, QSize(3200, 1080));
    for (const QString& step : std::as_const(server.log))
        QVERIFY2(!step.startsWith("crtc 12"), qPrintable(step));
    Platform::reset();
}

void TestRandr::switchesAndRestoresOnARealServer() {
    if (TestXServer::xvfb().isEmpty()) QSKIP("Xvfb is not installed");
    TestXServer server;
    const QString error = server.start(QSize(1920, 1080));
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QProcess helper;
    helper.setProcessEnvironment(server.environment());
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--randr-helper")});
    const bool finished = helper.waitForFinished(30000);
    const QByteArray output = helper.readAll();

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

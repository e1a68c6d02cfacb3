#include "TestMain.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/SpriteView.h"

#include <QTest>

// The sprite field's window: it shows the field's image and black around it, and the
// mouse either passes through it to the control below (the home screen) or stays with
// it, in the field's own pixels (GotIt's glove).
class TestToolkitSpriteView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheImageAndBlackAroundIt();
    void mouse_data();
    void mouse();

private:
    void send(QTest::MouseAction action, QPoint at, Qt::MouseButton button = Qt::NoButton);

    QWidget* m_window = nullptr;
    VbPicture* m_below = nullptr;
    SpriteView* m_view = nullptr;
    QImage m_back;
    QStringList m_log;
};

void TestToolkitSpriteView::init() {
    m_log.clear();
    m_window = new QWidget;
    m_window->resize(400, 300);
    m_below = new VbPicture(m_window, "Picture_Main", QRect(0, 0, 400, 300));
    // A field that is wider than high, placed away from the window's corner.
    m_view = new SpriteView(m_below, "PictureDD_Field", QRect(50, 40, 230, 140));
    m_back = QImage(200, 120, QImage::Format_RGB32);
    m_back.fill(QColor(0, 128, 255));
    m_view->setImage(&m_back);

    connect(m_below, &VbPicture::mousePressed, this,
            [this](Qt::MouseButton b) { m_log << QString("below down %1").arg(int(b)); });
    connect(m_below, &VbPicture::mouseReleased, this,
            [this](Qt::MouseButton b, QPoint) { m_log << QString("below up %1").arg(int(b)); });
    connect(m_view, &SpriteView::mousePressed, this, [this](Qt::MouseButton b, QPoint p) {
        m_log << QString("field down %1 at %2,%3").arg(int(b)).arg(p.x()).arg(p.y());
    });
    connect(m_view, &SpriteView::mouseMoved, this, [this](QPoint p, Qt::MouseButtons b) {
        m_log << QString("field move %1,%2 buttons %3").arg(p.x()).arg(p.y()).arg(int(b));
    });
    connect(m_view, &SpriteView::mouseReleased, this, [this](Qt::MouseButton b, QPoint p) {
        m_log << QString("field up %1 at %2,%3").arg(int(b)).arg(p.x()).arg(p.y());
    });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    send(QTest::MouseMove, QPoint(390, 290));
    m_log.clear();
}

void TestToolkitSpriteView::cleanup() {
    delete m_window;
    m_window = nullptr;
}

void TestToolkitSpriteView::send(QTest::MouseAction action, QPoint at, Qt::MouseButton button) {
    QTest::mouseEvent(action, m_window->windowHandle(), button, {}, at);
}

void TestToolkitSpriteView::showsTheImageAndBlackAroundIt() {
    QImage shot = m_view->grab().toImage();
    QCOMPARE(shot.size(), QSize(230, 140));
    QCOMPARE(shot.pixelColor(0, 0), QColor(0, 128, 255));
    QCOMPARE(shot.pixelColor(199, 119), QColor(0, 128, 255));
    // Beyond the image, right and below: black, not what lies under the view.
    QCOMPARE(shot.pixelColor(200, 10), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(10, 120), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(229, 139), QColor(Qt::black));

    // A frame drew a sprite: the changed rectangle shows it.
    for (int y = 30; y < 50; ++y)
        for (int x = 60; x < 90; ++x)
            m_back.setPixel(x, y, qRgb(255, 255, 0));
    m_view->showChanged(QRegion(60, 30, 30, 20));
    shot = m_view->grab().toImage();
    QCOMPARE(shot.pixelColor(75, 40), QColor(255, 255, 0));
    QCOMPARE(shot.pixelColor(59, 40), QColor(0, 128, 255));

    // Without an image the whole field is black.
    m_view->setImage(nullptr);
    shot = m_view->grab().toImage();
    QCOMPARE(shot.pixelColor(75, 40), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
}

void TestToolkitSpriteView::mouse_data() {
    QTest::addColumn<bool>("reporting");
    QTest::addColumn<QStringList>("log");
    // The home screen: a click on its animation is a click on the screen below.
    QTest::addRow("passes through") << false << QStringList{"below down 1", "below up 1"};
    // GotIt: the field keeps the mouse, in its own pixels, moves without a button too.
    QTest::addRow("reports in its own pixels")
        << true
        << QStringList{"field move 50,60 buttons 0", "field down 1 at 50,60", "field move 60,65 buttons 1",
                       "field up 1 at 60,65"};
}

void TestToolkitSpriteView::mouse() {
    QFETCH(bool, reporting);
    QFETCH(QStringList, log);
    m_view->setMouseReporting(reporting);
    QCOMPARE(m_view->mouseReporting(), reporting);
    send(QTest::MouseMove, QPoint(100, 100));
    send(QTest::MousePress, QPoint(100, 100), Qt::LeftButton);
    send(QTest::MouseMove, QPoint(110, 105));
    send(QTest::MouseRelease, QPoint(110, 105), Qt::LeftButton);
    QCOMPARE(m_log, log);
}

OVANTA_TEST_MAIN(TestToolkitSpriteView)
#include "test_toolkit_spriteview.moc"

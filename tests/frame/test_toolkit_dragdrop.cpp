/*
 * Tests the program's own drag and drop, most cases twice: once with mouse events sent straight to
 * the widget under the mouse, and once through the window handle, where the window's routing must
 * find that widget itself. init builds a window with a label as the drag source and three image
 * targets whose enter, over, leave and drop callbacks append lines to m_log. Each test drives the
 * mouse through press, moveTo and release and compares that log, DragDrop::dragging() and
 * DragDrop::iconWidget() with what the moves should produce. cleanup calls DragDrop::cancelDrag()
 * before the window is deleted.
 */
#include "TestMain.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/DragDrop.h"

#include <QLabel>
#include <QTest>
#include <QWindow>

// The program's own drag and drop: a press on a source starts it, the drag icon
// follows the mouse, targets hear enter / over / leave, the release drops on the
// target under the mouse.
class TestToolkitDragDrop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dragOverTargetsAndDrop_data();
    void dragOverTargetsAndDrop();
    void releaseOutsideDropsNothing_data();
    void releaseOutsideDropsNothing();
    void disabledTargetGetsNothing_data();
    void disabledTargetGetsNothing();
    void onlyTheLeftButtonOfAnEnabledSourceDrags();
    void otherButtonsDuringADragChangeNothing_data();
    void otherButtonsDuringADragChangeNothing();

private:
    // The mouse, either as events for the widget under it (as QTest sends them to a
    // widget) or as events for the window (as the window system delivers them).
    void mouse(QTest::MouseAction action, QWidget* w, QPoint local = {});
    void press(QWidget* w, QPoint local = {}) { mouse(QTest::MousePress, w, local); }
    void moveTo(QWidget* w, QPoint local = {}) { mouse(QTest::MouseMove, w, local); }
    void release(QWidget* w, QPoint local = {}) { mouse(QTest::MouseRelease, w, local); }

    // Set from each test's data row before any mouse call; it picks which of mouse()'s two routes
    // every helper uses.
    bool m_throughWindow = false;
    QWidget* m_window = nullptr;
    VbLabel* m_source = nullptr;
    // Only indices 1 to 3 are filled, so each index matches the number in its slot's name; index 0
    // stays null.
    VbImage* m_slot[4] = {};
    // Filled by the target callbacks in the order they fire, and cleared by init so each test row
    // starts empty.
    QStringList m_log;
};

namespace {
QPoint centreOf(QWidget* w) {
    return w->rect().center();
}
// Where the drag icon is centred, in its window.
QPoint iconCentre(QWidget* icon) {
    // The icon's position is in its parent window's coordinates, so this centre can be compared
    // directly with points mapped to m_window.
    return icon->pos() + QPoint(icon->width() / 2, icon->height() / 2);
}
} // namespace

void TestToolkitDragDrop::init() {
    m_log.clear();
    m_window = new QWidget;
    m_window->setObjectName("Form_DragIt");
    m_window->resize(640, 400);
    m_source = new VbLabel(m_window, "Text_Lijst_Namen(1)", QRect(10, 10, 120, 30), "Olifant");
    QPixmap icon(24, 16);
    icon.fill(Qt::blue);
    DragDrop::makeSource(m_source, icon);
    // Slot i sits at x = 200 + 140·(i−1), y = 100, so slot 1 is at (200,100), slot 2 at (340,100)
    // and slot 3 at (480,100); the expected logs below rest on these places.
    for (int i = 1; i <= 3; ++i) {
        const QByteArray name = "Image_Slot(" + QByteArray::number(i) + ")";
        m_slot[i] = new VbImage(m_window, name.constData(), QRect(200 + 140 * (i - 1), 100, 120, 120));
        VbImage* slot = m_slot[i];
        DragDrop::makeTarget(slot, {[this, slot](QWidget* source, QPoint pos, DragDrop::State state) {
                                        // The table is indexed by the state, so its order must
                                        // follow the values of DragDrop::State.
                                        static const char* names[] = {"enter", "leave", "over"};
                                        // Positions are logged as the callback receives them; the
                                        // expected logs show them in the target's own coordinates.
                                        m_log << QString("%1 %2 %3 %4,%5")
                                                     .arg(slot->objectName(), names[state],
                                                          source->objectName())
                                                     .arg(pos.x())
                                                     .arg(pos.y());
                                    },
                                    [this, slot](QWidget* source, QPoint pos) {
                                        m_log << QString("drop %1 on %2 at %3,%4")
                                                     .arg(source->objectName(), slot->objectName())
                                                     .arg(pos.x())
                                                     .arg(pos.y());
                                    }});
    }
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestToolkitDragDrop::cleanup() {
    // Ends a drag that a test which stopped early may have left open, before the window holding
    // the icon and targets is deleted.
    DragDrop::cancelDrag();
    delete m_window;
    m_window = nullptr;
    // Delivers pending deferred deletes now, so nothing from this test is still waiting to be
    // deleted when the next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestToolkitDragDrop::mouse(QTest::MouseAction action, QWidget* w, QPoint local) {
    // QPoint(0,0) counts as null, so a caller asking for a widget's top-left corner gets its
    // centre instead.
    if (local.isNull()) local = centreOf(w);
    // A move carries no button, as a real mouse move does; a press or release always uses the left
    // button.
    const Qt::MouseButton button = action == QTest::MouseMove ? Qt::NoButton : Qt::LeftButton;
    if (m_throughWindow)
        QTest::mouseEvent(action, m_window->windowHandle(), button, {}, w->mapTo(m_window, local));
    else
        QTest::mouseEvent(action, w, button, {}, local);
}

void TestToolkitDragDrop::dragOverTargetsAndDrop_data() {
    QTest::addColumn<bool>("throughWindow");
    QTest::addRow("events to the widgets") << false;
    QTest::addRow("events through the window") << true;
}

void TestToolkitDragDrop::dragOverTargetsAndDrop() {
    QFETCH(bool, throughWindow);
    m_throughWindow = throughWindow;

    press(m_source);
    QCOMPARE(DragDrop::dragging(), m_source);
    QPointer<QWidget> icon = DragDrop::iconWidget();
    QVERIFY(icon);
    QVERIFY(icon->isVisible());
    QCOMPARE(icon->size(), QSize(24, 16));
    // The icon starts centred on the press point, which is the source's centre mapped into the
    // window.
    QCOMPARE(iconCentre(icon), m_source->mapTo(m_window, centreOf(m_source)));

    moveTo(m_slot[1], QPoint(10, 20));
    moveTo(m_slot[1], QPoint(30, 40));
    QCOMPARE(iconCentre(icon), m_slot[1]->mapTo(m_window, QPoint(30, 40)));
    // (600,380) lies on no slot, so slot 1 hears its leave there; in slot 1's coordinates that is
    // (600−200, 380−100) = (400,280), the point in the expected log.
    moveTo(m_window, QPoint(600, 380)); // empty ground
    QCOMPARE(iconCentre(icon), QPoint(600, 380));
    moveTo(m_slot[2], QPoint(5, 6));
    moveTo(m_slot[2], QPoint(50, 60));
    release(m_slot[2], QPoint(50, 60));

    QCOMPARE(m_log, (QStringList{"Image_Slot(1) enter Text_Lijst_Namen(1) 10,20",
                                 "Image_Slot(1) over Text_Lijst_Namen(1) 30,40",
                                 "Image_Slot(1) leave Text_Lijst_Namen(1) 400,280",
                                 "Image_Slot(2) enter Text_Lijst_Namen(1) 5,6",
                                 "Image_Slot(2) over Text_Lijst_Namen(1) 50,60",
                                 "drop Text_Lijst_Namen(1) on Image_Slot(2) at 50,60"}));
    QVERIFY(!DragDrop::dragging());
    QVERIFY(!DragDrop::iconWidget());
    QVERIFY(!icon || !icon->isVisible());
    // The icon's QPointer becomes null only after the deferred delete is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!icon);

    // After the drop the mouse is free again: moving over a target tells it nothing.
    m_log.clear();
    // Checks that no target callback still fires once the drop has ended the drag.
    moveTo(m_slot[1]);
    QVERIFY(m_log.isEmpty());
}

void TestToolkitDragDrop::releaseOutsideDropsNothing_data() {
    dragOverTargetsAndDrop_data();
}

void TestToolkitDragDrop::releaseOutsideDropsNothing() {
    QFETCH(bool, throughWindow);
    m_throughWindow = throughWindow;
    press(m_source);
    // The slot's centre is rect().center(), which for 120×120 is (59,59). Its leave at window
    // point (150,300) is (150−480, 300−100) = (−330,200) in slot 3's coordinates.
    moveTo(m_slot[3]);
    moveTo(m_window, QPoint(150, 300));
    release(m_window, QPoint(150, 300));
    QCOMPARE(m_log, (QStringList{"Image_Slot(3) enter Text_Lijst_Namen(1) 59,59",
                                 "Image_Slot(3) leave Text_Lijst_Namen(1) -330,200"}));
    QVERIFY(!DragDrop::dragging());
    QVERIFY(!DragDrop::iconWidget());

    // Released on the source itself: nothing either.
    m_log.clear();
    // Pressing the source again starts a second drag; released on the source, which is no target,
    // it logs nothing.
    press(m_source);
    moveTo(m_source, QPoint(3, 3));
    release(m_source, QPoint(3, 3));
    QVERIFY(m_log.isEmpty());
    QVERIFY(!DragDrop::dragging());
}

void TestToolkitDragDrop::disabledTargetGetsNothing_data() {
    dragOverTargetsAndDrop_data();
}

void TestToolkitDragDrop::disabledTargetGetsNothing() {
    QFETCH(bool, throughWindow);
    m_throughWindow = throughWindow;
    // A target disabled before the drag reaches it hears neither enter nor drop.
    m_slot[2]->setEnabled(false);
    press(m_source);
    moveTo(m_slot[2]);
    moveTo(m_slot[2], QPoint(20, 20));
    release(m_slot[2], QPoint(20, 20));
    QVERIFY(m_log.isEmpty());
    QVERIFY(!DragDrop::dragging());

    // Disabled while the mouse is over it: it hears its leave and no drop.
    m_slot[2]->setEnabled(true);
    press(m_source);
    moveTo(m_slot[2]);
    // Disabled after its enter: the next move reports leave at that move's point (20,20), and the
    // release drops on nothing.
    m_slot[2]->setEnabled(false);
    moveTo(m_slot[2], QPoint(20, 20));
    release(m_slot[2], QPoint(20, 20));
    QCOMPARE(m_log, (QStringList{"Image_Slot(2) enter Text_Lijst_Namen(1) 59,59",
                                 "Image_Slot(2) leave Text_Lijst_Namen(1) 20,20"}));
}

void TestToolkitDragDrop::onlyTheLeftButtonOfAnEnabledSourceDrags() {
    // A right press on an enabled source starts no drag; its release is sent so no button stays
    // down for the next step.
    QTest::mousePress(m_source, Qt::RightButton);
    QVERIFY(!DragDrop::dragging());
    QTest::mouseRelease(m_source, Qt::RightButton);
    m_source->setEnabled(false);
    QTest::mousePress(m_source, Qt::LeftButton);
    QVERIFY(!DragDrop::dragging());
    QVERIFY(!DragDrop::iconWidget());
    QTest::mouseRelease(m_source, Qt::LeftButton);
}

void TestToolkitDragDrop::otherButtonsDuringADragChangeNothing_data() {
    dragOverTargetsAndDrop_data();
}

// A right click while the left button drags a name: it neither drops the name nor
// reaches the picture below (whose right press would open a window); the left
// release then drops as usual.
void TestToolkitDragDrop::otherButtonsDuringADragChangeNothing() {
    QFETCH(bool, throughWindow);
    m_throughWindow = throughWindow;
    QStringList pressed;
    connect(m_slot[2], &VbImage::mousePressed, this,
            [&](Qt::MouseButton b) { pressed << QString::number(b); });
    connect(m_slot[2], &VbImage::mouseReleased, this,
            [&](Qt::MouseButton b, QPoint) { pressed << QString::number(b); });

    press(m_source);
    moveTo(m_slot[2], QPoint(40, 40));
    // Builds the other-button events by hand, because mouse() always presses and releases the left
    // button; it takes the same route that mouse() would.
    const auto other = [&](QTest::MouseAction action, Qt::MouseButton button) {
        const QPoint local(40, 40);
        if (m_throughWindow)
            QTest::mouseEvent(action, m_window->windowHandle(), button, Qt::KeyboardModifiers(),
                              m_slot[2]->mapTo(m_window, local));
        else
            QTest::mouseEvent(action, m_slot[2], button, Qt::KeyboardModifiers(), local);
    };
    other(QTest::MousePress, Qt::RightButton);
    other(QTest::MouseRelease, Qt::RightButton);
    other(QTest::MousePress, Qt::MiddleButton);
    other(QTest::MouseRelease, Qt::MiddleButton);
    // The drag is still on after both button pairs, and neither a drop nor the image's press and
    // release signals were seen.
    QCOMPARE(DragDrop::dragging(), m_source);
    QVERIFY(DragDrop::iconWidget());
    QVERIFY(m_log.filter("drop").isEmpty());
    QVERIFY(pressed.isEmpty());

    release(m_slot[2], QPoint(40, 40));
    // The left release drops at the last move's point (40,40) in slot 2's coordinates.
    QCOMPARE(m_log.last(), QString("drop Text_Lijst_Namen(1) on Image_Slot(2) at 40,40"));
    QVERIFY(!DragDrop::dragging());
}

OVANTA_TEST_MAIN(TestToolkitDragDrop)
#include "test_toolkit_dragdrop.moc"

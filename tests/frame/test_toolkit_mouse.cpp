#include "TestMain.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/DragDrop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// The mouse of the board controls: a move, press or release goes to the control under
// the pointer and to nothing that holds it (DragIt clears every hint on a move over
// the bare board, so a move over a name must not count as one), and shapes and lines
// let it through to what lies below.
class TestToolkitMouse : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eventsReachOnlyTheControlUnderThePointer_data();
    void eventsReachOnlyTheControlUnderThePointer();
    void releaseReportsItsButtonBeforeTheClick();
    void lockedTextIsADragSource();
    void lockedTextCannotBeSelectedOrCopied();
    void lockedTextLaysOutItsLines();

private:
    void send(QTest::MouseAction action, QPoint at, Qt::MouseButton button = Qt::NoButton);
    template <typename Control> void record(Control* c);

    QWidget* m_window = nullptr;
    VbPicture* m_board = nullptr;
    VbLockedText* m_name = nullptr;
    QStringList m_log;
};

template <typename Control> void TestToolkitMouse::record(Control* c) {
    const QString name = c->objectName();
    connect(c, &Control::mousePressed, this,
            [this, name](Qt::MouseButton b) { m_log << QString("%1 down %2").arg(name).arg(int(b)); });
    connect(c, &Control::mouseMoved, this, [this, name](QPoint p, Qt::MouseButtons) {
        m_log << QString("%1 move %2,%3").arg(name).arg(p.x()).arg(p.y());
    });
    connect(c, &Control::mouseReleased, this,
            [this, name](Qt::MouseButton b, QPoint) { m_log << QString("%1 up %2").arg(name).arg(int(b)); });
}

void TestToolkitMouse::init() {
    m_log.clear();
    m_window = new QWidget;
    m_window->resize(700, 400);
    // DragIt's board with a picture, its caption, a name of the column, a text box, a
    // memo, the mark behind the picture and a line across the board.
    m_board = new VbPicture(m_window, "Picture_Main_Holder", QRect(0, 0, 700, 400));
    auto* shape = new VbShape(m_board, "Shape_Markeer", QRect(260, 80, 176, 209), 0x78D10C);
    auto* image = new VbImage(m_board, "Image_Afbeeldingen(1)", QRect(270, 88, 160, 160));
    auto* label = new VbLabel(m_board, "Label_Formule", QRect(500, 20, 150, 30), "Music");
    m_name = new VbLockedText(m_board, "Text_Lijst_Naam_Afbeelding(1)", QRect(20, 20, 200, 28), "Olifant");
    auto* box = new VbTextBox(m_board, "Text_Wachtwoord", QRect(20, 300, 200, 24));
    auto* memo = new VbMemo(m_board, "Text_Info", QRect(480, 200, 200, 120));
    auto* line = new VbLine(m_board, "Line1", 600, 20, 600, 120, 1);
    line->setBorderWidth(10);
    record(m_board);
    record(image);
    record(label);
    record(m_name);
    record(box);
    record(memo);
    (void)shape;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Start every case from a place with nothing on it.
    send(QTest::MouseMove, QPoint(690, 390));
    m_log.clear();
}

void TestToolkitMouse::cleanup() {
    DragDrop::cancelDrag();
    delete m_window;
    m_window = nullptr;
}

void TestToolkitMouse::send(QTest::MouseAction action, QPoint at, Qt::MouseButton button) {
    // Through the window, as the window system delivers it: the toolkit finds the
    // control under the pointer itself.
    QTest::mouseEvent(action, m_window->windowHandle(), button, {}, at);
}

void TestToolkitMouse::eventsReachOnlyTheControlUnderThePointer_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QStringList>("log");
    QTest::addRow("the picture") << QPoint(300, 100)
                                 << QStringList{"Image_Afbeeldingen(1) move 30,12",
                                                "Image_Afbeeldingen(1) down 1", "Image_Afbeeldingen(1) up 1"};
    QTest::addRow("a name of the column")
        << QPoint(30, 30)
        << QStringList{"Text_Lijst_Naam_Afbeelding(1) move 10,10", "Text_Lijst_Naam_Afbeelding(1) down 1",
                       "Text_Lijst_Naam_Afbeelding(1) up 1"};
    QTest::addRow("a label") << QPoint(510, 25)
                             << QStringList{"Label_Formule move 10,5", "Label_Formule down 1",
                                            "Label_Formule up 1"};
    QTest::addRow("a text box") << QPoint(30, 310)
                                << QStringList{"Text_Wachtwoord move 10,10", "Text_Wachtwoord down 1",
                                               "Text_Wachtwoord up 1"};
    QTest::addRow("a memo, through its inner viewport")
        << QPoint(500, 220) << QStringList{"Text_Info move 20,20", "Text_Info down 1", "Text_Info up 1"};
    QTest::addRow("the bare board") << QPoint(100, 200)
                                    << QStringList{"Picture_Main_Holder move 100,200",
                                                   "Picture_Main_Holder down 1", "Picture_Main_Holder up 1"};
    // The mark behind the picture and the line take no mouse: the board gets it.
    QTest::addRow("the mark's edge, beside the picture")
        << QPoint(264, 260)
        << QStringList{"Picture_Main_Holder move 264,260", "Picture_Main_Holder down 1",
                       "Picture_Main_Holder up 1"};
    QTest::addRow("the line") << QPoint(600, 60)
                              << QStringList{"Picture_Main_Holder move 600,60", "Picture_Main_Holder down 1",
                                             "Picture_Main_Holder up 1"};
}

void TestToolkitMouse::eventsReachOnlyTheControlUnderThePointer() {
    QFETCH(QPoint, at);
    QFETCH(QStringList, log);
    send(QTest::MouseMove, at);
    send(QTest::MousePress, at, Qt::LeftButton);
    send(QTest::MouseRelease, at, Qt::LeftButton);
    QCOMPARE(m_log, log);
}

void TestToolkitMouse::releaseReportsItsButtonBeforeTheClick() {
    auto* image = m_window->findChild<VbImage*>("Image_Afbeeldingen(1)");
    QStringList order;
    connect(image, &VbImage::mouseReleased, this,
            [&](Qt::MouseButton b, QPoint) { order << QString("up %1").arg(int(b)); });
    connect(image, &VbImage::clicked, this, [&] { order << "click"; });
    send(QTest::MousePress, QPoint(300, 100), Qt::RightButton);
    send(QTest::MouseRelease, QPoint(300, 100), Qt::RightButton);
    send(QTest::MousePress, QPoint(300, 100), Qt::LeftButton);
    send(QTest::MouseRelease, QPoint(300, 100), Qt::LeftButton);
    // A right click is a MouseUp without a Click; the left one is both, in that order.
    QCOMPARE(order, (QStringList{"up 2", "up 1", "click"}));
    // The button held goes along with a move: the control that took the press keeps
    // the mouse.
    m_log.clear();
    send(QTest::MousePress, QPoint(300, 100), Qt::LeftButton);
    QTest::mouseMove(m_window->windowHandle(), QPoint(100, 200));
    QVERIFY(!m_log.filter("Image_Afbeeldingen(1) move").isEmpty());
    QVERIFY(m_log.filter("Picture_Main_Holder").isEmpty());
    send(QTest::MouseRelease, QPoint(100, 200), Qt::LeftButton);
}

// DragIt's names are dragged onto the pictures: the locked box itself takes the press
// (a plain text edit's inner viewport would keep it from the drag layer).
void TestToolkitMouse::lockedTextIsADragSource() {
    QStringList drops;
    auto* image = m_window->findChild<VbImage*>("Image_Afbeeldingen(1)");
    DragDrop::makeSource(m_name, QPixmap());
    DragDrop::makeTarget(
        image, {{}, [&](QWidget* source, QPoint) { drops << static_cast<VbLockedText*>(source)->Text(); }});
    send(QTest::MousePress, QPoint(30, 30), Qt::LeftButton);
    QCOMPARE(DragDrop::dragging(), m_name);
    send(QTest::MouseMove, QPoint(300, 100));
    send(QTest::MouseRelease, QPoint(300, 100), Qt::LeftButton);
    QCOMPARE(drops, QStringList{"Olifant"});
    QVERIFY(!DragDrop::dragging());
}

void TestToolkitMouse::lockedTextCannotBeSelectedOrCopied() {
    QGuiApplication::clipboard()->setText("klembord");
    // A double click and a drag across the text select nothing; the box never takes the
    // keyboard, so select-all and copy reach nothing.
    QTest::mouseDClick(m_name, Qt::LeftButton, {}, QPoint(10, 10));
    send(QTest::MousePress, QPoint(22, 30), Qt::LeftButton);
    send(QTest::MouseMove, QPoint(200, 30));
    send(QTest::MouseRelease, QPoint(200, 30), Qt::LeftButton);
    QVERIFY(!m_name->hasFocus());
    QCOMPARE(m_name->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("klembord"));
    QCOMPARE(m_name->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(m_name->Text(), QString("Olifant"));
}

void TestToolkitMouse::lockedTextLaysOutItsLines() {
    // DragIt's caption box: centred, several lines, on its back colour.
    auto* text = new VbLockedText(m_board, "Text_Grootheid", QRect(100, 100, 157, 61));
    Vb::setBackColor(text, 0x78D10C);
    Vb::setForeColor(text, 0x000000);
    text->setText("Weerstand\r\nin ohm");
    QCOMPARE(text->Text(), QString("Weerstand\nin ohm"));
    text->show();
    const QImage img = text->grab().toImage();
    QCOMPARE(img.pixelColor(0, 0), QColor(0x0C, 0xD1, 0x78));
    // Ink on the first and the second line, none below them; centred: the left and
    // right margins of the first line are about equal.
    const auto inkRows = [&](int y0, int y1) {
        int left = img.width(), right = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 60) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        return QPair<int, int>(left, right);
    };
    const int lineHeight = QFontMetrics(text->font()).lineSpacing();
    const auto first = inkRows(1, 1 + lineHeight);
    const auto second = inkRows(1 + lineHeight, 1 + 2 * lineHeight);
    QVERIFY(first.second > 0);
    QVERIFY(second.second > 0);
    QVERIFY(inkRows(1 + 2 * lineHeight + 2, img.height()).second < 0);
    QVERIFY2(qAbs(first.first - (img.width() - 1 - first.second)) <= 3,
             qPrintable(QString("%1 %2").arg(first.first).arg(first.second)));
}

OVANTA_TEST_MAIN(TestToolkitMouse)
#include "test_toolkit_mouse.moc"

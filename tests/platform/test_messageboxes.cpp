// The real message boxes, with texts that come from outside the program.
#include "TestMain.h"
#include "platform/real/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void textIsShownAsItStands_data();
    void textIsShownAsItStands();
};

void TestMessageBoxes::textIsShownAsItStands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // A pasted pupil's name opens the duplicate message: were it read as markup, it
    // could load any picture on the disk into the box.
    QTest::addRow("name like a tag") << "<img src=\"/etc/logo.png\">Anna staat al in klas 1A"
                                     << "<img src=\"/etc/logo.png\">Anna staat al in klas 1A";
    QTest::addRow("markup") << "<b>Bram</b> & <i>Cas</i>"
                            << "<b>Bram</b> & <i>Cas</i>";
    QTest::addRow("line ends") << "Regel 1\r\nRegel 2\rRegel 3"
                               << "Regel 1\nRegel 2\nRegel 3";
}

void TestMessageBoxes::textIsShownAsItStands() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QtMessageBoxes boxes;
    Qt::TextFormat format = Qt::RichText;
    QString got;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        format = box->textFormat();
        got = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    boxes.show({QStringLiteral("Ovt"), text, MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok});
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(got, shown);
}

OVANTA_TEST_MAIN(TestMessageBoxes)
#include "test_messageboxes.moc"

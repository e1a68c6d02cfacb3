/*
 * Checks that Text1252 decodes Windows-1252 bytes into text, including the 0x80 to 0x9F range
 * where the code page differs from Latin-1, and keeps an undefined byte as the code point of the
 * same number. Encoding undoes decoding across every defined byte, and a character outside the
 * code page is written as a question mark.
 */
#include "TestMain.h"
#include "platform/Text1252.h"

#include <QTest>

class TestText1252 : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void roundTripsTheWholeCodePage();
    void unknownCharactersBecomeQuestionMarks();
};

void TestText1252::decodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addRow("ascii") << QByteArray("Kracht,Massa") << QStringLiteral("Kracht,Massa");
    QTest::addRow("e diaeresis") << QByteArray("Ingredi\xebnten") << QStringLiteral("Ingrediënten");
    QTest::addRow("a diaeresis") << QByteArray("aufr\xe4umen") << QStringLiteral("aufräumen");
    // 0x80 is the euro sign, and 0x93 and 0x94 are the curly double quotes.
    QTest::addRow("euro and quotes") << QByteArray("\x80 \x93x\x94") << QStringLiteral("€ “x”");
    QTest::addRow("undefined byte kept") << QByteArray("\x81") << QString(QChar(0x81));
}

void TestText1252::decodes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Text1252::decode(bytes), text);
}

void TestText1252::roundTripsTheWholeCodePage() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) all.append(char(b));
    QCOMPARE(Text1252::encode(Text1252::decode(all)), all);
}

void TestText1252::unknownCharactersBecomeQuestionMarks() {
    // Omega has no byte in the code page and becomes '?', while the space and ë (0xEB) keep their
    // bytes.
    QCOMPARE(Text1252::encode(QStringLiteral("Ω ë")), QByteArray("? \xeb"));
}

OVANTA_TEST_MAIN(TestText1252)
#include "test_text1252.moc"

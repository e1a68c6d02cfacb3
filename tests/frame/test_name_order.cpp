// The order of the program's sorted lists: as a Dutch reader looks names up.
#include "TestMain.h"
#include "frame/text/NameOrder.h"

#include <QTest>
#include <algorithm>

class TestNameOrder : public QObject {
    Q_OBJECT
private slots:
    void sorted_data();
    void sorted();
    void foldedKey_data();
    void foldedKey();
};

void TestNameOrder::sorted_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    // The order of the code points puts every accented capital after "Z".
    QTest::addRow("accents among the plain letters")
        << QStringList{"Zoë", "Pieter", "Ömer", "Nina"} << QStringList{"Nina", "Ömer", "Pieter", "Zoë"};
    QTest::addRow("accent only decides between equals")
        << QStringList{"Éva", "Eva", "Evert", "Emma"} << QStringList{"Emma", "Eva", "Éva", "Evert"};
    // Word by word: "de" is a shorter word than "Dekker".
    QTest::addRow("a prefix of lower case") << QStringList{"Dekker", "de Vries", "De Jong", "Dijkstra"}
                                            << QStringList{"De Jong", "de Vries", "Dekker", "Dijkstra"};
    QTest::addRow("case aside") << QStringList{"bram", "Anna", "Chris", "anna"}
                                << QStringList{"Anna", "anna", "bram", "Chris"};
    QTest::addRow("classes") << QStringList{"2b", "Alle klassen", "1A", "10C", "1a", "2A"}
                             << QStringList{"10C", "1A", "1a", "2A", "2b", "Alle klassen"};
    QTest::addRow("same text twice") << QStringList{"jan", "Jan", "Jan"} << QStringList{"Jan", "Jan", "jan"};
}

void TestNameOrder::sorted() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    std::sort(names.begin(), names.end(), &NameOrder::less);
    QCOMPARE(names, expected);
    // One order: every pair compares the same way round, and a text equals only itself.
    for (const QString& a : expected)
        for (const QString& b : expected) {
            QCOMPARE(NameOrder::compare(a, b) < 0, NameOrder::compare(b, a) > 0);
            QCOMPARE(NameOrder::compare(a, b) == 0, a == b);
        }
}

void TestNameOrder::foldedKey_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addRow("diaeresis") << "Zoë"
                               << "zoe";
    QTest::addRow("capital with accent") << "Ömer"
                                         << "omer";
    QTest::addRow("several marks") << "Çağrı Şen"
                                   << "cagrı sen";
    QTest::addRow("Dutch ij ligature") << QString::fromUtf8("\u0132sselmeer") << "ijsselmeer";
    QTest::addRow("blanks kept") << "de Vries"
                                 << "de vries";
}

void TestNameOrder::foldedKey() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(NameOrder::foldedKey(text), key);
}

OVANTA_TEST_MAIN(TestNameOrder)
#include "test_name_order.moc"

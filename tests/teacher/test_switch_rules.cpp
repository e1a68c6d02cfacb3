// The read rules, colours and column orders of the sixteen access switches, without a window.
#include "Schema.h"
#include "TestMain.h"
#include "teacher/Schakelaars.h"

#include <QSet>
#include <QTest>

using Schakelaars::Regel;

// Checks the Schakelaars rules as plain functions, with no form. leesWaarde turns a stored column
// value and the box's previous tick into a new tick under rule A or rule B. kleur turns a tick
// value into an optional colour. The alle, inSchrijfVolgorde and inLeesVolgorde tables are
// compared with Schema's column list and with fixed orders. Each _data slot feeds the test slot of
// the same name, which fetches the columns by name, so the names and types in both must match.
class TestSwitchRules : public QObject {
    Q_OBJECT
private slots:
    void readRule_data();
    void readRule();
    void colour_data();
    void colour();
    void tableCoversEveryColumnOnce();
    void ordersFollowTheColumnLists();
};

// Covers every mix of rule, stored value (-1 true, 0 false, null) and previous tick 0 or 1. The
// rules differ only on null: rule A reads it as unticked, while rule B keeps the previous tick, so
// "B Null from 1" expects 1 where "A Null from 1" expects 0.
void TestSwitchRules::readRule_data() {
    QTest::addColumn<Regel>("regel");
    QTest::addColumn<QVariant>("kolom");
    QTest::addColumn<int>("voor");
    QTest::addColumn<int>("na");
    // leeg is a default QVariant, which is null.
    const QVariant waar = qint64(-1), onwaar = qint64(0), leeg;
    for (int voor : {0, 1}) {
        QTest::addRow("A True from %d", voor) << Regel::A << waar << voor << 1;
        QTest::addRow("A False from %d", voor) << Regel::A << onwaar << voor << 0;
        QTest::addRow("A Null from %d", voor) << Regel::A << leeg << voor << 0;
        QTest::addRow("B True from %d", voor) << Regel::B << waar << voor << 1;
        QTest::addRow("B False from %d", voor) << Regel::B << onwaar << voor << 0;
        QTest::addRow("B Null from %d", voor) << Regel::B << leeg << voor << voor;
    }
    // A yes/no column stores any non-zero value as true.
    QTest::addRow("B stored 1") << Regel::B << QVariant(qint64(1)) << 0 << 1;
}

void TestSwitchRules::readRule() {
    QFETCH(Regel, regel);
    QFETCH(QVariant, kolom);
    QFETCH(int, voor);
    QFETCH(int, na);
    QCOMPARE(Schakelaars::leesWaarde(regel, kolom, voor), na);
}

// Ticked and unticked map to two fixed colours, compared as raw numbers. Value 2, the grey state,
// gives no colour at all.
void TestSwitchRules::colour_data() {
    QTest::addColumn<int>("waarde");
    QTest::addColumn<bool>("heeftKleur");
    QTest::addColumn<quint32>("kleur");
    QTest::addRow("ticked is green") << 1 << true << quint32(0x0000FF00);
    QTest::addRow("unticked is light red") << 0 << true << quint32(0x008080FF);
    QTest::addRow("grey changes nothing") << 2 << false << quint32(0);
}

void TestSwitchRules::colour() {
    QFETCH(int, waarde);
    QFETCH(bool, heeftKleur);
    QFETCH(quint32, kleur);
    const auto k = Schakelaars::kleur(waarde);
    QCOMPARE(k.has_value(), heeftKleur);
    // The value is only read when present, because dereferencing an empty optional is undefined.
    if (heeftKleur) QCOMPARE(*k, kleur);
}

// Every entry must name a column that Schema lists, and its rule must match the four named
// columns.
void TestSwitchRules::tableCoversEveryColumnOnce() {
    // The columns the database tool makes.
    const QStringList columns = Schema::dataSwitches();
    QSet<QString> seenColumns, seenBoxes;
    int toggles = 0;
    for (const auto& s : Schakelaars::alle()) {
        QVERIFY2(columns.contains(s.column), qPrintable(s.column));
        seenColumns << s.column;
        seenBoxes << s.box;
        // Counts the entries marked inFrame1; 14 of them must be.
        toggles += s.inFrame1 ? 1 : 0;
        // Rule A for the program and the three games, B for the rest.
        const bool ruleA = s.column == "Speelbaar" || s.column == "DragIt Speelbaar" ||
                           s.column == "AimIt Speelbaar" || s.column == "GotIt Speelbaar";
        QCOMPARE(s.regel, ruleA ? Regel::A : Regel::B);
    }
    // The sets count distinct columns and boxes, and each must come to 16.
    QCOMPARE(seenColumns.size(), 16);
    QCOMPARE(seenBoxes.size(), 16);
    QCOMPARE(toggles, 14);
}

// The write order follows the stored columns and the read order walks the boxes. The two are
// checked separately because they differ: for example, Biologie is written before Metaal, but
// Check_Metaal is read before Check_Biologie.
void TestSwitchRules::ordersFollowTheColumnLists() {
    QStringList written;
    for (const auto& s : Schakelaars::inSchrijfVolgorde())
        written << s.column;
    QCOMPARE(written,
             (QStringList{"Speelbaar", "DragIt Speelbaar", "AimIt Speelbaar", "GotIt Speelbaar",
                          "Nask Speelbaar", "Elektro Speelbaar", "Engels Speelbaar", "Duits Speelbaar",
                          "Doc Speelbaar", "Pneumatiek Speelbaar", "Biologie Speelbaar", "Metaal Speelbaar",
                          "Voeding_en_Gezondheid Speelbaar", "Technologie Speelbaar",
                          "Eerst slepen, dan gamen", "Zoek Arduino"}));
    QStringList read;
    for (const auto& s : Schakelaars::inLeesVolgorde())
        read << s.box;
    QCOMPARE(read, (QStringList{"Check_Speelbaar", "Check_DragIt_Speelbaar", "Check_AimIt_Speelbaar",
                                "Check_GotIt_Speelbaar", "Check_Nask", "Check_Elektro", "Check_Engels",
                                "Check_Duits", "Check_Pneumatiek", "Check_Metaal", "Check_Biologie",
                                "Check_Voeding_en_Gezondheid", "Check_Technologie", "Check_Docenten",
                                "Check_Eerst_Slepen_Dan_Gamen", "Check_Zoek_Arduino"}));
}

OVANTA_TEST_MAIN(TestSwitchRules)
#include "test_switch_rules.moc"

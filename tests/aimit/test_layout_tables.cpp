// The designed layouts as tables: every container comes before what it holds, names are
// unique, and the places that the game's geometry relies on agree with it.
#include "TestMain.h"
#include "aimit/AimGeometry.h"
#include "aimit/AimItLayout.h"

#include <QSet>
#include <QTest>

using AimLayout::Control;
using AimLayout::Kind;

// QFETCH needs the column type registered as a metatype, so that a pointer to a table can be
// passed as test data.
Q_DECLARE_METATYPE(const QList<Control>*)

class TestLayoutTables : public QObject {
    Q_OBJECT
private slots:
    void containersFirst_data();
    void containersFirst();
    void nameColumn();
    void linesStartAtThePivots();
    void panelFitsItsWindow();
    void subjectButtons();
};

void TestLayoutTables::containersFirst_data() {
    QTest::addColumn<const QList<Control>*>("table");
    QTest::addColumn<QString>("root");
    // The root is the parent name carried by the table's top-level controls. The game's controls
    // hang under Picture_Main_Holder, which is not a row of its own.
    QTest::addRow("game") << &AimLayout::aimIt() << "Picture_Main_Holder";
    QTest::addRow("panel") << &AimLayout::settingsPanel() << "";
}

void TestLayoutTables::containersFirst() {
    QFETCH(const QList<Control>*, table);
    QFETCH(QString, root);
    // Putting the root into the set first lets the top-level rows pass the parent check.
    QSet<QString> seen{root};
    for (const Control& c : *table) {
        const QString name = AimLayout::objectName(c);
        // A parent counts only once an earlier row has named it, so walking the table in order
        // proves that every container comes before what it holds.
        QVERIFY2(seen.contains(QString::fromLatin1(c.parent)), qPrintable(name));
        QVERIFY2(!seen.contains(name), qPrintable(name + " twice"));
        seen << name;
        // find must return this very row, not a copy or an earlier row with the same name.
        QCOMPARE(AimLayout::find(*table, name), &c);
    }
    // The name column stops at 15, so an index past it is not found.
    QCOMPARE(AimLayout::find(*table, "Text_Lijst_Namen(16)"), nullptr);
}

void TestLayoutTables::nameColumn() {
    const QList<Control>& t = AimLayout::aimIt();
    for (int i = 1; i <= 15; ++i) {
        const Control* box = AimLayout::find(t, QStringLiteral("Text_Lijst_Namen(%1)").arg(i));
        QVERIFY(box);
        // Box i starts at 16+40(i−1). Box 15 starts at 576 and its last row is 603, so its
        // excluded bottom edge is 604, the same upper edge the hit tests use.
        QCOMPARE(box->place, QRect(429, 16 + 40 * (i - 1), 300, 28));
        QVERIFY(box->flags & AimLayout::Hidden);
        if (i > 1) {
            const Control* above = AimLayout::find(t, QStringLiteral("Text_Lijst_Namen(%1)").arg(i - 1));
            // A 40-pixel step minus the 28-pixel height leaves a 12-pixel gap between boxes, and
            // the geometry counts that gap as a miss.
            QCOMPARE(box->place.top() - (above->place.top() + above->place.height()), 12);
        }
    }
    QCOMPARE(AimLayout::find(t, "Text_Lijst_Namen(15)")->place.bottom() + 1, 604);
}

void TestLayoutTables::linesStartAtThePivots() {
    const QList<Control>& t = AimLayout::aimIt();
    for (Aim::Side side : {Aim::Side::Links, Aim::Side::Rechts}) {
        const Control* line = AimLayout::find(t, QStringLiteral("Line_%1").arg(Aim::sideWord(side)));
        QVERIFY(line);
        QCOMPARE(line->kind, Kind::Line);
        const Aim::Pivot p = Aim::pivot(side);
        // The line's first point must be the pivot, with its x truncated to int, so the drawn line
        // and the computed aim start at the same place.
        QCOMPARE(line->line.p1(), QPoint(int(p.x), p.y));
        // The line's end touches the near edge of the column.
        const int edge = side == Aim::Side::Links ? Aim::kBoxLeft : Aim::kBoxLeft + Aim::kBoxWidth - 1;
        // On the right side the edge is kBoxLeft + kBoxWidth − 1, because a QRect's last pixel
        // column lies one before left plus width.
        QCOMPARE(line->line.p2().x(), edge);
    }
}

void TestLayoutTables::panelFitsItsWindow() {
    const QRect window(0, 0, AimLayout::kPanelWidthPx, AimLayout::kPanelHeightPx);
    const Control* holder = AimLayout::find(AimLayout::settingsPanel(), "Picture_Holder");
    QVERIFY(holder);
    QVERIFY(window.contains(holder->place));
    for (const Control& c : AimLayout::settingsPanel())
        if (QString::fromLatin1(c.parent) == "Picture_Holder")
            QVERIFY2(QRect(QPoint(), holder->place.size()).contains(c.place), c.name);
}

void TestLayoutTables::subjectButtons() {
    QStringList captions;
    // The subject buttons are indexed 2 to 7 and their captions come out in index order, so index
    // 4 is Engels and index 3 is Elektro, the values the screen tests press.
    for (int vak = 2; vak <= 7; ++vak) {
        const Control* b =
            AimLayout::find(AimLayout::settingsPanel(), QStringLiteral("Option_Grootheden(%1)").arg(vak));
        QVERIFY(b);
        QCOMPARE(b->kind, Kind::Option);
        // parent is a C string, and QCOMPARE compares two C strings by their content, not by
        // address.
        QCOMPARE(b->parent, "Frame1");
        QCOMPARE(b->place.size(), QSize(114, 28));
        captions << QString::fromLatin1(b->caption);
    }
    QCOMPARE(captions, (QStringList{"Natuurkunde", "Elektro", "Engels", "Duits", "Pneumatiek", "Metaal"}));
}

OVANTA_TEST_MAIN(TestLayoutTables)
#include "test_layout_tables.moc"

// The designs of DragIt's two windows: every control in its holder, at its place,
// with its caption, colours, font and first state.
#include "DragItScreens.h"
#include "TestMain.h"

#include "dragit/DragItLayout.h"
#include "frame/toolkit/Look.h"

#include <QTest>
#include <memory>

using DragItLayout::Design;

class TestDragItLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void layoutOfTheBoard_data();
    void layoutOfTheBoard();
    void layoutOfThePanel_data();
    void layoutOfThePanel();
    void subjectOptions();

private:
    // One pair of windows, as designed, for every row: nothing here changes them.
    std::unique_ptr<DragItScreens> m_screens;
};

void TestDragItLayout::initTestCase() {
    m_screens = std::make_unique<DragItScreens>();
}

void TestDragItLayout::cleanupTestCase() {
    m_screens.reset();
}

namespace {
void addDesignRows(const QList<Design>& designs) {
    QTest::addColumn<QString>("name");
    for (const Design& d : designs)
        QTest::addRow("%s", qPrintable(d.name)) << d.name;
}

// The built control against its design: place (in its holder), captions, colours,
// font, shown or not.
void checkDesign(QWidget* window, const QList<Design>& designs, const QString& name) {
    const Design* d = DragItLayout::find(designs, name);
    QVERIFY(d);
    auto* c = window->findChild<QWidget*>(name);
    QVERIFY2(c, qPrintable(name));
    if (name != QLatin1String("Picture_Show")) // placed beside the play area at activation
        QCOMPARE(c->geometry(), d->pixels());
    if (d->container.isEmpty())
        QVERIFY(c->parentWidget() == window ||
                c->parentWidget() == window->findChild<QWidget*>("Picture_Main_Holder"));
    else
        QCOMPARE(c->parentWidget()->objectName(), d->container);
    if (d->back != DragItLayout::kNone && d->kind != DragItLayout::Kind::Shape)
        QCOMPARE(Vb::backColor(c), Look::toVb(Look::color(d->back)));
    if (d->fore != DragItLayout::kNone && d->kind != DragItLayout::Kind::Shape)
        QCOMPARE(Vb::foreColor(c), Look::toVb(Look::color(d->fore)));
    if (!d->font.isEmpty()) {
        QCOMPARE(c->font().family(), Look::family(d->font));
        QCOMPARE(c->font().bold(), d->bold);
        QCOMPARE(c->font().italic(), d->italic);
    }
    QCOMPARE(c->isVisibleTo(c->parentWidget()), d->visible);
    QCOMPARE(c->isEnabledTo(c->parentWidget()), d->enabled);
    if (auto* label = qobject_cast<VbLabel*>(c)) QCOMPARE(label->Caption(), d->caption);
    if (auto* button = qobject_cast<QAbstractButton*>(c)) QCOMPARE(button->text(), d->caption);
    if (auto* text = qobject_cast<VbLockedText*>(c)) QCOMPARE(text->Text(), d->caption);
}
} // namespace

void TestDragItLayout::layoutOfTheBoard_data() {
    addDesignRows(DragItLayout::board());
}

void TestDragItLayout::layoutOfTheBoard() {
    QFETCH(QString, name);
    checkDesign(m_screens->w(), DragItLayout::board(), name);
}

void TestDragItLayout::layoutOfThePanel_data() {
    addDesignRows(DragItLayout::panel());
}

void TestDragItLayout::layoutOfThePanel() {
    QFETCH(QString, name);
    checkDesign(m_screens->panel(), DragItLayout::panel(), name);
}

void TestDragItLayout::subjectOptions() {
    Form_Settings_DragIt* p = m_screens->panel();
    const QStringList captions = {
        "Leesplankje", "Natuurkunde", "Elektro", "Engels",   "Duits",
        "Pneumatiek",  "Metaal",      "Foto's",  "Biologie", "Voeding && Gezondheid",
        "Technologie"};
    const QList<QPoint> places = {{120, 360},   {120, 690},   {120, 1020}, {2115, 360},
                                  {2115, 690},  {120, 1350},  {120, 1650}, {2070, 1980},
                                  {2100, 1020}, {2100, 1350}, {120, 1980}};
    for (int i = 1; i <= 11; ++i) {
        VbOption* o = p->Option_Grootheden(i);
        QCOMPARE(o->text(), captions[i - 1]);
        QCOMPARE(o->geometry(), Look::twips(places[i - 1].x(), places[i - 1].y(), 1770, 330));
        QCOMPARE(o->parentWidget()->objectName(), QStringLiteral("Frame1"));
        QVERIFY(o->isGraphical());
    }
    QVERIFY(p->Option_Grootheden(1)->Value());
    QVERIFY(!p->Option_Grootheden(8)->isEnabled());
    QCOMPARE(p->Width(), 4545);
    QCOMPARE(p->Height(), 10800);
    // The board's two options are plain ones, the first selected.
    QVERIFY(!m_screens->w()->Option_Uitspraak_herkenning(1)->isGraphical());
    QVERIFY(m_screens->w()->Option_Uitspraak_herkenning(1)->Value());
}

OVANTA_TEST_MAIN(TestDragItLayout)
#include "test_dragit_layout.moc"

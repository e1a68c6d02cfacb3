/*
 * Compares controls built by the program with rows written from a screen's design. checkDesignRow
 * finds each control by objectName under the window, then checks its parent's name, its place
 * (converted by designPixels), caption, colours, font, visibility and enabled state. It skips
 * every field left at its "not checked" value. addDesignRows gives a data-driven test one data row
 * per design row, holding only that row's index, so the test looks the row up again in the same
 * list, such as gamePanelSoundRows(). showStageOn sizes the full-screen window before layouts are
 * compared.
 */
#include "DesignRows.h"

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/Shapes.h"
#include "frame/toolkit/Stage.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QTest>
#include <cmath>

namespace {
// Rounds to the nearest pixel: 7 twips are 0.47 and give 0, 8 twips are 0.53 and give 1.
int pixels(int twips) {
    return int(std::lround(twips / 15.0));
}

// The text a control shows, whatever kind of control it is.
bool captionOf(const QWidget* c, QString& out) {
    if (auto* label = qobject_cast<const VbLabel*>(c)) {
        out = label->Caption();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(c)) {
        out = button->text();
    } else if (auto* text = qobject_cast<const VbLockedText*>(c)) {
        out = text->Text();
    } else if (auto* memo = qobject_cast<const VbMemo*>(c)) {
        out = memo->Text();
    } else if (auto* frame = qobject_cast<const QGroupBox*>(c)) {
        out = frame->title();
    } else {
        // Any other kind of control has no caption here, so the caller fails with "shows no
        // caption".
        return false;
    }
    return true;
}

// Sends the design value through Look::color and back with toVb, so it is compared in the same
// form a control's colour comes back in.
quint32 shown(qint64 vb) {
    return Look::toVb(Look::color(quint32(vb)));
}

} // namespace

void checkDesignRow(const QWidget* window, const DesignRow& row, DesignRow::Unit unit) {
    const QString name = QString::fromLatin1(row.name);
    const QWidget* c = window->findChild<QWidget*>(name);
    // QVERIFY2 leaves the test function on failure, so a missing control is never dereferenced
    // below.
    QVERIFY2(c, qPrintable(name + " is missing"));
    QVERIFY2(c->parentWidget(), qPrintable(name));
    QCOMPARE(c->parentWidget()->objectName(), QString::fromLatin1(row.holder));
    // A null rect skips the place check.
    if (!row.place.isNull()) QCOMPARE(c->geometry(), designPixels(row.place, unit));
    // A nullptr caption is not checked, but an empty one (Frame7) is, and must match the control's
    // empty text.
    if (row.caption) {
        QString caption;
        QVERIFY2(captionOf(c, caption), qPrintable(name + " shows no caption"));
        QCOMPARE(caption, QString::fromUtf8(row.caption));
    }
    auto* shape = qobject_cast<const VbShape*>(c);
    // A shape has a fill and a border colour instead of back and fore colours, so those are read
    // for it.
    if (row.back >= 0) QCOMPARE(shape ? shown(shape->fillColor()) : Vb::backColor(c), shown(row.back));
    if (row.fore >= 0) QCOMPARE(shape ? shown(shape->borderColor()) : Vb::foreColor(c), shown(row.fore));
    if (row.font) {
        QCOMPARE(c->font().family(), Look::family(QString::fromLatin1(row.font)));
        // Points at 96 dots per inch.
        QCOMPARE(c->font().pixelSize(), int(std::lround(row.points * 96.0 / 72.0)));
        QCOMPARE(c->font().bold(), row.bold);
        QCOMPARE(c->font().italic(), row.italic);
    }
    // Visibility and enabled state are judged relative to the parent, so these checks hold even
    // while the window itself is hidden.
    if (row.visible >= 0) QCOMPARE(c->isVisibleTo(c->parentWidget()), row.visible == 1);
    if (row.enabled >= 0) QCOMPARE(c->isEnabledTo(c->parentWidget()), row.enabled == 1);
}

QRect designPixels(const QRect& place, DesignRow::Unit unit) {
    if (unit == DesignRow::Unit::Pixels) return place;
    return QRect(pixels(place.x()), pixels(place.y()), pixels(place.width()), pixels(place.height()));
}

void addDesignRows(const QList<DesignRow>& rows) {
    QTest::addColumn<int>("row");
    // Each data row is named after its control and holds only the index into `rows`.
    for (int i = 0; i < rows.size(); ++i)
        QTest::addRow("%s", rows[i].name) << i;
}

QList<DesignRow> gamePanelSoundRows() {
    constexpr const char* narrow = "Arial Narrow";
    // Values are 0x00BBGGRR, so this is blue FF, green FF and red C0.
    constexpr qint64 cyan = 0xFFFFC0;
    return {
        {.name = "Shape3",
         .holder = "Picture_Holder",
         .place = {120, 3720, 4215, 2655},
         .back = cyan,
         .fore = cyan},
        {.name = "Frame2",
         .holder = "Picture_Holder",
         .place = {240, 3720, 3975, 2535},
         .caption = "Sound",
         .back = cyan,
         .font = narrow,
         .points = 12,
         .bold = true},
        {.name = "Frame7", .holder = "Frame2", .place = {120, 240, 2175, 2175}, .caption = "", .back = cyan},
        {.name = "CMD_Snd_OnOff",
         .holder = "Frame7",
         .place = {120, 360, 1215, 300},
         .caption = "Muziek",
         .font = narrow,
         .points = 9.75},
        {.name = "Label_Geluid_AanUit",
         .holder = "Frame7",
         .place = {1320, 360, 735, 315},
         .caption = "AAN",
         .back = 0xC0FFC0,
         .font = narrow,
         .points = 9.75,
         .bold = true},
        {.name = "Stemmen",
         .holder = "Frame7",
         .place = {120, 840, 1935, 360},
         .font = narrow,
         .points = 9.75,
         .bold = true},
        {.name = "Combo_Midi",
         .holder = "Frame7",
         .place = {120, 1560, 1935, 360},
         .font = narrow,
         .points = 9.75,
         .bold = true},
        {.name = "Frame9",
         .holder = "Frame2",
         .place = {2400, 240, 1455, 2175},
         .caption = "Volume",
         .back = cyan,
         .font = narrow,
         .points = 9.75,
         .bold = true},
        {.name = "Label1",
         .holder = "Frame9",
         .place = {120, 300, 615, 255},
         .caption = "Master",
         .back = cyan,
         .font = narrow,
         .points = 9.75,
         .bold = true},
        {.name = "Label_Midi",
         .holder = "Frame9",
         .place = {720, 300, 615, 255},
         .caption = "Muziek",
         .back = cyan,
         .font = narrow,
         .points = 9.75,
         .bold = true},
        {.name = "VScroll_Wav", .holder = "Frame9", .place = {240, 600, 375, 1455}},
        {.name = "VScroll_Volume_Midi", .holder = "Frame9", .place = {840, 600, 375, 1455}},
    };
}

// Each QVERIFY or QCOMPARE returns on the first mismatch, so later fields are not reported.
void checkDesignBar(const VbScrollBar* bar, const DesignBar& design) {
    QVERIFY(bar);
    QCOMPARE(bar->minimum(), design.min);
    QCOMPARE(bar->maximum(), design.max);
    QCOMPARE(bar->singleStep(), design.small);
    QCOMPARE(bar->pageStep(), design.large);
    QCOMPARE(bar->Value(), design.value);
}

void showStageOn(QSize screen) {
    Stage& stage = Stage::instance();
    stage.show();
    // Leaves any maximized or full-screen state first, so the geometry set next is the one kept.
    stage.setWindowState(Qt::WindowNoState);
    stage.setGeometry(QRect(QPoint(0, 0), screen));
}

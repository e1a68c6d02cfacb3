#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QtGlobal>

class QWidget;
class VbScrollBar;

// A control as a screen's design gives it, written out in a test from the design
// itself, never from the tables the screen is built from: the test compares the built
// control with it. Places are in the design's own unit; fonts are design names.
struct DesignRow {
    enum class Unit { Pixels, Twips }; // 15 twips to the pixel

    const char* name = nullptr;
    const char* holder = nullptr; // objectName of the control's parent
    QRect place = {};             // left, top, width, height; a null rect is not checked
    const char* caption = nullptr;
    qint64 back = -1; // 0x00BBGGRR or a system colour; -1: not checked
    qint64 fore = -1;
    const char* font = nullptr; // design family; nullptr: not checked
    double points = 0;
    bool bold = false;
    bool italic = false;
    int visible = -1; // 1 shown, 0 hidden, -1 not checked
    int enabled = -1;
};

// Compares the control named by the row, found under `window`, with the row.
void checkDesignRow(const QWidget* window, const DesignRow& row, DesignRow::Unit unit);

// A design place in pixels: twips are divided by 15 and rounded to the nearest pixel.
QRect designPixels(const QRect& place, DesignRow::Unit unit);

// One data row per design row, named after the control: the rows' index in "row".
void addDesignRows(const QList<DesignRow>& rows);

// The sound frame that every game's settings panel has (twips, inside Picture_Holder):
// music switch, voice and music lists, the two volume bars.
QList<DesignRow> gamePanelSoundRows();

// The program's full-screen window on a screen of this size, as the layouts are seen.
void showStageOn(QSize screen);

// A scroll bar's range, small and large change and value.
struct DesignBar {
    int min, max, small, large, value;
};
void checkDesignBar(const VbScrollBar* bar, const DesignBar& design);

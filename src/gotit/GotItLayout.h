#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

// The designed places, captions, colours and fonts of GotIt's two windows, as tables:
// the side column of the game window (pixels inside its holder) and the settings panel
// (twips inside its holders, as designed). The windows build their controls from them.
namespace GotItLayout {

enum class Kind { Label, Text, Picture, Image, Button, Frame, Shape, Option, Combo, HScroll, VScroll };

constexpr quint32 kNone = 0xFFFFFFFF; // no colour of its own
constexpr quint32 kButtonFace = 0x8000000F;

struct Control {
    const char* name;
    Kind kind;
    const char* parent; // "" for the window's own holder
    QRect place;        // pixels (side column) or twips (settings panel)
    const char* caption;
    quint32 back = kNone;
    quint32 fore = kNone;
    double points = 12; // "Arial Narrow"
    bool bold = true;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool border = false;
    bool visible = true;
    // Scroll bars: range, steps and design value.
    int min = 0, max = 0, smallChange = 0, largeChange = 0, value = 0;
};

// The game window: the play field, the side column and the parts frame.
constexpr QRect kPlayField(4, 4, 1150, 714);
constexpr QRect kSideColumn(1152, 2, 124, 714);
constexpr int kTimeBarFull = 112;

// The side column's controls, in pixels inside "Picture_CMD_Holder" (or the holder
// named as parent); stacked in this order, the first on top.
const QList<Control>& sideColumn();

// The parts frame: 21 pairs of a word label and a score label, seven columns of three,
// numbered down the columns.
constexpr QSize kPartsFrame(1150, 96);
QRect partWordLabel(int i);  // i = 1..21, pixels inside the frame
QRect partScoreLabel(int i); // i = 1..21

// The settings panel "Form_Settings_GotIt": 4545 x 10770 twips, everything in twips.
constexpr int kPanelWidthTwips = 4545;
constexpr int kPanelHeightTwips = 10770;
const QList<Control>& settingsPanel();

// The subject buttons Option_Grootheden(1..11) in Frame1, by index; their captions
// are GotIt's subject texts of the catalogue.
struct SubjectButton {
    int index;
    QPoint place; // twips; each 1770 x 330
};
const QList<SubjectButton>& subjectButtons();
constexpr QSize kSubjectButtonTwips(1770, 330);

} // namespace GotItLayout

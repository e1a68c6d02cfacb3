#pragma once

#include <QLine>
#include <QList>
#include <QRect>
#include <QString>

// The designed layout of AimIt's window and of its settings panel, as data: every
// control with its container, place (pixels, relative to the container), look and
// caption. The windows are built from these tables, in their order, which is also the
// order from back to front within a container.
namespace AimLayout {

enum class Kind {
    Rectangle, // filled shapes
    Oval,
    Circle,
    Line,
    Picture, // picture box
    Image,   // image box, stretching its picture
    Label,
    TextBox, // one-line text box
    Memo,    // multi-line text box
    Frame,
    VScroll,
    Button,  // plain command button
    Graphic, // graphical command button: its back colour and picture show
    Option,  // subject button: a graphical option button that stays pressed
    Combo,   // drop-down list without typing
};

// Design flags of a control.
enum Flag : unsigned {
    None = 0,
    Border = 1,
    Hidden = 2,   // not visible when created
    Disabled = 4, // not enabled when created
    Centred = 8,  // text centred
    Right = 16,   // text right-aligned
};

struct Font {
    const char* family = nullptr; // null: the control's default
    double points = 0;
    bool bold = false;
    bool italic = false;
};

// A scroll bar's range, steps and value when created.
struct Bar {
    int min = 0;
    int max = 0;
    int small = 1;
    int large = 1;
    int value = 0;
};

// 0x00BBGGRR; kNoColour leaves the control's own.
constexpr quint32 kNoColour = 0xFFFFFFFF;
constexpr quint32 kButtonFace = 0x8000000F;

struct Control {
    const char* name;
    const char* parent; // objectName of the container; "Picture_Main_Holder" for the play area
    Kind kind;
    QRect place = {}; // for a line: unused
    QLine line = {};  // a line's two ends
    quint32 back = kNoColour;
    quint32 fore = kNoColour;
    const char* caption = "";
    Font font = {};
    unsigned flags = None;
    int index = -1; // an element of a control array (name without the index); -1 for none
    Bar bar = {};
};

// Colours of the two sides and of the play area.
constexpr quint32 kRood = 0x000000FF;
constexpr quint32 kDonkerBlauw = 0x00800000;
constexpr quint32 kSpeelveld = 0x00E5CCBC;
constexpr quint32 kNaamVak = 0x0080FFFF;
constexpr quint32 kGeel = 0x0000FFFF;

// Form_AimIt: the 1280 x 720 play area and everything on it.
const QList<Control>& aimIt();
// Form_Settings_AimIt: 302 x 720; its controls lie in Picture_Holder.
const QList<Control>& settingsPanel();
constexpr int kPanelWidthPx = 302;
constexpr int kPanelHeightPx = 720;
constexpr quint32 kPanelBack = 0x00EAD2AE;

// The design's control name with its index: "Text_Lijst_Namen(3)".
QString objectName(const Control& c);

} // namespace AimLayout

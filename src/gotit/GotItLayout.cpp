/*
 * Holds the design tables of GotIt's side column and settings panel as function-local statics,
 * plus the arithmetic that places the parts frame's word and score label pairs. Each table
 * function builds its list once, on the first call, and returns a reference to that same list for
 * the rest of the run. Callers can keep the reference, but it is const, so they cannot edit the
 * rows. In both tables a control that serves as a parent is listed before the controls that name
 * it. The colour constants below are only shorthand for the rows' back and fore values.
 */
#include "gotit/GotItLayout.h"

namespace GotItLayout {
namespace {
// Alignment shorthands. kRight serves the caption labels whose text ends in a space, such as "Goed
// ", each sitting just left of its value label.
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// These colours use the same 0x00BBGGRR layout as GotItRules. kYellow, kGreen, kRed and kBlack
// carry the same values as the constants of those names there, so a score colour from the rules
// matches the side column's design colours.
constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kLightYellow = 0x00C0FFFF;
constexpr quint32 kGreen = 0x0000FF00;
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kLightCyan = 0x00FFFFC0;
constexpr quint32 kPink = 0x00FFC0FF;
constexpr quint32 kLightBlue = 0x00FFC0C0;
constexpr quint32 kLightGreen = 0x00C0FFC0;
constexpr quint32 kLightOrange = 0x00C0E0FF;
constexpr quint32 kGrey = 0x00E0E0E0;
constexpr quint32 kBlack = 0x00000000;
} // namespace

// Pixel rows stacked top to bottom within the 124 x 714 column. The full-width rows start at x 2
// and are 116 wide, so they end at 118, and the stack ends with Menu at y 664..705. Caption and
// value pairs split that width as 73 + 43 (Goed, Fout, Snelheid, Verhoging, FPS) or 41 + 75 for
// Tijd. Label_Aftellen starts hidden with caption "5", the countdown's first value.
// Picture_Opschieten is kTimeBarFull wide, the same 112 as GotItRules' time bar.
const QList<Control>& sideColumn() {
    // clang-format off
    static const QList<Control> controls = {
        {.name = "Picture1", .kind = Kind::Picture, .parent = "", .place = {2, 0, 116, 81}, .caption = "",
         .back = kYellow},
        {.name = "Text_Grootheid", .kind = Kind::Text, .parent = "Picture1", .place = {0, 6, 116, 65},
         .caption = "Vermogen", .back = kYellow, .align = kCentre},
        {.name = "Label_Weergave", .kind = Kind::Label, .parent = "", .place = {2, 83, 116, 25},
         .caption = "Weergave", .back = kLightYellow, .points = 8.25, .bold = false, .align = kCentre,
         .border = true},
        {.name = "Picture_Holder_Bots_Grootheid", .kind = Kind::Picture, .parent = "", .place = {2, 112, 116, 124},
         .caption = "", .back = kYellow},
        // The countdown lies over the picture (stored first, so on top).
        {.name = "Label_Aftellen", .kind = Kind::Label, .parent = "Picture_Holder_Bots_Grootheid",
         .place = {4, 12, 104, 92}, .caption = "5", .back = kYellow, .fore = kBlack, .points = 57.75,
         .align = kCentre, .border = true, .visible = false},
        {.name = "Image_Bots_Grootheid", .kind = Kind::Image, .parent = "Picture_Holder_Bots_Grootheid",
         .place = {4, 14, 104, 80}, .caption = ""},
        {.name = "Label_Omschrijving", .kind = Kind::Label, .parent = "", .place = {2, 236, 115, 25},
         .caption = "Grootheden", .back = kYellow, .align = kCentre, .border = true},
        {.name = "Label_Formule", .kind = Kind::Label, .parent = "", .place = {2, 260, 115, 25},
         .caption = "Alles", .back = kYellow, .align = kCentre, .border = true},
        {.name = "Label_Naam", .kind = Kind::Label, .parent = "", .place = {2, 292, 116, 25}, .caption = "",
         .back = kButtonFace, .align = kCentre, .border = true},
        {.name = "Label1", .kind = Kind::Label, .parent = "", .place = {2, 318, 73, 25}, .caption = "Goed ",
         .back = kGreen, .align = kRight, .border = true},
        {.name = "Label_Goed", .kind = Kind::Label, .parent = "", .place = {75, 318, 43, 25}, .caption = "0",
         .back = kGreen, .align = kCentre, .border = true},
        {.name = "Label2", .kind = Kind::Label, .parent = "", .place = {2, 342, 73, 25}, .caption = "Fout ",
         .back = kRed, .align = kRight, .border = true},
        {.name = "Label_Fout", .kind = Kind::Label, .parent = "", .place = {75, 342, 43, 25}, .caption = "0",
         .back = kRed, .align = kCentre, .border = true},
        {.name = "Label3", .kind = Kind::Label, .parent = "", .place = {2, 366, 73, 25}, .caption = "Snelheid ",
         .back = kLightCyan, .align = kRight, .border = true},
        {.name = "Label_Snelheid", .kind = Kind::Label, .parent = "", .place = {75, 366, 43, 25}, .caption = "0",
         .back = kLightCyan, .align = kCentre, .border = true},
        {.name = "LabelVerhoging", .kind = Kind::Label, .parent = "", .place = {2, 391, 73, 25},
         .caption = "Verhoging ", .back = kPink, .align = kRight, .border = true},
        {.name = "LabelVergrootSnelheidBij", .kind = Kind::Label, .parent = "", .place = {75, 391, 43, 25},
         .caption = "-", .back = kPink, .align = kCentre, .border = true},
        {.name = "Label_MaxTijd", .kind = Kind::Label, .parent = "", .place = {2, 422, 116, 25},
         .caption = "Tijd over", .back = kButtonFace, .align = kCentre, .border = true},
        {.name = "Picture_Opschieten", .kind = Kind::Picture, .parent = "", .place = {4, 452, kTimeBarFull, 21},
         .caption = ""},
        {.name = "Label4", .kind = Kind::Label, .parent = "", .place = {2, 478, 41, 25}, .caption = "Tijd ",
         .back = kPink, .align = kRight, .border = true},
        {.name = "Label_GameTijd", .kind = Kind::Label, .parent = "", .place = {42, 478, 75, 25}, .caption = "",
         .back = kPink, .align = kRight, .border = true},
        {.name = "Label5", .kind = Kind::Label, .parent = "", .place = {2, 508, 73, 25}, .caption = "FPS",
         .back = kLightBlue, .align = kCentre, .border = true},
        {.name = "Label_FrameRate", .kind = Kind::Label, .parent = "", .place = {75, 508, 43, 25}, .caption = "",
         .back = kLightBlue, .align = kCentre, .border = true},
        {.name = "CMD_Start_Game", .kind = Kind::Button, .parent = "", .place = {2, 538, 116, 41},
         .caption = "Start Game", .back = kButtonFace, .italic = true},
        {.name = "CMD_Help", .kind = Kind::Button, .parent = "", .place = {2, 580, 116, 41}, .caption = "Help",
         .back = kLightGreen, .italic = true},
        {.name = "CMD_Settings", .kind = Kind::Button, .parent = "", .place = {2, 622, 116, 41},
         .caption = "Instellingen", .back = kLightOrange},
        {.name = "CMD_Hoofdmenu", .kind = Kind::Button, .parent = "", .place = {2, 664, 116, 41}, .caption = "Menu",
         .back = kLightBlue, .italic = true},
    };
    // clang-format on
    return controls;
}

namespace {
// A column's pitch of 164 is the word width 120 plus the score width 38 plus a 6-pixel gap. A
// row's pitch of 28 is the label height 26 plus 2.
constexpr int kPartColumn = 164;
constexpr int kPartRow = 28;
constexpr int kWordWidth = 120;
constexpr int kScoreWidth = 38;
constexpr int kPartHeight = 26;
// Numbers run down the columns. i = 1, 2 and 3 fill column 0, and i = 4 starts column 1 at (170,
// 6). i = 21 falls in column 6, row 2, at (990, 62). Only 1..21 land inside the 1150 x 96 frame.
// For i = 0, C++ truncation gives column 0 and row -1, so y = -22.
QPoint partCorner(int i) {
    const int c = (i - 1) / 3, r = (i - 1) % 3;
    return QPoint(6 + c * kPartColumn, 6 + r * kPartRow);
}
} // namespace

// The word label sits at the corner itself; for i = 21 it spans x 990..1110.
QRect partWordLabel(int i) {
    return QRect(partCorner(i), QSize(kWordWidth, kPartHeight));
}

// The score label is shifted right by the word width, so for i = 21 it spans x 1110..1148, 2
// pixels inside the frame's 1150.
QRect partScoreLabel(int i) {
    return QRect(partCorner(i) + QPoint(kWordWidth, 0), QSize(kScoreWidth, kPartHeight));
}

// Everything here is in twips. Picture_Holder ends at 4530 x 10725, inside the 4545 x 10770 panel.
// Each of the four sections is a Frame whose Shape follows the frame's children. The Shape starts
// at the frame's y and 120 twips to its left, and reaches 120 past its right and bottom. For
// example, Frame1 covers 240..4215 by 120..3495, and Shape1 covers 120..4335 by 120..3615. The
// speed and size captions repeat their scroll bars' design values (1 and 74). The speed bar's
// range 1..50 equals kMinSpeed..kMaxSpeed. Names are distinct only within one table: Label1 and
// CMD_Help also occur in the side column.
const QList<Control>& settingsPanel() {
    // clang-format off
    static const QList<Control> controls = {
        {.name = "Picture_Holder", .kind = Kind::Picture, .parent = "", .place = {30, 45, 4500, 10680},
         .caption = "", .back = 0x00EAD2AE},

        {.name = "Frame1", .kind = Kind::Frame, .parent = "Picture_Holder", .place = {240, 120, 3975, 3375},
         .caption = "Vakgebied", .back = kLightYellow},
        {.name = "Label_Sel_Hoofdstuk", .kind = Kind::Label, .parent = "Frame1", .place = {150, 2400, 3735, 375},
         .caption = "Selecteer een hoofdstuk.", .back = 0x0080FFFF, .align = kCentre, .border = true,
         .visible = false},
        {.name = "Combo_Hoofdstuk", .kind = Kind::Combo, .parent = "Frame1", .place = {120, 2880, 3735, 360},
         .caption = "", .points = 9.75, .visible = false},
        {.name = "Shape1", .kind = Kind::Shape, .parent = "Picture_Holder", .place = {120, 120, 4215, 3495},
         .caption = "", .back = kLightYellow, .fore = kLightYellow},

        {.name = "Frame2", .kind = Kind::Frame, .parent = "Picture_Holder", .place = {240, 3720, 3975, 2535},
         .caption = "Sound", .back = kLightCyan},
        {.name = "Frame7", .kind = Kind::Frame, .parent = "Frame2", .place = {120, 240, 2175, 2175}, .caption = "",
         .back = kLightCyan},
        {.name = "CMD_Snd_OnOff", .kind = Kind::Button, .parent = "Frame7", .place = {120, 360, 1215, 300},
         .caption = "Muziek", .points = 9.75, .bold = false},
        {.name = "Label_Geluid_AanUit", .kind = Kind::Label, .parent = "Frame7", .place = {1320, 360, 735, 315},
         .caption = "AAN", .back = kLightGreen, .points = 9.75, .align = kCentre, .border = true},
        {.name = "Stemmen", .kind = Kind::Combo, .parent = "Frame7", .place = {120, 840, 1935, 360}, .caption = "",
         .points = 9.75},
        {.name = "Combo_Midi", .kind = Kind::Combo, .parent = "Frame7", .place = {120, 1560, 1935, 360},
         .caption = "", .points = 9.75},
        {.name = "Frame9", .kind = Kind::Frame, .parent = "Frame2", .place = {2400, 240, 1455, 2175},
         .caption = "Volume", .back = kLightCyan, .points = 9.75},
        {.name = "Label1", .kind = Kind::Label, .parent = "Frame9", .place = {120, 300, 615, 255},
         .caption = "Master", .back = kLightCyan, .points = 9.75, .align = kCentre},
        {.name = "VScroll_Wav", .kind = Kind::VScroll, .parent = "Frame9", .place = {240, 600, 375, 1455},
         .caption = "", .min = 0, .max = 63, .smallChange = 1, .largeChange = 1, .value = 15},
        {.name = "Label_Midi", .kind = Kind::Label, .parent = "Frame9", .place = {720, 300, 615, 255},
         .caption = "Muziek", .back = kLightCyan, .points = 9.75, .align = kCentre},
        {.name = "VScroll_Volume_Midi", .kind = Kind::VScroll, .parent = "Frame9", .place = {840, 600, 375, 1455},
         .caption = "", .min = 0, .max = 50, .smallChange = 1, .largeChange = 10, .value = 10},
        {.name = "Shape3", .kind = Kind::Shape, .parent = "Picture_Holder", .place = {120, 3720, 4215, 2655},
         .caption = "", .back = kLightCyan, .fore = kLightCyan},

        {.name = "Frame4", .kind = Kind::Frame, .parent = "Picture_Holder", .place = {240, 6480, 3975, 2415},
         .caption = "Moeilijkheidsgraad", .back = kGrey},
        {.name = "Frame_Snelheid", .kind = Kind::Frame, .parent = "Frame4", .place = {120, 360, 1935, 855},
         .caption = "Snelheid = 1 ", .back = kGrey, .points = 9.75},
        {.name = "HScroll_Snelheid", .kind = Kind::HScroll, .parent = "Frame_Snelheid",
         .place = {120, 360, 1575, 375}, .caption = "", .min = 1, .max = 50, .smallChange = 1, .largeChange = 4,
         .value = 1},
        {.name = "Frame_Grootte", .kind = Kind::Frame, .parent = "Frame4", .place = {120, 1380, 1935, 855},
         .caption = "Grootte = 74 ", .back = kGrey, .points = 9.75},
        {.name = "Hschroll_Grootte", .kind = Kind::HScroll, .parent = "Frame_Grootte",
         .place = {120, 360, 1575, 375}, .caption = "", .min = 10, .max = 150, .smallChange = 2,
         .largeChange = 10, .value = 74},
        {.name = "Frame8", .kind = Kind::Frame, .parent = "Frame4", .place = {2160, 360, 1695, 1935},
         .caption = "Grootte ", .back = kGrey, .points = 9.75},
        {.name = "Picture_Holder_Sprite", .kind = Kind::Picture, .parent = "Frame8", .place = {60, 240, 1560, 1560},
         .caption = "", .back = kBlack},
        {.name = "Image_Voorbeeld", .kind = Kind::Image, .parent = "Picture_Holder_Sprite",
         .place = {0, 0, 1500, 1500}, .caption = ""},
        {.name = "Shape2", .kind = Kind::Shape, .parent = "Picture_Holder", .place = {120, 6480, 4215, 2535},
         .caption = "", .back = kGrey, .fore = kLightBlue},

        {.name = "Frame5", .kind = Kind::Frame, .parent = "Picture_Holder", .place = {240, 9120, 3975, 1335},
         .caption = "", .back = kButtonFace},
        {.name = "CMD_Toon_Lijst_Onderdelen", .kind = Kind::Button, .parent = "Frame5",
         .place = {240, 225, 3465, 435}, .caption = "Toon Onderdelen"},
        {.name = "CMD_Help", .kind = Kind::Button, .parent = "Frame5", .place = {210, 720, 1740, 495},
         .caption = "Help", .back = kLightGreen, .bold = false},
        {.name = "CMD_OK", .kind = Kind::Button, .parent = "Frame5", .place = {1950, 720, 1740, 495}, .caption = "OK",
         .back = kLightBlue, .bold = false},
        {.name = "Shape4", .kind = Kind::Shape, .parent = "Picture_Holder", .place = {120, 9120, 4215, 1455},
         .caption = "", .back = kButtonFace, .fore = kLightBlue},
    };
    // clang-format on
    return controls;
}

// The buttons sit in two columns, at x 150 and 2040 twips, with rows 330 apart from y 360 to 2010.
// Because each button is 330 high, they meet edge to edge. The last row ends at 2340, above
// Label_Sel_Hoofdstuk at 2400. At 1770 wide, the right column ends at 3810, inside Frame1's 3975.
const QList<SubjectButton>& subjectButtons() {
    // The list is ordered by index, not by place. Top to bottom, the left column holds 1, 2, 3, 6,
    // 7 and 11. The right column holds 4, 5, 9, 10 and 8, with no button at y 1680.
    static const QList<SubjectButton> buttons = {
        {1, {150, 360}},   {2, {150, 690}},    {3, {150, 1020}},  {4, {2040, 360}},
        {5, {2040, 690}},  {6, {150, 1350}},   {7, {150, 1680}},  {8, {2040, 2010}},
        {9, {2040, 1020}}, {10, {2040, 1350}}, {11, {150, 2010}},
    };
    return buttons;
}

} // namespace GotItLayout

/*
 * Describes the AimIt play window and its settings panel as two tables of Control entries, each
 * built once on first request and kept for the program's life. AimItControls consumes the entries
 * in order, so order carries meaning: shapes listed first are painted behind later controls, and
 * every container comes before the entries naming it as parent. Entries that share a name and
 * carry an index form an array, and objectName turns each into its own key. The name column and
 * aim bars take their numbers from Aim's geometry, so table and arithmetic stay in step.
 */
#include "aimit/AimItLayout.h"

#include "aimit/AimGeometry.h"

namespace AimLayout {
namespace {

// The play area's top controls hang from this name, yet no entry in the play table carries it. The
// table therefore only builds when the play window's root is registered under exactly this name.
constexpr const char* kHolder = "Picture_Main_Holder";
// The Arial Narrow face used by most entries, at the points the designs give, bold unless the
// caller passes false.
constexpr Font narrow(double points, bool bold = true, bool italic = false) {
    return Font{"Arial Narrow", points, bold, italic};
}
// White, the fill of the holders behind the shot and item pictures.
constexpr quint32 kWit = 0x00FFFFFF;
// The aim bars: the value is the angle in degrees, 180 straight across.
constexpr Bar kAimBar{Aim::kMinAngle, Aim::kMaxAngle, 1, 5, Aim::kStartAngle};
// Black, used for text, for the midline Line1 and for the right-hand column's frame.
constexpr quint32 kZwart = 0x00000000;

// Lays out the play window in layers: decoration shapes, the bows with their aim lines and player
// labels, picture holders, the two aim frames, fifteen hidden name boxes, the reset button and the
// right-hand column. Line_Links and Line_Rechts start at the pivots Aim::pivot gives, x 0 and 1157
// at y 350. They end at 429, the name column's left edge, and at 728, one pixel inside its right
// edge of 429 + 300. The left label is right-aligned and the right one left-aligned, so both names
// sit toward the middle.
QList<Control> buildAimIt() {
    QList<Control> t;
    // Decoration behind everything: a red corner for the left player, a dark blue one
    // for the right, and a ring of each colour around the bows.
    const auto shape = [&](const char* name, Kind kind, QRect r, quint32 colour) {
        // Captures the table by reference, so each call appends in call order and the first shape
        // lies deepest.
        t << Control{.name = name, .parent = kHolder, .kind = kind, .place = r, .back = colour};
    };
    // The red corner, 335 × 200, which lies under both left picture holders.
    shape("Shape1", Kind::Rectangle, {0, 0, 335, 200}, kRood);
    // A box of 489 × 441 from x −248 centres on about (−3.5, 350.5), near the left pivot at (0,
    // 350). Shape7, listed later in the play-field colour, covers its middle and leaves a red ring
    // around the bow.
    shape("Shape10", Kind::Circle, {-248, 130, 489, 441}, kRood);
    // The oval extends below the play area's bottom edge, behind the left aim frame.
    shape("Shape4", Kind::Oval, {-320, 525, 650, 350}, kRood);
    // Shapes 5 and 8 meet at the bottom near the midline: 312 + 268 = 580 overlaps Shape8's start
    // at 578 by two pixels.
    shape("Shape5", Kind::Rectangle, {312, 672, 268, 49}, kRood);
    // Mirror of Shape1: 817 + 335 = 1152, the left edge of the right-hand column Picture3.
    shape("Shape2", Kind::Rectangle, {817, 0, 335, 200}, kDonkerBlauw);
    // Centre 912 + 244.5 = 1156.5, beside the right pivot at x 1157.
    shape("Shape9", Kind::Circle, {912, 130, 489, 441}, kDonkerBlauw);
    shape("Shape3", Kind::Oval, {824, 525, 650, 350}, kDonkerBlauw);
    shape("Shape8", Kind::Rectangle, {578, 672, 268, 49}, kDonkerBlauw);
    // Listed after the coloured circles so it is drawn over them; its centre, −196 + 196.5 = 0.5
    // across and 162 + 190 = 352 down, lies on the left pivot.
    shape("Shape7", Kind::Circle, {-196, 162, 393, 380}, kSpeelveld);
    // Likewise on the right, with its centre at 956 + 196.5 = 1152.5.
    shape("Shape6", Kind::Circle, {956, 162, 393, 380}, kSpeelveld);

    // The bows, the aim lines (from the pivots to their designed ends) and the labels.
    t << Control{.name = "Image_Boog_Links",
                 .parent = kHolder,
                 .kind = Kind::Image,
                 .place = {0, 171, 179, 360}}
      << Control{.name = "Image_Boog_Rechts",
                 .parent = kHolder,
                 .kind = Kind::Image,
                 .place = {976, 171, 179, 360}}
      << Control{.name = "Line_Links",
                 .parent = kHolder,
                 .kind = Kind::Line,
                 .line = {0, 350, 429, 350},
                 .fore = kRood}
      << Control{.name = "Line_Rechts",
                 .parent = kHolder,
                 .kind = Kind::Line,
                 .line = {1157, 350, 728, 350},
                 .fore = kDonkerBlauw}
      << Control{.name = "Line1",
                 .parent = kHolder,
                 .kind = Kind::Line,
                 .line = {578, 560, 578, 624},
                 .fore = kZwart}
      << Control{.name = "Label_Shot_Links",
                 .parent = kHolder,
                 .kind = Kind::Label,
                 .place = {0, 160, 320, 28},
                 .back = kSpeelveld,
                 .fore = kZwart,
                 .caption = " Naam Links ",
                 .font = narrow(15.75),
                 .flags = Right}
      << Control{.name = "Label_Shot_Rechts",
                 .parent = kHolder,
                 .kind = Kind::Label,
                 .place = {832, 160, 320, 28},
                 .back = kSpeelveld,
                 .fore = kZwart,
                 .caption = " Naam Rechts ",
                 .font = narrow(15.75)};

    // The shot and item pictures: image boxes in white holders.
    const auto picture = [&](const char* holder, QPoint at, const char* image, unsigned imageFlags) {
        // The holder is a white 140 × 140 picture. The image inside has the same size but sits two
        // pixels up and left of the holder's corner, and only the image receives imageFlags.
        t << Control{.name = holder,
                     .parent = kHolder,
                     .kind = Kind::Picture,
                     .place = {at, QSize(140, 140)},
                     .back = kWit}
          << Control{.name = image,
                     .parent = holder,
                     .kind = Kind::Image,
                     .place = {-2, -2, 140, 140},
                     .flags = imageFlags};
    };
    // The left holders at x 16 and 176 lie within Shape1's 335-pixel width. The right ones at 840
    // and 1000 lie within Shape2, which starts at 817.
    picture("Picture1", {16, 8}, "Image_Links_Shoot", Border);
    picture("Picture_Shape_Holder_Links", {176, 8}, "Image_Links", Border);
    picture("Picture2", {1000, 8}, "Image_Rechts_Shoot", Border);
    // Only this image gets no border, unlike the other three.
    picture("Picture_Shape_Holder_Rechts", {840, 8}, "Image_Rechts", None);

    // Each player's aim bar and fire button.
    t << Control{.name = "Frame2",
                 .parent = kHolder,
                 .kind = Kind::Frame,
                 .place = {0, 576, 209, 145},
                 .back = 0x00E0E0E0}
      << Control{.name = "VScroll_Links",
                 .parent = "Frame2",
                 .kind = Kind::VScroll,
                 .place = {8, 8, 25, 121},
                 .bar = kAimBar}
      << Control{.name = "CMD_Fire_Links",
                 .parent = "Frame2",
                 .kind = Kind::Graphic,
                 .place = {44, 8, 153, 129},
                 .back = 0x008080FF}
      << Control{.name = "Frame1",
                 .parent = kHolder,
                 .kind = Kind::Frame,
                 .place = {944, 576, 209, 153},
                 .back = 0x00E0E0E0}
      << Control{.name = "VScroll_Rechts",
                 .parent = "Frame1",
                 .kind = Kind::VScroll,
                 .place = {176, 8, 25, 121},
                 .bar = kAimBar}
      << Control{.name = "CMD_Fire_Rechts",
                 .parent = "Frame1",
                 .kind = Kind::Graphic,
                 .place = {12, 8, 153, 129},
                 .back = 0x00FF8080};

    // The name column.
    for (int i = 1; i <= Aim::kBoxes; ++i)
        t << Control{.name = "Text_Lijst_Namen",
                     .parent = kHolder,
                     .kind = Kind::TextBox,
                     .place = {Aim::kBoxLeft, Aim::boxTop(i), Aim::kBoxWidth, Aim::kBoxHeight},
                     .back = kNaamVak,
                     .fore = kZwart,
                     .font = narrow(11.25),
                     .flags = Centred | Hidden,
                     .index = i};

    // The name boxes just above all share the name Text_Lijst_Namen with indices 1 to 15, and take
    // their places from Aim::boxTop, so box 15 lies at y 16 + 40 × 14 = 576, where Aim::hitBox
    // looks. The reset button's centre, 344 + 465 / 2 = 576.5, lies beside Line1 at x 578, about
    // halfway between the pivots. Line1's lower end meets the button's top at y 624.
    t << Control{.name = "CMD_Reset",
                 .parent = kHolder,
                 .kind = Kind::Button,
                 .place = {344, 624, 465, 41},
                 .caption = "Reset",
                 .font = narrow(12)};

    // The right-hand column.
    const Font label = narrow(12);
    // A black column from x 1152 to 1276, whose children all sit at x 2 so two pixels of black
    // show on their left. Children stack downward: the quantity memo, the picture holder, the
    // description and formula labels, and the score rows at y 336 and 360 with caption and count
    // side by side (2 + 73 = 75). Below them come four buttons every 48 pixels from y 520, the
    // last ending at 705, inside the 716 height. Start Game begins disabled.
    t << Control{.name = "Picture3",
                 .parent = kHolder,
                 .kind = Kind::Picture,
                 .place = {1152, 0, 124, 716},
                 .back = kZwart}
      << Control{.name = "Picture4",
                 .parent = "Picture3",
                 .kind = Kind::Picture,
                 .place = {2, 2, 116, 81},
                 .back = kGeel}
      << Control{.name = "Text_Grootheid",
                 .parent = "Picture4",
                 .kind = Kind::Memo,
                 .place = {0, 8, 116, 65},
                 .back = kGeel,
                 .fore = kZwart,
                 .font = label,
                 .flags = Centred}
      << Control{.name = "Picture_Holder_Bots_Grootheid",
                 .parent = "Picture3",
                 .kind = Kind::Picture,
                 .place = {2, 88, 116, 152},
                 .back = kGeel}
      << Control{.name = "Image_Over_Grootheid",
                 .parent = "Picture_Holder_Bots_Grootheid",
                 .kind = Kind::Image,
                 .place = {4, 24, 104, 104}}
      << Control{.name = "Label_Omschrijving",
                 .parent = "Picture3",
                 .kind = Kind::Label,
                 .place = {2, 248, 115, 25},
                 .back = kGeel,
                 .fore = kZwart,
                 .caption = "Test",
                 .font = label,
                 .flags = Border | Centred}
      << Control{.name = "Label_Formule",
                 .parent = "Picture3",
                 .kind = Kind::Label,
                 .place = {2, 272, 115, 57},
                 .back = kGeel,
                 .fore = kZwart,
                 .caption = "Engels",
                 .font = label,
                 .flags = Border | Centred}
      << Control{.name = "Label1",
                 .parent = "Picture3",
                 .kind = Kind::Label,
                 .place = {2, 336, 73, 25},
                 .back = 0x0000FF00,
                 .fore = kZwart,
                 .caption = "Goed ",
                 .font = label,
                 .flags = Border}
      << Control{.name = "Label_Goed",
                 .parent = "Picture3",
                 .kind = Kind::Label,
                 .place = {75, 336, 43, 25},
                 .back = 0x0000FF00,
                 .fore = kZwart,
                 .caption = "0",
                 .font = label,
                 .flags = Border}
      << Control{.name = "Label2",
                 .parent = "Picture3",
                 .kind = Kind::Label,
                 .place = {2, 360, 73, 25},
                 .back = kRood,
                 .fore = kZwart,
                 .caption = "Fout ",
                 .font = label,
                 .flags = Border}
      << Control{.name = "Label_Fout",
                 .parent = "Picture3",
                 .kind = Kind::Label,
                 .place = {75, 360, 43, 25},
                 .back = kRood,
                 .fore = kZwart,
                 .caption = "0",
                 .font = label,
                 .flags = Border}
      << Control{.name = "CMD_Start_Game",
                 .parent = "Picture3",
                 .kind = Kind::Button,
                 .place = {2, 520, 116, 41},
                 .caption = "Start Game",
                 .font = narrow(12, true, true),
                 .flags = Disabled}
      << Control{.name = "CMD_Help",
                 .parent = "Picture3",
                 .kind = Kind::Graphic,
                 .place = {2, 568, 116, 41},
                 .back = 0x00C0FFC0,
                 .caption = "Help",
                 .font = narrow(12, true, true)}
      << Control{.name = "CMD_Settings",
                 .parent = "Picture3",
                 .kind = Kind::Graphic,
                 .place = {2, 616, 116, 41},
                 .back = 0x00C0E0FF,
                 .caption = "Instellingen",
                 .font = narrow(12)}
      << Control{.name = "CMD_Hoofdmenu",
                 .parent = "Picture3",
                 .kind = Kind::Graphic,
                 .place = {2, 664, 116, 41},
                 .back = 0x00FFC0C0,
                 .caption = "Menu",
                 .font = narrow(12, true, true)};
    return t;
}

// Builds the settings panel. Unlike the play table, it lists its own holder first, parented to the
// empty name, so the panel's root must be registered under an empty name. Each frame is listed
// after a rectangle of the same colour that is eight pixels wider on the left and on the right, so
// the rectangle shows as a margin around the frame.
QList<Control> buildPanel() {
    QList<Control> t;
    constexpr const char* kPanelHolder = "Picture_Holder";
    // Fill of the subject frame and of the shape behind it.
    constexpr quint32 kVak = 0x00C0FFFF;
    // Fill of the sound frames, their shape and the volume labels.
    constexpr quint32 kSound = 0x00FFFFC0;
    // The holder has the same 300 × 714 size as the picture AimArt::panelBackdrop draws.
    t << Control{.name = kPanelHolder,
                 .parent = "",
                 .kind = Kind::Picture,
                 .place = {2, 3, 300, 714},
                 .back = kPanelBack};

    // The subject frame on its shape.
    t << Control{.name = "Shape1",
                 .parent = kPanelHolder,
                 .kind = Kind::Rectangle,
                 .place = {8, 8, 281, 233},
                 .back = kVak}
      << Control{.name = "Frame1",
                 .parent = kPanelHolder,
                 .kind = Kind::Frame,
                 .place = {16, 8, 265, 225},
                 .back = kVak,
                 .caption = "Vakgebied",
                 .font = narrow(12),
                 .flags = Border};
    // One subject option: its index, its top-left corner in Frame1 and its caption.
    struct Subject {
        int index;
        QPoint at;
        const char* caption;
    };
    // Listed by position, not by index: two columns at x 8 and 141, rows 32 pixels apart. The
    // indices run 2 to 7 with no 1, so the keys run from Option_Grootheden(2) to
    // Option_Grootheden(7).
    const Subject subjects[] = {{2, {8, 24}, "Natuurkunde"}, {4, {141, 24}, "Engels"},
                                {3, {8, 56}, "Elektro"},     {5, {141, 56}, "Duits"},
                                {7, {8, 88}, "Metaal"},      {6, {8, 120}, "Pneumatiek"}};
    // All six become options, which AimItControls puts in its one shared group, each with its own
    // index.
    for (const Subject& s : subjects)
        t << Control{.name = "Option_Grootheden",
                     .parent = "Frame1",
                     .kind = Kind::Option,
                     .place = {s.at, QSize(114, 28)},
                     .caption = s.caption,
                     .font = narrow(9.75, false),
                     .index = s.index};
    // The chapter prompt and the chapter list both start hidden.
    t << Control{.name = "Label_Sel_Hoofdstuk",
                 .parent = "Frame1",
                 .kind = Kind::Label,
                 .place = {8, 160, 249, 25},
                 .back = kNaamVak,
                 .fore = kZwart,
                 .caption = "Selecteer een hoofdstuk.",
                 .font = narrow(12),
                 .flags = Border | Centred | Hidden}
      << Control{.name = "Combo_Hoofdstuk",
                 .parent = "Frame1",
                 .kind = Kind::Combo,
                 .place = {8, 192, 249, 24},
                 .font = narrow(9.75),
                 .flags = Hidden};

    // The sound frame: music switch, voices, pieces and the two volume bars.
    t << Control{.name = "Shape3",
                 .parent = kPanelHolder,
                 .kind = Kind::Rectangle,
                 .place = {8, 248, 281, 177},
                 .back = kSound}
      << Control{.name = "Frame2",
                 .parent = kPanelHolder,
                 .kind = Kind::Frame,
                 .place = {16, 248, 265, 169},
                 .back = kSound,
                 .caption = "Sound",
                 .font = narrow(12),
                 .flags = Border}
      << Control{.name = "Frame7",
                 .parent = "Frame2",
                 .kind = Kind::Frame,
                 .place = {8, 16, 145, 145},
                 .back = kSound,
                 .flags = Border}
      << Control{.name = "CMD_Snd_OnOff",
                 .parent = "Frame7",
                 .kind = Kind::Button,
                 .place = {8, 24, 81, 20},
                 .caption = "Muziek",
                 .font = narrow(9.75, false)}
      << Control{.name = "Label_Geluid_AanUit",
                 .parent = "Frame7",
                 .kind = Kind::Label,
                 .place = {88, 24, 49, 21},
                 .back = 0x00C0FFC0,
                 .fore = kZwart,
                 .caption = "AAN",
                 .font = {nullptr, 0, true},
                 .flags = Border | Centred}
      << Control{.name = "Stemmen", .parent = "Frame7", .kind = Kind::Combo, .place = {8, 56, 129, 24}}
      << Control{.name = "Combo_Midi", .parent = "Frame7", .kind = Kind::Combo, .place = {8, 104, 129, 24}}
      << Control{.name = "Frame9",
                 .parent = "Frame2",
                 .kind = Kind::Frame,
                 .place = {160, 16, 97, 145},
                 .back = kSound,
                 .caption = "Volume",
                 .flags = Border}
      << Control{.name = "Label1",
                 .parent = "Frame9",
                 .kind = Kind::Label,
                 .place = {8, 20, 40, 17},
                 .back = kSound,
                 .fore = kZwart,
                 .caption = "Master"}
      << Control{.name = "Label_Midi",
                 .parent = "Frame9",
                 .kind = Kind::Label,
                 .place = {48, 20, 40, 17},
                 .back = kSound,
                 .fore = kZwart,
                 .caption = "Muziek"}
      << Control{.name = "VScroll_Wav",
                 .parent = "Frame9",
                 .kind = Kind::VScroll,
                 .place = {16, 40, 25, 97},
                 .bar = {0, 63, 1, 1, 15}}
      << Control{.name = "VScroll_Volume_Midi",
                 .parent = "Frame9",
                 .kind = Kind::VScroll,
                 .place = {56, 40, 25, 97},
                 .bar = {0, 50, 1, 10, 10}};

    // The title label has the holder's own back colour, so it shows no box around the text. Shape4
    // carries Border and a fore colour, so AimItControls outlines it. CMD_Help and CMD_OK sit side
    // by side, since 14 + 116 = 130.
    t << Control{.name = "Label2",
                 .parent = kPanelHolder,
                 .kind = Kind::Label,
                 .place = {8, 464, 281, 25},
                 .back = kPanelBack,
                 .fore = kZwart,
                 .caption = "AimIt",
                 .font = narrow(15.75),
                 .flags = Centred}
      << Control{.name = "Shape4",
                 .parent = kPanelHolder,
                 .kind = Kind::Rectangle,
                 .place = {8, 638, 281, 65},
                 .back = kButtonFace,
                 .fore = 0x00FFC0C0,
                 .flags = Border}
      << Control{.name = "Frame3",
                 .parent = kPanelHolder,
                 .kind = Kind::Frame,
                 .place = {16, 640, 265, 57},
                 .back = kButtonFace,
                 .flags = Border}
      << Control{.name = "CMD_Help",
                 .parent = "Frame3",
                 .kind = Kind::Graphic,
                 .place = {14, 16, 116, 33},
                 .back = 0x00C0FFC0,
                 .caption = "Help",
                 .font = narrow(12, false)}
      << Control{.name = "CMD_OK",
                 .parent = "Frame3",
                 .kind = Kind::Graphic,
                 .place = {130, 16, 116, 33},
                 .back = 0x00FFC0C0,
                 .caption = "OK",
                 .font = narrow(12, false)};
    return t;
}

} // namespace

// Built on the first call and kept in a function-local static, so every caller shares one table
// that lives until exit. The language makes that first construction thread-safe.
const QList<Control>& aimIt() {
    static const QList<Control> table = buildAimIt();
    return table;
}

// The same pattern for the settings panel. Its CMD_Help does not clash with the play table's,
// because each table gets its own AimItControls hash.
const QList<Control>& settingsPanel() {
    static const QList<Control> table = buildPanel();
    return table;
}

// An entry with a negative index is keyed by its bare name. Otherwise the index is appended, so
// box 3 of the name column becomes Text_Lijst_Namen(3).
QString objectName(const Control& c) {
    const QString name = QString::fromLatin1(c.name);
    return c.index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(c.index);
}

} // namespace AimLayout

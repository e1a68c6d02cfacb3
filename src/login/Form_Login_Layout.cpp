// The home screen's controls, placed as designed (twips inside their holders).
#include "login/Form_Login.h"
#include "login/HomeArt.h"

#include "frame/toolkit/Look.h"

using Look::twips;

namespace {
// Back colour that statusLabel gives every label in the bottom status row; some callers replace it
// afterwards.
const quint32 kButtonFace = 0x8000000F;

// Arial Narrow at the given size, bold unless the caller passes false; nearly every caption on
// this screen goes through it.
QFont narrow(double points, bool bold = true) {
    return Look::font(QStringLiteral("Arial Narrow"), points, bold);
}

// Sets back and fore colour together through the Vb helpers, for the controls that need both set.
void colours(QWidget* w, quint32 back, quint32 fore) {
    Vb::setBackColor(w, back);
    Vb::setForeColor(w, fore);
}
} // namespace

// Every label of the bottom status row is built here on Picture_Main_Holder() at top 10350 and
// height 315 twips, so callers choose only the left edge, width, caption and horizontal alignment.
// In the first four calls each left is the previous left plus its width: 0 + 1500 = 1500, 1500 +
// 855 = 2355, 2355 + 1950 = 4305.
VbLabel* Form_Login::statusLabel(const char* name, int left, int width, const QString& caption,
                                 Qt::Alignment align) {
    auto* l = new VbLabel(Picture_Main_Holder(), name, twips(left, 10350, width, 315), caption);
    l->setBorder(true);
    l->setWordWrap(false);
    // Vertical centring is always added here, so callers pass only the horizontal part.
    l->setAlignment(align | Qt::AlignVCenter);
    // The design's size where the caption fits the label, else as much smaller as it
    // takes (each value label is made with the longest caption it shows).
    l->setFont(Look::fitted(narrow(8.25, false), caption, l->contentsRect().width()));
    // Comes last, so a caller that wants another colour sets it after the call returns, as the
    // value labels below do.
    Vb::setBackColor(l, kButtonFace);
    return l;
}

// Builds every control of the home screen on a black holder with the backdrop picture. Controls
// are created parent first. Positions come from twips(left, top, width, height), relative to the
// parent. Where siblings overlap, the one created later is drawn on top unless lower() or raise()
// changes that.
void Form_Login::buildLayout() {
    VbPicture* holder = createHolder(0x000000);
    holder->setPicture(HomeArt::backdrop());

    // Header: a long picture panning beneath an overlay, and the speed caption.
    Picture_Gif_Kop = new VbPicture(holder, "Picture_Gif_Kop", twips(330, 360, 12000, 2115));
    Vb::setBackColor(Picture_Gif_Kop, 0x80FF80);
    // The strip is 25275 twips wide inside a 12000-twip picture, so only part of it shows at a
    // time; its tag starts as "1".
    Image_Gif_Move = new VbImage(Picture_Gif_Kop, "Image_Gif_Move", twips(0, 0, 25275, 2100));
    Image_Gif_Move->setPicture(HomeArt::headerStrip());
    Vb::setTag(Image_Gif_Move, QStringLiteral("1"));
    // Created after the strip, so as a later sibling it is drawn over it.
    Image_Ani_Gif = new VbImage(Picture_Gif_Kop, "Image_Ani_Gif", twips(0, 0, 12000, 2055));
    Image_Ani_Gif->setPicture(HomeArt::headerOverlay());
    Label_Show_Speed =
        new VbLabel(Picture_Gif_Kop, "Label_Show_Speed", twips(600, 1560, 1095, 255), QStringLiteral("Slow"));
    Vb::setBackColor(Label_Show_Speed, 0xC0FFFF);
    Label_Show_Speed->setAlignment(Qt::AlignCenter);
    Label_Show_Speed->setFont(narrow(8.25, false));
    // The speed caption starts hidden with the text "Slow".
    Label_Show_Speed->setVisible(false);

    // Word switcher.
    Picture_Login_Kop = new VbPicture(holder, "Picture_Login_Kop", twips(12300, 360, 6465, 2115));
    Vb::setBackColor(Picture_Login_Kop, 0x400000);
    // The formula image and the cartoon image have the same 1830-twip square size, on either side
    // of the logo picture.
    Image_Formule_Wissel =
        new VbImage(Picture_Login_Kop, "Image_Formule_Wissel", twips(120, 120, 1830, 1830));
    Image_Formule_Wissel->setBorder(true);
    Picture_Logo_Wissel =
        new VbPicture(Picture_Login_Kop, "Picture_Logo_Wissel", twips(1950, 120, 2550, 1830));
    Vb::setBackColor(Picture_Logo_Wissel, 0xFFFFFF);
    Label_Grootheid = new VbLabel(Picture_Logo_Wissel, "Label_Grootheid", twips(60, 360, 2250, 705),
                                  QStringLiteral("Kracht"));
    colours(Label_Grootheid, 0xFFFFFF, 0xED8263);
    Label_Grootheid->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label_Grootheid->setFont(narrow(14.25));
    // The quantity caption starts hidden with "Kracht" as its text.
    Label_Grootheid->setVisible(false);
    Image_Cartoon_Wissel =
        new VbImage(Picture_Login_Kop, "Image_Cartoon_Wissel", twips(4500, 120, 1830, 1830));
    Image_Cartoon_Wissel->setBorder(true);
    // The shapes lie behind the pictures (designed after them).
    Shape_BGND0 = new VbShape(Picture_Login_Kop, "Shape_BGND(0)", twips(4500, 120, 1830, 1830), 0xFFFFFF);
    // Shape_BGND0 has exactly the cartoon image's rectangle. Shape_BGND1 starts 30 twips right of
    // the formula image. Lowering BGND0 and then BGND1 leaves BGND1 at the very bottom and both
    // below the pictures.
    Shape_BGND1 = new VbShape(Picture_Login_Kop, "Shape_BGND(1)", twips(150, 120, 1830, 1830), 0xFFFFFF);
    Shape_BGND0->lower();
    Shape_BGND1->lower();

    // Left panel: chapter browser and the hall-of-fame button.
    Frame_Fame_Kop = new VbFrame(holder, "Frame_Fame_Kop", twips(750, 3360, 6945, 975));
    Label_Hall_Off = new VbLabel(Frame_Fame_Kop, "Label_Hall_Off", twips(270, 240, 6405, 585),
                                 QStringLiteral("Onderwerpen en Hall of Fame"));
    colours(Label_Hall_Off, 0x400000, 0x80FF80);
    Label_Hall_Off->setBorder(true);
    Label_Hall_Off->setFont(narrow(20.25));
    // Frame_Fame sits directly under its heading frame: 3360 + 975 = 4335, with a 75-twip gap to
    // 4410.
    Frame_Fame = new VbFrame(holder, "Frame_Fame", twips(750, 4410, 6945, 5340));
    Vb::setBackColor(Frame_Fame, 0xE0E0E0);
    Combo_Vak = new VbComboBox(Frame_Fame, "Combo_Vak", twips(3150, 2400, 3600, 420));
    colours(Combo_Vak, 0xC0C0C0, 0x000000);
    Combo_Vak->setFont(narrow(12));
    Combo_Hoofdstuk = new VbComboBox(Frame_Fame, "Combo_Hoofdstuk", twips(3150, 2820, 3600, 420));
    colours(Combo_Hoofdstuk, 0xC0C0C0, 0x000000);
    Combo_Hoofdstuk->setFont(narrow(12));
    // The chapter combo starts disabled, while the subject combo above it is enabled.
    Combo_Hoofdstuk->setEnabled(false);
    Img_Vak = new VbImage(Frame_Fame, "Img_Vak", twips(270, 2400, 2715, 2715));
    Img_Vak->setBorder(true);
    CMD_Hall_of_Fame = new VbButton(Frame_Fame, "CMD_Hall_of_Fame", twips(4650, 3360, 1815, 1815));
    Vb::setBackColor(CMD_Hall_of_Fame, 0xE0E0E0);
    CMD_Hall_of_Fame->setPicture(HomeArt::hallOfFameButton());
    CMD_Hall_of_Fame->setToolTip(QStringLiteral("Bekijk hier je behaalde resultaten"));

    // This holder overlaps the top of Frame_Fame. It is created later, so it is drawn over that
    // frame's upper area, which is clear of the combos and buttons placed lower down.
    Picture_Objects_Holder = new VbPicture(holder, "Picture_Objects_Holder", twips(1020, 4710, 6435, 1800));
    Vb::setBackColor(Picture_Objects_Holder, 0xFFFFFF);
    Picture_Objects = new VbPicture(Picture_Objects_Holder, "Picture_Objects", twips(0, 120, 1500, 1500));
    Vb::setBackColor(Picture_Objects, 0xC0FFFF);

    // The sprite field lies over the left panel, hidden until a panel option shows it.
    PictureDD = new VbPicture(holder, "PictureDD", QRect(48, 232, 469, 429));
    Vb::setBackColor(PictureDD, 0x000000);
    PictureDD->setBorder(true);
    PictureDD->setVisible(false);
    PictureDD->raise();

    // Login panel.
    Frame_Login_Kop = new VbFrame(holder, "Frame_Login_Kop", twips(9120, 3360, 9135, 975));
    Label_Info = new VbLabel(Frame_Login_Kop, "Label_Info", twips(270, 240, 8595, 585),
                             QStringLiteral("    Klik hieronder op je klas..."));
    colours(Label_Info, 0x400000, 0x80FF80);
    Label_Info->setBorder(true);
    Label_Info->setWordWrap(false);
    Label_Info->setFont(narrow(20.25));

    // Login selection frame: fixed captions on the left, the chosen class, name and password on
    // the right.
    Frame_Selectie = new VbFrame(holder, "Frame_Selectie", twips(9120, 4440, 5295, 2370));
    // Fixed captions are right-aligned so they end against the value fields beside them.
    const auto fixedLabel = [&](const char* name, QRect r, const QString& caption) {
        auto* l = new VbLabel(Frame_Selectie, name, r, caption);
        colours(l, 0x400000, 0xFFC0C0);
        l->setBorder(true);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(narrow(12));
        return l;
    };
    Label_Klas_Vast = fixedLabel("Label_Klas_Vast", twips(840, 240, 975, 420), QStringLiteral("Klas "));
    Label_Naam_Vast = fixedLabel("Label_Naam_Vast", twips(840, 720, 975, 420), QStringLiteral("Naam "));
    Label1 = fixedLabel("Label1", twips(240, 1215, 1575, 420), QStringLiteral("Wachtwoord "));
    const auto valueLabel = [&](const char* name, QRect r) {
        auto* l = new VbLabel(Frame_Selectie, name, r);
        colours(l, 0x400000, 0x00FFFF);
        l->setBorder(true);
        l->setWordWrap(false);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setFont(narrow(12));
        return l;
    };
    Label_Klas = valueLabel("Label_Klas", twips(1800, 240, 3255, 420));
    Label_Naam = valueLabel("Label_Naam", twips(1800, 720, 3255, 420));
    // The password box starts disabled and masks input with "*". Its left edge is 1815, 15 twips
    // off the value labels' 1800.
    Text_Wachtwoord = new VbTextBox(Frame_Selectie, "Text_Wachtwoord", twips(1815, 1215, 3255, 420));
    colours(Text_Wachtwoord, 0x400000, 0x00FFFF);
    Text_Wachtwoord->setFont(narrow(12));
    Text_Wachtwoord->setPasswordChar(QStringLiteral("*"));
    Text_Wachtwoord->setEnabled(false);
    // All three small buttons start disabled; passing an empty tip, as CMD_OSK does, gives an
    // empty tooltip.
    const auto smallButton = [&](const char* name, QRect r, const QString& caption, quint32 back,
                                 const QString& tip) {
        auto* b = new VbButton(Frame_Selectie, name, r, caption);
        Vb::setBackColor(b, back);
        b->setFont(narrow(12));
        b->setToolTip(tip);
        b->setEnabled(false);
        return b;
    };
    CMD_Toon_Wachtwoord =
        smallButton("CMD_Toon_Wachtwoord", twips(240, 1710, 2085, 495), QStringLiteral("Toon wachtwoord"),
                    0xC0C0FF, QStringLiteral("Toont getypte tekens of sterretjes"));
    CMD_OSK = smallButton("CMD_OSK", twips(2340, 1710, 1875, 495), QStringLiteral("Toon toetsenbord"),
                          0xC0FFC0, {});
    CMD_Terug = smallButton("CMD_Terug", twips(4215, 1710, 825, 495), QStringLiteral("Oeps"), 0xC0FFC0,
                            QStringLiteral("Ik heb iets verkeerd gedaan"));
    // The caps-lock notice is created hidden. It takes the free space left of the class and name
    // captions, ending at 240 + 555 = 795 twips, just before their 840 edge.
    Label_Caps_Lock = new VbLabel(Frame_Selectie, "Label_Caps_Lock", twips(240, 240, 555, 885),
                                  QStringLiteral("Caps Lock Aan"));
    Vb::setBackColor(Label_Caps_Lock, 0xC0C0FF);
    Label_Caps_Lock->setAlignment(Qt::AlignCenter);
    Label_Caps_Lock->setFont(Look::font(QStringLiteral("Comic Sans MS"), 9.75));
    Label_Caps_Lock->setVisible(false);

    Frame2 = new VbFrame(holder, "Frame2", twips(14520, 4440, 3615, 4410));
    List_Naam_Klas = new VbListBox(Frame2, "List_Naam_Klas", twips(270, 240, 3135, 3960), true);
    colours(List_Naam_Klas, 0x400000, 0xFFC0C0);
    List_Naam_Klas->setFont(narrow(12));

    // Panel with the three faces of the left part, the logo and the GIF.
    Frame_Holder_HGS = new VbFrame(holder, "Frame_Holder_HGS", twips(9120, 6840, 5295, 3045));
    // The group is parented to the window. Each option joins it with its own index as id, and
    // QButtonGroup is exclusive by default, so checking one option unchecks the other two.
    OptionGroup = new QButtonGroup(this);
    const char* optionNames[] = {"Option_Hall_Grootheden(0)", "Option_Hall_Grootheden(1)",
                                 "Option_Hall_Grootheden(2)"};
    const QRect optionPlaces[] = {twips(240, 240, 1635, 495), twips(1860, 240, 1515, 495),
                                  twips(3390, 240, 1635, 495)};
    const QString optionCaptions[] = {QStringLiteral("Onderwerpen"), QStringLiteral("Instellingen"),
                                      QStringLiteral("Voorlees stem")};
    const QString optionTips[] = {QStringLiteral("Wie zijn de winnaars?..."),
                                  QStringLiteral("Welke grootheden kun je gamen..."),
                                  QStringLiteral("Welke voorlees stemmen kun je kiezen...")};
    // The three arrays above are indexed together, so the name, place, caption and tip of option i
    // must stay at the same position.
    for (int i = 0; i < 3; ++i) {
        OptionHallGrootheden[i] = new VbOption(Frame_Holder_HGS, optionNames[i], optionPlaces[i],
                                               optionCaptions[i], OptionGroup, i);
        colours(OptionHallGrootheden[i], 0xE0E0E0, 0x000000);
        OptionHallGrootheden[i]->setFont(narrow(12));
        OptionHallGrootheden[i]->setToolTip(optionTips[i]);
    }
    {
        // The blocker stops the option's own signals while it is checked, so slots connected to it
        // do not run for this start-up choice. The group's signals are not blocked by it.
        const QSignalBlocker block(OptionHallGrootheden[0]);
        OptionHallGrootheden[0]->setChecked(true);
    }
    // The logo and the GIF holder share the lower part of the option panel.
    Picture_Brevalon = new VbPicture(Frame_Holder_HGS, "Picture_Brevalon", twips(240, 960, 2940, 1920));
    Picture_Brevalon->setPicture(HomeArt::makerLogo());
    Picture_Brevalon->setToolTip(QStringLiteral("Copyright en Versie"));
    Picture_Gif_Holder = new VbPicture(Frame_Holder_HGS, "Picture_Gif_Holder", twips(3255, 945, 1695, 1935));
    Vb::setBackColor(Picture_Gif_Holder, 0xFFFFFF);
    QProGIF = new VbGif(Picture_Gif_Holder, "QProGIF", twips(120, 240, 615, 495));

    // The sliding frames start just below the holder's visible edge.
    Frame_Holder_Settings_Grootheden =
        new VbFrame(Frame_Holder_HGS, "Frame_Holder_Settings_Grootheden", twips(240, 750, 4815, 2175));
    // The caption's 74 matches the scroll bar's last constructor argument; Frame_Snelheid's 6
    // matches its bar the same way. Code that moves a bar must rewrite the frame caption to keep
    // the two in step.
    Frame_Grootte = new VbFrame(Frame_Holder_Settings_Grootheden, "Frame_Grootte", twips(150, 150, 2805, 735),
                                QStringLiteral("Grootte = 74 "));
    Frame_Grootte->setFont(narrow(9.75, false));
    Hschroll_Grootte =
        new VbHScroll(Frame_Grootte, "Hschroll_Grootte", twips(150, 240, 2415, 375), 10, 100, 2, 10, 74);
    Frame_Snelheid = new VbFrame(Frame_Holder_Settings_Grootheden, "Frame_Snelheid",
                                 twips(150, 840, 2775, 735), QStringLiteral("Snelheid = 6 "));
    Frame_Snelheid->setFont(narrow(9.75, false));
    HScroll_Snelheid =
        new VbHScroll(Frame_Snelheid, "HScroll_Snelheid", twips(150, 240, 2445, 375), 1, 50, 1, 5, 6);
    Picture_Holder_Sprite = new VbPicture(Frame_Holder_Settings_Grootheden, "Picture_Holder_Sprite",
                                          twips(3120, 240, 1560, 1560));
    Vb::setBackColor(Picture_Holder_Sprite, 0x000000);
    Picture_Holder_Sprite->setBorder(true);
    Image_Voorbeeld = new VbImage(Picture_Holder_Sprite, "Image_Voorbeeld", twips(0, 0, 1500, 1500));
    Image_Voorbeeld->setPicture(HomeArt::hallOfFameButton());
    // The collision check box has the "Uit" label beside it.
    Check_Collision = new VbCheckBox(Frame_Holder_Settings_Grootheden, "Check_Collision",
                                     twips(1440, 1680, 855, 375), QStringLiteral("Botsen"));
    Vb::setBackColor(Check_Collision, 0xE0E0E0);
    Check_Collision->setToolTip(QStringLiteral("Tegen of over elkaar"));
    Label_Botsen = new VbLabel(Frame_Holder_Settings_Grootheden, "Label_Botsen", twips(2280, 1680, 615, 390),
                               QStringLiteral("Uit"));
    Vb::setBackColor(Label_Botsen, 0xC0FFC0);
    Label_Botsen->setBorder(true);
    Label_Botsen->setAlignment(Qt::AlignCenter);
    Label_Botsen->setFont(narrow(12, false));

    // Same rectangle as the quantity settings frame, so the two frames cover each other. This one
    // starts hidden, so the quantity settings show first.
    Frame_Holder_Settings_Stemmen =
        new VbFrame(Frame_Holder_HGS, "Frame_Holder_Settings_Stemmen", twips(240, 750, 4815, 2175));
    Frame_Holder_Settings_Stemmen->setVisible(false);
    // Its object name is "Stemmen", which the Stemmen() accessor returns, not the member's name.
    StemmenBox = new VbComboBox(Frame_Holder_Settings_Stemmen, "Stemmen", twips(120, 240, 2370, 420));
    colours(StemmenBox, 0x400000, 0xFFC0C0);
    StemmenBox->setFont(narrow(12));
    Shape1 = new VbShape(Frame_Holder_Settings_Stemmen, "Shape1", twips(120, 720, 2325, 1215), 0x400000);
    Label_Voorlezer =
        new VbLabel(Frame_Holder_Settings_Stemmen, "Label_Voorlezer", twips(240, 960, 2100, 855),
                    QStringLiteral("Selecteer in de bovenstaande combo-box een voorleesstem!"));
    colours(Label_Voorlezer, 0x400000, 0xFFC0C0);
    Label_Voorlezer->setAlignment(Qt::AlignCenter);
    Label_Voorlezer->setFont(narrow(9.75));
    Image_Docent =
        new VbImage(Frame_Holder_Settings_Stemmen, "Image_Docent", twips(3000, 240, 1575, 1815), false);
    Image_Docent->setBorder(true);

    // Command buttons.
    Frame_Command = new VbFrame(holder, "Frame_Command", twips(14520, 8880, 3615, 1005));
    CMD_Docent =
        new VbButton(Frame_Command, "CMD_Docent", twips(120, 285, 975, 495), QStringLiteral("Docent"));
    Vb::setBackColor(CMD_Docent, 0xC0C0FF);
    CMD_Docent->setToolTip(QStringLiteral("Leraarmodule"));
    CMD_Help = new VbButton(Frame_Command, "CMD_Help", twips(1080, 285, 1095, 495), QStringLiteral("Help"));
    Vb::setBackColor(CMD_Help, 0xC0FFC0);
    CMD_Help->setToolTip(QStringLiteral("Hoe wat waar en hoe lang? "));
    CMD_Afsluiten = new VbButton(Frame_Command, "CMD_Afsluiten", twips(2190, 285, 1305, 495),
                                 QStringLiteral("Afsluiten"));
    Vb::setBackColor(CMD_Afsluiten, 0xC0C0FF);
    // One font for all three command buttons, set after each has its own colour and tooltip.
    for (VbButton* b : {CMD_Docent, CMD_Help, CMD_Afsluiten})
        b->setFont(narrow(12));

    // Status row along the bottom: captions stand right, against their values, which
    // stand centred. The first two pairs share the row's start as their captions need.
    const auto right = Qt::AlignRight;
    const auto centre = Qt::AlignHCenter;
    // The mouse and touch-screen captions are right-aligned so they stand against their value
    // labels, which follow at 1500 and 4305.
    Label_Status_Muis = statusLabel("Label_Status_Muis", 0, 1500, QStringLiteral("Muis aanwezig is "), right);
    m_statusMuis = statusLabel("Label_Status_Muis_Waarde", 1500, 855, QStringLiteral("False"), centre);
    Label_Status_TouchScreen = statusLabel("Label_Status_TouchScreen", 2355, 1950,
                                           QStringLiteral("Aanraakscherm aanwezig is "), right);
    m_statusTouch =
        statusLabel("Label_Status_TouchScreen_Waarde", 4305, 855, QStringLiteral("False"), centre);
    // Both presence values get a shared colour over statusLabel's default. The Arduino value below
    // gets the same colour separately.
    for (VbLabel* l : {m_statusMuis, m_statusTouch})
        Vb::setBackColor(l, 0x8080FF);
    Label_Animatie =
        statusLabel("Label_Animatie", 5160, 1695, QStringLiteral("Ovt animatie snelheid "), right);
    Label_Aniamatie_Info =
        statusLabel("Label_Aniamatie_Info", 6840, 1095, QStringLiteral("Langzaam"), centre);
    Vb::setBackColor(Label_Aniamatie_Info, 0x80FF80);
    Label_Arduino = statusLabel("Label_Arduino", 7920, 1545, QStringLiteral("Arduino Gevonden"), centre);
    Label_Arduino_TrueorFalse =
        statusLabel("Label_Arduino_TrueorFalse", 9480, 855, QStringLiteral("False"), centre);
    Vb::setBackColor(Label_Arduino_TrueorFalse, 0x8080FF);
    // Label_Vrij is created with an empty caption.
    Label_Vrij = statusLabel("Label_Vrij", 10335, 1455, QString(), centre);
    Label_Credits = statusLabel("Label_Credits", 11790, 3600,
                                QStringLiteral("Tekeningen: eigen werk van het Ovanta-team"), centre);
    Label_Copyright = statusLabel("Label_Copyright", 15390, 3810,
                                  QStringLiteral("(c) Ovanta-team, vrij voor scholen"), centre);

    // Created hidden on the main holder, with false as its last argument.
    Image_Measure_size = new VbImage(holder, "Image_Measure_size", twips(17760, 2520, 735, 495), false);
    Image_Measure_size->setVisible(false);

    // The timers are parented to the window itself, not a holder. Timer_Hide_Info, Timer_Gif and
    // TimerGrootheidWissel are built with true as their last argument and the other three with
    // false. Timer_Focus gets an interval of 0.
    Timer_Objects = new VbTimer(this, "Timer_Objects", 25, false);
    Timer_Hide_Info = new VbTimer(this, "Timer_Hide_Info", 1000, true);
    Timer_Gif = new VbTimer(this, "Timer_Gif", 200, true);
    Timer_Toon_Settings = new VbTimer(this, "Timer_Toon_Settings", 5, false);
    TimerGrootheidWissel = new VbTimer(this, "Timer_Grootheid_Wissel", 3000, true);
    Timer_Focus = new VbTimer(this, "Timer_Focus", 0, false);
}

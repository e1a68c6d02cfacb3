/*
 * Describes DragIt's board and settings panel as tables of Design records in twips, and turns such
 * a table into widgets. buildBoard and buildPanel fill the tables once, kept as function statics
 * by board() and panel(). build walks a table in order, creates each control inside its
 * already-made container and returns the name-to-widget map. Option and scroll-bar entries are
 * made only through the caller's Special factory.
 */
#include "dragit/DragItLayout.h"

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Look.h"

namespace DragItLayout {
namespace {
const QString kNarrow = QStringLiteral("Arial Narrow");
const QString kArial = QStringLiteral("Arial");
const QString kComic = QStringLiteral("Comic Sans MS");

// A font request; an empty family tells make to leave the widget's font alone.
struct Font {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
};

// Packs one control's entry: the rectangle is in twips, and kNone for a colour means make does not
// set it. Visibility and enabling keep Design's defaults; the callers change them afterwards.
Design D(const QString& name, const QString& container, Kind kind, QRect twips, const QString& caption = {},
         quint32 back = kNone, quint32 fore = kNone, const Font& font = {}) {
    Design d;
    d.name = name;
    d.container = container;
    d.kind = kind;
    d.left = twips.x();
    d.top = twips.y();
    d.width = twips.width();
    d.height = twips.height();
    d.caption = caption;
    d.back = back;
    d.fore = fore;
    d.font = font.family;
    d.points = font.points;
    d.bold = font.bold;
    d.italic = font.italic;
    return d;
}

// Builds a control-array name: indexed("Label_Kop", 2) gives "Label_Kop(2)".
QString indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// The board table in creation order: a container always comes before its children, because build
// skips any entry whose container has not yet been made.
QList<Design> buildBoard() {
    const QString main = QStringLiteral("Picture_Main_Holder");
    const QString side = QStringLiteral("Picture1");
    QList<Design> b;
    // The root holder has no container, so build parents it to the window itself.
    b << D(main, {}, Kind::Picture, {0, 0, 19200, 10800}, {}, 0x000000);

    // The highlight lies behind the pictures and captions.
    Design mark =
        D(QStringLiteral("Shape_Markeer"), main, Kind::Shape, {6450, 4260, 2640, 3135}, {}, kMarkeer);
    mark.visible = false;
    b << mark;

    const Font kop{kNarrow, 27.75, true};
    // Index 2 is the name column's heading at the left and index 1 the pictures' heading; both
    // start with the Dutch texts.
    for (int i : {2, 1}) {
        Design d =
            D(indexed("Label_Kop", i), main, Kind::Label,
              i == 2 ? QRect(60, 240, 3825, 735) : QRect(4050, 240, 12465, 735),
              i == 2 ? QStringLiteral("Naam") : QStringLiteral("Sleep de naam naar de juiste afbeelding."),
              kRest, 0x808080, kop);
        d.border = d.centred = true;
        b << d;
    }

    const int lefts[] = {4050, 6570, 9090, 11610, 14130};
    const int pictureTops[] = {1320, 4440, 7560};
    const int captionTops[] = {3720, 6840, 9960};
    // Fifteen slots in five columns by three rows, each a picture followed by its caption.
    // Example: slot 8 is column 2, row 1, so left 9090 with the picture at 4440 and the caption at
    // 6840.
    for (int i = 1; i <= 15; ++i) {
        const int col = (i - 1) % 5, row = (i - 1) / 5;
        // Only slot 5 sits 30 twips lower than the rest of its row; its caption does not move with
        // it.
        const int top = i == 5 ? 1350 : pictureTops[row];
        Design pic = D(indexed("Image_Afbeeldingen", i), main, Kind::Image, {lefts[col], top, 2400, 2400});
        pic.border = true;
        pic.visible = false;
        b << pic;
        Design cap =
            D(indexed("Text_Naam_Afbeelding", i), main, Kind::Text, {lefts[col], captionTops[row], 2400, 420},
              {}, kRest, kCaptionFore, {kNarrow, 12, true});
        cap.centred = true;
        cap.visible = false;
        b << cap;
    }
    // The name column's fifteen rows are unevenly spaced (600 or 630 twips apart), so the tops
    // cannot come from one step.
    const int listTops[] = {1290, 1920, 2520, 3120, 3720, 4350, 4980, 5610,
                            6240, 6840, 7470, 8100, 8730, 9360, 9960};
    for (int j = 1; j <= 15; ++j) {
        // Rows 1 and 5 start 30 twips further right than the others.
        Design d = D(indexed("Text_Lijst_Naam_Afbeelding", j), main, Kind::Text,
                     {j == 1 || j == 5 ? 90 : 60, listTops[j - 1], 3825, 405}, {}, kRest, 0x000000,
                     {kArial, 12, true});
        d.centred = true;
        d.visible = false;
        b << d;
    }

    // The side panel.
    const Font narrow12{kNarrow, 12, true};
    // The side panel sits at the right of the play area: 16650 + 2535 = 19185, just inside the
    // holder's 19200.
    b << D(side, main, Kind::Picture, {16650, 15, 2535, 10740}, {}, 0x000000);
    b << D(QStringLiteral("Picture2"), side, Kind::Picture, {0, 0, 2460, 1215}, {}, kMarkeer);
    Design grootheid = D(QStringLiteral("Text_Grootheid"), QStringLiteral("Picture2"), Kind::Text,
                         {15, 120, 2355, 915}, {}, kMarkeer, 0x000000, narrow12);
    grootheid.centred = true;
    b << grootheid;
    b << D(QStringLiteral("Picture_Holder_Bots_Grootheid"), side, Kind::Picture, {0, 1215, 2460, 2460}, {},
           kMarkeer);
    b << D(QStringLiteral("Image_Over_Grootheid"), QStringLiteral("Picture_Holder_Bots_Grootheid"),
           Kind::Image, {0, 0, 2400, 2400});
    Design omschrijving = D(QStringLiteral("Label_Omschrijving"), side, Kind::Label, {0, 3885, 2460, 405},
                            QStringLiteral("Leesplankje"), kMarkeer, 0x000000, narrow12);
    Design formule = D(QStringLiteral("Label_Formule"), side, Kind::Label, {0, 4290, 2460, 735},
                       QStringLiteral("Aap Noot Mies"), kMarkeer, 0x000000, narrow12);
    omschrijving.centred = formule.centred = true;
    b << omschrijving << formule;
    // k = 0 makes the Goed row and k = 1 the Fout row, each a caption and a counter that starts at
    // "0".
    for (int k = 0; k < 2; ++k) {
        const int top = k == 0 ? 5160 : 5520;
        Design words =
            D(k == 0 ? QStringLiteral("Label_Tekst_Goed") : QStringLiteral("Label_Tekst_Fout"), side,
              Kind::Label, {60, top, 1020, 375}, k == 0 ? QStringLiteral("Goed ") : QStringLiteral("Fout "),
              0x000000, kRest, narrow12);
        Design counter =
            D(k == 0 ? QStringLiteral("Label_Goed") : QStringLiteral("Label_Fout"), side, Kind::Label,
              {1125, top, 1320, 375}, QStringLiteral("0"), k == 0 ? 0x80FF80 : 0x8080FF, 0x000000, narrow12);
        counter.centred = true;
        b << words << counter;
    }
    // The two answer-mode options are Option entries, so they exist only if the Special factory
    // makes them.
    for (int k = 1; k <= 2; ++k)
        b << D(indexed("Option_Uitspraak_herkenning", k), side, Kind::Option,
               {30, k == 1 ? 6120 : 6480, 2400, 495},
               k == 1 ? QStringLiteral("Spreek het uit") : QStringLiteral("Het geluid van."), 0x000000,
               kMarkeer, narrow12);
    b << D(QStringLiteral("CMD_Leesplakje"), side, Kind::Button, {30, 7080, 2400, 615},
           QStringLiteral("Heden"), 0xC0E0FF, kNone, narrow12);
    Design start = D(QStringLiteral("CMD_Start_Game"), side, Kind::Button, {30, 7800, 2400, 615},
                     QStringLiteral("Start Game"), kButtonFace, kNone, narrow12);
    start.enabled = false;
    b << start;
    b << D(QStringLiteral("CMD_Help"), side, Kind::Button, {30, 8520, 2400, 615}, QStringLiteral("Help"),
           0xC0FFC0, kNone, {kNarrow, 12, true, true});
    b << D(QStringLiteral("CMD_Settings"), side, Kind::Button, {30, 9240, 2400, 615},
           QStringLiteral("Instellingen"), 0xC0E0FF, kNone, narrow12);
    b << D(QStringLiteral("CMD_Hoofdmenu"), side, Kind::Button, {30, 9960, 2400, 615}, QStringLiteral("Menu"),
           0xFFC0C0, kNone, {kNarrow, 12, true, true});

    // The extra-information window, beside the play area in the window.
    const QString show = QStringLiteral("Picture_Show");
    const QString frame1 = QStringLiteral("Frame1");
    const QString strip = QStringLiteral("Frame_Animatie");
    const Font comic975{kComic, 9.75, true};
    // The extra-information window is a root entry as well, built on the window and hidden; its
    // children follow it in the table.
    Design window = D(show, {}, Kind::Picture, {90, 90, 9315, 10425}, {}, 0x400000);
    window.visible = false;
    b << window;
    Design title = D(QStringLiteral("Text1"), show, Kind::Text, {0, 0, 9315, 375},
                     QStringLiteral("             Extra info"), kMarkeer, 0x000000, {kComic, 12, true});
    title.enabled = false;
    b << title;
    b << D(QStringLiteral("Command_Cross"), show, Kind::Button, {8610, 30, 645, 315}, QStringLiteral("X"),
           0x0000FF, kNone, {kComic, 11.25, true});
    b << D(QStringLiteral("Picture3"), show, Kind::Picture, {75, 465, 5550, 5550}, {}, 0xFFFFFF);
    b << D(QStringLiteral("Image_Show"), QStringLiteral("Picture3"), Kind::Image, {150, 120, 5250, 5250});
    Design beschrijving = D(QStringLiteral("Label_Beschrijving"), show, Kind::Label, {75, 6015, 5550, 465},
                            {}, 0xFFFFFF, 0x000000, {kComic, 12, true});
    beschrijving.border = beschrijving.centred = true;
    b << beschrijving;
    b << D(QStringLiteral("Picture4"), show, Kind::Picture, {5775, 465, 3450, 3450}, {}, 0xFFFFFF);
    b << D(QStringLiteral("Image_Symbool"), QStringLiteral("Picture4"), Kind::Image, {120, 120, 3150, 3150});
    Design symbool = D(QStringLiteral("Label_Symbool"), show, Kind::Label, {5775, 3915, 3450, 345},
                       QStringLiteral("Symbool"), kButtonFace, 0x000000, comic975);
    symbool.border = symbool.centred = true;
    b << symbool;
    b << D(frame1, show, Kind::Frame, {5775, 4245, 3450, 1785}, {}, 0x000000);
    Design info = D(QStringLiteral("CMD_Info"), frame1, Kind::Button, {330, 270, 2745, 600},
                    QStringLiteral("Open de Bron op internet"), 0xC0E0FF, kNone, comic975);
    info.enabled = false;
    b << info;
    b << D(QStringLiteral("CMD_Hide"), frame1, Kind::Button, {330, 1020, 2745, 600},
           QStringLiteral("Verberg dit venster."), 0xFFC0C0, kNone, comic975);
    Design animatie = D(strip, show, Kind::Frame, {5775, 6150, 3435, 345}, {}, 0x80000005);
    animatie.visible = false;
    b << animatie;
    b << D(QStringLiteral("CMD_Vorige"), strip, Kind::Button, {0, 0, 375, 345}, QStringLiteral("<"),
           kButtonFace, kNone, comic975);
    b << D(QStringLiteral("CMD_Auto_Volgende"), strip, Kind::Button, {360, 0, 1665, 345},
           QStringLiteral("Auto volgende"), kAutoOn, kNone, comic975);
    b << D(QStringLiteral("CMD_Volgende"), strip, Kind::Button, {2010, 0, 375, 345}, QStringLiteral(">"),
           kButtonFace, kNone, comic975);
    b << D(QStringLiteral("HScroll_Animatie_Snelheid"), strip, Kind::HScroll, {2415, 0, 1035, 345});
    b << D(QStringLiteral("Picture5"), show, Kind::Picture, {75, 6585, 9105, 3735}, {}, 0xFFFFFF);
    b << D(QStringLiteral("Text_Info"), QStringLiteral("Picture5"), Kind::Memo, {180, 90, 8880, 3435}, {},
           0xFFFFFF, 0x800000, {kComic, 12});
    // Frames have their etched edge unless the design took it away.
    for (Design& d : b)
        if (d.kind == Kind::Frame) d.border = d.name != strip;
    return b;
}

// The settings panel table, in the same container-first order. The subject options are not in it;
// subjectOptionPlace gives only their positions.
QList<Design> buildPanel() {
    const QString holder = QStringLiteral("Picture_Holder");
    const QString frame1 = QStringLiteral("Frame1");
    const QString frame2 = QStringLiteral("Frame2");
    const QString frame7 = QStringLiteral("Frame7");
    const QString frame9 = QStringLiteral("Frame9");
    const QString frame3 = QStringLiteral("Frame3");
    const Font n975{kNarrow, 9.75, false};
    const Font n975b{kNarrow, 9.75, true};
    const Font n12b{kNarrow, 12, true};
    const Font n12{kNarrow, 12, false};
    QList<Design> p;
    p << D(holder, {}, Kind::Picture, {30, 45, 4500, 10740}, {}, 0xEAD2AE);
    Design shape1 = D(QStringLiteral("Shape1"), holder, Kind::Shape, {120, 120, 4215, 3495}, {}, kRest);
    Design shape3 = D(QStringLiteral("Shape3"), holder, Kind::Shape, {120, 3720, 4215, 2655}, {}, 0xFFFFC0);
    Design shape4 =
        D(QStringLiteral("Shape4"), holder, Kind::Shape, {120, 9570, 4215, 975}, {}, kButtonFace, 0xFFC0C0);
    shape1.border = shape3.border = shape4.border = true;
    p << shape1 << shape3 << shape4;
    p << D(frame1, holder, Kind::Frame, {270, 120, 3975, 3375}, QStringLiteral("Vakgebied"), kRest, kNone,
           n12b);
    // Starts hidden, like the chapter combo below it.
    Design sel = D(QStringLiteral("Label_Sel_Hoofdstuk"), frame1, Kind::Label, {120, 2400, 3735, 375},
                   QStringLiteral("Selecteer een hoofdstuk."), 0x80FFFF, 0x000000, n12b);
    sel.border = sel.centred = true;
    sel.visible = false;
    p << sel;
    Design combo = D(QStringLiteral("Combo_Hoofdstuk"), frame1, Kind::Combo, {120, 2880, 3735, 360}, {},
                     kNone, kNone, n975b);
    combo.visible = false;
    p << combo;
    p << D(frame2, holder, Kind::Frame, {240, 3720, 3975, 2535}, QStringLiteral("Sound"), 0xFFFFC0, kNone,
           n12b);
    p << D(frame7, frame2, Kind::Frame, {120, 240, 2175, 2175}, {}, 0xFFFFC0);
    p << D(QStringLiteral("CMD_Snd_OnOff"), frame7, Kind::Button, {120, 360, 1215, 300},
           QStringLiteral("Muziek"), kButtonFace, kNone, n975);
    Design aanUit = D(QStringLiteral("Label_Geluid_AanUit"), frame7, Kind::Label, {1320, 360, 735, 315},
                      QStringLiteral("AAN"), 0xC0FFC0, 0x000000, n975b);
    aanUit.border = aanUit.centred = true;
    p << aanUit;
    p << D(QStringLiteral("Stemmen"), frame7, Kind::Combo, {120, 840, 1935, 360}, {}, kNone, kNone, n975b);
    p << D(QStringLiteral("Combo_Midi"), frame7, Kind::Combo, {120, 1560, 1935, 360}, {}, kNone, kNone,
           n975b);
    p << D(frame9, frame2, Kind::Frame, {2400, 240, 1455, 2175}, QStringLiteral("Volume"), 0xFFFFC0, kNone,
           n975b);
    Design master = D(QStringLiteral("Label1"), frame9, Kind::Label, {120, 300, 615, 255},
                      QStringLiteral("Master"), 0xFFFFC0, 0x000000, n975b);
    Design muziek = D(QStringLiteral("Label_Midi"), frame9, Kind::Label, {720, 300, 615, 255},
                      QStringLiteral("Muziek"), 0xFFFFC0, 0x000000, n975b);
    master.centred = muziek.centred = true;
    p << master << muziek;
    p << D(QStringLiteral("VScroll_Wav"), frame9, Kind::VScroll, {240, 600, 375, 1455});
    p << D(QStringLiteral("VScroll_Volume_Midi"), frame9, Kind::VScroll, {840, 600, 375, 1455});
    Design dragIt = D(QStringLiteral("Label2"), holder, Kind::Label, {120, 6960, 4215, 375},
                      QStringLiteral("DragIt"), 0xEAD2AE, 0x000000, {kNarrow, 15.75, true});
    dragIt.centred = true;
    p << dragIt;
    p << D(frame3, holder, Kind::Frame, {240, 9600, 3975, 855}, {}, kButtonFace, kNone, n12);
    p << D(QStringLiteral("CMD_Help"), frame3, Kind::Button, {210, 240, 1740, 495}, QStringLiteral("Help"),
           0xC0FFC0, kNone, n12);
    p << D(QStringLiteral("CMD_OK"), frame3, Kind::Button, {1950, 240, 1740, 495}, QStringLiteral("OK"),
           0xFFC0C0, kNone, n12);
    // Unlike on the board, every frame of the panel has the etched edge.
    for (Design& d : p)
        if (d.kind == Kind::Frame) d.border = true;
    return p;
}
} // namespace

namespace {
// Creates one control under holder from its Design. For an Option or scroll-bar entry it returns
// null when there is no Special factory or the factory makes nothing; build then leaves the name
// unmapped, so anything inside it is skipped too.
QWidget* make(const Design& d, QWidget* holder, const Special& special) {
    const QByteArray name = d.name.toLatin1();
    const QRect r = d.pixels();
    QWidget* w = nullptr;
    switch (d.kind) {
    case Kind::Picture:
        w = new VbPicture(holder, name.constData(), r);
        break;
    case Kind::Image: {
        auto* image = new VbImage(holder, name.constData(), r, true);
        image->setBorder(d.border);
        w = image;
        break;
    }
    case Kind::Label: {
        auto* label = new VbLabel(holder, name.constData(), r, d.caption);
        label->setBorder(d.border);
        // Labels are aligned to the top; centring is horizontal only.
        label->setAlignment((d.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        w = label;
        break;
    }
    case Kind::Text: {
        auto* text = new VbLockedText(holder, name.constData(), r, d.caption);
        text->setAlignment(d.centred ? Qt::AlignHCenter : Qt::AlignLeft);
        w = text;
        break;
    }
    case Kind::Memo: {
        auto* memo = new VbMemo(holder, name.constData(), r);
        memo->setReadOnly(true);
        memo->setFrameShape(QFrame::NoFrame);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setText(d.caption);
        w = memo;
        break;
    }
    case Kind::Button:
        w = new VbButton(holder, name.constData(), r, d.caption);
        break;
    case Kind::Frame:
        w = new VbFrame(holder, name.constData(), r, d.caption, d.border);
        break;
    case Kind::Shape: {
        auto* shape = new VbShape(holder, name.constData(), r, d.back, d.border);
        // A bordered shape edges in its fore colour, or in its fill colour when it has none.
        // Example: Shape4 edges in 0xFFC0C0, while Shape1 edges in kRest.
        if (d.border) shape->setBorderColor(d.fore != kNone ? d.fore : d.back);
        w = shape;
        break;
    }
    case Kind::Combo:
        w = new VbComboBox(holder, name.constData(), r, false);
        break;
    case Kind::Option:
    case Kind::HScroll:
    case Kind::VScroll:
        w = special ? special(d, holder) : nullptr;
        break;
    }
    if (!w) return nullptr;
    // Shapes already took their colour in the constructor, so back and fore colours are applied
    // only to the other kinds.
    if (d.kind != Kind::Shape) {
        if (d.back != kNone) Vb::setBackColor(w, d.back);
        if (d.fore != kNone) Vb::setForeColor(w, d.fore);
    }
    // An empty family keeps the toolkit's font; otherwise Look::font builds one from the family,
    // size and style.
    if (!d.font.isEmpty()) w->setFont(Look::font(d.font, d.points, d.bold, d.italic));
    if (!d.visible) w->hide();
    if (!d.enabled) w->setEnabled(false);
    return w;
}
} // namespace

// Walks designs in order and adds each new widget to made. Entries already in made are left as
// given, so a caller can pass a prefilled map or build one table on top of another. An entry whose
// container is not in made is skipped.
QHash<QString, QWidget*> build(QWidget* window, const QList<Design>& designs, QHash<QString, QWidget*> made,
                               const Special& special) {
    for (const Design& d : designs) {
        if (made.contains(d.name)) continue;
        // An empty container means the window itself; any other container is looked up among the
        // widgets made so far, which is why the order of the table matters.
        QWidget* holder = d.container.isEmpty() ? window : made.value(d.container);
        if (!holder) continue;
        if (QWidget* w = make(d, holder, special)) made.insert(d.name, w);
    }
    return made;
}

// Every make call works from this pixel rectangle, converted from the stored twips by Look::twips.
QRect Design::pixels() const {
    return Look::twips(left, top, width, height);
}

// Built on the first call and kept for the program's lifetime; later calls return the same list.
const QList<Design>& board() {
    static const QList<Design> all = buildBoard();
    return all;
}

// Same one-time construction as board().
const QList<Design>& panel() {
    static const QList<Design> all = buildPanel();
    return all;
}

// The place of the option for subject vakIndex 1..11. Index 0 is a placeholder, and any value out
// of range gives a null QPoint. Example: subject 4 gives (2115, 360), the top of the second
// column.
QPoint subjectOptionPlace(int vakIndex) {
    static const QPoint places[] = {{},           {120, 360},   {120, 690},   {120, 1020},
                                    {2115, 360},  {2115, 690},  {120, 1350},  {120, 1650},
                                    {2070, 1980}, {2100, 1020}, {2100, 1350}, {120, 1980}};
    return vakIndex >= 1 && vakIndex <= 11 ? places[vakIndex] : QPoint();
}

} // namespace DragItLayout

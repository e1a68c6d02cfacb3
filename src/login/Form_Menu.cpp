/*
 * Builds the menu screen and handles its buttons. The constructor lays out a sliding banner, three
 * game buttons, three formula rows each with a score label, side buttons and name and class
 * labels, and wires every click. Each game or formula button first reads a teacher switch from the
 * single "Data" record through SchakelaarAan and opens its screen only when that switch is on.
 * Form_Activate recolours the formula rows from the same switches. The main-menu button hides this
 * screen, shows the home screen, signals the Arduino and restarts the home loop when a settings
 * option is selected there.
 */
#include "login/Form_Menu.h"

#include "frame/data/Store.h"
#include "frame/screens/Screens.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/PacedSlide.h"
#include "login/HomeArt.h"
#include "platform/Platform.h"

using Look::twips;

namespace {
// Like the login screen's helper, but with an italic flag for the side buttons.
QFont narrow(double points, bool bold = true, bool italic = false) {
    return Look::font(QStringLiteral("Arial Narrow"), points, bold, italic);
}
// Row colours: open when the switch is true, closed when it is false. Rows are built open and
// change only in Form_Activate.
const quint32 kRowOpen = 0x400000;
const quint32 kRowClosed = 0x8080FF;
} // namespace

Form_Menu::Form_Menu() : Form(QStringLiteral("Form_Menu")) {
    Vb::setBackColor(this, 0x000000);
    VbPicture* holder = createHolder(0x000000);
    holder->setPicture(HomeArt::menuBackdrop());

    Picture1 = new VbPicture(holder, "Picture1", twips(240, 240, 18615, 2055));
    // The strip is 28860 twips wide inside an 18615-twip picture. Image1, created after it, is
    // drawn on top, and clicking Image1 slides the strip.
    Image2 = new VbImage(Picture1, "Image2", twips(0, 0, 28860, 2160));
    Image2->setPicture(HomeArt::menuBannerStrip());
    Image2->setBorder(true);
    Image1 = new VbImage(Picture1, "Image1", twips(15, 15, 18585, 2160));
    Image1->setPicture(HomeArt::menuBanner());
    connect(Image1, &VbImage::clicked, this, &Form_Menu::Image1_Click);

    Frame2 = new VbFrame(holder, "Frame2", twips(1440, 6960, 9855, 2415));
    // Each game button gets art 0, 1 or 2 from HomeArt::gameButton; the three sit side by side in
    // Frame2.
    const auto gameButton = [&](const char* name, int left, int art, const QString& tip) {
        auto* b = new VbButton(Frame2, name, twips(left, 240, 3015, 1935));
        Vb::setBackColor(b, 0xFFFFFF);
        b->setPicture(HomeArt::gameButton(art));
        b->setToolTip(tip);
        return b;
    };
    CMD_Game_slepen = gameButton("CMD_Game_slepen", 240, 0, QStringLiteral("YOU WILL DRAG IT"));
    CMD_Game_Richten = gameButton("CMD_Game_Richten", 3480, 1, QStringLiteral("YOU WILL AIM IT"));
    CMD_Game = gameButton("CMD_Game", 6600, 2, QStringLiteral("YOU GAME IT"));
    connect(CMD_Game_slepen, &QPushButton::clicked, this, &Form_Menu::CMD_Game_slepen_Click);
    connect(CMD_Game_Richten, &QPushButton::clicked, this, &Form_Menu::CMD_Game_Richten_Click);
    connect(CMD_Game, &QPushButton::clicked, this, &Form_Menu::CMD_Game_Click);

    Frame_Menu = new VbFrame(holder, "Frame_Menu", twips(1440, 3720, 9855, 3135));
    // Element 0 is empty because the rows use indexes 1 to 3. Frame_BTN_Score, CMD_Keuze and
    // Label_Scores are likewise filled only from index 1.
    const QString captions[4] = {{},
                                 QStringLiteral("Kracht = Massa x Versnellling"),
                                 QStringLiteral("Spanning = Stroom x Weerstand"),
                                 QStringLiteral("Vermogen = Spanning x Stroom")};
    // Row i has top 240 + (i - 1) × 960, which gives 240, 1200 and 2160. Each row is 855 high,
    // leaving 105 twips between rows.
    for (int i = 1; i <= 3; ++i) {
        // Names such as "Frame_BTN_Score(2)" are turned into Latin-1 byte arrays because the
        // constructors take const char*. Each array lives until the end of this iteration, after
        // its pointer is used.
        const QByteArray frameName = QStringLiteral("Frame_BTN_Score(%1)").arg(i).toLatin1();
        const QByteArray buttonName = QStringLiteral("CMD_Keuze(%1)").arg(i).toLatin1();
        const QByteArray labelName = QStringLiteral("Label_Scores(%1)").arg(i).toLatin1();
        Frame_BTN_Score[i] = new VbFrame(Frame_Menu, frameName.constData(),
                                         twips(240, 240 + (i - 1) * 960, 9360, 855), QString(), false);
        Vb::setBackColor(Frame_BTN_Score[i], kRowOpen);
        CMD_Keuze[i] =
            new VbButton(Frame_BTN_Score[i], buttonName.constData(), twips(240, 120, 4575, 615), captions[i]);
        CMD_Keuze[i]->setFont(narrow(12));
        Label_Scores[i] = new VbLabel(Frame_BTN_Score[i], labelName.constData(), twips(5400, 240, 3000, 375),
                                      QStringLiteral("Nog niet gespeeld."));
        Vb::setBackColor(Label_Scores[i], kRowOpen);
        Vb::setForeColor(Label_Scores[i], 0xFFC0C0);
        Label_Scores[i]->setFont(narrow(14.25));
        Label_Scores[i]->setWordWrap(false);
        // i is captured by value, so each button passes its own row number.
        connect(CMD_Keuze[i], &QPushButton::clicked, this, [this, i] { CMD_Keuze_Click(i); });
    }

    Frame3 = new VbFrame(holder, "Frame3", twips(13125, 6960, 4575, 2775));
    const auto sideButton = [&](const char* name, int top, const QString& caption, quint32 back,
                                bool italic) {
        auto* b = new VbButton(Frame3, name, twips(240, top, 4020, 750), caption);
        Vb::setBackColor(b, back);
        b->setFont(narrow(12, true, italic));
        return b;
    };
    CMD_Mijn_Resultaten =
        sideButton("CMD_Mijn_Resultaten", 300, QStringLiteral("Mijn resultaten"), 0x80C0FF, true);
    CMD_Help = sideButton("CMD_Help", 1050, QStringLiteral("Help"), 0xC0FFC0, true);
    CMD_Hoofdmenu = sideButton("CMD_Hoofdmenu", 1800, QStringLiteral("Hoofdmenu"), 0xFFC0C0, false);
    connect(CMD_Help, &QPushButton::clicked, this, &Form_Menu::CMD_Help_Click);
    connect(CMD_Hoofdmenu, &QPushButton::clicked, this, &Form_Menu::CMD_Hoofdmenu_Click);

    Frame1 = new VbFrame(holder, "Frame1", twips(13125, 3480, 4575, 1335));
    const auto fixedLabel = [&](const char* name, int top, const QString& caption) {
        auto* l = new VbLabel(Frame1, name, twips(120, top, 1215, 420), caption);
        Vb::setBackColor(l, 0x400000);
        Vb::setForeColor(l, 0xFFC0C0);
        l->setBorder(true);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(narrow(12));
        return l;
    };
    Label1 = fixedLabel("Label1", 240, QStringLiteral("Naam "));
    Label2 = fixedLabel("Label2", 720, QStringLiteral("Klas "));
    const auto valueLabel = [&](const char* name, int top) {
        auto* l = new VbLabel(Frame1, name, twips(1320, top, 3135, 420));
        Vb::setBackColor(l, 0x400000);
        Vb::setForeColor(l, 0x00FFFF);
        l->setBorder(true);
        l->setWordWrap(false);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setFont(narrow(12));
        return l;
    };
    Label_Menu_Naam = valueLabel("Label_Menu_Naam", 270);
    Label_Menu_Klas = valueLabel("Label_Menu_Klas", 720);
}

// Returns true only if the "Data" table has a record whose given column isTrue. An empty table
// counts as off. On a store error the error is shown and false is returned without the switch
// message. When the switch is off, the pupil is told the teacher has disabled it.
bool Form_Menu::SchakelaarAan(const QString& column) {
    bool on = false;
    try {
        // One short operation: the switch is read and the database closed at once, so
        // nothing stays open while the game that follows runs.
        Database db = Database::open(Database::Access::Read);
        Recordset rs = db.OpenRecordset(QStringLiteral("Data"));
        on = !rs.eof() && isTrue(rs.Field(column));
        rs.Close();
        db.Close();
    } catch (const StoreError& e) {
        showStoreError(e);
        return false;
    }
    if (!on) MsgBox(QStringLiteral("Deze is momenteel door de docent uitgeschakeld!"));
    return on;
}

// This menu stays visible behind the game, unlike with the formula rows. VakIndex is set to 1
// after the screen shows and before its sprites are read.
void Form_Menu::CMD_Game_slepen_Click() {
    if (!SchakelaarAan(QStringLiteral("DragIt Speelbaar"))) return;
    if (DragItScreen* dragIt = Screens::Form_DragIt()) {
        dragIt->Show();
        Settings::get().VakIndex = 1;
        dragIt->InlezenSprites();
    }
}

void Form_Menu::CMD_Game_Richten_Click() {
    if (!SchakelaarAan(QStringLiteral("AimIt Speelbaar"))) return;
    // A null screen is skipped silently, after the switch check has already passed.
    if (Form* aimIt = Screens::Form_AimIt()) aimIt->Show();
}

void Form_Menu::CMD_Game_Click() {
    if (!SchakelaarAan(QStringLiteral("GotIt Speelbaar"))) return;
    if (Form* gotIt = Screens::Form_Game()) gotIt->Show();
}

// Row 1 checks the Nask switch; rows 2 and 3 share the Elektro switch. Any index other than 1 or 2
// opens Form_PUI; for example, 3 checks Elektro and opens Form_PUI.
void Form_Menu::CMD_Keuze_Click(int index) {
    const QString column =
        index == 1 ? QStringLiteral("Nask Speelbaar") : QStringLiteral("Elektro Speelbaar");
    if (!SchakelaarAan(column)) return;
    DrillScreen* drill = index == 1   ? Screens::Form_Fma()
                         : index == 2 ? Screens::Form_UIR()
                                      : Screens::Form_PUI();
    if (!drill) return;
    drill->Show();
    // The menu hides only after the drill is shown, so a null screen leaves the menu in place.
    Hide();
}

// Both values stay null when the table is empty or a field is empty, and colourRows then leaves
// those rows as they are. Row 1 follows Nask and rows 2 and 3 follow Elektro, the same columns
// CMD_Keuze_Click checks. A store error returns before any row is recoloured.
void Form_Menu::Form_Activate() {
    QVariant nask, elektro;
    try {
        Database db = Database::open(Database::Access::Read);
        Recordset rs = db.OpenRecordset(QStringLiteral("data"));
        if (!rs.eof()) {
            nask = rs.Field(QStringLiteral("Nask speelbaar"));
            elektro = rs.Field(QStringLiteral("Elektro speelbaar"));
        }
        rs.Close();
        db.Close();
    } catch (const StoreError& e) {
        showStoreError(e);
        return;
    }
    const auto colourRows = [this](const QVariant& v, std::initializer_list<int> rows) {
        if (v.isNull()) return; // an empty switch keeps the colour the rows have
        const quint32 c = isTrue(v) ? kRowOpen : kRowClosed;
        for (int r : rows) {
            Vb::setBackColor(Frame_BTN_Score[r], c);
            Vb::setBackColor(Label_Scores[r], c);
        }
    };
    colourRows(nask, {1});
    colourRows(elektro, {2, 3});
}

QString Form_Menu::helpText() {
    const QStringList lines = {
        QStringLiteral("Er zijn verschillende onderdelen die je kunt trainen of gamen."),
        QString(),
        QStringLiteral("1. Natuurkunde Kracht = Massa x Versnelling."),
        QStringLiteral("    Hierbij moet je de grootheden F, m en a naar de juiste benaming slepen"),
        QString(),
        QStringLiteral("2. Natuurkunde en Elektro Spanning = Stroom x Weerstand"),
        QStringLiteral("    Hierbij moet je de grootheden U, I en R naar de juiste benaming slepen"),
        QString(),
        QStringLiteral("3. Elektro Vermogen = Spanning x Stroom"),
        QStringLiteral("    Hierbij moet je de grootheden P, U en I naar de juiste benaming slepen"),
        QString(),
        QStringLiteral("4. Leesplankje."),
        QStringLiteral("    Hier kun je zelf een vak en hoofdstuk kiezen om te leren."),
        QString(),
        QStringLiteral("5. I'll aim it"),
        QStringLiteral("    Nog niet klaar."),
        QString(),
        QStringLiteral("6. I Got It."),
        QStringLiteral("    Hier kun je laten zien dat je de beste bent."),
        QString(),
    };
    QString text;
    // CR is appended after every line, the last included; each empty entry becomes a blank line.
    for (const QString& l : lines)
        text += l + CR;
    return text;
}

void Form_Menu::CMD_Help_Click() {
    // The sound plays asynchronously, so the message box appears without waiting for it to finish.
    Sounds::play(QStringLiteral("\\Geluiden\\Help!.wav"), Sound::Async);
    MsgBox(helpText());
}

// The menu hides before the home screen shows. The text sent to the Arduino keeps its two trailing
// spaces. The home loop is restarted only when option 1 or 2 is selected, with DirectXLoopAan set
// before DirectX_Loop is called; with option 0 selected, nothing is restarted.
void Form_Menu::CMD_Hoofdmenu_Click() {
    Hide();
    HomeScreen* home = Screens::Form_Login();
    if (!home) return;
    home->Show();
    home->SendArduino(QStringLiteral("LOG IN  "));
    if (home->Option_Hall_Grootheden(1)->Value() || home->Option_Hall_Grootheden(2)->Value()) {
        Settings::get().DirectXLoopAan = true;
        home->DirectX_Loop();
    }
}

void Form_Menu::Image1_Click() {
    // One pixel a step with the event pump in between: clicks still work meanwhile.
    const auto place = [this](double left) { Image2->move(int(left), Image2->y()); };
    // The strip slides left by kBannerTravel one pixel per step and then back to 0. Only x
    // changes; place keeps the current y.
    PacedSlide::run(Image2, 0, -kBannerTravel, -1, place, PacedSlide::Events::Pump);
    PacedSlide::run(Image2, -kBannerTravel, 0, 1, place, PacedSlide::Events::Pump);
}

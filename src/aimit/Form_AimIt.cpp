/*
 * Builds the AimIt play window from the layout table, then runs aiming and firing for the two
 * sides. A scroll step goes to aimStep, which moves the side's aim line and asks Aim::aim which
 * name box lies under its end; the fire button goes to fireStep, which has Aim::fire judge the
 * shot. InlezenSprites asks for each box's picture once per chapter load, and a picture may arrive
 * later. m_load and m_shownBox let a late picture land only while its load and the item's ask are
 * still current. The settings panel is fetched by name, slid in by CMD_Settings, and slid out when
 * its leave guard says so on a mouse move over the play area.
 */
#include "aimit/Form_AimIt.h"

#include "aimit/AimArt.h"
#include "aimit/AimItBuild.h"
#include "aimit/Form_Settings_AimIt.h"
#include "aimit/PanelRules.h"
#include "aimit/Shots.h"
#include "frame/catalogue/Catalogue.h"
#include "frame/services/Midi.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/PacedSlide.h"
#include "frame/toolkit/Pictures.h"
#include "frame/toolkit/Shapes.h"
#include "platform/Sound.h"

using Aim::Side;

namespace {
constexpr Side kSides[] = {Side::Links, Side::Rechts};
const QString kPanelName = QStringLiteral("Form_Settings_AimIt");
// The item pictures are stretched over their 140-pixel boxes: asked at that size, a
// camera's photo costs what the box shows. A WMF is drawn on the boxes' white.
const QSize kPictureSize(140, 140);
} // namespace

// AimItControls creates the controls of the aimIt() table inside the holder, and get<> finds them
// by their design names, so every name asked for here must match that table.
Form_AimIt::Form_AimIt() : Form(QStringLiteral("Form_AimIt")) {
    Vb::setBackColor(this, 0x000000);
    VbPicture* holder = createHolder(AimLayout::kSpeelveld);
    m_controls =
        std::make_unique<AimItControls>(holder, QStringLiteral("Picture_Main_Holder"), AimLayout::aimIt());
    const AimItControls& c = *m_controls;

    // Both sides' controls differ only by the side word in their names, so one loop fills m_sides,
    // indexed by int(s), and wires both sides alike.
    for (Side s : kSides) {
        const QString w = QString::fromLatin1(Aim::sideWord(s));
        SideControls& sc = m_sides[int(s)];
        sc.scroll = c.get<VbVScroll>(QStringLiteral("VScroll_") + w);
        sc.line = c.get<VbLine>(QStringLiteral("Line_") + w);
        sc.fire = c.get<VbButton>(QStringLiteral("CMD_Fire_") + w);
        sc.shotLabel = c.get<VbLabel>(QStringLiteral("Label_Shot_") + w);
        sc.item = c.get<VbImage>(QStringLiteral("Image_") + w);
        sc.shot = c.get<VbImage>(QStringLiteral("Image_%1_Shoot").arg(w));
        c.get<VbImage>(QStringLiteral("Image_Boog_") + w)->setPicture(AimArt::bow(s));
        sc.fire->setPicture(AimArt::fireButton(s));
        // Every step of the thumb aims: an arrow, the track, each move of a dragged
        // thumb and its release.
        connect(sc.scroll, &VbScrollBar::Change, this, [this, s](int v) { aimStep(s, v); });
        connect(sc.scroll, &VbScrollBar::Scroll, this, [this, s](int v) { aimStep(s, v); });
        // Each lambda captures its side, so both players share aimStep and fireStep.
        connect(sc.fire, &QPushButton::clicked, this, [this, s] { fireStep(s); });
    }
    // Boxes are numbered 1..kBoxes; element 0 of the array stays null.
    for (int i = 1; i <= Aim::kBoxes; ++i)
        Text_Lijst_Namen[i] = c.get<VbLockedText>(QStringLiteral("Text_Lijst_Namen(%1)").arg(i));
    Label_Omschrijving = c.get<VbLabel>(QStringLiteral("Label_Omschrijving"));
    Label_Formule = c.get<VbLabel>(QStringLiteral("Label_Formule"));
    Label_Goed = c.get<VbLabel>(QStringLiteral("Label_Goed"));
    Label_Fout = c.get<VbLabel>(QStringLiteral("Label_Fout"));
    CMD_Start_Game = c.get<VbButton>(QStringLiteral("CMD_Start_Game"));
    CMD_Help = c.get<VbButton>(QStringLiteral("CMD_Help"));
    CMD_Settings = c.get<VbButton>(QStringLiteral("CMD_Settings"));
    CMD_Hoofdmenu = c.get<VbButton>(QStringLiteral("CMD_Hoofdmenu"));
    CMD_Reset = c.get<VbButton>(QStringLiteral("CMD_Reset"));
    m_slideIn.emplace(CMD_Hoofdmenu);

    connect(CMD_Hoofdmenu, &QPushButton::clicked, this, &Form_AimIt::CMD_Hoofdmenu_Click);
    connect(CMD_Settings, &QPushButton::clicked, this, &Form_AimIt::CMD_Settings_Click);
    connect(CMD_Reset, &QPushButton::clicked, this, &Form_AimIt::CMD_Reset_Click);
    connect(holder, &VbPicture::mouseMoved, this, &Form_AimIt::Picture_Main_Holder_MouseMove);
}

Form_AimIt::~Form_AimIt() = default;

Form_Settings_AimIt* Form_AimIt::panel() {
    return Forms::touch<Form_Settings_AimIt>(kPanelName);
}

// HerstelInstellingen puts Aim::kNoName on the shot labels; on the first load they are emptied
// again.
void Form_AimIt::Form_Load() {
    HerstelInstellingen();
    for (const SideControls& sc : m_sides)
        sc.shotLabel->setCaption(QString());
    Midi::StartGameMusic(AimPanel::kFirstPiece);
}

// The music resumes only with sound on and the piece not already playing, so a window that is
// activated again does not restart a running piece.
void Form_AimIt::Form_Activate() {
    Form_Resize();
    const auto& piece = Midi::HuidigMuziekStuk();
    if (!piece) return;
    piece->setLooping(true);
    // Our player starts a piece from its beginning: a piece that plays goes on.
    if (Settings::get().GeluidAan && !piece->Playing()) piece->PlayMusic();
}

// Index 0 shows "--" in both labels. For 2..7 only the description changes, because
// Combo_Hoofdstuk_Click sets Label_Formule right after this call. Any other index changes neither
// label.
void Form_AimIt::Settings_Grootheden(int index) {
    Settings::get().VakIndex = index;
    InlezenSprites();
    CMD_Start_Game->setEnabled(true);
    if (index == 0) {
        Label_Omschrijving->setCaption(QStringLiteral("--"));
        Label_Formule->setCaption(QStringLiteral("--"));
    } else if (index >= 2 && index <= 7) {
        Label_Omschrijving->setCaption(Catalogue::subject(index)->name);
    }
}

// Raising m_load makes boxPictureCame drop every picture still on its way for the load before.
void Form_AimIt::HerstelInstellingen() {
    m_names.clear();
    for (int i = 1; i <= Aim::kBoxes; ++i) {
        Text_Lijst_Namen[i]->hide();
        Text_Lijst_Namen[i]->setText(QString());
    }
    ++m_load;
    m_boxPictures.fill(QPixmap());
    for (const SideControls& sc : m_sides) {
        sc.item->setPicture(QPixmap());
        sc.shot->setPicture(QPixmap());
        sc.shotLabel->setCaption(Aim::kNoName);
    }
    Label_Goed->setCaption(QStringLiteral("0"));
    Label_Fout->setCaption(QStringLiteral("0"));
}

// The clearing runs first, so the new load gets a fresh m_load, which each picture request
// captures. The load also returns the parts folder, which is stored back in the settings.
void Form_AimIt::InlezenSprites() {
    HerstelInstellingen();
    Settings& s = Settings::get();
    s.OnderdelenMap = m_names.load(s.VakIndex, panel()->Combo_Hoofdstuk->Text(), s.OnderdelenMap);
    for (int i = 1; i <= m_names.aantalNamen(); ++i) {
        const Aim::NameBox& b = m_names.box(i);
        Text_Lijst_Namen[i]->setText(b.text);
        Vb::setTag(Text_Lijst_Namen[i], b.tag);
        Text_Lijst_Namen[i]->show();
        const QString picture = Aim::itemPicture(m_names, i, s.OnderdelenMap);
        // A box without a picture keeps the empty pixmap the clearing left.
        if (picture.isEmpty()) continue;
        m_boxPictures[i] = Pictures::shown(Pictures::boxed(
            picture, kPictureSize, Qt::white, this,
            [this, load = m_load, i](const QImage& later) { boxPictureCame(load, i, later); }));
    }
    // Both sides re-aim at their current line ends, so their feedback matches the new column.
    Check_Langslopen(Side::Links);
    Check_Langslopen(Side::Rechts);
}

namespace {
// A voice stem is used only for a StemIndex in 1..8; any other index gives an empty stem.
Aim::Chapter chapterInUse(const VbLabel* formule) {
    const Settings& s = Settings::get();
    const QString stem = s.StemIndex >= 1 && s.StemIndex <= 8 ? s.StemNamen[s.StemIndex] : QString();
    return Aim::Chapter{s.VakIndex, s.OnderdelenMap, formule->Caption(), stem};
}
} // namespace

// A box outside 1..kBoxes shows no picture. The item's ask is read after setPicture, so it names
// this very picture: if the item shows box 3 at ask 7 and the side aims elsewhere (ask 8), a late
// picture for box 3 no longer matches.
void Form_AimIt::showBoxPicture(Side side, int box) {
    VbImage* item = m_sides[int(side)].item;
    item->setPicture(box >= 1 && box <= Aim::kBoxes ? m_boxPictures[box] : QPixmap());
    m_shownBox[int(side)] = {box, item->pictureAsk()};
}

void Form_AimIt::boxPictureCame(quint64 load, int box, const QImage& picture) {
    // The picture belongs to a chapter load that has since been cleared or replaced.
    if (load != m_load) return;
    m_boxPictures[box] = Pictures::shown(picture);
    // A side still aiming at the box shows it now; one that moved on or fired has
    // another picture, which stays.
    for (Side s : kSides) {
        const ShownBox& shown = m_shownBox[int(s)];
        if (shown.box == box && m_sides[int(s)].item->pictureAsk() == shown.ask) showBoxPicture(s, box);
    }
}

// Any aim thins both lines, so a fired side's thick line returns to width 1. The box comes from
// the line's end height Y2. Box 0 clears both images and plays no voice.
void Form_AimIt::Check_Langslopen(Side side) {
    for (const SideControls& sc : m_sides)
        sc.line->setBorderWidth(1);
    const SideControls& sc = m_sides[int(side)];
    const Aim::Aiming a = Aim::aim(m_names, sc.line->Y2(), chapterInUse(Label_Formule));
    sc.shotLabel->setCaption(a.caption);
    if (a.box == 0) {
        sc.item->setPicture(QPixmap());
        sc.shot->setPicture(QPixmap());
        return;
    }
    showBoxPicture(side, a.box);
    // The names speak whatever the sound switch says.
    if (!a.voice.isEmpty()) Sounds::playIfExists(a.voice, Sound::Async);
}

void Form_AimIt::Check_Antwoord(Side side) {
    const SideControls& sc = m_sides[int(side)];
    const Aim::Shot s = Aim::fire(m_names, side, sc.line->Y2(), chapterInUse(Label_Formule));
    sc.shotLabel->setCaption(s.caption);
    if (!s.shotPicture.isEmpty()) Pictures::showBoxed(sc.shot, s.shotPicture);
    // The laser is told of a hit (1) when the shot found a box and of a miss (0) otherwise.
    Sound_Laser(s.box != 0 ? 1 : 0);
    if (!s.itemPicture.isEmpty()) Pictures::showBoxed(sc.item, s.itemPicture);
}

void Form_AimIt::Sound_Laser(int raak) {
    const QString file = Aim::laserSound(raak);
    if (!file.isEmpty()) Sounds::playIfExists(file, Sound::Async);
}

// Steps that Aim::aimable rejects leave the line and the feedback as they were. The line's end
// follows the side's pivot and the value, and a shot picture from an earlier fire is cleared.
void Form_AimIt::aimStep(Side side, int v) {
    if (!Aim::aimable(v)) return;
    const SideControls& sc = m_sides[int(side)];
    SchietLengte = Aim::schietLengte(Aim::pivot(side).reach, v);
    const QPointF end = Aim::endPoint(side, v);
    sc.line->setX2(end.x());
    sc.line->setY2(end.y());
    sc.shot->setPicture(QPixmap());
    Check_Langslopen(side);
}

// The line is drawn 5 wide until the next aim of either side or a reset.
void Form_AimIt::fireStep(Side side) {
    const SideControls& sc = m_sides[int(side)];
    if (!Aim::aimable(sc.scroll->Value())) return;
    sc.line->setBorderWidth(5);
    Check_Antwoord(side);
}

void Form_AimIt::CMD_Reset_Click() {
    for (const SideControls& sc : m_sides) {
        sc.line->setBorderWidth(1);
        sc.fire->setEnabled(true);
    }
}

void Form_AimIt::CMD_Hoofdmenu_Click() {
    HerstelInstellingen();
    Form_Settings_AimIt* p = panel();
    p->leaveGame();
    // Subject 1 is set after the clearing.
    Settings::get().VakIndex = 1;
    // The panel lies above every page: left out, it would stay over the menu. It rests
    // hidden at its place, as after a slide-out, until "Instellingen" brings it back.
    // Hidden before the music stops: activation handed back to this window would start
    // the piece again.
    if (p->Visible()) {
        // A left edge at the window's width is the spot where the slide-in starts.
        p->setLeft(Width());
        p->Hide();
    }
    const auto& piece = Midi::HuidigMuziekStuk();
    if (piece && piece->Playing()) piece->StopMusic();
    Hide();
}

// The slide runs from the window's right edge to the resting left. Show puts the panel at that
// edge before showing it and starts a new leave attempt. Arrived sets the exact resting place once
// the paced steps end.
void Form_AimIt::CMD_Settings_Click() {
    Form_Settings_AimIt* p = panel();
    const int w = Width();
    const int r = AimPanel::restingLeft(w, p->Width());
    m_slideIn->run({.panel = p,
                    .from = double(w),
                    .to = double(r),
                    .place = [p](double x) { p->setLeft(x); },
                    .paceMs = AimPanel::kSlideInPaceMs,
                    .show =
                        [p, w] {
                            p->setLeft(w);
                            p->Show();
                            p->leaveGuard().newAttempt();
                        },
                    .arrived = [p, r] { p->setLeft(r); }});
}

void Form_AimIt::Picture_Main_Holder_MouseMove(QPoint pos) {
    // Only a move over the bare play area counts, or over its shapes and lines, which
    // take no mouse of their own; a move over a control (a disabled one included, such
    // as "Menu" while the panel comes in) is that control's.
    const QWidget* under = Picture_Main_Holder()->childAt(pos);
    if (under && !qobject_cast<const VbShape*>(under) && !qobject_cast<const VbLine*>(under)) return;
    Form_Settings_AimIt* p = panel();
    // The guard decides from the panel's visibility, its hint and the chosen chapter: ignore the
    // move, warn, or let the panel leave.
    switch (p->leaveGuard().mouseMove(p->Visible(), p->hintShown(), p->Combo_Hoofdstuk->Text())) {
    case AimPanel::LeaveGuard::Outcome::Nothing:
        break;
    case AimPanel::LeaveGuard::Outcome::Warn:
        MsgBox(AimPanel::kChooseFirst);
        break;
    case AimPanel::LeaveGuard::Outcome::Leave:
        slideOut();
        break;
    }
}

// The panel goes from its resting left to the window's width. Hide runs once the slide has
// returned, leaving the panel at the spot where the next slide-in starts.
void Form_AimIt::slideOut() {
    Form_Settings_AimIt* p = panel();
    const int w = Width();
    // No events while it goes: nothing can be clicked on a panel on its way out.
    PacedSlide::run(
        p, AimPanel::restingLeft(w, p->Width()), w, AimPanel::kSlideOutStep, [p](double x) { p->setLeft(x); },
        PacedSlide::Events::Hold);
    p->Hide();
}

// The names registered here are the ones panel() and the settings panel's game() fetch.
void registerAimItForms() {
    Forms::registerForm(QStringLiteral("Form_AimIt"), [] { return new Form_AimIt(); });
    Forms::registerForm(kPanelName, [] { return new Form_Settings_AimIt(); });
}

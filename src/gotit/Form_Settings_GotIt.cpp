/*
 * Runs GotIt's settings panel. It builds its controls from a layout description, wires their
 * events, and passes each change straight to the game window. That window is looked up by name on
 * every use. Form_Load fills the voice and music lists once and parks the parts frame above the
 * window. Each Form_Activate re-reads which subject buttons the settings row enables and sets Tag
 * to "1". Subject and chapter choices reload the game's parts through Settings_Grootheden, and the
 * size and speed bars make the game re-read its sprites. OK clears the score column and slides the
 * panel off to the right before hiding it. Shared choices go through the Settings singleton
 * (GotItVak, StemIndex, GeluidAan, NegeerMidiKlik).
 */
#include "gotit/Form_Settings_GotIt.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"
#include "frame/data/Store.h"
#include "frame/services/GamePanel.h"
#include "frame/services/Midi.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "frame/toolkit/PacedSlide.h"
#include "frame/toolkit/Pictures.h"
#include "gotit/Form_Game.h"
#include "gotit/GotItRules.h"
#include "gotit/GotItTexts.h"
#include "gotit/LayoutBuilder.h"
#include "gotit/SettingsRow.h"
#include "platform/Platform.h"

#include <QButtonGroup>

namespace {
// Label_Weergave's back colour, set again at every subject choice.
constexpr quint32 kWordColour = 0x00C0FFFF;
// Handed to GamePanel::musicList together with the files found in the MIDI folder. Form_Load then
// selects list entry 0 without playing it.
const QString kFirstPiece = QStringLiteral("game.mid");
// The order in which the activation reads the subject switches.
constexpr int kSwitchOrder[] = {2, 3, 4, 5, 6, 7, 9, 10, 11, 8};
} // namespace

// Tag starts at "0", so no visit counts as begun until the first activation. buildLayout must run
// before the connects below, because they dereference the control pointers it fills.
Form_Settings_GotIt::Form_Settings_GotIt() : Form(QStringLiteral("Form_Settings_GotIt"), Kind::Panel) {
    setWindowTitle(QStringLiteral("Instellingen"));
    setTwipsSize(GotItLayout::kPanelWidthTwips, GotItLayout::kPanelHeightTwips);
    setTag(QStringLiteral("0"));
    buildLayout();

    for (int i = 1; i <= 11; ++i)
        connect(Option_Grootheden[i], &VbOption::selected, this,
                &Form_Settings_GotIt::Option_Grootheden_Click);
    connect(Combo_Hoofdstuk, &VbComboBox::clicked, this, &Form_Settings_GotIt::Combo_Hoofdstuk_Click);
    connect(CMD_OK, &QPushButton::clicked, this, &Form_Settings_GotIt::CMD_OK_Click);
    connect(CMD_Help, &QPushButton::clicked, this, &Form_Settings_GotIt::CMD_Help_Click);
    connect(CMD_Snd_OnOff, &QPushButton::clicked, this, &Form_Settings_GotIt::CMD_Snd_OnOff_Click);
    connect(Combo_Midi, &VbComboBox::clicked, this, &Form_Settings_GotIt::Combo_Midi_Click);
    connect(Stemmen, &VbComboBox::clicked, this, &Form_Settings_GotIt::Stemmen_Click);
    connect(CMD_Toon_Lijst_Onderdelen, &QPushButton::clicked, this,
            &Form_Settings_GotIt::CMD_Toon_Lijst_Onderdelen_Click);
    // The size, speed and music bars answer Change and Scroll alike. The wave volume has
    // no Scroll handler: a dragged thumb takes effect when it is let go.
    const auto both = [this](VbScrollBar* bar, void (Form_Settings_GotIt::*handler)()) {
        // One handler per bar, connected to both signals, so a thumb being dragged updates the
        // game continuously.
        connect(bar, &VbScrollBar::Change, this, handler);
        connect(bar, &VbScrollBar::Scroll, this, handler);
    };
    both(Hschroll_Grootte, &Form_Settings_GotIt::Hschroll_Grootte_Change);
    both(HScroll_Snelheid, &Form_Settings_GotIt::HScroll_Snelheid_Change);
    both(VScroll_Volume_Midi, &Form_Settings_GotIt::VScroll_Volume_Midi_Change);
    connect(VScroll_Wav, &VbScrollBar::Change, this, &Form_Settings_GotIt::VScroll_Wav_Change);
}

// LayoutBuilder returns the created controls keyed by design name, and each is cast to the type
// its name stands for.
void Form_Settings_GotIt::buildLayout() {
    const QHash<QString, QWidget*> c = LayoutBuilder::build(this, GotItLayout::settingsPanel(), true);
    const auto get = [&](const char* name) { return c.value(QLatin1String(name)); };
    Picture_Holder = static_cast<VbPicture*>(get("Picture_Holder"));
    Frame1 = static_cast<VbFrame*>(get("Frame1"));
    Label_Sel_Hoofdstuk = static_cast<VbLabel*>(get("Label_Sel_Hoofdstuk"));
    Combo_Hoofdstuk = static_cast<VbComboBox*>(get("Combo_Hoofdstuk"));
    Frame2 = static_cast<VbFrame*>(get("Frame2"));
    Frame7 = static_cast<VbFrame*>(get("Frame7"));
    CMD_Snd_OnOff = static_cast<VbButton*>(get("CMD_Snd_OnOff"));
    Label_Geluid_AanUit = static_cast<VbLabel*>(get("Label_Geluid_AanUit"));
    Stemmen = static_cast<VbComboBox*>(get("Stemmen"));
    Combo_Midi = static_cast<VbComboBox*>(get("Combo_Midi"));
    Frame9 = static_cast<VbFrame*>(get("Frame9"));
    Frame4 = static_cast<VbFrame*>(get("Frame4"));
    Frame_Snelheid = static_cast<VbFrame*>(get("Frame_Snelheid"));
    HScroll_Snelheid = static_cast<VbHScroll*>(get("HScroll_Snelheid"));
    Frame_Grootte = static_cast<VbFrame*>(get("Frame_Grootte"));
    Hschroll_Grootte = static_cast<VbHScroll*>(get("Hschroll_Grootte"));
    Frame8 = static_cast<VbFrame*>(get("Frame8"));
    Picture_Holder_Sprite = static_cast<VbPicture*>(get("Picture_Holder_Sprite"));
    Image_Voorbeeld = static_cast<VbImage*>(get("Image_Voorbeeld"));
    CMD_Toon_Lijst_Onderdelen = static_cast<VbButton*>(get("CMD_Toon_Lijst_Onderdelen"));
    CMD_Help = static_cast<VbButton*>(get("CMD_Help"));
    CMD_OK = static_cast<VbButton*>(get("CMD_OK"));

    VScroll_Wav = static_cast<VbVScroll*>(get("VScroll_Wav"));
    VScroll_Volume_Midi = static_cast<VbVScroll*>(get("VScroll_Volume_Midi"));

    // The exclusive group keeps exactly one subject button checked. Each button is created with
    // its subject index.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const GotItLayout::SubjectButton& b : GotItLayout::subjectButtons()) {
        const QPoint at = b.place;
        auto* o = new VbOption(Frame1, qPrintable(QStringLiteral("Option_Grootheden(%1)").arg(b.index)),
                               Look::twips(at.x(), at.y(), GotItLayout::kSubjectButtonTwips.width(),
                                           GotItLayout::kSubjectButtonTwips.height()),
                               Catalogue::subject(b.index)->text(Catalogue::Screen::GotIt), group, b.index);
        o->setFont(Look::font(QStringLiteral("Arial Narrow"), 9.75));
        // The array is indexed by subject number, so slot 0 stays empty.
        Option_Grootheden[std::size_t(b.index)] = o;
    }
    // This runs before the constructor connects the subject buttons, so checking subject 1 here
    // does not call Option_Grootheden_Click.
    Option_Grootheden[1]->setChecked(true);
}

// The window is fetched through Forms::touch on every call instead of being kept in a member.
Form_Game* Form_Settings_GotIt::game() const {
    return qobject_cast<Form_Game*>(Forms::touch(QStringLiteral("Form_Game")));
}

void Form_Settings_GotIt::Form_Load() {
    Settings& s = Settings::get();
    Form_Game* g = game();
    // Parks the parts frame fully above the window (y = -height), where
    // CMD_Toon_Lijst_Onderdelen_Click's slide starts and ends.
    g->Frame_Onderdelen->move(g->Frame_Onderdelen->x(), -g->Frame_Onderdelen->height());
    // Top is in twips: the play area holder's pixel y times kTwipsPerPixel, plus 30 twips.
    setTop(g->Picture_Main_Holder()->y() * Look::kTwipsPerPixel + 30);
    // The size preview shows the glove, a picture every chapter's field holds.
    // Asked at its own size: the size bar stretches it over boxes of 10 to 150 pixels.
    Pictures::show(Image_Voorbeeld, ContentTree::chapterFile(QString(), QStringLiteral("Box00.bmp")));

    {
        // Blocked so that adding entries does not call Stemmen_Click and overwrite StemIndex.
        const QSignalBlocker block(Stemmen);
        for (int i = 1; i <= GamePanel::kVoiceEntries; ++i)
            Stemmen->AddItem(s.StemNamen[std::size_t(i)]);
    }
    // StemIndex is 1-based (Stemmen_Click stores ListIndex + 1), and voiceListIndex turns it back
    // into a list position.
    Stemmen->setListIndex(GamePanel::voiceListIndex(s.StemIndex));

    {
        // Blocked so that filling the list starts no music.
        const QSignalBlocker block(Combo_Midi);
        const QStringList listed =
            Platform::content().list(QStringLiteral("\\Geluiden\\MIDI\\"), QStringLiteral("*.mid"));
        for (const QString& f : GamePanel::musicList(kFirstPiece, listed))
            Combo_Midi->AddItem(f);
    }
    // The click signal stays connected here. The flag makes Combo_Midi_Click return at once, so
    // selecting entry 0 neither plays music nor switches sound on.
    s.NegeerMidiKlik = true;
    Combo_Midi->setListIndex(0);
    s.NegeerMidiKlik = false;
}

// Reads the switches for subjects 2 to 11 in one SettingsRow::read. Subject 1 has no switch and is
// never disabled here. On a StoreError the error is shown, the buttons keep their previous state,
// and activation still finishes.
void Form_Settings_GotIt::Form_Activate() {
    const Settings& s = Settings::get();
    QStringList columns;
    for (int i : kSwitchOrder)
        columns << Catalogue::subjectSwitch(Catalogue::Screen::GotIt, i);
    try {
        const QHash<QString, QVariant> row = SettingsRow::read(columns);
        for (int i : kSwitchOrder)
            Option_Grootheden[std::size_t(i)]->setEnabled(
                isTrue(row.value(Catalogue::subjectSwitch(Catalogue::Screen::GotIt, i))));
    } catch (const StoreError& e) {
        showStoreError(e);
    }
    {
        // A voice set the panel does not offer (the home screen's eighth) shows no entry.
        const QSignalBlocker block(Stemmen);
        // Re-selected at every activation because StemIndex may have changed since the last visit.
        // Blocked so the selection is not written back.
        Stemmen->setListIndex(GamePanel::voiceListIndex(s.StemIndex));
    }
    showSound();
    // Tag "1" tells the game window that a visit is under way.
    setTag(QStringLiteral("1"));
    raise();
}

void Form_Settings_GotIt::showSound() {
    const bool on = Settings::get().GeluidAan;
    Label_Geluid_AanUit->setCaption(GamePanel::soundCaption(on));
    Vb::setBackColor(Label_Geluid_AanUit, GamePanel::soundColour(on));
}

// Clears the chapter list and resets Label_Weergave's caption, colour and Tag before storing the
// subject. Subject 1 has no chapters, so its parts load at once through Settings_Grootheden(1).
// Subjects 2 to 11 fill the chapter list and then wait for a chapter. For example, Index 4 fills
// the list, sets the caption to "Engels", shows the chapter controls and calls
// Settings_Grootheden(0).
void Form_Settings_GotIt::Option_Grootheden_Click(int Index) {
    Settings& s = Settings::get();
    Form_Game* g = game();
    Combo_Hoofdstuk->Clear();
    g->Label_Weergave->setCaption(QStringLiteral("Weergave"));
    Vb::setBackColor(g->Label_Weergave, kWordColour);
    Vb::setTag(g->Label_Weergave, QStringLiteral("0"));
    s.GotItVak = Index;
    if (Index == 1) {
        Label_Sel_Hoofdstuk->setVisible(false);
        g->Settings_Grootheden(s.GotItVak);
        Combo_Hoofdstuk->setVisible(false);
    } else {
        for (const Catalogue::Chapter& c : Catalogue::chapters(Catalogue::Screen::GotIt, Index))
            Combo_Hoofdstuk->AddItem(c.text);
        if (Index == 4) g->Label_Weergave->setCaption(QStringLiteral("Engels"));
        if (Index == 5) g->Label_Weergave->setCaption(QStringLiteral("Duits"));
    }
    BepaalVakNaam(s.GotItVak);
    // Runs after BepaalVakNaam, so the chapter controls appear and Settings_Grootheden(0) is
    // called only once the subject name is set.
    if (Index >= 2 && Index <= 11) {
        Label_Sel_Hoofdstuk->setVisible(true);
        g->Settings_Grootheden(0);
        Combo_Hoofdstuk->setVisible(true);
    }
}

// Loads the parts for the stored subject and chosen chapter. The chapter text put in Label_Formule
// is what the Start click later reads to pick the sprite size.
void Form_Settings_GotIt::Combo_Hoofdstuk_Click() {
    Form_Game* g = game();
    g->Settings_Grootheden(Settings::get().GotItVak);
    g->Label_Formule->setCaption(Combo_Hoofdstuk->Text());
}

void Form_Settings_GotIt::CMD_OK_Click() {
    Form_Game* g = game();
    // Scores and colours are reset before the chapter check, so they are cleared even when the
    // panel stays open.
    for (int i = 1; i <= 21; ++i) {
        g->Label_Score[std::size_t(i)]->setCaption(QStringLiteral("0"));
        Vb::setBackColor(g->Label_Score[std::size_t(i)], GotItRules::kButtonFace);
        Vb::setBackColor(g->Label_Onderdelen[std::size_t(i)], GotItRules::kButtonFace);
    }
    // The chapter label is visible only for subjects 2 to 11. With no chapter chosen there, the
    // panel refuses to close.
    if (!Label_Sel_Hoofdstuk->isHidden() && Combo_Hoofdstuk->Text().isEmpty()) {
        MsgBox(GotItTexts::selectChapter());
        return;
    }
    const int gameWidth = g->width() * Look::kTwipsPerPixel;
    // Slides the panel in twips, from its resting place (30 twips in from the right edge) to the
    // game window's right edge, then hides it.
    PacedSlide::run(
        this, gameWidth - Width() - 30, gameWidth, 1, [this](double x) { setLeft(x); },
        PacedSlide::Events::Hold);
    Hide();
}

void Form_Settings_GotIt::CMD_Help_Click() {
    MsgBox(QStringLiteral("Help"));
}

void Form_Settings_GotIt::CMD_Snd_OnOff_Click() {
    Midi::GeluidAanUit();
    showSound();
}

void Form_Settings_GotIt::Combo_Midi_Click() {
    Settings& s = Settings::get();
    // Set only while Form_Load selects the first entry.
    if (s.NegeerMidiKlik) return;
    Midi::SpeelMidi(Combo_Midi->Text());
    // Playing a chosen piece also turns sound on, and the label follows.
    s.GeluidAan = true;
    showSound();
}

void Form_Settings_GotIt::Stemmen_Click() {
    // ListIndex is -1 when nothing is selected, which leaves StemIndex alone. Otherwise it is
    // stored 1-based, so ListIndex 2 gives StemIndex 3.
    if (Stemmen->ListIndex() >= 0) Settings::get().StemIndex = Stemmen->ListIndex() + 1;
}

// Toggles the parts frame. Hiding slides it up to -height and then hides it. Showing makes it
// visible and raises it first, so the slide down is seen over the play area.
void Form_Settings_GotIt::CMD_Toon_Lijst_Onderdelen_Click() {
    Form_Game* g = game();
    VbFrame* f = g->Frame_Onderdelen;
    const int areaTop = g->Picture_Main_Holder()->y();
    if (!f->isHidden()) {
        CMD_Toon_Lijst_Onderdelen->setText(QStringLiteral("Toon Onderdelen"));
        PacedSlide::run(
            f, f->y(), -f->height(), -1, [f](double y) { f->move(f->x(), int(y)); },
            PacedSlide::Events::Pump);
        f->setVisible(false);
    } else {
        CMD_Toon_Lijst_Onderdelen->setText(QStringLiteral("Verberg Onderdelen"));
        f->setVisible(true);
        f->raise();
        // The frame rests in the band above the area; where the screen has no band,
        // inside the area's top.
        int rest = areaTop - f->height() + 2;
        // For example, with areaTop 100 and a frame 60 high the frame rests at y 42. With areaTop
        // 40 the same frame would sit at -18, so it rests at 40 instead.
        if (rest < 0) rest = areaTop;
        PacedSlide::run(
            f, f->y(), rest, 1, [f](double y) { f->move(f->x(), int(y)); }, PacedSlide::Events::Pump);
    }
}

void Form_Settings_GotIt::Hschroll_Grootte_Change() {
    Form_Game* g = game();
    // The size must be set before InlezenSprites, so the reload uses the new size.
    g->Grootte_van_Sprites();
    g->InlezenSprites();
}

void Form_Settings_GotIt::HScroll_Snelheid_Change() {
    const int v = HScroll_Snelheid->value();
    Frame_Snelheid->setTitle(QStringLiteral("Snelheid = ") + QString::number(v));
    Form_Game* g = game();
    g->InlezenSprites();
    // The glove's animation interval follows the speed value through GotItRules::gloveInterval.
    g->TimerBokshoek->setInterval(GotItRules::gloveInterval(v));
}

void Form_Settings_GotIt::VScroll_Volume_Midi_Change() {
    Midi::MidiVolume(GamePanel::musicVolume(VScroll_Volume_Midi->value()));
}

void Form_Settings_GotIt::VScroll_Wav_Change() {
    // One mapped level is passed for both of the first two arguments.
    const int v = GamePanel::waveLevel(VScroll_Wav->value());
    Sounds::SetWavVolume(v, v, 0);
}

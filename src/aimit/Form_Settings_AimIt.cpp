/*
 * Builds the AimIt settings panel from the settingsPanel() table and passes its choices on to the
 * game window. A subject option (2..7) fills the chapter list and resets the board through
 * Settings_Grootheden(0). A chapter choice loads it with the checked subject and puts the chapter
 * text in the game's formula label. Each activation reads the teacher's subject switches from the
 * store's "Data" table and enables the options to match. m_leave, the leave guard, is also used by
 * the game window's mouse handler; together they decide whether the panel may slide out.
 */
#include "aimit/Form_Settings_AimIt.h"

#include "aimit/AimArt.h"
#include "aimit/AimItBuild.h"
#include "aimit/Form_AimIt.h"
#include "frame/catalogue/Catalogue.h"
#include "frame/data/Store.h"
#include "frame/services/GamePanel.h"
#include "frame/services/Midi.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "platform/Platform.h"

// The pixel size is turned into twips. The empty parent name makes AimItControls create the
// table's controls on the form itself.
Form_Settings_AimIt::Form_Settings_AimIt() : Form(QStringLiteral("Form_Settings_AimIt"), Kind::Panel) {
    setTwipsSize(AimLayout::kPanelWidthPx * Look::kTwipsPerPixel,
                 AimLayout::kPanelHeightPx * Look::kTwipsPerPixel);
    Vb::setBackColor(this, AimLayout::kPanelBack);
    m_controls = std::make_unique<AimItControls>(this, QString(), AimLayout::settingsPanel());
    const AimItControls& c = *m_controls;
    c.get<VbPicture>(QStringLiteral("Picture_Holder"))->setPicture(AimArt::panelBackdrop());
    // Only subjects 2..7 have option buttons; Option_Grootheden is keyed by subject number.
    for (int vak = 2; vak <= 7; ++vak) {
        VbOption* o = c.get<VbOption>(QStringLiteral("Option_Grootheden(%1)").arg(vak));
        Option_Grootheden[vak] = o;
        connect(o, &VbOption::selected, this, &Form_Settings_AimIt::Option_Grootheden_Click);
    }
    Label_Sel_Hoofdstuk = c.get<VbLabel>(QStringLiteral("Label_Sel_Hoofdstuk"));
    Combo_Hoofdstuk = c.get<VbComboBox>(QStringLiteral("Combo_Hoofdstuk"));
    CMD_Snd_OnOff = c.get<VbButton>(QStringLiteral("CMD_Snd_OnOff"));
    Label_Geluid_AanUit = c.get<VbLabel>(QStringLiteral("Label_Geluid_AanUit"));
    Stemmen = c.get<VbComboBox>(QStringLiteral("Stemmen"));
    Combo_Midi = c.get<VbComboBox>(QStringLiteral("Combo_Midi"));
    VScroll_Wav = c.get<VbVScroll>(QStringLiteral("VScroll_Wav"));
    VScroll_Volume_Midi = c.get<VbVScroll>(QStringLiteral("VScroll_Volume_Midi"));
    CMD_Help = c.get<VbButton>(QStringLiteral("CMD_Help"));
    CMD_OK = c.get<VbButton>(QStringLiteral("CMD_OK"));

    connect(Combo_Hoofdstuk, &VbComboBox::clicked, this, &Form_Settings_AimIt::Combo_Hoofdstuk_Click);
    connect(Stemmen, &VbComboBox::clicked, this, &Form_Settings_AimIt::Stemmen_Click);
    connect(CMD_Snd_OnOff, &QPushButton::clicked, this, &Form_Settings_AimIt::CMD_Snd_OnOff_Click);
    connect(Combo_Midi, &VbComboBox::clicked, this, &Form_Settings_AimIt::Combo_Midi_Click);
    connect(CMD_OK, &QPushButton::clicked, this, &Form_Settings_AimIt::CMD_OK_Click);
    // The volumes follow every step of their bars, a dragged thumb included.
    const auto music = [](int v) { Midi::MidiVolume(GamePanel::musicVolume(v)); };
    connect(VScroll_Volume_Midi, &VbScrollBar::Change, this, music);
    connect(VScroll_Volume_Midi, &VbScrollBar::Scroll, this, music);
    const auto waves = [](int v) {
        const int level = GamePanel::waveLevel(v);
        Sounds::SetWavVolume(level, level, 0);
    };
    connect(VScroll_Wav, &VbScrollBar::Change, this, waves);
    connect(VScroll_Wav, &VbScrollBar::Scroll, this, waves);
}

Form_Settings_AimIt::~Form_Settings_AimIt() = default;

Form_AimIt* Form_Settings_AimIt::game() const {
    return Forms::touch<Form_AimIt>(QStringLiteral("Form_AimIt"));
}

void Form_Settings_AimIt::Form_Load() {
    Settings& s = Settings::get();
    // In line with the play area, over its whole height.
    setTop(game()->Picture_Main_Holder()->y() * Look::kTwipsPerPixel);
    for (int i = 1; i <= GamePanel::kVoiceEntries; ++i)
        Stemmen->AddItem(s.StemNamen[i]);
    {
        // The blocker keeps the restored choice from reaching Stemmen_Click.
        const QSignalBlocker quiet(Stemmen);
        Stemmen->setListIndex(GamePanel::voiceListIndex(s.StemIndex));
    }
    const QStringList listed =
        Platform::content().list(QStringLiteral("\\Geluiden\\MIDI\\"), QStringLiteral("*.mid"));
    for (const QString& piece : GamePanel::musicList(AimPanel::kFirstPiece, listed))
        Combo_Midi->AddItem(piece);
    // The first piece is chosen without starting it: AimIt's window loaded it already.
    s.NegeerMidiKlik = true;
    Combo_Midi->setListIndex(0);
    s.NegeerMidiKlik = false;
}

void Form_Settings_AimIt::Form_Activate() {
    // The teacher's switches as they are now; a pressed button that is switched off
    // stays pressed, with its chapter on the board.
    QHash<int, bool> open;
    // A column that is missing, or a table with no record, counts as switched off. On a store
    // error the error is shown, and any subject not yet read stays off.
    try {
        Database db = Database::open(Database::Access::Read);
        Recordset rs = db.OpenRecordset(QStringLiteral("Data"));
        for (const auto& [vak, button] : Option_Grootheden) {
            const QString column = Catalogue::subjectSwitch(Catalogue::Screen::AimIt, vak);
            open[vak] = !rs.eof() && rs.hasColumn(column) && isTrue(rs.Field(column));
        }
        rs.Close();
        db.Close();
    } catch (const StoreError& e) {
        showStoreError(e);
    }
    for (const auto& [vak, button] : Option_Grootheden)
        button->setEnabled(open.value(vak, false));
    {
        // The voice list follows StemIndex again, with its signal blocked.
        const QSignalBlocker quiet(Stemmen);
        Stemmen->setListIndex(GamePanel::voiceListIndex(Settings::get().StemIndex));
    }
    showSound();
    // Raising keeps the panel above the game window.
    raise();
}

void Form_Settings_AimIt::enterEvent(QEnterEvent* e) {
    // Back on the panel: leaving it again is a new attempt, with its own message.
    m_leave.newAttempt();
    Form::enterEvent(e);
}

void Form_Settings_AimIt::showSound() {
    const bool on = Settings::get().GeluidAan;
    Label_Geluid_AanUit->setCaption(GamePanel::soundCaption(on));
    Vb::setBackColor(Label_Geluid_AanUit, GamePanel::soundColour(on));
}

// The chapter list is replaced whatever the index is, but label, board reset and list only appear
// for a subject 2..7.
void Form_Settings_AimIt::Option_Grootheden_Click(int index) {
    Combo_Hoofdstuk->Clear();
    for (const QString& chapter : AimPanel::chapterTexts(index))
        Combo_Hoofdstuk->AddItem(chapter);
    BepaalVakNaam(index);
    if (index >= 2 && index <= 7) {
        Label_Sel_Hoofdstuk->show();
        game()->Settings_Grootheden(0);
        Combo_Hoofdstuk->show();
    }
}

void Form_Settings_AimIt::Combo_Hoofdstuk_Click() {
    // The first checked option gives the subject; with none checked, only the formula label
    // changes.
    for (const auto& [vak, button] : Option_Grootheden)
        if (button->Value()) {
            game()->Settings_Grootheden(vak);
            break;
        }
    game()->Label_Formule->setCaption(Combo_Hoofdstuk->Text());
}

void Form_Settings_AimIt::Stemmen_Click() {
    // An index of -1, meaning no choice, leaves the voice as it is; StemIndex counts from 1.
    if (Stemmen->ListIndex() >= 0) Settings::get().StemIndex = Stemmen->ListIndex() + 1;
}

void Form_Settings_AimIt::CMD_Snd_OnOff_Click() {
    Midi::GeluidAanUit();
    showSound();
}

// Choosing a piece plays it and turns the sound switch on.
void Form_Settings_AimIt::Combo_Midi_Click() {
    Settings& s = Settings::get();
    if (s.NegeerMidiKlik) return;
    Midi::SpeelMidi(Combo_Midi->Text());
    s.GeluidAan = true;
    showSound();
}

void Form_Settings_AimIt::CMD_OK_Click() {
    // A warning keeps the panel in place; otherwise the game window slides it out.
    if (m_leave.ok(hintShown(), Combo_Hoofdstuk->Text()) == AimPanel::LeaveGuard::Outcome::Warn)
        MsgBox(AimPanel::kChooseFirst);
    else
        game()->slideOut();
}

void Form_Settings_AimIt::leaveGame() {
    Combo_Hoofdstuk->Clear();
    Combo_Hoofdstuk->hide();
    Label_Sel_Hoofdstuk->hide();
    // An exclusive group keeps one button pressed; let go of it for a moment.
    for (const auto& [vak, button] : Option_Grootheden)
        if (QButtonGroup* group = button->group()) {
            group->setExclusive(false);
            button->setChecked(false);
            group->setExclusive(true);
        }
}

/*
 * Runs a GotIt game's life cycle on the game window's controls: the start checks, countdown, glove
 * animation, ending a game, leaving for the menu and sliding in the settings panel. The Start
 * click disables the other buttons, resets counts and bars, picks a first target and arms
 * Timer_Aftellen. Each countdown tick advances the label, and the Go step unblocks hits and starts
 * the question clock. State shared with the rest of the game lives in the Settings singleton
 * (GotItGameAan, RaakGeblokkeerd, HandschoenSet, GevraagdNummer) and in the window's tick fields.
 * The Menu click also clears DirectXLoopAan, which ends the render loop, and resets the panel's
 * Tag.
 */
#include "gotit/GameControl.h"

#include "frame/catalogue/ContentTree.h"
#include "frame/data/Store.h"
#include "frame/services/Midi.h"
#include "frame/services/MsgBox.h"
#include "frame/services/Sounds.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Look.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"
#include "gotit/GotItRules.h"
#include "gotit/GotItTexts.h"
#include "gotit/PlayField.h"
#include "gotit/SettingsRow.h"
#include "gotit/TouchRules.h"
#include "platform/Platform.h"

namespace {
// Both the settings column that is read and the key looked up in the returned row.
const QString kDragFirst = QStringLiteral("Eerst slepen, dan gamen");

// The subject buttons in the order the first target asks them.
constexpr int kTargetOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11};
} // namespace

// Parented to the game window. The slide-in gets the Menu button and a test that holds while no
// game runs.
GameControl::GameControl(Form_Game& game)
    : QObject(&game), m_game(game),
      m_slideIn(game.CMD_Hoofdmenu, [] { return !Settings::get().GotItGameAan; }) {}

// With the drag-first switch off, a game may start at once. With it on, Gesleept is cleared and
// AlGesleept is asked to set it again; if it stays false the player is told and the start is
// refused. A store error also refuses the start.
bool GameControl::mayStart() {
    Settings& s = Settings::get();
    try {
        if (!isTrue(SettingsRow::read({kDragFirst}).value(kDragFirst))) return true;
        s.Gesleept = false;
        m_game.AlGesleept();
    } catch (const StoreError& e) {
        showStoreError(e);
        return false;
    }
    if (!s.Gesleept) {
        MsgBox(GotItTexts::notDragged());
        return false;
    }
    return true;
}

void GameControl::CMD_Start_Game_Click() {
    Settings& s = Settings::get();
    // "Stop game" always stops: the drag-first rule only guards a new game.
    if (s.GotItGameAan) {
        End_Game();
        return;
    }
    // With no parts loaded there is nothing to ask, so no game starts.
    if (m_game.playField().parts() == 0) {
        MsgBox(GotItTexts::notFound());
        return;
    }
    if (!mayStart()) return;

    Form_Settings_GotIt* panel = m_game.settings();
    // The touch screen warning is informational only; the start goes on.
    if (Platform::system().touchScreenPresent())
        MsgBox(GotItTexts::touchScreenWarning(), MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Critical,
               GotItTexts::touchScreenTitle());
    m_game.CMD_Hoofdmenu->setEnabled(false);
    m_game.CMD_Settings->setEnabled(false);
    m_game.CMD_Help->setEnabled(false);
    // Speed restarts at the minimum, and size is taken from the chapter name shown in
    // Label_Formule. The glove interval set further down comes after these and overrides any
    // interval the speed bar's handler sets.
    panel->HScroll_Snelheid->setValue(GotItRules::kMinSpeed);
    panel->Hschroll_Grootte->setValue(GotItRules::startSize(m_game.Label_Formule->Caption()));
    m_game.Label_Snelheid->setCaption(QString::number(panel->HScroll_Snelheid->value()));
    m_game.Label_Aftellen->setVisible(true);
    Vb::setBackColor(m_game.Label_Aftellen, GotItRules::kYellow);
    m_game.restartCountdownCaption();
    m_game.Timer_Aftellen->setEnabled(true);
    m_game.Label_Goed->setCaption(QStringLiteral("0"));
    m_game.Label_Fout->setCaption(QStringLiteral("0"));
    m_game.CMD_Start_Game->setText(QStringLiteral("Stop game"));
    m_game.Image_Bots_Grootheid->setVisible(false);
    s.HandschoenSet = 1;
    m_game.TimerBokshoek->setInterval(GotItRules::kGameGloveMs);

    // The first checked subject in kTargetOrder. It stays 0 if none is checked.
    int button = 0;
    for (int i : kTargetOrder)
        if (panel->Option_Grootheden[i]->Value()) {
            button = i;
            break;
        }
    // Some chapters of subject 6 have their own size, which replaces the one set from the chapter
    // name.
    if (button == 6)
        if (const std::optional<int> size = GotItRules::pneumatiekSize(panel->Combo_Hoofdstuk->Text()))
            panel->Hschroll_Grootte->setValue(*size);
    if (const std::optional<int> bound = GotItRules::firstTargetBound(button, m_game.playField().parts())) {
        s.GevraagdNummer = 1 + m_game.Random(*bound);
        // The index into Woorden is clamped to 0..32.
        m_game.Text_Grootheid->setText(s.Woorden[std::size_t(qBound(0, s.GevraagdNummer, 32))]);
    }
    m_game.InlezenSprites();
    // Hits stay blocked until the countdown reaches Go.
    s.RaakGeblokkeerd = true;
    s.GotItGameAan = true;
    if (s.GeluidAan && Midi::HuidigMuziekStuk() && !Midi::HuidigMuziekStuk()->Playing())
        Midi::HuidigMuziekStuk()->PlayMusic();
    // The question clock is set again at Go, so until then both ticks are equal.
    m_game.GameStartTijd = Platform::clock().nowMs();
    m_game.VraagStartTijd = m_game.GameStartTijd;
}

// The next number comes from the label's current caption, and countdownStep decides what that
// number triggers.
void GameControl::Timer_Aftellen_Timer() {
    Settings& s = Settings::get();
    const int v = GotItRules::countdownValue(m_game.Label_Aftellen->Caption());
    m_game.Label_Aftellen->setCaption(QString::number(v));
    switch (GotItRules::countdownStep(v)) {
    case GotItRules::CountdownStep::SpeakTarget: {
        s.HandschoenSet = 1;
        const std::size_t t = std::size_t(qBound(0, s.GevraagdNummer, 32));
        const QString stem =
            s.StemIndex >= 1 && s.StemIndex <= 8 ? s.StemNamen[std::size_t(s.StemIndex)] : QString();
        // The target is spoken whatever the sound switch says.
        Sounds::play(ContentTree::wordVoice(
                         s.OnderdelenMap, stem,
                         TouchRules::countdownVoice(s.VakIndex, s.Woorden[t], s.NederlandseNamen[t])),
                     Sound::Async);
        break;
    }
    case GotItRules::CountdownStep::Wait:
        break;
    case GotItRules::CountdownStep::NormalGlove:
        s.HandschoenSet = 0;
        break;
    // Go stops the countdown, shows the smiling face and flashes the background yellow, which
    // Timer_Flits later turns back to black. It then restarts the question clock and lets hits
    // count.
    case GotItRules::CountdownStep::Go:
        m_game.Timer_Aftellen->setEnabled(false);
        Sounds::play(QStringLiteral("\\Geluiden\\StartBoxen.wav"), Sound::Async);
        Vb::setBackColor(m_game.Label_Aftellen, GotItRules::kYellow);
        m_game.Label_Aftellen->setFont(Look::font(QStringLiteral("Wingdings"), 57.75, true));
        m_game.Label_Aftellen->setCaption(GotItRules::smilingFace());
        m_game.setBackColour(GotItRules::kYellow);
        m_game.Timer_Flits->setEnabled(true);
        m_game.VraagStartTijd = Platform::clock().nowMs();
        s.RaakGeblokkeerd = false;
        break;
    }
}

void GameControl::Timer_Flits_Timer() {
    // Disabling itself makes this a single flash.
    m_game.Timer_Flits->setEnabled(false);
    m_game.setBackColour(GotItRules::kBlack);
}

void GameControl::TimerBokshoek_Timer() {
    PlayField& field = m_game.playField();
    field.HandschoenFrame = GotItRules::nextGloveFrame(field.HandschoenFrame);
}

void GameControl::End_Game() {
    Settings& s = Settings::get();
    m_game.Timer_Aftellen->setEnabled(false);
    s.GotItGameAan = false;
    s.RaakGeblokkeerd = false;
    m_game.Label_Aftellen->setVisible(false);
    m_game.CMD_Start_Game->setText(QStringLiteral("Start Game"));
    // A game stopped while the panel still slides in (Stop is clicked between its
    // steps) leaves "Menu" to the slide's end.
    m_game.CMD_Hoofdmenu->setEnabled(!m_slideIn.running());
    m_game.CMD_Settings->setEnabled(true);
    m_game.CMD_Help->setEnabled(true);
    // The time bar shrinks to 1 pixel, the side image is cleared and the glove drops back to the
    // practice interval.
    m_game.setTimeBar(1);
    m_game.Image_Bots_Grootheid->setPicture(QPixmap());
    Vb::setTag(m_game.Image_Bots_Grootheid, QString());
    m_game.Image_Bots_Grootheid->setVisible(true);
    m_game.Text_Grootheid->setText(QStringLiteral("? ? ? ? ?"));
    s.HandschoenSet = 0;
    m_game.TimerBokshoek->setInterval(GotItRules::kPracticeGloveMs);
}

void GameControl::CMD_Hoofdmenu_Click() {
    Settings& s = Settings::get();
    // Tag "0" lets the next activation begin a new visit.
    m_game.settings()->setTag(QStringLiteral("0"));
    m_game.Timer_Aftellen->setEnabled(false);
    m_game.TimerBokshoek->setEnabled(false);
    s.GotItGameAan = false;
    s.RaakGeblokkeerd = false;
    m_game.Label_Aftellen->setVisible(false);
    m_game.Image_Bots_Grootheid->setVisible(true);
    m_game.CMD_Start_Game->setText(QStringLiteral("Start Game"));
    m_game.CMD_Settings->setEnabled(true);
    m_game.Label_Goed->setCaption(QStringLiteral("0"));
    m_game.Label_Fout->setCaption(QStringLiteral("0"));
    if (const auto& piece = Midi::HuidigMuziekStuk(); piece && piece->Playing()) piece->StopMusic();
    // Clearing this flag is what ends the render loop.
    s.DirectXLoopAan = false;
    m_game.Hide();
}

void GameControl::CMD_Help_Click() {
    // The help sound plays only with sound on, but the rules are always shown.
    if (Settings::get().GeluidAan)
        Sounds::play(QStringLiteral("\\Geluiden\\I Need Help 02.wav"), Sound::Async);
    MsgBox(GotItTexts::rules(), MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information,
           GotItTexts::rulesTitle());
}

void GameControl::CMD_Settings_Click() {
    Form_Settings_GotIt* panel = m_game.settings();
    const int width = m_game.width() * Look::kTwipsPerPixel;
    // Half the window's width beyond the 1280-pixel area, in twips. A 1440-pixel-wide window gives
    // a margin of 80 pixels' worth.
    const int margin = (width - 1280 * Look::kTwipsPerPixel) / 2;
    // Its right edge stops 1 to 60 twips inside the area's.
    m_slideIn.run({.panel = panel,
                   .from = double(width),
                   .to = double(width - (panel->Width() + margin) - GamePanel::SlideIn::kStep),
                   .place = [panel](double left) { panel->setLeft(left); },
                   .show = [panel] { panel->Show(); }});
}

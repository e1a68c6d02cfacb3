#pragma once

#include "aimit/PanelRules.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

#include <map>
#include <memory>

class AimItControls;
class Form_AimIt;

// AimIt's settings panel: slides in at the right edge over the play area. The players
// choose the subject and chapter, the voice that speaks the names, the music and the
// volumes. Nothing chosen here is stored.
class Form_Settings_AimIt : public Form {
    Q_OBJECT
public:
    Form_Settings_AimIt();
    ~Form_Settings_AimIt() override;

    // The players leave the game with "Menu": the chapter list empties, and the subject
    // is released and the hint hidden with it, so the panel can always be left.
    void leaveGame();
    bool hintShown() const { return !Label_Sel_Hoofdstuk->isHidden(); }
    AimPanel::LeaveGuard& leaveGuard() { return m_leave; }

    std::map<int, VbOption*> Option_Grootheden; // 2..7
    VbLabel* Label_Sel_Hoofdstuk;
    VbComboBox* Combo_Hoofdstuk;
    VbButton* CMD_Snd_OnOff;
    VbLabel* Label_Geluid_AanUit;
    VbComboBox* Stemmen;
    VbComboBox* Combo_Midi;
    VbVScroll* VScroll_Wav;
    VbVScroll* VScroll_Volume_Midi;
    VbButton* CMD_Help;
    VbButton* CMD_OK;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void enterEvent(QEnterEvent* e) override;

private:
    Form_AimIt* game() const;
    void Option_Grootheden_Click(int index);
    void Combo_Hoofdstuk_Click();
    void Stemmen_Click();
    void CMD_Snd_OnOff_Click();
    void Combo_Midi_Click();
    void CMD_OK_Click();
    void showSound();

    std::unique_ptr<AimItControls> m_controls;
    AimPanel::LeaveGuard m_leave;
};

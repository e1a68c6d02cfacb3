#pragma once

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

#include <array>

class Form_DragIt;

// DragIt's settings panel: a narrow panel that slides in over the right of the board.
// The pupil chooses the subject (nine of them opened or closed by the teacher), its
// chapter, the voice that speaks the names, the music, music on or off and the two
// volumes; each choice acts at once. "OK" slides it out and gives the board back.
//
// It is also where the current choice is kept: the board reads the selected subject
// and the chapter text whenever it loads a chapter, starts a game or stores a result.
class Form_Settings_DragIt : public Form {
    Q_OBJECT
public:
    Form_Settings_DragIt();

    VbOption* Option_Grootheden(int index) const {
        return index >= 1 && index <= 11 ? m_subjects.at(index) : nullptr;
    }
    // The first selected subject among those the teacher switches (2..7, 9..11); 0 when
    // subject 1 (or none) is selected.
    int selectedSubject() const;

    VbLabel* Label_Sel_Hoofdstuk = nullptr;
    VbComboBox* Combo_Hoofdstuk = nullptr;
    VbButton* CMD_Snd_OnOff = nullptr;
    VbLabel* Label_Geluid_AanUit = nullptr;
    VbComboBox* Stemmen = nullptr;
    VbComboBox* Combo_Midi = nullptr;
    VbVScroll* VScroll_Wav = nullptr;
    VbVScroll* VScroll_Volume_Midi = nullptr;
    VbButton* CMD_Help = nullptr;
    VbButton* CMD_OK = nullptr;

    void Option_Grootheden_Click(int index);
    void Combo_Hoofdstuk_Click();
    void CMD_OK_Click();
    void CMD_Help_Click();
    void CMD_Snd_OnOff_Click();
    void Combo_Midi_Click();
    void Stemmen_Click();
    void VScroll_Volume_Midi_Change();
    void VScroll_Wav_Change();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    Form_DragIt* dragIt() const;
    void showSound();

    QButtonGroup* m_subjectGroup = nullptr;
    std::array<VbOption*, 12> m_subjects{};
};

#pragma once

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

#include <array>

class Form_Game;

// GotIt's settings panel: a narrow panel as high as the play area that slides in over
// the game's right-hand side. Its controls are the game's settings (subject, chapter,
// voice, music, volumes, sprite size and speed); the game window reads them live and
// nothing is stored. Its Tag ("0" or "1") tells the game window that a visit is under
// way.
class Form_Settings_GotIt : public Form {
    Q_OBJECT
public:
    Form_Settings_GotIt();

    // --- Events.
    void Option_Grootheden_Click(int Index);
    void Combo_Hoofdstuk_Click();
    void CMD_OK_Click();
    void CMD_Help_Click();
    void CMD_Snd_OnOff_Click();
    void Combo_Midi_Click();
    void Stemmen_Click();
    void CMD_Toon_Lijst_Onderdelen_Click();
    void Hschroll_Grootte_Change();
    void HScroll_Snelheid_Change();
    void VScroll_Volume_Midi_Change();
    void VScroll_Wav_Change();

    // The sound label after GeluidAan.
    void showSound();

    // --- Controls, by their design names.
    VbPicture* Picture_Holder = nullptr;
    VbFrame* Frame1 = nullptr;
    std::array<VbOption*, 12> Option_Grootheden{}; // 1..11
    VbLabel* Label_Sel_Hoofdstuk = nullptr;
    VbComboBox* Combo_Hoofdstuk = nullptr;
    VbFrame* Frame2 = nullptr;
    VbFrame* Frame7 = nullptr;
    VbButton* CMD_Snd_OnOff = nullptr;
    VbLabel* Label_Geluid_AanUit = nullptr;
    VbComboBox* Stemmen = nullptr;
    VbComboBox* Combo_Midi = nullptr;
    VbFrame* Frame9 = nullptr;
    VbVScroll* VScroll_Wav = nullptr;
    VbVScroll* VScroll_Volume_Midi = nullptr;
    VbFrame* Frame4 = nullptr;
    VbFrame* Frame_Snelheid = nullptr;
    VbHScroll* HScroll_Snelheid = nullptr;
    VbFrame* Frame_Grootte = nullptr;
    VbHScroll* Hschroll_Grootte = nullptr;
    VbFrame* Frame8 = nullptr;
    VbPicture* Picture_Holder_Sprite = nullptr;
    VbImage* Image_Voorbeeld = nullptr;
    VbButton* CMD_Toon_Lijst_Onderdelen = nullptr;
    VbButton* CMD_Help = nullptr;
    VbButton* CMD_OK = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    Form_Game* game() const;
    void buildLayout();
};

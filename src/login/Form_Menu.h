#pragma once

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

#include <array>

// The game menu: opens the drills in its place and the games over itself, each only
// while the teacher's switch for it is on, and shows the pupil's drill times.
class Form_Menu : public Form {
    Q_OBJECT
public:
    Form_Menu();

    // True when the switch in the settings row is true; otherwise the refusal box.
    static bool SchakelaarAan(const QString& column);

    VbPicture* Picture1;
    VbImage* Image2;
    VbImage* Image1;
    VbFrame* Frame2;
    VbButton* CMD_Game_slepen;
    VbButton* CMD_Game_Richten;
    VbButton* CMD_Game;
    VbFrame* Frame_Menu;
    std::array<VbFrame*, 4> Frame_BTN_Score{}; // 1..3
    std::array<VbButton*, 4> CMD_Keuze{};      // 1..3
    std::array<VbLabel*, 4> Label_Scores{};    // 1..3
    VbFrame* Frame3;
    VbButton* CMD_Mijn_Resultaten;
    VbButton* CMD_Help;
    VbButton* CMD_Hoofdmenu;
    VbFrame* Frame1;
    VbLabel* Label1;
    VbLabel* Label2;
    VbLabel* Label_Menu_Naam;
    VbLabel* Label_Menu_Klas;

    void CMD_Game_slepen_Click();
    void CMD_Game_Richten_Click();
    void CMD_Game_Click();
    void CMD_Keuze_Click(int index);
    void CMD_Help_Click();
    void CMD_Hoofdmenu_Click();
    void Image1_Click();

    static QString helpText();
    static constexpr int kBannerTravel = 632;

protected:
    void Form_Activate() override;
};

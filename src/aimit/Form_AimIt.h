#pragma once

#include "aimit/AimGeometry.h"
#include "aimit/NameColumn.h"
#include "frame/services/GamePanel.h"
#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

#include <array>
#include <memory>
#include <optional>

class AimItControls;
class Form_Settings_AimIt;

// The AimIt window: two players, each with a bow whose aim line a scroll bar swings
// across a column of up to fifteen names. Aiming at a name shows its Dutch word and
// picture and speaks it; firing shows the name itself, in three chapters the picture of
// its counterpart, and plays a laser. No score, nothing stored.
class Form_AimIt : public Form {
    Q_OBJECT
public:
    Form_AimIt();
    ~Form_AimIt() override;

    // Called by the settings panel: 0 when a subject is chosen, the subject's number
    // (2..7) when one of its chapters is.
    void Settings_Grootheden(int index);
    // Clears the board: names hidden and emptied, pictures empty, labels back to start.
    void HerstelInstellingen();
    // Fills the name column from the chapter the panel names.
    void InlezenSprites();
    // The aim feedback, the evaluation of a shot and the laser sounds.
    void Check_Langslopen(Aim::Side side);
    void Check_Antwoord(Aim::Side side);
    void Sound_Laser(int raak);

    // The panel slides out (a mouse move over the play area, or its OK).
    void slideOut();

    int AantalNamen() const { return m_names.aantalNamen(); }
    int SchietLengte = 0;

    // One player's controls.
    struct SideControls {
        VbVScroll* scroll;
        VbLine* line;
        VbButton* fire;
        VbLabel* shotLabel;
        VbImage* item; // the picture of the name aimed at
        VbImage* shot; // the counterpart shown by a shot
    };
    const SideControls& side(Aim::Side s) const { return m_sides[int(s)]; }

    std::array<VbLockedText*, Aim::kBoxes + 1> Text_Lijst_Namen{}; // 1..15
    VbLabel* Label_Omschrijving;
    VbLabel* Label_Formule;
    VbLabel* Label_Goed;
    VbLabel* Label_Fout;
    VbButton* CMD_Start_Game;
    VbButton* CMD_Help;
    VbButton* CMD_Settings;
    VbButton* CMD_Hoofdmenu;
    VbButton* CMD_Reset;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    Form_Settings_AimIt* panel();
    void aimStep(Aim::Side side, int v);
    void fireStep(Aim::Side side);
    void CMD_Hoofdmenu_Click();
    void CMD_Settings_Click();
    void CMD_Reset_Click();
    void Picture_Main_Holder_MouseMove(QPoint pos);
    // The side's item shows box `box`'s picture (none for 0).
    void showBoxPicture(Aim::Side side, int box);
    // A box picture of the load `load` that came later than its ask.
    void boxPictureCame(quint64 load, int box, const QImage& picture);

    std::unique_ptr<AimItControls> m_controls;
    std::array<SideControls, 2> m_sides{};
    Aim::NameColumn m_names;
    // The chapter's pictures, asked once when it is loaded; 1..15. One that comes later
    // is kept when it comes.
    std::array<QPixmap, Aim::kBoxes + 1> m_boxPictures{};
    // Counts the loads and clearings of the board: a picture that comes for an earlier
    // chapter is not kept.
    quint64 m_load = 0;
    // The box whose picture each side's item shows, and the item's count of pictures
    // then: a box picture that comes later replaces only the one it was asked for.
    struct ShownBox {
        int box = 0;
        quint64 ask = 0;
    };
    std::array<ShownBox, 2> m_shownBox{};
    // The panel's slide-in, with "Menu" off until the last press's slide has ended.
    std::optional<GamePanel::SlideIn> m_slideIn;
};

// Registers the AimIt window ("Form_AimIt", which the menu shows) and its panel.
void registerAimItForms();

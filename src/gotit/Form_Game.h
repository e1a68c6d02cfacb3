#pragma once

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

#include <array>

class Form_Settings_GotIt;
class PlayField;
class GameControl;
class Judging;
class SidePanel;

// GotIt's window: the play field of bouncing pictures with the boxing glove, the side
// column with the target, counters and buttons, and the parts frame. The window holds
// the controls; its behaviour lives in the classes declared above, one per concern,
// each reaching the controls through this window.
//
// A visit runs inside the window's activation: the render loop draws the field until
// the Menu button clears the shared loop flag. The settings panel's Tag makes sure
// only the activation that begins a visit runs the loop.
class Form_Game : public Form {
    Q_OBJECT
public:
    Form_Game();
    ~Form_Game() override;

    // --- Procedures other screens and the parts of this one call.
    void Set_DirectX();
    void InlezenSprites();
    void Settings_Grootheden(int Index);
    void Grootte_van_Sprites();
    void DirectX_Loop();
    void Game_Update(qint64 MS);
    int Random(int lNum);
    void End_Game();
    void AlGesleept();
    void BepaalVeldnaam(QString& crit);

    // --- Events.
    void CMD_Settings_Click();
    void CMD_Start_Game_Click();
    void CMD_Hoofdmenu_Click();
    void CMD_Help_Click();
    void Timer_Aftellen_Timer();
    void Timer_Flits_Timer();
    void TimerBokshoek_Timer();
    void PictureDD_MouseMove(int X, int Y);
    void Image_Bots_Grootheid_Click();
    void Label_Formule_Click();
    void Label_Weergave_Click();

    // The settings panel (created and loaded on first touch).
    Form_Settings_GotIt* settings() const;
    PlayField& playField() const { return *m_field; }
    Judging& judging() const { return *m_judging; }

    int ScreenWidth = 0;
    int ScreenHeight = 0;
    // The number of parts loaded at the last choice of subject or chapter (or visit):
    // the targets' range. The reloads of a game leave it alone.
    int SpriteBereik = 0;
    // Ticks of the Start click and of the current question's start.
    qint64 GameStartTijd = 0;
    qint64 VraagStartTijd = 0;

    // --- Controls, by their design names.
    VbPicture* PictureDD = nullptr;
    VbPicture* Picture_CMD_Holder = nullptr;
    VbFrame* Frame_Onderdelen = nullptr;
    std::array<VbLabel*, 22> Label_Onderdelen{}; // 1..21
    std::array<VbLabel*, 22> Label_Score{};      // 1..21

    VbPicture* Picture1 = nullptr;
    VbLockedText* Text_Grootheid = nullptr;
    VbLabel* Label_Weergave = nullptr;
    VbPicture* Picture_Holder_Bots_Grootheid = nullptr;
    VbImage* Image_Bots_Grootheid = nullptr;
    VbLabel* Label_Aftellen = nullptr;
    VbLabel* Label_Omschrijving = nullptr;
    VbLabel* Label_Formule = nullptr;
    VbLabel* Label_Naam = nullptr;
    VbLabel* Label1 = nullptr;
    VbLabel* Label_Goed = nullptr;
    VbLabel* Label2 = nullptr;
    VbLabel* Label_Fout = nullptr;
    VbLabel* Label3 = nullptr;
    VbLabel* Label_Snelheid = nullptr;
    VbLabel* LabelVerhoging = nullptr;
    VbLabel* LabelVergrootSnelheidBij = nullptr;
    VbLabel* Label_MaxTijd = nullptr;
    VbPicture* Picture_Opschieten = nullptr;
    VbLabel* Label4 = nullptr;
    VbLabel* Label_GameTijd = nullptr;
    VbLabel* Label5 = nullptr;
    VbLabel* Label_FrameRate = nullptr;
    VbButton* CMD_Start_Game = nullptr;
    VbButton* CMD_Help = nullptr;
    VbButton* CMD_Settings = nullptr;
    VbButton* CMD_Hoofdmenu = nullptr;

    VbTimer* Timer_Aftellen = nullptr;
    VbTimer* Timer_Flits = nullptr;
    VbTimer* TimerBokshoek = nullptr;

    // The text of a label read as a number (the game keeps its counts in captions).
    static int number(const VbLabel* l);
    // Sets the time bar's width in pixels.
    void setTimeBar(int width);
    // The window's own colour (it shows around the 1280 x 720 area).
    void setBackColour(quint32 vb);
    // The countdown's "5" in its digits' font.
    void restartCountdownCaption();
    // The side picture: a picture of the content tree, or none for "".
    void showTouchedPicture(const QString& relative);
    void clearTouchedPicture();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildLayout();
    // The side picture last asked for, and the side image's count of pictures then.
    QString m_shownPicture;
    quint64 m_shownAsk = 0;

    PlayField* m_field;
    GameControl* m_control;
    Judging* m_judging;
    SidePanel* m_side;
};

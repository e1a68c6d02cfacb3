#pragma once

#include "frame/services/GamePanel.h"

#include <QObject>

class Form_Game;

// The game control of GotIt's window: Start and Stop with the drag-first rule and the
// touch-screen warning, the countdown before every target with its flash, the glove's
// frame counter, the return to practice (End_Game), Menu, Help and the slide-in of the
// settings panel.
class GameControl : public QObject {
    Q_OBJECT
public:
    explicit GameControl(Form_Game& game);

    void CMD_Start_Game_Click();
    void End_Game();
    void Timer_Aftellen_Timer();
    void Timer_Flits_Timer();
    void TimerBokshoek_Timer();
    void CMD_Hoofdmenu_Click();
    void CMD_Help_Click();
    void CMD_Settings_Click();

private:
    // The drag-first rule: whether the pupil may start a game on the chosen chapter.
    bool mayStart();

    Form_Game& m_game;
    // "Menu" stays off during a game and while the panel slides in.
    GamePanel::SlideIn m_slideIn;
};

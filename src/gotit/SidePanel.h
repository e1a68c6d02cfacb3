#pragma once

#include <QObject>

class Form_Game;

// What a pupil can click on GotIt's side column besides the buttons: the touched part's
// picture (its recognition sound), the chapter caption (where the parts come from) and
// the display switch (file words or Dutch names in practice).
class SidePanel : public QObject {
    Q_OBJECT
public:
    explicit SidePanel(Form_Game& game);

    void Image_Bots_Grootheid_Click();
    void Label_Formule_Click();
    void Label_Weergave_Click();

private:
    Form_Game& m_game;
};

#pragma once

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

// The start-up dialog. Its load is the program's start-up sequence; it is seen only when
// the teacher has closed the program (or left the switch empty), and then asks for the
// teacher's access code and offers the hall of fame.
class Form_Speelbaar : public Form {
    Q_OBJECT
public:
    Form_Speelbaar();

    // Loads the dialog (which runs the start-up) and shows it unless the start-up
    // made it invisible.
    static void startProgram();

    void OpenDeDatabaseData();
    void TouchBeschikbaar();

    VbMemo* Text_Info;
    VbFrame* Frame1;
    VbLabel* Label_Wachtwoord1;
    VbTextBox* Text_Wachtwoord;
    VbButton* CMD_OK;
    VbButton* CMD_Cancel;
    VbFrame* Frame2;
    VbButton* CMD_HallOfFame;

    bool madeInvisible() const { return m_invisible; }

    static QString closedText();
    static QString activationText();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool m_placed = false;
    void CMD_OK_Click();
    void CMD_Cancel_Click();
    void CMD_HallOfFame_Click();
    bool m_invisible = false;
};

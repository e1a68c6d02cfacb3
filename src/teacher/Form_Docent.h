#pragma once

#include "frame/screens/Screens.h"

#include <QHash>

class QProgressBar;

// The teacher's screen: the access switches, the class and pupil panel, the clipboard
// import of pupil lists and two information buttons. The home screen opens it once the
// teacher's code is right; "Sluiten" stores the switches and hands back.
class Form_Docent : public TeacherScreen {
    Q_OBJECT
public:
    Form_Docent();

    VbCheckBox* Check_Speelbaar() override { return m_switches.value(QStringLiteral("Check_Speelbaar")); }

    // Public procedures of the screen.
    // Both append a pupil row from the class and name boxes; false (after telling the
    // teacher, with the typed text kept) when the database refused.
    bool ToevoegenLeerling();
    void Sluiten();
    // Writes the sixteen switches into the settings row; false (after telling the
    // teacher) when the database refused.
    bool UpdateSettings();
    bool ToevoegenGegevens();
    void ResetInstellingen();

    // The help text of the clipboard panel, lines ended by CR as the screen writes them.
    static QString clipboardHulpTekst();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

private:
    void buildLayout();
    void buildSelectionPanel(QWidget* holder);
    void buildClipboardPanel(QWidget* holder);
    void buildSwitches(QWidget* holder);
    void connectHandlers();

    // Switches.
    void LeesInstellingen();
    void KleurRegel(VbCheckBox* box, int value);

    // Class and pupil panel.
    void Selectie_Stap();
    void setStap(int stap);
    void toonStap(int stap, bool metWachtwoord = false);
    void vulLijst(const QStringList& items);
    void CMD_Toevoegen_Klas_Click();
    void CMD_Toevoegen_Leerling_Click();
    void Text_Klas_Enter();
    void Text_Naam_Enter();
    void CMD_Wis_Leerling_Click();
    void CMD_Wissen_Klas_Click();
    void CMD_Wis_Wachtwoord_Click();
    void CMD_Toon_Wachtwoord_Click();
    bool schrijfNieuweLeerling();
    // Whether the box's text, as it would be stored, fits table leerlingen; if not the
    // teacher is told why and the box keeps the text and gets the focus.
    bool tekstPast(VbTextBox* box, bool isKlas);

    // Clipboard panel.
    void CMD_Toevoegen_Klas_ClipBoard_Click();
    void CMD_ClipBoard_Plakken_Click();
    void CMD_List_In_Datatabase_Click();
    // The whole text of the list's entry i (the list may show it cut short).
    QString plakRegel(int i) const;

    // Information boxes.
    void CMD_AppPath_Click();
    void CMD_Info_Click();

    QHash<QString, VbCheckBox*> m_switches;

    VbFrame* Frame_Kader_Selectie = nullptr;
    VbLabel* Label_Info = nullptr;
    VbListBox* List_Naam_Klas = nullptr;
    VbTextBox* Text_Klas = nullptr;
    VbTextBox* Text_Naam = nullptr;
    VbTextBox* Text_Wachtwoord = nullptr;
    VbLabel* Label_Aantalleerlingen = nullptr;
    VbButton* CMD_Terug = nullptr;
    VbButton* CMD_Toon_Wachtwoord = nullptr;
    VbButton* CMD_Toevoegen_Klas = nullptr;
    VbButton* CMD_Toevoegen_Klas_ClipBoard = nullptr;
    VbButton* CMD_Wissen_Klas = nullptr;
    VbButton* CMD_Toevoegen_Leerling = nullptr;
    VbButton* CMD_Wis_Leerling = nullptr;
    VbButton* CMD_Wis_Wachtwoord = nullptr;

    VbFrame* Frame_ClipBoard = nullptr;
    VbButton* CMD_ClipBoard_Plakken = nullptr;
    VbButton* CMD_List_In_Datatabase = nullptr;
    VbButton* CMD_Close = nullptr;
    VbButton* CMD_Wis_Lijst = nullptr;
    VbListBox* List_ClipBoard = nullptr;
    VbLabel* Label_Info_Cilpboard = nullptr;
    QProgressBar* Progress_ClipBoard = nullptr;

    VbLabel* Label_Bezig_Met = nullptr;
    VbButton* CMD_Info = nullptr;
    VbButton* CMD_AppPath = nullptr;
    VbButton* CMD_Sluiten = nullptr;
};

// Registers the teacher's window with the program's screens.
void registerTeacherForms();

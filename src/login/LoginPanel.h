#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class Form_Login;

// The login panel of the home screen: class, then name, then the pupil's own password
// (made up at the first login), or the teacher's access code after "Docent".
class LoginPanel : public QObject {
    Q_OBJECT
public:
    explicit LoginPanel(Form_Login& home);

    void Inlezen_Klassen();
    void Inlog_Stap();
    void TerugZetten();

    // Event handlers of the panel's controls.
    void List_Naam_Klas_Click();
    void List_Naam_Klas_KeyDown(int key);
    void Text_Wachtwoord_Enter();
    void CMD_Docent_Click();
    void CMD_Help_Click();
    void CMD_Toon_Wachtwoord_Click();
    void CMD_OSK_Click();
    void CMD_Terug_Click();
    void CMD_Hall_of_Fame_Click();
    // Any key going down in the window, and the window's activation.
    void capsLockOnKey();
    void capsLockAtActivation();

    static QString helpText(int stage);
    static constexpr int kMinimumPassword = 6;

    // A pupil's row as the menu needs it.
    struct MenuRow {
        QString naam, klas;
        QVariant natuurkunde01, elektro01, elektro02;
    };
    // The menu's labels; `firstLogin` shows bare milliseconds, otherwise "Score : " first.
    static void fillMenuLabels(const MenuRow& row, bool firstLogin);

private:
    void pupilEnter(const QString& typed);
    void teacherEnter(const QString& typed);
    void handOverToMenu(bool firstLogin, const MenuRow& row);
    void passwordColours(bool asking);

    Form_Login& m_home;
};

#pragma once

#include <QObject>
#include <QString>

class Form_Login;

// The panel under the login (browser, sprite settings or reading voice), the header
// that pans and types the login prompt, the rotating GIF and the about box.
class HomePanels : public QObject {
    Q_OBJECT
public:
    explicit HomePanels(Form_Login& home);

    void Option_Hall_Grootheden_Click(int index);
    void Timer_Toon_Settings_Tick();
    void Stemmen_Click();
    void SetAnimatieSnelheid();
    void Timer_Hide_Info_Tick();
    void Timer_Gif_Tick();
    void Volgende_Gif();
    void Picture_Brevalon_Click();
    // Loads GIF number n (1..3) into the GIF control, sized and centred.
    void laadGif(int n);

    // The about box's text, lines separated by carriage returns.
    static QString aboutText();

private:
    Form_Login& m_home;
};

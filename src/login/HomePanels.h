#pragma once

#include <QObject>
#include <QString>

class Form_Login;
class QPixmap;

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
    // Loads GIF number n (1..3) into the GIF control, sized and centred once its first
    // frame is there.
    void laadGif(int n);

    // The about box's text, lines separated by carriage returns.
    static QString aboutText();

private:
    // The voice's portrait in its box, placed by its centre; none hides the box.
    void showPortrait(const QPixmap& picture);
    // The GIF's first frame is there (or none comes): the control takes the GIF's own
    // size, centred in its holder.
    void placeGif(bool shows);

    Form_Login& m_home;
};

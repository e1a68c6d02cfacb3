#pragma once

#include <QObject>

class Form_Login;

// The word switcher at the top right of the home screen: every 3 seconds the next
// picture of the chapter with its word (or a formula's triple, or a counterpart
// picture); pressing the picture or the word plays its sound.
class WordSwitcher : public QObject {
    Q_OBJECT
public:
    explicit WordSwitcher(Form_Login& home);

    void PFW_Alles();
    // A mouse button pressed on the left picture: the item's recognition sound.
    void Image_Formule_Wissel_MouseDown();
    // A mouse button pressed on the word: the word in the chosen voice.
    void Label_Grootheid_MouseDown();

    // The chapter's folder in the voice tree (relative to "\\Geluiden\\Stemmen\\"),
    // formed from the browser's two texts.
    QString voiceFolder() const;

private:
    int position() const;
    void setPosition(int p);
    void plainStep(bool counterpart);
    void tripleStep();

    Form_Login& m_home;
};

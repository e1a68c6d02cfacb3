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

private:
    Form_Login& m_home;
};

#pragma once

#include <QObject>

class Form_Login;

// The chapter browser beside the login: subjects, chapters, the subject's picture and a
// strip of the chapter's pictures gliding to and fro. Choosing a chapter makes it the
// home screen's chapter folder.
class ChapterBrowser : public QObject {
    Q_OBJECT
public:
    explicit ChapterBrowser(Form_Login& home);

    void VoegVakkenToe();
    void Combo_Vak_Click();
    void Combo_Hoofdstuk_Click();
    void Inlezen_Objects();
    void Timer_Objects_Tick();

private:
    Form_Login& m_home;
    // Counts the strips built: a picture that comes after its strip was built again is
    // not drawn.
    quint64 m_strips = 0;
};

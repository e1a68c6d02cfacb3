#pragma once

#include "TestProgram.h"
#include "frame/screens/Screens.h"

#include <QStringList>

// Stand-ins for the hall of fame and the teacher's window: they record what the home
// screen and the start-up dialog ask of them.
class StubHallOfFame : public HallOfFameScreen {
    Q_OBJECT
public:
    StubHallOfFame();
    VbComboBox* Combo_Klas() override { return m_klas; }
    QStringList items() const;
    int shows = 0;

protected:
    void Form_Activate() override { ++shows; }

private:
    VbComboBox* m_klas;
};

class StubTeacher : public TeacherScreen {
    Q_OBJECT
public:
    StubTeacher();
    VbCheckBox* Check_Speelbaar() override { return m_check; }
    int shows = 0;

protected:
    void Form_Activate() override { ++shows; }

private:
    VbCheckBox* m_check;
};

// A program folder with a database and the screens of the start-up and the home screen.
struct LoginFixture {
    explicit LoginFixture(bool withDatabase = true);
    TestProgram t;
    void registerScreens();
    void start(); // runs the start-up sequence
    QStringList boxTexts() const { return t.fakes.boxes->texts(); }
};

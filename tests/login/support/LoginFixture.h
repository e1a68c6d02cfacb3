#pragma once

#include "TestProgram.h"
#include "frame/screens/Screens.h"

#include <QImage>
#include <QRect>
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

// The stage as it stands at one moment (while the program waits for something): the
// pixels its window holds, its own rendering, and where a splash's picture lies in it.
struct StageShot {
    QImage onScreen;
    QImage rendered;
    QRect picture;
    void take(const QString& splash);
    // The window shows what the stage renders, with the splash's picture lit.
    bool showsSplash() const;
};

// A program folder with a database and the screens of the start-up and the home screen.
struct LoginFixture {
    explicit LoginFixture(bool withDatabase = true);
    TestProgram t;
    void registerScreens();
    void start(); // runs the start-up sequence
    QStringList boxTexts() const { return t.fakes.boxes->texts(); }
};

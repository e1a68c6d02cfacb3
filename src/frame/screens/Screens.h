#pragma once

// The screens of other subsystems as the frame and its neighbours see them. Each is
// created on first touch (Forms::touch) by the factory its subsystem registers; an
// accessor returns nullptr when that screen is not part of this build (tests).

#include "frame/toolkit/Controls.h"
#include "frame/toolkit/Form.h"

// The home screen.
class HomeScreen : public Form {
    Q_OBJECT
public:
    using Form::Form;
    virtual void SendArduino(const QString& text) = 0;
    virtual void DirectX_Loop() = 0;
    virtual void Afsluiten() = 0;
    virtual VbLabel* Label_Status_Muis_Waarde() = 0;
    virtual VbLabel* Label_Status_TouchScreen_Waarde() = 0;
    virtual VbOption* Option_Hall_Grootheden(int index) = 0;
    virtual VbTimer* Timer_Grootheid_Wissel() = 0;
    virtual VbComboBox* Stemmen() = 0;
};

// The hall of fame.
class HallOfFameScreen : public Form {
    Q_OBJECT
public:
    using Form::Form;
    virtual VbComboBox* Combo_Klas() = 0;
};

// The teacher's window.
class TeacherScreen : public Form {
    Q_OBJECT
public:
    using Form::Form;
    virtual VbCheckBox* Check_Speelbaar() = 0;
};

// One of the three formula drills; its tag is 1 (F = m x a), 2 (U = I x R) or 3 (P = U x I).
class DrillScreen : public Form {
    Q_OBJECT
public:
    using Form::Form;
    virtual int Tag() const = 0;
    virtual VbLabel* LabelGrootheid(int row) = 0;
    virtual VbLabel* LabelEenheid(int row) = 0;
    virtual VbLabel* LabelEenheidSymbool(int row) = 0;
    virtual VbLabel* Label_Scores_Aantal_Te_Doen() = 0;
    virtual VbLabel* Label_Timer() = 0;
    virtual void ResetGame() = 0;
};

// DragIt's window; the menu loads its board after showing it.
class DragItScreen : public Form {
    Q_OBJECT
public:
    using Form::Form;
    virtual void InlezenSprites() = 0;
};

namespace Screens {
Form* Form_Speelbaar();
Form* Form_Start();
Form* Form_Stoppen();
HomeScreen* Form_Login();
Form* Form_Menu();
HallOfFameScreen* Form_HaOfFa();
TeacherScreen* Form_Docent();
DrillScreen* Form_Fma();
DrillScreen* Form_UIR();
DrillScreen* Form_PUI();
Form* Form_Game();
Form* Form_AimIt();
DragItScreen* Form_DragIt();

// The drill windows in the order the stopwatch looks at them.
QList<DrillScreen*> drills();
} // namespace Screens

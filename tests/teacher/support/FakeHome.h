#pragma once

#include "frame/screens/Screens.h"

// A stand-in for the home screen: it records being shown and owns the controls that the
// teacher's window touches when it hands back.
class FakeHome : public HomeScreen {
    Q_OBJECT
public:
    FakeHome();

    void SendArduino(const QString& text) override { sent << text; }
    void DirectX_Loop() override {}
    void Afsluiten() override {}
    VbLabel* Label_Status_Muis_Waarde() override { return m_muis; }
    VbLabel* Label_Status_TouchScreen_Waarde() override { return m_touch; }
    VbOption* Option_Hall_Grootheden(int index) override {
        return index >= 0 && index < 3 ? m_options[index] : nullptr;
    }
    VbTimer* Timer_Grootheid_Wissel() override { return m_wissel; }
    VbComboBox* Stemmen() override { return m_stemmen; }

    int shows = 0;
    int activations = 0;
    QStringList sent;

protected:
    void Form_Activate() override { ++activations; }
    void showEvent(QShowEvent* e) override;

private:
    VbLabel* m_muis;
    VbLabel* m_touch;
    VbOption* m_options[3];
    VbTimer* m_wissel;
    VbComboBox* m_stemmen;
};

// Registers FakeHome as "Form_Login" and the real teacher's window.
void registerTeacherTestForms();

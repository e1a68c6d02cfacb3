#pragma once

#include "frame/screens/Screens.h"

#include <QStringList>
#include <array>

// A home screen for tests of the screens that hand back to it: it records what it is
// sent and when it is shown, and owns the controls other screens touch on the way
// back (panel options, word-switcher timer, voice list, status labels).
class RecordingHome : public HomeScreen {
    Q_OBJECT
public:
    RecordingHome();

    void SendArduino(const QString& text) override { sent << text; }
    void DirectX_Loop() override { ++loops; }
    void Afsluiten() override { ++ends; }
    VbLabel* Label_Status_Muis_Waarde() override { return m_muis; }
    VbLabel* Label_Status_TouchScreen_Waarde() override { return m_touch; }
    VbOption* Option_Hall_Grootheden(int index) override {
        return index >= 0 && index < 3 ? m_options[index] : nullptr;
    }
    VbTimer* Timer_Grootheid_Wissel() override { return m_wissel; }
    VbComboBox* Stemmen() override { return m_stemmen; }

    QStringList sent;
    int shows = 0;
    int activations = 0;
    int loops = 0;
    int ends = 0;
    // Whether the screen could take input when it was last activated.
    bool enabledWhenShown = false;

    // Registers it as "Form_Login".
    static void registerAsHome();

protected:
    void Form_Activate() override;
    void showEvent(QShowEvent* e) override;

private:
    VbLabel* m_muis;
    VbLabel* m_touch;
    std::array<VbOption*, 3> m_options{};
    VbTimer* m_wissel;
    VbComboBox* m_stemmen;
};

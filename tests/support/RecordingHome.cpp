/*
 * Stands in for the login screen in tests. The constructor puts every control it owns on one
 * holder picture, and the overrides hand those controls out and count the calls made on it.
 * registerAsHome has Forms build this class under "Form_Login".
 */
#include "RecordingHome.h"

RecordingHome::RecordingHome() : HomeScreen(QStringLiteral("Form_Login")) {
    VbPicture* holder = createHolder(0x00000000);
    m_muis = new VbLabel(holder, "Label_Status_Muis_Waarde", QRect(0, 0, 50, 20));
    m_touch = new VbLabel(holder, "Label_Status_TouchScreen_Waarde", QRect(0, 20, 50, 20));
    auto* group = new QButtonGroup(this);
    const char* names[3] = {"Option_Hall_Grootheden(0)", "Option_Hall_Grootheden(1)",
                            "Option_Hall_Grootheden(2)"};
    // Each option joins one button group with id 0, 1 or 2, placed 30 pixels apart.
    for (int i = 0; i < 3; ++i)
        m_options[i] =
            new VbOption(holder, names[i], QRect(100, 30 * i, 120, 25), QString::number(i), group, i);
    // The middle option starts selected.
    m_options[1]->select();
    m_wissel = new VbTimer(this, "Timer_Grootheid_Wissel", 3000, false);
    m_stemmen = new VbComboBox(holder, "Stemmen", QRect(300, 0, 120, 25));
}

void RecordingHome::Form_Activate() {
    ++activations;
    // isEnabled is read at activation time, so this records whether input was allowed when the
    // screen came back, not later.
    enabledWhenShown = isEnabled();
}

void RecordingHome::showEvent(QShowEvent* e) {
    ++shows;
    HomeScreen::showEvent(e);
}

void RecordingHome::registerAsHome() {
    Forms::registerForm(QStringLiteral("Form_Login"), [] { return new RecordingHome(); });
}

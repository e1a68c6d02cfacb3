/*
 * Test support for the start-up and home screens. LoginFixture can create a database, then resets
 * the form registry to the frame and login forms plus two stubs, and start() runs the program's
 * start-up. The stubs count their activations and hand out their own class combo box and access
 * check box. StageShot captures the stage's window pixels and its own grab, then judges whether
 * the splash picture is showing.
 */
#include "LoginFixture.h"

#include "frame/screens/Form_Speelbaar.h"
#include "frame/screens/Form_Splash.h"
#include "frame/toolkit/Stage.h"
#include "login/RegisterLogin.h"

StubHallOfFame::StubHallOfFame() : HallOfFameScreen(QStringLiteral("Form_HaOfFa")) {
    m_klas = new VbComboBox(this, "Combo_Klas", QRect(0, 0, 100, 20), true);
}

QStringList StubHallOfFame::items() const {
    QStringList out;
    for (int i = 0; i < m_klas->count(); ++i)
        out << m_klas->itemText(i);
    return out;
}

StubTeacher::StubTeacher() : TeacherScreen(QStringLiteral("Form_Docent")) {
    m_check =
        new VbCheckBox(this, "Check_Speelbaar", QRect(0, 0, 100, 20), QStringLiteral("Programma toegang"));
    m_check->setValue(1);
}

LoginFixture::LoginFixture(bool withDatabase) {
    if (withDatabase) t.createDatabase(QStringLiteral("geheim"));
    registerScreens();
}

void LoginFixture::registerScreens() {
    Forms::forgetFactories();
    registerFrameForms();
    registerLoginForms();
    Forms::registerForm(QStringLiteral("Form_HaOfFa"), [] { return new StubHallOfFame(); });
    Forms::registerForm(QStringLiteral("Form_Docent"), [] { return new StubTeacher(); });
}

void LoginFixture::start() {
    Form_Speelbaar::startProgram();
}

void StageShot::take(const QString& splash) {
    Stage& stage = Stage::instance();
    onScreen = windowPixels(&stage);
    rendered = stage.grab().toImage();
    // With no splash form under that name, picture stays empty, so showsSplash() returns false.
    if (auto* form = qobject_cast<Form_Splash*>(Forms::existing(splash)))
        picture = QRect(form->announcement()->mapTo(&stage, QPoint(0, 0)), form->announcement()->size())
                      .intersected(stage.rect());
}

bool StageShot::showsSplash() const {
    // More than a twentieth of the picture must be lit, so a 200 x 100 picture needs over 1000 lit
    // pixels. onScreen must also agree with rendered across the whole rendering.
    return !picture.isEmpty() && litPixels(rendered, picture) > picture.width() * picture.height() / 20 &&
           samePixels(onScreen, rendered, rendered.rect());
}

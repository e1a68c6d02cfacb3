/*
 * Adds GotIt's game window and its settings panel to the form registry, each made fresh when its
 * name is asked for.
 */
#include "gotit/RegisterGotIt.h"

#include "frame/toolkit/Form.h"
#include "gotit/Form_Game.h"
#include "gotit/Form_Settings_GotIt.h"

void registerGotItForms() {
    Forms::registerForm(QStringLiteral("Form_Game"), [] { return new Form_Game(); });
    Forms::registerForm(QStringLiteral("Form_Settings_GotIt"), [] { return new Form_Settings_GotIt(); });
}

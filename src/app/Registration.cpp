#include "Registration.h"
#include "gotit/RegisterGotIt.h"
#include "login/RegisterLogin.h"

void registerHallOfFameForms();
void registerTeacherForms();

void registerSubsystemForms() {
    registerLoginForms();
    registerHallOfFameForms();
    registerTeacherForms();
    registerGotItForms();
}

#include "Registration.h"
#include "gotit/RegisterGotIt.h"
#include "login/RegisterLogin.h"

void registerAimItForms();
void registerHallOfFameForms();
void registerDrillForms();
void registerTeacherForms();

void registerSubsystemForms() {
    registerLoginForms();
    registerAimItForms();
    registerHallOfFameForms();
    registerTeacherForms();
    registerGotItForms();
    registerDrillForms();
}

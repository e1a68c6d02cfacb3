#include "Registration.h"
#include "login/RegisterLogin.h"

void registerHallOfFameForms();
void registerTeacherForms();

void registerSubsystemForms() {
    registerLoginForms();
    registerHallOfFameForms();
    registerTeacherForms();
}

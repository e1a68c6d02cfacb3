#include "Registration.h"
#include "login/RegisterLogin.h"

void registerTeacherForms();

void registerSubsystemForms() {
    registerLoginForms();
    registerTeacherForms();
}

#include "Registration.h"
#include "login/RegisterLogin.h"

void registerSubsystemForms() {
    registerLoginForms();
}

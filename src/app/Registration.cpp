/*
 * Runs each subsystem's form registration in turn; five of the registrars are declared here
 * instead of coming from headers.
 */
#include "Registration.h"
#include "gotit/RegisterGotIt.h"
#include "login/RegisterLogin.h"

void registerAimItForms();
void registerDragItForms();
void registerHallOfFameForms();
void registerDrillForms();
void registerTeacherForms();

void registerSubsystemForms() {
    registerLoginForms();
    registerAimItForms();
    registerDragItForms();
    registerHallOfFameForms();
    registerTeacherForms();
    registerGotItForms();
    registerDrillForms();
}

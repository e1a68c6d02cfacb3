#include "Registration.h"

void registerSubsystemForms() {}

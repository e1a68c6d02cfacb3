#pragma once

// Every subsystem registers its screens' factories here, so the program can create
// each screen the first time it is touched.
void registerSubsystemForms();

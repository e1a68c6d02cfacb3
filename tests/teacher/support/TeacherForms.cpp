/*
 * Registers the recording home screen and the real teacher forms for tests.
 */
#include "TeacherForms.h"

#include "teacher/Form_Docent.h"

void registerTeacherTestForms() {
    RecordingHome::registerAsHome();
    registerTeacherForms();
}

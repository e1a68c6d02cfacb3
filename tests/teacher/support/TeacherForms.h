#pragma once

#include "RecordingHome.h"

// Registers the recording home screen as "Form_Login" and the real teacher's window.
void registerTeacherTestForms();

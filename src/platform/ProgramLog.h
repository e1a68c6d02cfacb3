#pragma once

#include <QString>

// The program's log: where the output of programs it starts goes (the on-screen
// keyboard's complaints, for one), instead of the terminal. It lies in the user's
// state folder, $XDG_STATE_HOME/ovanta/ovanta.log (~/.local/state/ovanta/ovanta.log).
namespace ProgramLog {
// The program's own state folder, made when missing; empty when it cannot be made.
QString folder();
// The log file, its folder made when missing; the null device when it cannot be made.
QString path();
// Adds one line, with the date and time, for what went wrong where nobody is told.
void note(const QString& line);
} // namespace ProgramLog

#pragma once

// The ends of the program.
namespace EndProgram {
// Ends at once: no further event, no window's close handling. The database is
// already written (every operation commits when it ends); the on-screen keyboard is
// hidden first.
void now(int exitCode = 0);
// The usual end: the display back to its start size when start-up switched it, then now().
void restoreDisplayAndEnd(int exitCode = 0);
// SIGINT and SIGTERM restore the display too before the program goes.
void installSignalHandlers();
} // namespace EndProgram

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <sys/types.h>

// The processes of this machine as the tests of programs that outlive their starter (the
// on-screen keyboard, its bus) see them.
namespace Processes {
// A process's command line, its words joined by blanks; empty once it is gone.
QByteArray commandLine(pid_t pid);
// The processes whose command line, its words joined by blanks, holds `part`.
QList<pid_t> withCommandLine(const QString& part);
// The running children of this process called `name` (as the system keeps a process's
// name: its program's first 15 characters), as the window thread started them.
QList<pid_t> children(const QString& name);
// Whether a process has ended; a zombie that nobody has reaped yet counts as ended.
bool gone(pid_t pid);
// Ends a keyboard the program started and left running, and the bus runner around it:
// the keyboard first, so that the runner ends its bus as it goes; whatever is left of
// them after a generous while is killed.
void endKeyboard(pid_t started);

// A process this one started, as the system lists it: its name (at most 15 characters)
// and its state ('Z' for one that ended and was not reaped).
struct Child {
    pid_t pid = 0;
    QByteArray name;
    char state = 0;
};
// The processes this one started and has not reaped, whichever of its threads started them.
QList<Child> children();
// How many descriptors this process holds open.
int openDescriptors();
} // namespace Processes

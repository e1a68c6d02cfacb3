#include "platform/real/ImmediateProgramEnd.h"

#include <cstdio>
#include <unistd.h>

void ImmediateProgramEnd::endNow(int exitCode) {
    // No destructors, no window close handling, no further events: the program is
    // simply gone, as the screens expect. Everything worth keeping is already written.
    std::fflush(nullptr);
    ::_exit(exitCode);
}

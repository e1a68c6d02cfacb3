/*
 * A ProgramEnd that flushes the C streams, then exits at once without running destructors.
 */
#pragma once

#include "platform/ProgramEnd.h"

class ImmediateProgramEnd : public ProgramEnd {
public:
    [[noreturn]] void endNow(int exitCode) override;
};

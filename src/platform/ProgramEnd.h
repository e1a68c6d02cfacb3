#pragma once

// Ends the program at once: no further event is handled and no window's close
// handling runs. Callers restore the display first (the frame's EndProgram does).
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void endNow(int exitCode) = 0;
};

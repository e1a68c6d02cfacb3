#pragma once

// The memory a load takes at its peak: what the process holds at most since the peak was
// set back, less what it held then.

#include <fstream>
#include <malloc.h>
#include <string>

// Kilobytes from a line of /proc/self/status.
inline long statusKb(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

// The peak of the memory the process holds, set back to what it holds now. Freed memory
// goes back to the system first, so that the peak counts what the load itself takes.
inline void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

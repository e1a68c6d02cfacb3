#pragma once

// What the process holds: the memory a load takes at its peak (what the process holds at
// most since the peak was set back, less what it held then), what its allocations hold,
// and the samples and pixels it holds of what its decoder process decoded.

#include <cstddef>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count (its header comes with clang, not with gcc).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Kilobytes from a line of a process's status (by default this process's).
inline long statusKb(const char* field, const std::string& status = "/proc/self/status") {
    std::ifstream f(status);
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

// Kilobytes that the process's allocations hold now: what it has taken and not given
// back, without what the allocator keeps beside it. Under AddressSanitizer, which keeps
// freed blocks aside for a while, the resident size says little of the program itself.
inline long heapKb() {
#if defined(__SANITIZE_ADDRESS__)
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
#endif
}

// The bytes of each mapping of a decoded result in this process, as the system maps them
// (whole pages).
inline std::vector<long long> decodedMappings() {
    std::vector<long long> sizes;
    std::ifstream f("/proc/self/maps");
    std::string line;
    while (std::getline(f, line)) {
        if (line.find("/memfd:ovanta-decoded") == std::string::npos) continue;
        const std::size_t dash = line.find('-');
        const long long start = std::stoll(line.substr(0, dash), nullptr, 16);
        const long long end = std::stoll(line.substr(dash + 1), nullptr, 16);
        sizes.push_back(end - start);
    }
    return sizes;
}

inline long long decodedBytes() {
    long long sum = 0;
    for (long long s : decodedMappings())
        sum += s;
    return sum;
}

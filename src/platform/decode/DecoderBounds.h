#pragma once

#include <cstddef>
#include <sys/resource.h>

// The bounds the decoder process sets itself once it has started, before its first
// request: its memory (what it holds then and what one file's decoding may take
// besides, kept from one file to the next), its descriptors (those it holds then and the
// few a request brings), the size of any file it writes, and no core file when it
// crashes.
namespace DecoderBounds {

// What the decoder holds once it has started, as the system counts it for its limits.
// Measured before the file system is closed to it: the system tells it in files.
struct Held {
    rlim_t dataBytes = 0;
    int descriptors = 0; // the highest descriptor in use, and one
};
Held measure();

// Sets the bounds on what it held then, `sinceBytes` taken since (the stacks of threads
// started after it was measured) besides.
void set(const Held& held, std::size_t sinceBytes = 0);

// Measures and sets at once.
inline void set() {
    set(measure());
}

} // namespace DecoderBounds

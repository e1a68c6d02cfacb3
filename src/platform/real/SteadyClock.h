#pragma once

#include <QtGlobal>

#include <chrono>

// Milliseconds on the monotonic clock. The real platform's own bounds and waits (the
// decoders', the sound's) are measured on it, whatever clock the screens are given.
inline qint64 steadyNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

inline qint64 steadyNowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

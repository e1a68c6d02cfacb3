#pragma once

#include "platform/Clock.h"

// The classic 24-bit linear congruential generator behind Rnd and Randomize:
// cheap, repeatable from a seed, and exactly representable as a float.
class VbRandom : public RandomSource {
public:
    explicit VbRandom(quint32 seed = 0x50000) : m_state(seed & 0xFFFFFF) {}
    float next() override;
    void randomize() override;

private:
    quint32 m_state;
};

#pragma once

#include "platform/Clock.h"

#include <deque>

// Random numbers a test lays out; when they run out the generator cycles through thirds
// (0.1, 0.5, 0.9), so a draw that must differ from the last one always ends.
class ScriptedRandom : public RandomSource {
public:
    std::deque<float> script;
    int randomizes = 0;
    int draws = 0;
    float next() override;
    void randomize() override { ++randomizes; }

private:
    int m_cycle = 0;
};

/*
 * Returns the scripted values first, then cycles 0.1, 0.5, 0.9, counting every draw.
 */
#include "ScriptedRandom.h"

float ScriptedRandom::next() {
    ++draws;
    if (!script.empty()) {
        const float v = script.front();
        script.pop_front();
        return v;
    }
    static const float thirds[3] = {0.1f, 0.5f, 0.9f};
    return thirds[m_cycle++ % 3];
}

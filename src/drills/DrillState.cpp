/*
 * Holds the one shared DrillState; reset replaces it with a default-built one.
 */
#include "drills/DrillState.h"

namespace {
DrillState g_state;
}

DrillState& DrillState::get() {
    return g_state;
}

void DrillState::reset() {
    g_state = DrillState();
}

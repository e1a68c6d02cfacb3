/*
 * Holds the one program-wide Settings value that get() hands out.
 */
#include "frame/state/Settings.h"

namespace {
Settings g_settings;
}

Settings& Settings::get() {
    return g_settings;
}

void Settings::reset() {
    g_settings = Settings{};
}

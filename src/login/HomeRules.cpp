/*
 * Holds the home screen's animation rules without state of their own. The step functions take a
 * position and a direction held by the caller, turn the direction at the bounds and return the
 * position moved one unit.
 */
#include "login/HomeRules.h"

namespace HomeRules {

int stripStep(int holder, int strip, int left, int& dir) {
    if (strip > holder) {
        if (left < holder - strip)
            dir = 1;
        else if (left >= 0)
            dir = -1;
    } else {
        if (left > holder - strip)
            dir = -1;
        else if (left <= 0)
            dir = 1;
    }
    return left + dir;
}

SpeedLevel speedLevel(int level) {
    switch (level) {
    case 0:
        return {"Uit", 0};
    case 2:
        return {"Middel", 50};
    case 3:
        return {"Snel", 10};
    default:
        return {"Langzaam", 200};
    }
}

int nextSpeedLevel(int level) {
    return level > 2 ? 0 : level + 1;
}

int panStep(int left, int& dir) {
    if (left > -1)
        dir = -1;
    else if (left < kPanTurnLeft)
        dir = 1;
    return left + dir;
}

// Adds one prompt character per call, so caption "Ki" of "Kies" gives "Kie". A full caption gives
// an empty one, so typing starts again.
QString typeStep(const QString& caption, const QString& prompt) {
    if (caption.size() < prompt.size()) return caption + prompt.at(caption.size());
    return QString();
}

} // namespace HomeRules

#include "aimit/AimGeometry.h"

#include <cmath>

namespace Aim {

const char* sideWord(Side side) {
    return side == Side::Links ? "Links" : "Rechts";
}

Pivot pivot(Side side) {
    return side == Side::Links ? Pivot{0.0, 350, 430} : Pivot{1157.0, 350, 430};
}

double rad(int degrees) {
    return degrees * 3.14159265358979 / 180.0;
}

int schietLengte(int reach, int v) {
    // The current rounding mode is to-nearest-even, the rounding the length was always
    // stored with; at 91 and 269 the length is still far inside an int.
    return static_cast<int>(std::nearbyint(reach / std::cos(rad(v - 180))));
}

QPointF endPoint(Side side, int v) {
    const Pivot p = pivot(side);
    const int length = schietLengte(p.reach, v);
    const double across = std::cos(rad(360 - v)) * length;
    const double x = side == Side::Links ? p.x - across : p.x + across;
    const double y = p.y + length * std::sin(rad(360 - v));
    return QPointF(static_cast<float>(x), static_cast<float>(y));
}

int hitBox(double y, int count) {
    for (int i = 1; i <= count && i <= kBoxes; ++i)
        if (boxTop(i) < y && y < boxTop(i) + kBoxHeight) return i;
    return 0;
}

} // namespace Aim

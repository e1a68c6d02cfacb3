#pragma once

#include <QPointF>

// The geometry of the two bows: how a scroll value becomes an aim line and which name
// box the line's end points at. Pure arithmetic, so the whole table of angles can be
// checked without a window. Positions are pixels of the 1280 x 720 play area, y down.
namespace Aim {

enum class Side { Links, Rechts };

// The word a side is known by in the window's procedures.
const char* sideWord(Side side);

// Both aim bars run from 90 (thumb on top) to 270; 180 aims straight across.
constexpr int kMinAngle = 90;
constexpr int kMaxAngle = 270;
constexpr int kStartAngle = 180;

// A line's pivot and reach as the window measures them when it loads.
struct Pivot {
    double x;  // X1_Links 0, X1_Rechts 1157
    int y;     // Hoogte_Line_Links / _Rechts, 350
    int reach; // Shoot_Length_Links / _Rechts, 430
};
Pivot pivot(Side side);

// The angles at which the bars aim: both ends aim at nothing and do nothing, since the
// length would be a division by a cosine of zero.
constexpr bool aimable(int v) {
    return kMinAngle < v && v < kMaxAngle;
}

// Degrees to radians with the fifteen-digit pi the game has always used, so the ends
// of the lines land on exactly the same pixels.
double rad(int degrees);

// SchietLengte: the reach over the cosine of the angle, rounded half to even; defined
// for aimable angles only.
int schietLengte(int reach, int v);

// The end point of a side's line for scroll value v (aimable), each coordinate held
// as a single-precision number as the line keeps it.
QPointF endPoint(Side side, int v);

// The name column: box i (1..15) lies at x 429, y 16 + 40 (i - 1), 300 x 28.
constexpr int kBoxes = 15;
constexpr int kBoxLeft = 429;
constexpr int kBoxWidth = 300;
constexpr int kBoxHeight = 28;
constexpr int boxTop(int i) {
    return 16 + 40 * (i - 1);
}

// The first of boxes 1..count whose top < y < top + height (strict); 0 for none.
// Only y counts: the line's end always lies on the near edge of the column.
int hitBox(double y, int count);

} // namespace Aim

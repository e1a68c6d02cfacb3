/*
 * Draws new slots for the three rows so that row 1 always moves and no two rows share a slot.
 */
#include "drills/RowShuffle.h"

#include "platform/Clock.h"

#include <cmath>

namespace RowShuffle {
namespace {
int slot(RandomSource& rnd) {
    return int(std::floor(3.0 * double(rnd.next()))) + 1;
}
} // namespace

Slots draw(RandomSource& rnd, int vorigeRij1) {
    Slots s;
    rnd.randomize();
    s.rij1 = vorigeRij1;
    // Starting s.rij1 at vorigeRij1 forces at least one draw; with vorigeRij1 0 a single draw is
    // kept.
    while (s.rij1 == vorigeRij1)
        s.rij1 = slot(rnd);
    rnd.randomize();
    s.rij2 = s.rij1;
    while (s.rij2 == s.rij1)
        s.rij2 = slot(rnd);
    // Slots 1..3 sum to 6, so rij1 3 and rij2 1 leave 2 for row 3.
    s.rij3 = 6 - s.rij1 - s.rij2;
    return s;
}

} // namespace RowShuffle

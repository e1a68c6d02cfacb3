#pragma once

class RandomSource;

// Where the three rows go at a shuffle.
namespace RowShuffle {

struct Slots {
    int rij1 = 0;
    int rij2 = 0;
    int rij3 = 0;
};

// Row 1 gets a slot number other than the one it got last time (vorigeRij1), row 2 any
// slot but row 1's, row 3 the one left. The generator is reseeded before each draw.
Slots draw(RandomSource& rnd, int vorigeRij1);

} // namespace RowShuffle

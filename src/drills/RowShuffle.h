#pragma once

#include <QList>

class RandomSource;

// Where the three rows go at a shuffle, and the tops a row passes on its way there.
namespace RowShuffle {

struct Slots {
    int rij1 = 0;
    int rij2 = 0;
    int rij3 = 0;
};

// Row 1 gets a slot number other than the one it got last time (vorigeRij1), row 2 any
// slot but row 1's, row 3 the one left. The generator is reseeded before each draw.
Slots draw(RandomSource& rnd, int vorigeRij1);

// The tops of a slide from `from` to `to`, a pixel apart, both ends included; empty
// when the row is already there.
QList<int> slideTops(int from, int to);

} // namespace RowShuffle

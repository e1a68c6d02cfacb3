#pragma once

#include <array>

// What the three drill windows share: one set for all three, since only one drill is
// shown at a time. The stopwatch and the colour tables live with the frame's shared
// state (Settings), because the home screen and the stopwatch touch them too.
struct Scores {
    int Goed = 0;
    int Fout = 0;
    int Aantal = 0;
};

struct DrillState {
    static DrillState& get();
    // Back to the start values (tests; the program itself never resets).
    static void reset();

    Scores scores;
    // Drops in a game of drill t (1..3): 30 or 25, 0 until a game mode is first chosen.
    std::array<int, 4> AantalTeDoen{};

    // The three slots of the row shuffle, taken at every activation.
    std::array<int, 4> PlaatsTop{};    // 1..3, pixels
    std::array<int, 4> PlaatsLijnY2{}; // 1..3, pixels
    int VorigeLetter = 0;
    std::array<int, 4> PlaatsRij{}; // slot of row 1..3 after the last shuffle
    int VorigePlaatsRij1 = 0;
    // The row the drag-over help lit last, 0 for none.
    int LaatsteRij = 0;
};

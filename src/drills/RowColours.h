#pragma once

#include "drills/DrillDesign.h"

#include <QList>
#include <optional>

struct Settings;

// The colours of a row: the quantity's name, the line to it and, where a rule names
// them, the unit and its symbol. The design colours come from the colour tables the
// home screen fills (Settings::KleurGrootheid, KleurEenheid).
namespace RowColours {

struct Look {
    quint32 nameFore = 0;
    std::optional<quint32> nameBack; // unset: left as it is
    std::optional<quint32> line;
    std::optional<quint32> unitFore;
    std::optional<quint32> symbolFore;
};

struct Change {
    int row;
    Look look;
};

// Dragging over row `index`. Returns the rows that change, the lit row first, and
// moves laatsteRij to it; nothing when the row is lit already or, in the helped modes,
// once 15 drops are made. `right`: the row's name is the answer.
QList<Change> dragOver(const DrillDesign::Drill& drill, DrillDesign::Mode mode, int aantal, int& laatsteRij,
                       int index, bool right, const Settings& s);

// A row as ResetColor leaves it: every colour from the design.
Look idle(const DrillDesign::Drill& drill, int row, const Settings& s);
// A row as ResetGame leaves it (its one further colour per drill).
Look afterReset(const DrillDesign::Drill& drill, int row, const Settings& s);
// A row as the shuffle leaves it: the unit and symbol get the design colour of the row
// lit last, and only when one was lit.
Look beforeShuffle(const DrillDesign::Drill& drill, int row, int laatsteRij, const Settings& s);

// The helped modes' colours and the neutral light of "Game zonder hulp".
inline constexpr quint32 kRightText = 0x4000;
inline constexpr quint32 kRightBack = 0xFF00;
inline constexpr quint32 kWrongText = 0xFFFF;
inline constexpr quint32 kWrongBack = 0xFF;
inline constexpr quint32 kNeutralBack = 0xFF8080;
inline constexpr quint32 kNeutralLine = 0x400000;
// Help lasts for the first drops after the scores were cleared.
inline constexpr int kHelpedDrops = 15;

} // namespace RowColours

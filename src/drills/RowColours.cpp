/*
 * Turns the drill's design colour tables and the drag state into per-row Looks. dragOver is the
 * only function that changes state: it moves laatsteRij. The other three give fixed row looks for
 * reset, idle and shuffle, and all of them start from plain so the name's face colour and the idle
 * line are the same in each. Unset optional fields in a Look leave that control's colour
 * untouched.
 */
#include "drills/RowColours.h"

#include "frame/state/Settings.h"

namespace RowColours {
using DrillDesign::Mode;

namespace {
quint32 nameDesign(const DrillDesign::Drill& d, int row, const Settings& s) {
    return s.KleurGrootheid[d.tag][row];
}
quint32 unitDesign(const DrillDesign::Drill& d, int row, const Settings& s) {
    return s.KleurEenheid[d.tag][row];
}
// The name back in its face colour and the line idle: how every reset leaves a row.
Look plain(const DrillDesign::Drill& d, int row, const Settings& s) {
    Look l;
    l.nameFore = nameDesign(d, row, s);
    l.nameBack = DrillDesign::kFace;
    l.line = DrillDesign::kLineIdle;
    return l;
}
} // namespace

QList<Change> dragOver(const DrillDesign::Drill& d, Mode mode, int aantal, int& laatsteRij, int index,
                       bool right, const Settings& s) {
    QList<Change> out;
    // Hovering the row already lit returns nothing and keeps laatsteRij, so a long drag over one
    // row does not repaint it on every event.
    if (laatsteRij == index) return out;
    if (mode == Mode::ZonderHulp) {
        Look lit;
        lit.nameBack = kNeutralBack;
        lit.nameFore = nameDesign(d, index, s);
        lit.line = kNeutralLine;
        out << Change{index, lit};
        // The previously lit row goes back to plain, which sets no unit or symbol colour, because
        // the neutral light never changed them.
        if (laatsteRij != 0) out << Change{laatsteRij, plain(d, laatsteRij, s)};
    } else {
        // Once kHelpedDrops drops are counted, nothing is lit and laatsteRij stays put, so the
        // last lit row keeps its colours.
        if (aantal >= kHelpedDrops) return out;
        Look lit;
        lit.nameFore = right ? kRightText : kWrongText;
        lit.nameBack = right ? kRightBack : kWrongBack;
        lit.line = lit.nameBack;
        // The hovered row's unit and symbol take the dark name colour.
        lit.unitFore = nameDesign(d, index, s);
        lit.symbolFore = lit.unitFore;
        out << Change{index, lit};
        // Here the previous row returns to idle rather than plain, because the lit look recoloured
        // its unit and symbol and idle restores them.
        if (laatsteRij != 0) out << Change{laatsteRij, idle(d, laatsteRij, s)};
    }
    // Reached only when a row was lit; 0 never comes back from here, so callers reset it
    // themselves.
    laatsteRij = index;
    return out;
}

Look idle(const DrillDesign::Drill& d, int row, const Settings& s) {
    Look l = plain(d, row, s);
    l.unitFore = unitDesign(d, row, s);
    l.symbolFore = l.unitFore;
    return l;
}

Look afterReset(const DrillDesign::Drill& d, int row, const Settings& s) {
    Look l = plain(d, row, s);
    switch (d.resetGrey) {
    case DrillDesign::ResetGrey::SymbolsGrey:
        l.symbolFore = DrillDesign::kGrey;
        break;
    case DrillDesign::ResetGrey::UnitsGrey:
        l.unitFore = DrillDesign::kGrey;
        break;
    case DrillDesign::ResetGrey::UnitsDesign:
        l.unitFore = unitDesign(d, row, s);
        break;
    }
    return l;
}

Look beforeShuffle(const DrillDesign::Drill& d, int row, int laatsteRij, const Settings& s) {
    Look l = plain(d, row, s);
    // laatsteRij 0 means no row was lit since the last reset, and then unit and symbol keep
    // whatever colour they have.
    if (laatsteRij != 0) {
        l.unitFore = unitDesign(d, laatsteRij, s);
        l.symbolFore = l.unitFore;
    }
    return l;
}

} // namespace RowColours

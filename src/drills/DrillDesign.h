#pragma once

#include "frame/catalogue/ContentTree.h"

#include <QString>
#include <array>

// The three formula drills are one window made three times. Everything that differs
// between them lives in this table; the window and the rules read it and hold no
// per-drill branches of their own.
namespace DrillDesign {

enum class Mode { Oefenen = 1, MetHulp = 2, ZonderHulp = 3 };

// The colour ResetGame gives the unit column back, besides the name labels.
enum class ResetGrey {
    SymbolsGrey, // the unit symbols turn 0xC0C0C0
    UnitsGrey,   // the unit names turn 0xC0C0C0
    UnitsDesign, // the unit names get their design colour back
};

struct Row {
    QString eenheid; // "Newton"
    QString symbool; // "N"; empty for the ohm sign, which the home screen writes
    bool symboolInSymbolFont = false;
};

struct Drill {
    int tag;                 // 1, 2, 3: the window's Tag and the colour tables' first index
    QString formName;        // "Form_Fma"
    QString caption;         // window caption, "F=mxa"
    QString helpTitle;       // the formula in words, the help box's title
    std::array<Row, 4> rows; // 1..3

    // The dark columns behind the rows.
    quint32 columnBack;
    quint32 columnLabelFore;
    // The cells of the unit names and symbols: dark, so that their very light design
    // colour and the grey a reset gives them both read on it.
    quint32 unitCellBack;
    int unitColumnWidth; // Frame4
    int symbolLeft;      // FrameBackEenheidSymbool
    int symbolWidth;
    int startTop;       // CMD_Start
    QString bannerName; // "Picture_Kop" or "Picture3"
    int bannerLeft;
    int formulaLeft; // Picture_Formule(1)
    int formulaTop;

    bool helpBlankBeforeGameMetHulp;
    // Letter voices: spoken in "Oefenen", and also in "Game met hulp" when set; looked
    // up first (silence when missing) when set.
    bool letterSpokenWithHelp;
    bool letterVoiceLookedUp;
    // A right drop lets waiting events run once after the bar's picture.
    bool pumpAfterRightDrop;

    // ResetGame.
    bool reportKillFailure;
    bool cartoonShownAtReset;
    ResetGrey resetGrey;

    // The result column: subject number and chapter number in the catalogue.
    int vakIndex;
    int chapter;

    // Names, letters and voices, shared with the rest of the program.
    const ContentTree::Drill& content() const;
    QString naam(int row) const;   // "kracht"
    QString letter(int row) const; // "F"
    // The quantity's word as the content tree spells its pictures: "Kracht".
    QString woord(int row) const;
    QString letterIcon(int row) const; // "/Afbeeldingen/Ico/F.ico"
    QString litIcon(int row) const;    // "/Afbeeldingen/Ico/Kracht.ico"
    QString cartoon(int row) const;    // "/Afbeeldingen/Algemeen/Kracht.bmp"
    QString helpLetter(int row) const; // "F."
    // The header's five icons, idle or lit: letter, "=", letter, "x", letter.
    QString formulaIcon(int slot, bool lit) const;
    QString timeColumn() const; // "Natuurkunde_01"
    // The row whose name is the given text exactly; 0 for none.
    int rowOf(const QString& naam) const;
};

// Drill by tag (1..3).
const Drill& drill(int tag);
const std::array<const Drill*, 3>& all();

// Colours the drills set (0x00BBGGRR; the face colour is the system's).
inline constexpr quint32 kFace = 0x8000000F;
inline constexpr quint32 kLineIdle = 0xED8263;
inline constexpr quint32 kGrey = 0xC0C0C0;
inline constexpr quint32 kStartBlinkA = 0x8080FF;
inline constexpr quint32 kStartBlinkB = 0x80FF80;
inline constexpr quint32 kNameDesign = 0x800000;
inline constexpr quint32 kUnitDesign = 0xE0E0E0;
// The cell a unit or symbol stands on while the help gives it the dark name colour.
inline constexpr quint32 kUnitCellLit = 0xF0F0F0;

// The cell colour for a unit or symbol text: the drill's dark cell, or the light one
// when the text is dark, whichever sets the text off better.
quint32 unitCell(const Drill& drill, quint32 textColour);

} // namespace DrillDesign

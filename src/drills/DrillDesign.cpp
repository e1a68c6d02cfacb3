/*
 * Defines the fixed design table of the three formula drills and the lookups the drill window
 * reads it by. Each Drill record holds layout numbers, colours and behaviour flags. Its names,
 * letters and voices come from ContentTree::drills() at index tag minus one, so the table and the
 * content tree must list the drills in the same order. Row numbers passed to the accessors run
 * 1..3 and map to content rows 0..2, and file paths are built from the quantity's capitalised word
 * or from its letter.
 */
#include "drills/DrillDesign.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/toolkit/Look.h"

namespace DrillDesign {
namespace {
const QString kIco = QStringLiteral("/Afbeeldingen/Ico/");
const QString kAlgemeen = QStringLiteral("/Afbeeldingen/Algemeen/");

// Converts UTF-8 literals so that units like "Ampère" and "m/s²" keep their accented and
// superscript characters.
Row row(const char* eenheid, const char* symbool, bool symbolFont = false) {
    return {QString::fromUtf8(eenheid), QString::fromUtf8(symbool), symbolFont};
}

// Tag 1; rows[0] is left empty so that rows 1..3 index the array directly.
const Drill kFma{
    .tag = 1,
    .formName = QStringLiteral("Form_Fma"),
    .caption = QStringLiteral("F=mxa"),
    .helpTitle = QStringLiteral("kracht = massa x versnelling"),
    .rows = {{{}, row("Newton", "N"), row("kilogram", "kg"), row("meter/sec²", "m/s²")}},
    .columnBack = 0x400000,
    .columnLabelFore = 0xFFC0C0,
    .unitCellBack = 0x5A1C14, // deep blue, beside the navy column
    .unitColumnWidth = 385,
    .symbolLeft = 936,
    .symbolWidth = 121,
    .startTop = 544,
    .bannerName = QStringLiteral("Picture_Kop"),
    .bannerLeft = 16,
    .formulaLeft = 716,
    .formulaTop = 26,
    .helpBlankBeforeGameMetHulp = true,
    .letterSpokenWithHelp = false,
    .letterVoiceLookedUp = true,
    .pumpAfterRightDrop = true,
    .reportKillFailure = false,
    .cartoonShownAtReset = true,
    .resetGrey = ResetGrey::SymbolsGrey,
    .vakIndex = 2,
    .chapter = 1,
};

// Unlike kFma, this drill speaks letters in Game met hulp without looking them up first, reports a
// failed kill at reset, and greys the unit names rather than the symbols.
const Drill kUir{
    .tag = 2,
    .formName = QStringLiteral("Form_UIR"),
    .caption = QStringLiteral("U=IxR"),
    .helpTitle = QStringLiteral("spanning = stroom x weerstand"),
    // The ohm sign is the Symbol font's "W"; the home screen gives the label its caption.
    .rows = {{{}, row("Volt", "V"), row("Ampère", "A"), row("Ohm", "", true)}},
    .columnBack = 0x404040,
    .columnLabelFore = 0xFFFFC0,
    .unitCellBack = 0x2C2C2C, // a shade darker than the column
    .unitColumnWidth = 377,
    .symbolLeft = 944,
    .symbolWidth = 105,
    .startTop = 540,
    .bannerName = QStringLiteral("Picture3"),
    .bannerLeft = 15,
    .formulaLeft = 715,
    .formulaTop = 30,
    .helpBlankBeforeGameMetHulp = true,
    .letterSpokenWithHelp = true,
    .letterVoiceLookedUp = false,
    .pumpAfterRightDrop = false,
    .reportKillFailure = true,
    .cartoonShownAtReset = false,
    .resetGrey = ResetGrey::UnitsGrey,
    .vakIndex = 3,
    .chapter = 1,
};

// Shares subject 3 with kUir but has chapter 2, so the two drills get separate time columns; it
// also restores the unit names' design colour at reset.
const Drill kPui{
    .tag = 3,
    .formName = QStringLiteral("Form_PUI"),
    .caption = QStringLiteral("P=UxI"),
    .helpTitle = QStringLiteral("vermogen = spanning x stroom"),
    .rows = {{{}, row("Watt", "W"), row("Volt", "V"), row("Ampère", "A")}},
    .columnBack = 0x404040,
    .columnLabelFore = 0xFFFFC0,
    .unitCellBack = 0x2C2C2C, // a shade darker than the column
    .unitColumnWidth = 377,
    .symbolLeft = 944,
    .symbolWidth = 105,
    .startTop = 544,
    .bannerName = QStringLiteral("Picture3"),
    .bannerLeft = 15,
    .formulaLeft = 715,
    .formulaTop = 30,
    .helpBlankBeforeGameMetHulp = false,
    .letterSpokenWithHelp = true,
    .letterVoiceLookedUp = false,
    .pumpAfterRightDrop = false,
    .reportKillFailure = true,
    .cartoonShownAtReset = false,
    .resetGrey = ResetGrey::UnitsDesign,
    .vakIndex = 3,
    .chapter = 2,
};
} // namespace

const std::array<const Drill*, 3>& all() {
    // The order follows the tags, so index tag-1 gives the drill of that tag.
    static const std::array<const Drill*, 3> drills = {&kFma, &kUir, &kPui};
    return drills;
}

const Drill& drill(int tag) {
    Q_ASSERT(tag >= 1 && tag <= 3);
    // Tag 2 gives all()[1], which is kUir; Q_ASSERT checks the range only in debug builds.
    return *all()[std::size_t(tag - 1)];
}

const ContentTree::Drill& Drill::content() const {
    // Relies on ContentTree::drills() listing the drills in tag order.
    return ContentTree::drills()[tag - 1];
}

QString Drill::naam(int row) const {
    // Rows 1..3 map to content rows 0..2.
    return content().rows[row - 1].quantity;
}

QString Drill::letter(int row) const {
    return content().rows[row - 1].letter;
}

QString Drill::woord(int row) const {
    const QString n = naam(row);
    // Capitalises only the first character, so "kracht" becomes "Kracht"; an empty name stays
    // empty.
    return n.left(1).toUpper() + n.mid(1);
}

QString Drill::letterIcon(int row) const {
    return kIco + letter(row) + QStringLiteral(".ico");
}

QString Drill::litIcon(int row) const {
    return kIco + woord(row) + QStringLiteral(".ico");
}

QString Drill::cartoon(int row) const {
    return kAlgemeen + woord(row) + QStringLiteral(".bmp");
}

QString Drill::helpLetter(int row) const {
    return letter(row) + QLatin1Char('.');
}

QString Drill::formulaIcon(int slot, bool lit) const {
    switch (slot) {
    case 2:
        return kIco + (lit ? QStringLiteral("= groen.ico") : QStringLiteral("=.ico"));
    case 4:
        return kIco + (lit ? QStringLiteral("x groen.ico") : QStringLiteral("x.ico"));
    default: {
        // (slot + 1) / 2 maps slot 1 to row 1, slot 3 to row 2 and slot 5 to row 3.
        const int row = (slot + 1) / 2; // slots 1, 3, 5 are rows 1, 2, 3
        return lit ? litIcon(row) : letterIcon(row);
    }
    }
}

QString Drill::timeColumn() const {
    // The catalogue builds the column from vakIndex and chapter; kUir and kPui differ only in
    // chapter.
    return Catalogue::timeColumn(vakIndex, chapter);
}

quint32 unitCell(const Drill& drill, quint32 textColour) {
    // Compares the text's contrast on the drill's dark cell with its contrast on the light cell; a
    // tie keeps the dark cell because the comparison is strict.
    const double dark = Look::contrast(textColour, drill.unitCellBack);
    const double light = Look::contrast(textColour, kUnitCellLit);
    return light > dark ? kUnitCellLit : drill.unitCellBack;
}

int Drill::rowOf(const QString& text) const {
    // An exact, case-sensitive match on the quantity name, in which the first matching row wins.
    for (int r = 1; r <= 3; ++r)
        if (naam(r) == text) return r;
    return 0;
}

} // namespace DrillDesign

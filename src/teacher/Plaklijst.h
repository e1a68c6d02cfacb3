#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// A pupil list pasted from a spreadsheet: one pupil per row, four cells separated by
// TABs (class, number, name, "*"), the "*" closing each pupil's entry.
namespace Plaklijst {

// Cuts the text into entries, one per "*": the text since the previous "*" without the
// character just before this one (the TAB in front of the "*" cell). Text after the
// last "*" is dropped. Line ends at the front of an entry are removed, whether the
// spreadsheet ended its rows with CR LF, LF or CR, so an entry starts with its class.
QStringList knip(const QString& text);

struct Invoer {
    QString klas;   // the class cell as cut (leading blanks kept, for the duplicate check)
    QString nummer; // read, never stored
    QString naam;   // everything after the second TAB
};

// Splits an entry into its cells. No answer for an entry that is not a pupil: fewer
// than two TABs, no class (blanks alone count as none) or a line end inside, which
// means a row lost its "*" and would merge two rows into one pupil.
std::optional<Invoer> ontleed(const QString& entry);

// Leading spaces removed (only spaces, as a row is stored).
QString zonderVoorloopSpaties(const QString& s);
// Trailing spaces removed.
QString zonderNaloopSpaties(const QString& s);

// "<name> staat al in klas <class>": the pupil is already in the table.
QString dubbeleMelding(const Invoer& invoer);

// Why an entry of the list was not stored.
enum class Reden {
    AlAanwezig, // the table has a pupil with exactly this class and name
    Vorm,       // not class, number, name and "*"
    Stuurteken, // a control character in the class or the name
    TeLang,     // a class or name longer than its column
};

// The class and name as they are stored, or why they cannot be.
std::optional<Reden> keur(const Invoer& invoer);

struct Weigering {
    int regel; // the entry's place in the list, counted from 1
    Reden reden;
    QString entry;
    Invoer invoer; // for AlAanwezig
};

// The one message after a store that left entries out, however many: how many of all
// the list's entries, then per reason how many and the first few, "en nog N" for the
// rest. A single pupil already present gets the words the screen has always used for
// it. Empty when nothing was left out.
QString weigeringenMelding(const QList<Weigering>& weigeringen, int regels);

} // namespace Plaklijst

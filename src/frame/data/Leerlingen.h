#pragma once

#include <QString>
#include <QVariant>

class Recordset;

// The pupils' table: finding the current pupil's row and storing results on it.
namespace Leerlingen {

// The most characters that the text columns klas and naam hold: the size a text column
// of the delivered database has when its layout names none.
inline constexpr int kKlasTekens = 50;
inline constexpr int kNaamTekens = 50;

// True when the row belongs to this pupil: klas and naam equal exactly (case, blanks);
// a Null never matches.
bool isPupil(const QVariant& klas, const QVariant& naam, const QString& huidigeKlas,
             const QString& huidigeLeerling);

// Walks the cursor from where it stands to the first row of this pupil; false (and the
// cursor at the end) when there is none.
bool ZoekLeerlingRij(Recordset& rs, const QString& huidigeKlas, const QString& huidigeLeerling);

enum class TijdRegel {
    Langste,     // GotIt: the column keeps the larger of the stored and the new time
    Overschrijf, // formula drills: the new time replaces whatever was stored
};
// The value a time column gets.
qint64 nieuweTijd(const QVariant& stored, qint64 elapsed, TijdRegel regel);

// Stores a time for the current pupil (Settings::HuidigeKlas / HuidigeLeerling) in one
// operation. An empty column name stores nothing. Returns whether a row was written;
// throws StoreError when the database fails.
bool SchrijfTijd(const QString& column, qint64 elapsed, TijdRegel regel);
// Marks a chapter as dragged for the current pupil (only ever true).
bool SchrijfGesleept(const QString& column);
// Whether the current pupil has dragged the chapter (only a stored true counts).
bool IsGesleept(const QString& column);

} // namespace Leerlingen

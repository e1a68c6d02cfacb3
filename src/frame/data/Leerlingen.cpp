/*
 * Finds the current pupil's row in the pupils' table and stores times or a dragged mark on it.
 * Each public call goes through onPupilRow, which opens one database operation, walks a recordset
 * from its first row to the first row whose klas and naam match the current class and pupil from
 * Settings, runs the given action there, then closes the recordset and the operation.
 */
#include "frame/data/Leerlingen.h"

#include "frame/data/Store.h"
#include "frame/state/Settings.h"

bool Leerlingen::isPupil(const QVariant& klas, const QVariant& naam, const QString& huidigeKlas,
                         const QString& huidigeLeerling) {
    if (klas.isNull() || naam.isNull()) return false;
    return klas.toString() == huidigeKlas && naam.toString() == huidigeLeerling;
}

bool Leerlingen::ZoekLeerlingRij(Recordset& rs, const QString& huidigeKlas, const QString& huidigeLeerling) {
    while (!rs.eof()) {
        if (isPupil(rs.Field(QStringLiteral("klas")), rs.Field(QStringLiteral("naam")), huidigeKlas,
                    huidigeLeerling))
            return true;
        rs.MoveNext();
    }
    return false;
}

qint64 Leerlingen::nieuweTijd(const QVariant& stored, qint64 elapsed, TijdRegel regel) {
    // A Null stored value takes the new time. For example, with 40 stored and 30 elapsed, Langste
    // keeps 40 and Overschrijf gives 30.
    if (regel == TijdRegel::Overschrijf || stored.isNull()) return elapsed;
    return qMax(stored.toLongLong(), elapsed);
}

namespace {
// One operation on the current pupil's row: `act` runs on it when there is one and
// says whether it wrote; without a column or a row nothing happens.
template <typename Act> bool onPupilRow(const QString& column, Database::Access access, Act act) {
    if (column.isEmpty()) return false;
    const Settings& s = Settings::get();
    Database db = Database::open(access);
    Recordset rs = db.OpenRecordset(QStringLiteral("leerlingen"));
    // Because of the &&, act runs only when a row was found; without one, nothing is touched and
    // the result is false.
    const bool done = Leerlingen::ZoekLeerlingRij(rs, s.HuidigeKlas, s.HuidigeLeerling) && act(rs);
    rs.Close();
    db.Close();
    return done;
}

// Always answers true once the row is found; a refused or failed write throws from Update instead.
bool store(Recordset& rs, const QString& column, const QVariant& value) {
    rs.Edit();
    rs.SetField(column, value);
    rs.Update();
    return true;
}
} // namespace

bool Leerlingen::SchrijfTijd(const QString& column, qint64 elapsed, TijdRegel regel) {
    return onPupilRow(column, Database::Access::Write, [&](Recordset& rs) {
        return store(rs, column, nieuweTijd(rs.Field(column), elapsed, regel));
    });
}

bool Leerlingen::SchrijfGesleept(const QString& column) {
    return onPupilRow(column, Database::Access::Write, [&](Recordset& rs) { return store(rs, column, -1); });
}

bool Leerlingen::IsGesleept(const QString& column) {
    // Read access: the result is isTrue of the stored value, so Null, zero or a missing row gives
    // false.
    return onPupilRow(column, Database::Access::Read,
                      [&](Recordset& rs) { return isTrue(rs.Field(column)); });
}

#include "frame/data/Leerlingen.h"

#include "frame/data/Store.h"
#include "frame/state/Settings.h"

bool Leerlingen::isPupil(const QVariant& klas, const QVariant& naam, const QString& huidigeKlas,
                         const QString& huidigeLeerling) {
    if (klas.isNull() || naam.isNull())
        return false;
    return klas.toString() == huidigeKlas && naam.toString() == huidigeLeerling;
}

bool Leerlingen::ZoekLeerlingRij(Recordset& rs, const QString& huidigeKlas, const QString& huidigeLeerling) {
    while (!rs.eof()) {
        if (isPupil(rs.Field(QStringLiteral("klas")), rs.Field(QStringLiteral("naam")), huidigeKlas, huidigeLeerling))
            return true;
        rs.MoveNext();
    }
    return false;
}

qint64 Leerlingen::nieuweTijd(const QVariant& stored, qint64 elapsed, TijdRegel regel) {
    if (regel == TijdRegel::Overschrijf || stored.isNull())
        return elapsed;
    return qMax(stored.toLongLong(), elapsed);
}

bool Leerlingen::SchrijfTijd(const QString& column, qint64 elapsed, TijdRegel regel) {
    if (column.isEmpty())
        return false;
    const Settings& s = Settings::get();
    Database db = Database::open();
    Recordset rs = db.OpenRecordset(QStringLiteral("leerlingen"));
    bool written = false;
    if (ZoekLeerlingRij(rs, s.HuidigeKlas, s.HuidigeLeerling)) {
        rs.Edit();
        rs.SetField(column, nieuweTijd(rs.Field(column), elapsed, regel));
        rs.Update();
        written = true;
    }
    rs.Close();
    db.Close();
    return written;
}

bool Leerlingen::SchrijfGesleept(const QString& column) {
    if (column.isEmpty())
        return false;
    const Settings& s = Settings::get();
    Database db = Database::open();
    Recordset rs = db.OpenRecordset(QStringLiteral("leerlingen"));
    bool written = false;
    if (ZoekLeerlingRij(rs, s.HuidigeKlas, s.HuidigeLeerling)) {
        rs.Edit();
        rs.SetField(column, -1);
        rs.Update();
        written = true;
    }
    rs.Close();
    db.Close();
    return written;
}

bool Leerlingen::IsGesleept(const QString& column) {
    if (column.isEmpty())
        return false;
    const Settings& s = Settings::get();
    Database db = Database::open();
    Recordset rs = db.OpenRecordset(QStringLiteral("leerlingen"));
    const bool dragged = ZoekLeerlingRij(rs, s.HuidigeKlas, s.HuidigeLeerling) && isTrue(rs.Field(column));
    rs.Close();
    db.Close();
    return dragged;
}

#include "teacher/LeerlingBeheer.h"

#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "teacher/Plaklijst.h"

#include <type_traits>

namespace LeerlingBeheer {

namespace {
const QString kTabel = QStringLiteral("leerlingen");
const QString kKlas = QStringLiteral("klas");
const QString kNaam = QStringLiteral("naam");
const QString kWachtwoord = QStringLiteral("Wachtwoord");

// One operation on table leerlingen: the recordset stands on the first row.
template <typename Fn> auto metTabel(Fn&& werk) {
    Database db = Database::open();
    Recordset rs = db.OpenRecordset(kTabel);
    if constexpr (std::is_void_v<std::invoke_result_t<Fn, Recordset&>>) {
        werk(rs);
        rs.Close();
        db.Close();
    } else {
        auto result = werk(rs);
        rs.Close();
        db.Close();
        return result;
    }
}

void nieuweRij(Recordset& rs, const QString& klas, const QString& naam, const QString& schooljaar) {
    rs.AddNew();
    rs.SetField(QStringLiteral("School"), QStringLiteral("Ulvenrade"));
    rs.SetField(QStringLiteral("Plaats"), QStringLiteral("Ostervaal"));
    rs.SetField(QStringLiteral("Schooljaar"), schooljaar);
    rs.SetField(kKlas, Plaklijst::zonderVoorloopSpaties(klas));
    rs.SetField(kNaam, Plaklijst::zonderVoorloopSpaties(naam));
    rs.SetField(kWachtwoord, QVariant());
    rs.Update();
}
} // namespace

QStringList klassen() {
    return metTabel([](Recordset& rs) {
        QStringList out;
        for (; !rs.eof(); rs.MoveNext()) {
            const QVariant klas = rs.Field(kKlas);
            if (!klas.isNull() && !out.contains(klas.toString())) out << klas.toString();
        }
        return out;
    });
}

QStringList namenVanKlas(const QString& klas) {
    return metTabel([&](Recordset& rs) {
        QStringList out;
        for (; !rs.eof(); rs.MoveNext()) {
            const QVariant k = rs.Field(kKlas);
            const QVariant n = rs.Field(kNaam);
            if (!k.isNull() && !n.isNull() && k.toString() == klas) out << n.toString();
        }
        return out;
    });
}

Leerling zoek(const QString& klas, const QString& naam) {
    return metTabel([&](Recordset& rs) {
        Leerling l;
        if (Leerlingen::ZoekLeerlingRij(rs, klas, naam)) {
            l.gevonden = true;
            l.naam = rs.Field(kNaam).toString();
            l.wachtwoord = rs.Field(kWachtwoord);
        }
        return l;
    });
}

bool bestaat(const QString& klas, const QString& naam) {
    return metTabel([&](Recordset& rs) { return Leerlingen::ZoekLeerlingRij(rs, klas, naam); });
}

void voegToe(const QString& klas, const QString& naam, const QString& schooljaar) {
    metTabel([&](Recordset& rs) { nieuweRij(rs, klas, naam, schooljaar); });
}

bool voegToeAlsNieuw(const QString& klas, const QString& naam, const QString& schooljaar) {
    return metTabel([&](Recordset& rs) {
        if (Leerlingen::ZoekLeerlingRij(rs, klas, naam)) return false;
        nieuweRij(rs, klas, naam, schooljaar);
        return true;
    });
}

bool wisLeerling(const QString& klas, const QString& naam) {
    return metTabel([&](Recordset& rs) {
        if (!Leerlingen::ZoekLeerlingRij(rs, klas, naam)) return false;
        rs.Delete(); // by the current row's own identity
        return true;
    });
}

int wisKlas(const QString& klas) {
    return metTabel([&](Recordset& rs) {
        int gewist = 0;
        for (; !rs.eof(); rs.MoveNext()) {
            const QVariant k = rs.Field(kKlas);
            if (!k.isNull() && k.toString() == klas) {
                rs.Delete();
                ++gewist;
            }
        }
        return gewist;
    });
}

bool wisWachtwoord(const QString& klas, const QString& naam) {
    return metTabel([&](Recordset& rs) {
        for (; Leerlingen::ZoekLeerlingRij(rs, klas, naam); rs.MoveNext()) {
            if (rs.Field(kWachtwoord).isNull()) continue;
            rs.Edit();
            rs.SetField(kWachtwoord, QVariant());
            rs.Update();
            return true;
        }
        return false;
    });
}

} // namespace LeerlingBeheer

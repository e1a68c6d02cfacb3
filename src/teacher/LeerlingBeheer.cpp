/*
 * Reads and changes the pupil rows of table leerlingen. Every public call except voegLijstToe goes
 * through metTabel. metTabel opens the database with the access the call asks for, hands a
 * recordset on the table to a lambda, and then closes both, so no recordset outlives its call.
 * nieuweRij is the one place that writes a new row; voegToe and voegLijstToe both use it, so a
 * typed pupil and a pasted pupil are stored alike. voegLijstToe opens the database itself, reads
 * all class and name pairs with one table scan, and then adds rows through a single recordset.
 */
#include "teacher/LeerlingBeheer.h"

#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "teacher/Plaklijst.h"

#include <QSet>
#include <type_traits>

namespace LeerlingBeheer {

namespace {
const QString kTabel = QStringLiteral("leerlingen");
const QString kKlas = QStringLiteral("klas");
const QString kNaam = QStringLiteral("naam");
const QString kWachtwoord = QStringLiteral("Wachtwoord");

// One operation on table leerlingen: the recordset stands on the first row.
template <typename Fn> auto metTabel(Database::Access toegang, Fn&& werk) {
    Database db = Database::open(toegang);
    Recordset rs = db.OpenRecordset(kTabel);
    // Two branches are needed because a lambda that returns nothing cannot initialise `auto
    // result`. Both branches close the recordset before the database, and a result is returned
    // only after both are closed.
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

// AddNew starts the row, the fields are set, and Update stores it. Class and name lose their
// leading spaces here, so "  3a" is stored as "3a". The password is written as Null, which zoek
// hands back as a Null wachtwoord.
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
    return metTabel(Database::Access::Read, [](Recordset& rs) {
        QStringList out;
        // Walks every row from the first and skips a class already listed, so the list keeps the
        // order of first appearance: rows 3a, 3b, 3a give [3a, 3b].
        for (; !rs.eof(); rs.MoveNext()) {
            const QVariant klas = rs.Field(kKlas);
            if (!klas.isNull() && !out.contains(klas.toString())) out << klas.toString();
        }
        return out;
    });
}

QStringList namenVanKlas(const QString& klas) {
    return metTabel(Database::Access::Read, [&](Recordset& rs) {
        QStringList out;
        for (; !rs.eof(); rs.MoveNext()) {
            const QVariant k = rs.Field(kKlas);
            const QVariant n = rs.Field(kNaam);
            // Both class and name must be non-null. Names keep table order, and a name on two rows
            // is listed twice.
            if (!k.isNull() && !n.isNull() && k.toString() == klas) out << n.toString();
        }
        return out;
    });
}

Leerling zoek(const QString& klas, const QString& naam) {
    return metTabel(Database::Access::Read, [&](Recordset& rs) {
        Leerling l;
        // When ZoekLeerlingRij finds no match, the default Leerling comes back with gevonden false
        // and an empty name.
        if (Leerlingen::ZoekLeerlingRij(rs, klas, naam)) {
            l.gevonden = true;
            l.naam = rs.Field(kNaam).toString();
            l.wachtwoord = rs.Field(kWachtwoord);
        }
        return l;
    });
}

bool bestaat(const QString& klas, const QString& naam) {
    return metTabel(Database::Access::Read,
                    [&](Recordset& rs) { return Leerlingen::ZoekLeerlingRij(rs, klas, naam); });
}

void voegToe(const QString& klas, const QString& naam, const QString& schooljaar) {
    metTabel(Database::Access::Write, [&](Recordset& rs) { nieuweRij(rs, klas, naam, schooljaar); });
}

QVector<bool> voegLijstToe(const QList<QPair<QString, QString>>& lijst, const QString& schooljaar,
                           const std::function<void(int gedaan)>& voortgang) {
    // One flag per entry, all false at first, so an empty list or a skipped entry answers false at
    // its place.
    QVector<bool> toegevoegd(lijst.size(), false);
    if (lijst.isEmpty()) return toegevoegd;
    Database db = Database::open(Database::Access::Write);
    // One walk of the table for the whole list: the class and name pairs that are there.
    // A Null class or name matches nothing, so such a row is left out.
    QSet<QPair<QString, QString>> aanwezig;
    {
        // The scan lives in its own block, so it has ended before the recordset for writing is
        // opened.
        TableScan rijen = db.Scan(kTabel, {kKlas, kNaam});
        while (rijen.next())
            if (!rijen.isNull(0) && !rijen.isNull(1)) aanwezig.insert({rijen.text(0), rijen.text(1)});
    }
    Recordset rs = db.OpenRecordset(kTabel);
    for (qsizetype i = 0; i < lijst.size(); ++i) {
        const auto& [klas, naam] = lijst[i];
        if (!aanwezig.contains({klas, naam})) {
            nieuweRij(rs, klas, naam, schooljaar);
            // The row as stored, so a later entry finds it as the table would show it.
            aanwezig.insert({Plaklijst::zonderVoorloopSpaties(klas), Plaklijst::zonderVoorloopSpaties(naam)});
            toegevoegd[i] = true;
        }
        // Progress is reported after each hundredth entry and once at the end: 250 entries report
        // 100, 200 and 250.
        if (voortgang && (i + 1) % 100 == 0) voortgang(int(i + 1));
    }
    rs.Close();
    db.Close();
    if (voortgang) voortgang(int(lijst.size()));
    return toegevoegd;
}

bool wisLeerling(const QString& klas, const QString& naam) {
    return metTabel(Database::Access::Write, [&](Recordset& rs) {
        // Only the first match is deleted; later rows with the same class and name stay.
        if (!Leerlingen::ZoekLeerlingRij(rs, klas, naam)) return false;
        rs.Delete(); // by the current row's own identity
        return true;
    });
}

int wisKlas(const QString& klas) {
    return metTabel(Database::Access::Write, [&](Recordset& rs) {
        int gewist = 0;
        // Every row with exactly this class is deleted and counted; a Null class never matches.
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
    return metTabel(Database::Access::Write, [&](Recordset& rs) {
        // After a match without a password, MoveNext steps past it before ZoekLeerlingRij is asked
        // again. The loop ends when ZoekLeerlingRij answers false.
        for (; Leerlingen::ZoekLeerlingRij(rs, klas, naam); rs.MoveNext()) {
            if (rs.Field(kWachtwoord).isNull()) continue;
            // The first match that has a password is cleared by Edit, a Null value and Update, and
            // the call returns at once.
            rs.Edit();
            rs.SetField(kWachtwoord, QVariant());
            rs.Update();
            return true;
        }
        return false;
    });
}

} // namespace LeerlingBeheer

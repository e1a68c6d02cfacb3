/*
 * Holds the one fixed table of switches and the rules that read and colour them. alle builds the
 * table once, on first use, and returns it by reference. inLeesVolgorde and inSchrijfVolgorde copy
 * it and sort the copy by one of two order fields. leesWaarde turns a column value into a box
 * value, and kleur turns a box value into a back colour.
 */
#include "teacher/Schakelaars.h"

#include "frame/data/Store.h"

#include <algorithm>

namespace Schakelaars {

const QList<Schakelaar>& alle() {
    using R = Regel;
    // Each row gives, in field order: box, caption, column, reading place, rule, writing place,
    // frame flag, top and height. The two orders differ: Pneumatiek is read ninth but written
    // tenth, and Check_Docenten is read fourteenth but written ninth.
    static const QList<Schakelaar> table = {
        {QStringLiteral("Check_Speelbaar"), QStringLiteral("Programma toegang"), QStringLiteral("Speelbaar"),
         1, R::A, 1, true, 64, 33},
        {QStringLiteral("Check_DragIt_Speelbaar"), QStringLiteral("DragIt speelbaar"),
         QStringLiteral("DragIt Speelbaar"), 2, R::A, 2, true, 106, 33},
        {QStringLiteral("Check_AimIt_Speelbaar"), QStringLiteral("AimIt speelbaar"),
         QStringLiteral("AimIt Speelbaar"), 3, R::A, 3, true, 136, 33},
        {QStringLiteral("Check_GotIt_Speelbaar"), QStringLiteral("GotIt speelbaar"),
         QStringLiteral("GotIt Speelbaar"), 4, R::A, 4, true, 168, 33},
        {QStringLiteral("Check_Nask"), QStringLiteral("Nask"), QStringLiteral("Nask Speelbaar"), 5, R::B, 5,
         true, 250, 28},
        {QStringLiteral("Check_Elektro"), QStringLiteral("Elektro"), QStringLiteral("Elektro Speelbaar"), 6,
         R::B, 6, true, 278, 28},
        {QStringLiteral("Check_Engels"), QStringLiteral("Engels"), QStringLiteral("Engels Speelbaar"), 7,
         R::B, 7, true, 306, 28},
        {QStringLiteral("Check_Duits"), QStringLiteral("Duits"), QStringLiteral("Duits Speelbaar"), 8, R::B,
         8, true, 334, 28},
        {QStringLiteral("Check_Pneumatiek"), QStringLiteral("Pneumatiek"),
         QStringLiteral("Pneumatiek Speelbaar"), 9, R::B, 10, true, 362, 28},
        {QStringLiteral("Check_Metaal"), QStringLiteral("Metaal"), QStringLiteral("Metaal Speelbaar"), 10,
         R::B, 12, true, 390, 28},
        {QStringLiteral("Check_Biologie"), QStringLiteral("Biologie"), QStringLiteral("Biologie Speelbaar"),
         11, R::B, 11, true, 418, 28},
        {QStringLiteral("Check_Voeding_en_Gezondheid"), QStringLiteral("Voeding && Gezondheid"),
         QStringLiteral("Voeding_en_Gezondheid Speelbaar"), 12, R::B, 13, true, 446, 28},
        {QStringLiteral("Check_Technologie"), QStringLiteral("Technologie"),
         QStringLiteral("Technologie Speelbaar"), 13, R::B, 14, true, 474, 28},
        {QStringLiteral("Check_Docenten"), QStringLiteral("Docenten meppen"), QStringLiteral("Doc Speelbaar"),
         14, R::B, 9, true, 538, 33},
        {QStringLiteral("Check_Eerst_Slepen_Dan_Gamen"), QStringLiteral("Eerst slepen, dan gamen"),
         QStringLiteral("Eerst slepen, dan gamen"), 15, R::B, 15, false, 8, 22},
        {QStringLiteral("Check_Zoek_Arduino"), QStringLiteral("Zoek Arduino"), QStringLiteral("Zoek Arduino"),
         16, R::B, 16, false, 26, 22},
    };
    return table;
}

namespace {
// A pointer to an int member lets one function serve both orders, and the copy leaves alle() in
// its own order. Every reading place and every writing place in the table occurs once, so the
// sorted order is fully fixed.
QList<Schakelaar> sortedBy(int Schakelaar::*order) {
    QList<Schakelaar> out = alle();
    std::sort(out.begin(), out.end(),
              [order](const Schakelaar& a, const Schakelaar& b) { return a.*order < b.*order; });
    return out;
}
} // namespace

QList<Schakelaar> inLeesVolgorde() {
    return sortedBy(&Schakelaar::readOrder);
}
QList<Schakelaar> inSchrijfVolgorde() {
    return sortedBy(&Schakelaar::writeOrder);
}

int leesWaarde(Regel regel, const QVariant& kolom, int huidigeWaarde) {
    // True gives 1 under both rules. Otherwise rule A gives 0. Under rule B a False gives 0 and
    // any other value, such as Null, keeps huidigeWaarde: rule B with Null and a current 1 answers
    // 1.
    if (isTrue(kolom)) return 1;
    if (regel == Regel::A || isFalse(kolom)) return 0;
    return huidigeWaarde;
}

std::optional<quint32> kleur(int waarde) {
    // Only 0 and 1 have a colour; any other box value answers none.
    if (waarde == 1) return kGroen;
    if (waarde == 0) return kLichtRood;
    return std::nullopt;
}

} // namespace Schakelaars

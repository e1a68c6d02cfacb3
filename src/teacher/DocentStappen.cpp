/*
 * Turns each step of the teacher's panel into the look the panel takes on entering it: whether the
 * class and pupil list takes clicks, which of the governed buttons are enabled, and the prompt.
 * knoppen() names every button the steps govern, so a caller can disable each one a Toestand does
 * not name.
 */
#include "teacher/DocentStappen.h"

namespace DocentStappen {

namespace {
const QString kTerug = QStringLiteral("CMD_Terug");
const QString kToevoegenKlas = QStringLiteral("CMD_Toevoegen_Klas");
const QString kClipBoard = QStringLiteral("CMD_Toevoegen_Klas_ClipBoard");
const QString kWissenKlas = QStringLiteral("CMD_Wissen_Klas");
const QString kToevoegenLeerling = QStringLiteral("CMD_Toevoegen_Leerling");
const QString kWisLeerling = QStringLiteral("CMD_Wis_Leerling");
const QString kWisWachtwoord = QStringLiteral("CMD_Wis_Wachtwoord");
} // namespace

// Built once, on the first call; the names are the buttons' objectNames.
const QStringList& knoppen() {
    static const QStringList all = {kTerug,       kToevoegenKlas, kClipBoard, kWissenKlas, kToevoegenLeerling,
                                    kWisLeerling, kWisWachtwoord};
    return all;
}

// Any step not listed, such as an unknown number, falls to the default: list off, no buttons
// enabled and an empty prompt.
Toestand toestand(int stap, bool metWachtwoord) {
    switch (stap) {
    case Start:
    case KlasLijst:
        return {true, {kToevoegenKlas, kClipBoard}, QStringLiteral("Selecteer de klas.")};
    case KlasGekozen:
        return {true, {kTerug, kWissenKlas, kToevoegenLeerling}, QStringLiteral("Selecteer de naam...")};
    case LeerlingGekozen:
        // Only a pupil with a password gets the button that clears it.
        if (metWachtwoord)
            return {false, {kTerug, kWisLeerling, kWisWachtwoord}, QStringLiteral("Leerling gegevens")};
        return {false, {kTerug, kWisLeerling}, QStringLiteral("Deze leerling heeft geen wachtwoord...")};
    case NieuweKlas:
        return {false, {kTerug, kClipBoard}, QStringLiteral("Voer de naam van de klas in.")};
    case NieuweLeerling:
        return {false, {kTerug}, QStringLiteral("Voer de hele naam van de leerling in.")};
    default:
        return {};
    }
}

QString wisKlasCaption(const QString& klas) {
    return QStringLiteral("Klas ") + klas + QStringLiteral(" wissen!");
}

} // namespace DocentStappen

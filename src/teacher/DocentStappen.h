#pragma once

#include <QString>
#include <QStringList>

// The steps of the teacher's class and pupil panel (the shared StapDocent) and what the
// panel looks like when it enters each: whether the list takes clicks, which of its
// buttons are enabled and the prompt above it.
namespace DocentStappen {

enum Stap : int {
    Start = 0,           // to be filled afresh
    KlasLijst = 1,       // the list holds the classes
    KlasGekozen = 2,     // the list holds the pupils of the chosen class
    LeerlingGekozen = 3, // a pupil's name and password are shown
    NieuweKlas = 10,     // typing a new class and its first pupil
    NieuweLeerling = 30, // typing a new pupil of the chosen class
};

// The buttons whose state the steps set. "Toon wachtwoord tekens" is not among them: it
// keeps what the last pupil shown gave it.
const QStringList& knoppen();

struct Toestand {
    bool lijstAan = false;
    QStringList knoppenAan; // objectNames; the other buttons of knoppen() are disabled
    QString info;           // the prompt in Label_Info
};

// The panel on entering a step; metWachtwoord only matters for the chosen pupil.
Toestand toestand(int stap, bool metWachtwoord = false);

// Prompts that replace the step's own while the step lasts.
inline const QString kInfoNaamNieuweKlas = QStringLiteral("Voer de gehele naam van een leerling in.");

// Caption of the class delete button while a class is chosen, and when none is.
QString wisKlasCaption(const QString& klas);
inline const QString kWisKlasCaption = QStringLiteral("Klas wissen");

} // namespace DocentStappen

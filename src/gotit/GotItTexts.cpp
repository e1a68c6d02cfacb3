/*
 * Builds each of GotIt's message box texts as a new QString, joining lines with the CR that
 * MsgBox.h brings in. Only bomb, faultLimit, win, notStored and location vary with their
 * arguments; the others return fixed sentences.
 */
#include "gotit/GotItTexts.h"

#include "frame/services/MsgBox.h"

namespace GotItTexts {

QString notFound() {
    return QStringLiteral("De benodigde bestanden zijn niet gevonden.");
}

QString notDragged() {
    return QStringLiteral("Voordat je kunt gamen moet je de onderdelen gesleept hebben.");
}

QString touchScreenTitle() {
    return QStringLiteral("Let op !");
}

QString touchScreenWarning() {
    return QStringLiteral("Het gebruik van een aanraakscherm beïnvloed de prestaties.") + CR +
           QStringLiteral("De behaalde score zal niet worden opgeslagen.");
}

QString touchScreenWin() {
    return QStringLiteral("Wegens een aanraakscherm zijn de resultaten niet opgeslagen!");
}

// Without a translation, the box shows the bomb line, a blank line and "GAME OVER!". With one,
// "Een <woord> is een <nederlandseNaam>" and a further blank line go in between.
QString bomb(bool withTranslation, const QString& woord, const QString& nederlandseNaam) {
    QString t = QStringLiteral("Helaas een BOM geraakt.") + CR + CR;
    if (withTranslation)
        t += QStringLiteral("Een ") + woord + QStringLiteral(" is een ") + nederlandseNaam + CR + CR;
    return t + QStringLiteral("GAME OVER!");
}

QString faultLimit(bool duits) {
    return duits ? QStringLiteral("Zu viele Fehler gemacht so... Spiel beendet.")
                 : QStringLiteral("Te veel fouten gemaakt dus... Game over");
}

QString spielBeendet() {
    return QStringLiteral("Spiel beendet.");
}

// win(1, 15) ends in "1 minuten 15 seconden ", trailing space included, after a blank line.
QString win(int minutes, int seconds) {
    return QStringLiteral("De game is succesvol beeindigd.") + CR + CR +
           QStringLiteral("%1 minuten %2 seconden ").arg(minutes).arg(seconds);
}

// An empty reason drops the colon and gives the shorter sentence.
QString notStored(const QString& reason) {
    if (reason.isEmpty()) return QStringLiteral("Je tijd is niet opgeslagen.");
    return QStringLiteral("Je tijd is niet opgeslagen: ") + reason;
}

QString rulesTitle() {
    return QStringLiteral("Spelregels");
}

// The empty QString entries become blank lines, and the 62 dashes become a separator line.
QString rules() {
    const QStringList lines = {
        QStringLiteral("Voordat je kunt gamen moet je het gewenste Vakgebied en Hoofdstuk inschakelen."),
        QStringLiteral("Dat doe je onder Ínstellingen' rechtsonder op het scherm."),
        QString(),
        QString(62, QLatin1Char('-')),
        QString(),
        QStringLiteral("Tot je op Start Game klikt kun je oefenen/spelen met de grootheden."),
        QString(),
        QStringLiteral("Klik je op 'Start Game' dan wordt de snelheid op 1 gezet en"),
        QStringLiteral("verschijnt rechts bovenaan een grootheid op het scherm."),
        QString(),
        QStringLiteral("Het is de bedoeling alleen het gevraagde 'onderdeel' te boxen."),
        QString(),
        QStringLiteral("- Bij elke 25 goede grootheden wordt de snelheid met 1 vergroot."),
        QStringLiteral("- Bij een verkeerde grootheid verschijnt er een (extra) bom op het veld."),
        QString(),
        QStringLiteral("Het raken van een bom betekent het einde van de game."),
    };
    // join puts CR only between entries, so the text ends without one.
    return lines.join(CR);
}

QString location(const QString& programFolder, const QString& onderdelenMap, const QStringList& partLines) {
    QString t = QStringLiteral("Locatie en onderdelen.") + CR + CR + QStringLiteral("Locatie...") + CR + CR +
                QStringLiteral("Programma => ") + programFolder + CR +
                QStringLiteral("Onderdelen => \\Afbeeldingen\\DirectX\\") + onderdelenMap + CR +
                QStringLiteral("Bestandsnaam => Nederlands.txt") + CR + CR + QStringLiteral("Onderdelen...") +
                CR + CR;
    // Parts are numbered from 1, and the listing stops at the first empty line, so {"A", "", "B"}
    // lists only "1 - A". Each listed part ends with CR.
    for (int k = 0; k < partLines.size() && !partLines[k].isEmpty(); ++k)
        t += QString::number(k + 1) + QStringLiteral(" - ") + partLines[k] + CR;
    return t;
}

QString selectChapter() {
    return QStringLiteral("Selecteer eerst een hoofdstuk.");
}

} // namespace GotItTexts

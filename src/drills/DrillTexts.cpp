/*
 * Builds the drill windows' texts from the design and the scores: the help box, the result box and
 * the three score captions. Message lines are joined with CR, and one more CR ends the text.
 */
#include "drills/DrillTexts.h"

#include "frame/services/MsgBox.h"

namespace DrillTexts {

QString help(const DrillDesign::Drill& d, const QString& answer) {
    // rowOf gives 0 when the answer names no row, and the letter line then ends after "letter ".
    const int row = d.rowOf(answer);
    const QString letter = row ? d.helpLetter(row) : QString();
    QStringList lines = {
        QStringLiteral("Links op het scherm staat de letter van een grootheid."),
        QString(),
        QStringLiteral("Momenteel is dat de letter ") + letter,
        QStringLiteral("Het is de bedoeling dat je deze letter naar de juiste grootheid SLEEPT."),
        QString(),
        QStringLiteral("In dit geval dus naar ") + answer,
        QString(),
        QStringLiteral("De snelheid van je game wordt alleen opgeslagen wanneer je geen fouten maakt."),
        QString(),
        QStringLiteral("Oefenen - Sleep en leer de grootheden met hulp."),
    };
    // Some designs put a blank line before the game-with-help lines; the others go straight on.
    if (d.helpBlankBeforeGameMetHulp) lines << QString();
    lines << QStringLiteral("Game met hulp - Sleep de grootheden.")
          << QString(31, QLatin1Char(' ')) + QStringLiteral("De hulp verdwijnt na een aantal keren slepen.")
          << QString() << QStringLiteral("Game zonder hulp - Sleep de grootheden zonder hulp.");
    // join puts CR between the lines and the added CR ends the last one, so a text of n lines
    // holds n CRs.
    return lines.join(CR) + CR;
}

QString result(const Scores& s, qint64 t, bool notStored, const QString& why) {
    const QString rule(31, QLatin1Char('-'));
    QStringList lines = {QStringLiteral("Resultaten game."),
                         rule,
                         QStringLiteral("Aantal goed: %1").arg(s.Goed),
                         QStringLiteral("Aantal fout: %1").arg(s.Fout),
                         rule,
                         QStringLiteral("Behaalde score: %1").arg(t),
                         rule};
    // Faults decide first: a game with faults only says it does not count, whatever notStored
    // holds. The storage lines appear only for a faultless game, and the reason line only when why
    // is not empty.
    if (s.Fout > 0)
        lines << QStringLiteral("Helaas was het niet foutloos.")
              << QStringLiteral("Het resultaat telt dus niet!");
    else if (notStored && why.isEmpty())
        lines << QStringLiteral("Je tijd is niet opgeslagen.");
    else if (notStored)
        // The box writes its lines with CR; so does the reason.
        lines << QStringLiteral("Je tijd is niet opgeslagen: ") + QString(why).replace(QLatin1Char('\n'), CR);
    return lines.join(CR) + CR;
}

QString goed(const Scores& s) {
    return QStringLiteral("Goed: %1").arg(s.Goed);
}
QString fout(const Scores& s) {
    return QStringLiteral("Fout: %1").arg(s.Fout);
}
QString aantal(const Scores& s) {
    return QStringLiteral("Aantal: %1").arg(s.Aantal);
}

} // namespace DrillTexts

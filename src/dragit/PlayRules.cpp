/*
 * Holds the rules a DragIt board is judged by, kept apart from its controls. Drops are checked
 * against the picture's tag, and the counters are read from and written as decimal caption text.
 * At the end, endOf picks one of four outcomes, which message turns into the pupil's text.
 * resultColumn then finds the pupil's column and storeResult marks it, turning a store error into
 * false plus its message.
 */
#include "dragit/PlayRules.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/data/Leerlingen.h"
#include "frame/data/Store.h"
#include "frame/services/MsgBox.h"

namespace DragItPlay {

bool isRight(const QString& pictureTag, bool pictureNamed, const QString& droppedName) {
    // An empty tag never matches, so an empty drop can never name a picture.
    return !pictureNamed && !pictureTag.isEmpty() && pictureTag == droppedName;
}

int counterValue(const QString& caption) {
    // Leading blanks are skipped, then ASCII digits are read up to the first other character, so "
    // 12a" gives 12 and "" or "x" gives 0.
    qsizetype i = 0;
    while (i < caption.size() && caption[i] == QLatin1Char(' '))
        ++i;
    int value = 0;
    // The unicode() < 128 test keeps out non-ASCII digits, which isDigit would accept.
    for (; i < caption.size() && caption[i].isDigit() && caption[i].unicode() < 128; ++i)
        value = value * 10 + caption[i].digitValue();
    return value;
}

QString raised(const QString& caption) {
    return QString::number(counterValue(caption) + 1);
}

bool isComplete(const QString& goed, int aantalAfbeeldingen) {
    // A board with zero pictures is never complete, even though a fresh counter also reads 0.
    return aantalAfbeeldingen > 0 && counterValue(goed) == aantalAfbeeldingen;
}

End endOf(const QString& fout, bool gameMode, bool stored) {
    // Faults outrank the mode: any nonzero fault counter ends the board WithFaults, even in game
    // mode with a stored result.
    if (counterValue(fout) != 0) return End::WithFaults;
    if (!gameMode) return End::Training;
    return stored ? End::Stored : End::NotStored;
}

QString message(End end, const QString& why) {
    switch (end) {
    case End::WithFaults:
        return QStringLiteral(
            "Wel uiteindelijk alles gesleept, helaas fouten gemaakt en dus geen positief eindresultaat.");
    case End::Stored:
        return QStringLiteral("Goed gedaan Jochie/Meissie! Het behaalde resultaat is opgeslagen.");
    case End::NotStored:
        return QStringLiteral("Goed gedaan Jochie/Meissie! Het resultaat kon niet worden opgeslagen.") +
               (why.isEmpty() ? QString() : CRLF + CRLF + why);
    case End::Training:
        return QStringLiteral(
            "Goed gedaan Jochie/Meissie! Nu nog een keer zonder hulp, dus klik Start Game!");
    }
    return {};
}

QString resultColumn(int selectedSubject, const QString& chapter) {
    // Subject 1 has no result columns and Foto's is never played here.
    if (selectedSubject < 2 || selectedSubject > 11 || selectedSubject == 8) return {};
    return Catalogue::draggedColumn(Catalogue::Screen::DragIt, selectedSubject, chapter);
}

bool storeResult(const QString& column, QString* why) {
    // With no column, nothing is attempted and false is returned.
    if (column.isEmpty()) return false;
    try {
        return Leerlingen::SchrijfGesleept(column);
    } catch (const StoreError& e) {
        if (why) *why = e.message();
        return false;
    }
}

} // namespace DragItPlay

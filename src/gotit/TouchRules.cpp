/*
 * Rules for a glove touch that need no window. judge runs its tests in a fixed order: practice and
 * the countdown lock come first, then a matching word, then a bomb, and only then the fault count.
 * The other functions map the subject and a sprite's names to the voice text, the picture
 * candidates and the praise sound.
 */
#include "gotit/TouchRules.h"

#include "frame/catalogue/ContentTree.h"

#include <cmath>

namespace TouchRules {

Touch judge(bool gameOn, bool locked, const QString& target, const QString& woord,
            const QString& bestandsNaam, int fouten) {
    if (!gameOn) return Touch::Practice;
    if (locked) return Touch::Locked;
    // The word test comes before the bomb test, so a sprite whose word matches the target counts
    // as right even when its file name holds "Bom".
    if (target == woord) return Touch::Right;
    if (bestandsNaam.contains(QLatin1String("Bom"))) return Touch::Bomb;
    // With kMaxFouten 10, nine faults still give Wrong, and ten or more give FaultLimit.
    return fouten > kMaxFouten - 1 ? Touch::FaultLimit : Touch::Wrong;
}

std::optional<QString> practiceVoice(int vakIndex, const QString& woord, const QString& nederlandseNaam) {
    switch (vakIndex) {
    case 0:
    case 1:
        return std::nullopt;
    case 2:
    case 7:
        return nederlandseNaam;
    case 3:
        // Only U, I, R and P get a sentence, and any other single letter stays silent. Longer
        // words are spoken as they are.
        if (woord.size() == 1) {
            if (woord == QLatin1String("U")) return QStringLiteral("U is Spanning");
            if (woord == QLatin1String("I")) return QStringLiteral("I is Stroom");
            if (woord == QLatin1String("R")) return QStringLiteral("R is Weerstand");
            if (woord == QLatin1String("P")) return QStringLiteral("P is Vermogen");
            return std::nullopt;
        }
        return woord;
    default:
        return woord;
    }
}

QString countdownVoice(int vakIndex, const QString& woord, const QString& nederlandseNaam) {
    switch (vakIndex) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 10:
    case 11:
        return woord;
    // Subjects not listed, such as 2 and 7, speak the Dutch name.
    default:
        return nederlandseNaam;
    }
}

PictureSources practicePicture(const QString& bestandsNaam, const QString& onderdelenMap,
                               const QStringList& counterparts) {
    PictureSources out;
    // The glove and bomb files come from the root content folder whatever the chapter, and they
    // are not required to exist.
    if (bestandsNaam == QLatin1String("Box00.bmp") || bestandsNaam == QLatin1String("Bom.bmp")) {
        out.candidates << ContentTree::chapterFile(QString(), bestandsNaam);
    } else if (!counterparts.isEmpty()) {
        out.mustExist = true;
        for (const QString& folder : counterparts)
            out.candidates << ContentTree::chapterFile(folder, bestandsNaam);
    } else {
        out.candidates << ContentTree::chapterFile(onderdelenMap, bestandsNaam);
    }
    return out;
}

Praise praise(bool duits, bool engels, float r) {
    if (duits) return {QStringLiteral("\\Geluiden\\gut gemacht.wav"), false};
    if (engels) return {QStringLiteral("\\Geluiden\\WellDone.wav"), false};
    // floor(9r + 1) maps r in [0, 1) to 1..9. For example, r = 0.5 gives 5, so the clip is "Goed
    // 05.WAV". qBound clamps any r outside that range.
    const int n = qBound(1, int(std::floor(9.0 * double(r) + 1.0)), 9);
    return {QStringLiteral("\\Geluiden\\Goed 0%1.WAV").arg(n), true};
}

} // namespace TouchRules

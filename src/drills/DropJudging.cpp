/*
 * Decides whether a dropped name is the answer, and picks the drop's sound path and the rest bar's
 * picture from that verdict.
 */
#include "drills/DropJudging.h"

#include "platform/Platform.h"

namespace DropJudging {

bool isRight(const QString& naam, const QString& answer) {
    return naam.compare(answer, Qt::CaseSensitive) == 0;
}

QString sound(const DrillDesign::Drill& drill, const QString& naam, bool right, bool geluidAan,
              const QString& stemNaam) {
    if (!geluidAan) return {};
    if (!right) return QStringLiteral("\\Geluiden\\Fout 01.wav");
    const int row = drill.rowOf(naam);
    // A right name that is no row of the drill stays silent.
    if (row == 0) return {};
    const QString voice = ContentTree::drillAnswerVoice(drill.content(), stemNaam, row);
    // The voice is used only when the content tree has that file; otherwise the general Ok sound
    // plays.
    if (Platform::content().exists(voice)) return voice;
    return QStringLiteral("\\Geluiden\\Ok.wav");
}

QString barPicture(bool right) {
    return right ? QStringLiteral("\\Afbeeldingen\\Timer G&E.JPG")
                 : QStringLiteral("\\Afbeeldingen\\Timer G&E Fout.JPG");
}

} // namespace DropJudging

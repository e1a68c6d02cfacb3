#pragma once

#include <QString>
#include <QStringList>

namespace ContentTree {
struct SwitcherFormula;
}

// The home screen's view of the subject and chapter catalogue: what its browser
// offers, the folder it forms from its two texts, and for the word switcher the
// counterpart folders and the formula chapters' fixed triples. Texts are compared
// exactly and case-sensitively.
namespace HomeCatalogue {

// The browser's subjects in list order.
QStringList subjects();
// A subject's chapters in list order; none for a text that is not a subject.
QStringList chapters(const QString& subject);
// The subject's picture, "\Afbeeldingen\Algemeen\..."; empty for an unknown text.
QString subjectPicture(const QString& subject);

// The chapter folder (OnderdelenMap) the browser forms from its two texts, relative to
// "\Afbeeldingen\DirectX\" and to "\Geluiden\Stemmen\": "Engels\Standaard\" for the
// English "Zomaar Wat", "Engels\Digischool\<chapter>\" for the other English chapters,
// "<subject>\<chapter>\" for every other subject.
QString chapterFolder(const QString& subject, const QString& chapter);

// The word switcher's counterpart folder for a chapter, relative to
// "\Afbeeldingen\DirectX\"; empty when it has none. A subject whose chapters all share
// one counterpart folder (Technologie) has it whatever the chapter text, even before a
// chapter is chosen.
QString counterpartFolder(const QString& subject, const QString& chapter);
// Whether any chapter of the subject shows counterparts.
bool hasCounterparts(const QString& subject);

// The fixed triples of a formula chapter; nullptr for any other pair. A subject whose
// only chapters are formula chapters of one formula ("Nask") has it whatever the
// chapter text.
const ContentTree::SwitcherFormula* formula(const QString& subject, const QString& chapter);

} // namespace HomeCatalogue

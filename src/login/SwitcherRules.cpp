/*
 * Decides each step of the home screen's word switcher from plain values: which kind of step the
 * subject and chapter call for, and which position follows, with the position read back from its
 * stored text.
 */
#include "login/SwitcherRules.h"

#include "login/HomeCatalogue.h"

namespace SwitcherRules {

StepKind stepKind(bool voiceMode, const QString& subject, const QString& chapter) {
    if (voiceMode) return StepKind::Plain;
    if (HomeCatalogue::chapters(subject).isEmpty()) return StepKind::None;
    // A formula chapter takes the triple step even in a subject that has counterparts, because
    // this test comes first.
    if (HomeCatalogue::formula(subject, chapter)) return StepKind::Triple;
    return HomeCatalogue::hasCounterparts(subject) ? StepKind::Counterpart : StepKind::Plain;
}

int nextPlainPosition(int position, const std::array<QString, Settings::kNameSlots + 1>& names) {
    const int next = position + 1;
    // From 3, position 4 is taken only if names[4] holds a name; from 25, or onto an empty slot,
    // the position returns to 1.
    if (next >= 1 && next <= 25 && !names[next].isEmpty()) return next;
    return 1;
}

int nextTripleElement(int position) {
    const int n = position + 1;
    return (n >= 1 && n <= 3) ? n : 0;
}

int positionFromText(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    // Only a leading sign and the digits after it are kept, so "12abc" reads 12; no digits, or a
    // number too large for int, fails toInt and reads 0.
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
    while (end < t.size() && t[end] >= QLatin1Char('0') && t[end] <= QLatin1Char('9'))
        ++end;
    bool ok = false;
    const int v = t.left(end).toInt(&ok);
    return ok ? v : 0;
}

} // namespace SwitcherRules

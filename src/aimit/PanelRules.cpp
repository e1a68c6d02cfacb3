/*
 * Implements AimIt's panel rules: the chapter texts come from the catalogue, and LeaveGuard
 * answers each leave attempt with Nothing, Warn or Leave, remembering in one flag whether the
 * current attempt has already warned.
 */
#include "aimit/PanelRules.h"

#include "frame/catalogue/Catalogue.h"

namespace AimPanel {

QStringList chapterTexts(int vakIndex) {
    QStringList out;
    for (const Catalogue::Chapter& c : Catalogue::chapters(Catalogue::Screen::AimIt, vakIndex))
        out << c.text;
    return out;
}

bool mayLeave(bool hintVisible, const QString& chapterText) {
    return !hintVisible || !chapterText.isEmpty();
}

LeaveGuard::Outcome LeaveGuard::mouseMove(bool panelVisible, bool hintVisible, const QString& chapterText) {
    if (!panelVisible) return Outcome::Nothing;
    if (mayLeave(hintVisible, chapterText)) {
        m_warned = false;
        return Outcome::Leave;
    }
    // Later moves of the same blocked attempt stay silent until newAttempt, an allowed leave or an
    // OK click clears the flag.
    if (m_warned) return Outcome::Nothing;
    m_warned = true;
    return Outcome::Warn;
}

LeaveGuard::Outcome LeaveGuard::ok(bool hintVisible, const QString& chapterText) {
    // A click is an attempt of its own; the play area stays quiet after its message.
    m_warned = !mayLeave(hintVisible, chapterText);
    return m_warned ? Outcome::Warn : Outcome::Leave;
}

} // namespace AimPanel

/*
 * Finds the chosen subject from the settings panel's buttons and asks the catalogue for GotIt's
 * time and dragged column names, giving an empty string when there is no choice.
 */
#include "gotit/ResultColumns.h"

#include "frame/catalogue/Catalogue.h"

namespace ResultColumns {

int chosenSubject(const std::function<bool(int)>& isOn) {
    // When several buttons are on, the lowest number wins; returning 0 makes both column lookups
    // give an empty string.
    for (int button = 2; button <= 11; ++button)
        if (isOn(button)) return button;
    return 0;
}

QString timeColumn(int subject, const QString& chapterText) {
    if (subject < 2) return {};
    return Catalogue::timeColumn(Catalogue::Screen::GotIt, subject, chapterText);
}

QString draggedColumn(int subject, const QString& chapterText) {
    if (subject < 2 || subject == 8) return {};
    return Catalogue::draggedColumn(Catalogue::Screen::GotIt, subject, chapterText);
}

} // namespace ResultColumns

#pragma once

#include <QString>
#include <functional>

// The result columns of the chapter chosen on GotIt's settings panel: the time column a
// won game writes (BepaalVeldnaam) and the dragged column the drag-first rule reads
// (AlGesleept). The panel's subject buttons 2..11 are tested in order; the first that
// is on is the subject, none (or the demonstration) names no column.
namespace ResultColumns {

int chosenSubject(const std::function<bool(int button)>& isOn);
// "" when the choice names no column.
QString timeColumn(int subject, const QString& chapterText);
// "" also for the photo chapters, which DragIt does not offer: they are never dragged.
QString draggedColumn(int subject, const QString& chapterText);

} // namespace ResultColumns

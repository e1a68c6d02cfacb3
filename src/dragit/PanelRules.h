#pragma once

#include <QList>
#include <QString>

// DragIt's own part of its settings panel's rules (the rest is shared by the games'
// panels, GamePanel).
namespace DragItPanel {

// The subjects whose option the teacher's switches open or close; the order in which
// the board looks for the selected subject.
QList<int> switchedSubjects();

// DragIt's first piece of music: first in the music list, also when it is missing.
inline const QString kFirstPiece = QStringLiteral("Growpain.mid");

} // namespace DragItPanel

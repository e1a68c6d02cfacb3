#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rules of DragIt's settings panel that need no window.
namespace DragItPanel {

// The subjects whose option the teacher's switches open or close; the order in which
// the board looks for the selected subject.
QList<int> switchedSubjects();

// The music list: DragIt's own piece "Growpain.mid" first (also when it is not in the
// folder), then every other listed piece; a name that differs from it only in case is
// another piece.
QStringList musicList(const QStringList& listed);
inline const QString kFirstPiece = QStringLiteral("Growpain.mid");

// The bars are loudest at the top (value 0).
int musicVolume(int barValue);
int waveLevel(int barValue);

// The voice list offers sets 1..7; another set (the home screen's eighth) selects
// nothing.
int voiceListIndex(int stemIndex);

// The sound label: "AAN" on light green or "UIT" on light red.
QString soundCaption(bool on);
quint32 soundColour(bool on);

} // namespace DragItPanel

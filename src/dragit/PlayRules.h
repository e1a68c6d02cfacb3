#pragma once

#include <QString>

// Judging the drops on a DragIt board, the counters, the end of a board and the result
// it stores. Plain rules; Form_DragIt applies them to its controls.
namespace DragItPlay {

// What goes to the board on a wrong drop: the word and two blanks.
inline const QString kFoutje = QStringLiteral("Foutje  ");
inline const QString kWelldone = QStringLiteral("\\Geluiden\\Welldone.wav");
inline const QString kFout = QStringLiteral("\\Geluiden\\Fout 04.wav");

// A drop is right when the picture still waits for its name and the name is exactly
// (case and blanks) the one that belongs to it. A picture already named takes no
// second name: with two equal names on a board, one picture could otherwise take both
// and the board would end with a picture still unnamed.
bool isRight(const QString& pictureTag, bool pictureNamed, const QString& droppedName);

// The counters are kept as decimal text: the value of the leading digits (after
// leading blanks), and that value plus one.
int counterValue(const QString& caption);
QString raised(const QString& caption);

// A board is complete when the right drops reach the number of pictures.
bool isComplete(const QString& goed, int aantalAfbeeldingen);

enum class End {
    WithFaults, // every picture named, with a wrong drop on the way
    Stored,     // a faultless game, stored in the pupil's row
    NotStored,  // a faultless game that could not be stored
    Training,   // a faultless board in training mode
};
End endOf(const QString& fout, bool gameMode, bool stored);
// A result that could not be stored is followed by the store's reason, when it gave one.
QString message(End end, const QString& why = {});

// The pupil's dragged column for the subject selected on the settings panel and its
// chapter text, by the catalogue's exact texts; empty when they name none.
QString resultColumn(int selectedSubject, const QString& chapter);

// Marks the column true for the current pupil. False when nothing was stored: no
// column, no row for the pupil, or a database that refused (its message then in `why`).
bool storeResult(const QString& column, QString* why = nullptr);

} // namespace DragItPlay

#pragma once

#include <QString>
#include <QStringList>

// The texts of GotIt's message boxes. Lines are separated by a carriage return, as the
// game writes them.
namespace GotItTexts {

QString notFound();   // a chapter folder without pictures
QString notDragged(); // the drag-first rule refuses a game
QString touchScreenTitle();
QString touchScreenWarning(); // Start on a PC with a touch screen
QString touchScreenWin();     // a won game on such a PC: nothing stored
QString bomb(bool withTranslation, const QString& woord, const QString& nederlandseNaam);
QString faultLimit(bool duits);
QString spielBeendet(); // the German win box
QString win(int minutes, int seconds);
// Added to the win box when the time could not be stored (no row, no column, or the
// database failed with `reason`).
QString notStored(const QString& reason = {});
QString rulesTitle();
QString rules();
// The location box: the program's folder, the chapter folder and the parts listed.
QString location(const QString& programFolder, const QString& onderdelenMap, const QStringList& partLines);
QString selectChapter(); // the settings panel's OK without a chapter

} // namespace GotItTexts

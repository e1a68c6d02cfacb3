#pragma once

#include "aimit/AimGeometry.h"

#include <QString>

namespace Aim {

class NameColumn;

// What the board shows and plays when a player aims and fires, as rules without a
// window: the window applies the texts, loads the pictures (a missing file gives an
// empty picture) and plays the sounds that exist.

// The chapter in use when a line is checked.
struct Chapter {
    int vakIndex = 0;      // the subject in use
    QString onderdelenMap; // its chapter folder
    QString formule;       // the chapter as Label_Formule shows it
    QString stemNaam;      // the voice set that speaks the names
};

inline const QString kNoName = QStringLiteral(" - ");
inline const QString kGlassesText = QStringLiteral("Brilletje nodig?");

// Check_Langslopen: the feedback of a line ending at height y.
struct Aiming {
    int box = 0;            // the box aimed at, 0 for none
    QString caption;        // the shot label: " " + Dutch word + " ", or " - "
    QString itemPicture;    // picture to load into the item picture; "" clears it
    QString voice;          // the spoken name, played only when the file exists; "" none
    bool clearShot = false; // the shot picture is emptied as well
};
Aiming aim(const NameColumn& names, double y, const Chapter& chapter);

// The picture of box i (1..15) in the chapter folder: its name with the chapter's
// extension; "" for a box without a name or a name that would leave the folder.
QString itemPicture(const NameColumn& names, int box, const QString& onderdelenMap);

// Check_Antwoord: a shot along a line ending at height y.
struct Shot {
    int box = 0;         // the box hit, 0 for a miss
    QString caption;     // " " + name + " " on a hit, "Brilletje nodig?" on a miss
    QString shotPicture; // the counterpart to load into the shot picture; "" leaves it
    QString itemPicture; // the side's glasses on a miss; "" leaves the item picture
    QString sound;       // Sound_Laser's file
};
Shot fire(const NameColumn& names, Side side, double y, const Chapter& chapter);

// The counterpart AimIt shows for a name in its three paired chapters (subject and
// chapter as Label_Formule reads); "" elsewhere.
QString pairedPicture(int vakIndex, const QString& formule, const QString& text);

// Sound_Laser: "\Geluiden\Laser.wav" for 1, "\Geluiden\Laser gemist.wav" for 0, else "".
QString laserSound(int raak);

// A name whose files stay inside their folders: no separator and not "." or "..". The
// names come from a folder listing, which on this system may hold a backslash.
bool staysInFolder(const QString& word);

} // namespace Aim

#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The sixteen access switches of the teacher's window and the columns of the settings
// row they show and set. Kept apart from the window so the rules can be checked alone.
namespace Schakelaars {

// How a box takes its column's value when the screen is opened.
enum class Regel {
    A, // ticked only for True; False and Null untick
    B, // True ticks, False unticks, Null leaves the box as it was
};

struct Schakelaar {
    QString box;     // objectName of the check box
    QString caption; // as the button shows it ("&&" draws one ampersand)
    QString column;  // column of table Data
    int readOrder;   // 1..16, place in the reading at activation
    Regel regel;
    int writeOrder; // 1..16, place in the writing at closing
    bool inFrame1;  // one of the fourteen coloured toggles; otherwise a plain box in the bottom bar
    int y;          // top inside its frame
    int height;
};

// All sixteen, the fourteen toggles from top to bottom, then the two plain boxes.
const QList<Schakelaar>& alle();
// The same entries sorted by their reading and by their writing order.
QList<Schakelaar> inLeesVolgorde();
QList<Schakelaar> inSchrijfVolgorde();

// The value a box gets from its column: 1 ticked, 0 unticked.
int leesWaarde(Regel regel, const QVariant& kolom, int huidigeWaarde);

// Back colour of a toggle for a box value: green for 1, light red for 0, none otherwise.
std::optional<quint32> kleur(int waarde);

constexpr quint32 kGroen = 0x0000FF00;
constexpr quint32 kLichtRood = 0x008080FF;

} // namespace Schakelaars

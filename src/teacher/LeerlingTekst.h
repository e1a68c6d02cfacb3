#pragma once

#include <QString>

// What table leerlingen takes as a class or a pupil's name: a text that fits its column
// and holds no control character. A TAB, a line end or a NUL from a spreadsheet or a
// paste would otherwise hide inside a name that looks right in every list.
namespace LeerlingTekst {

enum class Fout {
    Geen,
    Stuurteken, // a control character, a line separator, a direction override or no character at all
    TeLang,     // more characters than the column holds
};

// The text as it is stored (its leading spaces already removed).
Fout klas(const QString& tekst);
Fout naam(const QString& tekst);

// The text as a message can show it: every control character as "?", and at most `max`
// characters, cut with "…".
QString leesbaar(QStringView tekst, int max);

// What the teacher reads when a typed class or name is refused.
QString melding(Fout fout, bool isKlas);

} // namespace LeerlingTekst

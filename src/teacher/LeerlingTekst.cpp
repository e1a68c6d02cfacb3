#include "teacher/LeerlingTekst.h"

#include "frame/data/Leerlingen.h"

namespace LeerlingTekst {

namespace {
bool isStuurteken(char32_t c) {
    // C0, DEL and C1.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    // Line and paragraph separators break the lists' lines.
    if (c == 0x2028 || c == 0x2029) return true;
    // Direction marks, embeddings, overrides and isolates turn a name around on screen.
    if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069))
        return true;
    // Noncharacters.
    return (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF);
}

// Calls `teken` for every character of the text; a surrogate without its partner comes
// as 0xFFFF, which counts as a control character.
template <typename Fn> void elkTeken(QStringView s, Fn&& teken) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        char32_t code = c.unicode();
        qsizetype lengte = 1;
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, s.at(i + 1));
            lengte = 2;
        } else if (c.isSurrogate()) {
            code = 0xFFFF;
        }
        if (!teken(code, s.mid(i, lengte))) return;
        i += lengte - 1;
    }
}

Fout controleer(const QString& tekst, int maxTekens) {
    // Characters as a reader counts them: a letter outside the basic plane is one.
    Fout fout = Fout::Geen;
    int aantal = 0;
    elkTeken(tekst, [&](char32_t c, QStringView) {
        if (isStuurteken(c)) {
            fout = Fout::Stuurteken;
            return false;
        }
        ++aantal;
        return true;
    });
    if (fout == Fout::Geen && aantal > maxTekens) fout = Fout::TeLang;
    return fout;
}
} // namespace

Fout klas(const QString& tekst) {
    return controleer(tekst, Leerlingen::kKlasTekens);
}

Fout naam(const QString& tekst) {
    return controleer(tekst, Leerlingen::kNaamTekens);
}

QString leesbaar(QStringView tekst, int max) {
    QString out;
    int aantal = 0;
    bool afgekapt = false;
    elkTeken(tekst, [&](char32_t c, QStringView teken) {
        if (aantal == max) {
            afgekapt = true;
            return false;
        }
        if (isStuurteken(c))
            out += QLatin1Char('?');
        else
            out += teken;
        ++aantal;
        return true;
    });
    if (afgekapt) out += QChar(0x2026);
    return out;
}

QString melding(Fout fout, bool isKlas) {
    const QString wat = isKlas ? QStringLiteral("De klas") : QStringLiteral("De naam");
    switch (fout) {
    case Fout::Stuurteken:
        return wat + QStringLiteral(" mag geen stuurteken (zoals een tab of een regeleinde) bevatten.");
    case Fout::TeLang:
        return wat + QStringLiteral(" mag hoogstens %1 tekens lang zijn.")
                         .arg(isKlas ? Leerlingen::kKlasTekens : Leerlingen::kNaamTekens);
    case Fout::Geen:
        break;
    }
    return {};
}

} // namespace LeerlingTekst

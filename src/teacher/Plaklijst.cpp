/*
 * Turns pasted spreadsheet text into pupil entries and builds the words the teacher reads about
 * refused ones. knip cuts the text at each "*". ontleed splits one entry into class, number and
 * name at its first two TABs. keur checks the class and name as they would be stored, with leading
 * spaces removed, against LeerlingTekst's rules. weigeringenMelding gathers the refused entries by
 * reason into one message, using the local leesbaar to show an entry on one line and
 * dubbeleMelding for a pupil already present.
 */
#include "teacher/Plaklijst.h"

#include "frame/data/Leerlingen.h"
#include "frame/services/MsgBox.h"
#include "teacher/LeerlingTekst.h"

namespace Plaklijst {

namespace {
bool isRegeleinde(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Only CR and LF at the front are removed, so the row end that followed the previous "*" does not
// start the next entry.
QString zonderVoorloopRegeleinden(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && isRegeleinde(s.at(i)))
        ++i;
    return s.mid(i);
}

// How an entry reads in a message: cells apart, line ends and all, cut short.
QString leesbaar(const QString& entry) {
    constexpr int kTekens = 60;
    // A blank entry would show as nothing, so it gets its own words.
    if (entry.trimmed().isEmpty()) return QStringLiteral("(lege regel)");
    // Cut first: the rest of a long entry would only be thrown away.
    QString s = entry.left(4 * kTekens);
    // CR LF is replaced first, so that line end becomes one space rather than two. A TAB becomes "
    // | " so the cells stay apart.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\t'), QLatin1String(" | "));
    QString kort = LeerlingTekst::leesbaar(s, kTekens);
    // The mark is added only when the 60-character cut left none. An entry cut at 240 code units
    // therefore still shows it was shortened, and the text never ends in two marks.
    if (entry.size() > 4 * kTekens && !kort.endsWith(QChar(0x2026))) kort += QChar(0x2026);
    return kort;
}
} // namespace

// Worked example: "3a\t1\tJan\t*\r\n3b\t2\tPiet\t*" has its stars at 9 and 22. The first entry is
// "3a\t1\tJan" (length 9-1-0 = 8). The second is "3b\t2\tPiet" (length 22-1-10 = 11, then its
// leading line end is dropped).
QStringList knip(const QString& text) {
    QStringList entries;
    qsizetype start = 0;
    for (qsizetype p = 0; p < text.size(); ++p) {
        if (text.at(p) != QLatin1Char('*')) continue;
        // The character right before the "*" belongs to no cell: it is the TAB that
        // separates the name from the "*" cell.
        const qsizetype length = p - 1 - start;
        entries << zonderVoorloopRegeleinden(length > 0 ? text.mid(start, length) : QString());
        start = p + 1;
    }
    return entries;
}

std::optional<Invoer> ontleed(const QString& entry) {
    const QString e = zonderVoorloopRegeleinden(entry);
    // Leading line ends are gone by now, so any CR or LF left lies inside the entry.
    if (e.contains(QLatin1Char('\r')) || e.contains(QLatin1Char('\n'))) return std::nullopt;
    const qsizetype t1 = e.indexOf(QLatin1Char('\t'));
    if (t1 < 0) return std::nullopt;
    const qsizetype t2 = e.indexOf(QLatin1Char('\t'), t1 + 1);
    if (t2 < 0) return std::nullopt;
    // "3a\t12\tAnna" gives class "3a", number "12" and name "Anna". The name takes everything
    // after the second TAB, further TABs included, so keur refuses those as control characters.
    Invoer in{e.left(t1), e.mid(t1 + 1, t2 - t1 - 1), e.mid(t2 + 1)};
    // A class made only of spaces counts as no class.
    if (zonderVoorloopSpaties(in.klas).isEmpty()) return std::nullopt;
    return in;
}

QString zonderVoorloopSpaties(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString zonderNaloopSpaties(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString dubbeleMelding(const Invoer& invoer) {
    // Trailing spaces come off the name only; the class is shown as it was cut.
    return zonderNaloopSpaties(invoer.naam) + QStringLiteral(" staat al in klas ") + invoer.klas;
}

std::optional<Reden> keur(const Invoer& invoer) {
    const LeerlingTekst::Fout klas = LeerlingTekst::klas(zonderVoorloopSpaties(invoer.klas));
    const LeerlingTekst::Fout naam = LeerlingTekst::naam(zonderVoorloopSpaties(invoer.naam));
    // A control character outweighs length: a class that is too long together with a name holding
    // a TAB answers Stuurteken.
    if (klas == LeerlingTekst::Fout::Stuurteken || naam == LeerlingTekst::Fout::Stuurteken)
        return Reden::Stuurteken;
    if (klas == LeerlingTekst::Fout::TeLang || naam == LeerlingTekst::Fout::TeLang) return Reden::TeLang;
    return std::nullopt;
}

QString weigeringenMelding(const QList<Weigering>& weigeringen, int regels) {
    if (weigeringen.isEmpty()) return {};
    // When the only refusal is one pupil already present, the short sentence comes back without
    // any count.
    if (weigeringen.size() == 1 && weigeringen.first().reden == Reden::AlAanwezig)
        return dubbeleMelding(weigeringen.first().invoer);

    struct Groep {
        Reden reden;
        QString kop; // what the rows share, after "heeft" or "hebben"
        QList<const Weigering*> leden;
        int getoond = 0;
    };
    // One wording is used when both columns take the same number of characters; otherwise the text
    // names both limits.
    const QString lengte =
        Leerlingen::kKlasTekens == Leerlingen::kNaamTekens
            ? QStringLiteral("een klas of naam langer dan %1 tekens").arg(Leerlingen::kNaamTekens)
            : QStringLiteral("een klas langer dan %1 of een naam langer dan %2 tekens")
                  .arg(Leerlingen::kKlasTekens)
                  .arg(Leerlingen::kNaamTekens);
    QList<Groep> groepen = {
        {Reden::AlAanwezig, QString(), {}},
        {Reden::Vorm, QStringLiteral("niet het format klas, leerling nummer, leerling naam en *"), {}},
        {Reden::Stuurteken,
         QStringLiteral("een stuurteken (zoals een tab of een regeleinde) in de klas of de naam"),
         {}},
        {Reden::TeLang, lengte, {}},
    };
    // Groups keep the order of the list above, whatever order the refusals come in. The pointers
    // refer to the caller's list, which lives through this call.
    for (const Weigering& w : weigeringen)
        for (Groep& g : groepen)
            if (g.reden == w.reden) g.leden.append(&w);
    // A reason with no refused entry gets no heading.
    groepen.removeIf([](const Groep& g) { return g.leden.isEmpty(); });

    // At most ten examples in all, shared out in turn, so that a thousand pupils already
    // present never hide the one row with a wrong format, and the box fits the screen.
    int ruimte = 10;
    // Worked example with 1000 pupils already present and 1 wrong format: the first round shows
    // one of each, and later rounds only add to the first group. The groups end at 9 and 1, and
    // the first one closes with "en nog 991".
    for (bool meer = true; ruimte > 0 && meer;) {
        meer = false;
        for (Groep& g : groepen)
            if (ruimte > 0 && g.getoond < g.leden.size()) {
                ++g.getoond;
                --ruimte;
                meer = true;
            }
    }

    const int aantal = int(weigeringen.size());
    QString tekst;
    // 3 of 10 gives "3 van de 10 regels zijn niet opgenomen, de andere wel."; when every entry was
    // refused, the wording says none was stored.
    if (aantal < regels)
        tekst = QStringLiteral("%1 van de %2 regels %3 niet opgenomen, de andere wel.")
                    .arg(aantal)
                    .arg(regels)
                    .arg(aantal == 1 ? QStringLiteral("is") : QStringLiteral("zijn"));
    else
        tekst = regels == 1 ? QStringLiteral("De regel is niet opgenomen.")
                            : QStringLiteral("Geen van de %1 regels is opgenomen.").arg(regels);
    for (const Groep& g : groepen) {
        const int n = int(g.leden.size());
        tekst += CR + CR;
        if (g.reden == Reden::AlAanwezig)
            tekst += n == 1 ? QStringLiteral("1 leerling staat al in de database:")
                            : QStringLiteral("%1 leerlingen staan al in de database:").arg(n);
        else
            tekst +=
                (n == 1 ? QStringLiteral("1 regel heeft ") : QStringLiteral("%1 regels hebben ").arg(n)) +
                g.kop + QLatin1Char(':');
        for (int i = 0; i < g.getoond; ++i) {
            const Weigering& w = *g.leden[i];
            // An entry already present shows its pupil's sentence. Other reasons show the entry's
            // place in the list and its shortened text.
            tekst += CR + (w.reden == Reden::AlAanwezig
                               ? dubbeleMelding(w.invoer)
                               : QStringLiteral("Regel %1: ").arg(w.regel) + leesbaar(w.entry));
        }
        if (g.getoond < n) tekst += CR + QStringLiteral("en nog %1").arg(n - g.getoond);
    }
    return tekst;
}

} // namespace Plaklijst

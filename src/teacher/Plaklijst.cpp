#include "teacher/Plaklijst.h"

#include "frame/services/MsgBox.h"

namespace Plaklijst {

namespace {
bool isRegeleinde(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

QString zonderVoorloopRegeleinden(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && isRegeleinde(s.at(i)))
        ++i;
    return s.mid(i);
}

// Every character a message box starts a new line at.
bool breektRegel(QChar c) {
    return isRegeleinde(c) || c == QLatin1Char('\v') || c == QLatin1Char('\f') || c == QChar(0x85) ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// How an entry reads in a message: on one line of its own with its cells apart, and no
// longer than a line of the box (a row pasted without its "*" may hold a whole sheet).
QString leesbaar(const QString& entry) {
    constexpr qsizetype kMaxTekens = 80;
    if (entry.trimmed().isEmpty()) return QStringLiteral("(lege regel)");
    QString s;
    qsizetype i = 0;
    for (; i < entry.size() && s.size() < kMaxTekens; ++i) {
        const QChar c = entry.at(i);
        if (c == QLatin1Char('\r') && i + 1 < entry.size() && entry.at(i + 1) == QLatin1Char('\n')) ++i;
        if (breektRegel(c))
            s += QLatin1Char(' ');
        else if (c == QLatin1Char('\t'))
            s += QLatin1String(" | ");
        else
            s += c;
    }
    if (i < entry.size()) {
        // Never half a character: a pair of surrogates stays whole or goes.
        if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
        s += QChar(0x2026);
    }
    return s;
}
} // namespace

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
    if (e.contains(QLatin1Char('\r')) || e.contains(QLatin1Char('\n'))) return std::nullopt;
    const qsizetype t1 = e.indexOf(QLatin1Char('\t'));
    if (t1 < 0) return std::nullopt;
    const qsizetype t2 = e.indexOf(QLatin1Char('\t'), t1 + 1);
    if (t2 < 0) return std::nullopt;
    Invoer in{e.left(t1), e.mid(t1 + 1, t2 - t1 - 1), e.mid(t2 + 1)};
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
    return zonderNaloopSpaties(invoer.naam) + QStringLiteral(" staat al in klas ") + invoer.klas;
}

QString overgeslagenMelding(const QList<QPair<int, QString>>& overgeslagen) {
    // A long list would push the OK button off the screen.
    constexpr int kMaxRegels = 20;
    QString text = QStringLiteral("Deze regels zijn niet opgenomen, omdat ze niet het format") + CR +
                   QStringLiteral("klas, leerling nummer, leerling naam en * hebben:") + CR;
    for (int i = 0; i < overgeslagen.size() && i < kMaxRegels; ++i)
        text +=
            CR + QStringLiteral("Regel %1: ").arg(overgeslagen[i].first) + leesbaar(overgeslagen[i].second);
    if (overgeslagen.size() > kMaxRegels)
        text += CR + QStringLiteral("... en nog %1 regels.").arg(overgeslagen.size() - kMaxRegels);
    return text;
}

} // namespace Plaklijst

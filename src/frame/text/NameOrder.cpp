#include "frame/text/NameOrder.h"

#include <QCollator>
#include <QLocale>

namespace NameOrder {

namespace {
// The system's collation for Dutch, when it orders accented letters among the plain
// ones; without a collation library behind it, it may compare code points instead.
struct Collation {
    QCollator collator{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    bool usable = false;

    Collation() {
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        collator.setIgnorePunctuation(false);
        const auto before = [this](const char* a, const char* b) {
            return collator.compare(QString::fromUtf8(a), QString::fromUtf8(b)) < 0;
        };
        usable = before("Nina", "Ömer") && before("Ömer", "Pieter") && before("Ömer", "Zoë") &&
                 before("émile", "Emma") && before("de Vries", "Dekker") && before("anna", "Bram");
    }
};

const Collation& collation() {
    static const Collation c;
    return c;
}
} // namespace

QString foldedKey(const QString& text) {
    const QString apart = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(apart.size());
    for (const QChar c : apart) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
            cat == QChar::Mark_Enclosing)
            continue;
        out += c;
    }
    return out.toCaseFolded();
}

int compare(const QString& a, const QString& b) {
    const Collation& c = collation();
    int r = c.usable ? c.collator.compare(a, b) : foldedKey(a).compare(foldedKey(b));
    if (r != 0) return r;
    // Equal to the reader's eye ("anna" and "Anna"): the exact text decides, so the
    // order is the same however the list was filled.
    return a.compare(b);
}

} // namespace NameOrder

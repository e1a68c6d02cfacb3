#pragma once

#include <QString>

// The order in which the program's sorted lists show classes and names: as a Dutch
// reader looks them up, letter case and accents aside ("Ömer" between "Nina" and
// "Pieter", "de Vries" before "Dekker"). Texts that differ only in case or accents
// follow each other in a fixed order, so a list never depends on how it was filled.
namespace NameOrder {

// Negative, zero (only for the same text) or positive.
int compare(const QString& a, const QString& b);
inline bool less(const QString& a, const QString& b) {
    return compare(a, b) < 0;
}

// Where a text goes in a list that is in this order: after every item that does not
// come after it, so equal texts keep the order in which they came.
template <typename ItemText> int insertionPoint(int count, const QString& text, ItemText&& itemText) {
    int low = 0, high = count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (less(text, itemText(mid)))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// The text with its accents and ligatures taken apart and its letter case folded: the
// order used where the system's collation does not know Dutch.
QString foldedKey(const QString& text);

} // namespace NameOrder

#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

// The screens are laid out the way they were designed: places in twips (15 to the
// pixel), colours as 0x00BBGGRR values, fonts by their design names.
namespace Look {

constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels (nearest).
constexpr int px(int twips) {
    return (twips >= 0 ? twips + 7 : twips - 7) / kTwipsPerPixel;
}
inline QRect twips(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

// 0x00BBGGRR, or a system colour 0x800000nn.
QColor color(quint32 vb);
quint32 toVb(const QColor& c);
// How well two colours set each other off: the ratio of their relative luminances
// (sRGB, each plus 0.05), 1 for equal colours up to 21 for black on white. Text wants
// 4.5 or more, the parts of a control 3 or more.
double contrast(quint32 vbA, quint32 vbB);

// "Arial Narrow" 12 bold and so on, mapped to the fonts installed here; sizes in points
// at 96 dots per inch, so a screen looks the same whatever the desktop's DPI.
QFont font(const QString& designFamily, double points, bool bold = false, bool italic = false);

// The font made smaller, a pixel at a time, until the text fits the width and a line
// of it the height: a design font that is wider here than where the screen was made.
QFont fitted(const QFont& font, const QString& text, int width, int height = 1 << 20);

// Installed family used for a design family name.
QString family(const QString& designFamily);

} // namespace Look

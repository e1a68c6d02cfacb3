/*
 * Turns the designs' values into Qt ones. It converts colour values packed as 0x00BBGGRR, or
 * system colours flagged by the top bit, to QColor and back, and scores two such colours by the
 * ratio of their sRGB relative luminances. It also maps design font names to installed families at
 * a pixel size, and shrinks a font until a text fits.
 */
#include "frame/toolkit/Look.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

QColor Look::color(quint32 vb) {
    // With the top bit set, the low byte picks a fixed system colour, and an unknown index falls
    // back to the button-face grey.
    if (vb & 0x80000000u) {
        switch (vb & 0xFF) {
        case 0x05:
            return QColor(255, 255, 255); // window
        case 0x08:
            return QColor(0, 0, 0); // window text
        case 0x0F:
            return QColor(240, 240, 240); // button face
        case 0x10:
            return QColor(160, 160, 160); // button shadow
        case 0x11:
            return QColor(109, 109, 109); // grey text
        case 0x12:
            return QColor(0, 0, 0); // button text
        case 0x14:
            return QColor(255, 255, 255); // 3-D highlight
        case 0x16:
            return QColor(227, 227, 227); // 3-D light
        default:
            return QColor(240, 240, 240);
        }
    }
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(vb & 0xFF), int((vb >> 8) & 0xFF), int((vb >> 16) & 0xFF));
}

quint32 Look::toVb(const QColor& c) {
    // Alpha is dropped, and a system colour comes back as its plain RGB, not as its 0x8000000n
    // value.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

namespace {
double luminance(const QColor& c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        // Undoes the sRGB transfer curve so the channels add up in linear light.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}
} // namespace

double Look::contrast(quint32 vbA, quint32 vbB) {
    const double a = luminance(color(vbA));
    const double b = luminance(color(vbB));
    // Black against white gives (1 + 0.05) / (0 + 0.05) = 21. The order of the arguments does not
    // matter.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QString Look::family(const QString& designFamily) {
    // Matching ignores case and surrounding spaces, and an unknown name comes back trimmed.
    const QString f = designFamily.trimmed();
    if (f.compare(QLatin1String("Arial Narrow"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans Narrow");
    if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("Arial Black"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (f.compare(QLatin1String("Comic Sans MS"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Comic Neue");
    if (f.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    if (f.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0) return QStringLiteral("DejaVu Sans");
    // The pictures of "Wingdings" are drawn as the Unicode characters they show (its
    // letter "J" is the smiling face), which DejaVu Sans has.
    if (f.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0) return QStringLiteral("DejaVu Sans");
    return f;
}

QFont Look::font(const QString& designFamily, double points, bool bold, bool italic) {
    QFont f(family(designFamily));
    // A point is 96/72 pixel, so 12 points gives 16 px. The size never drops below 1.
    f.setPixelSize(qMax(1, int(std::lround(points * 96.0 / 72.0))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont Look::fitted(const QFont& font, const QString& text, int width, int height) {
    QFont f = font;
    // A font that has no pixel size (pixelSize() is -1) or is at 6 px or less comes back
    // unchanged. If nothing fits, the last size tried, 7 px, is kept.
    for (int px = f.pixelSize(); px > 6; --px) {
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        if (fm.horizontalAdvance(text) <= width && fm.height() <= height) break;
    }
    return f;
}

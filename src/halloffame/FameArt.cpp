/*
 * Paints the hall of fame background into an image: a cream fill, translucent radial washes along
 * a widening spiral, seven rainbow spiral strokes, then the title letter by letter. All three
 * painters share one QPainter and one seeded generator, so their call order fixes which random
 * values each one draws, and the picture comes out identical every time.
 */
#include "halloffame/FameArt.h"

#include "frame/toolkit/Look.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

namespace {
constexpr int kWidth = 1338;
constexpr int kHeight = 767;

// Soft, see-through washes of colour laid over each other, like wet paint.
void paintWashes(QPainter& p, QRandomGenerator& rnd) {
    // The centre sits a little right of and below the middle, and the 0.62 factor squashes each
    // circle of the spiral into an ellipse.
    const QPointF centre(kWidth * 0.52, kHeight * 0.55);
    for (int i = 0; i < 260; ++i) {
        // t runs from 0 to almost 1 over the 260 blobs: the angle turns about 2.75 times and the
        // radius grows from 40 to about 760, plus jitter, so later blobs lie further out.
        const double t = i / 260.0;
        const double angle = t * 5.5 * M_PI + rnd.bounded(0.6);
        const double radius = 40 + t * 720 + rnd.bounded(60.0);
        const QPointF at(centre.x() + std::cos(angle) * radius, centre.y() + std::sin(angle) * radius * 0.62);
        const double size = 70 + rnd.bounded(120.0);
        // The hue goes round 1.6 times along the spiral and wraps through fmod; saturation falls
        // between 0.55 and 0.85, at full brightness.
        QColor c =
            QColor::fromHsvF(std::fmod(t * 1.6 + rnd.bounded(0.08), 1.0), 0.55 + rnd.bounded(0.3), 1.0);
        QRadialGradient g(at, size);
        // One colour gets three alphas, 0.32 at the centre, 0.12 at 60 percent and 0 at the rim,
        // so each blob fades out without a hard edge.
        c.setAlphaF(0.32);
        g.setColorAt(0, c);
        c.setAlphaF(0.12);
        g.setColorAt(0.6, c);
        c.setAlphaF(0);
        g.setColorAt(1, c);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(at, size, size);
    }
}

// Broad brush strokes that wind out from the middle in the colours of the rainbow.
void paintSwirl(QPainter& p, QRandomGenerator& rnd) {
    const QPointF centre(kWidth * 0.52, kHeight * 0.55);
    for (int arm = 0; arm < 7; ++arm) {
        QPainterPath path;
        // The seven arms start evenly spaced round the circle; each is sampled at 121 points over
        // 1.6 turns, out to a radius of 780.
        const double start = arm * (2 * M_PI / 7);
        for (int s = 0; s <= 120; ++s) {
            const double t = s / 120.0;
            const double angle = start + t * 3.2 * M_PI;
            const double radius = 20 + t * 760;
            const QPointF at(centre.x() + std::cos(angle) * radius,
                             centre.y() + std::sin(angle) * radius * 0.62);
            if (s == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        QColor c = QColor::fromHsvF(arm / 7.0, 0.75, 0.98);
        // Three strokes are laid over one path, with widths of about 46, 32 and 18 (plus 0 to 5 at
        // random) and alphas of 0.10, 0.15 and 0.20, so each arm is densest along its middle.
        for (int layer = 0; layer < 3; ++layer) {
            c.setAlphaF(0.10 + 0.05 * layer);
            p.setPen(QPen(c, 46 - layer * 14 + rnd.bounded(6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    }
}

// The title, each letter in its own colour with a dark rim so it stands out on the paint.
void paintTitle(QPainter& p) {
    const QString title = QStringLiteral("Hall of Fame");
    QFont f = Look::font(QStringLiteral("Comic Sans MS"), 10, true);
    f.setPixelSize(96);
    const QRectF area(345, 45, 670, 95);
    QFontMetricsF fm(f);
    // The font shrinks by 2 pixels at a time from 96 until the title fits the 670-pixel width,
    // stopping at 20 pixels.
    while (fm.horizontalAdvance(title) > area.width() && f.pixelSize() > 20) {
        f.setPixelSize(f.pixelSize() - 2);
        fm = QFontMetricsF(f);
    }
    const QColor letters[] = {QColor(230, 30, 40), QColor(255, 140, 0),  QColor(250, 215, 0),
                              QColor(40, 170, 60), QColor(20, 130, 230), QColor(90, 60, 200),
                              QColor(200, 40, 170)};
    // x centres the whole title across the area; y uses ascent minus descent to put the text's
    // middle at the area's middle.
    double x = area.left() + (area.width() - fm.horizontalAdvance(title)) / 2;
    const double y = area.top() + (area.height() + fm.ascent() - fm.descent()) / 2;
    int colour = 0;
    for (const QChar ch : title) {
        // Spaces draw nothing and use up no colour, so the seven colours run over the letters
        // only; x still advances by each character's width.
        if (!ch.isSpace()) {
            QPainterPath glyph;
            glyph.addText(QPointF(x, y), f, QString(ch));
            // Each glyph is drawn twice: first a dark 5-pixel outline, then the gradient fill,
            // which covers the outline's inner half.
            p.setPen(QPen(QColor(40, 20, 10), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(glyph);
            QLinearGradient g(x, y - fm.ascent(), x, y);
            // The title has ten letters, so the colours wrap after seven: the eighth letter takes
            // the first colour again.
            const QColor c = letters[colour++ % 7];
            g.setColorAt(0, c.lighter(150));
            g.setColorAt(1, c);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(glyph);
        }
        x += fm.horizontalAdvance(ch);
    }
}
} // namespace

QPixmap FameArt::background() {
    // The image is opaque RGB32 with a cream fill, so the washes blend onto cream and the
    // resulting pixmap has no transparency.
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(QColor(255, 250, 235));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A fixed seed: the window looks the same every time.
    QRandomGenerator rnd(20130901);
    paintWashes(p, rnd);
    paintSwirl(p, rnd);
    paintTitle(p);
    // The painter must be ended before the image is converted to a pixmap.
    p.end();
    return QPixmap::fromImage(img);
}

/*
 * Sprite helpers that take an explicit width and height: an overlap test for two equal-sized
 * squares, a push that sends two overlapping sprites off in opposite directions with fresh random
 * speeds, and a builder that scales a picture to sprite size and makes key-coloured pixels
 * transparent.
 */
#pragma once
// INTERIM: stands in for the toolkit's sprite rules with width and height until they land.
#include "login/SpriteRules.h"
#include <QImage>
namespace Interim {
inline bool overlaps(const SpriteRules::Sprite& a, const SpriteRules::Sprite& b, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    // The comparisons are strict, so squares that only share an edge do not overlap: with w = 10,
    // a.x = 0 and b.x = 10 give false.
    return a.x < b.x + w && b.x < a.x + w && a.y < b.y + h && b.y < a.y + h;
}
template <typename RandomFn>
void pushApart(SpriteRules::Sprite& j, SpriteRules::Sprite& i, int w, int h, int S, RandomFn&& random) {
    const int cxj = SpriteRules::centre(j.x, w), cyj = SpriteRules::centre(j.y, h);
    const int cxi = SpriteRules::centre(i.x, w), cyi = SpriteRules::centre(i.y, h);
    // Each axis is decided on its own by comparing centres; equal centres take the else branch,
    // which sends j negative and i positive.
    if (cxi < cxj) {
        j.dx = random(S);
        i.dx = -random(S);
    } else {
        j.dx = -random(S);
        i.dx = random(S);
    }
    if (cyi < cyj) {
        j.dy = random(S);
        i.dy = -random(S);
    } else {
        j.dy = -random(S);
        i.dy = random(S);
    }
}
inline QImage keyedSprite(const QImage& picture, int w, int h) {
    if (picture.isNull() || w <= 0 || h <= 0) return {};
    // FastTransformation picks the nearest pixel instead of blending, so scaling makes no mixed
    // colours at the edge of the key colour.
    QImage img = picture.convertToFormat(QImage::Format_RGB32)
                     .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = SpriteRules::isKeyColour(line[x]) ? 0u : (line[x] | 0xFF000000u);
    }
    return img;
}
} // namespace Interim

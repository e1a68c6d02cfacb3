#include "frame/sprites/SpriteRules.h"

#include <cmath>

namespace SpriteRules {

int roundHalfEven(double v) {
    // nearbyint follows the current rounding mode, which is to-nearest-even unless
    // someone changed it; do not rely on that.
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff < 0.5) return static_cast<int>(f);
    if (diff > 0.5) return static_cast<int>(f) + 1;
    const int lower = static_cast<int>(f);
    return (lower % 2 == 0) ? lower : lower + 1;
}

int randomUpTo(int lNum, float r) {
    return roundHalfEven(static_cast<double>(lNum) * static_cast<double>(r));
}

bool moveAndBounce(int& pos, int& speed, int size, int field) {
    pos += speed;
    if (pos < 1) {
        speed = -speed;
        pos = 1;
        return true;
    }
    if (field < pos + size) {
        speed = -speed;
        pos = field - size - 1;
        return true;
    }
    return false;
}

bool overlaps(const Sprite& a, const Sprite& b, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    return a.x < b.x + w && b.x < a.x + w && a.y < b.y + h && b.y < a.y + h;
}

int centre(int pos, int size) {
    return roundHalfEven(pos + size / 2.0);
}

QImage fieldGround(const QImage& picture, int w, int h) {
    if (picture.isNull()) {
        QImage black(w, h, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    // At the field's size already: only a picture that came in another size is stretched.
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace SpriteRules

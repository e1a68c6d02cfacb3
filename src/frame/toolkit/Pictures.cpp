#include "frame/toolkit/Pictures.h"

#include "platform/Platform.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>

namespace {

struct Cache {
    // Cost in kilobytes; enough for every picture of a few chapters at full size.
    QCache<QString, QImage> images{96 * 1024};
    int decodes = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

namespace Pictures {

QImage imageAt(const QString& path, const QSize& size, const QColor& background) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    const QString key = QStringLiteral("%1|%2|%3|%4x%5|%6")
                            .arg(info.absoluteFilePath())
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(background.rgba(), 8, 16, QLatin1Char('0'));
    if (const QImage* kept = cache().images.object(key)) return *kept;

    // Decoded in the decoder process, bounded there; its pixels are used where it left
    // them, in memory shared with it.
    const QImage img = Platform::decoder().picture(path, size, background);
    ++cache().decodes;
    // A file that gives no picture is kept too: it is not read again for every rebuild.
    const qsizetype kb = img.sizeInBytes() / 1024 + 1;
    cache().images.insert(key, new QImage(img), kb);
    return img;
}

QImage image(const QString& relative, const QSize& size, const QColor& background) {
    return imageAt(Platform::content().resolve(relative), size, background);
}

QPixmap pixmap(const QString& relative, const QSize& size, const QColor& background) {
    return QPixmap::fromImage(image(relative, size, background));
}

void clearCache() {
    cache().images.clear();
    cache().decodes = 0;
}

int decodeCount() {
    return cache().decodes;
}

} // namespace Pictures

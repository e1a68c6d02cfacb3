/*
 * Loads content-tree pictures by relative path; an empty resolved path gives a null image without
 * reading a file.
 */
#include "login/HomePictures.h"

#include "platform/Platform.h"

namespace HomePictures {

QImage image(const QString& relative) {
    const QString path = Platform::content().resolve(relative);
    return path.isEmpty() ? QImage() : QImage(path);
}

QPixmap pixmap(const QString& relative) {
    return QPixmap::fromImage(image(relative));
}

} // namespace HomePictures

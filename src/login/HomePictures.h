#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Pictures of the content tree as the home screen shows them. A file that is missing or
// cannot be read gives an empty picture: that element of the screen stays empty and
// the screen goes on.
namespace HomePictures {
QImage image(const QString& relative);
QPixmap pixmap(const QString& relative);
} // namespace HomePictures

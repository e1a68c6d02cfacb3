#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// The one picture loader of the program: every screen loads the content tree's
// pictures here (BMP, JPG, GIF, ICO, PNG and WMF).
//
//  - Names are paths below the program's folder, written with "\" or "/" and matched
//    without regard to case (Platform::content()), as the content was written for.
//  - Each file is decoded in the decoder process (Platform::decoder()), which tells the
//    kind of picture from the file's bytes, not from its name: a JPG saved as ".bmp"
//    still shows. Whatever a file holds, it cannot crash the program, hold it longer than
//    about a second, or take more of its memory than the finished picture (at most 48 MB;
//    a camera's photo is decoded at a half, a quarter or an eighth of its size).
//  - A missing, unreadable, truncated or unknown file gives an empty picture (isNull),
//    never a half-drawn picture: that control stays empty, the screen goes on.
//  - A WMF is drawn at `size` pixels (its own size when `size` is empty) on
//    `background`; Qt::transparent leaves the ground see-through. Other kinds ignore
//    both: a control that shows a picture stretched scales it itself.
//  - Decoded pictures are kept (up to a memory budget), keyed by the file, its time of
//    change, and the WMF size and ground, so rebuilding a board or a sprite field does
//    not read or decode the files again; a file that changes on disk is read anew.
//
//     Image_Afbeeldingen[i]->setPicture(Pictures::pixmap(ContentTree::chapterFile(map, name),
//                                                        QSize(160, 160), Qt::white));
namespace Pictures {

QImage image(const QString& relative, const QSize& size = {}, const QColor& background = Qt::transparent);
QPixmap pixmap(const QString& relative, const QSize& size = {}, const QColor& background = Qt::transparent);

// The same for a path that is already a real path on disk (no case matching).
QImage imageAt(const QString& path, const QSize& size = {}, const QColor& background = Qt::transparent);

// Forgets every kept picture.
void clearCache();
// How often a file was read and decoded since the start (or the last clearCache):
// tests and benchmarks see with it that a second load came from the cache.
int decodeCount();

} // namespace Pictures

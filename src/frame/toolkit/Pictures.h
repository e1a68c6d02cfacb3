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
//  - The kind of picture is told from the file's bytes, not from its name, as the
//    original loader did: a JPG saved as ".bmp" still shows.
//  - A missing, unreadable, truncated or unknown file gives an empty picture (isNull),
//    never a crash or a half-drawn picture: that control stays empty, the screen goes on.
//  - So does a file made to keep the loader busy or to fill the memory: each load takes
//    bounded time and memory. No file over 16 MB is read, and no picture takes more than
//    48 MB as it is decoded (so a load stays under 64 MB): a picture that cannot be
//    decoded within that gives none. Each kind has bounds of its own besides (GifLayout,
//    Metafile, and the checks in Pictures.cpp).
//  - A JPEG larger than the screens show (over 4 million pixels, such as a camera's photo)
//    is decoded at a half, a quarter or an eighth of its size, the largest of those that
//    fits: its decoder does that for a fraction of the work.
//  - Image data beyond what a picture's pixels can need is refused before it is decoded
//    (a PNG's data that inflates past its rows, a GIF frame whose codes paint past its
//    pixels), and so is a JPEG of more comments and notes than any camera writes. A PNG's
//    text is dropped before its decoder sees it: no picture's text is shown.
//  - Odd pictures that their decoders show still show: a bitmap stored top down, stray
//    bytes that a JPEG's or a GIF's decoder passes over or stops at after a whole picture.
//  - An icon file with several pictures gives its largest one, by the sizes the pictures
//    give themselves; only that one is decoded, unless it lies outside the file or fails
//    to decode: then the next largest.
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

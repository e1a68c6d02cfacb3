#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QSize>

#include <functional>

// The decoding of one picture file, as the decoder process does it for the program's
// picture loader (BMP, JPEG, GIF (its first frame), ICO, PNG and WMF).
//
//  - The kind of picture is told from the file's bytes, not from its name: a JPG saved
//    as ".bmp" still shows.
//  - A file cut short gives no picture, never a half-drawn one: each kind tells from its
//    own structure whether all of it is there. Data after the picture's end (a phone's
//    motion photo, a maker's trailer) is no harm.
//  - No picture takes more than 48 MB decoded, told from its header before a pixel is
//    decoded; a JPEG larger than the screens show is decoded at a half, a quarter or an
//    eighth of its size instead, the largest of those that fits.
//  - An icon gives its largest picture, by the sizes its pictures give themselves; one
//    that fails to decode gives way to the next largest.
//  - A bitmap coded in runs shows its first colour wherever no run reaches.
//  - A WMF is drawn at `size` (its own size when empty) on `background`; other kinds
//    ignore both.
//
// What it costs in time and memory is not judged here: the process it runs in is bounded
// by the operating system.
namespace PictureDecoding {

// Where the decoder may paint a picture of a size and format: an image over memory that
// the program will map (the decoder process), or a null image to let the decoder make
// its own.
using Canvas = std::function<QImage(const QSize&, QImage::Format)>;
// Told what the file's header promises (pixels to decode), before the work that costs.
using Promise = std::function<void(quint64 pixels)>;

QImage decode(QByteArrayView file, const QSize& size, const QColor& background, const Canvas& canvas,
              const Promise& promise);

// How much of a GIF its decoder reads: up to its trailer or the first byte where no block
// starts; all of it when it ends before either. What follows is no part of the picture or
// animation, and the decoder would go through it byte by byte after the last frame.
qsizetype gifLength(QByteArrayView file);

// The formats a decoded picture reaches the program in; others are converted first.
bool isTransportFormat(QImage::Format format);
QImage inTransportFormat(const QImage& img);

} // namespace PictureDecoding

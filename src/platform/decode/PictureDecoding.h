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
//    decoded, weighed at the four bytes a pixel it is shown at (a PNG of 16 bits a
//    channel travels at 8: inTransportFormat); a JPEG larger than the screens show is
//    decoded at a half, a quarter or an eighth of its size instead, the largest of those
//    that fits.
//  - A picture shown stretched over a box comes at the box's size, scaled smoothly as the
//    screens would scale it; a JPEG is decoded no larger than the box needs.
//  - An icon gives its largest picture, by the sizes its pictures give themselves; one
//    that fails to decode gives way to the next largest.
//  - A bitmap coded in runs shows its first colour wherever no run reaches.
//  - A WMF is drawn at `size` (its own size when empty) on `background`, over a box or
//    not; other kinds ignore the ground, and the size but for a box.
//
// What it costs in time and memory is not judged here: the process it runs in is bounded
// by the operating system.
namespace PictureDecoding {

// Where the decoder may paint a picture of a size and format: an image over memory that
// the program will map (the decoder process), or a null image to let the decoder make
// its own. A picture to be stretched over a box is painted there too: the stretched one
// takes its place once it is made.
using Canvas = std::function<QImage(const QSize&, QImage::Format)>;
// What is asked of a picture: a metafile is drawn at `size` (its own size when empty) on
// `background`; with `box` (and a `size`), the picture is shown stretched over a box of
// `size` and comes at that size, decoded no larger than that needs where its format
// allows. A stretched picture that has see-through pixels comes premultiplied.
struct Ask {
    QSize size;
    QColor background = Qt::transparent;
    bool box = false;
};

QImage decode(QByteArrayView file, const Ask& ask, const Canvas& canvas);

// How much of a GIF its decoder reads: up to its trailer or the first byte where no block
// starts; all of it when it ends before either. What follows is no part of the picture or
// animation, and the decoder would go through it byte by byte after the last frame.
qsizetype gifLength(QByteArrayView file);

// The formats a decoded picture reaches the program in; others are converted first.
bool isTransportFormat(QImage::Format format);
QImage inTransportFormat(const QImage& img);

} // namespace PictureDecoding

#pragma once

#include "platform/DecodeProtocol.h"

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QSize>

#include <functional>

// The decoding of one picture file, as the decoder process does it for the program's
// picture loader (BMP, JPEG, GIF (its first frame), ICO, PNG and WMF).
//
//  - The kind of picture is told from the file's bytes, not from its name: a JPG saved
//    as ".bmp" still shows. A file of another kind is told by its first bytes too (a
//    WebP, a phone's HEIC, text), so that the program's log can say why it shows nothing.
//  - A file cut short gives no picture, never a half-drawn one: each kind tells from its
//    own structure whether all of it is there. Data after the picture's end (a phone's
//    motion photo, a maker's trailer) is no harm.
//  - A picture whose kind can be read row by row (a PNG but an interlaced one, an
//    uncompressed BMP) shows whenever Qt's own reader reads it, however many pixels it
//    has: it is shrunk as its rows come wherever it is shown smaller than it is, so that
//    over a box it costs a strip of its rows and the box, never the whole picture. At its own size it comes
//    whole when that fits in 48 MB at the four bytes a pixel it is shown at (a PNG of 16
//    bits a channel travels at 8: inTransportFormat); a larger one comes at a half, a
//    quarter, an eighth (or less) of its size, the largest of those the screens show
//    (two full HD screens), as a large photo does. A JPEG is decoded at such a fraction
//    by its decoder, no larger than the box needs.
//  - A picture that must be decoded whole (an interlaced PNG, a bitmap coded in runs, a
//    GIF's first frame, an icon's bitmap, a JPEG at the fraction it is decoded at) takes
//    no more than 48 MB as its decoder holds it, told before a pixel is decoded: that
//    bound is the decoder's memory, not a guess at its time. Once decoded it is shown as
//    a picture read row by row is, shrunk from the whole where it is shown smaller.
//  - What a picture costs in time is bounded by the decoder process's processor time
//    (the program ends a decoder that takes too long on a file), not by a count of pixels
//    guessed before it is read.
//  - A photo taken upright shows upright, the way its camera's notes say it was held,
//    over a box as at its own size.
//  - A picture shown stretched over a box comes at the box's size, scaled smoothly as the
//    screens would scale it (pixel for pixel what QImage::scaled gives for the picture as
//    it travels; within a step of a colour for a picture over 48 MB that the box is
//    larger than one way).
//  - An icon gives its largest picture, by the sizes its pictures give themselves; one
//    that fails to decode gives way to the next largest.
//  - A bitmap coded in runs shows its first colour wherever no run reaches.
//  - A WMF is drawn at `size` (its own size when empty) on `background`, over a box or
//    not; other kinds ignore the ground, and the size but for a box.
//  - No picture comes with why: damaged or cut short, of another kind (which), or larger
//    than any picture may be (how large).
//
// The picture comes in a format that travels (isTransportFormat).
namespace PictureDecoding {

// Where the decoder may paint the picture it gives, of a size and format that travels:
// an image over memory that the program will map (the decoder process), or a null image
// to let the decoder make its own. Asked at most once a picture, for the picture as it is
// given (a stretched one at the box's size); what the decoder holds on the way lies in
// memory of its own.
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

// Why a file gave no picture, as the decoder answers it: damaged, cut short or with
// nothing the decoder knows in it (Unreadable); of another kind (OtherKind: `kind`); or
// larger than any picture may be (TooLarge: `found`, its size as found).
struct Refusal {
    DecodeProtocol::Status status = DecodeProtocol::Status::Unreadable;
    DecodeProtocol::FileKind kind = DecodeProtocol::FileKind::Unknown;
    QSize found;
};
// The picture; null when there is none, and then `why` says why.
struct Decoded {
    QImage image;
    Refusal why;
};

Decoded decode(QByteArrayView file, const Ask& ask, const Canvas& canvas);

// What a file of none of the kinds the decoder reads is, by its first bytes: Empty for a
// file without any, Unknown when they look like nothing it knows.
DecodeProtocol::FileKind otherKind(QByteArrayView file);
// Why a file of none of the kinds the decoder reads gives nothing: of another kind when its
// first bytes tell which, else unreadable.
Refusal kindRefusal(QByteArrayView file);

// How much of a GIF its decoder reads: up to its trailer or the first byte where no block
// starts; all of it when it ends before either. What follows is no part of the picture or
// animation, and the decoder would go through it byte by byte after the last frame.
qsizetype gifLength(QByteArrayView file);
// The size of the picture Qt's GIF decoder paints the first frame into: the screen the
// file gives, but a side the first frame's descriptor shows to be absurd (or that is 0)
// is where that frame ends. Empty when there is no frame.
QSize gifScreen(QByteArrayView file);

// The formats a decoded picture reaches the program in (those it is shown in as it is:
// RGB32, or premultiplied ARGB32 for a picture that may be see-through); others are
// converted first.
bool isTransportFormat(QImage::Format format);
QImage inTransportFormat(const QImage& img);
// The picture as it is handed to the program: in a format that travels, and one in a
// see-through format without a see-through pixel told as opaque (the same pixels), so
// that the screens show it as it is without looking for see-through pixels.
QImage handedOver(const QImage& img);

} // namespace PictureDecoding

#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class VbButton;
class VbImage;
class VbPicture;

// The one picture loader of the program: every screen loads the content tree's
// pictures here (BMP, JPG, GIF, ICO, PNG and WMF).
//
//  - Names are paths below the program's folder, written with "\" or "/" and matched
//    without regard to case (Platform::content()), as the content was written for.
//  - Each file is decoded in a decoder process (Platform::decoder()), which tells the
//    kind of picture from the file's bytes, not from its name: a JPG saved as ".bmp"
//    still shows. Whatever a file holds, it cannot crash the program, hold its screens
//    or take more of its memory than the finished picture (at most 48 MB; a picture
//    larger than the screens show is decoded at a half, a quarter or an eighth).
//  - The window thread waits only what a small picture needs. A picture that is not
//    ready by then comes later: the ask gives a null image now, and `arrived` runs with
//    the picture when it comes (unless `context` is gone by then). The show() calls do
//    that for a control: it shows the picture as soon as it is there. Pictures still to
//    come for controls that are shown are decoded before those of controls that are
//    not; those whose controls are all gone are not decoded at all.
//  - A missing, unreadable, truncated or unknown file gives an empty picture (isNull),
//    never a half-drawn picture: that control stays empty, the screen goes on.
//  - A WMF is drawn at `size` pixels (its own size when `size` is empty) on
//    `background`; Qt::transparent leaves the ground see-through. Other kinds ignore
//    both, unless the picture is asked for a box (boxed(), showBoxed()): it then comes
//    stretched to the box's size, decoded no larger than the box needs (a phone's photo
//    for a word picture costs what the box shows).
//  - Decoded pictures are kept (up to a memory budget), keyed by the file, its time of
//    change, and the size, ground and box asked (and whether as a sprite), so rebuilding
//    a board or a sprite field does not read or decode the files again; a file that
//    changes on disk is read anew. A picture asked again while it is still to come is
//    decoded once.
//
//     Pictures::showBoxed(Image_Afbeeldingen[i], ContentTree::chapterFile(map, name), Qt::white);
namespace Pictures {

// Runs on the window thread with a picture that came later (a null image: none).
using Arrived = std::function<void(const QImage&)>;

QImage image(const QString& relative, const QSize& size = {}, const QColor& background = Qt::transparent,
             QObject* context = nullptr, Arrived arrived = {});
QPixmap pixmap(const QString& relative, const QSize& size = {}, const QColor& background = Qt::transparent,
               QObject* context = nullptr, std::function<void(const QPixmap&)> arrived = {});
// The same for a path that is already a real path on disk (no case matching).
QImage imageAt(const QString& path, const QSize& size = {}, const QColor& background = Qt::transparent,
               QObject* context = nullptr, Arrived arrived = {});

// The same ask, told whether the picture is still to come: a null image is then no
// sign that the file gives none.
struct Now {
    QImage image;
    bool coming = false;
};
Now imageNow(const QString& relative, const QSize& size, const QColor& background, QObject* context,
             Arrived arrived);

// The picture as it is shown stretched over a box of `size`: it comes at that size.
QImage boxed(const QString& relative, const QSize& size, const QColor& background = Qt::transparent,
             QObject* context = nullptr, Arrived arrived = {});
QImage boxedAt(const QString& path, const QSize& size, const QColor& background = Qt::transparent,
               QObject* context = nullptr, Arrived arrived = {});

// A sprite of a sprite field, as the field draws it: the picture scaled to `size` pixel
// for pixel (nearest neighbour, no blended edges), every near-black pixel (no channel
// above 1, or wholly see-through in the file) see-through and every other one opaque. The
// decoder makes it from the picture as it is at its own size (a large photo at the
// fraction the screens show), so it comes at the sprite's size whatever the file holds.
// An empty size gives none.
Now sprite(const QString& relative, const QSize& size, QObject* context = nullptr, Arrived arrived = {});

// Hands `control`'s picture to `shown` now, and again once it comes if it is still to
// come, unless the control was given another picture since (by any means): `ask` makes
// the ask with what is to run when it comes, and gives what it gave now. `shown` gives
// the picture to the control (setPicture), which counts it (pictureAsk).
template <typename Control>
void showWhenCurrent(Control* control, const std::function<QImage(Arrived)>& ask,
                     const std::function<void(const QImage&)>& shown) {
    const auto asked = std::make_shared<quint64>(0);
    shown(ask([control, asked, shown](const QImage& later) {
        if (control->pictureAsk() == *asked) shown(later);
    }));
    *asked = control->pictureAsk();
}

// Shows the picture in the control now, or as soon as it comes; an empty name clears
// it. A picture the control is given after this, by any means, wins over one still to
// come.
void show(VbImage* control, const QString& relative, const QSize& size = {},
          const QColor& background = Qt::transparent);
void show(VbPicture* control, const QString& relative, const QSize& size = {},
          const QColor& background = Qt::transparent);
void show(VbButton* control, const QString& relative, const QSize& size = {},
          const QColor& background = Qt::transparent);
// The same for an image box that stretches its picture: asked for its box.
void showBoxed(VbImage* control, const QString& relative, const QColor& background = Qt::transparent);

// The pixmap a picture that came from the decoder is shown as: its own pixels, neither
// converted nor looked through for see-through ones (it comes in the format it is shown
// in, opaque unless it has such pixels), so that showing a large picture costs the
// window thread nothing its size decides: the pixmap holds the picture's own memory, no
// copy of it, on the offscreen and xcb platforms alike (bench_pictures, Pictures_Shown).
QPixmap shown(const QImage& picture);

// Forgets every kept picture.
void clearCache();
// How often a file was read and decoded since the start (or the last clearCache):
// tests and benchmarks see with it that a second load came from the cache.
int decodeCount();

} // namespace Pictures

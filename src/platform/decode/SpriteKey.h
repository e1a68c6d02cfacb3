#pragma once

#include "platform/DecodeProtocol.h"
#include "platform/decode/PictureDecoding.h"

#include <QByteArrayView>
#include <QImage>
#include <QRgb>
#include <QSize>

// The sprite fields' colour key, applied by the decoder as the last step of a sprite's ask
// (DecodeProtocol::Finish::SpriteKey): the picture comes at the sprite's size, keyed, and
// the window thread draws it as it comes, whatever the size of the file it was made from.
namespace SpriteKey {

// The one colour key of every sprite field: the content draws its sprites on black, and
// a pixel is see-through when none of its three channels is above 1.
bool isKeyColour(QRgb pixel);

// A sprite picture as a field draws it: scaled to `size` with nearest-neighbour sampling
// (no blended edge pixels), then keyed, so that near-black becomes fully transparent and
// every other pixel stays opaque (premultiplied ARGB32). A null picture or an empty size
// gives a null image.
QImage keyed(const QImage& picture, const QSize& size);

// The picture in `file` as `ask` asks it, finished as `finish` says. Without a finish it is
// PictureDecoding::decode's. A sprite (a box asked) is decoded as it would be at its own
// size (a large photo at the fraction the screens show), on the ground asked, then keyed at
// the box's size: exactly what the fields made of that picture themselves. A finish this
// decoder does not know, or a sprite without a box, gives none (unreadable).
PictureDecoding::Decoded decode(QByteArrayView file, const PictureDecoding::Ask& ask,
                                DecodeProtocol::Finish finish, const PictureDecoding::Canvas& canvas);

} // namespace SpriteKey

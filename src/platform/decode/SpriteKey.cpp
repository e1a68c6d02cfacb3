#include "platform/decode/SpriteKey.h"

namespace SpriteKey {

bool isKeyColour(QRgb pixel) {
    return qRed(pixel) <= 1 && qGreen(pixel) <= 1 && qBlue(pixel) <= 1;
}

QImage keyed(const QImage& picture, const QSize& size) {
    if (picture.isNull() || size.isEmpty()) return {};
    // Key after scaling: nearest-neighbour sampling only copies pixels, so every
    // near-black pixel of the result is one of the picture's own and none is left as
    // a dark fringe. A partly see-through pixel counts as its colour made opaque, a wholly
    // see-through one as black: the key.
    QImage img = picture.convertToFormat(QImage::Format_RGB32)
                     .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = isKeyColour(line[x]) ? 0u : (line[x] | 0xFF000000u);
    }
    return img;
}

PictureDecoding::Decoded decode(QByteArrayView file, const PictureDecoding::Ask& ask,
                                DecodeProtocol::Finish finish, const PictureDecoding::Canvas& canvas) {
    switch (finish) {
    case DecodeProtocol::Finish::None:
        return PictureDecoding::decode(file, ask, canvas);
    case DecodeProtocol::Finish::SpriteKey: {
        if (!ask.box || ask.size.isEmpty()) return {};
        // The picture at its own size lies in the decoder's memory, not in the room: the
        // program takes only the sprite, at the box's size.
        const PictureDecoding::Ask own{QSize(), ask.background, false};
        PictureDecoding::Decoded decoded = PictureDecoding::decode(file, own, {});
        decoded.image = keyed(decoded.image, ask.size);
        return decoded;
    }
    }
    return {};
}

} // namespace SpriteKey

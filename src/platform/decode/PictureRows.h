#pragma once

#include "platform/decode/PictureDecoding.h"

#include <QImage>
#include <QSize>

#include <functional>

// A picture read a strip of rows at a time, top to bottom, so that what it holds in
// memory is what it is shown at, never the whole picture: the decoder's row readers (PNG,
// uncompressed BMP), and a picture already decoded whole.
class PictureRows {
public:
    virtual ~PictureRows() = default;
    virtual QSize size() const = 0;
    // Hands the picture's rows over in strips, top to bottom, each in the format the whole
    // picture travels in (PictureDecoding::inTransportFormat): the same pixels as the
    // whole picture converted. False when not all of them could be read (`take` may have
    // had some): nothing of the picture is then shown. `take` gives false to stop.
    using Take = std::function<bool(const QImage& strip)>;
    virtual bool read(const Take& take) = 0;

    // The rows of a strip of `width` pixels that take about as much memory as a strip
    // should hold.
    static int stripRows(int width);
};

// The rows of a picture decoded whole, in whatever format its decoder gave.
class WholeRows : public PictureRows {
public:
    explicit WholeRows(const QImage& img) : m_img(img) {}
    QSize size() const override { return m_img.size(); }
    bool read(const Take& take) override;

private:
    QImage m_img;
};

namespace ShownRows {

// The whole picture, in the format it travels in, painted where `canvas` gives room for
// it (else in memory of its own).
QImage whole(PictureRows& rows, const PictureDecoding::Canvas& canvas);
// The picture shrunk smoothly to `size`, no wider and no higher than the picture
// (SmoothShrink), painted where `canvas` gives room for it (else in memory of its own).
QImage shrunk(PictureRows& rows, const QSize& size, const PictureDecoding::Canvas& canvas);

} // namespace ShownRows

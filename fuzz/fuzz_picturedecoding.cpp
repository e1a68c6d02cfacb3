// The decoder process's picture decoding, run in the target's own process so that the
// fuzzer sees what it reaches: any file at its own size and stretched over a box, each
// painted into canvases as the decoder process gives them. What comes out travels as it
// is, within 48 MB, and a boxed picture comes at exactly the box's size.

#include "FuzzSupport.h"
#include "platform/DecodeProtocol.h"
#include "platform/decode/PictureDecoding.h"

namespace {

bool within(const QSize& size, QImage::Format format) {
    return quint64(size.width()) * quint64(size.height()) *
               quint64(QImage::toPixelFormat(format).bitsPerPixel()) <=
           DecodeProtocol::kMostPictureBytes * 8;
}

// The picture as the decoder process hands it over: none, or whole in a format that
// travels and within the result's memory.
bool travels(const QImage& img) {
    return img.isNull() || (Fuzz::wholePicture(img) && PictureDecoding::isTransportFormat(img.format()) &&
                            within(img.size(), img.format()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::guiApplication();
    const QByteArray input = Fuzz::bytes(data, size);
    // A canvas is never asked for more than the result's memory holds.
    const PictureDecoding::Canvas canvas = [](const QSize& asked, QImage::Format format) {
        FUZZ_CHECK(!asked.isEmpty() && within(asked, format));
        return QImage(asked, format);
    };

    const QImage own = PictureDecoding::inTransportFormat(PictureDecoding::decode(input, {}, canvas));
    FUZZ_CHECK(travels(own));

    // As a board shows a picture: stretched over its box, on white.
    const QSize box(61, 47);
    const QImage boxed = PictureDecoding::inTransportFormat(
        PictureDecoding::decode(input, PictureDecoding::Ask{box, Qt::white, true}, canvas));
    FUZZ_CHECK(travels(boxed) && (boxed.isNull() || boxed.size() == box));
    return 0;
}

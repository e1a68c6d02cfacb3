// The decoder process's picture decoding, run in the target's own process so that the
// fuzzer sees what it reaches: any file at its own size and stretched over a box, each
// painted into canvases as the decoder process gives them. What comes out travels as it
// is, within 48 MB, and a boxed picture comes at exactly the box's size; the canvas is
// asked at most once, for what comes out. No picture comes with why: another kind only
// with the kind, too large only with a size beyond 48 MB at four bytes a pixel.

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

// Why there is no picture, as the decoder answers it.
bool told(const PictureDecoding::Refusal& why) {
    using DecodeProtocol::Status;
    switch (why.status) {
    case Status::Unreadable:
        return true;
    case Status::OtherKind:
        return why.kind != DecodeProtocol::FileKind::Unknown;
    case Status::TooLarge:
        return !within(why.found, QImage::Format_RGB32);
    default:
        return false;
    }
}

// One decoding as the decoder process does it: the canvas, asked at most once, only for
// the picture handed over, in a format that travels.
QImage decoded(const QByteArray& input, const PictureDecoding::Ask& ask) {
    int asked = 0;
    QImage given;
    const PictureDecoding::Canvas canvas = [&asked, &given](const QSize& size, QImage::Format format) {
        FUZZ_CHECK(++asked == 1 && !size.isEmpty() && within(size, format) &&
                   PictureDecoding::isTransportFormat(format));
        given = QImage(size, format);
        return given;
    };
    const PictureDecoding::Decoded decoded = PictureDecoding::decode(input, ask, canvas);
    const QImage& img = decoded.image;
    FUZZ_CHECK(travels(img));
    FUZZ_CHECK(!img.isNull() || told(decoded.why));
    FUZZ_CHECK(img.isNull() || given.isNull() ||
               (img.size() == given.size() && img.format() == given.format()));
    return img;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::guiApplication();
    const QByteArray input = Fuzz::bytes(data, size);
    decoded(input, {});
    // As a board shows a picture: stretched over its box, on white.
    const QSize box(61, 47);
    const QImage boxed = decoded(input, PictureDecoding::Ask{box, Qt::white, true});
    FUZZ_CHECK(boxed.isNull() || boxed.size() == box);
    return 0;
}

#include "platform/decode/FrameDecoding.h"

#include "platform/DecodeProtocol.h"
#include "platform/decode/PictureDecoding.h"

FrameDecoding::Open::Open(MappedFile f)
    : file(std::move(f)),
      bytes(QByteArray::fromRawData(file.bytes().data(), PictureDecoding::gifLength(file.bytes()))),
      buffer(&bytes) {
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat("gif");
    reader.setDecideFormatFromContent(false);
}

FrameDecoding::Frame FrameDecoding::frame(MappedFile file, int index) {
    Frame f;
    if (!file.isValid() || index < 0) return f;
    if (!file.bytes().startsWith("GIF8")) {
        f.why = PictureDecoding::kindRefusal(file.bytes());
        return f;
    }
    // The same animation, not changed since, and not past the frame: go on from there.
    if (!m_open || !(m_open->file.identity() == file.identity()) || m_open->next > index)
        m_open = std::make_unique<Open>(std::move(file));
    Open& open = *m_open;
    // Its decoder paints every frame on the screen at four bytes a pixel, made with the
    // first: no larger than any picture may be.
    if (open.next == 0) {
        const QSize screen = PictureDecoding::gifScreen(open.file.bytes());
        if (!screen.isEmpty() &&
            quint64(screen.width()) * quint64(screen.height()) * 4 > DecodeProtocol::kMostPictureBytes) {
            m_open.reset();
            f.why = {DecodeProtocol::Status::TooLarge, DecodeProtocol::FileKind::Unknown, screen};
            return f;
        }
    }
    if (open.reader.size().isEmpty() && open.next == 0 && !open.reader.canRead()) {
        m_open.reset();
        return f;
    }
    QImage img;
    while (open.next <= index) {
        if (!open.reader.canRead()) {
            m_open.reset();
            return f;
        }
        img = open.reader.read();
        if (img.isNull()) {
            m_open.reset();
            return f;
        }
        ++open.next;
    }
    // A frame painted beyond the screen makes a picture larger than the screen: no more
    // than any picture may take.
    if (quint64(img.sizeInBytes()) > DecodeProtocol::kMostPictureBytes) {
        m_open.reset();
        f.why = {DecodeProtocol::Status::TooLarge, DecodeProtocol::FileKind::Unknown, img.size()};
        return f;
    }
    f.image = img;
    f.delayMs = open.reader.nextImageDelay();
    f.last = !open.reader.canRead();
    // Counting the loops reads the whole file: only once a pass, at its end.
    if (f.last) f.loopCount = open.reader.loopCount();
    return f;
}

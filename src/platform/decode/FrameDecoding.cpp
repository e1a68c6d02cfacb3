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

std::optional<FrameDecoding::Frame> FrameDecoding::frame(MappedFile file, int index) {
    if (!file.isValid() || index < 0) return std::nullopt;
    // The same animation, not changed since, and not past the frame: go on from there.
    if (!m_open || !(m_open->file.identity() == file.identity()) || m_open->next > index)
        m_open = std::make_unique<Open>(std::move(file));
    Open& open = *m_open;
    const QSize screen = open.reader.size();
    if (screen.isEmpty() && open.next == 0 && !open.reader.canRead()) {
        m_open.reset();
        return std::nullopt;
    }
    Frame f;
    while (open.next <= index) {
        if (!open.reader.canRead()) {
            m_open.reset();
            return std::nullopt;
        }
        f.image = open.reader.read();
        if (f.image.isNull()) {
            m_open.reset();
            return std::nullopt;
        }
        ++open.next;
    }
    // A frame painted beyond the screen makes a picture larger than the screen: no more
    // than any picture may take.
    if (quint64(f.image.sizeInBytes()) > DecodeProtocol::kMostPictureBytes) {
        m_open.reset();
        return std::nullopt;
    }
    f.delayMs = open.reader.nextImageDelay();
    f.last = !open.reader.canRead();
    // Counting the loops reads the whole file: only once a pass, at its end.
    if (f.last) f.loopCount = open.reader.loopCount();
    return f;
}

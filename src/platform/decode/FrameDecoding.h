#pragma once

#include "platform/decode/MappedFile.h"
#include "platform/decode/PictureDecoding.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <memory>

// The frames of an animated GIF, one at a time, each composed on the animation's whole
// screen as the frames before it left it. The animation last asked for stays open, so
// that its frames one after another cost one decoding each; a frame further on is reached
// by decoding those before it, a frame earlier by starting again.
class FrameDecoding {
public:
    struct Frame {
        // Null when there is none: `why` says why.
        QImage image;
        PictureDecoding::Refusal why;
        int delayMs = 0;
        // As Qt's readers count them: -1 for ever, 0 none more, else how many more.
        int loopCount = 0;
        bool last = false;
    };
    // Frame `index` of the animation in `file`; none when the file is no GIF, its screen
    // is larger than any picture may be (told before a frame is decoded), it has no such
    // frame, or the frames before it cannot be decoded.
    Frame frame(MappedFile file, int index);

private:
    struct Open {
        MappedFile file;
        QByteArray bytes;
        QBuffer buffer;
        QImageReader reader;
        int next = 0;
        explicit Open(MappedFile f);
    };
    std::unique_ptr<Open> m_open;
};

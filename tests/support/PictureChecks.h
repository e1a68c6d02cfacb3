#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <sys/types.h>

// What the picture tests hold the program's pictures against: what Qt's own readers give
// for the same bytes here in the test, and the decoder process as it shows from outside
// (the one child of the test's process that bears its name).
namespace PictureChecks {

// The picture Qt's reader gives for `bytes`, at their own size or at `size`: what a
// viewer built on Qt shows of the file.
QImage qtAlone(const QByteArray& bytes, const QSize& size = {});
// The frames Qt's reader gives for an animation, one after another (a null picture after
// the last): held one at a time, as an animation of large frames takes much memory.
class QtAloneFrames {
public:
    explicit QtAloneFrames(const QByteArray& bytes);
    ~QtAloneFrames();
    QImage next();

private:
    struct Reader;
    std::unique_ptr<Reader> m_reader;
};
// Where two pictures first differ, formats aside (a see-through pixel is see-through
// whatever colour it keeps); empty when they show the same.
QString firstDifference(const QImage& got, const QImage& expected);
// The decoder process that runs now; 0 while none does.
pid_t decoderPid();

} // namespace PictureChecks

#pragma once

#include "platform/real/DecoderProcess.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>
#include <sys/types.h>

// What the picture tests hold the program's pictures against: what Qt's own readers give
// for the same bytes here in the test, and the decoder process as it shows from outside
// (the one child of the test's process that bears its name); and how a test waits for the
// pictures that come later, as a screen shows them once they came.
namespace PictureChecks {

// The longest a test waits for a picture that comes later: far beyond what any picture of
// the tests takes (a file that crosses the decoder's bounds, and a decoder's restart,
// included), on a slow machine under full load and with the sanitizers.
constexpr int kComingMs = 240'000;

// Waits until every picture asked of the decoders so far has come to whoever asked for it
// (a control shows it, an arrival ran), or until `deadlineMs` passed: whether they came.
// Seen from outside: every picture decoder that runs has started and waits for its next
// request with nothing sent to it, and the window thread has seen to what came.
bool picturesCame(int deadlineMs = kComingMs);

// The picture the loader gives (as Pictures::image does) once it came: at once or later.
QImage loaded(const QString& relative, const QSize& size = {}, const QColor& background = Qt::transparent);
// Frame `index` of an animation as the decoder gives it to a player, once it came (its
// image null when there is none, or it did not come within the deadline).
DecoderProcess::Frame decodedFrame(const QString& path, int index);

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
// The picture decoder processes that run now (none while none does), by number.
QList<pid_t> decoderPids();
// Whether no decoder failed on the file (crashed, broke its rules, crossed a bound), as the
// program's log tells it. (A decoder may end without a fault: one beyond those the program
// keeps, or one lowered for a slow file, once it had nothing to do for a while.)
bool noDecoderFailedOn(const QString& path);

// The picture a control (VbImage, VbPicture) shows once it shows one, the window
// thread's events going on while the test waits: a picture may come later than the
// screen asked for it. Null when none came by the deadline.
template <typename Control> QImage shownPicture(const Control* control, int deadlineMs = kComingMs) {
    if (!QTest::qWaitFor([control] { return !control->picture().isNull(); }, deadlineMs)) return {};
    return control->picture().toImage();
}

// The colour of the control's picture at `at`; 0 while it shows none. For waiting on a
// picture that replaces another.
template <typename Control> QRgb shownColour(const Control* control, QPoint at) {
    const QImage img = control->picture().toImage();
    return img.valid(at) ? img.pixel(at) : 0;
}

// The test's own ask of the picture loader (Pictures::imageAt, or Pictures::boxedAt with
// `box`) for a picture a screen asked for the same way. One still to come comes to both
// together: once the test has it, the screen has had it too. Asked while the decoder is
// held (HeldDecoder), a picture that is not yet kept is sure to be still to come.
class LoaderAsk {
public:
    LoaderAsk(const QString& path, const QSize& size, const QColor& background, bool box);
    // Waits for it, the window thread's events going on; whether it came by the deadline.
    bool came(int deadlineMs = kComingMs);

private:
    QObject m_context;
    std::shared_ptr<std::optional<QImage>> m_got = std::make_shared<std::optional<QImage>>();
};

// While it lives, the picture decoders are held still (started when none run, and held as
// a debugger holds a process once they have started and answered all that was asked
// before): whatever is asked of them meanwhile is not taken,
// not ready within the window thread's short wait, and comes later, once the decoders go
// on. Hold them for a screen's step or two, not for seconds: a decoder that takes no
// request for the program's stall bound is ended.
//
//     PictureChecks::HeldDecoder held;
//     QVERIFY(held);
//     screen.step();            // its picture is still to come
//     held.release();
//     QTRY_VERIFY_WITH_TIMEOUT(control->hasPicture(), PictureChecks::kComingMs);
class HeldDecoder {
public:
    HeldDecoder();
    ~HeldDecoder();
    HeldDecoder(const HeldDecoder&) = delete;
    HeldDecoder& operator=(const HeldDecoder&) = delete;
    // Whether it holds the decoders (none could be had, or one would not stop).
    explicit operator bool() const { return !m_pids.isEmpty(); }
    // Lets the decoders go on: what was asked meanwhile comes.
    void release();

private:
    QList<pid_t> m_pids;
};

// The test's own asks for the pictures at `paths` as a screen asked for them while `held`
// holds the decoder (boxed at `size` on `background`), then the decoder let go: whether
// they all came (and so came to the screen).
bool heldAsksCame(HeldDecoder& held, const QStringList& paths, const QSize& size, const QColor& background);

// For its life, the program's picture decoders cross their processor bound five times as
// far as an ordinary picture goes (a second, three under the sanitizers), not at twenty:
// a test of a file beyond every bound waits seconds for it, not minutes.
class SmallBounds {
public:
    SmallBounds();
    ~SmallBounds();
    SmallBounds(const SmallBounds&) = delete;
    SmallBounds& operator=(const SmallBounds&) = delete;
};

} // namespace PictureChecks

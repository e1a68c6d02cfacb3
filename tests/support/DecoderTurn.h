#pragma once

#include "platform/Platform.h"
#include "platform/real/DecoderProcess.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <memory>

// How the tests and the fuzz targets see that every picture asked of the decoder so far
// has come to whoever asked for it (a control shows it, an arrival ran). The decoder
// takes the pictures in turn and tries a file that crossed a bound once more behind those
// waiting then: once two pictures asked one after the other since have come, and the
// window thread has seen to what was queued meanwhile, so have they.
//
// Header only, and on the platform alone: a fuzz target links no test library. `wait`
// runs the window thread's events until its condition holds or the ms given passed, and
// tells whether it held (QTest::qWaitFor in a test).
namespace DecoderTurn {

// `ours`: a picture file of the caller's own that the decoder takes in a moment.
template <typename Wait> bool allCame(const QString& ours, Wait wait, int deadlineMs) {
    const QDeadlineTimer deadline(deadlineMs);
    QObject context;
    // One picture of our own, then another once it came: a file tried again after it
    // crossed a bound was put behind those waiting before the first was taken.
    for (int k = 0; k < 2; ++k) {
        const auto came = std::make_shared<bool>(false);
        if (Platform::decoder().picture(DecoderProcess::PictureAsk{ours, QSize(), Qt::transparent, false},
                                        &context, [came](const DecoderProcess::Picture&) { *came = true; }))
            *came = true;
        if (!wait([&came] { return *came; }, int(deadline.remainingTime()))) return false;
    }
    // What came before was handed on from the window thread's events, queued before this.
    const auto seen = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        &context, [seen] { *seen = true; }, Qt::QueuedConnection);
    return wait([&seen] { return *seen; }, int(deadline.remainingTime()));
}

} // namespace DecoderTurn

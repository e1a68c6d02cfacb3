#pragma once

#include "platform/DecodedAnswer.h"
#include "platform/real/DecoderChannel.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// The program's decoders: every picture and wave of the content is decoded in a process
// of its own (ovanta-decode), never in the program, so that no file can crash the
// program, hold its screens or fill its memory. The program opens each file itself
// (regular files only), passes it over, and takes the finished pixels or samples back,
// checked before use (DecodedAnswer). Pictures and waves have a decoder each
// (DecoderChannel, which also holds the bounds): a long wave never holds a picture.
//
// The window thread never waits long for a picture: it waits what a small picture needs,
// at most kAskWaitMs for one and kTurnWaitMs for all it asks before it goes back to its
// events; a picture that is not ready by then comes later, to the `done` of the one that
// asked. Waves always come later, unless the sound waits for one (waitForWave).
class DecoderProcess {
public:
    // `executable`: the decoder to start; by default OVANTA_DECODER, else ovanta-decode
    // beside the running program.
    explicit DecoderProcess(QString executable = defaultExecutable());
    ~DecoderProcess();
    DecoderProcess(const DecoderProcess&) = delete;
    DecoderProcess& operator=(const DecoderProcess&) = delete;

    static QString defaultExecutable();

    // The longest the window thread waits for one picture, and for all it asks in one
    // turn of its events.
    static constexpr int kAskWaitMs = 40;
    static constexpr int kTurnWaitMs = 100;

    // Starts both decoders now, without waiting for them.
    void start();

    // The decoders' bounds (DecoderChannel): backstops that no valid file comes near.
    static const DecoderChannel::Bounds& pictureBounds();
    static const DecoderChannel::Bounds& soundBounds();
    // Holds its decoders to other bounds from now on (those above until then): the tests
    // of what crosses them use small ones, which a file crosses in a second, not in twenty.
    void setBounds(const DecoderChannel::Bounds& pictures, const DecoderChannel::Bounds& sounds);

    using Want = DecoderChannel::Want;
    struct PictureAsk {
        QString path;
        // A metafile's size (its own when empty); with `box`, the box the picture is shown
        // stretched over: it comes at that size, decoded no larger than needed.
        QSize size;
        QColor background = Qt::transparent;
        bool box = false;
        // Whether it is still wanted, and by what is shown, as its turn comes (when it
        // cannot be decoded at once): wanted now when not given.
        DecoderChannel::Wanted wanted = {};
        // With `box`: what the decoder does to it at the box's size before it comes
        // (a sprite's colour key), so that it is shown as it comes.
        DecodeProtocol::Finish finish = DecodeProtocol::Finish::None;
    };
    struct Picture {
        QImage image; // null: none
        // What the file gives as long as it stays as it is; false when nothing came
        // because no decoder could be had: asked again later, it may come.
        bool lasting = true;
    };
    using PictureDone = std::function<void(const Picture&)>;
    // The picture now, when it is decoded within the window thread's short wait;
    // otherwise nothing, and `done` runs later on the window thread with it, unless
    // `context` is gone or the ask was cancelled first. `request`, when given, is set to
    // the ask's number (0 when done now).
    std::optional<Picture> picture(const PictureAsk& ask, QObject* context, PictureDone done,
                                   quint64* request = nullptr);

    struct Frame {
        QImage image; // null: the animation has no such frame (or none came, see lasting)
        int delayMs = 0;
        int loopCount = 0; // -1: for ever; 0: none more; else how many more
        bool last = false;
        bool lasting = true;
    };
    using FrameDone = std::function<void(const Frame&)>;
    // Frame `index` of an animation (a GIF), on the animation's whole screen: as a picture
    // is. With `wait` false the window thread does not wait at all (a frame decoded ahead
    // of its turn).
    std::optional<Frame> frame(const QString& path, int index, QObject* context, FrameDone done,
                               bool wait = true, quint64* request = nullptr);

    using Samples = DecodedAnswer::Samples;
    struct WaveFormat {
        int frequency = 44100;
        int channels = 2;
        quint16 sampleFormat = 0; // SDL's number
        int bytesPerSample = 2;
    };
    using WaveDone = std::function<void(std::shared_ptr<const Samples>)>;
    // A wave converted to `format`: `done` runs later on the window thread with the
    // samples (or null), unless `context` is gone or it was cancelled. 0 when the file
    // gives nothing at once; `done` then never runs.
    quint64 wave(const QString& path, const WaveFormat& format, QObject* context, WaveDone done);
    // Waits for the wave on the window thread, `ms` at most: when it comes, its samples
    // (null when none), and its `done` will not run; nothing when it is still to come.
    std::optional<std::shared_ptr<const Samples>> waitForWave(quint64 request, int ms);

    // The ask is not wanted any more (any kind): its `done` never runs.
    void cancel(quint64 request);

private:
    // Waits for a picture or frame what the turn still allows.
    std::optional<DecoderChannel::Result> waitBriefly(quint64 id);
    // How long the window thread may still wait in this turn of its events.
    qint64 turnLeftMs();

    DecoderChannel m_pictures;
    DecoderChannel m_sounds;
    QObject* m_turns = nullptr;
    bool m_turnOpen = false;
    qint64 m_turnSpentMs = 0;
    bool m_turnLate = false;
};

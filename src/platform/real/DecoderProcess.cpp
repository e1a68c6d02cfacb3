#include "platform/real/DecoderProcess.h"

#include "platform/RegularFile.h"
#include "platform/WaveHeader.h"
#include "platform/real/SteadyClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QTimer>

#include <algorithm>

using DecodeProtocol::Kind;
using DecodeProtocol::Message;

namespace {

#ifdef OVANTA_SLOW_DECODER
// A decoder built with the sanitizers runs its own code several times slower.
constexpr qint64 kSlowness = 3;
#else
constexpr qint64 kSlowness = 1;
#endif

// The bounds are backstops against runaway work, far beyond what any valid file takes:
// the costliest pictures the program takes (a scan of 32 megapixels, a PNG of 16 bits a
// channel of 12 megapixels that its compression could not shrink, the largest photo at an
// eighth) cost the decoder one to two seconds of its processor time, the costliest waves
// (six minutes resampled from 8 kHz) a few seconds, on an ordinary PC, and under a full
// load a little more. A costly file holds only the decoder at work on it: the others take
// the queue meanwhile. A decoder that does no work at all for the stall bound waits on
// something that is not the file's. A picture nobody waits for any more is let finish a
// while (it is seldom long, and a new decoder costs its start); a long wave nobody waits
// for is not (it may take seconds more). Between requests a decoder waits for the next
// one, held: a quarter of a second of work then is none of ours. A picture that takes
// more than a fifth of a second of processor time is no ordinary one (a board's word
// picture takes some milliseconds, the largest photo at an eighth a tenth of a second):
// it gives way to the ordinary ones (and to the sounds), which never wait for a processor
// behind it.
// A long wave is no less ordinary for a sound: it has a decoder of its own beside it.
// A decoder's start (its readers and fonts loaded) takes a tenth of a second of a
// processor; with every processor of a PC busy several times over and other programs
// starting beside it, seconds: its bound is far beyond that.
const DecoderChannel::Bounds kPictureBounds{
    20'000 * kSlowness, 5000, 120'000 * kSlowness, 500, 30'000 * kSlowness, 250 * kSlowness, 200 * kSlowness};
const DecoderChannel::Bounds kSoundBounds{
    40'000 * kSlowness, 5000, 240'000 * kSlowness, 20, 30'000 * kSlowness, 250 * kSlowness, 0};

// What a decoder is given in rooms in its life (four of the largest pictures, four of the
// longest sounds) before it is replaced: what a decoder could keep of them is no more.
constexpr std::uint64_t kRoomBytes = 256ull * 1024 * 1024;

// Two picture decoders (a board's pictures are decoded side by side, and a costly one
// holds only its own): the second starts once the first screens are shown, a start being
// a tenth of a second of a processor; up to four while requests wait behind decoders at
// work longer than a large photo takes. A picture waits while no decoder can be had, and
// comes when one is there. One decoder of sounds, and a second beside a long wave; a
// sound that no decoder can have stays silent now. Those beyond the first ones end after
// half a minute without work.
const DecoderChannel::Pool kPicturePool{2, 4, 100, 30'000, 500, true, kRoomBytes};
const DecoderChannel::Pool kSoundPool{1, 2, 100, 30'000, 0, false, kRoomBytes};

// The asks of both decoders are numbered apart: the lowest bit tells whose.
quint64 pictureAsk(quint64 id) {
    return id ? id << 1 : 0;
}
quint64 soundAsk(quint64 id) {
    return id ? id << 1 | 1 : 0;
}

} // namespace

DecoderProcess::DecoderProcess(QString executable)
    : m_pictures(executable, "pictures", kPictureBounds, kPicturePool),
      m_sounds(executable, "sounds", kSoundBounds, kSoundPool) {
    // A sound asked is ordinary work too: slow pictures give way to it.
    m_pictures.setBeside([this] { return m_sounds.ordinaryAtWork(); });
}

DecoderProcess::~DecoderProcess() {
    delete m_turns;
}

QString DecoderProcess::defaultExecutable() {
    const QString named = qEnvironmentVariable("OVANTA_DECODER");
    if (!named.isEmpty()) return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ovanta-decode"));
}

const DecoderChannel::Bounds& DecoderProcess::pictureBounds() {
    return kPictureBounds;
}

const DecoderChannel::Bounds& DecoderProcess::soundBounds() {
    return kSoundBounds;
}

void DecoderProcess::setBounds(const DecoderChannel::Bounds& pictures, const DecoderChannel::Bounds& sounds) {
    m_pictures.setBounds(pictures);
    m_sounds.setBounds(sounds);
}

void DecoderProcess::start() {
    m_pictures.start();
    m_sounds.start();
}

qint64 DecoderProcess::turnLeftMs() {
    if (!m_turnOpen) {
        // A turn lasts until the window thread next sees to its events.
        m_turnOpen = true;
        m_turnSpentMs = 0;
        m_turnLate = false;
        if (!m_turns) m_turns = new QObject();
        QTimer::singleShot(0, m_turns, [this] { m_turnOpen = false; });
    }
    // Once one picture is late, those asked after it wait behind it: none is waited for.
    if (m_turnLate) return 0;
    return std::max<qint64>(0, kTurnWaitMs - m_turnSpentMs);
}

std::optional<DecoderChannel::Result> DecoderProcess::waitBriefly(quint64 id) {
    const qint64 start = steadyNowMs();
    const qint64 allowed = std::min<qint64>(kAskWaitMs, turnLeftMs());
    std::optional<DecoderChannel::Result> got = m_pictures.wait(id, start + allowed);
    m_turnSpentMs += steadyNowMs() - start;
    if (!got) m_turnLate = true;
    return got;
}

std::optional<DecoderProcess::Picture> DecoderProcess::picture(const PictureAsk& ask, QObject* context,
                                                               PictureDone done, quint64* request) {
    if (request) *request = 0;
    Message m;
    m.kind = Kind::Picture;
    m.width = ask.size.isValid() ? ask.size.width() : 0;
    m.height = ask.size.isValid() ? ask.size.height() : 0;
    m.background = ask.background.rgba();
    m.box = ask.box && !ask.size.isEmpty() ? 1 : 0;
    m.finish = m.box ? quint32(ask.finish) : 0;
    const quint64 id = m_pictures.ask(
        m, ask.path, context,
        [done = std::move(done)](const DecoderChannel::Result& r) {
            if (done) done(Picture{r.image, r.lasting});
        },
        0, ask.wanted);
    // Refused at once: for the file's sake (lasting), or for want of a decoder.
    if (id == 0) return Picture{QImage(), m_pictures.available()};
    if (std::optional<DecoderChannel::Result> got = waitBriefly(id)) return Picture{got->image, got->lasting};
    if (request) *request = pictureAsk(id);
    return std::nullopt;
}

std::optional<DecoderProcess::Frame> DecoderProcess::frame(const QString& path, int index, QObject* context,
                                                           FrameDone done, bool wait, quint64* request) {
    if (request) *request = 0;
    Message m;
    m.kind = Kind::Frame;
    m.frame = index;
    const auto frameOf = [](const DecoderChannel::Result& r) {
        return Frame{r.image, r.delayMs, r.loopCount, r.last, r.lasting};
    };
    const quint64 id =
        m_pictures.ask(m, path, context, [done = std::move(done), frameOf](const DecoderChannel::Result& r) {
            if (done) done(frameOf(r));
        });
    if (id == 0) {
        Frame none;
        none.lasting = m_pictures.available();
        return none;
    }
    if (wait)
        if (std::optional<DecoderChannel::Result> got = waitBriefly(id)) return frameOf(*got);
    if (request) *request = pictureAsk(id);
    return std::nullopt;
}

quint64 DecoderProcess::wave(const QString& path, const WaveFormat& format, QObject* context, WaveDone done) {
    Message m;
    m.kind = Kind::Wave;
    m.frequency = format.frequency;
    m.channels = format.channels;
    m.sampleFormat = format.sampleFormat;
    const std::size_t frameBytes = std::size_t(format.channels) * std::size_t(format.bytesPerSample);
    // The most its samples can come to, from what its file says of them: the decoder may
    // ask no more room and answer no more samples. (Unknown, the most any wave may take.)
    std::uint64_t most = 0;
    if (const std::optional<QByteArray> head = RegularFile::read(path, WaveHeader::kHeadBytes)) {
        // A file read whole is as large as what was read.
        const std::optional<RegularFile::Version> now =
            head->size() < WaveHeader::kHeadBytes ? std::nullopt : RegularFile::version(path);
        if (head->size() < WaveHeader::kHeadBytes || now) {
            const auto size = std::uint64_t(now ? std::max<qint64>(now->size, head->size()) : head->size());
            most =
                WaveHeader::mostBytes(WaveHeader::read(*head, size), size, format.frequency, int(frameBytes));
        }
    }
    return soundAsk(m_sounds.ask(
        m, path, context,
        [done = std::move(done)](const DecoderChannel::Result& r) {
            if (done) done(r.samples);
        },
        frameBytes, {}, most));
}

std::optional<std::shared_ptr<const DecoderProcess::Samples>> DecoderProcess::waitForWave(quint64 request,
                                                                                          int ms) {
    if (request == 0 || (request & 1) == 0) return std::nullopt;
    std::optional<DecoderChannel::Result> got = m_sounds.wait(request >> 1, steadyNowMs() + ms);
    if (!got) return std::nullopt;
    return got->samples;
}

void DecoderProcess::cancel(quint64 request) {
    if (request == 0) return;
    (request & 1 ? m_sounds : m_pictures).cancel(request >> 1);
}

#pragma once

#include "platform/DecodeProtocol.h"
#include "platform/DecodedAnswer.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <time.h>

class QObject;
class QSocketNotifier;
class QTimer;

// The program's decoder process, ovanta-decode: every picture and wave of the content is
// decoded there, never in the program, so that no file can crash the program, hold its
// screens or fill its memory. The program opens each file itself (regular files only),
// passes it over, and takes the finished pixels or samples back in sealed shared memory,
// checked before use (DecodedAnswer).
//
// The decoder is started once and kept for the run. Its memory is bounded by the system
// (it sets its own limit as it starts); its processor time on each file is read on its
// own clock and may be what the file's header promises, at most about a second; a wall
// clock ends a decoder that waits on something. A decoder that crosses a bound, ends or
// answers what does not fit is ended and started again for the next file: the file gives
// no picture or sound, and is remembered for the run (by path, size and time of change)
// so it costs that time once. A decoder that cannot start is not tried again at every
// file: the tries grow apart, and meanwhile every picture is empty and every sound silent.
//
// Everything happens on the window thread, which also started the process (the process
// ends with the thread that started it).
class DecoderProcess {
public:
    // `executable`: the decoder to start; by default OVANTA_DECODER, else ovanta-decode
    // beside the running program.
    explicit DecoderProcess(QString executable = defaultExecutable());
    ~DecoderProcess();
    DecoderProcess(const DecoderProcess&) = delete;
    DecoderProcess& operator=(const DecoderProcess&) = delete;

    static QString defaultExecutable();

    // Starts the decoder now, without waiting for it: it is ready by the time the first
    // window asks for a picture.
    void start();

    // The picture of a file (a metafile drawn at `size` on `background`); null when the
    // file gives none.
    QImage picture(const QString& path, const QSize& size, const QColor& background);

    struct Frame {
        QImage image;
        int delayMs = 0;
        int loopCount = 0; // -1: for ever; 0: none more; else how many more
        bool last = false;
    };
    // Frame `index` of an animation (a GIF), on the animation's whole screen.
    std::optional<Frame> frame(const QString& path, int index);

    using Samples = DecodedAnswer::Samples;
    struct WaveFormat {
        int frequency = 44100;
        int channels = 2;
        quint16 sampleFormat = 0; // SDL's number
        int bytesPerSample = 2;
    };
    // A wave converted to `format`, decoded now; null when the file gives none.
    std::shared_ptr<const Samples> wave(const QString& path, const WaveFormat& format);
    // The same beside the window thread's work: `done` runs later on the window thread
    // with the samples (or null). The number lets `cancel` drop it.
    using WaveDone = std::function<void(std::shared_ptr<const Samples>)>;
    quint64 waveLater(const QString& path, const WaveFormat& format, WaveDone done);
    void cancel(quint64 request);

private:
    // What the program knows of a file it passed over: the same file, not changed since.
    struct FileKey {
        QString path;
        qint64 size = 0;
        qint64 changedNs = 0;
        bool operator==(const FileKey&) const = default;
    };
    friend size_t qHash(const FileKey& k, size_t seed) {
        return qHashMulti(seed, k.path, k.size, k.changedNs);
    }

    enum class Outcome { Answered, Unreadable, Crossed, Unavailable, Unfinished };
    struct Pending {
        quint64 id = 0;
        DecodeProtocol::Kind kind = DecodeProtocol::Kind::Picture;
        FileKey key;
        quint32 allowanceMs = 0;
        qint64 cpuAtStartNs = 0;
        qint64 sentAtMs = 0;
        WaveDone done; // an answer taken later
        std::size_t frameBytes = 0;
        std::optional<DecodeProtocol::Message> answer;
        int memory = -1;
    };

    bool running() const { return m_pid > 0; }
    bool ensureReady();
    bool spawn();
    void end();
    void backOff();
    // Sends a request with its file; false when the file cannot be opened or remembered
    // as one that crossed a bound, or no decoder can be had.
    bool send(DecodeProtocol::Message request, const QString& path, Pending& pending);
    // Waits (on the window thread) until the pending request is answered or ended, or
    // until `untilMs` (steady clock) when one is given: Unfinished then.
    Outcome wait(Pending& pending, qint64 untilMs = -1);
    // Makes way for the next request: one answered later goes first; one nobody waits for
    // any more is given a moment, then ended with its decoder (its file not blamed).
    void makeWay();
    // Reads what the decoder sent, without waiting; false when the decoder broke a rule
    // (and was ended).
    bool readAvailable(Pending& pending, bool* ended);
    // Whether the request has crossed one of its bounds.
    bool overBounds(const Pending& pending) const;
    Outcome finish(Pending& pending, Outcome outcome);
    void finishLater(Outcome outcome);
    void onReadable();
    void onTick();
    // Takes an answer's result out of its memory (whose descriptor it closes); false when
    // the answer does not fit the memory.
    using Take = std::function<bool(const DecodeProtocol::Message& answer, int memory)>;
    // Asks the decoder about the file and hands what it answered to `take`.
    void exchange(DecodeProtocol::Message request, const QString& path, const Take& take);
    qint64 cpuNs() const;

    QString m_executable;
    pid_t m_pid = -1;
    int m_socket = -1;
    clockid_t m_cpuClock = 0;
    bool m_ready = false;
    qint64 m_startedAtMs = 0;
    qint64 m_retryAtMs = 0;
    int m_backOffMs = 0;
    quint64 m_ids = 0;
    QSet<FileKey> m_crossed;
    std::optional<Pending> m_later;        // the one request answered later, if any
    QHash<quint64, WaveDone> m_delivering; // answered later, their calls still to come
    QObject* m_context = nullptr;          // what the decoder's events are taken on
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_ticker = nullptr;
};

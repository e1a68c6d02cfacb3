#pragma once

#include "platform/Music.h"
#include "platform/Sound.h"
#include "platform/real/DecoderProcess.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;
class QObject;

// The one audio device, shared by the wave sounds and the music. It opens on first use;
// when it cannot be opened (no sound card, no server) everything stays silent.
//
// The library mixes on its own thread. What it tells from there (a sound or a piece has
// ended) only wakes the window thread: the listeners below run there, and every call
// into the library is made from there.
class SdlAudioDevice {
public:
    static SdlAudioDevice& instance();
    bool ready();
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    int bytesPerSample() const { return m_bytesPerSample; }
    // What the decoder is to convert waves to.
    DecoderProcess::WaveFormat waveFormat() const;

    // Any thread: the listeners run soon on the window thread.
    void post();
    void listen(const void* owner, std::function<void()> settle);
    void forget(const void* owner);

    // The device mixes only while something sounds: it wakes before a sound or a piece
    // starts and sleeps again once neither plays, so that a silent program costs no
    // mixing at all.
    void wake();
    void sleepIfSilent();

    // The lock the mixing thread holds while it mixes (it may be taken again inside).
    void lock();
    void unlock();

private:
    SdlAudioDevice() = default;
    void settle();
    bool m_tried = false;
    bool m_ready = false;
    int m_frequency = 44100;
    int m_channels = 2;
    int m_bytesPerSample = 2;
    quint16 m_format = 0;
    unsigned m_id = 0;
    bool m_asleep = false;
    QObject* m_events = nullptr;
    QList<std::pair<const void*, std::function<void()>>> m_listeners;
};

class SdlSound : public Sound {
public:
    SdlSound();
    ~SdlSound() override;
    bool play(const QString& path, int flags) override;
    bool isPlaying() const override;
    void stop() override;
    void setWaveLevel(quint16 left, quint16 right) override;

    // A "synchronous" sound is waited for no longer than this, decoding included: the
    // goodbye sound ends the program. The window's events go on meanwhile.
    static constexpr int kSyncMostMs = 4000;

private:
    // A wave decoded for the device: its samples where the decoder process left them, and
    // the library's chunk that plays them there.
    struct Decoded {
        QString path;
        qint64 size = 0;
        qint64 modified = 0;
        std::shared_ptr<const DecoderProcess::Samples> samples;
        Mix_Chunk* chunk = nullptr;
        bool operator==(const Decoded& other) const { return chunk == other.chunk; }
    };
    void applyLevel();
    void releaseFinished();
    std::optional<Decoded> decoded(const QString& path, qint64 size, qint64 modified,
                                   std::shared_ptr<const DecoderProcess::Samples> samples);
    Mix_Chunk* cached(const QString& path, qint64 size, qint64 modified);
    void keep(Decoded d);
    void forget(const Decoded& d);
    void start(const Decoded& d);
    void waitForEnd(qint64 until);
    void onDecoded(quint64 token, const QString& path, qint64 size, qint64 modified,
                   std::shared_ptr<const DecoderProcess::Samples> samples);

    // The sounds decoded last, most recent first: a game speaks the same few names again
    // and again, and decoding (resampling to the device's rate) costs far more than
    // playing. A file changed on disk is decoded anew. They are weighed by their samples.
    QList<Decoded> m_decoded;
    // The one playing: one too large to keep is held only while it plays.
    Decoded m_playing;
    qint64 m_startedAt = 0;
    // The sound asked for last while it is decoded beside the window thread, and the
    // decoder's number for it.
    quint64 m_wanted = 0;
    quint64 m_request = 0;
    quint64 m_tokens = 0;
    // Told to the decoder's later answers: whether this sound is still there to take them.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    quint16 m_left = 0xFFFF;
    quint16 m_right = 0xFFFF;
};

// The pieces are prepared for the library beside the window thread: loading one makes
// a synthesizer that reads the whole soundfont, tens of milliseconds on an idle PC and a
// second or more on a busy one. load() checks the file and returns at once; a piece
// asked to play before it is ready starts when it is, unless it was stopped or unloaded
// meanwhile. Every call that plays, stops or asks about the playing piece stays on the
// window thread.
class SdlMusic : public Music {
public:
    SdlMusic();
    ~SdlMusic() override;
    bool open() override;
    bool isOpen() const override { return m_open; }
    int load(const QString& path) override;
    void unload(int handle) override;
    bool play(int handle, bool repeat) override;
    void stop(int handle) override;
    bool isPlaying(int handle) const override;
    void setVolume(int centibels) override;


    // Soundfonts tried in order; the first that exists is given to the MIDI decoder.
    static QString soundFont();

    // A piece that ends sooner than this after it started has not really played (the
    // synthesizer could not read it): it is not started again. The music walk refuses
    // what the synthesizer fails on before it gets here; this keeps a piece the walk
    // and the synthesizer should ever judge apart from being restarted without end.
    static constexpr int kPlayedMs = 500;

private:
    void settle();
    void takePrepared();
    void start(Mix_Music* m);
    void halt();

    bool m_open = false;
    // This player's number with the thread that prepares the pieces.
    quint64 m_owner = 0;
    int m_next = 1;
    // The piece asked to play last, until it ends or is stopped; waiting: not prepared
    // yet, it starts when it is.
    int m_current = 0;
    bool m_waiting = false;
    bool m_repeat = false;
    quint64 m_epoch = 0;
    qint64 m_startedAt = 0;
    // The library reads a piece from memory while it plays: the bytes live as long as it.
    // Until it is prepared a piece has its job instead of its music.
    struct Piece {
        Mix_Music* music = nullptr;
        QByteArray bytes;
        QString path;
        quint64 job = 0;
        bool refused = false;
    };
    QHash<int, Piece> m_pieces;
    // The files the library refused, each told in the log once.
    QSet<QString> m_told;
};

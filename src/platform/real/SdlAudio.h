#pragma once

#include "platform/Music.h"
#include "platform/Sound.h"

#include <QHash>
#include <QList>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// The one audio device, shared by the wave sounds and the music. It opens on first use;
// when it cannot be opened (no sound card, no server) everything stays silent.
class SdlAudioDevice {
public:
    static SdlAudioDevice& instance();
    bool ready();
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    int bytesPerSample() const { return m_bytesPerSample; }

private:
    SdlAudioDevice() = default;
    bool m_tried = false;
    bool m_ready = false;
    int m_frequency = 44100;
    int m_channels = 2;
    int m_bytesPerSample = 2;
};

class SdlSound : public Sound {
public:
    ~SdlSound() override;
    bool play(const QString& path, int flags) override;
    bool isPlaying() const override;
    void stop() override;
    void setWaveLevel(quint16 left, quint16 right) override;

private:
    void applyLevel();
    Mix_Chunk* chunkFor(const QString& path);
    // The sounds decoded last, most recent first: a game speaks the same few names again
    // and again, and decoding (resampling to the device's rate) costs far more than
    // playing. A file changed on disk is decoded anew.
    struct Decoded {
        QString path;
        qint64 size = 0;
        qint64 modified = 0;
        Mix_Chunk* chunk = nullptr;
    };
    QList<Decoded> m_decoded;
    Mix_Chunk* m_chunk = nullptr;
    quint16 m_left = 0xFFFF;
    quint16 m_right = 0xFFFF;
};

class SdlMusic : public Music {
public:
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

private:
    bool m_open = false;
    int m_next = 1;
    int m_current = 0;
    // The library reads a piece from memory while it plays: the bytes live as long as it.
    struct Piece {
        Mix_Music* music = nullptr;
        QByteArray bytes;
    };
    QHash<int, Piece> m_pieces;
};

#include "platform/real/SdlAudio.h"

#include "platform/MidiCheck.h"
#include "platform/WaveCheck.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>

namespace {
constexpr int kChannel = 0;
// A "synchronous" sound never holds the program longer than its own length plus this.
constexpr Uint32 kSyncMargin = 2000;
constexpr qint64 kMaxMusicBytes = 4 * 1024 * 1024;
} // namespace

SdlAudioDevice& SdlAudioDevice::instance() {
    static SdlAudioDevice device;
    return device;
}

bool SdlAudioDevice::ready() {
    if (m_tried) return m_ready;
    m_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MID);
    const QByteArray font = QFile::encodeName(SdlMusic::soundFont());
    if (!font.isEmpty()) Mix_SetSoundFonts(font.constData());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&m_frequency, &format, &m_channels);
    m_bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(1);
    m_ready = true;
    return true;
}

SdlSound::~SdlSound() {
    if (m_decoded.isEmpty()) return;
    Mix_HaltChannel(kChannel);
    for (const Decoded& d : std::as_const(m_decoded))
        Mix_FreeChunk(d.chunk);
}

Mix_Chunk* SdlSound::chunkFor(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return nullptr;
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    for (qsizetype i = 0; i < m_decoded.size(); ++i) {
        const Decoded d = m_decoded.at(i);
        if (d.path != path) continue;
        if (d.size == size && d.modified == modified) {
            m_decoded.move(i, 0);
            return d.chunk;
        }
        if (d.chunk == m_chunk) {
            Mix_HaltChannel(kChannel);
            m_chunk = nullptr;
        }
        Mix_FreeChunk(d.chunk);
        m_decoded.removeAt(i);
        break;
    }
    // Read once, looked over, and decoded from memory: the library sees the very bytes
    // that were checked, and never a file larger than the check allows.
    if (size > WaveCheck::kMaxFileBytes) return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const SdlAudioDevice& device = SdlAudioDevice::instance();
    const QByteArray bytes =
        WaveCheck::playable(file.read(WaveCheck::kMaxFileBytes + 1),
                            {device.frequency(), device.channels(), device.bytesPerSample()});
    if (bytes.isEmpty()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), 1);
    if (!chunk) return nullptr;
    m_decoded.prepend(Decoded{path, size, modified, chunk});
    // The one playing was moved to the front when it started: what falls off the end is
    // silent.
    constexpr qsizetype kKept = 24;
    while (m_decoded.size() > kKept) {
        Mix_FreeChunk(m_decoded.last().chunk);
        m_decoded.removeLast();
    }
    return chunk;
}

bool SdlSound::play(const QString& path, int flags) {
    auto& device = SdlAudioDevice::instance();
    if (!device.ready()) return false;
    if ((flags & NoStop) && Mix_Playing(kChannel)) return false;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return false;
    Mix_HaltChannel(kChannel);
    m_chunk = chunk;
    applyLevel();
    if (Mix_PlayChannel(kChannel, m_chunk, 0) < 0) return false;
    if ((flags & Async) == 0) {
        const Uint32 bytesPerMs =
            static_cast<Uint32>(device.frequency() * device.channels() * device.bytesPerSample() / 1000);
        const Uint32 length = bytesPerMs ? m_chunk->alen / bytesPerMs : 0;
        const Uint32 until = SDL_GetTicks() + length + kSyncMargin;
        while (Mix_Playing(kChannel) && SDL_GetTicks() < until)
            SDL_Delay(5);
    }
    return true;
}

bool SdlSound::isPlaying() const {
    return SdlAudioDevice::instance().ready() && Mix_Playing(kChannel) != 0;
}

void SdlSound::stop() {
    if (SdlAudioDevice::instance().ready()) Mix_HaltChannel(kChannel);
}

void SdlSound::setWaveLevel(quint16 left, quint16 right) {
    m_left = left;
    m_right = right;
    if (SdlAudioDevice::instance().ready()) applyLevel();
}

void SdlSound::applyLevel() {
    const auto scale = [](quint16 v) {
        return static_cast<Uint8>((static_cast<unsigned>(v) * 255u + 32767u) / 65535u);
    };
    Mix_SetPanning(kChannel, scale(m_left), scale(m_right));
}

SdlMusic::~SdlMusic() {
    if (!m_pieces.isEmpty()) Mix_HaltMusic();
    for (const Piece& p : std::as_const(m_pieces))
        Mix_FreeMusic(p.music);
}

QString SdlMusic::soundFont() {
    static const QStringList candidates = {
        QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
        QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
        QStringLiteral("/usr/share/sounds/sf3/default-GM.sf3"),
        QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
    };
    for (const QString& c : candidates)
        if (QFileInfo::exists(c)) return c;
    return {};
}

bool SdlMusic::open() {
    m_open = SdlAudioDevice::instance().ready();
    return m_open;
}

int SdlMusic::load(const QString& path) {
    if (!SdlAudioDevice::instance().ready() || path.isEmpty()) return 0;
    // A music piece is a few kilobytes of MIDI. The library would play whatever it
    // recognises (a wave under a .mid name goes through a resampler that trusts its
    // header), so it is handed MIDI only, from the very bytes looked at here.
    if (QFileInfo(path).size() > kMaxMusicBytes) return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray read = file.read(kMaxMusicBytes + 1);
    if (read.size() > kMaxMusicBytes) return 0;
    QByteArray bytes = MidiCheck::playable(read);
    if (bytes.isEmpty()) return 0;
    Mix_Music* m = Mix_LoadMUSType_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), MUS_MID, 1);
    if (!m) return 0;
    const int handle = m_next++;
    m_pieces.insert(handle, Piece{m, std::move(bytes)});
    return handle;
}

void SdlMusic::unload(int handle) {
    const Piece p = m_pieces.take(handle);
    Mix_Music* m = p.music;
    if (!m) return;
    if (m_current == handle) {
        Mix_HaltMusic();
        m_current = 0;
    }
    Mix_FreeMusic(m);
}

bool SdlMusic::play(int handle, bool repeat) {
    Mix_Music* m = m_pieces.value(handle).music;
    if (!m) return false;
    if (Mix_PlayMusic(m, repeat ? -1 : 0) != 0) return false;
    m_current = handle;
    return true;
}

void SdlMusic::stop(int handle) {
    if (handle != 0 && handle == m_current) {
        Mix_HaltMusic();
        m_current = 0;
    }
}

bool SdlMusic::isPlaying(int handle) const {
    return handle != 0 && handle == m_current && SdlAudioDevice::instance().ready() && Mix_PlayingMusic();
}

void SdlMusic::setVolume(int centibels) {
    if (!SdlAudioDevice::instance().ready()) return;
    const double linear = std::pow(10.0, qMin(centibels, 0) / 2000.0);
    Mix_VolumeMusic(static_cast<int>(std::lround(MIX_MAX_VOLUME * linear)));
}

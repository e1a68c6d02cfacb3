#include "platform/real/SdlAudio.h"

#include "platform/MidiCheck.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"
#include "platform/real/SteadyClock.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <fluidsynth.h>

namespace {
constexpr int kChannel = 0;
// A "synchronous" sound never holds the program longer than its own length plus this.
constexpr Uint32 kSyncMargin = 2000;
constexpr qint64 kMaxMusicBytes = 4 * 1024 * 1024;
// The decoded sounds kept for playing again: a few dozen words, at most this many bytes
// of samples together.
constexpr qsizetype kKeptSounds = 24;
constexpr qint64 kKeptBytes = 32 * 1024 * 1024;
// A wave file of at most this much (some seconds of speech) is decoded in a few
// milliseconds: the sound waits for it and starts at once. A longer one is decoded
// beside the window thread.
constexpr qint64 kDecodedAtOnce = 512 * 1024;

// What the library's mixing thread tells: the piece that was started last (its epoch,
// set before it starts) has ended, and when. A halt of our own sets the epoch to 0
// first, so that the end it reports is no piece's.
std::atomic<quint64> g_startedEpoch{0};
std::atomic<quint64> g_endedEpoch{0};
std::atomic<qint64> g_endedAt{0};
std::atomic<quint64> g_epochs{0};

// Called by the library with its audio lock held, on its own thread or inside a halt:
// nothing here may call back into it.
void musicFinished() {
    g_endedAt = steadyNowMs();
    g_endedEpoch = g_startedEpoch.load();
    SdlAudioDevice::instance().post();
}

void channelFinished(int) {
    SdlAudioDevice::instance().post();
}

// The synthesizer writes a line for every note it cannot place and every event it cannot
// read, from inside the mixing, by the million for a bad piece. Its errors are worth a
// few lines; its warnings none.
void synthesizerLog(int level, const char* message, void*) {
    static std::atomic<int> shown{0};
    if (level > FLUID_ERR) return;
    constexpr int kShown = 20;
    const int n = shown++;
    if (n < kShown) std::fprintf(stderr, "fluidsynth: %s\n", message);
    if (n == kShown) std::fprintf(stderr, "fluidsynth: further messages are not shown\n");
}

void quietSynthesizer() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, synthesizerLog, nullptr);
    // The synthesizer reads its soundfont with a team of threads that spin while they
    // wait: on a busy machine that costs many times the work. One thread reads it in a
    // fraction of the time. (The setting holds for the thread that loads the pieces: this
    // one.)
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

// The devices open in this process, by the library's numbers.
QList<SDL_AudioDeviceID> openDevices() {
    QList<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) ids << id;
    return ids;
}
} // namespace

// --- SdlAudioDevice

SdlAudioDevice& SdlAudioDevice::instance() {
    static SdlAudioDevice device;
    return device;
}

bool SdlAudioDevice::ready() {
    if (m_tried) return m_ready;
    m_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MID);
    quietSynthesizer();
    const QByteArray font = QFile::encodeName(SdlMusic::soundFont());
    if (!font.isEmpty()) Mix_SetSoundFonts(font.constData());
    const QList<SDL_AudioDeviceID> before = openDevices();
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The mixer does not say which device it opened: the one that was not open before.
    for (SDL_AudioDeviceID id : openDevices())
        if (!before.contains(id)) m_id = id;
    Uint16 format = 0;
    Mix_QuerySpec(&m_frequency, &format, &m_channels);
    m_format = format;
    m_bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(1);
    m_events = new QObject();
    Mix_HookMusicFinished(musicFinished);
    Mix_ChannelFinished(channelFinished);
    m_ready = true;
    sleepIfSilent();
    return true;
}

DecoderProcess::WaveFormat SdlAudioDevice::waveFormat() const {
    return DecoderProcess::WaveFormat{m_frequency, m_channels, m_format, m_bytesPerSample};
}

void SdlAudioDevice::post() {
    static std::atomic<bool> posted{false};
    if (!m_events || posted.exchange(true)) return;
    QMetaObject::invokeMethod(
        m_events,
        [this] {
            posted = false;
            settle();
        },
        Qt::QueuedConnection);
}

void SdlAudioDevice::listen(const void* owner, std::function<void()> settle) {
    m_listeners.append({owner, std::move(settle)});
}

void SdlAudioDevice::forget(const void* owner) {
    m_listeners.removeIf([owner](const auto& l) { return l.first == owner; });
}

void SdlAudioDevice::settle() {
    // A listener may start or stop something and so change the list: run a copy.
    const auto listeners = m_listeners;
    for (const auto& l : listeners)
        l.second();
    sleepIfSilent();
}

void SdlAudioDevice::lock() {
    if (m_id) SDL_LockAudioDevice(m_id);
}

void SdlAudioDevice::unlock() {
    if (m_id) SDL_UnlockAudioDevice(m_id);
}

void SdlAudioDevice::wake() {
    if (!m_asleep) return;
    SDL_PauseAudioDevice(m_id, 0);
    m_asleep = false;
}

void SdlAudioDevice::sleepIfSilent() {
    if (!m_ready || m_asleep || m_id == 0) return;
    if (Mix_Playing(-1) > 0 || Mix_PlayingMusic()) return;
    SDL_PauseAudioDevice(m_id, 1);
    m_asleep = true;
}

// --- SdlSound

SdlSound::SdlSound() {
    SdlAudioDevice::instance().listen(this, [this] { releaseFinished(); });
}

SdlSound::~SdlSound() {
    SdlAudioDevice::instance().forget(this);
    *m_alive = false;
    if (m_request) Platform::decoder().cancel(m_request);
    if (m_decoded.isEmpty() && !m_playing.chunk) return;
    Mix_HaltChannel(kChannel);
    for (const Decoded& d : std::as_const(m_decoded))
        Mix_FreeChunk(d.chunk);
    if (m_playing.chunk && !m_decoded.contains(m_playing)) Mix_FreeChunk(m_playing.chunk);
}

std::optional<SdlSound::Decoded> SdlSound::decoded(const QString& path, qint64 size, qint64 modified,
                                                   std::shared_ptr<const DecoderProcess::Samples> samples) {
    if (!samples) return std::nullopt;
    // The library plays the samples where they lie; it only reads them.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(samples->data()), Uint32(samples->size()));
    if (!chunk) return std::nullopt;
    return Decoded{path, size, modified, std::move(samples), chunk};
}

Mix_Chunk* SdlSound::cached(const QString& path, qint64 size, qint64 modified) {
    for (qsizetype i = 0; i < m_decoded.size(); ++i) {
        const Decoded d = m_decoded.at(i);
        if (d.path != path) continue;
        if (d.size == size && d.modified == modified) {
            m_decoded.move(i, 0);
            return d.chunk;
        }
        m_decoded.removeAt(i);
        forget(d);
        break;
    }
    return nullptr;
}

void SdlSound::forget(const Decoded& d) {
    // The one playing stays until it is done.
    if (d.chunk == m_playing.chunk) return;
    Mix_FreeChunk(d.chunk);
}

void SdlSound::keep(Decoded d) {
    cached(d.path, -1, -1); // an older decoding of the same file goes
    // A sound larger than all that is kept is not kept at all: it plays, and goes.
    if (qint64(d.samples->size()) > kKeptBytes) return;
    m_decoded.prepend(d);
    qint64 bytes = 0;
    for (const Decoded& k : std::as_const(m_decoded))
        bytes += qint64(k.samples->size());
    for (qsizetype j = m_decoded.size() - 1; j >= 1 && (m_decoded.size() > kKeptSounds || bytes > kKeptBytes);
         --j) {
        const Decoded k = m_decoded.takeAt(j);
        bytes -= qint64(k.samples->size());
        forget(k);
    }
}

void SdlSound::start(const Decoded& d) {
    SdlAudioDevice::instance().wake();
    Mix_HaltChannel(kChannel);
    // The sound played before goes now if it was not kept.
    if (m_playing.chunk && m_playing.chunk != d.chunk && !m_decoded.contains(m_playing))
        Mix_FreeChunk(m_playing.chunk);
    m_playing = d;
    applyLevel();
    if (Mix_PlayChannel(kChannel, d.chunk, 0) < 0) Mix_HaltChannel(kChannel);
}

void SdlSound::onDecoded(quint64 token, const QString& path, qint64 size, qint64 modified,
                         std::shared_ptr<const DecoderProcess::Samples> samples) {
    const bool wanted = token != 0 && token == m_wanted;
    if (wanted) {
        m_wanted = 0;
        m_request = 0;
    }
    const std::optional<Decoded> d = decoded(path, size, modified, std::move(samples));
    if (!d) {
        SdlAudioDevice::instance().sleepIfSilent();
        return;
    }
    keep(*d);
    // Asked for last, and neither stopped nor replaced meanwhile: it starts now.
    if (wanted)
        start(*d);
    else if (!m_decoded.contains(*d))
        Mix_FreeChunk(d->chunk);
}

void SdlSound::releaseFinished() {
    // A sound too large to keep goes as soon as it has played.
    if (!m_playing.chunk || Mix_Playing(kChannel) || m_decoded.contains(m_playing)) return;
    Mix_FreeChunk(m_playing.chunk);
    m_playing = Decoded();
}

bool SdlSound::play(const QString& path, int flags) {
    auto& device = SdlAudioDevice::instance();
    if (!device.ready()) return false;
    if ((flags & NoStop) && (m_wanted != 0 || Mix_Playing(kChannel))) return false;
    const std::optional<RegularFile::Version> file = RegularFile::version(path);
    if (!file) return false;
    const qint64 size = file->size;
    const qint64 modified = file->changedMs;
    const qint64 until = steadyNowMs() + kSyncMostMs;
    // A new sound replaces the one still being decoded.
    if (m_request) Platform::decoder().cancel(m_request);
    m_wanted = 0;
    m_request = 0;
    if (cached(path, size, modified)) {
        start(m_decoded.first());
    } else {
        const quint64 token = ++m_tokens;
        const std::weak_ptr<bool> alive = m_alive;
        const quint64 request = Platform::decoder().wave(
            path, device.waveFormat(), nullptr, [this, alive, token, path, size, modified](auto samples) {
                if (alive.lock()) onDecoded(token, path, size, modified, std::move(samples));
            });
        if (request == 0) return false;
        // A word or an effect is decoded in a few milliseconds: the sound waits what a
        // small one needs and starts at once, so that a file that gives no sound is told
        // at once. A sound the program waits for anyway is waited for within its bound.
        // Anything else starts when it is ready, beside the window thread.
        const qint64 wait = (flags & Async) == 0     ? until - steadyNowMs()
                            : size <= kDecodedAtOnce ? DecoderProcess::kAskWaitMs
                                                     : 0;
        const std::optional<std::shared_ptr<const DecoderProcess::Samples>> now =
            wait > 0 ? Platform::decoder().waitForWave(request, int(wait)) : std::nullopt;
        if (!now) {
            // What played is cut off now; this one starts when it is ready.
            Mix_HaltChannel(kChannel);
            m_wanted = token;
            m_request = request;
            return true;
        }
        const std::optional<Decoded> d = decoded(path, size, modified, *now);
        if (!d) return false;
        keep(*d);
        start(*d);
    }
    if ((flags & Async) == 0 && Mix_Playing(kChannel)) {
        const qint64 bytesPerMs =
            qint64(device.frequency()) * device.channels() * device.bytesPerSample() / 1000;
        const qint64 length = bytesPerMs ? qint64(m_playing.chunk->alen) / bytesPerMs : 0;
        const qint64 end = std::min(until, steadyNowMs() + length + kSyncMargin);
        while (Mix_Playing(kChannel) && steadyNowMs() < end)
            SDL_Delay(5);
    }
    return true;
}

bool SdlSound::isPlaying() const {
    if (!SdlAudioDevice::instance().ready()) return false;
    return m_wanted != 0 || Mix_Playing(kChannel) != 0;
}

void SdlSound::stop() {
    if (!SdlAudioDevice::instance().ready()) return;
    if (m_request) Platform::decoder().cancel(m_request);
    m_wanted = 0;
    m_request = 0;
    Mix_HaltChannel(kChannel);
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

// --- SdlMusic

SdlMusic::SdlMusic() {
    SdlAudioDevice::instance().listen(this, [this] { settle(); });
}

SdlMusic::~SdlMusic() {
    SdlAudioDevice::instance().forget(this);
    if (m_current) halt();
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
    const std::optional<QByteArray> read = RegularFile::read(path, kMaxMusicBytes + 1);
    if (!read || read->size() > kMaxMusicBytes) return 0;
    QByteArray bytes = MidiCheck::playable(*read);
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
    if (m_current == handle) halt();
    Mix_FreeMusic(m);
}

void SdlMusic::start(Mix_Music* m) {
    SdlAudioDevice::instance().wake();
    m_epoch = ++g_epochs;
    m_startedAt = steadyNowMs();
    // The epoch changes under the library's lock, so that the end of the piece before
    // is never taken for the end of this one.
    SdlAudioDevice::instance().lock();
    g_startedEpoch = m_epoch;
    // Once: the library's own repeat starts a piece it cannot read again and again
    // inside one mixing pass, holding its lock for good. A piece is repeated here, once
    // it has ended after having played.
    const int started = Mix_PlayMusic(m, 0);
    SdlAudioDevice::instance().unlock();
    if (started != 0) m_current = 0;
}

void SdlMusic::halt() {
    SdlAudioDevice::instance().lock();
    g_startedEpoch = 0;
    Mix_HaltMusic();
    SdlAudioDevice::instance().unlock();
    m_current = 0;
    SdlAudioDevice::instance().sleepIfSilent();
}

void SdlMusic::settle() {
    if (m_current == 0 || g_endedEpoch.load() != m_epoch) return;
    Mix_Music* m = m_pieces.value(m_current).music;
    if (m && m_repeat && g_endedAt.load() - m_startedAt >= kPlayedMs) {
        start(m);
    } else {
        m_current = 0;
        SdlAudioDevice::instance().sleepIfSilent();
    }
}

bool SdlMusic::play(int handle, bool repeat) {
    Mix_Music* m = m_pieces.value(handle).music;
    if (!m) return false;
    m_current = handle;
    m_repeat = repeat;
    start(m);
    return m_current != 0;
}

void SdlMusic::stop(int handle) {
    if (handle != 0 && handle == m_current) halt();
}

bool SdlMusic::isPlaying(int handle) const {
    // Asked without the library's lock: the state is our own, brought up to date with
    // what the mixing thread told.
    if (handle == 0 || handle != m_current) return false;
    const_cast<SdlMusic*>(this)->settle();
    return handle == m_current;
}

void SdlMusic::setVolume(int centibels) {
    if (!SdlAudioDevice::instance().ready()) return;
    const double linear = std::pow(10.0, qMin(centibels, 0) / 2000.0);
    Mix_VolumeMusic(static_cast<int>(std::lround(MIX_MAX_VOLUME * linear)));
}

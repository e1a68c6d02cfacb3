#include "platform/real/SdlAudio.h"

#include "platform/MidiCheck.h"
#include "platform/RegularFile.h"
#include "platform/WaveCheck.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <mutex>
#include <thread>

namespace {
constexpr int kChannel = 0;
// A "synchronous" sound never holds the program longer than its own length plus this.
constexpr Uint32 kSyncMargin = 2000;
constexpr qint64 kMaxMusicBytes = 4 * 1024 * 1024;
// The decoded sounds kept for playing again: a few dozen words, never more memory than
// one large sound may take.
constexpr qsizetype kKeptSounds = 24;
constexpr qint64 kKeptBytes = 32 * 1024 * 1024;
// A sound whose decoding holds at most this much takes a few milliseconds: it is decoded
// on the window thread and starts at once. Larger ones are decoded beside it.
constexpr qint64 kDecodedAtOnce = 2 * 1024 * 1024;

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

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
    g_endedAt = nowMs();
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

// The library's decoding and conversion of a wave that passed the check.
Mix_Chunk* decode(const QByteArray& bytes) {
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.constData(), int(bytes.size())), 1);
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
    m_bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(1);
    m_events = new QObject();
    Mix_HookMusicFinished(musicFinished);
    Mix_ChannelFinished(channelFinished);
    m_ready = true;
    sleepIfSilent();
    return true;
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

class SdlSound::Decoder {
public:
    struct Result {
        quint64 id = 0;
        Decoded sound;
    };

    Decoder() : m_thread([this] { run(); }) {}
    // A sound asked for is decoded still (and let go): decoding is never cut off halfway.
    ~Decoder() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
        for (const Result& r : std::as_const(m_done))
            Mix_FreeChunk(r.sound.chunk);
    }

    // Decodes the sound next; one asked for earlier and not begun yet is dropped.
    quint64 submit(const Decoded& sound, QByteArray bytes) {
        std::lock_guard lock(m_mutex);
        m_job = Result{++m_ids, sound};
        m_bytes = std::move(bytes);
        m_changed.notify_all();
        return m_ids;
    }

    void drop() {
        std::lock_guard lock(m_mutex);
        m_bytes.clear();
    }

    QList<Result> take() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_done, {});
    }

    // Waits until the sound `id` is decoded (or refused), at most until `until`.
    void waitFor(quint64 id, qint64 until) {
        std::unique_lock lock(m_mutex);
        const auto finished = [&] { return m_busy != id && (m_bytes.isEmpty() || m_job.id != id); };
        while (!finished()) {
            const qint64 left = until - nowMs();
            if (left <= 0) return;
            m_changed.wait_for(lock, std::chrono::milliseconds(left));
        }
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_quit || !m_bytes.isEmpty(); });
            if (m_bytes.isEmpty()) {
                // What the library kept for this thread (its last error) goes with it.
                SDL_TLSCleanup();
                return;
            }
            Result job = m_job;
            const QByteArray bytes = std::exchange(m_bytes, {});
            m_busy = job.id;
            lock.unlock();
            job.sound.chunk = decode(bytes);
            lock.lock();
            m_busy = 0;
            m_done.append(job);
            m_changed.notify_all();
            SdlAudioDevice::instance().post();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_quit = false;
    quint64 m_ids = 0;
    quint64 m_busy = 0;
    Result m_job;
    QByteArray m_bytes;
    QList<Result> m_done;
    std::thread m_thread;
};

SdlSound::SdlSound() {
    SdlAudioDevice::instance().listen(this, [this] { collect(); });
}

SdlSound::~SdlSound() {
    SdlAudioDevice::instance().forget(this);
    m_decoder.reset();
    if (m_decoded.isEmpty()) return;
    Mix_HaltChannel(kChannel);
    for (const Decoded& d : std::as_const(m_decoded))
        Mix_FreeChunk(d.chunk);
}

Mix_Chunk* SdlSound::cached(const QString& path, qint64 size, qint64 modified) {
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
    return nullptr;
}

void SdlSound::keep(const Decoded& d) {
    cached(d.path, -1, -1); // an older decoding of the same file goes
    m_decoded.prepend(d);
    // What falls off the end is silent, but the one playing stays.
    qint64 bytes = 0;
    for (const Decoded& k : std::as_const(m_decoded))
        bytes += k.chunk->alen;
    for (qsizetype j = m_decoded.size() - 1; j >= 1 && (m_decoded.size() > kKeptSounds || bytes > kKeptBytes);
         --j) {
        const Decoded k = m_decoded.at(j);
        if (k.chunk == m_chunk) continue;
        bytes -= k.chunk->alen;
        Mix_FreeChunk(k.chunk);
        m_decoded.removeAt(j);
    }
}

void SdlSound::start(Mix_Chunk* chunk) {
    SdlAudioDevice::instance().wake();
    Mix_HaltChannel(kChannel);
    m_chunk = chunk;
    applyLevel();
    if (Mix_PlayChannel(kChannel, m_chunk, 0) < 0) m_chunk = nullptr;
}

void SdlSound::collect() {
    if (!m_decoder) return;
    for (const Decoder::Result& r : m_decoder->take()) {
        if (r.sound.chunk) keep(r.sound);
        if (r.id != m_wanted) continue;
        m_wanted = 0;
        if (r.sound.chunk) start(r.sound.chunk);
    }
}

bool SdlSound::play(const QString& path, int flags) {
    auto& device = SdlAudioDevice::instance();
    if (!device.ready()) return false;
    collect();
    if ((flags & NoStop) && (m_wanted != 0 || Mix_Playing(kChannel))) return false;
    const QFileInfo info(path);
    if (!RegularFile::is(path)) return false;
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const qint64 until = nowMs() + kSyncMostMs;
    if (Mix_Chunk* chunk = cached(path, size, modified)) {
        m_wanted = 0;
        start(chunk);
    } else {
        // Read once, looked over, and decoded from memory: the library sees the very
        // bytes that were checked, and never a file larger than the check allows.
        if (size > WaveCheck::kMaxFileBytes) return false;
        const std::optional<QByteArray> read = RegularFile::read(path, WaveCheck::kMaxFileBytes + 1);
        if (!read) return false;
        qint64 peak = 0;
        QByteArray bytes =
            WaveCheck::playable(*read, {device.frequency(), device.channels(), device.bytesPerSample()},
                                WaveCheck::kMaxPeakBytes, &peak);
        if (bytes.isEmpty()) return false;
        if (peak <= kDecodedAtOnce) {
            // A word or an effect: decoded at once, in less time than handing it over.
            Mix_Chunk* chunk = decode(bytes);
            if (!chunk) return false;
            keep(Decoded{path, size, modified, chunk});
            m_wanted = 0;
            start(chunk);
        } else {
            // What played is cut off now, not when the new sound is ready.
            Mix_HaltChannel(kChannel);
            if (!m_decoder) m_decoder = std::make_unique<Decoder>();
            m_wanted = m_decoder->submit(Decoded{path, size, modified, nullptr}, std::move(bytes));
        }
    }
    if ((flags & Async) == 0) {
        if (m_wanted) m_decoder->waitFor(m_wanted, until);
        collect();
        if (m_chunk && Mix_Playing(kChannel)) {
            const qint64 bytesPerMs =
                qint64(device.frequency()) * device.channels() * device.bytesPerSample() / 1000;
            const qint64 length = bytesPerMs ? m_chunk->alen / bytesPerMs : 0;
            const qint64 end = std::min(until, nowMs() + length + kSyncMargin);
            while (Mix_Playing(kChannel) && nowMs() < end)
                SDL_Delay(5);
        }
    }
    return true;
}

bool SdlSound::isPlaying() const {
    if (!SdlAudioDevice::instance().ready()) return false;
    const_cast<SdlSound*>(this)->collect();
    return m_wanted != 0 || Mix_Playing(kChannel) != 0;
}

void SdlSound::stop() {
    if (!SdlAudioDevice::instance().ready()) return;
    m_wanted = 0;
    if (m_decoder) m_decoder->drop();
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
    m_startedAt = nowMs();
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

#include "platform/real/SdlAudio.h"

#include "platform/MidiCheck.h"
#include "platform/Platform.h"
#include "platform/ProgramLog.h"
#include "platform/RegularFile.h"
#include "platform/real/SteadyClock.h"

#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr int kChannel = 0;
// A "synchronous" sound is never waited for longer than its own length plus this.
constexpr qint64 kSyncMargin = 2000;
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
}

// The synthesizer reads its soundfont with a team of threads that spin while they wait:
// on a busy machine that costs many times the work. One thread reads it in a fraction of
// the time. The setting holds for the thread that calls this.
void oneSynthesizerThread() {
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}


// The one thread that prepares music pieces for the library, one at a time, and lets
// them go again. It only makes and frees pieces that do not play: SDL_mixer makes a new
// synthesizer for every piece it loads, which reads the whole soundfont, and offers no
// way to share one. What it prepares waits for its player, whom the device's listeners
// wake on the window thread.
class PieceWorker {
public:
    struct Prepared {
        quint64 job = 0;
        Mix_Music* music = nullptr; // none: the library refused it, for this reason
        QString refusal;
    };

    static PieceWorker& instance() {
        static PieceWorker worker;
        return worker;
    }

    // The worker unless the program's end has let it go already (a player that
    // outlives it lets its pieces go with the process).
    static PieceWorker* existing() { return s_gone ? nullptr : &instance(); }

    ~PieceWorker() {
        s_gone = true;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) m_thread.join();
        // What nobody took any more.
        for (const Done& d : m_done)
            if (d.music) Mix_FreeMusic(d.music);
    }

    quint64 prepare(quint64 owner, const QByteArray& bytes) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_jobs.push_back(Job{++m_jobNumbers, owner, bytes});
        wake();
        return m_jobNumbers;
    }

    // A piece not started yet is dropped; one in the making is let go once it is made.
    void cancel(quint64 job) {
        const std::lock_guard<std::mutex> hold(m_lock);
        std::erase_if(m_jobs, [job](const Job& j) { return j.id == job; });
    }

    // Lets a piece go that the library does not play (any more).
    void release(Mix_Music* music) {
        if (!music) return;
        const std::lock_guard<std::mutex> hold(m_lock);
        m_releases.push_back(music);
        wake();
    }

    std::vector<Prepared> take(quint64 owner) {
        std::vector<Prepared> mine;
        const std::lock_guard<std::mutex> hold(m_lock);
        std::erase_if(m_done, [&](const Done& d) {
            if (d.owner != owner) return false;
            mine.push_back(Prepared{d.job, d.music, d.refusal});
            return true;
        });
        return mine;
    }

    // A player that goes: what it asked for and has not taken is let go.
    void forget(quint64 owner) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_gone.insert(owner);
        std::erase_if(m_jobs, [owner](const Job& j) { return j.owner == owner; });
        std::erase_if(m_done, [&](const Done& d) {
            if (d.owner != owner) return false;
            if (d.music) m_releases.push_back(d.music);
            return true;
        });
        wake();
    }

private:
    struct Job {
        quint64 id = 0;
        quint64 owner = 0;
        QByteArray bytes;
    };
    struct Done {
        quint64 job = 0;
        quint64 owner = 0;
        Mix_Music* music = nullptr;
        QString refusal;
    };

    PieceWorker() = default;

    // With the lock held.
    void wake() {
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
        m_wake.notify_one();
    }

    void run() {
        oneSynthesizerThread();
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            m_wake.wait(hold, [this] { return m_stopping || !m_jobs.empty() || !m_releases.empty(); });
            if (!m_releases.empty()) {
                const std::vector<Mix_Music*> releases = std::exchange(m_releases, {});
                hold.unlock();
                for (Mix_Music* m : releases)
                    Mix_FreeMusic(m);
                hold.lock();
                continue;
            }
            if (m_stopping) return;
            const Job job = m_jobs.front();
            m_jobs.pop_front();
            hold.unlock();
            Mix_Music* music =
                Mix_LoadMUSType_RW(SDL_RWFromConstMem(job.bytes.constData(), int(job.bytes.size())), MUS_MID, 1);
            // The library's errors are kept per thread.
            const QString refusal = music ? QString() : QString::fromUtf8(Mix_GetError());
            hold.lock();
            if (m_gone.contains(job.owner)) {
                if (music) m_releases.push_back(music);
                continue;
            }
            m_done.push_back(Done{job.id, job.owner, music, refusal});
            SdlAudioDevice::instance().post();
        }
    }

    static inline std::atomic<bool> s_gone{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<Done> m_done;
    std::vector<Mix_Music*> m_releases;
    QSet<quint64> m_gone;
    quint64 m_jobNumbers = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

std::atomic<quint64> g_players{0};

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
    m_startedAt = steadyNowMs();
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
    const bool sync = (flags & Async) == 0;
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
        // at once. So does a sound the program waits for. Anything else starts when it
        // is ready, beside the window thread.
        const qint64 wait = sync || size <= kDecodedAtOnce ? DecoderProcess::kAskWaitMs : 0;
        const std::optional<std::shared_ptr<const DecoderProcess::Samples>> now =
            wait > 0 ? Platform::decoder().waitForWave(request, int(wait)) : std::nullopt;
        if (!now) {
            // What played is cut off now; this one starts when it is ready.
            Mix_HaltChannel(kChannel);
            m_wanted = token;
            m_request = request;
            if (sync) waitForEnd(until);
            return true;
        }
        const std::optional<Decoded> d = decoded(path, size, modified, *now);
        if (!d) return false;
        keep(*d);
        start(*d);
    }
    if (sync) waitForEnd(until);
    return true;
}

void SdlSound::waitForEnd(qint64 until) {
    // The window's events go on meanwhile: the screens paint and the timers tick, and
    // what the user does waits until the call returns. The sound is waited for while it
    // is decoded and while it plays, its length and a margin once it has started, and
    // never past `until`.
    const auto done = [this, until] {
        const qint64 now = steadyNowMs();
        if (now >= until || !isPlaying()) return true;
        if (m_wanted != 0 || !m_playing.chunk) return false;
        const auto& device = SdlAudioDevice::instance();
        const qint64 bytesPerMs =
            qint64(device.frequency()) * device.channels() * device.bytesPerSample() / 1000;
        const qint64 length = bytesPerMs ? qint64(m_playing.chunk->alen) / bytesPerMs : 0;
        return now >= m_startedAt + length + kSyncMargin;
    };
    if (done()) return;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    look.start(5);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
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

SdlMusic::SdlMusic() : m_owner(++g_players) {
    SdlAudioDevice::instance().listen(this, [this] { settle(); });
}

SdlMusic::~SdlMusic() {
    SdlAudioDevice::instance().forget(this);
    if (m_current) halt();
    if (m_next == 1) return; // nothing was ever prepared for it
    if (PieceWorker* worker = PieceWorker::existing()) {
        worker->forget(m_owner);
        for (const Piece& p : std::as_const(m_pieces))
            worker->release(p.music);
    }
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
    const QByteArray bytes = MidiCheck::playable(*read);
    if (bytes.isEmpty()) return 0;
    const int handle = m_next++;
    m_pieces.insert(handle, Piece{nullptr, bytes, path, PieceWorker::instance().prepare(m_owner, bytes)});
    return handle;
}

void SdlMusic::unload(int handle) {
    const auto it = m_pieces.constFind(handle);
    if (it == m_pieces.cend()) return;
    const Piece p = *it;
    m_pieces.erase(it);
    if (m_current == handle) halt();
    PieceWorker& worker = PieceWorker::instance();
    if (p.job) worker.cancel(p.job);
    worker.release(p.music);
}

void SdlMusic::takePrepared() {
    if (m_next == 1) return; // nothing asked for yet
    PieceWorker& worker = PieceWorker::instance();
    for (const PieceWorker::Prepared& prepared : worker.take(m_owner)) {
        auto it = std::find_if(m_pieces.begin(), m_pieces.end(),
                               [&](const Piece& p) { return p.job == prepared.job; });
        // Unloaded meanwhile.
        if (it == m_pieces.end()) {
            worker.release(prepared.music);
            continue;
        }
        it->job = 0;
        it->music = prepared.music;
        const bool asked = m_waiting && m_current == it.key();
        if (!prepared.music) {
            it->refused = true;
            if (asked) {
                m_waiting = false;
                m_current = 0;
            }
            if (!m_told.contains(it->path)) {
                m_told.insert(it->path);
                ProgramLog::note(
                    QStringLiteral("Music: the synthesizer could not load %1 (%2); it stays silent")
                        .arg(it->path, prepared.refusal));
            }
            continue;
        }
        if (asked) {
            m_waiting = false;
            start(prepared.music);
        }
    }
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
    const bool sounds = !m_waiting;
    m_current = 0;
    m_waiting = false;
    // A piece still being prepared has not reached the library.
    if (!sounds) return;
    SdlAudioDevice::instance().lock();
    g_startedEpoch = 0;
    Mix_HaltMusic();
    SdlAudioDevice::instance().unlock();
    SdlAudioDevice::instance().sleepIfSilent();
}

void SdlMusic::settle() {
    takePrepared();
    if (m_current == 0 || m_waiting || g_endedEpoch.load() != m_epoch) return;
    Mix_Music* m = m_pieces.value(m_current).music;
    if (m && m_repeat && g_endedAt.load() - m_startedAt >= kPlayedMs) {
        start(m);
    } else {
        m_current = 0;
        SdlAudioDevice::instance().sleepIfSilent();
    }
}

bool SdlMusic::play(int handle, bool repeat) {
    const auto it = m_pieces.constFind(handle);
    if (it == m_pieces.cend() || it->refused) return false;
    if (!it->music) {
        // What plays stops now; this one starts as soon as it is ready.
        if (m_current != 0) halt();
        m_current = handle;
        m_repeat = repeat;
        m_waiting = true;
        return true;
    }
    m_current = handle;
    m_repeat = repeat;
    m_waiting = false;
    start(it->music);
    return m_current != 0;
}

void SdlMusic::stop(int handle) {
    if (handle != 0 && handle == m_current) halt();
}

bool SdlMusic::isPlaying(int handle) const {
    // Asked without the library's lock: the state is our own, brought up to date with
    // what the mixing thread and the preparing thread told.
    if (handle == 0 || handle != m_current) return false;
    const_cast<SdlMusic*>(this)->settle();
    return handle == m_current;
}

void SdlMusic::setVolume(int centibels) {
    if (!SdlAudioDevice::instance().ready()) return;
    const double linear = std::pow(10.0, qMin(centibels, 0) / 2000.0);
    Mix_VolumeMusic(static_cast<int>(std::lround(MIX_MAX_VOLUME * linear)));
}

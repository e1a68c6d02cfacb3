#pragma once

// What a load holds the window thread for and what it costs the decoder processes,
// watched from outside the program's loaders: a picture is asked as a screen asks it and
// waited for until it is there, and the decoder's own processor clock is read before and
// after. Header only and built on the loaders' public calls, so that the content
// benchmark builds against older trees of the program as well (scripts/bench-compare
// copies it there): trees that decoded in the program, and trees whose decoder answered
// every ask at once.

#include "frame/toolkit/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if __has_include("platform/real/DecoderChannel.h")
// Pictures that are not ready within the window thread's short wait come later, to the
// one that asked; a picture may be asked for a box.
#define OVANTA_LATER_PICTURES 1
#include "platform/real/DecoderProcess.h"
#endif

namespace LoadWatch {

inline double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The processor time of the calling thread, in ms, to the moment (what the system's
// usage counts only moves at its ticks).
inline double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the window thread's events until `done` or for at most `capMs`, and gives the
// longest time any one of them held it: the gaps between the ticks of a 1-ms timer.
inline double heldWhile(const std::function<bool()>& done, int capMs) {
    if (done()) return 0;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
        if (done() || clock.elapsed() >= capMs) loop.quit();
    });
    tick.start();
    loop.exec();
    return longest;
}

// Lets the window thread see to what is posted to it, as it does between two of a
// screen's handlers: the asks after it each wait their own short while again.
inline void nextTurn() {
    QCoreApplication::processEvents();
}

// The file looks changed to every cache that keys a file by its time of change (the
// loaders', the decoder's memory of files it refused): the next load decodes it anew.
inline void freshen(const QString& path) {
    static long second = 1000000000;
    const timespec times[2] = {{++second, 0}, {second, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// Whether the run is CTest's brief one (--benchmark_min_time under 0.1 s), which loads
// only what walks every path.
inline bool briefRun(int argc, char** argv) {
    const char* key = "--benchmark_min_time=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], key, std::strlen(key)) == 0)
            return std::atof(argv[i] + std::strlen(key)) < 0.1;
    return false;
}

// --- The decoder processes

inline std::string procPath(pid_t pid, const char* file) {
    return "/proc/" + std::to_string(pid) + "/" + file;
}

// The decoder processes the window thread started (ovanta-decode), those of one kind
// (`--for pictures` or `--for sounds`) when `kind` is given: a decoder that does both, as
// an older one did, counts as either.
inline std::vector<pid_t> decoders(const char* kind = nullptr) {
    std::vector<pid_t> out;
    const pid_t self = ::getpid();
    std::ifstream children("/proc/" + std::to_string(self) + "/task/" + std::to_string(self) + "/children");
    pid_t pid;
    while (children >> pid) {
        std::ifstream comm(procPath(pid, "comm"));
        std::string name;
        if (!std::getline(comm, name) || name != "ovanta-decode") continue;
        if (kind) {
            std::ifstream cmd(procPath(pid, "cmdline"));
            std::vector<std::string> args;
            for (std::string arg; std::getline(cmd, arg, '\0');)
                args.push_back(arg);
            const auto at = std::find(args.begin(), args.end(), "--for");
            if (at != args.end() && (at + 1 == args.end() || at[1] != kind)) continue;
        }
        out.push_back(pid);
    }
    return out;
}

inline pid_t decoder(const char* kind) {
    const std::vector<pid_t> found = decoders(kind);
    return found.empty() ? 0 : found.front();
}

// Whether a thread of the process runs or waits to run.
inline bool running(pid_t pid) {
    QDir tasks(QString::fromStdString(procPath(pid, "task")));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream f(tasks.filePath(tid + QStringLiteral("/stat")).toStdString());
        std::string stat;
        std::getline(f, stat);
        // "tid (name) state ..."
        const std::size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'R') return true;
    }
    return false;
}

// The processor time a process has spent, in ms, on its own clock; -1 once it is gone.
// Another process's clock moves only when the system next looks at it (a tick, or the
// process going to sleep): a decoder that keeps running from one ask into the next
// would show no time spent. So the clock is read once the decoder sleeps (it stays
// awake a moment after an answer), or after 200 ms of running.
inline double processCpuMs(pid_t pid) {
    QElapsedTimer waited;
    waited.start();
    while (pid > 0 && running(pid) && waited.elapsed() < 200)
        ::usleep(200);
    clockid_t clock;
    timespec t{};
    if (pid <= 0 || ::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &t) != 0) return -1;
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline long statusKb(pid_t pid, const char* field) {
    std::ifstream f(procPath(pid, "status"));
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

// What a load costs in processor time: the decoders' of its kind (`pictures` or
// `sounds`; a tree may keep several of a kind) and the window thread's, from the meter's
// making until it is first read.
class Cost {
public:
    explicit Cost(const char* kind) : m_kind(kind) {
        for (const pid_t pid : decoders(kind))
            m_before.emplace_back(pid, processCpuMs(pid));
        m_threadBefore = threadCpuMs();
    }
    // The decoders' processor time; 0 when no decoder ran (the program decoded), -1 when
    // one that ran before was ended meanwhile (what it spent is not known).
    double decoderMs() {
        stop();
        return m_decoderMs;
    }
    double threadMs() {
        stop();
        return m_threadMs;
    }
    bool decoderRan() {
        stop();
        return m_ran;
    }

private:
    void stop() {
        if (m_stopped) return;
        m_stopped = true;
        // The window thread's first: waiting for the decoders to sleep costs it a little.
        m_threadMs = threadCpuMs() - m_threadBefore;
        const std::vector<pid_t> now = decoders(m_kind);
        m_ran = !m_before.empty() || !now.empty();
        m_decoderMs = 0;
        for (const auto& [pid, before] : m_before)
            if (std::find(now.begin(), now.end(), pid) == now.end()) m_decoderMs = -1;
        if (m_decoderMs < 0) return;
        for (const pid_t pid : now) {
            // One started for this load counts from its start.
            double before = 0;
            for (const auto& [was, ms] : m_before)
                if (was == pid) before = ms;
            m_decoderMs += std::max(0.0, processCpuMs(pid) - before);
        }
    }

    const char* m_kind;
    std::vector<std::pair<pid_t, double>> m_before;
    double m_threadBefore = 0;
    bool m_stopped = false;
    bool m_ran = false;
    double m_decoderMs = 0;
    double m_threadMs = 0;
};

// The share of one core the decoder processes took together over a stretch (an
// animation's frames are decoded there, outside the program's own time).
class DecoderShare {
public:
    DecoderShare() {
        for (pid_t pid : decoders())
            m_before.emplace_back(pid, processCpuMs(pid));
        m_wall.start();
    }
    double percent() const {
        const double wallMs = double(m_wall.nsecsElapsed()) / 1e6;
        double spent = 0;
        for (pid_t pid : decoders()) {
            // One started meanwhile counts from its start.
            double before = 0;
            for (const auto& [was, ms] : m_before)
                if (was == pid) before = ms;
            spent += std::max(0.0, processCpuMs(pid) - before);
        }
        return wallMs > 0 ? 100.0 * spent / wallMs : 0.0;
    }

private:
    std::vector<std::pair<pid_t, double>> m_before;
    QElapsedTimer m_wall;
};

// --- Pictures

// One picture asked of the loader as a screen asks it, by its name in the content or by
// its path on disk (`atPath`): the ask is made and timed as the object is made. A box ask
// gives the picture stretched over `size`; where the loader cannot ask for a box, the
// picture is stretched here, as the screens stretched it then.
class Ask {
public:
    Ask(const QString& name, bool atPath, const QSize& size, const QColor& background, bool box = false);
    Ask(const Ask&) = delete;
    Ask& operator=(const Ask&) = delete;

    // Whether the picture is there, or none is to come.
    bool settled() const { return !m_later || m_state->came; }
    // The picture once settled (null: none).
    QImage image() const { return m_later ? m_state->image : m_image; }
    double callMs() const { return m_callMs; }
    // From the ask until it settled (as far as it was waited for).
    double totalMs() const { return m_totalMs; }
    bool later() const { return m_later; }
    // Notes when it settled: call while the window thread's events run.
    void look() {
        if (settled() && !m_seen) {
            m_seen = true;
            m_totalMs = msSince(m_clock);
        }
    }

private:
    struct State {
        bool came = false;
        QImage image;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    QObject m_context;
    QElapsedTimer m_clock;
    QImage m_image;
    double m_callMs = 0;
    double m_totalMs = 0;
    bool m_later = false;
    bool m_seen = false;
};

inline Ask::Ask(const QString& name, bool atPath, const QSize& size, const QColor& background, bool box) {
#ifdef OVANTA_LATER_PICTURES
    // The loader keeps `arrived` while the picture is still to come, and lets it go
    // when the picture came at once or the file gave nothing at once: whether it
    // holds the state tells which. Whatever comes once this object is gone is not
    // taken: the ask's context is gone with it.
    Pictures::Arrived arrived = [state = m_state](const QImage& img) {
        state->came = true;
        state->image = img;
    };
    m_clock.start();
    if (box)
        m_image = atPath ? Pictures::boxedAt(name, size, background, &m_context, arrived)
                         : Pictures::boxed(name, size, background, &m_context, arrived);
    else
        m_image = atPath ? Pictures::imageAt(name, size, background, &m_context, arrived)
                         : Pictures::image(name, size, background, &m_context, arrived);
    m_callMs = msSince(m_clock);
    arrived = nullptr;
    m_later = m_image.isNull() && m_state.use_count() > 1;
#else
    const bool drawn = name.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive);
    const QSize asked = box && !drawn ? QSize() : size;
    m_clock.start();
    m_image = atPath ? Pictures::imageAt(name, asked, background) : Pictures::image(name, asked, background);
    if (box && !drawn && !m_image.isNull())
        m_image = m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_callMs = msSince(m_clock);
#endif
    m_totalMs = m_callMs;
    m_seen = !m_later;
}

// Runs the window thread's events until every ask settled or `capMs` passed: the longest
// any one of them held it.
inline double waitFor(const std::vector<Ask*>& asks, int capMs = 120000) {
    return heldWhile(
        [&asks] {
            bool all = true;
            for (Ask* a : asks) {
                a->look();
                all = all && a->settled();
            }
            return all;
        },
        capMs);
}

// Pictures asked one after another in one go, as a board asks them, and waited for
// until every one settled (or `capMs` passed).
struct Asked {
    std::vector<std::unique_ptr<Ask>> asks;
    double askingMs = 0; // all the asks together
    double heldMs = 0;   // the longest the window thread was held while they were waited for
    double totalMs = 0;  // from the first ask until the last settled
};
inline Asked askAll(const QStringList& names, const QSize& size, const QColor& background, bool box = false,
                    int capMs = 120000) {
    nextTurn();
    Asked all;
    QElapsedTimer clock;
    clock.start();
    std::vector<Ask*> waited;
    for (const QString& n : names) {
        all.asks.push_back(std::make_unique<Ask>(n, false, size, background, box));
        waited.push_back(all.asks.back().get());
    }
    all.askingMs = msSince(clock);
    all.heldMs = waitFor(waited, capMs);
    all.totalMs = msSince(clock);
    return all;
}

struct Picture {
    QImage image;
    double callMs = 0;   // the ask itself
    double windowMs = 0; // the longest the window thread was held, by the ask or while it waited
    double totalMs = 0;  // until the picture was there, or none came
    bool later = false;  // it came after the ask
};

// One picture asked and waited for until it is there (or `capMs` has passed).
inline Picture picture(const QString& name, bool atPath, const QSize& size, const QColor& background,
                       bool box = false, int capMs = 120000) {
    Ask ask(name, atPath, size, background, box);
    Picture p;
    p.callMs = p.windowMs = ask.callMs();
    p.windowMs = std::max(p.windowMs, waitFor({&ask}, capMs));
    p.totalMs = ask.totalMs();
    p.image = ask.image();
    p.later = ask.later();
    return p;
}

#ifdef OVANTA_LATER_PICTURES
// What a decoder gave for one ask made straight of it, waited for on the window thread's
// events until it came or `capMs` passed: the result (none when it did not come), and
// the longest the window thread was held, by the ask or by an event meanwhile.
template <typename Result> struct Decoded {
    std::optional<Result> result;
    double heldMs = 0;
};
template <typename Result, typename AskFn> Decoded<Result> untilDecoded(AskFn ask, int capMs) {
    QObject context;
    const auto got = std::make_shared<std::optional<Result>>();
    QElapsedTimer clock;
    clock.start();
    Decoded<Result> d;
    d.result = ask(&context, [got](const Result& r) { *got = r; });
    d.heldMs = msSince(clock);
    if (d.result) return d;
    d.heldMs = std::max(d.heldMs, heldWhile([&got] { return got->has_value(); }, capMs));
    d.result = *got;
    return d;
}

inline Decoded<DecoderProcess::Picture>
decodedPicture(DecoderProcess& decoder, const DecoderProcess::PictureAsk& ask, int capMs = 60000) {
    return untilDecoded<DecoderProcess::Picture>(
        [&](QObject* context, DecoderProcess::PictureDone done) {
            return decoder.picture(ask, context, done);
        },
        capMs);
}

inline Decoded<DecoderProcess::Frame> decodedFrame(DecoderProcess& decoder, const QString& path, int index,
                                                   int capMs = 60000) {
    return untilDecoded<DecoderProcess::Frame>(
        [&](QObject* context, DecoderProcess::FrameDone done) {
            return decoder.frame(path, index, context, done);
        },
        capMs);
}
#endif

} // namespace LoadWatch

// A music piece of the content tree, loaded and played on repeat as the games play it,
// through the platform layer and the synthesizer behind the audio library. No call may
// hold the window thread: a watchdog ends the run when one takes more than a few
// seconds, which the fuzzer reports as a find.

#include "FuzzSupport.h"
#include "platform/real/SdlAudio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <SDL_mixer.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {
constexpr qint64 kMostMs = 5000;

std::atomic<qint64> g_deadline{0}; // 0: no call under way
std::atomic<int> g_mixed{0};

qint64 nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void watch() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const qint64 deadline = g_deadline;
        if (deadline != 0 && nowMs() > deadline) {
            std::fprintf(stderr, "fuzz: a music call held the window thread for more than %lld ms\n",
                         static_cast<long long>(kMostMs));
            std::abort();
        }
    }
}

void counted(void*, Uint8*, int) {
    ++g_mixed;
}

// The device and the synthesizer, made once for the run. One piece stays loaded all
// along, so that the synthesizer keeps the soundfont's samples between inputs.
SdlMusic& music() {
    static SdlMusic* m = [] {
        qputenv("SDL_AUDIODRIVER", "dummy");
        auto* made = new SdlMusic;
        if (made->open()) {
            Mix_SetPostMix(counted, nullptr);
            static const char piece[] = "MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0";
            made->load(Fuzz::writeScratch(QStringLiteral("Vast.mid"), QByteArray(piece, sizeof piece - 1)));
        }
        std::thread(watch).detach();
        return made;
    }();
    return *m;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::guiApplication();
    SdlMusic& player = music();
    if (!player.isOpen()) return 0;
    const QString path = Fuzz::writeScratch(QStringLiteral("Stuk.mid"), Fuzz::bytes(data, size));
    g_deadline = nowMs() + kMostMs;
    const int piece = player.load(path);
    if (piece != 0) {
        // On repeat, as a game plays it, for a few mixing passes or until it ends.
        FUZZ_CHECK(player.play(piece, true));
        const int until = g_mixed + 4;
        while (g_mixed < until && player.isPlaying(piece)) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        player.stop(piece);
        FUZZ_CHECK(!player.isPlaying(piece));
        player.unload(piece);
    }
    QCoreApplication::processEvents();
    g_deadline = 0;
    return 0;
}

#include "BenchMain.h"
#include "CpuShare.h"
// The serial port to the board, the real one over a pseudo-terminal pair (socat), with a
// stand-in board (board_peer --flood) that answers the probe and then never stops
// sending, as a board left printing or a wrong device does.
//
//   Serial_Flood   the port open after the probe while the window events run for
//                  OVANTA_FLOOD_SECONDS seconds (default 3): core_percent, the
//                  process's user and system time over the wall time (target: near 0,
//                  far from a core); grown_kB, the resident memory it gained (target:
//                  next to nothing); drained_kB_per_s, what the board got sent in that
//                  time (at least what a serial line carries, 11.5 KB/s at 115200 baud)
//   Serial_ProbeFlood  a device that does not answer the probe but floods from then on,
//                  through the probe's waits (2 s, the probe, 1 s) and the reading of
//                  its answer: core_percent as above; peak_kB, the most memory it took
//                  above what the process held before (target: a few kilobytes);
//                  answer_bytes, what the probe heard (at most 4096)
//
// Without socat or the stand-in board the benchmark is skipped.
#include "PeakMemory.h"
#include "PeerBoards.h"

#include "login/ArduinoLink.h"
#include "platform/real/QtSerialPorts.h"

#include <QTest>
#include <benchmark/benchmark.h>

namespace {
struct World {};
World* g_world = nullptr;

int floodMs() {
    const int s = qEnvironmentVariableIntValue("OVANTA_FLOOD_SECONDS");
    return 1000 * (s > 0 ? s : 3);
}

void Serial_Flood(benchmark::State& state) {
    PeerBoards boards(QStringLiteral(OVANTA_BOARD_PEER));
    const QString port =
        boards.available() ? boards.add(QStringLiteral("board"), {QStringLiteral("--flood")}) : QString();
    if (port.isEmpty()) {
        state.SkipWithError("socat or the stand-in board is not available");
        return;
    }
    QtSerialPorts serial;
    if (!serial.open(port, ArduinoLink::kBaud)) {
        state.SkipWithError("the pseudo-terminal does not open");
        return;
    }
    serial.write(ArduinoLink::probe());
    if (!QTest::qWaitFor([&] { return boards.flooded(QStringLiteral("board")) > 0; }, 5000)) {
        state.SkipWithError("the stand-in board does not flood");
        return;
    }
    double percent = 0;
    long grownKb = 0;
    double drained = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKb("VmRSS");
        const qint64 from = boards.flooded(QStringLiteral("board"));
        CpuMeter cpu;
        runEventsFor(floodMs());
        percent = cpu.percent();
        malloc_trim(0);
        grownKb = statusKb("VmRSS") - before;
        drained = double(boards.flooded(QStringLiteral("board")) - from) / 1024 / (floodMs() / 1000.0);
    }
    state.counters["core_percent"] = percent;
    state.counters["grown_kB"] = double(grownKb);
    state.counters["drained_kB_per_s"] = drained;
}

void Serial_ProbeFlood(benchmark::State& state) {
    double percent = 0;
    long peakKb = 0;
    qsizetype answered = 0;
    for (auto _ : state) {
        PeerBoards boards(QStringLiteral(OVANTA_BOARD_PEER));
        const QString port = boards.available()
                                 ? boards.add(QStringLiteral("device"),
                                              {QStringLiteral("--silent"), QStringLiteral("--flood")})
                                 : QString();
        QtSerialPorts serial;
        if (port.isEmpty() || !serial.open(port, ArduinoLink::kBaud)) {
            state.SkipWithError("socat or the stand-in board is not available");
            return;
        }
        resetPeak();
        const long before = statusKb("VmRSS");
        CpuMeter cpu;
        serial.wait(2000);
        serial.write(ArduinoLink::probe());
        serial.wait(1000);
        QByteArray answer;
        while (answer.size() < ArduinoLink::kLongestAnswer && serial.bytesWaiting() != 0)
            answer += serial.readAll();
        percent = cpu.percent();
        peakKb = statusKb("VmHWM") - before;
        answered = answer.size();
    }
    state.counters["core_percent"] = percent;
    state.counters["peak_kB"] = double(peakKb);
    state.counters["answer_bytes"] = double(answered);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("Serial_Flood", Serial_Flood)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Serial_ProbeFlood", Serial_ProbeFlood)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, g_world);
}

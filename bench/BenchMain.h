#pragma once

// The main of every benchmark program: Qt off screen, Google Benchmark's own options,
// and the benchmark's world (program folder, database, screens) made before the first
// benchmark and dropped before the application goes.

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

template <typename World> int runBenchmarks(int argc, char** argv, World*& world) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    auto owned = std::make_unique<World>();
    world = owned.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    world = nullptr;
    owned.reset();
    return 0;
}

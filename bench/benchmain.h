/*
 * Expands into a `main` that creates the Qt application object before Google Benchmark reads its
 * arguments, keeps it alive across every benchmark, and always returns 0.
 */
#pragma once
// The main of a benchmark program whose code needs a Qt application object. Widgets and
// pictures are drawn offscreen unless the caller chose a platform.

#include <QtGlobal>

#include <benchmark/benchmark.h>

// The platform variable must be set before `TApplication` is constructed, and the application goes
// before `benchmark::Initialize` so that Qt removes its own options from `argc` and `argv` first.
#define KYRVEX_BENCHMARK_MAIN_WITH(TApplication)                                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        TApplication app(argc, argv);                                                                                  \
        ::benchmark::Initialize(&argc, argv);                                                                          \
        ::benchmark::RunSpecifiedBenchmarks();                                                                         \
        ::benchmark::Shutdown();                                                                                       \
        return 0;                                                                                                      \
    }

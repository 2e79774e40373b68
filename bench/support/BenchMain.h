#pragma once

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QtGlobal>

namespace benchsupport
{

// Offscreen, unless the run chose a platform of its own.
inline void offscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the command line selects, through the reporter given or the console's.
inline void runBenchmarks(int &argc, char **argv, benchmark::BenchmarkReporter *reporter = nullptr)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
}

// The main of a benchmark that needs nothing but a Qt application of its kind.
template <class Application>
int benchmarkMain(int argc, char **argv)
{
    offscreenUnlessChosen();
    Application app(argc, argv);
    runBenchmarks(argc, argv);
    benchmark::Shutdown();
    return 0;
}

// A temporary folder for a benchmark's files that is its settings folder too, so that a run of
// the window neither reads nor changes the user's settings.
struct BenchFolder {
    QTemporaryDir dir;
    BenchFolder() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
};

} // namespace benchsupport

/*
 * Shared main and iteration loop for benchmarks that measure fresh child processes: with the flag
 * first the binary does one child's work; otherwise it starts the launcher, runs the benchmarks
 * and stops the launcher.
 */
#include "bench/support/child_benchmark.h"

#include <algorithm>

namespace hw::bench {

int childBenchmarkMain(int argc, char** argv, std::string_view childFlag, int (*child)(int, char**),
                       ChildLauncher& launcher)
{
    if (argc >= 2 && argv[1] == childFlag)
        return child(argc, argv);
    // Started before any benchmark runs, while this process is still small.
    launcher.start();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    launcher.stop();
    return 0;
}

ChildRuns runChildIterations(benchmark::State& state, ChildLauncher& launcher, const std::vector<std::string>& argv)
{
    ChildRuns runs;
    for (auto _ : state) {
        const ChildRun r = launcher.run(argv);
        if (!r.ok) {
            runs.ok = false;
            runs.exitCode = r.exitCode;
            break;
        }
        // Only takes effect when the benchmark uses manual time; milliseconds become seconds here.
        state.SetIterationTime(r.wallMs / 1e3);
        runs.wallMs += r.wallMs;
        runs.cpuMs += r.cpuMs;
        runs.peakMiB = std::max(runs.peakMiB, r.peakMiB);
    }
    return runs;
}

}  // namespace hw::bench

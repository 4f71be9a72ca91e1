#pragma once
// Benchmark programs that time themselves as fresh processes: the program is its own child,
// started from a launcher (see child_launcher.h) with a flag that selects the child's work.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/support/child_launcher.h"

namespace hw::bench {

// main() of such a program: with `childFlag` as the first argument it runs `child` on the
// arguments as given; otherwise it starts `launcher` while the process is still small, runs the
// benchmarks and stops the launcher.
int childBenchmarkMain(int argc, char** argv, std::string_view childFlag, int (*child)(int, char**),
                       ChildLauncher& launcher);

// What the children of a benchmark's iterations did: their summed times and highest peak.
struct ChildRuns {
    bool ok = true;
    int exitCode = 0;  // of the run that failed
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

// Runs `argv` once per iteration, each iteration timed by the child's wall time (the benchmark
// uses manual time); stops at the first failure.
ChildRuns runChildIterations(benchmark::State& state, ChildLauncher& launcher, const std::vector<std::string>& argv);

}  // namespace hw::bench

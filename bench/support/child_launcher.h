#pragma once
// Programs started from a small process forked first thing in main(), so that their peak memory
// (ru_maxrss from wait4) is their own. Linux hands a child the peak of the process it was forked
// from and keeps it across exec: a child forked from a benchmark that already holds a large
// drawing would report at least that size.

#include <string>
#include <vector>

namespace hw::bench {

struct ChildRun {
    bool ok = false;
    int exitCode = -1;
    double wallMs = 0;
    double cpuMs = 0;  // user + system
    double peakMiB = 0;
};

class ChildLauncher {
public:
    // Call before anything large is allocated: the launcher's own size is the floor of every
    // child's peak.
    void start();
    // Runs argv[0] with these arguments (its standard output goes to standard error, which
    // keeps the benchmark's results clean) and waits for it.
    ChildRun run(const std::vector<std::string>& argv);
    void stop();

private:
    int pid_ = -1;
    int toLauncher_ = -1;
    int fromLauncher_ = -1;
};

// The running program's own path, for running it again as a child.
std::string ownExecutable();

// This process's resident memory now, from /proc/self/statm; 0 when unknown.
double residentMiB();

}  // namespace hw::bench

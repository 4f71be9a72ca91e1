/*
 * Runs benchmark children from a helper process forked early, which talks to the parent over two
 * pipes. run() sends an argument list as a count and length-prefixed strings; the helper forks,
 * execs and waits with wait4, then sends back a raw ChildRun with wall time, CPU time, exit code
 * and peak memory. start() must come before run(). stop() closes both pipes, which ends the
 * helper's read loop, then reaps it. A failed start leaves the descriptors at -1, so run() returns
 * a failed ChildRun.
 */
#include "bench/support/child_launcher.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hw::bench {

namespace {

double millis(const timeval& t)
{
    // Seconds to ms plus microseconds over 1000: 2 s and 500000 µs give 2500 ms.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

double nowMs()
{
    timespec t{};
    // Monotonic, so changes to the system clock do not skew wall times.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Repeats `io` (read or write) until `size` bytes have gone through; false at an error or end of file.
template <class Byte, class Io>
bool transferAll(Io io, int fd, Byte* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = io(fd, data, size);
        // A call cut short by a signal is retried; end of file (0) or any other error counts as
        // failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size)
{
    return transferAll(::read, fd, static_cast<char*>(data), size);
}

bool writeAll(int fd, const void* data, size_t size)
{
    return transferAll(::write, fd, static_cast<const char*>(data), size);
}

// The launcher's loop: one argument list in, one child run, its figures out.
[[noreturn]] void serve(int in, int out)
{
    for (;;) {
        std::uint32_t count = 0;
        // End of input means the parent closed the request pipe in stop(); _exit skips atexit
        // handlers and static destructors copied from the parent by fork.
        if (!readAll(in, &count, sizeof count))
            _exit(0);
        std::vector<std::string> args(count);
        for (std::string& a : args) {
            std::uint32_t size = 0;
            if (!readAll(in, &size, sizeof size))
                _exit(0);
            a.resize(size);
            if (!readAll(in, a.data(), size))
                _exit(0);
        }
        ChildRun r;
        const double start = nowMs();
        const pid_t child = fork();
        if (child == 0) {
            close(in);
            close(out);
            // execv does not search PATH, so argv[0] must be a path.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv fails; exit code 127 makes the run not ok.
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        // If fork or wait4 fails, r keeps its defaults (not ok, exit code -1) and is still sent,
        // so the parent is not left waiting.
        if (child > 0 && wait4(child, &status, 0, &usage) == child) {
            r.wallMs = nowMs() - start;
            // A child ended by a signal reports -1.
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            r.ok = r.exitCode == 0;
            r.cpuMs = millis(usage.ru_utime) + millis(usage.ru_stime);
            r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;  // KiB on Linux
        }
        // Sent as raw bytes; both ends are the same program, so the struct layout matches.
        if (!writeAll(out, &r, sizeof r))
            _exit(0);
    }
}

}  // namespace

void ChildLauncher::start()
{
    int request[2];
    int reply[2];
    if (pipe(request) != 0)
        return;
    if (pipe(reply) != 0) {
        close(request[0]);
        close(request[1]);
        return;
    }
    pid_ = fork();
    // The helper keeps only the request read end and the reply write end; serve never returns.
    if (pid_ == 0) {
        close(request[1]);
        close(reply[0]);
        serve(request[0], reply[1]);
    }
    // The parent drops the helper's ends even when fork failed, so a dead helper shows up as end
    // of file on reads.
    close(request[0]);
    close(reply[1]);
    if (pid_ < 0) {
        close(request[1]);
        close(reply[0]);
        return;
    }
    toLauncher_ = request[1];
    fromLauncher_ = reply[0];
}

ChildRun ChildLauncher::run(const std::vector<std::string>& argv)
{
    ChildRun r;
    if (toLauncher_ < 0)
        return r;
    const auto count = static_cast<std::uint32_t>(argv.size());
    bool sent = writeAll(toLauncher_, &count, sizeof count);
    for (const std::string& a : argv) {
        const auto size = static_cast<std::uint32_t>(a.size());
        sent = sent && writeAll(toLauncher_, &size, sizeof size) && writeAll(toLauncher_, a.data(), a.size());
    }
    // Any short write or read gives a default, failed ChildRun.
    if (!sent || !readAll(fromLauncher_, &r, sizeof r))
        return ChildRun{};
    return r;
}

void ChildLauncher::stop()
{
    if (toLauncher_ < 0)
        return;
    // Closing the request pipe makes the helper's next read see end of file and exit; waitpid then
    // reaps it.
    close(toLauncher_);
    close(fromLauncher_);
    toLauncher_ = fromLauncher_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string ownExecutable()
{
    // Linux only: /proc/self/exe links to the running binary.
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

double residentMiB()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    if (read != 2)
        return 0;
    // The second statm field counts resident pages: 2560 pages of 4096 bytes is 10 MiB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace hw::bench

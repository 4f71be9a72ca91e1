/*
 * Runs a test body in a forked child whose address space is capped, and reports how the child
 * ended as a short string. The child adds the headroom to its own current size from
 * /proc/self/statm, sets RLIMIT_AS, runs the body and always leaves through _exit with a status
 * code. The parent waits for it and maps the signal or exit code to text. memoryCapsWork answers
 * false in AddressSanitizer builds.
 */
#include "tests/support/memory_limit.h"

#include <fstream>
#include <new>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hw::test {

namespace {

// The address space the process uses now, from /proc/self/statm (in pages).
std::size_t addressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    // The first field of statm is the total program size in pages; if the file cannot be read,
    // pages stays 0 and the result is 0.
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

bool memoryCapsWork()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

std::string runWithMemoryCap(std::size_t headroom, const std::function<bool()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        // Whatever happens, the child ends here: it must never return into the test runner.
        const rlim_t limit = addressSpaceInUse() + headroom;
        // Soft and hard limits are equal, so the body cannot raise its own cap.
        const rlimit cap{limit, limit};
        if (::setrlimit(RLIMIT_AS, &cap) != 0)
            ::_exit(3);
        try {
            ::_exit(body() ? 0 : 1);
        } catch (const std::bad_alloc&) {
            ::_exit(4);
        } catch (...) {
            ::_exit(5);
        }
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return "lost the child";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status))
        return "ended oddly";
    // Codes 3, 4 and 5 are the ones the child chooses itself; 1 (body answered false) and any
    // other code fall to "failed".
    switch (WEXITSTATUS(status)) {
    case 0:
        return "ok";
    case 3:
        return "could not cap the address space";
    case 4:
        return "threw std::bad_alloc";
    case 5:
        return "threw";
    default:
        return "failed";
    }
}

}  // namespace hw::test

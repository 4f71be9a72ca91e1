/*
 * Refuses a key whose last recorded use, in steady-clock milliseconds, is under kEchoMs old; every
 * call records its time, so even a refused echo restarts the window.
 */
#include "canvas/key_debounce.h"

#include <chrono>

namespace hw {

TKeyDebounce::TKeyDebounce()
    : clock([] {
          using namespace std::chrono;
          return static_cast<std::int64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
      })
{
}

bool TKeyDebounce::allows(const std::string& key)
{
    const std::int64_t now = clock();
    const auto it = lastUse_.find(key);
    const bool allowed = it == lastUse_.end() || now - it->second >= kEchoMs;
    lastUse_[key] = now;
    return allowed;
}

}  // namespace hw

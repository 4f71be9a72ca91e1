#pragma once
// One press of an F key can reach its toggle twice (its shortcut and the key handler); a repeat
// of the same key this soon after is taken as that echo and refused.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace hw {

class TKeyDebounce {
public:
    static constexpr std::int64_t kEchoMs = 400;

    // Measures with a steady clock.
    TKeyDebounce();

    // Records the use of `key`; false when its previous use is less than kEchoMs old.
    bool allows(const std::string& key);
    // Every key counts as unused.
    void forget() { lastUse_.clear(); }

    // Milliseconds of a steady clock: the platform's, or a test's.
    std::function<std::int64_t()> clock;

private:
    std::map<std::string, std::int64_t> lastUse_;
};

}  // namespace hw

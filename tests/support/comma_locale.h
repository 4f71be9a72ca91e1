#pragma once
// Switches the C and C++ locales to a comma-decimal one for the lifetime of the guard, so a
// test can show that nothing the program writes or reads depends on the user's locale.

#include <locale>
#include <string>

namespace hw::test {

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // False when the machine has no such locale (scripts/setup creates de_DE.UTF-8).
    bool active() const { return active_; }

private:
    std::string oldC_;
    std::locale oldCpp_;
    bool active_ = false;
};

}  // namespace hw::test

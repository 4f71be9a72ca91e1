#pragma once
// Switches the C and C++ locales to a comma-decimal one for the lifetime of the guard, so a
// test can show that nothing the program writes or reads depends on the user's locale. A
// machine without that locale fails the running test: a check that silently runs under the
// C locale would prove nothing.

#include <initializer_list>
#include <locale>
#include <string>

namespace hw::test {

class CommaDecimalLocale {
public:
    CommaDecimalLocale() : CommaDecimalLocale({"de_DE.UTF-8", "de_DE.utf8"}) {}
    // The first of `names` the machine has.
    explicit CommaDecimalLocale(std::initializer_list<const char*> names);
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

private:
    std::string oldC_;
    std::locale oldCpp_;
};

}  // namespace hw::test

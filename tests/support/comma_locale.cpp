/*
 * Switches the process to the first comma-decimal locale that the C library accepts, setting both
 * the C and the C++ global locale, and checks that it formats 1.5 as "1,5". The destructor puts
 * back the locales saved before the switch; finding no named locale fails the test.
 */
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace hw::test {

CommaDecimalLocale::CommaDecimalLocale(std::initializer_list<const char*> names)
{
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the returned string.
    oldC_ = current ? current : "C";
    oldCpp_ = std::locale::global(std::locale::classic());
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name)) {
            std::locale::global(std::locale(name));
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.1f", 1.5);
            if (std::string(buf) != "1,5")
                ADD_FAILURE() << name << " does not write a decimal comma (1.5 became " << buf << ")";
            return;
        }
    }
    // Only reached when no name was accepted; the locales stay as saved.
    ADD_FAILURE() << "The comma-decimal locale " << (names.size() ? *names.begin() : "")
                  << " is missing; scripts/setup generates de_DE.UTF-8";
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    std::setlocale(LC_ALL, oldC_.c_str());
    std::locale::global(oldCpp_);
}

}  // namespace hw::test

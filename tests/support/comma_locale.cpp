#include "tests/support/comma_locale.h"

#include <clocale>
#include <cstdio>

namespace hw::test {

CommaDecimalLocale::CommaDecimalLocale()
{
    const char* current = std::setlocale(LC_ALL, nullptr);
    oldC_ = current ? current : "C";
    oldCpp_ = std::locale::global(std::locale::classic());
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_ALL, name)) {
            std::locale::global(std::locale(name));
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.1f", 1.5);
            active_ = std::string(buf) == "1,5";
            break;
        }
    }
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    std::setlocale(LC_ALL, oldC_.c_str());
    std::locale::global(oldCpp_);
}

}  // namespace hw::test

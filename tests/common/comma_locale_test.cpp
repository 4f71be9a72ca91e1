// The guard the locale tests share: it must really switch to a decimal comma and back, and a
// machine without the locale must fail the test rather than let it pass under the C locale.

#include "tests/support/comma_locale.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace hw {
namespace {

std::string printed(double value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

TEST(CommaDecimalLocale, WritesACommaWhileItLivesAndRestoresThePoint)
{
    {
        test::CommaDecimalLocale comma;
        EXPECT_EQ(printed(1.5), "1,5");
    }
    EXPECT_EQ(printed(1.5), "1.5");
}

TEST(CommaDecimalLocale, AMissingLocaleFailsTheTestNamingTheSetup)
{
    EXPECT_NONFATAL_FAILURE({ test::CommaDecimalLocale missing({"xx_NOWHERE.UTF-8"}); },
                            "xx_NOWHERE.UTF-8 is missing; scripts/setup generates de_DE.UTF-8");
    EXPECT_EQ(printed(1.5), "1.5");
}

}  // namespace
}  // namespace hw

#include "common/number_format.h"

#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

struct FormatCase {
    double value;
    const char* general15;
};

const FormatCase kGeneral15[] = {
    {0, "0"},
    {3, "3"},
    {-2.5, "-2.5"},
    {static_cast<float>(35.7818908691406), "35.7818908691406"},
    {static_cast<float>(61.6630401611328), "61.6630401611328"},
    {1.5e-5, "1.5E-5"},
    {0.0001, "0.0001"},
    {-0.00012, "-0.00012"},
    {123456789012345.0, "123456789012345"},
    {1234567890123456.0, "1.23456789012346E15"},
    {1e20, "1E20"},
    {0.1, "0.1"},
};

struct Float17Case {
    float value;
    const char* text;
};

const Float17Case kFloat17[] = {
    {0, "0.0"}, {10, "10.0"}, {0.5f, "0.5"}, {1.8f, "1.7999999523162842"},
    {3.85f, "3.8499999046325684"}, {0.8f, "0.80000001192092896"}, {-3, "-3.0"}, {1.5e-5f, "1.4999999621068127E-5"},
};

void checkAllFormats()
{
    for (const auto& c : kGeneral15)
        EXPECT_EQ(formatGeneral15(c.value), c.general15);
    for (const auto& c : kFloat17)
        EXPECT_EQ(formatFloat17(c.value), c.text);
    EXPECT_EQ(formatFixed(0.5, 2), "0.50");
    EXPECT_EQ(formatFixed(10, 3), "10.000");
    EXPECT_EQ(formatBool(true), "-1");
    EXPECT_EQ(formatBool(false), "0");
    EXPECT_EQ(formatInt(-42), "-42");
    EXPECT_EQ(parseDouble("1.5"), 1.5);
    EXPECT_EQ(parseDouble("1,5"), std::nullopt);
}

TEST(NumberFormat, Tables)
{
    checkAllFormats();
}

TEST(NumberFormat, TablesUnderACommaDecimalLocale)
{
    test::CommaDecimalLocale comma;
    checkAllFormats();
}

TEST(NumberFormat, FifteenAndSeventeenDigitTextsReadBackToTheSameSingle)
{
    for (float v : {1.8f, 3.85f, 0.8f, 35.78189f, -1234.567f, 1e-6f, 3.4e37f}) {
        EXPECT_EQ(parseFloat(formatFloat17(v)), v);
        EXPECT_EQ(parseFloat(formatGeneral15(v)), v);
    }
}

TEST(NumberFormat, ParsingRejectsJunkAndNonFinite)
{
    for (const char* bad : {"", " ", "abc", "1.5x", "nan", "inf", "1e999", "--1", "1 2"})
        EXPECT_EQ(parseDouble(bad), std::nullopt) << bad;
    EXPECT_EQ(parseFloat("1e39"), std::nullopt);  // beyond single range
    EXPECT_EQ(parseDouble(" +2.5E-3 "), 0.0025);
    EXPECT_EQ(parseInt("-17"), -17);
    EXPECT_EQ(parseInt("1.0"), std::nullopt);
    EXPECT_EQ(parseInt("99999999999999999999"), std::nullopt);
}

}  // namespace
}  // namespace hw

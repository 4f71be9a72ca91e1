/*
 * Tests the program's number text: a 15-significant-digit general form, a 17-digit form for
 * singles, fixed, boolean and integer forms, and strict parsing. The same tables run under the
 * default locale and under a comma-decimal locale, showing that neither output nor parsing follows
 * the locale. Randomized tests hold the quick plain-decimal parser to std::from_chars bit for bit,
 * and writeGeneral to a reference built on std::to_chars.
 */
#include "common/number_format.h"

#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace hw {
namespace {

struct FormatCase {
    double value;
    const char* general15;
};

// Up to 15 significant digits with trailing zeros dropped. The exponent form starts below 1e-4
// (1.5e-5 gives "1.5E-5", while 0.0001 stays plain) and at 16 integer digits (1234567890123456
// gives "1.23456789012346E15"). The float casts show a single widened to double and printed at 15
// digits.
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

// 17 significant digits of the single's exact value with at least one decimal place, so 10 prints
// "10.0" and 1.8f shows its stored value 1.7999999523162842.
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
    // true is written as "-1", not "1".
    EXPECT_EQ(formatBool(true), "-1");
    EXPECT_EQ(formatBool(false), "0");
    EXPECT_EQ(formatInt(-42), "-42");
    EXPECT_EQ(parseDouble("1.5"), 1.5);
    // A comma decimal is refused even while the comma locale is active.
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
    // Both the 17-digit and the 15-digit texts must read back to the very same single.
    for (float v : {1.8f, 3.85f, 0.8f, 35.78189f, -1234.567f, 1e-6f, 3.4e37f}) {
        EXPECT_EQ(parseFloat(formatFloat17(v)), v);
        EXPECT_EQ(parseFloat(formatGeneral15(v)), v);
    }
}

TEST(NumberFormat, ParsingRejectsJunkAndNonFinite)
{
    for (const char* bad : {"", " ", "abc", "1.5x", "nan", "inf", "1e999", "--1", "1 2"})
        EXPECT_EQ(parseDouble(bad), std::nullopt) << bad;
    // 1e39 is a valid double but beyond the largest single (about 3.4e38), so parseFloat refuses
    // it.
    EXPECT_EQ(parseFloat("1e39"), std::nullopt);  // beyond single range
    EXPECT_EQ(parseDouble(" +2.5E-3 "), 0.0025);
    EXPECT_EQ(parseInt("-17"), -17);
    EXPECT_EQ(parseInt("1.0"), std::nullopt);
    // Twenty nines overflow the integer type and are refused.
    EXPECT_EQ(parseInt("99999999999999999999"), std::nullopt);
}

// The quick way through plain decimals must give from_chars's value bit for bit, and take
// nothing else.
TEST(NumberFormat, PlainDecimalsReadAsFromCharsReadsThem)
{
    // A fixed seed makes any failing text repeat from run to run.
    std::mt19937_64 random(20261213);
    std::vector<std::string> texts = {"0", "-0", "0.0", "-0.0", "5.", ".5", "999999999999999", "0.000000000000001",
                                      "123456789.012345", "-3.41708874702454", "10.0", "0.1", "0.3"};
    for (int i = 0; i < 20000; ++i) {
        char buf[64];
        // A random 53-bit integer scaled by 2^0 to 2^-79, printed fixed with 0 to 15 decimals,
        // alternating in sign.
        const double v = std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80));
        const auto res = std::to_chars(buf, buf + sizeof buf, i % 2 ? v : -v, std::chars_format::fixed,
                                       static_cast<int>(random() % 16));
        texts.emplace_back(buf, res.ptr);
    }
    int taken = 0;
    for (const std::string& text : texts) {
        const auto plain = parsePlainDecimal(text);
        double expected = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto digitCount = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The quick path must take a text exactly when it has at most 15 digits, for every text in
        // the list.
        ASSERT_EQ(plain.has_value(), digitCount <= 15) << text;
        if (!plain)
            continue;
        ++taken;
        ASSERT_EQ(res.ec, std::errc()) << text;
        // Bit patterns are compared so that -0 and 0 count as different.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*plain), std::bit_cast<std::uint64_t>(expected)) << text;
    }
    // Guards against a generator change that leaves the quick path hardly exercised.
    EXPECT_GT(taken, 5000);
    for (const char* other : {"", "-", ".", "+1", " 1", "1 ", "1e5", "1E-3", "1.2.3", "0x10", "1,5", "--1", "nan"})
        EXPECT_EQ(parsePlainDecimal(other), std::nullopt) << other;
}

// printf's %g through to_chars, with the files' exponent form: the text the exact decimal
// expansion, rounded half to even, must give.
std::string referenceGeneral(double value, int digits)
{
    // to_chars in general form gives e.g. "1.5e-05"; stoi then drops the zero padding and any plus
    // sign, giving "1.5E-5".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    std::string text(buf, res.ptr);
    const auto e = text.find('e');
    if (e == std::string::npos)
        return text;
    const int exponent = std::stoi(text.substr(e + 1));
    return text.substr(0, e) + "E" + std::to_string(exponent);
}

TEST(NumberFormat, GeneralTextIsTheCorrectlyRoundedDecimal)
{
    std::vector<double> values = {
        1.0f + 0x1p-17f,      // 1.00000762939453125: a tie at 17 digits, kept even
        1.0f + 3 * 0x1p-17f,  // a tie rounded up to even
        0.5, 0.25, 1e-4, 9.99999e-5, 0.000099999999999999991, 1e15, 1e16, 1e17, 9.9999999999999999e16,
        123456789012345678.0, 0.1f, 1e-10, 1e-11, 1e22, 1e23, 3.4028234663852886e38, 1.17549435e-38f,
        5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 999999999999999.9, 99999.999999999999,
    };
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 3000; ++i) {
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d))
            values.push_back(d);
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 100)));
    }
    for (const double v : values) {
        // Zero and non-finite values are skipped; the special-values test covers them.
        if (!std::isfinite(v) || v == 0)
            continue;
        for (const double x : {v, -v}) {
            for (int digits = 1; digits <= 17; ++digits) {
                char buf[kMaxNumberText];
                // writeGeneral writes into the caller's kMaxNumberText buffer and returns the end
                // of the text.
                const std::string text(buf, writeGeneral(buf, x, digits));
                ASSERT_EQ(text, referenceGeneral(x, digits)) << digits << " digits of " << x;
            }
        }
    }
}

TEST(NumberFormat, SpecialValues)
{
    // Negative zero prints with no sign in both forms.
    EXPECT_EQ(formatGeneral15(-0.0), "0");
    EXPECT_EQ(formatFloat17(-0.0f), "0.0");
    EXPECT_EQ(formatGeneral15(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(formatFloat17(std::numeric_limits<float>::infinity()), "INF");
    EXPECT_EQ(formatFloat17(-std::numeric_limits<float>::infinity()), "-INF");
    EXPECT_EQ(formatFloat17(16777216.0f), "16777216.0");
    EXPECT_EQ(formatFloat17(3.4028235e38f), "3.4028234663852886E38");
    EXPECT_EQ(formatFloat17(1e-45f), "1.4012984643248171E-45");
}

}  // namespace
}  // namespace hw

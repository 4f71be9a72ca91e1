/*
 * Tests the value readers and writers of the file format: readFloat, readDouble, readBool, readInt
 * and readPoint take JSON numbers as well as numbers kept in strings, both the 17-digit text and
 * older 15-digit text, and give an empty optional for anything else. floatString, boolString,
 * intString and pointArray produce forms that these readers take back exactly. The reader tables
 * run twice, once under a comma-decimal locale, and findMember looks up a key only in objects.
 */
#include "common/json_values.h"

#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <limits>

namespace hw {
namespace {

constexpr float kMaxSingle = std::numeric_limits<float>::max();

// Values are given as JSON text so that each case carries its exact JSON type.
struct FloatCase {
    const char* json;
    std::optional<float> expected;
};

// A JSON number reads directly, and true/false read as 1 and 0; a string must hold, after trimming
// spaces, a decimal number with '.' that lands in float range. The 15-digit text of the largest
// float lies just above it yet reads as kMaxSingle, while 1e39 and -3.5e38 are refused.
const FloatCase kFloats[] = {
    {R"("1.7999999523162842")", 1.8f},
    {R"("1.79999995231628")", 1.8f},  // older 15-digit text
    {R"("0")", 0.0f},
    {R"("0.0")", 0.0f},
    {R"("-3.0")", -3.0f},
    {R"(" 2.5 ")", 2.5f},
    {R"("1.4999999621068127E-5")", 1.5e-5f},
    {R"("1e3")", 1000.0f},
    {R"("3.40282346638529E38")", kMaxSingle},  // the largest single in 15 digits rounds up past it
    {R"("-3.4028234663852886E38")", -kMaxSingle},
    {"1.8", 1.8f},
    {"10", 10.0f},
    {"-7", -7.0f},
    {"true", 1.0f},
    {"false", 0.0f},
    {R"("")", std::nullopt},
    {R"("abc")", std::nullopt},
    {R"("1,5")", std::nullopt},
    {R"("1.5x")", std::nullopt},
    {R"("nan")", std::nullopt},
    {R"("NaN")", std::nullopt},
    {R"("inf")", std::nullopt},
    {R"("1e39")", std::nullopt},
    {"1e39", std::nullopt},
    {"-3.5e38", std::nullopt},
    {"null", std::nullopt},
    {"[1]", std::nullopt},
    {R"({"v":1})", std::nullopt},
};

struct BoolCase {
    const char* json;
    std::optional<bool> expected;
};

// Strings match true/false in any case after trimming, or any number, where non-zero means true;
// JSON numbers count as true when non-zero, so 0.5 is true and 0.0 false.
const BoolCase kBools[] = {
    {R"("-1")", true},   {R"("0")", false},     {R"("1")", true},       {R"("2")", true},
    {R"("0.0")", false}, {R"("true")", true},   {R"("TRUE")", true},    {R"("False")", false},
    {R"(" true ")", true}, {"true", true},      {"false", false},       {"0", false},
    {"-1", true},        {"0.5", true},         {"0.0", false},         {"18446744073709551615", true},
    {R"("")", std::nullopt}, {R"("yes")", std::nullopt}, {R"("nan")", std::nullopt},
    {R"("t")", std::nullopt}, {"null", std::nullopt}, {"[]", std::nullopt}, {"{}", std::nullopt},
};

struct IntCase {
    const char* json;
    std::optional<int> expected;
};

// A JSON number must be whole and within int range, so 3.0 gives 3; a string must be a plain
// signed integer, so "1e3" fails although it is whole. Booleans are refused here, though readFloat
// takes them.
const IntCase kInts[] = {
    {R"("829")", 829},
    {R"("-1")", -1},
    {R"(" 7 ")", 7},
    {R"("+5")", 5},
    {R"("2147483647")", 2147483647},
    {R"("-2147483648")", std::numeric_limits<int>::min()},
    {"42", 42},
    {"-7", -7},
    {"3.0", 3},
    {"2147483647", 2147483647},
    {"-2147483648", std::numeric_limits<int>::min()},
    {R"("1.5")", std::nullopt},
    {R"("1e3")", std::nullopt},
    {R"("abc")", std::nullopt},
    {R"("")", std::nullopt},
    {R"("2147483648")", std::nullopt},
    {R"("99999999999999999999")", std::nullopt},
    {"1.5", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"18446744073709551615", std::nullopt},
    {"1e300", std::nullopt},
    {"true", std::nullopt},
    {"null", std::nullopt},
    {"[1]", std::nullopt},
};

struct PointCase {
    const char* json;
    std::optional<TPointF> expected;
};

// A point needs an array of exactly two elements, each readable by readFloat, so numbers in
// strings work but null or 1e39 do not.
const PointCase kPoints[] = {
    {"[1.7999999523162842,2.0]", TPointF(1.8f, 2)},
    {"[0,0]", TPointF(0, 0)},
    {"[-12.5, 3e-3]", TPointF(-12.5f, 0.003f)},
    {R"(["1.5","2"])", TPointF(1.5f, 2)},
    {"[1]", std::nullopt},
    {"[]", std::nullopt},
    {"[1,2,3]", std::nullopt},
    {R"("1,2")", std::nullopt},
    {R"({"x":1,"y":2})", std::nullopt},
    {R"([1,"a"])", std::nullopt},
    {"[1,null]", std::nullopt},
    {"[1e39,0]", std::nullopt},
    {"null", std::nullopt},
};

// Shared by both reader tests; the second runs it under a comma-decimal locale.
void checkReaders()
{
    for (const auto& c : kFloats) {
        SCOPED_TRACE(c.json);
        const auto got = readFloat(Json::parse(c.json));
        EXPECT_EQ(got, c.expected);
        // Whatever readFloat accepts, readDouble must accept too.
        if (c.expected) {
            EXPECT_TRUE(readDouble(Json::parse(c.json)).has_value());
        }
    }
    for (const auto& c : kBools)
        EXPECT_EQ(readBool(Json::parse(c.json)), c.expected) << c.json;
    for (const auto& c : kInts)
        EXPECT_EQ(readInt(Json::parse(c.json)), c.expected) << c.json;
    for (const auto& c : kPoints) {
        SCOPED_TRACE(c.json);
        const auto got = readPoint(Json::parse(c.json));
        // ASSERT stops the case before the components of an empty result are read.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->x, c.expected->x);
            EXPECT_EQ(got->y, c.expected->y);
        }
    }
}

TEST(JsonValues, ReadersAcceptCurrentAndOlderFormsAndRejectTheRest)
{
    checkReaders();
}

TEST(JsonValues, ReadersDoNotDependOnTheLocale)
{
    test::CommaDecimalLocale comma;
    checkReaders();
}

TEST(JsonValues, DoublesKeepTheirPrecision)
{
    // readDouble does not go through float: "0.1" gives the double 0.1, and "1e39" is in range.
    EXPECT_EQ(readDouble(Json("0.1")), 0.1);
    EXPECT_EQ(readDouble(Json(1e300)), 1e300);
    EXPECT_EQ(readDouble(Json("1e39")), 1e39);
    EXPECT_EQ(readDouble(Json("junk")), std::nullopt);
}

TEST(JsonValues, WritersProduceTheFileFormsAndReadBack)
{
    EXPECT_EQ(floatString(1.8f), Json("1.7999999523162842"));
    // Whole values keep ".0", and true is written as "-1".
    EXPECT_EQ(floatString(10), Json("10.0"));
    EXPECT_EQ(floatString(0), Json("0.0"));
    EXPECT_EQ(boolString(true), Json("-1"));
    EXPECT_EQ(boolString(false), Json("0"));
    EXPECT_EQ(intString(829), Json("829"));
    EXPECT_EQ(intString(-1), Json("-1"));
    EXPECT_EQ(toJsonText(pointArray({1.8f, -3})), "[1.7999999523162842,-3.0]");

    for (const float v : {1.8f, -0.8f, 35.7818908691406f, 1e-7f, kMaxSingle, -kMaxSingle}) {
        EXPECT_EQ(readFloat(floatString(v)), v);
        // v / 3 * 2 gives a y with a long fraction, so both components must survive the text
        // exactly.
        const auto p = readPoint(*parseJson(toJsonText(pointArray({v, v / 3 * 2}))));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, v);
        EXPECT_EQ(p->y, v / 3 * 2);
    }
    for (const bool b : {true, false})
        EXPECT_EQ(readBool(boolString(b)), b);
    EXPECT_EQ(readInt(intString(-2147483647)), -2147483647);
}

TEST(JsonValues, FindMemberOnlyLooksIntoObjects)
{
    const Json object = {{"id", "5"}, {"sp", Json::array({1, 2})}};
    ASSERT_NE(findMember(object, "sp"), nullptr);
    EXPECT_EQ(*findMember(object, "sp"), Json::array({1, 2}));
    // Lookup is case-sensitive, and non-objects give nullptr even when they hold the text.
    EXPECT_EQ(findMember(object, "SP"), nullptr);
    EXPECT_EQ(findMember(Json::array({"id"}), "id"), nullptr);
    EXPECT_EQ(findMember(Json("id"), "id"), nullptr);
    EXPECT_EQ(findMember(Json(), "id"), nullptr);
}

}  // namespace
}  // namespace hw

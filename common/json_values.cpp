/*
 * Converts between program values and their JSON encodings. The writers turn floats, booleans and
 * integers into strings through the number formatters, and points into two-number arrays. The
 * readers accept a string, number or boolean and return nullopt for anything that does not
 * convert. readFloat runs readDouble and then toSingle. readPoint applies readFloat to both
 * elements. readBool hands strings to boolFromText.
 */
#include "common/json_values.h"

#include "common/ascii_text.h"
#include "common/number_format.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace hw {

namespace {

// Strips spaces, tabs, CR and LF at both ends, so that " TRUE\r\n" still matches a word in
// boolFromText.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<float> toSingle(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kRoundingLimit = 0x1.ffffffp127;  // halfway between the largest single and 2^128
    // A double at or beyond the halfway point would round to an infinite single, so it gives
    // nothing, as do NaN and infinities.
    if (!std::isfinite(value) || std::fabs(value) >= kRoundingLimit)
        return std::nullopt;
    // Magnitudes between the largest single and the halfway point snap to the largest single with
    // the sign kept, instead of failing.
    if (std::fabs(value) > kMax)
        return static_cast<float>(std::copysign(kMax, value));
    return static_cast<float>(value);
}

Json floatString(float value)
{
    return formatFloat17(value);
}

Json boolString(bool value)
{
    return formatBool(value);
}

Json intString(long long value)
{
    return formatInt(value);
}

Json pointArray(TPointF point)
{
    // Stored widened; toJsonText prints a widened single as exactly formatFloat17's text.
    return Json::array({static_cast<double>(point.x), static_cast<double>(point.y)});
}

std::optional<double> readDouble(const Json& value)
{
    // parseDouble trims blanks, allows a leading "+" and rejects text whose value is not finite.
    if (value.is_string())
        return parseDouble(value.get_ref<const std::string&>());
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_number()) {
        const double d = value.get<double>();
        if (std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

std::optional<float> readFloat(const Json& value)
{
    const auto d = readDouble(value);
    return d ? toSingle(*d) : std::nullopt;
}

std::optional<bool> readBool(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    // Integers are compared as integers and other numbers as doubles, so 0.0 is false and 0.5 is
    // true.
    if (value.is_number_integer())
        return value.get<std::int64_t>() != 0;
    if (value.is_number())
        return value.get<double>() != 0;
    if (!value.is_string())
        return std::nullopt;
    return boolFromText(value.get_ref<const std::string&>());
}

std::optional<bool> boolFromText(std::string_view text)
{
    // The two texts boolString writes are answered exactly before any trimming or parsing: "-1"
    // gives true and "0" gives false.
    if (text == "0" || text == "-1")  // as the files write them
        return text != "0";
    const std::string_view word = trimmed(text);
    if (equalsIgnoringAsciiCase(word, "true"))
        return true;
    if (equalsIgnoringAsciiCase(word, "false"))
        return false;
    // The untrimmed text is passed on because parseDouble trims it itself: " 2.5 " gives true and
    // "0.0" gives false.
    if (const auto number = parseDouble(text))
        return *number != 0;
    return std::nullopt;
}

std::optional<int> readInt(const Json& value)
{
    constexpr long long kMin = std::numeric_limits<int>::min();
    constexpr long long kMax = std::numeric_limits<int>::max();
    std::optional<long long> wide;
    if (value.is_string()) {
        wide = parseInt(value.get_ref<const std::string&>());
    } else if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        // An unsigned value above INT_MAX leaves wide empty, so the result is nothing.
        if (u <= static_cast<std::uint64_t>(kMax))
            wide = static_cast<long long>(u);
    } else if (value.is_number_integer()) {
        wide = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // A float is taken only when it is integral and inside the int range: 42.0 gives 42, while
        // 42.5 or 1e10 give nothing.
        if (std::isfinite(d) && std::trunc(d) == d && d >= double(kMin) && d <= double(kMax))
            wide = static_cast<long long>(d);
    }
    // Strings and signed integers are range-checked here: "3000000000" parses as a long long but
    // exceeds INT_MAX, so it gives nothing.
    if (!wide || *wide < kMin || *wide > kMax)
        return std::nullopt;
    return static_cast<int>(*wide);
}

std::optional<TPointF> readPoint(const Json& value)
{
    // An array with one or three elements is refused, as is a non-array.
    if (!value.is_array() || value.size() != 2)
        return std::nullopt;
    const auto x = readFloat(value[0]);
    const auto y = readFloat(value[1]);
    if (!x || !y)
        return std::nullopt;
    return TPointF(*x, *y);
}

// The returned pointer refers into `object` and is usable only while that object lives.
const Json* findMember(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace hw

#include "common/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace hw {

namespace {

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string formatGeneral(double value, int significantDigits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";  // also for -0
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                                   std::clamp(significantDigits, 1, 17));
    std::string out(buf, res.ptr);
    // to_chars writes "1.5e-05" and "1e+20"; files want "1.5E-5" and "1E20".
    const auto e = out.find('e');
    if (e == std::string::npos)
        return out;
    std::string exponent = out.substr(e + 1);
    const bool negative = exponent[0] == '-';
    exponent.erase(0, 1);
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return out.substr(0, e) + (negative ? "E-" : "E") + exponent;
}

std::string formatGeneral15(double value)
{
    return formatGeneral(value, 15);
}

std::string formatFloat17(float value)
{
    std::string s = formatGeneral(static_cast<double>(value), 17);
    if (s.find('.') == std::string::npos && s.find('E') == std::string::npos && std::isfinite(value))
        s += ".0";
    return s;
}

std::string formatFixed(double value, int decimals)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::max(decimals, 0));
    if (res.ec != std::errc())
        return formatGeneral15(value);
    return std::string(buf, res.ptr);
}

std::string formatInt(long long value)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string formatBool(bool value)
{
    return value ? "-1" : "0";
}

std::optional<double> parseDouble(std::string_view text)
{
    std::string_view s = trimBlanks(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<float> parseFloat(std::string_view text)
{
    const auto d = parseDouble(text);
    if (!d || std::fabs(*d) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*d);
}

std::optional<long long> parseInt(std::string_view text)
{
    std::string_view s = trimBlanks(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    long long v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

}  // namespace hw

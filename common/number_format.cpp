#include "common/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

__extension__ typedef unsigned __int128 Wide;

// 5^27 is the largest power of five that fits in 64 bits.
constexpr int kMaxScale = 27;

constexpr auto kPowersOf5 = [] {
    std::array<std::uint64_t, kMaxScale + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();

constexpr auto kPowersOf10 = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// 10^-22 .. 10^22: exact above 1, correctly rounded below.
constexpr int kMinDoublePower = -22;
constexpr int kMaxDoublePower = 22;
constexpr auto kDoublePowersOf10 = [] {
    std::array<double, kMaxDoublePower - kMinDoublePower + 1> p{};
    double exact = 1;
    for (int i = 0; i <= kMaxDoublePower; ++i, exact *= 10) {
        p[static_cast<std::size_t>(i - kMinDoublePower)] = exact;
        p[static_cast<std::size_t>(-i - kMinDoublePower)] = 1 / exact;
    }
    return p;
}();

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// The eight digits of `value` < 10^8, leading zeros included: split in halves and quarters,
// which the processor works on side by side, rather than one digit pair after another.
void writeEightDigits(char* out, std::uint32_t value)
{
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    std::memcpy(out, kDigitPairs + (high / 100) * 2, 2);
    std::memcpy(out + 2, kDigitPairs + (high % 100) * 2, 2);
    std::memcpy(out + 4, kDigitPairs + (low / 100) * 2, 2);
    std::memcpy(out + 6, kDigitPairs + (low % 100) * 2, 2);
}

// `count` significant digits of a number and the decimal exponent of the first one.
struct Decimal {
    std::uint64_t digits;
    int exponent;
};

// A double is mantissa * 2^e2 exactly, so scaling it by 10^scale to `count` integer digits is
// one 128-bit product and a shift, and the bits shifted out decide the rounding: half to even,
// as to_chars rounds. Values too large or too small for that give nothing (to_chars does them).
std::optional<Decimal> roundedDecimal(double magnitude, int count)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0 || biased == 0x7FF)
        return std::nullopt;
    const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int e2 = biased - 1075;
    // floor(log2 * log10(2)) is the decimal exponent or one less; the powers of ten as doubles
    // settle it but for values next to a power below 1, which the checks below correct.
    int exponent = ((biased - 1023) * 78913) >> 18;
    if (exponent + 1 >= kMinDoublePower && exponent + 1 <= kMaxDoublePower &&
        magnitude >= kDoublePowersOf10[static_cast<std::size_t>(exponent + 1 - kMinDoublePower)])
        ++exponent;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = count - 1 - exponent;
        if (scale < 0 || scale > kMaxScale)
            return std::nullopt;
        const Wide scaled = Wide(mantissa) * kPowersOf5[static_cast<std::size_t>(scale)];
        const int shift = e2 + scale;
        Wide whole = 0;
        bool roundUp = false;
        if (shift >= 0) {
            if (shift > 11)  // at least 2^64: far more than `count` digits
                return std::nullopt;
            whole = scaled << shift;
        } else {
            const int down = -shift;
            if (down > 120)
                return std::nullopt;
            whole = scaled >> down;
            const Wide rest = scaled - (whole << down);
            const Wide half = Wide(1) << (down - 1);
            roundUp = rest > half || (rest == half && (whole & 1) != 0);
        }
        if (whole < kPowersOf10[static_cast<std::size_t>(count - 1)]) {
            --exponent;
            continue;
        }
        if (whole >= kPowersOf10[static_cast<std::size_t>(count)]) {
            ++exponent;
            continue;
        }
        auto digits = static_cast<std::uint64_t>(whole) + (roundUp ? 1 : 0);
        if (digits == kPowersOf10[static_cast<std::size_t>(count)]) {
            digits = kPowersOf10[static_cast<std::size_t>(count - 1)];
            ++exponent;
        }
        return Decimal{digits, exponent};
    }
    return std::nullopt;
}

char* writeText(char* out, std::string_view text)
{
    return std::copy(text.begin(), text.end(), out);
}

// printf's %g layout without trailing zeros, with the exponent written "E-5" / "E20".
char* writeDecimal(char* out, bool negative, Decimal d, int count)
{
    // All 17 places (count <= 17), of which the last `count` are the number's.
    constexpr std::uint64_t kEight = 100'000'000;
    char places[17];
    places[0] = static_cast<char>('0' + d.digits / (kEight * kEight));
    writeEightDigits(places + 1, static_cast<std::uint32_t>(d.digits / kEight % kEight));
    writeEightDigits(places + 9, static_cast<std::uint32_t>(d.digits % kEight));
    const char* digits = places + 17 - count;
    int used = count;
    while (used > 1 && digits[used - 1] == '0')
        --used;
    if (negative)
        *out++ = '-';
    const int x = d.exponent;
    if (x < -4 || x >= count) {
        *out++ = digits[0];
        if (used > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + used, out);
        }
        *out++ = 'E';
        if (x < 0)
            *out++ = '-';
        return std::to_chars(out, out + 4, x < 0 ? -x : x).ptr;
    }
    if (x >= 0) {
        out = std::copy(digits, digits + x + 1, out);
        if (used > x + 1) {
            *out++ = '.';
            out = std::copy(digits + x + 1, digits + used, out);
        }
        return out;
    }
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -x - 1, '0');
    return std::copy(digits, digits + used, out);
}

}  // namespace

char* writeGeneral(char* out, double value, int significantDigits)
{
    if (std::isnan(value))
        return writeText(out, "NAN");
    if (std::isinf(value))
        return writeText(out, value > 0 ? "INF" : "-INF");
    if (value == 0) {
        *out = '0';  // also for -0
        return out + 1;
    }
    const int count = std::clamp(significantDigits, 1, 17);
    if (const auto decimal = roundedDecimal(std::fabs(value), count))
        return writeDecimal(out, value < 0, *decimal, count);
    char buf[kMaxNumberText];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, count);
    // to_chars writes "1.5e-05" and "1e+20"; files want "1.5E-5" and "1E20".
    const char* end = res.ptr;
    const char* e = std::find(static_cast<const char*>(buf), end, 'e');
    out = std::copy(static_cast<const char*>(buf), e, out);
    if (e == end)
        return out;
    *out++ = 'E';
    if (e[1] == '-')
        *out++ = '-';
    const char* exponent = e + 2;
    while (exponent + 1 < end && *exponent == '0')
        ++exponent;
    return std::copy(exponent, end, out);
}

char* writeNumber17(char* out, double value)
{
    char* end = writeGeneral(out, value, 17);
    if (std::isfinite(value) && std::find_if(out, end, [](char c) { return c == '.' || c == 'E'; }) == end)
        end = writeText(end, ".0");
    return end;
}

char* writeFloat17(char* out, float value)
{
    return writeNumber17(out, static_cast<double>(value));
}

void appendGeneral(std::string& out, double value, int significantDigits)
{
    char buf[kMaxNumberText];
    out.append(buf, writeGeneral(buf, value, significantDigits));
}

void appendFloat17(std::string& out, float value)
{
    char buf[kMaxNumberText];
    out.append(buf, writeFloat17(buf, value));
}

void appendInt(std::string& out, long long value)
{
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

std::string formatGeneral(double value, int significantDigits)
{
    char buf[kMaxNumberText];
    return std::string(buf, writeGeneral(buf, value, significantDigits));
}

std::string formatGeneral15(double value)
{
    return formatGeneral(value, 15);
}

std::string formatFloat17(float value)
{
    char buf[kMaxNumberText];
    return std::string(buf, writeFloat17(buf, value));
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
    std::string out;
    appendInt(out, value);
    return out;
}

std::string formatBool(bool value)
{
    return value ? "-1" : "0";
}

std::optional<double> parsePlainDecimal(std::string_view text)
{
    // Up to 15 digits the digits are an exact integer below 2^53 and the power of ten is exact
    // too, so their quotient is the correctly rounded value, as from_chars gives it.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (text.size() > 17)  // a sign, 15 digits and a point at most
        return std::nullopt;
    std::size_t i = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        ++i;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15)
                return std::nullopt;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            decimals += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

std::optional<double> parseDouble(std::string_view text)
{
    std::string_view s = trimBlanks(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    if (const auto plain = parsePlainDecimal(s))
        return plain;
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

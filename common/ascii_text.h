#pragma once
// Character helpers for file keywords and hex texts. Deliberately ASCII-only and free of the
// C locale, whose notion of case and digits changes with the user's settings.

#include <cstddef>
#include <string_view>

namespace hw {

constexpr char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// 0..15 for a hex digit of either case, -1 otherwise.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

}  // namespace hw

#pragma once
// 32-bit ARGB colours and their text form in project and option files.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hw {

// AARRGGBB: alpha in the top byte, blue in the bottom one.
using TAlphaColor = std::uint32_t;

constexpr std::uint8_t colorAlpha(TAlphaColor c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t colorRed(TAlphaColor c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t colorGreen(TAlphaColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t colorBlue(TAlphaColor c) { return static_cast<std::uint8_t>(c); }

constexpr TAlphaColor makeAlphaColor(std::uint8_t alpha, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue)
{
    return (TAlphaColor{alpha} << 24) | (TAlphaColor{red} << 16) | (TAlphaColor{green} << 8) |
           TAlphaColor{blue};
}

struct NamedColor {
    std::string_view name;  // "Aliceblue": initial capital, rest lower case
    TAlphaColor value;      // always opaque
};

// The 147 SVG colour keywords in alphabetical order; where two share a value the first one is
// the name that gets written.
std::span<const NamedColor> namedColors();

// The keyword of a named colour, otherwise "#AARRGGBB" in upper-case hex.
std::string colorToText(TAlphaColor color);

// Eight upper-case hex digits AARRGGBB without a prefix, as shown in readouts and option files.
std::string colorToHex(TAlphaColor color);

// Accepts any keyword regardless of case, or "#"/"x" followed by hex digits in either case:
//   8 digits  AARRGGBB
//   6 digits  RRGGBB, opaque (the web form; taking it as a bare number would make it invisible)
//   3 digits  RGB shorthand, each digit doubled, opaque
// Any other digit count, stray characters or blanks give nullopt.
std::optional<TAlphaColor> textToColor(std::string_view text);

}  // namespace hw

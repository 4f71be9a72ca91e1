/*
 * Converts colours between 32-bit values and text: a fixed keyword table, eight upper-case hex
 * digits, and prefixed hex of 3, 6 or 8 digits. colorToText looks the value up in a map built from
 * the table and falls back to "#" plus colorToHex. textToColor accepts both forms, so every text
 * colorToText writes reads back as the same value. The table's order decides which name of a
 * shared value gets written.
 */
#include "common/alpha_color.h"

#include "common/ascii_text.h"

#include <array>
#include <unordered_map>

namespace hw {

namespace {

// Keyword and value pairs, 147 of them. The order matters to two callers: colorToText keeps the
// first name it meets for a value, and textToColor returns the first case-insensitive match.
constexpr std::array<NamedColor, 147> kNamedColors{{
    {"Aliceblue", 0xFFF0F8FF},
    {"Antiquewhite", 0xFFFAEBD7},
    {"Aqua", 0xFF00FFFF},
    {"Aquamarine", 0xFF7FFFD4},
    {"Azure", 0xFFF0FFFF},
    {"Beige", 0xFFF5F5DC},
    {"Bisque", 0xFFFFE4C4},
    {"Black", 0xFF000000},
    {"Blanchedalmond", 0xFFFFEBCD},
    {"Blue", 0xFF0000FF},
    {"Blueviolet", 0xFF8A2BE2},
    {"Brown", 0xFFA52A2A},
    {"Burlywood", 0xFFDEB887},
    {"Cadetblue", 0xFF5F9EA0},
    {"Chartreuse", 0xFF7FFF00},
    {"Chocolate", 0xFFD2691E},
    {"Coral", 0xFFFF7F50},
    {"Cornflowerblue", 0xFF6495ED},
    {"Cornsilk", 0xFFFFF8DC},
    {"Crimson", 0xFFDC143C},
    {"Cyan", 0xFF00FFFF},
    {"Darkblue", 0xFF00008B},
    {"Darkcyan", 0xFF008B8B},
    {"Darkgoldenrod", 0xFFB8860B},
    {"Darkgray", 0xFFA9A9A9},
    {"Darkgreen", 0xFF006400},
    {"Darkgrey", 0xFFA9A9A9},
    {"Darkkhaki", 0xFFBDB76B},
    {"Darkmagenta", 0xFF8B008B},
    {"Darkolivegreen", 0xFF556B2F},
    {"Darkorange", 0xFFFF8C00},
    {"Darkorchid", 0xFF9932CC},
    {"Darkred", 0xFF8B0000},
    {"Darksalmon", 0xFFE9967A},
    {"Darkseagreen", 0xFF8FBC8F},
    {"Darkslateblue", 0xFF483D8B},
    {"Darkslategray", 0xFF2F4F4F},
    {"Darkslategrey", 0xFF2F4F4F},
    {"Darkturquoise", 0xFF00CED1},
    {"Darkviolet", 0xFF9400D3},
    {"Deeppink", 0xFFFF1493},
    {"Deepskyblue", 0xFF00BFFF},
    {"Dimgray", 0xFF696969},
    {"Dimgrey", 0xFF696969},
    {"Dodgerblue", 0xFF1E90FF},
    {"Firebrick", 0xFFB22222},
    {"Floralwhite", 0xFFFFFAF0},
    {"Forestgreen", 0xFF228B22},
    {"Fuchsia", 0xFFFF00FF},
    {"Gainsboro", 0xFFDCDCDC},
    {"Ghostwhite", 0xFFF8F8FF},
    {"Gold", 0xFFFFD700},
    {"Goldenrod", 0xFFDAA520},
    {"Gray", 0xFF808080},
    {"Green", 0xFF008000},
    {"Greenyellow", 0xFFADFF2F},
    {"Grey", 0xFF808080},
    {"Honeydew", 0xFFF0FFF0},
    {"Hotpink", 0xFFFF69B4},
    {"Indianred", 0xFFCD5C5C},
    {"Indigo", 0xFF4B0082},
    {"Ivory", 0xFFFFFFF0},
    {"Khaki", 0xFFF0E68C},
    {"Lavender", 0xFFE6E6FA},
    {"Lavenderblush", 0xFFFFF0F5},
    {"Lawngreen", 0xFF7CFC00},
    {"Lemonchiffon", 0xFFFFFACD},
    {"Lightblue", 0xFFADD8E6},
    {"Lightcoral", 0xFFF08080},
    {"Lightcyan", 0xFFE0FFFF},
    {"Lightgoldenrodyellow", 0xFFFAFAD2},
    {"Lightgray", 0xFFD3D3D3},
    {"Lightgreen", 0xFF90EE90},
    {"Lightgrey", 0xFFD3D3D3},
    {"Lightpink", 0xFFFFB6C1},
    {"Lightsalmon", 0xFFFFA07A},
    {"Lightseagreen", 0xFF20B2AA},
    {"Lightskyblue", 0xFF87CEFA},
    {"Lightslategray", 0xFF778899},
    {"Lightslategrey", 0xFF778899},
    {"Lightsteelblue", 0xFFB0C4DE},
    {"Lightyellow", 0xFFFFFFE0},
    {"Lime", 0xFF00FF00},
    {"Limegreen", 0xFF32CD32},
    {"Linen", 0xFFFAF0E6},
    {"Magenta", 0xFFFF00FF},
    {"Maroon", 0xFF800000},
    {"Mediumaquamarine", 0xFF66CDAA},
    {"Mediumblue", 0xFF0000CD},
    {"Mediumorchid", 0xFFBA55D3},
    {"Mediumpurple", 0xFF9370DB},
    {"Mediumseagreen", 0xFF3CB371},
    {"Mediumslateblue", 0xFF7B68EE},
    {"Mediumspringgreen", 0xFF00FA9A},
    {"Mediumturquoise", 0xFF48D1CC},
    {"Mediumvioletred", 0xFFC71585},
    {"Midnightblue", 0xFF191970},
    {"Mintcream", 0xFFF5FFFA},
    {"Mistyrose", 0xFFFFE4E1},
    {"Moccasin", 0xFFFFE4B5},
    {"Navajowhite", 0xFFFFDEAD},
    {"Navy", 0xFF000080},
    {"Oldlace", 0xFFFDF5E6},
    {"Olive", 0xFF808000},
    {"Olivedrab", 0xFF6B8E23},
    {"Orange", 0xFFFFA500},
    {"Orangered", 0xFFFF4500},
    {"Orchid", 0xFFDA70D6},
    {"Palegoldenrod", 0xFFEEE8AA},
    {"Palegreen", 0xFF98FB98},
    {"Paleturquoise", 0xFFAFEEEE},
    {"Palevioletred", 0xFFDB7093},
    {"Papayawhip", 0xFFFFEFD5},
    {"Peachpuff", 0xFFFFDAB9},
    {"Peru", 0xFFCD853F},
    {"Pink", 0xFFFFC0CB},
    {"Plum", 0xFFDDA0DD},
    {"Powderblue", 0xFFB0E0E6},
    {"Purple", 0xFF800080},
    {"Red", 0xFFFF0000},
    {"Rosybrown", 0xFFBC8F8F},
    {"Royalblue", 0xFF4169E1},
    {"Saddlebrown", 0xFF8B4513},
    {"Salmon", 0xFFFA8072},
    {"Sandybrown", 0xFFF4A460},
    {"Seagreen", 0xFF2E8B57},
    {"Seashell", 0xFFFFF5EE},
    {"Sienna", 0xFFA0522D},
    {"Silver", 0xFFC0C0C0},
    {"Skyblue", 0xFF87CEEB},
    {"Slateblue", 0xFF6A5ACD},
    {"Slategray", 0xFF708090},
    {"Slategrey", 0xFF708090},
    {"Snow", 0xFFFFFAFA},
    {"Springgreen", 0xFF00FF7F},
    {"Steelblue", 0xFF4682B4},
    {"Tan", 0xFFD2B48C},
    {"Teal", 0xFF008080},
    {"Thistle", 0xFFD8BFD8},
    {"Tomato", 0xFFFF6347},
    {"Turquoise", 0xFF40E0D0},
    {"Violet", 0xFFEE82EE},
    {"Wheat", 0xFFF5DEB3},
    {"White", 0xFFFFFFFF},
    {"Whitesmoke", 0xFFF5F5F5},
    {"Yellow", 0xFFFFFF00},
    {"Yellowgreen", 0xFF9ACD32},
}};

// Takes the digits after the prefix has been stripped. It returns nullopt rather than a partial
// value, so a bad text never yields a colour.
std::optional<TAlphaColor> parseHexColor(std::string_view digits)
{
    // An empty rest, as in "#" alone, fails here, as do 4, 5 or 7 digits.
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    TAlphaColor value = 0;
    for (char c : digits) {
        const int d = hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        // Each digit shifts the value left one nibble. With three digits it is added twice: "F80"
        // becomes 0xFF8800.
        value = (value << 4) | static_cast<TAlphaColor>(d);
        if (digits.size() == 3)
            value = (value << 4) | static_cast<TAlphaColor>(d);
    }
    // The 3- and 6-digit forms carry no alpha and are made opaque. "F80" ends as 0xFFFF8800, and
    // "FF0000" as 0xFFFF0000.
    if (digits.size() != 8)
        value |= 0xFF000000u;
    return value;
}

}  // namespace

std::span<const NamedColor> namedColors()
{
    return kNamedColors;
}

std::string colorToHex(TAlphaColor color)
{
    // Starts as eight '0's, so every position is filled and the width is fixed at eight digits.
    std::string text(8, '0');
    // Fills from the right, taking the lowest nibble each time: 0x80FF0000 gives "80FF0000".
    for (int i = 7; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kUpperHexDigits[color & 0xFu];
        color >>= 4;
    }
    return text;
}

std::string colorToText(TAlphaColor color)
{
    // Files write a colour per shape: the table is looked up by value, the first name of a
    // value (of "Aqua" and "Cyan", "Aqua") winning as in the table's order.
    static const std::unordered_map<TAlphaColor, std::string_view> names = [] {
        // Built once, on the first call, then reused by every later call.
        std::unordered_map<TAlphaColor, std::string_view> map;
        for (const auto& named : kNamedColors)
            map.try_emplace(named.value, named.name);
        return map;
    }();
    const auto found = names.find(color);
    // A value missing from the table, such as the half-transparent 0x80FF0000, is written as
    // "#80FF0000".
    return found != names.end() ? std::string(found->second) : "#" + colorToHex(color);
}

std::optional<TAlphaColor> textToColor(std::string_view text)
{
    // An empty text has no prefix and no keyword, so it is rejected outright.
    if (text.empty())
        return std::nullopt;
    if (text.front() == '#' || text.front() == 'x' || text.front() == 'X') {
        // "x" alone could also start a keyword, but none of the keywords begins with it.
        return parseHexColor(text.substr(1));
    }
    // A linear search compared case-insensitively, so "navy" and "NAVY" both give the value of
    // "Navy". Blanks are not trimmed: " Navy" differs in size and fails.
    for (const auto& named : kNamedColors)
        if (equalsIgnoringAsciiCase(named.name, text))
            return named.value;
    return std::nullopt;
}

}  // namespace hw

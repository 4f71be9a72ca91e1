/*
 * Checks the colour keyword table and the conversion between packed ARGB colours and text.
 * Keywords must be the SVG set in capitalised file spelling, sorted, fully opaque and readable in
 * any letter case. Colours that have a keyword are written as that keyword, and others as '#' plus
 * eight hex digits. Keyword pairs that share a value are listed, so the tests can check that only
 * the earlier name is written and that no other names share a value.
 */
#include "common/alpha_color.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace hw {
namespace {

// Keyword pairs naming one value; files must carry the first of each.
struct SharedValue {
    const char* written;
    const char* alias;
};

// Each written name sorts before its alias, as Gray sorts before Grey, and this is what lets the
// table's order pick the written name.
const SharedValue kSharedValues[] = {
    {"Aqua", "Cyan"},
    {"Fuchsia", "Magenta"},
    {"Darkgray", "Darkgrey"},
    {"Darkslategray", "Darkslategrey"},
    {"Dimgray", "Dimgrey"},
    {"Gray", "Grey"},
    {"Lightgray", "Lightgrey"},
    {"Lightslategray", "Lightslategrey"},
    {"Slategray", "Slategrey"},
};

// Linear search over the pairs; true only for the second name of a pair.
bool isAlias(std::string_view name)
{
    for (const auto& s : kSharedValues)
        if (name == s.alias)
            return true;
    return false;
}

TEST(AlphaColor, KeywordTableIsTheSvgSetInFileSpelling)
{
    const auto colors = namedColors();
    // 147 is the size of the SVG keyword set, so a missing or extra entry fails here first.
    ASSERT_EQ(colors.size(), 147u);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::string_view name = colors[i].name;
        ASSERT_FALSE(name.empty());
        // First letter capital and the rest lower case, the spelling written to files.
        EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
        for (char c : name.substr(1))
            EXPECT_TRUE(c >= 'a' && c <= 'z') << name;
        EXPECT_EQ(colorAlpha(colors[i].value), 0xFF) << name;
        if (i > 0) {
            EXPECT_LT(colors[i - 1].name, name) << "order decides which alias is written";
        }
    }

    // Spot checks against the SVG values, spread over the table.
    struct Known {
        std::string_view name;
        TAlphaColor value;
    };
    const Known known[] = {
        {"Aliceblue", 0xFFF0F8FF}, {"Black", 0xFF000000}, {"Cornflowerblue", 0xFF6495ED},
        {"Darkgray", 0xFFA9A9A9},  {"Gray", 0xFF808080},  {"Green", 0xFF008000},
        {"Lime", 0xFF00FF00},      {"Lightgoldenrodyellow", 0xFFFAFAD2},
        {"Navy", 0xFF000080},      {"Silver", 0xFFC0C0C0}, {"White", 0xFFFFFFFF},
        {"Yellowgreen", 0xFF9ACD32},
    };
    for (const auto& k : known) {
        const NamedColor* found = nullptr;
        for (const auto& c : colors)
            if (c.name == k.name)
                found = &c;
        ASSERT_NE(found, nullptr) << k.name;
        EXPECT_EQ(found->value, k.value) << k.name;
    }
}

TEST(AlphaColor, EveryKeywordRoundTripsAndSharedValuesWriteTheEarlierName)
{
    std::set<TAlphaColor> written;
    for (const auto& c : namedColors()) {
        EXPECT_EQ(textToColor(c.name), c.value) << c.name;
        // Each name is also read in all-capital and all-lower form, so reading must ignore case.
        std::string upper(c.name), lower(c.name);
        for (auto& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (auto& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(textToColor(upper), c.value) << upper;
        EXPECT_EQ(textToColor(lower), c.value) << lower;
        // Aliases are skipped here because writing their value yields the earlier name, which the
        // loop below checks.
        if (!isAlias(c.name)) {
            EXPECT_EQ(colorToText(c.value), c.name);
            // insert reports false for a value already seen, which catches any names sharing a
            // value that kSharedValues does not list.
            EXPECT_TRUE(written.insert(c.value).second) << c.name << " shares a value not listed";
        }
    }
    for (const auto& s : kSharedValues) {
        const auto value = textToColor(s.alias);
        ASSERT_TRUE(value.has_value()) << s.alias;
        // Both names of a pair must read to the same value, and that value must be written as the
        // first name.
        EXPECT_EQ(textToColor(s.written), value);
        EXPECT_EQ(colorToText(*value), s.written);
    }
}

TEST(AlphaColor, Writing)
{
    struct Case {
        TAlphaColor color;
        const char* text;
    };
    const Case cases[] = {
        {0xFF00FFFF, "Aqua"},
        {0xFFFF00FF, "Fuchsia"},
        {0xFFFFFFFF, "White"},
        {0xFF000000, "Black"},
        {0x80FF0000, "#80FF0000"},   // a named colour's RGB with another alpha is not that colour
        {0x00000000, "#00000000"},
        {0xFEFFFFFF, "#FEFFFFFF"},
        {0xFFF8F8F8, "#FFF8F8F8"},
        {0x0ABCDEF0, "#0ABCDEF0"},
        {0xFF123456, "#FF123456"},
    };
    // Named colours come out as keywords. Anything else comes out as '#' and eight upper-case hex
    // digits in ARGB order, with leading zeros kept.
    for (const auto& c : cases)
        EXPECT_EQ(colorToText(c.color), c.text);
    // colorToHex gives the same digits without the '#'.
    EXPECT_EQ(colorToHex(0x0ABCDEF0), "0ABCDEF0");
}

TEST(AlphaColor, Reading)
{
    struct Case {
        const char* text;
        TAlphaColor color;
    };
    // Accepted forms are keywords in any case, or '#', 'x' or 'X' followed by eight, six or three
    // hex digits in either case. Six and three digits get alpha 0xFF, and each of three digits is
    // doubled, so #aBc becomes AABBCC.
    const Case cases[] = {
        {"Aqua", 0xFF00FFFF},
        {"aqua", 0xFF00FFFF},
        {"AQUA", 0xFF00FFFF},
        {"cYaN", 0xFF00FFFF},
        {"lightGOLDENRODyellow", 0xFFFAFAD2},
        {"#80FF0000", 0x80FF0000},
        {"#80ff0000", 0x80FF0000},
        {"x80FF0000", 0x80FF0000},
        {"X80fF0000", 0x80FF0000},
        {"#00000000", 0x00000000},
        {"#FFFFFFFF", 0xFFFFFFFF},
        {"#FF0000", 0xFFFF0000},     // six digits: opaque, as on the web
        {"x123456", 0xFF123456},
        {"#F00", 0xFFFF0000},        // CSS shorthand
        {"#aBc", 0xFFAABBCC},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToColor(c.text), c.color) << c.text;
}

TEST(AlphaColor, ReadingRejectsJunk)
{
    // Rejected: empty or prefix-only text, digit counts other than three, six or eight, non-hex
    // digits, spaces anywhere, names not in the table, other prefixes or signs, and bare hex. The
    // two explicit-length views carry an embedded NUL, which must not end the text early.
    const std::string_view junk[] = {
        "",           "#",           "x",          "#1",         "#12",        "#1234",
        "#12345",     "#1234567",    "#123456789", "#GG0000",    "#80FF00 0",  "# 80FF0000",
        " Aqua",      "Aqua ",       "Aquas",      "Aqu",        "transparent", "Rebeccapurple",
        "0xFF0000",   "$FF0000",     "#+FF0000",   "#-FF00000",  "##FF0000",   "xyz",
        "FF0000",     std::string_view("Aqua\0", 5), std::string_view("#FF\0000", 7),
    };
    for (auto text : junk)
        EXPECT_EQ(textToColor(text), std::nullopt) << '"' << text << '"';
}

TEST(AlphaColor, WrittenTextAlwaysReadsBack)
{
    // A coarse walk over all four channels.
    for (TAlphaColor a : {0x00u, 0x01u, 0x80u, 0xFEu, 0xFFu})
        for (TAlphaColor v = 0; v < 0x01000000u; v += 0x00050A0Fu) {
            const TAlphaColor color = (a << 24) | v;
            EXPECT_EQ(textToColor(colorToText(color)), color) << colorToText(color);
        }
}

TEST(AlphaColor, Components)
{
    // makeAlphaColor takes alpha, red, green and blue in that order, and can be evaluated at
    // compile time.
    constexpr TAlphaColor c = makeAlphaColor(0x80, 0x12, 0x34, 0x56);
    static_assert(c == 0x80123456u);
    EXPECT_EQ(colorAlpha(c), 0x80);
    EXPECT_EQ(colorRed(c), 0x12);
    EXPECT_EQ(colorGreen(c), 0x34);
    EXPECT_EQ(colorBlue(c), 0x56);
    EXPECT_EQ(makeAlphaColor(0xFF, 0xFF, 0xFF, 0xFF), 0xFFFFFFFFu);  // no sign trouble at the top
}

}  // namespace
}  // namespace hw

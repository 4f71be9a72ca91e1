/*
 * Tests TGUID through its public calls: parse reads the 8-4-4-4-12 hyphenated hex text with or
 * without a pair of braces and in any letter case, toString writes the braced upper-case form,
 * create makes fresh identifiers, and the comparison operators order values the way their texts
 * sort. Most checks go through a parse and a print, so a change on either side shows up as a
 * broken round trip.
 */
#include "common/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace hw {
namespace {

constexpr std::string_view kSample = "{084540F9-99A5-440F-9553-56AC2390CBA8}";

TEST(Guid, RegistryFormRoundTrip)
{
    const auto guid = TGUID::parse(kSample);
    ASSERT_TRUE(guid.has_value());
    // Byte 0 is the first hex pair, byte 4 the first pair after the first hyphen and byte 15 the
    // last pair, so bytes are kept in the order they are written, with no field reversed.
    EXPECT_EQ(guid->bytes[0], 0x08);
    EXPECT_EQ(guid->bytes[4], 0x99);
    EXPECT_EQ(guid->bytes[15], 0xA8);
    EXPECT_EQ(guid->toString(), kSample);

    // Other spellings read to the same identifier and are written back in the one form.
    for (std::string_view text : {"{084540f9-99a5-440f-9553-56ac2390cba8}",
                                  "084540F9-99A5-440F-9553-56AC2390CBA8",
                                  "084540f9-99A5-440f-9553-56Ac2390cBa8"}) {
        // parse returns an optional, so this comparison checks presence and value together.
        EXPECT_EQ(TGUID::parse(text), guid) << text;
    }

    EXPECT_TRUE(TGUID::empty().isEmpty());
    EXPECT_FALSE(guid->isEmpty());
    EXPECT_EQ(TGUID::empty().toString(), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(TGUID::parse("{00000000-0000-0000-0000-000000000000}"), TGUID::empty());
}

TEST(Guid, ParsingRejectsEverythingElse)
{
    // Together these cases require exactly one matching pair of braces or none, no spaces, hyphens
    // only between the 8-4-4-4-12 groups, and only hex digits, with no sign or prefix.
    const std::string_view bad[] = {
        "",
        "{}",
        "{084540F9-99A5-440F-9553-56AC2390CBA8",    // one brace only
        "084540F9-99A5-440F-9553-56AC2390CBA8}",
        "(084540F9-99A5-440F-9553-56AC2390CBA8)",
        "[084540F9-99A5-440F-9553-56AC2390CBA8]",
        "}084540F9-99A5-440F-9553-56AC2390CBA8{",
        " {084540F9-99A5-440F-9553-56AC2390CBA8}",
        "{084540F9-99A5-440F-9553-56AC2390CBA8} ",
        "{ 84540F9-99A5-440F-9553-56AC2390CBA8}",
        "{084540F9-99A5-440F-9553-56AC2390CBA}",     // a digit short
        "{084540F9-99A5-440F-9553-56AC2390CBA88}",   // a digit over
        "{084540F999A5-440F-9553-56AC2390CBA8-}",    // hyphen moved
        "{084540F-999A5-440F-9553-56AC2390CBA8}",
        "{084540F9_99A5_440F_9553_56AC2390CBA8}",
        "{084540G9-99A5-440F-9553-56AC2390CBA8}",    // not hex
        "{084540F9-+9A5-440F-9553-56AC2390CBA8}",
        "{0x4540F9-99A5-440F-9553-56AC2390CBA8}",
        "084540F999A5440F955356AC2390CBA8",          // no hyphens
        "{084540F999A5440F955356AC2390CBA8}",
        std::string_view("{084540F9-99A5-440F-9553-56AC2390CB\0A8}", 40),
    };
    // The NUL case builds its view with an explicit length so the NUL stays inside it; parse must
    // judge the whole view, not stop at the first NUL.
    for (auto text : bad)
        EXPECT_EQ(TGUID::parse(text), std::nullopt) << text;
}

TEST(Guid, FreshIdentifiersAreVersionFourAndDistinct)
{
    // unordered_set needs a std::hash for TGUID, and insert().second is false on a repeat, so any
    // duplicate among the 2000 draws fails the test.
    std::unordered_set<TGUID> seen;
    for (int i = 0; i < 2000; ++i) {
        const TGUID guid = TGUID::create();
        // The high nibble of byte 6 is the version, 4, and the top two bits of byte 8 must be
        // binary 10, the standard variant.
        EXPECT_EQ(guid.bytes[6] >> 4, 4);
        EXPECT_EQ(guid.bytes[8] >> 6, 2);
        EXPECT_FALSE(guid.isEmpty());
        EXPECT_TRUE(seen.insert(guid).second);
        const std::string text = guid.toString();
        EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos) << text;
        EXPECT_EQ(TGUID::parse(text), guid) << text;
    }
}

TEST(Guid, OrderFollowsTheText)
{
    // Sorting by value must match sorting the registry texts, so lists of identifiers keep a
    // stable, readable order.
    const std::string_view texts[] = {
        "{00000000-0000-0000-0000-000000000001}",
        "{00000000-0000-0000-0000-000000000100}",
        "{00000000-0001-0000-0000-000000000000}",
        "{0000FFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}",
        "{00010000-0000-0000-0000-000000000000}",
        "{FFFFFFFF-0000-0000-0000-000000000000}",
    };
    for (std::size_t i = 1; i < std::size(texts); ++i) {
        const auto lower = TGUID::parse(texts[i - 1]);
        const auto higher = TGUID::parse(texts[i]);
        ASSERT_TRUE(lower && higher);
        // Adjacent pairs must rise strictly, and the first differing byte decides:
        // {0000FFFF-FFFF-…} is below {00010000-0000-…} because their second bytes are 00 and 01,
        // whatever follows.
        EXPECT_LT(*lower, *higher) << texts[i - 1] << " < " << texts[i];
        EXPECT_NE(*lower, *higher);
    }
    // The same identifier however it is spelt compares equal.
    EXPECT_EQ(TGUID::parse("{0000ffff-ffff-ffff-ffff-ffffffffffff}"), TGUID::parse(texts[3]));
    EXPECT_EQ(TGUID::parse("0000FFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"), TGUID::parse(texts[3]));
}

}  // namespace
}  // namespace hw

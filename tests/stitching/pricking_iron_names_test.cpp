#include "stitching/pricking_iron_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw {
namespace {

TEST(PrickingIronNames, KindWordsFollowTheLanguage)
{
    struct Case {
        const char* name;
        const char* langId;
        const char* expected;
    };
    const Case cases[] = {
        // Built-in names go back and forth without piling up blanks.
        {"Diamond 4mm", "ja", "菱目 4mm"},
        {"菱目 4mm", "en", "Diamond 4mm"},
        {"French 3.85mm", "ja", "ヨーロッパ目 3.85mm"},
        {"ヨーロッパ目 3.85mm", "en", "French 3.85mm"},
        {"Flat 5mm", "ja", "平目 5mm"},
        {"平目 5mm", "en", "Flat 5mm"},
        // Every language of the interface, and back from any of them.
        {"Diamond 4mm", "de", "Diamant 4mm"},
        {"Diamant 4mm", "es", "Diamante 4mm"},
        {"Diamante 4mm", "de", "Diamant 4mm"},  // not taken for "Diamant" and an "e"
        {"Diamante 4mm", "ro", "Diamant 4mm"},
        {"ヨーロッパ目 3.85mm", "de", "Französisch 3.85mm"},
        {"Französisch 3.85mm", "fr", "Français 3.85mm"},
        {"平目 5mm", "zh-cn", "平口 5mm"},
        {"Plat 5mm", "ru", "Плоский 5mm"},
        {"Круглый 3mm", "tr", "Yuvarlak 3mm"},
        {"Yuvarlak 3mm", "ja", "丸目 3mm"},
        {"Diamant 3mm", "xx", "Diamond 3mm"},  // a language the interface lacks: English
        // Other languages' words only as whole words.
        {"Rundung 4mm", "en", "Rundung 4mm"},
        {"Platte 4mm", "en", "Platte 4mm"},
        {"Round 3mm", "ja", "丸目 3mm"},
        {"丸目 3mm", "en", "Round 3mm"},
        // Already in the language, or no kind word at all: only the blank pass applies.
        {"Diamond 4mm", "en", "Diamond 4mm"},
        {"菱目 4mm", "ja", "菱目 4mm"},
        {"Unknown 3.5mm", "ja", "Unknown 3.5mm"},
        {"My iron", "en", "My iron"},
        {"", "ja", ""},
        // Case-sensitive.
        {"diamond 4mm", "ja", "diamond 4mm"},
        // Only the first occurrence of each word.
        {"Diamond Diamond", "ja", "菱目 Diamond"},
        {"菱目菱目", "en", "Diamond 菱目"},
        // Inside a word the blank is added all the same.
        {"MyDiamond", "ja", "My菱目 "},
        // Two kinds in one name each change once.
        {"Round Flat", "ja", "丸目 平目 "},
        // One non-overlapping pass: three blanks become two, four become two.
        {"A   B", "en", "A  B"},
        {"A    B", "en", "A  B"},
        {"Diamond  4mm", "ja", "菱目  4mm"},
        {"  ", "en", " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translatePrickingIronName(c.name, c.langId), c.expected) << c.name << " -> " << c.langId;
}

std::vector<std::string> ironNames(const TPrickingIronGroups& groups)
{
    std::vector<std::string> names;
    for (const auto& group : groups)
        names.push_back(group->FPrickingIron->FName);
    return names;
}

TEST(PrickingIronNames, BuiltInLibraryRoundTripsThroughOtherLanguages)
{
    TPrickingIronGroups japanese;
    createDefaultPrickingIrons(japanese, "ja");
    TPrickingIronGroups groups;
    createDefaultPrickingIrons(groups, "en");
    const std::vector<std::string> englishNames = ironNames(groups);
    const std::vector<std::string> japaneseNames = ironNames(japanese);
    // A hole keeps its iron alive and shows the iron's current name.
    const auto holeIron = groups.front()->FPrickingIron;

    translatePrickingIronNames(groups, "ja");
    EXPECT_EQ(ironNames(groups), japaneseNames);
    translatePrickingIronNames(groups, "en");
    EXPECT_EQ(ironNames(groups), englishNames);
    translatePrickingIronNames(groups, "ja");
    EXPECT_EQ(ironNames(groups), japaneseNames);
    EXPECT_EQ(holeIron->FName, "菱目 3mm");

    // Through every language and back, each time as that language builds its own set.
    for (const char* langId : {"am", "de", "es", "fr", "it", "pl", "pb", "ro", "ru", "tr", "zh-cn", "en"}) {
        TPrickingIronGroups own;
        createDefaultPrickingIrons(own, langId);
        translatePrickingIronNames(groups, langId);
        EXPECT_EQ(ironNames(groups), ironNames(own)) << langId;
    }
    EXPECT_EQ(ironNames(groups), englishNames);
}

}  // namespace
}  // namespace hw

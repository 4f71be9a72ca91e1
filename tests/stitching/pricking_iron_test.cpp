/*
 * Checks the pricking-iron model against its lookup tables and its JSON form. The blade-letter
 * helpers are tested as a pair of inverse maps, with 255 and the empty string as their refusals.
 * The default hole sizes per letter are fixed by a table. TPrickingIron and TPrickingIronGroup are
 * each written out and read back through loadJson. Numbers are written as strings with up to
 * seventeen significant digits whatever the locale, while reading accepts JSON numbers or strings
 * and, for the pitch only, a decimal comma. A failed load must leave the object as it was.
 */
#include "stitching/pricking_iron.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/comma_locale.h"

namespace hw {
namespace {

// Only the four upper-case single letters map to 0 to 3. Lower case, any other letter, the empty
// string and two letters all give 255.
TEST(BladeTypeIndex, MapsTheFourLettersAndRefusesTheRest)
{
    struct Case {
        std::string letter;
        int index;
    };
    const Case cases[] = {{"D", 0}, {"F", 1}, {"L", 2}, {"R", 3}, {"X", 255}, {"d", 255}, {"", 255}, {"DF", 255}};
    for (const Case& c : cases)
        EXPECT_EQ(bladeTypeToIndex(c.letter), c.index) << c.letter;

    const std::vector<std::string> letters{"D", "F", "L", "R"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(indexToBladeType(i), letters[static_cast<size_t>(i)]);
    // -1 and 4 lie on either side of the range and 255 is the refusal value itself, so a refused
    // letter cannot come back as a real one.
    for (int outside : {-1, 4, 255})
        EXPECT_EQ(indexToBladeType(outside), "") << outside;
}

// Q has no entry of its own and is expected to get 1 by 1 at angle 0. The three fields are
// compared with float tolerance.
TEST(DefaultHoleSize, PerBladeLetter)
{
    struct Case {
        std::string letter;
        float width, height, angle;
    };
    const Case cases[] = {
        {"D", 0.8f, 2.2f, 32}, {"F", 0.25f, 2.0f, 45}, {"L", 0.3f, 2.0f, 0},
        {"R", 1.2f, 1.2f, 0},  {"Q", 1.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        const THoleSize size = getDefaultHoleSize(c.letter);
        EXPECT_FLOAT_EQ(size.width, c.width) << c.letter;
        EXPECT_FLOAT_EQ(size.height, c.height) << c.letter;
        EXPECT_FLOAT_EQ(size.angle, c.angle) << c.letter;
    }
}

// The default iron's full JSON fixes the key order and the short form "4.0" for whole numbers. The
// copy from Clone must be a separate object: it carries the name set before cloning, and a pitch
// set on it leaves the original at 4.
TEST(PrickingIron, NewIronAndCloneAreIndependent)
{
    TPrickingIron iron;
    EXPECT_EQ(iron.FBladeType, "F");
    EXPECT_EQ(iron.FName, "Unknown");
    EXPECT_EQ(iron.toJsonObjectFull().dump(),
              R"({"nm":"Unknown","bt":"F","p":"4.0","w":"1.0","h":"2.0","a":"45.0"})");

    iron.FName = "Mine";
    const auto copy = iron.Clone();
    copy->FPitch = 9;
    EXPECT_EQ(copy->FName, "Mine");
    EXPECT_FLOAT_EQ(iron.FPitch, 4.0f);
}

// The comma locale is active for this whole test, yet the writer must still use a dot. 3.85f has
// no exact float value, so it is written as 3.8499999046325684; 0.8f becomes 0.80000001192092896.
// 3 and -32 are exact and are written as 3.0 and -32.0. The minimal form keeps only the letter and
// the pitch.
TEST(PrickingIron, WritesSeventeenDigitStringsWhateverTheLocale)
{
    test::CommaDecimalLocale comma;
    TPrickingIron iron;
    iron.FName = "Diamond 3.85mm";
    iron.FBladeType = "D";
    iron.FPitch = 3.85f;
    iron.FWidth = 0.8f;
    iron.FHeight = 3;
    iron.FAngle = -32;
    EXPECT_EQ(iron.toJsonObjectFull().dump(),
              R"({"nm":"Diamond 3.85mm","bt":"D","p":"3.8499999046325684","w":"0.80000001192092896",)"
              R"("h":"3.0","a":"-32.0"})");
    EXPECT_EQ(iron.toJsonObjectMinimal().dump(), R"({"bt":"D","p":"3.8499999046325684"})");
}

TEST(PrickingIron, LoadJsonReadsNumbersStringsAndTheDecimalComma)
{
    struct Case {
        const char* name;
        const char* json;
        bool ok;
        float pitch;
        float width;
    };
    // A decimal comma is accepted in the pitch, but a comma in the width fails the whole object. A
    // wrong type for any key, a missing key, or a root that is no object also fails.
    const Case cases[] = {
        {"strings", R"({"nm":"A","bt":"D","p":"3.8499999046325684","w":"0.8","h":"2","a":"32"})", true, 3.85f, 0.8f},
        {"numbers", R"({"nm":"A","bt":"D","p":3.5,"w":1,"h":2,"a":0})", true, 3.5f, 1.0f},
        {"comma pitch", R"({"nm":"A","bt":"D","p":"3,85","w":"0.8","h":"2","a":"32"})", true, 3.85f, 0.8f},
        {"comma only for the pitch", R"({"nm":"A","bt":"D","p":"4","w":"0,8","h":"2","a":"32"})", false, 0, 0},
        {"pitch not a number", R"({"nm":"A","bt":"D","p":"four","w":"1","h":"2","a":"32"})", false, 0, 0},
        {"pitch a Boolean", R"({"nm":"A","bt":"D","p":true,"w":"1","h":"2","a":"32"})", false, 0, 0},
        {"size an array", R"({"nm":"A","bt":"D","p":"4","w":[1],"h":"2","a":"32"})", false, 0, 0},
        {"name a number", R"({"nm":5,"bt":"D","p":"4","w":"1","h":"2","a":"32"})", false, 0, 0},
        {"angle missing", R"({"nm":"A","bt":"D","p":"4","w":"1","h":"2"})", false, 0, 0},
        {"letter missing", R"({"nm":"A","p":"4","w":"1","h":"2","a":"1"})", false, 0, 0},
        {"not an object", R"(["A","D"])", false, 0, 0},
    };
    for (const Case& c : cases) {
        TPrickingIron iron;
        // A name that differs from both "A" and the default lets the failure branch tell an
        // untouched iron from a partly loaded one.
        iron.FName = "before";
        EXPECT_EQ(iron.loadJson(Json::parse(c.json)), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(iron.FName, "A") << c.name;
            EXPECT_EQ(iron.FBladeType, "D") << c.name;
            EXPECT_FLOAT_EQ(iron.FPitch, c.pitch) << c.name;
            EXPECT_FLOAT_EQ(iron.FWidth, c.width) << c.name;
        } else {
            // A rejected object changes nothing.
            EXPECT_EQ(iron.FName, "before") << c.name;
            // F and 4 are the defaults a new iron has, as the earlier test shows.
            EXPECT_EQ(iron.FBladeType, "F") << c.name;
            EXPECT_FLOAT_EQ(iron.FPitch, 4.0f) << c.name;
        }
    }
}

// A group constructed with false already lists one blade count, 1. Adding keeps the list ascending
// and drops a count that is already present: 10, 2, 5, 2, 1 give 1, 2, 5, 10.
TEST(PrickingIronGroup, AddPrickingIronSortsAndIgnoresRepeats)
{
    TPrickingIronGroup group(false);
    EXPECT_EQ(group.FAvailableBlades, std::vector<int>{1});
    for (int count : {10, 2, 5, 2, 1})
        group.addPrickingIron(count);
    EXPECT_EQ(group.FAvailableBlades, (std::vector<int>{1, 2, 5, 10}));
}

TEST(PrickingIronGroup, JsonFormKeepsCountOrderAndTheSystemFlag)
{
    TPrickingIronGroup group(true);
    // The vector is assigned directly, bypassing addPrickingIron and its sorting, so the unsorted
    // order 1, 10, 2 can be checked on the way out and back.
    group.FAvailableBlades = {1, 10, 2};
    group.FPrickingIron->FName = "Mine";
    // The counts are written as strings in their stored order and the flag as a JSON Boolean.
    // Loading into a group made with false takes the flag from the file.
    const Json json = group.toJsonObject();
    EXPECT_EQ(json.dump(), R"({"iron":{"nm":"Mine","bt":"F","p":"4.0","w":"1.0","h":"2.0","a":"45.0"},)"
                           R"("blades":["1","10","2"],"system_iron":true})");

    TPrickingIronGroup back(false);
    ASSERT_TRUE(back.loadJson(json));
    EXPECT_EQ(back.FAvailableBlades, (std::vector<int>{1, 10, 2}));
    EXPECT_TRUE(back.FIsSystemGroup);
    EXPECT_EQ(back.FPrickingIron->FName, "Mine");
}

// Every row loads into a fresh group built with createdAsSystem. The blades always start with the
// leading 1 and then take the file's counts in file order, skipping repeats, counts below 1 and
// anything that is not a whole number: 2.5 and null are dropped. A blades value that is not an
// array is ignored rather than refused. The load fails only on a missing, non-object or incomplete
// iron, and those rows end with blades {1} and the letter F.
TEST(PrickingIronGroup, LoadJsonCases)
{
    const std::string iron = R"("iron":{"nm":"A","bt":"R","p":"5","w":"1.2","h":"1.2","a":"0"})";
    struct Case {
        const char* name;
        std::string json;
        bool createdAsSystem;
        bool ok;
        std::vector<int> blades;
        bool system;
    };
    const Case cases[] = {
        {"file order after the leading 1", "{" + iron + R"(,"blades":["5","2","1","5"]})", false, true, {1, 5, 2}, false},
        {"numbers and strings", "{" + iron + R"(,"blades":[3,"4"],"system_iron":false})", false, true, {1, 3, 4}, false},
        {"no blades", "{" + iron + "}", false, true, {1}, false},
        {"blades not an array", "{" + iron + R"(,"blades":"2 5"})", false, true, {1}, false},
        {"counts below 1 and junk are dropped", "{" + iron + R"(,"blades":["0","-3","x",2.5,null,"7"]})", false, true,
         {1, 7}, false},
        {"missing flag keeps the creation value", "{" + iron + "}", true, true, {1}, true},
        {"flag as JSON Boolean", "{" + iron + R"(,"system_iron":true})", false, true, {1}, true},
        {"no iron", R"({"blades":["2"]})", false, false, {1}, false},
        {"iron not an object", R"({"iron":"Diamond","blades":["2"]})", false, false, {1}, false},
        {"iron lacks a key", R"({"iron":{"nm":"A","bt":"R","p":"5","w":"1.2","h":"1.2"},"blades":["2"]})", false,
         false, {1}, false},
    };
    for (const Case& c : cases) {
        TPrickingIronGroup group(c.createdAsSystem);
        EXPECT_EQ(group.loadJson(Json::parse(c.json)), c.ok) << c.name;
        EXPECT_EQ(group.FAvailableBlades, c.blades) << c.name;
        EXPECT_EQ(group.FIsSystemGroup, c.system) << c.name;
        // The file's iron has letter R and the default is F, so the letter shows whether the iron
        // was replaced.
        EXPECT_EQ(group.FPrickingIron->FBladeType, c.ok ? "R" : "F") << c.name;
    }
}

// readPitch gives a float for a JSON number or a numeric string, in text with either a dot or one
// decimal comma. Two commas, a Boolean, null and the empty string give nullopt.
TEST(PrickingIronGroup, ReadPitchAcceptsTheDecimalCommaOnlyInText)
{
    struct Case {
        const char* json;
        std::optional<float> pitch;
    };
    const Case cases[] = {
        {R"("3,85")", 3.85f}, {R"("3.85")", 3.85f}, {"3.85", 3.85f}, {R"("3,8,5")", std::nullopt},
        {"true", std::nullopt}, {"null", std::nullopt}, {R"("")", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readPitch(Json::parse(c.json)), c.pitch) << c.json;
}

}  // namespace
}  // namespace hw

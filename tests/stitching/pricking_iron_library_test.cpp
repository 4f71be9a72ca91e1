/*
 * Tests the pricking-iron library: building the fourteen built-in irons in a language, reading and
 * saving the library file, finding groups by blade letter and pitch, and giving holes an iron.
 * kBuiltIns is the expected table. expectBuiltInSet compares any group list against it position by
 * position, so every fallback and every default set is checked the same way. libraryFile wraps a
 * group array in the file's framing, so the read tests vary only the groups. Loading goes through
 * a real file in a TempFolder, while readPrickingIrons takes the bytes and the path and must fail
 * exactly as the load does.
 */
#include "stitching/pricking_iron_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stitching/hole_builders.h"
#include "tests/support/memory_limit.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

using test::TempFolder;

// One expected built-in row: letter is the blade type and blades is the group's FAvailableBlades;
// the integer angles convert to float.
struct BuiltIn {
    const char* name;
    const char* letter;
    float pitch, width, height, angle;
    std::vector<int> blades;
};

// Order matters: row i is compared to group i, and later tests index into it (2 Diamond 3.85mm, 3
// Diamond 4mm, 5 French 3.38mm, 11 Round 3mm, 13 Round 5mm).
const std::vector<BuiltIn> kBuiltIns{
    {"Diamond 3mm", "D", 3.0f, 0.6f, 2.2f, 32, {1, 2, 5, 10}},
    {"Diamond 3.38mm", "D", 3.38f, 0.6f, 2.2f, 32, {1, 2, 5, 10}},
    {"Diamond 3.85mm", "D", 3.85f, 0.8f, 2.2f, 32, {1, 2, 5, 9}},
    {"Diamond 4mm", "D", 4.0f, 0.8f, 2.2f, 32, {1, 2, 5, 9}},
    {"French 3mm", "F", 3.0f, 0.25f, 2.0f, 45, {1, 2, 5, 10}},
    {"French 3.38mm", "F", 3.38f, 0.25f, 2.0f, 45, {1, 2, 5, 10}},
    {"French 3.85mm", "F", 3.85f, 0.25f, 2.0f, 45, {1, 2, 5, 9}},
    {"French 4mm", "F", 4.0f, 0.25f, 2.0f, 45, {1, 2, 5, 9}},
    {"Flat 3mm", "L", 3.0f, 0.3f, 2.0f, 0, {1, 2, 5, 10}},
    {"Flat 4mm", "L", 4.0f, 0.3f, 2.0f, 0, {1, 2, 5, 9}},
    {"Flat 5mm", "L", 5.0f, 0.3f, 2.0f, 0, {1, 2, 5, 9}},
    {"Round 3mm", "R", 3.0f, 1.2f, 1.2f, 0, {1, 2, 5, 10}},
    {"Round 4mm", "R", 4.0f, 1.2f, 1.2f, 0, {1, 2, 5, 9}},
    {"Round 5mm", "R", 5.0f, 1.2f, 1.2f, 0, {1, 2, 5, 8}},
};

void expectBuiltInSet(const TPrickingIronGroups& groups, const std::string& what)
{
    // ASSERT in a void helper only returns from the helper, but it keeps the loop from indexing
    // past the shorter list.
    ASSERT_EQ(groups.size(), kBuiltIns.size()) << what;
    for (size_t i = 0; i < groups.size(); ++i) {
        const BuiltIn& e = kBuiltIns[i];
        // Dereferenced without a check, so every group must carry an iron.
        const TPrickingIron& iron = *groups[i]->FPrickingIron;
        EXPECT_EQ(iron.FName, e.name) << what;
        EXPECT_EQ(iron.FBladeType, e.letter) << e.name;
        // Exact float equality: the library must yield the very same floats as these literals,
        // such as 3.38f.
        EXPECT_EQ(iron.FPitch, e.pitch) << e.name;
        EXPECT_EQ(iron.FWidth, e.width) << e.name;
        EXPECT_EQ(iron.FHeight, e.height) << e.name;
        EXPECT_EQ(iron.FAngle, e.angle) << e.name;
        EXPECT_EQ(groups[i]->FAvailableBlades, e.blades) << e.name;
        EXPECT_TRUE(groups[i]->FIsSystemGroup) << e.name;
    }
}

// Names follow the language id, and an unknown id falls back to English.
TEST(PrickingIronLibrary, BuiltInSetNamedInTheLanguage)
{
    TPrickingIronGroups english;
    createDefaultPrickingIrons(english, "en");
    expectBuiltInSet(english, "built-in");
    // A language the interface does not have: English.
    TPrickingIronGroups other;
    createDefaultPrickingIrons(other, "xx");
    expectBuiltInSet(other, "unknown language");

    struct Case {
        const char* langId;
        const char* names[4];  // the 3 mm diamond, the 3.85 mm French, the 5 mm flat and round irons
    };
    const Case cases[] = {
        {"ja", {"菱目 3mm", "ヨーロッパ目 3.85mm", "平目 5mm", "丸目 5mm"}},
        {"de", {"Diamant 3mm", "Französisch 3.85mm", "Flach 5mm", "Rund 5mm"}},
        {"fr", {"Losange 3mm", "Français 3.85mm", "Plat 5mm", "Rond 5mm"}},
        {"ru", {"Ромб 3mm", "Французский 3.85mm", "Плоский 5mm", "Круглый 5mm"}},
    };
    for (const Case& c : cases) {
        TPrickingIronGroups groups;
        createDefaultPrickingIrons(groups, c.langId);
        // Indexes 0, 6, 10 and 13 are Diamond 3mm, French 3.85mm, Flat 5mm and Round 5mm; only the
        // kind word changes, and the pitch text such as "3.85mm" stays as it is.
        ASSERT_EQ(groups.size(), 14u);
        EXPECT_EQ(groups[0]->FPrickingIron->FName, c.names[0]) << c.langId;
        EXPECT_EQ(groups[6]->FPrickingIron->FName, c.names[1]) << c.langId;
        EXPECT_EQ(groups[10]->FPrickingIron->FName, c.names[2]) << c.langId;
        EXPECT_EQ(groups[13]->FPrickingIron->FName, c.names[3]) << c.langId;
    }
}

// A user group with a decimal comma in "3,85" and its blades as strings out of order; it is read
// back as pitch 3.85 with blades {1, 10, 2} in the given order.
const char* const kGoodGroup =
    R"({"iron":{"nm":"Mine","bt":"D","p":"3,85","w":"0.7","h":"2","a":"30"},"blades":["1","10","2"],"system_iron":false})";

// Adds the byte-order mark, the meta object and a CRLF ending, the same framing the save test
// finds in a written file.
std::string libraryFile(const std::string& groups)
{
    return "\xEF\xBB\xBF{\"meta\":{\"file_type\":\"Hidewright_PrickingIronGroups\",\"version\":\"2.8.3\"},"
           "\"pricking_iron_groups\":" + groups + "}\r\n";
}

// Every unusable input must give the full built-in set, never a partial list. Where a file exists,
// reading its bytes must agree with loading it on success, and on failure the error text must
// match and name the file's path.
TEST(PrickingIronLibrary, UnusableFilesGiveTheBuiltInSet)
{
    const std::string good = libraryFile(std::string("[") + kGoodGroup + "]");
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nothing: no file at all
    };
    const Case cases[] = {
        {"no file", std::nullopt},
        {"empty file", ""},
        {"empty group array", libraryFile("[]")},
        {"not JSON", "pricking irons, 4mm, diamond"},
        {"binary", std::string("\x00\xFF\xFE\x01\x80", 5)},
        {"truncated", good.substr(0, good.size() / 2)},
        {"root is an array", "[" + std::string(kGoodGroup) + "]"},
        {"groups not an array", libraryFile(kGoodGroup)},
        {"groups missing", R"({"meta":{}})"},
        {"groups are strings", libraryFile(R"(["Diamond 4mm", 4])")},
        {"iron with wrong types", libraryFile(R"([{"iron":{"nm":1,"bt":["D"],"p":{},"w":"","h":null,"a":true}}])")},
        {"iron lacking a key", libraryFile(R"([{"iron":{"nm":"A","bt":"D","p":"4","w":"1","h":"2"}}])")},
        {"deeply nested", libraryFile(std::string(4000, '[') + std::string(4000, ']'))},
        // A key given twice would keep one of its values without a word.
        {"the group list given twice", libraryFile("[],\"pricking_iron_groups\":[" + std::string(kGoodGroup) + "]")},
        {"a key of an iron given twice",
         libraryFile(R"([{"iron":{"nm":"Mine","bt":"D","p":"3","w":"0.7","h":"2","a":"30","p":"4"}}])")},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto file = folder / kPrickingIronsFileName;
        // With no content no file is written, so the load meets a path that does not exist.
        if (c.content)
            test::putFile(file, *c.content);
        TPrickingIronGroups groups;
        const Status loaded = loadPrickingIrons(groups, file, "en");
        expectBuiltInSet(groups, c.name);
        // Without bytes there is nothing to pass to readPrickingIrons.
        if (!c.content)
            continue;
        // The bytes alone read as the file does, failure text included.
        TPrickingIronGroups fromBytes;
        const Status read = readPrickingIrons(fromBytes, *c.content, file, "en");
        expectBuiltInSet(fromBytes, c.name);
        EXPECT_EQ(read.ok(), loaded.ok()) << c.name;
        if (!loaded) {
            EXPECT_EQ(read.error(), loaded.error()) << c.name;
            EXPECT_NE(read.error().find(file.string()), std::string::npos) << read.error();
        }
    }
}

// A duplicated key is an error with an exact message: the quoted path, then the key that was
// repeated.
TEST(PrickingIronLibrary, AKeyGivenTwiceIsNamed)
{
    TempFolder folder;
    const auto file = folder / kPrickingIronsFileName;
    TPrickingIronGroups groups;
    // The root object holds two group lists, both empty, so only the duplicate can cause the
    // failure.
    const Status read = readPrickingIrons(groups, libraryFile("[],\"pricking_iron_groups\":[]"), file, "en");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "Cannot read \"" + file.string() +
                                "\": The key \"pricking_iron_groups\" appears more than once in one object.");
}

// A library too big for the memory there is gives the built-in set and says why, naming the file.
TEST(PrickingIronLibrary, AFileTooBigForMemoryGivesTheBuiltInSet)
{
    // Skipped where the address-space cap cannot be enforced.
    if (!test::memoryCapsWork())
        GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
    TempFolder folder;
    const auto file = folder / kPrickingIronsFileName;
    std::string groups = "[";
    // Builds at least 32 << 20 = 33,554,432 bytes of groups, each followed by a comma; the cap
    // below is 96 << 20 bytes, and the load must still fail with the memory message.
    while (groups.size() < (std::size_t{32} << 20))
        groups += std::string(kGoodGroup) + ",";
    // Turns the trailing comma into the array's closing bracket.
    groups.back() = ']';
    test::putFile(file, libraryFile(groups));
    // Asks to release the builder's text before the capped run, so the test's own copy does not
    // take up the allowance.
    groups.clear();
    groups.shrink_to_fit();
    EXPECT_EQ(test::runWithMemoryCap(std::size_t{96} << 20,
                                     [&] {
                                         TPrickingIronGroups loaded;
                                         const Status status = loadPrickingIrons(loaded, file, "en");
                                         // True only if the load failed with the exact memory
                                         // message and still left the 14 built-in system groups.
                                         return !status &&
                                                status.error() == "Not enough memory to read \"" + file.string() + "\"." &&
                                                loaded.size() == 14 && loaded.front()->FIsSystemGroup;
                                     }),
              "ok");
}

// The group whose iron is a string and the bare number 42 are dropped, and the good group between
// them is kept alone.
TEST(PrickingIronLibrary, MalformedGroupsAreSkippedAndTheRestKept)
{
    TempFolder folder;
    const auto file = folder / kPrickingIronsFileName;
    test::putFile(file, libraryFile(std::string("[") + R"({"iron":"broken"},)" + kGoodGroup + R"(,42])"));
    TPrickingIronGroups groups;
    loadPrickingIrons(groups, file, "en");
    ASSERT_EQ(groups.size(), 1u);
    const TPrickingIron& iron = *groups[0]->FPrickingIron;
    EXPECT_EQ(iron.FName, "Mine");
    // FLOAT_EQ, because "3,85" is parsed to the nearest float and not to the literal.
    EXPECT_FLOAT_EQ(iron.FPitch, 3.85f) << "decimal comma";
    EXPECT_EQ(groups[0]->FAvailableBlades, (std::vector<int>{1, 10, 2}));
    EXPECT_FALSE(groups[0]->FIsSystemGroup);
}

// Saves a Japanese built-in set plus an own group and checks the file's exact form and a
// field-by-field round trip.
TEST(PrickingIronLibrary, SaveAndLoadKeepOrderNamesCountsAndFlags)
{
    TPrickingIronGroups saved;
    createDefaultPrickingIrons(saved, "ja");
    auto own = std::make_shared<TPrickingIronGroup>(false);
    // Quotes and a comma in the name exercise escaping in the written JSON.
    own->FPrickingIron->FName = "Own \"iron\" 3,5";
    own->FPrickingIron->FPitch = 3.5f;
    own->FAvailableBlades = {1, 10, 2};
    // Third in the list.
    saved.push_back(own);
    // Moves the appended group to index 2; each later group shifts one place, so saved[5] is
    // French 3mm.
    std::rotate(saved.begin() + 2, saved.end() - 1, saved.end());
    // A system group with edited blades must be saved with its list as it stands.
    saved[5]->FAvailableBlades = {1, 7, 3};

    TempFolder folder;
    const auto file = folder / kPrickingIronsFileName;
    ASSERT_TRUE(savePrickingIrons(saved, file));

    const std::string bytes = test::fileContent(file);
    // The written bytes must equal prickingIronsFileBytes, so saving writes exactly that
    // serialisation.
    EXPECT_EQ(bytes, prickingIronsFileBytes(saved));
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // The only newline is the last byte, so the whole library sits on one line ending in CRLF.
    EXPECT_EQ(bytes.find('\n'), bytes.size() - 1) << "one line";
    EXPECT_TRUE(std::all_of(bytes.begin() + 3, bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }))
        << "pure ASCII after the mark";
    EXPECT_NE(bytes.find(R"({"meta":{"file_type":"Hidewright_PrickingIronGroups","version":"2.8.3"},)"
                         R"("pricking_iron_groups":[{"iron":{"nm":"\u83F1\u76EE 3mm","bt":"D","p":"3.0",)"
                         R"("w":"0.60000002384185791","h":"2.2000000476837158","a":"32.0"},)"
                         R"("blades":["1","2","5","10"],"system_iron":true})"),
              std::string::npos)
        << bytes;

    TPrickingIronGroups loaded;
    // Loaded with "en", yet the names must stay the saved Japanese ones, so loading does not
    // translate them.
    loadPrickingIrons(loaded, file, "en");
    ASSERT_EQ(loaded.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        const TPrickingIron& a = *saved[i]->FPrickingIron;
        const TPrickingIron& b = *loaded[i]->FPrickingIron;
        EXPECT_EQ(b.FName, a.FName) << i;
        EXPECT_EQ(b.FBladeType, a.FBladeType) << i;
        EXPECT_EQ(b.FPitch, a.FPitch) << i;
        EXPECT_EQ(b.FWidth, a.FWidth) << i;
        EXPECT_EQ(b.FHeight, a.FHeight) << i;
        EXPECT_EQ(b.FAngle, a.FAngle) << i;
        EXPECT_EQ(loaded[i]->FAvailableBlades, saved[i]->FAvailableBlades) << i;
        EXPECT_EQ(loaded[i]->FIsSystemGroup, saved[i]->FIsSystemGroup) << i;
    }
}

TEST(PrickingIronLibrary, FailedSaveKeepsThePreviousFile)
{
    TempFolder folder;
    const auto file = folder / kPrickingIronsFileName;
    test::putFile(file, "previous");
    TPrickingIronGroups groups;
    createDefaultPrickingIrons(groups, "en");
    // Saving into a folder that does not exist fails, and the file already in the folder keeps its
    // content.
    EXPECT_FALSE(savePrickingIrons(groups, folder / "missing" / "prickingirons.hwcp"));
    EXPECT_EQ(test::fileContent(file), "previous");
}

// Matching is case-sensitive on the letter. With anyPitch the first group of that letter wins (D
// gives 0, R gives 11); otherwise the pitch must be exactly equal.
TEST(PrickingIronLibrary, FindPrickingIronGroup)
{
    TPrickingIronGroups groups;
    createDefaultPrickingIrons(groups, "en");
    struct Case {
        const char* letter;
        bool anyPitch;
        float pitch;
        int index;  // -1: none
    };
    const Case cases[] = {
        {"D", false, 4.0f, 3}, {"D", false, 3.85f, 2}, {"F", false, 3.38f, 5}, {"D", false, 3.5f, -1},
        {"D", true, 3.5f, 0},  {"R", true, 0, 11},     {"X", true, 4, -1},     {"d", false, 4.0f, -1},
        // Exact comparison: a pitch that only rounds to 3.85 is another pitch.
        {"D", false, 3.8500001f, -1},
    };
    for (const Case& c : cases) {
        const auto found = findPrickingIronGroup(groups, c.letter, c.anyPitch, c.pitch);
        // Groups are compared by pointer identity, not by value.
        EXPECT_EQ(found, c.index < 0 ? nullptr : groups[static_cast<size_t>(c.index)])
            << c.letter << " " << c.pitch << " " << c.anyPitch;
    }
}

// An exact match returns the listed iron itself; anything else gets a new "Unknown <pitch>mm"
// iron. From a project file, a known letter borrows the width and angle of its kind's first iron
// (Diamond 3mm: 0.6, 32). An unknown letter, or any non-exact repository part, keeps 1.0 and 45.
TEST(PrickingIronLibrary, ResolveHoleIron)
{
    TPrickingIronGroups groups;
    createDefaultPrickingIrons(groups, "en");
    struct Case {
        const char* name;
        const char* letter;
        float pitch;
        THoleIronSource source;
        int index;                  // -1: a new unlisted iron
        const char* unlistedName;
        // Default member initialisers supply 1.0 and 45 when a case leaves them out.
        float width = 1.0f, angle = 45.0f;  // of the unlisted iron
    };
    const Case cases[] = {
        {"exact", "D", 3.85f, THoleIronSource::ProjectFile, 2, ""},
        // Another iron of the kind would save the hole back with that iron's pitch.
        {"same kind, other pitch: the blade of Diamond 3mm", "D", 3.5f, THoleIronSource::ProjectFile, -1,
         "Unknown 3.5mm", 0.6f, 32.0f},
        {"unknown letter", "X", 3.5f, THoleIronSource::ProjectFile, -1, "Unknown 3.5mm"},
        {"repository exact", "R", 5.0f, THoleIronSource::RepositoryPart, 13, ""},
        {"repository takes only exact", "D", 3.5f, THoleIronSource::RepositoryPart, -1, "Unknown 3.5mm"},
    };
    for (const Case& c : cases) {
        const auto iron = resolveHoleIron(groups, c.letter, c.pitch, c.source);
        ASSERT_TRUE(iron) << c.name;
        if (c.index >= 0) {
            EXPECT_EQ(iron, groups[static_cast<size_t>(c.index)]->FPrickingIron) << c.name;
            continue;
        }
        EXPECT_EQ(iron->FName, c.unlistedName) << c.name;
        EXPECT_EQ(iron->FBladeType, c.letter) << c.name;
        EXPECT_FLOAT_EQ(iron->FPitch, c.pitch) << c.name;
        EXPECT_FLOAT_EQ(iron->FWidth, c.width) << c.name;
        EXPECT_FLOAT_EQ(iron->FAngle, c.angle) << c.name;
        EXPECT_EQ(groups.size(), 14u) << c.name << ": an unlisted iron stays out of the library";
    }
}

TEST(PrickingIronLibrary, StoredIronsAreNamedAsTheLibraryNamesItsIrons)
{
    EXPECT_EQ(storedIronName("D", 5.5f, "en"), "Diamond 5.5mm");
    EXPECT_EQ(storedIronName("F", 3.38f, "de"), "Französisch 3.38mm");
    EXPECT_EQ(storedIronName("R", 4.0f, "ja"), "丸目 4mm");
    EXPECT_EQ(storedIronName("L", 2.7f, "xx"), "Flat 2.7mm") << "English for a language the interface lacks";
    EXPECT_EQ(storedIronName("X", 3.5f, "en"), "X 3.5mm");
}

TEST(PrickingIronLibrary, HolesKeepTheirIronAfterItsGroupIsGone)
{
    TPrickingIronGroups groups;
    createDefaultPrickingIrons(groups, "en");
    // The hole holds its own reference to group 3's iron (Diamond 4mm), so erasing the group
    // leaves the iron alive.
    auto hole = std::make_unique<THW_Path>(0, 0, 1, TStrokeDash::Solid, 1);
    createStitchPath(*hole, {2, 2}, false, groups[3]->FPrickingIron, 30, 0);
    const std::string outline = hole->FData.Data();

    groups.erase(groups.begin() + 3);
    ASSERT_TRUE(hole->FPrickingIron);
    EXPECT_EQ(hole->FPrickingIron->FName, "Diamond 4mm");
    // Rebuilding with the hole's own stored parameters must give the very same outline data.
    createStitchPath(*hole, hole->FCenter, hole->FStitchInversed, hole->FPrickingIron, hole->FRotation, 0);
    EXPECT_EQ(hole->FData.Data(), outline);

    // An iron made for a loaded hole lives as long as the hole.
    hole->FPrickingIron = resolveHoleIron(groups, "X", 3.5f, THoleIronSource::ProjectFile);
    createStitchPath(*hole, hole->FCenter, false, hole->FPrickingIron, 0, 0);
    EXPECT_EQ(hole->FPrickingIron->FName, "Unknown 3.5mm");
}

}  // namespace
}  // namespace hw

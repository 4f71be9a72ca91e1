#include "common/json_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw {
namespace {

// Keys are told apart one by one while an object has few and by hashing once it has many; a
// repeat is found either way, also right after the change, and a set emptied for the next
// object remembers nothing of the last.
TEST(JsonKeys, ARepeatedKeyIsFoundInObjectsOfAnySize)
{
    for (const int count : {1, 7, 8, 9, 100'000}) {
        SCOPED_TRACE(count);
        TJsonKeySet keys;
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(keys.add("k" + std::to_string(i)));
        for (const int again : {0, count / 2, count - 1})
            EXPECT_FALSE(keys.add("k" + std::to_string(again)));
        EXPECT_TRUE(keys.add("k" + std::to_string(count)));
        EXPECT_FALSE(keys.add("k" + std::to_string(count)));
        keys.clear();
        EXPECT_TRUE(keys.add("k0"));
        EXPECT_TRUE(keys.add(""));
        EXPECT_FALSE(keys.add(""));
    }
}

TEST(JsonKeys, EachOpenObjectHasItsOwnKeys)
{
    TOpenJsonObjects open;
    open.open();
    EXPECT_TRUE(open.add("a"));
    open.open();
    EXPECT_TRUE(open.add("a"));  // an inner object may use its outer object's keys
    EXPECT_FALSE(open.add("a"));
    open.close();
    EXPECT_FALSE(open.add("a"));  // back in the outer object
    open.open();
    EXPECT_TRUE(open.add("a"));  // a new inner object starts empty
    open.close();
    open.close();
}

TEST(JsonKeys, TheMessageNamesTheKey)
{
    EXPECT_EQ(repeatedKeyMessage("shapes"), "The key \"shapes\" appears more than once in one object.");
    const TTranslate german = [](std::string_view key) {
        return key == "JsonKeyRepeated" ? std::string("Der Schlüssel \"%1\" ist doppelt.") : std::string();
    };
    EXPECT_EQ(repeatedKeyMessage("nam", german), "Der Schlüssel \"nam\" ist doppelt.");
}

}  // namespace
}  // namespace hw

// The built-in table as the program ships it: every language has every key, and each phrase
// carries what the program fills in or reads from it.

#include "common/multi_lang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace hw {
namespace {

// Menu accelerators: an '&' before a letter ("&&" is a plain ampersand, "& " shows as it is).
int accelerators(std::string_view phrase)
{
    int n = 0;
    for (std::size_t i = 0; i + 1 < phrase.size(); ++i) {
        if (phrase[i] != '&')
            continue;
        const char next = phrase[i + 1];
        if (next == '&')
            ++i;
        else if (next != ' ')
            ++n;
    }
    return n;
}

// "%1", "%2", ... in order of their numbers.
std::vector<std::string> placeholders(std::string_view phrase)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i + 1 < phrase.size(); ++i)
        if (phrase[i] == '%' && phrase[i + 1] >= '1' && phrase[i + 1] <= '9')
            found.emplace_back(phrase.substr(i, 2));
    std::sort(found.begin(), found.end());
    return found;
}

TEST(TranslationTable, PhraseHelpersReadTheirMarks)
{
    EXPECT_EQ(accelerators("&File"), 1);
    EXPECT_EQ(accelerators("ファイル(&f)"), 1);
    EXPECT_EQ(accelerators("Hot Keys & Shortcut Keys"), 0);
    EXPECT_EQ(accelerators("Salt && Pepper"), 0);
    EXPECT_EQ(placeholders("%2 lacks %1, not 5%"), (std::vector<std::string>{"%1", "%2"}));
}

TEST(TranslationTable, EveryLanguageHasEveryKeyWithTheMarksOfTheEnglish)
{
    const TMultiLang store;
    const TIndividualLang* english = store.language(TMultiLang::kEnglish);
    ASSERT_NE(english, nullptr);
    ASSERT_EQ(store.languageIds().size(), 13u);

    std::vector<std::string> faults;
    for (const std::string& id : store.languageIds()) {
        const TIndividualLang* language = store.language(id);
        ASSERT_NE(language, nullptr) << id;
        for (const auto& [key, en] : *english) {
            // Each language's own name, as the Language menu lists it.
            if (key == TMultiLang::kLanguageNameKey)
                continue;
            const auto found = language->find(key);
            const std::string where = id + " " + key + ": ";
            if (found == language->end() || found->second.empty()) {
                faults.push_back(where + "no phrase");
                continue;
            }
            const std::string& phrase = found->second;
            if (accelerators(phrase) != accelerators(en))
                faults.push_back(where + "accelerators differ from \"" + en + "\": \"" + phrase + "\"");
            if (placeholders(phrase) != placeholders(en))
                faults.push_back(where + "placeholders differ from \"" + en + "\": \"" + phrase + "\"");
            // Fragments are joined to names and numbers: their blanks at the ends go with them.
            if ((en.front() == ' ') != (phrase.front() == ' ') || (en.back() == ' ') != (phrase.back() == ' '))
                faults.push_back(where + "blanks at the ends differ from \"" + en + "\": \"" + phrase + "\"");
        }
        for (const auto& entry : *language)
            if (!english->contains(entry.first))
                faults.push_back(id + " " + entry.first + ": no English phrase");
    }
    std::string listed;
    for (std::size_t i = 0; i < std::min<std::size_t>(faults.size(), 60); ++i)
        listed += faults[i] + '\n';
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first ones:\n" << listed;
}

}  // namespace
}  // namespace hw

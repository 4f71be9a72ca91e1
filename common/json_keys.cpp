#include "common/json_keys.h"

#include <algorithm>

namespace hw {

bool TJsonKeySet::add(std::string_view key)
{
    if (many_.empty()) {
        if (std::find(few_.begin(), few_.end(), key) != few_.end())
            return false;
        if (few_.size() < kFew) {
            few_.emplace_back(key);
            return true;
        }
        many_.insert(few_.begin(), few_.end());
    }
    return many_.emplace(key).second;
}

void TJsonKeySet::clear()
{
    few_.clear();
    // Not many_.clear(), which keeps and wipes every bucket: after one object of a million keys
    // each small object after it would pay for them.
    if (!many_.empty())
        std::unordered_set<std::string>().swap(many_);
}

void TOpenJsonObjects::open()
{
    if (open_ == sets_.size())
        sets_.emplace_back();
    else
        sets_[open_].clear();
    ++open_;
}

void TOpenJsonObjects::close()
{
    if (open_ > 0)
        --open_;
}

bool TOpenJsonObjects::add(std::string_view key)
{
    return open_ == 0 || sets_[open_ - 1].add(key);
}

std::string repeatedKeyMessage(std::string_view key, const TTranslate& translate)
{
    std::string phrase = translate ? translate("JsonKeyRepeated") : std::string();
    if (phrase.empty())
        phrase = builtInEnglish("JsonKeyRepeated");
    return fillInPhrase(phrase, {std::string(key)});
}

}  // namespace hw

#pragma once
// The keys of JSON objects as a reader meets them, to refuse a key given twice in one object. The
// program never writes one twice; a JSON library keeps either the first or the last of them, so
// that such a file would silently lose what the other says (two "shapes" lists: one of them
// gone). Cheap for the few keys of most objects, linear in the keys of big ones.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/multi_lang.h"

namespace hw {

// The keys of one object.
class TJsonKeySet {
public:
    // False when the object has the key already.
    bool add(std::string_view key);
    void clear();

private:
    // Up to this many keys are compared one by one; beyond, they are hashed.
    static constexpr std::size_t kFew = 8;

    std::vector<std::string> few_;
    std::unordered_set<std::string> many_;
};

// The keys of the objects open while a text is read, innermost last; the sets are reused from
// object to object.
class TOpenJsonObjects {
public:
    void open();
    void close();
    // False when the innermost open object has the key already.
    bool add(std::string_view key);

private:
    std::vector<TJsonKeySet> sets_;
    std::size_t open_ = 0;
};

// "The key "KEY" appears more than once in one object." by the key "JsonKeyRepeated", in
// `translate`'s language (the built-in English without it).
std::string repeatedKeyMessage(std::string_view key, const TTranslate& translate = {});

}  // namespace hw

// Translation tables that translators edit and send back. A table that is refused must leave
// the phrases in use as they were; one that stores nothing brings back the built-in table; what
// is taken holds only languages and phrases the menus and widgets can show.
//
// Reading from a file is a thin wrapper around the text import, covered by the unit tests.

#include <algorithm>

#include "common/multi_lang.h"
#include "common/text_encoding.h"
#include "fuzz/fuzz_support.h"

using namespace hw;

namespace {

// Every language with every phrase, hashed (FNV-1a). Taken of the small table each input starts
// from, never of the built-in one.
std::uint64_t fingerprint(const TMultiLang& store)
{
    std::uint64_t h = 14695981039346656037ull;
    const auto add = [&h](std::string_view s) {
        for (const char c : s) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        h ^= 0xFF;  // a separator no UTF-8 text holds
        h *= 1099511628211ull;
    };
    for (const std::string& id : store.languageIds()) {
        add(id);
        const TIndividualLang* table = store.language(id);
        fuzz::check(table != nullptr, "a listed language without a table");
        for (const auto& [key, phrase] : *table) {
            add(key);
            add(phrase);
        }
    }
    return h;
}

bool isUtf8(std::string_view text)
{
    // ASCII needs no decoding.
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (std::all_of(text.begin(), text.end(), ascii))
        return true;
    std::string again;
    again.reserve(text.size());
    for (std::string_view rest = text; !rest.empty();)
        appendUtf8(again, takeUtf8(rest));
    return again == text;
}

const std::vector<std::string>& builtInIds()
{
    static const std::vector<std::string> ids = TMultiLang().languageIds();
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::asText(data, size);

    // A small table of the store's own, as an earlier import leaves one.
    TMultiLang store;
    store.clearLanguages();
    store.addTranslation("en", TMultiLang::kLanguageNameKey, "English");
    store.addTranslation("en", "miFile", "&File");
    store.addTranslation("eo", "miFile", "&Dosiero");
    const std::uint64_t before = fingerprint(store);

    const auto imported = store.importTSVText(text);
    if (!imported) {
        fuzz::check(!imported.error().empty(), "refused without a reason");
        fuzz::check(fingerprint(store) == before,
                    [&] { return "a refused table changed the phrases: " + imported.error(); });
        return 0;
    }
    fuzz::check(*imported != TMultiLang::ImportResult::FileNotFound, "text in memory reported as a missing file");
    if (*imported == TMultiLang::ImportResult::BuiltInRestored) {
        fuzz::check(store.languageIds() == builtInIds() && !store.isSupported("eo") &&
                        store.getTranslation("en", "miFile") == builtInEnglish("miFile"),
                    "a table that stores nothing did not bring back the built-in one");
        return 0;
    }

    const std::vector<std::string> ids = store.languageIds();
    fuzz::check(!ids.empty(), "an import that stored no language");
    for (const std::string& id : ids) {
        fuzz::check(!id.empty() && isUtf8(id),
                    [&] { return "a language id that is empty or not UTF-8: " + fuzz::shown(id); });
        // (clang 14 cannot capture a structured binding)
        for (const auto& entry : *store.language(id)) {
            const std::string& key = entry.first;
            const std::string& phrase = entry.second;
            fuzz::check(isUtf8(key), [&] { return "a key that is not UTF-8: " + fuzz::shown(key); });
            fuzz::check(!phrase.empty() && isUtf8(phrase), [&] {
                return "a phrase that is empty or not UTF-8 for " + fuzz::shown(key) + ": " + fuzz::shown(phrase);
            });
        }
    }
    for (const LanguageMenuEntry& entry : store.languageMenuEntries()) {
        fuzz::check(store.isSupported(entry.id), [&] { return "a menu language that is not supported: " + entry.id; });
        fuzz::check(store.getTranslation(entry.id, TMultiLang::kLanguageNameKey) == entry.name,
                    [&] { return "the menu shows another name than the table holds for " + entry.id; });
    }
    return 0;
}

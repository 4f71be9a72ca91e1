// Translation tables that translators edit and send back. A table that is refused must leave
// the phrases in use as they were; a file and the same bytes in memory must import alike.

#include <cstdio>

#include "common/multi_lang.h"
#include "fuzz/fuzz_support.h"

using namespace hw;

namespace {

// Every language with every phrase, hashed (FNV-1a): cheap enough to take twice per input.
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

void putFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        fuzz::fail("cannot write " + file.string());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written)
        fuzz::fail("cannot write " + file.string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::asText(data, size);
    static TMultiLang fromText;
    static TMultiLang fromFile;
    static const std::filesystem::path file = fuzz::scratch() / "translations.tsv";

    const std::uint64_t before = fingerprint(fromText);
    const auto imported = fromText.importTSVText(text);
    putFile(file, text);
    const auto importedFile = fromFile.importTSV(file);

    fuzz::check(imported.ok() == importedFile.ok(), "file and text import disagree on " + fuzz::shown(text));
    const std::uint64_t after = fingerprint(fromText);
    fuzz::check(after == fingerprint(fromFile), "file and text import stored different tables");
    if (!imported) {
        fuzz::check(!imported.error().empty() && !importedFile.error().empty(), "refused without a reason");
        fuzz::check(after == before, "a refused table changed the phrases: " + imported.error());
        return 0;
    }
    fuzz::check(*imported == *importedFile && *imported != TMultiLang::ImportResult::FileNotFound,
                "file and text import report different outcomes");

    for (const LanguageMenuEntry& entry : fromText.languageMenuEntries()) {
        fuzz::check(!entry.id.empty(), "a language with an empty id");
        fuzz::check(fromText.isSupported(entry.id), "a menu language that is not supported: " + entry.id);
        fuzz::check(fromText.getTranslation(entry.id, TMultiLang::kLanguageNameKey) == entry.name,
                    "the menu shows another name than the table holds for " + entry.id);
    }
    return 0;
}

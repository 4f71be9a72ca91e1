#pragma once
// The translation store: every caption, hint and message is looked up by language id and key.

#include "common/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

class TranslationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Phrase table of one language: key -> phrase, compared case-sensitively.
class TIndividualLang : public std::map<std::string, std::string, std::less<>> {
public:
    TIndividualLang() = default;
};

// One entry of the Language menu.
struct LanguageMenuEntry {
    std::string id;
    std::string name;  // the table's "LanguageName"
    std::string code;  // the table's "two-letter-codes", what a click applies
};

class TMultiLang {
public:
    static constexpr std::string_view kCodesKey = "two-letter-codes";
    static constexpr std::string_view kLanguageNameKey = "LanguageName";
    static constexpr std::string_view kEnglish = "en";

    enum class ImportResult {
        FileNotFound,       // nothing changed
        Imported,           // the file's languages are now the content
        BuiltInRestored,    // the file stored nothing; the built-in table was loaded again
    };

    // Loads the built-in table.
    TMultiLang();

    // Throws TranslationError when the language already has the key.
    void addTranslation(std::string_view langId, std::string_view key, std::string_view phrase);

    // The language's phrase, else the English one (unless langId is English), else empty. An id
    // the store does not hold gives empty text even for keys English has.
    std::string getTranslation(std::string_view langId, std::string_view key) const;

    void clearLanguages();
    bool isSupported(std::string_view langId) const;

    // Replaces the content by a tab-separated translation file (a missing file changes nothing).
    // The file is parsed completely first: when it cannot be read, or a row repeats a key for a
    // language, the failure says why and where, and the store keeps what it had.
    Result<ImportResult> importTSV(const std::filesystem::path& fileName);
    // The same for text already in memory (never FileNotFound).
    Result<ImportResult> importTSVText(std::string_view text);

    void loadBuiltInTable();

    // Languages that have a "LanguageName", sorted by id ignoring case.
    std::vector<LanguageMenuEntry> languageMenuEntries() const;
    std::vector<std::string> languageIds() const;
    // Null when the store has no table for the id.
    const TIndividualLang* language(std::string_view langId) const;

    // Files larger than this are refused rather than read into memory.
    static constexpr std::uintmax_t kMaxFileSize = 64u * 1024u * 1024u;

private:
    // A table may be shared: every store starts from the one parse of the built-in table, and a
    // store copies a shared table before it adds to it.
    using LangDict = std::map<std::string, std::shared_ptr<TIndividualLang>, std::less<>>;

    // The built-in table, parsed on first use.
    static const LangDict& builtInDict();
    static void add(LangDict& dict, std::string_view langId, std::string_view key, std::string_view phrase);
    // The number of phrases stored.
    static Result<std::size_t> parseTable(std::string_view text, LangDict& dict);

    LangDict FLangDict;
};

// A key's phrase in the language a caller works in.
using TTranslate = std::function<std::string(std::string_view key)>;

// The phrase of `key` from `translate`, or the built-in English one without it, with its "%1",
// "%2", ... filled in.
std::string translatedPhrase(const TTranslate& translate, std::string_view key,
                             const std::vector<std::string>& args = {});

// A phrase with "%1", "%2", ... replaced by args[0], args[1], ...; what an argument brings in is
// not looked at again, so a file name holding "%2" stays as it is.
std::string fillInPhrase(std::string_view phrase, const std::vector<std::string>& args);

// The built-in English phrase of a key, or the key itself when the table lacks it: for texts made
// where no store is at hand.
std::string builtInEnglish(std::string_view key);

// A failure text made in English by a layer that has no language (from one of a short list of
// failure keys, with builtInEnglish and fillInPhrase) said again in `translate`'s language with the
// same arguments. An argument that ends the sentence (a reason) is re-worded the same way, so
// "Cannot read ...: it is a folder" comes out whole. Any other text comes back as it is.
std::string translatedFailure(const TTranslate& translate, std::string_view text);

// The bytes of resources/translations.tsv, embedded at build time.
std::string_view builtInTranslationTable();

}  // namespace hw

/*
 * Keeps translations as a map from language id to a shared phrase table, filled from a
 * tab-separated table whose "two-letter-codes" row names the language of each column. Every store
 * starts as a copy of the one parsed built-in dictionary. add copies a table that is still shared
 * before it writes to it, so edits never reach other stores. Imports parse into a fresh dictionary
 * and replace the content only on success. The free functions fill "%1".."%9" placeholders. In
 * reverse, they recognise an English failure sentence made from a known key, recover its arguments
 * and fill them into the translated phrase.
 */
#include "common/multi_lang.h"

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/number_format.h"
#include "common/read_guard.h"
#include "common/text_encoding.h"
#include "common/text_list.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <system_error>

namespace hw {

namespace {

// Bytes that are not UTF-8 become U+FFFD, as a text reader shows them, so that no invalid
// sequence reaches the widgets.
std::string toValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        // Runs of ASCII, most of a table, are taken as they are.
        std::size_t ascii = 0;
        // The scan stops at the first byte of 0x80 or above; the ASCII run before it is appended
        // unchanged.
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80)
            ++ascii;
        out.append(text.substr(0, ascii));
        text.remove_prefix(ascii);
        if (!text.empty())
            appendUtf8(out, takeUtf8(text));
    }
    return out;
}

// N tabs give N+1 fields, and empty fields are kept: "a\t\tb" gives "a", "" and "b". The fields
// are views into `line`.
std::vector<std::string_view> splitAtTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Compares using asciiLower on each character; the menu sort relies on it.
bool lessIgnoringCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return asciiLower(x) < asciiLower(y); });
}

}  // namespace

TMultiLang::TMultiLang()
{
    loadBuiltInTable();
}

void TMultiLang::add(LangDict& dict, std::string_view langId, std::string_view key, std::string_view phrase)
{
    auto it = dict.find(langId);
    // An unknown language gets a new empty table.
    if (it == dict.end())
        it = dict.emplace(std::string(langId), std::make_shared<TIndividualLang>()).first;
    else if (it->second.use_count() > 1)
        it->second = std::make_shared<TIndividualLang>(*it->second);
    // emplace refuses an existing key, so a repeated key throws instead of overwriting the first
    // phrase.
    if (!it->second->emplace(std::string(key), std::string(phrase)).second)
        throw TranslationError("the language \"" + std::string(langId) + "\" already has a phrase for \"" +
                               std::string(key) + "\"");
}

void TMultiLang::addTranslation(std::string_view langId, std::string_view key, std::string_view phrase)
{
    add(FLangDict, langId, key, phrase);
}

std::string TMultiLang::getTranslation(std::string_view langId, std::string_view key) const
{
    const auto lang = FLangDict.find(langId);
    if (lang == FLangDict.end())
        return {};
    if (const auto phrase = lang->second->find(key); phrase != lang->second->end())
        return phrase->second;
    // English has no fallback of its own, so a key it lacks gives empty text.
    if (langId == kEnglish)
        return {};
    const auto english = FLangDict.find(kEnglish);
    if (english == FLangDict.end())
        return {};
    const auto phrase = english->second->find(key);
    return phrase != english->second->end() ? phrase->second : std::string();
}

void TMultiLang::clearLanguages()
{
    FLangDict.clear();
}

bool TMultiLang::isSupported(std::string_view langId) const
{
    return FLangDict.find(langId) != FLangDict.end();
}

Result<std::size_t> TMultiLang::parseTable(std::string_view raw, LangDict& dict)
{
    const auto decoded = decodeFileText(raw);
    if (!decoded)
        return Failure{decoded.error()};
    const auto lines = splitLines(toValidUtf8(*decoded));

    // Column ids, appended from the codes row. Rows before that row find no ids, so their cells
    // are dropped.
    std::vector<std::string> codes;
    std::size_t stored = 0;
    for (std::size_t lineNo = 1; lineNo <= lines.size(); ++lineNo) {
        const std::string_view line = lines[lineNo - 1];
        // Lines starting with "//" are comments. They still count toward lineNo, so error messages
        // give the file's own line numbers.
        if (line.starts_with("//"))
            continue;
        const auto fields = splitAtTabs(line);
        // A row needs an ignored first field, the key and at least two cells. Shorter rows are
        // skipped silently.
        if (fields.size() < 4)
            continue;
        const std::string_view key = fields[1];
        // The codes row is also stored as phrases, so each language gets its own code under
        // kCodesKey; languageMenuEntries reads it from there.
        if (key == kCodesKey)
            for (std::size_t i = 2; i < fields.size(); ++i)
                codes.emplace_back(fields[i]);
        for (std::size_t i = 2; i < fields.size(); ++i) {
            const std::size_t column = i - 2;
            // An empty id is no language: a cell under it has nowhere to go.
            if (fields[i].empty() || column >= codes.size() || codes[column].empty())
                continue;
            try {
                add(dict, codes[column], key, fields[i]);
            } catch (const TranslationError& e) {
                return Failure{"line " + formatInt(static_cast<long long>(lineNo)) + ": " + e.what()};
            }
            ++stored;
        }
    }
    return stored;
}

Result<TMultiLang::ImportResult> TMultiLang::importTSVText(std::string_view text)
{
    // Parsing into a separate dictionary leaves FLangDict untouched when the table turns out to be
    // broken.
    LangDict fresh;
    const auto stored = parseTable(text, fresh);
    if (!stored)
        return Failure{stored.error()};
    // Zero stored phrases, for example an empty file or one holding only comments, restores the
    // built-in table instead of leaving the store empty.
    if (*stored == 0) {
        loadBuiltInTable();
        return ImportResult::BuiltInRestored;
    }
    FLangDict = std::move(fresh);
    return ImportResult::Imported;
}

Result<TMultiLang::ImportResult> TMultiLang::importTSV(const std::filesystem::path& fileName)
{
    std::error_code ec;
    // exists also returns false when the status query fails, so such a failure is reported as
    // FileNotFound and nothing changes.
    if (!std::filesystem::exists(fileName, ec))
        return ImportResult::FileNotFound;
    const auto what = [&](const std::string& reason) {
        return Failure{"Cannot import the translation file \"" + fileName.string() + "\": " + reason};
    };
    // A file picked by mistake (a video, a disk image) must not be read into memory whole.
    if (const auto size = std::filesystem::file_size(fileName, ec); !ec && size > kMaxFileSize)
        return what("it is larger than " + formatInt(static_cast<long long>(kMaxFileSize / (1024 * 1024))) + " MB");
    // A table too big for memory leaves the store as it was, like any other failure.
    return guardedRead(fileName, [&]() -> Result<ImportResult> {
        const auto bytes = readWholeFile(fileName);
        if (!bytes)
            return Failure{bytes.error()};
        const auto result = importTSVText(*bytes);
        // Parse failures get the file name prepended, while read failures are passed on as they
        // are.
        if (!result)
            return what(result.error());
        return result;
    });
}

const TMultiLang::LangDict& TMultiLang::builtInDict()
{
    // The function-local static is parsed once. If the parse throws, the static stays
    // uninitialised, so a later call parses again.
    static const LangDict dict = [] {
        LangDict fresh;
        const auto stored = parseTable(builtInTranslationTable(), fresh);
        if (!stored)
            throw TranslationError("The built-in translation table is broken: " + stored.error());
        return fresh;
    }();
    return dict;
}

void TMultiLang::loadBuiltInTable()
{
    // Copies only the map of shared pointers: every table stays shared with the built-in
    // dictionary until add copies it.
    FLangDict = builtInDict();
}

std::vector<LanguageMenuEntry> TMultiLang::languageMenuEntries() const
{
    std::vector<LanguageMenuEntry> entries;
    for (const auto& [id, table] : FLangDict) {
        const auto name = table->find(kLanguageNameKey);
        // Languages without a "LanguageName" phrase are left out of the menu; the code is empty
        // when the table lacks kCodesKey.
        if (name == table->end())
            continue;
        const auto code = table->find(kCodesKey);
        entries.push_back({id, name->second, code != table->end() ? code->second : std::string()});
    }
    // The map is in case-sensitive order already, so ids that differ only in case stay put.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LanguageMenuEntry& a, const LanguageMenuEntry& b) { return lessIgnoringCase(a.id, b.id); });
    return entries;
}

std::vector<std::string> TMultiLang::languageIds() const
{
    std::vector<std::string> ids;
    ids.reserve(FLangDict.size());
    for (const auto& entry : FLangDict)
        ids.push_back(entry.first);
    return ids;
}

const TIndividualLang* TMultiLang::language(std::string_view langId) const
{
    const auto it = FLangDict.find(langId);
    // The table is owned by the store, so clearing or importing can release it.
    return it != FLangDict.end() ? it->second.get() : nullptr;
}

std::string builtInEnglish(std::string_view key)
{
    // A separate store holding the built-in table, created on the first call.
    static const TMultiLang builtIn;
    std::string text = builtIn.getTranslation(TMultiLang::kEnglish, key);
    // A key missing from the table comes back as itself: "NoSuchKey" gives "NoSuchKey".
    return text.empty() ? std::string(key) : text;
}

std::string translatedPhrase(const TTranslate& translate, std::string_view key, const std::vector<std::string>& args)
{
    return fillInPhrase(translate ? translate(key) : builtInEnglish(key), args);
}

std::string fillInPhrase(std::string_view phrase, const std::vector<std::string>& args)
{
    std::string text;
    text.reserve(phrase.size());
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        // Only "%1" to "%9" are placeholders. "%0", "%%" and a trailing "%" are copied as they
        // are, and so is a placeholder without an argument: "%3" with two args stays "%3".
        if (phrase[i] == '%' && i + 1 < phrase.size() && phrase[i + 1] >= '1' && phrase[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(phrase[i + 1] - '1');
            if (n < args.size()) {
                text += args[n];
                // Skips the digit after '%' that the argument has replaced.
                ++i;
                continue;
            }
        }
        text += phrase[i];
    }
    return text;
}

namespace {

// The sentences lower layers make without a language; only these are re-worded, never a text
// that merely looks like a phrase of the table.
constexpr std::string_view kFailureKeys[] = {
    "CannotWriteFile", "CannotReadFile", "CannotCreateFolder", "CannotExtractInto", "BuiltInArchiveDamaged",
    "PdfNotStarted", "PdfNotFinished", "PdfPageRefused", "PrinterNotStarted", "PrinterCannotWrite",
    "PrinterNotFinished", "IronListMissing", "IronGroupUnreadable", "IronGroupsUnreadable", "ReasonIsFolder",
    "ReasonNameInTheWay", "ReasonContentNotProduced", "NotEnoughMemoryToRead", "JsonKeyRepeated",
};

// A phrase cut at its placeholders: literal text, then (placeholder number, literal text) pairs.
struct PhrasePattern {
    std::string head;
    std::vector<std::pair<std::size_t, std::string>> tail;
};

// Example: "Cannot read \"%1\": %2" gives head "Cannot read \"" and tail (0, "\": ") then (1, "").
PhrasePattern patternOf(std::string_view phrase)
{
    PhrasePattern pattern;
    std::string* literal = &pattern.head;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] == '%' && i + 1 < phrase.size() && phrase[i + 1] >= '1' && phrase[i + 1] <= '9') {
            pattern.tail.emplace_back(static_cast<std::size_t>(phrase[i + 1] - '1'), std::string());
            // The pointer is re-taken after each emplace_back, since growing the vector can move
            // the earlier pieces.
            literal = &pattern.tail.back().second;
            ++i;
        } else {
            *literal += phrase[i];
        }
    }
    return pattern;
}

// Matches text against the pattern's pieces from `piece` on, each placeholder taking the
// shortest text after which the rest still matches; the last one takes all that is left.
bool matchPieces(const PhrasePattern& pattern, std::size_t piece, std::string_view text,
                 std::vector<std::string>& args)
{
    const auto& [number, literal] = pattern.tail[piece];
    const bool last = piece + 1 == pattern.tail.size();
    if (last) {
        // The last literal must end the text, and everything before it is the last argument. An
        // empty literal lets that argument take the rest.
        if (text.size() < literal.size() || text.substr(text.size() - literal.size()) != literal)
            return false;
        args[number] = std::string(text.substr(0, text.size() - literal.size()));
        return true;
    }
    // Each occurrence of the literal is tried from the left, backtracking when the rest fails.
    // With pieces ("\": ", "") and text `a": b": c`, %1 becomes "a" and %2 becomes `b": c`.
    for (std::size_t at = text.find(literal); at != std::string_view::npos; at = text.find(literal, at + 1)) {
        args[number] = std::string(text.substr(0, at));
        if (matchPieces(pattern, piece + 1, text.substr(at + literal.size()), args))
            return true;
    }
    return false;
}

// The arguments the phrase was filled in with to give text, or nothing when it was not.
std::optional<std::vector<std::string>> argumentsOf(const PhrasePattern& pattern, std::string_view text)
{
    if (!text.starts_with(pattern.head))
        return std::nullopt;
    text.remove_prefix(pattern.head.size());
    // Without placeholders, the text must equal the head exactly.
    if (pattern.tail.empty())
        return text.empty() ? std::optional<std::vector<std::string>>(std::vector<std::string>()) : std::nullopt;
    std::size_t count = 0;
    // The slots run up to the highest placeholder number, so a phrase using only "%2" still gets
    // two slots, the first left empty.
    for (const auto& piece : pattern.tail)
        count = std::max(count, piece.first + 1);
    std::vector<std::string> args(count);
    if (!matchPieces(pattern, 0, text, args))
        return std::nullopt;
    return args;
}

}  // namespace

std::string translatedFailure(const TTranslate& translate, std::string_view text)
{
    // Without a translate function, the English text is already the answer.
    if (!translate)
        return std::string(text);
    for (const std::string_view key : kFailureKeys) {
        // The keys are tried in kFailureKeys order, and the first whose English pattern matches
        // decides.
        const PhrasePattern pattern = patternOf(builtInEnglish(key));
        std::optional<std::vector<std::string>> args = argumentsOf(pattern, text);
        if (!args)
            continue;
        const std::string phrase = translate(key);
        if (phrase.empty() || phrase == key)  // a table without the key
            return std::string(text);
        // An argument that closes the sentence, because its trailing literal is empty, may itself
        // be a failure sentence, so it is translated the same way before filling in.
        if (!pattern.tail.empty() && pattern.tail.back().second.empty()) {
            std::string& reason = (*args)[pattern.tail.back().first];
            reason = translatedFailure(translate, reason);
        }
        return fillInPhrase(phrase, *args);
    }
    // No known failure phrase matched, so the text is returned unchanged.
    return std::string(text);
}

}  // namespace hw

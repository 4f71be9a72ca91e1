/*
 * Builds the built-in iron library, loads and saves the library file, translates iron names
 * between interface languages, and finds or creates the iron that a stitching hole names. An iron
 * name is a kind word followed by pitch text, and kKindWords holds each kind's word in kLanguages
 * order; name building, translation and storedIronName all index it that way. Loading appends the
 * file's groups after the ones already held and falls back to the built-in set only when the list
 * is still empty. resolveHoleIron matches on blade letter and exact pitch, and when nothing
 * matches it creates an iron outside the list.
 */
#include "stitching/pricking_iron_library.h"

#include <array>
#include <cctype>
#include <charconv>
#include <initializer_list>

#include "common/atomic_file.h"
#include "common/json_values.h"
#include "common/multi_lang.h"
#include "common/number_format.h"
#include "common/read_guard.h"
#include "common/version.h"

namespace hw {

namespace {

// The pitch text begins with a blank that separates it from the kind word in a built name; height
// and angle are not held here and come from getDefaultHoleSize.
struct BuiltInIron {
    std::string_view letter;
    std::string_view pitchText;
    float pitch;
    float width;
    std::initializer_list<int> blades;
};

// The table order becomes the display order of the built-in groups.
const std::array<BuiltInIron, 14> kBuiltInIrons{{
    {kBladeDiamond, " 3mm", 3.0f, 0.6f, {1, 2, 5, 10}},
    {kBladeDiamond, " 3.38mm", 3.38f, 0.6f, {1, 2, 5, 10}},
    {kBladeDiamond, " 3.85mm", 3.85f, 0.8f, {1, 2, 5, 9}},
    {kBladeDiamond, " 4mm", 4.0f, 0.8f, {1, 2, 5, 9}},
    {kBladeFrench, " 3mm", 3.0f, 0.25f, {1, 2, 5, 10}},
    {kBladeFrench, " 3.38mm", 3.38f, 0.25f, {1, 2, 5, 10}},
    {kBladeFrench, " 3.85mm", 3.85f, 0.25f, {1, 2, 5, 9}},
    {kBladeFrench, " 4mm", 4.0f, 0.25f, {1, 2, 5, 9}},
    {kBladeFlat, " 3mm", 3.0f, 0.3f, {1, 2, 5, 10}},
    {kBladeFlat, " 4mm", 4.0f, 0.3f, {1, 2, 5, 9}},
    {kBladeFlat, " 5mm", 5.0f, 0.3f, {1, 2, 5, 9}},
    {kBladeRound, " 3mm", 3.0f, 1.2f, {1, 2, 5, 10}},
    {kBladeRound, " 4mm", 4.0f, 1.2f, {1, 2, 5, 9}},
    {kBladeRound, " 5mm", 5.0f, 1.2f, {1, 2, 5, 8}},
}};

// The kind words of iron names in every language of the interface, in the order of kLanguages.
constexpr std::array<std::string_view, 13> kLanguages{"ja", "en", "am", "de", "es", "fr", "it",
                                                      "pl", "pb", "ro", "ru", "tr", "zh-cn"};

// Position i of `words` must be the word for kLanguages[i].
struct KindWords {
    std::string_view letter;
    std::array<std::string_view, 13> words;
};

const std::array<KindWords, 4> kKindWords{{
    {kBladeDiamond,
     {"菱目", "Diamond", "Ադամանդ", "Diamant", "Diamante", "Losange", "Diamante", "Diamentowy", "Diamante", "Diamant",
      "Ромб", "Elmas", "菱形"}},
    {kBladeFrench,
     {"ヨーロッパ目", "French", "Ֆրանսիական", "Französisch", "Francés", "Français", "Francese", "Francuski", "Francês",
      "Francez", "Французский", "Fransız", "法式"}},
    {kBladeFlat,
     {"平目", "Flat", "Տափակ", "Flach", "Plano", "Plat", "Piatto", "Płaski", "Plano", "Plat", "Плоский", "Düz", "平口"}},
    {kBladeRound,
     {"丸目", "Round", "Կլոր", "Rund", "Redondo", "Rond", "Tondo", "Okrągły", "Redondo", "Rotund", "Круглый",
      "Yuvarlak", "圆形"}},
}};

// English where the language is not one of the interface's.
size_t languageIndex(std::string_view langId)
{
    // The match is exact, so any unlisted or differently cased id falls back to 1, the position of
    // "en".
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i] == langId)
            return i;
    return 1;
}

std::string_view kindWord(std::string_view letter, std::string_view langId)
{
    // A letter with no entry gets the words of the last entry, the round kind.
    for (const KindWords& kind : kKindWords)
        if (kind.letter == letter)
            return kind.words[languageIndex(langId)];
    return kKindWords.back().words[languageIndex(langId)];
}

// Where `word` first stands in `text` as a kind word: Japanese, Chinese and English words
// anywhere, the other languages' only where no further letter follows, so that "Diamant" is
// not found in "Diamante".
size_t findKindWord(std::string_view text, std::string_view word, size_t language)
{
    const bool anywhere = kLanguages[language] == "ja" || kLanguages[language] == "en" ||
                          kLanguages[language] == "zh-cn";
    // The search restarts one byte past each hit, so later and overlapping occurrences are also
    // tried.
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const size_t after = at + word.size();
        if (anywhere || after == text.size())
            return at;
        const auto next = static_cast<unsigned char>(text[after]);
        // A following byte of 0x80 or above, which is part of a multi-byte UTF-8 character, counts
        // as a letter and rejects the hit; a blank or a digit accepts it.
        if (next < 0x80 && !std::isalpha(next))
            return at;
    }
    return std::string_view::npos;
}

// The groups of a parsed file; nothing for a file of another shape. `skipped` counts the
// group objects that could not be read.
TPrickingIronGroups groupsFromJson(const Json& root, std::size_t& skipped)
{
    TPrickingIronGroups groups;
    skipped = 0;
    const Json* list = findMember(root, "pricking_iron_groups");
    if (!list || !list->is_array())
        return groups;
    for (const Json& element : *list) {
        // Each group starts as a non-system group holding {1}, so the file's counts are appended
        // after 1, and the file's system_iron flag can still set the group as a system group.
        auto group = std::make_shared<TPrickingIronGroup>(false);
        if (group->loadJson(element))
            groups.push_back(std::move(group));
        else
            ++skipped;
    }
    return groups;
}

}  // namespace

void createDefaultPrickingIrons(TPrickingIronGroups& groups, std::string_view langId)
{
    // The built-in groups are appended without clearing; every one is a system group.
    for (const BuiltInIron& builtIn : kBuiltInIrons) {
        auto group = std::make_shared<TPrickingIronGroup>(true);
        TPrickingIron& iron = *group->FPrickingIron;
        // The width comes from the table, while height and angle come from the kind's default
        // size.
        const THoleSize size = getDefaultHoleSize(builtIn.letter);
        iron.FBladeType = builtIn.letter;
        iron.FPitch = builtIn.pitch;
        iron.FWidth = builtIn.width;
        iron.FHeight = size.height;
        iron.FAngle = size.angle;
        // For example, the diamond 3.85 mm iron gets the name "Diamant 3.85mm" for "de", and an
        // unknown language gets the English word.
        iron.FName = std::string(kindWord(builtIn.letter, langId)) + std::string(builtIn.pitchText);
        // Each group already holds 1, so addPrickingIron skips that count and sorts the rest,
        // giving {1, 2, 5, 10}.
        for (int count : builtIn.blades)
            group->addPrickingIron(count);
        groups.push_back(std::move(group));
    }
}

// For example, translating "Diamant 3mm" to "en": the German word is found at 0 and replaced by
// "Diamond ", which gives "Diamond  3mm"; the blank collapse then yields "Diamond 3mm".
std::string translatePrickingIronName(std::string_view name, std::string_view langId)
{
    const size_t target = languageIndex(langId);
    std::string text(name);
    for (const KindWords& kind : kKindWords) {
        const std::string_view to = kind.words[target];
        // The first kind word of another language; of two at one place, the longer.
        size_t at = std::string::npos;
        size_t length = 0;
        for (size_t language = 0; language < kLanguages.size(); ++language) {
            const std::string_view from = kind.words[language];
            // Words spelled like the target word are skipped, so a name already in the target
            // language is left alone, as is a word shared with another language (es and pb both
            // use "Plano").
            if (from == to)
                continue;
            const size_t found = findKindWord(text, from, language);
            if (found < at || (found == at && found != std::string::npos && from.size() > length)) {
                at = found;
                length = from.size();
            }
        }
        if (at != std::string::npos)
            text.replace(at, length, std::string(to) + ' ');
    }
    // The added blank doubles the one that begins the pitch text; the pass is single and
    // non-overlapping, so three blanks become two.
    std::string result;
    result.reserve(text.size());
    // The collapse runs over the whole name, so any double blank, not only the added one, loses
    // one blank.
    for (size_t i = 0; i < text.size(); ++i) {
        result.push_back(text[i]);
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
    }
    return result;
}

void translatePrickingIronNames(TPrickingIronGroups& groups, std::string_view langId)
{
    for (const auto& group : groups) {
        // Null groups and groups without an iron are skipped.
        if (group && group->FPrickingIron)
            group->FPrickingIron->FName = translatePrickingIronName(group->FPrickingIron->FName, langId);
    }
}

Status loadPrickingIrons(TPrickingIronGroups& groups, const std::filesystem::path& file, std::string_view langId)
{
    std::error_code error;
    // The error_code overload does not throw; if the check fails, the file is treated as absent.
    if (std::filesystem::exists(file, error)) {
        Result<std::string> bytes = guardedRead(file, [&] { return readWholeFile(file); });
        if (bytes)
            return readPrickingIrons(groups, *bytes, file, langId);
        // When the read fails, the built-in set is used only if nothing is held, and the failure
        // is still returned to the caller.
        if (groups.empty())
            createDefaultPrickingIrons(groups, langId);
        return Failure{bytes.error()};
    }
    if (groups.empty())
        createDefaultPrickingIrons(groups, langId);
    return Status::success();
}

Status readPrickingIrons(TPrickingIronGroups& groups, std::string_view bytes, const std::filesystem::path& file,
                         std::string_view langId)
{
    // The built-in set stands in for a damaged library; the caller decides what becomes of
    // the file, which the next save would otherwise replace.
    // A file too big for memory gives no groups, as a damaged one does.
    TPrickingIronGroups loaded;
    const Status status = guardedRead(file, [&]() -> Status {
        const Result<Json> root = parseJsonFile(bytes, file);
        if (!root)
            return Failure{root.error()};
        const Json* list = findMember(*root, "pricking_iron_groups");
        std::size_t skipped = 0;
        // The groups that could be read are kept even when the status below reports unreadable
        // entries.
        loaded = groupsFromJson(*root, skipped);
        // The singular phrase key is used for exactly one skipped group, and the plural for more.
        const char* unreadable = skipped == 1 ? "IronGroupUnreadable" : "IronGroupsUnreadable";
        if (!list || !list->is_array())
            return Failure{fillInPhrase(builtInEnglish("IronListMissing"), {file.string()})};
        if (skipped > 0)
            return Failure{fillInPhrase(builtInEnglish(unreadable), {file.string(), std::to_string(skipped)})};
        return Status::success();
    });
    // A valid but empty list leaves nothing to add, so the built-in set is used and the status is
    // success.
    groups.insert(groups.end(), loaded.begin(), loaded.end());
    if (groups.empty())
        createDefaultPrickingIrons(groups, langId);
    return status;
}

namespace {

Json libraryJson(const TPrickingIronGroups& groups)
{
    Json list = Json::array();
    // Groups are written in library order, each as its full object, under a meta object holding
    // the file type and program version.
    for (const auto& group : groups)
        list.push_back(group->toJsonObject());
    Json meta = Json::object();
    meta["file_type"] = kPrickingIronsFileType;
    meta["version"] = kProgramVersion;
    Json root = Json::object();
    root["meta"] = std::move(meta);
    root["pricking_iron_groups"] = std::move(list);
    return root;
}

}  // namespace

Status savePrickingIrons(const TPrickingIronGroups& groups, const std::filesystem::path& file)
{
    return writeJsonFile(file, libraryJson(groups));
}

std::string prickingIronsFileBytes(const TPrickingIronGroups& groups)
{
    // The same document that savePrickingIrons writes is returned as bytes, and no file is
    // touched.
    return toJsonFileBytes(libraryJson(groups));
}

std::shared_ptr<TPrickingIronGroup> findPrickingIronGroup(const TPrickingIronGroups& groups,
                                                          std::string_view bladeType, bool anyPitch, float pitch)
{
    for (const auto& group : groups) {
        const TPrickingIron& iron = *group->FPrickingIron;
        // The first match in list order wins; the pitch is compared for exact float equality
        // unless anyPitch is set.
        if (iron.FBladeType == bladeType && (anyPitch || iron.FPitch == pitch))
            return group;
    }
    return nullptr;
}

std::shared_ptr<TPrickingIron> resolveHoleIron(const TPrickingIronGroups& groups, std::string_view bladeType,
                                               float pitch, THoleIronSource source)
{
    if (const auto group = findPrickingIronGroup(groups, bladeType, false, pitch))
        return group->FPrickingIron;
    // The new iron is not added to `groups`; unless the project-file branch below copies a blade,
    // it keeps the defaults of 1 mm, 2 mm and 45 degrees.
    auto iron = std::make_shared<TPrickingIron>();
    iron->FBladeType = bladeType;
    iron->FPitch = pitch;
    iron->FName = "Unknown " + formatGeneral15(pitch) + "mm";
    // The blade of the kind's first iron (Diamond 3mm for a diamond iron), so that a hole rebuilt
    // from its iron keeps its shape as near as can be.
    if (source == THoleIronSource::ProjectFile) {
        if (const auto kind = findPrickingIronGroup(groups, bladeType, true, pitch)) {
            iron->FWidth = kind->FPrickingIron->FWidth;
            iron->FHeight = kind->FPrickingIron->FHeight;
            iron->FAngle = kind->FPrickingIron->FAngle;
        }
    }
    return iron;
}

std::string storedIronName(std::string_view bladeType, float pitch, std::string_view langId)
{
    char digits[32];
    // to_chars gives the shortest text that reads back to the same float: 3.38f gives "3.38", and
    // 4.0f gives "4".
    const auto written = std::to_chars(digits, digits + sizeof digits, pitch);  // the shortest exact text
    const std::string pitchText = " " + std::string(digits, written.ptr) + "mm";
    // For example, ("F", 3.85f, "fr") gives "Français 3.85mm", and an unknown letter is used as it
    // stands: ("X", 4.0f, "en") gives "X 4mm".
    for (const KindWords& kind : kKindWords)
        if (kind.letter == bladeType)
            return std::string(kind.words[languageIndex(langId)]) + pitchText;
    return std::string(bladeType) + pitchText;
}

}  // namespace hw

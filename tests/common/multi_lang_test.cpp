/*
 * Tests a translation store that starts from a built-in table of languages, answers lookups with a
 * fallback to English, and can swap its table for tab-separated text imported from a string or a
 * file. Each test builds its own TMultiLang, may import or add phrases, and then checks lookups,
 * language ids and menu entries through the small helpers below. Import tests first load a
 * throwaway table so they can see whether the store was replaced (Imported or BuiltInRestored) or
 * kept (an error or FileNotFound). The last tests cover rewording English failure texts into each
 * language, and check that the built-in table matches the resource file.
 */
#include "common/multi_lang.h"

#include "tests/support/memory_limit.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw {
namespace {

using test::TempFolder;
using test::putFile;
using ImportResult = TMultiLang::ImportResult;

// One expected lookup: the language id and key given to getTranslation, and the exact text it must
// return, where an empty string means that no phrase was found.
struct Lookup {
    const char* lang;
    const char* key;
    std::string expected;
};

// Builds a string from a literal that may hold NUL bytes. N counts the literal's own terminating
// NUL, so N - 1 drops only that one; raw("a\0b") has N = 4 and yields 3 bytes, where constructing
// from a char pointer would stop at the first NUL.
template <std::size_t N>
std::string raw(const char (&bytes)[N])
{
    return std::string(bytes, N - 1);
}

// Writes the FF FE byte-order mark, then each UTF-16 code unit low byte first, so u"Ä" (0x00C4)
// becomes C4 00; the loop works on code units, so a surrogate pair comes out as two units.
std::string utf16le(std::u16string_view text)
{
    std::string out = "\xFF\xFE";
    for (const char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Tags each failure with its language and key, because all the lookups come in one list and the
// values alone would not show which entry failed.
void expectLookups(const TMultiLang& store, const std::vector<Lookup>& lookups)
{
    for (const auto& l : lookups)
        EXPECT_EQ(store.getTranslation(l.lang, l.key), l.expected) << l.lang << " / " << l.key;
}

// A default-built store holds exactly the thirteen listed languages, and each one maps
// "two-letter-codes" to its own id and "LanguageName" to its display name.
TEST(MultiLang, BuiltInLanguages)
{
    const struct {
        const char* id;
        const char* name;
    } languages[] = {
        {"ja", "日本語"}, {"en", "English"}, {"am", "Armenian"}, {"de", "Deutsch"}, {"es", "Español"},
        {"fr", "Français"}, {"it", "Italiano"}, {"pl", "Polski"}, {"pb", "Brazilian Portuguese"},
        {"ro", "Romanian"}, {"ru", "Русский"}, {"tr", "Türkçe"}, {"zh-cn", "Simplified Chinese "},
    };
    const TMultiLang store;
    // Comparing the count against the list makes an extra built-in language fail here, not just a
    // missing one.
    EXPECT_EQ(store.languageIds().size(), std::size(languages));
    for (const auto& l : languages) {
        EXPECT_TRUE(store.isSupported(l.id)) << l.id;
        EXPECT_EQ(store.getTranslation(l.id, "two-letter-codes"), l.id);
        EXPECT_EQ(store.getTranslation(l.id, "LanguageName"), l.name);
    }
    // Ids are matched case-sensitively, and the empty id is not a language.
    EXPECT_FALSE(store.isSupported("EN"));
    EXPECT_FALSE(store.isSupported(""));
}

TEST(MultiLang, BuiltInPhrasesAndEnglishFallback)
{
    const TMultiLang store;
    expectLookups(store, {
        {"en", "miFile", "&File"},
        {"ja", "miFile", "ファイル(&f)"},
        {"ja", "miEdit", "編集(&e)"},
        {"en", "lblLayerCaption", "Layer"},
        {"ja", "lblLayerCaption", "レイヤー"},
        {"ja", "SaveProject?", "現在の編集内容を保存しますか？"},
        {"en", "FileNotFound", "File not found: "},  // trailing blank kept
        {"ja", "FileNotFound", "ファイルが見つかりません: "},
        {"ja", "endlessloop", "無限ループエラー"},
        {"ja", "actLayer_AddNewLayer", "レイヤーの新規作成"},
        {"en", "actShowAbout", "&About Hidewright..."},
        {"en", "actLayer_IgnoreLayer", "Toggle \"Ignore Layer\" mode"},  // quotes kept
        {"en", "{A3B49CF4-19B4-4E58-BE20-355B76F5C40E}", "Coins and Bills"},
        {"de", "miFile", "&Datei"},
        {"zh-cn", "NothingToExport", "没有可导出的内容。"},
        // Nobody has it.
        {"de", "noSuchKey", ""},
        {"en", "noSuchKey", ""},
        // An id the store does not hold gets nothing, not the English phrase.
        {"xx", "miFile", ""},
        {"EN", "miFile", ""},
        {"", "miFile", ""},
    });

    // A language that lacks a key shows the English phrase.
    TMultiLang partial;
    // Each row holds an ignored first field, the key, and then one cell per id in codes-row order;
    // miFile's German cell is empty, so de gets no miFile.
    ASSERT_TRUE(partial.importTSVText("x\ttwo-letter-codes\ten\tde\n"
                                      "x\tmiFile\t&File\t\n"
                                      "x\tmiEdit\t&Edit\t&Bearbeiten\n"));
    // de has no miFile, so the lookup falls back to the English "&File"; noSuchKey is in neither
    // language and gives "".
    expectLookups(partial, {{"de", "miFile", "&File"}, {"de", "miEdit", "&Bearbeiten"}, {"de", "noSuchKey", ""}});
}

TEST(MultiLang, EveryMessageKeyHasAnEnglishPhrase)
{
    const char* const keys[] = {
        "ImportSVGAsIs", "num_duplicates", "ask_duplicates_deleted", "duplicates_deleted",
        "numOfStitchingHoles", "askRotationAngle", "askRotationAngleBody", "askScalingRatio",
        "askScalingRatioBody", "CaptionGuideSize_WS", "QGuideSizeBody_WS", "CaptionGuideSize_GLD",
        "QGuideSizeBody_GLD", "TrimmingNotSupported", "ExportedAsSVG", "ExportedAsDXF", "NothingToExport",
        "NoPDFExport", "Nothing2Print", "NoPrintersFound", "NoPrinter", "MSPrint2PDF", "PrintCalibrationMac",
        "OneTemplateWas", "MultipleTemplateWere", "ImportSuccess", "Nothing2Import", "asksize", "asksizebody",
        "templatereg", "regSelPartsToRepo", "regSelPartsToRepoBody", "#ofAutoPricks", "AutoPitch",
        "EstimatedBestPitch", "symmetryMode", "palletIsNotVisible", "LayerIsNotVisible", "LayerIgnored",
        "selectNextStitchingHoleMode", "Cancel_LayerIgnored_mac", "Cancel_LayerIgnored_win",
        "specifyAngleNeedsTwoLines", "CaptionLayerChangeName", "QLayerChangeName", "LayerMoveModeOn",
        "confirmDeleteLayer", "IndependentLayer", "LS_FontsetNameCaption", "LS_FontsetNameQ", "LS_ok2close",
        "LS_ok2delete", "FileNotFound", "OK2RemoveAll", "Require1Shape", "RotationLimitation", "SaveProject?",
        "macOSnoPDF", "endlessloop", "CantMentori", "NotHWCFile", "DblClickLineTypeChangeDisabled",
        "NEW_VERSION_IS_AVAILABLE1", "NEW_VERSION_IS_AVAILABLE2", "SelectedHoles", "TotalLen", "radius",
        "directdist", "Width=", "Height=", "diameter", "rounddist", "applychanges", "bladeformaterror",
        "bladeformaterror2", "CannotDeleteSystePrickingIrons", "OK2DeletePrickingIron",
        "RT_SelectMoveDestination", "ok2delete?", "renametemplate", "renametemplatebody", "RequireNewProject",
        "BJ_STR_INNER_DIM", "Depth=", "deleteLeather", "deleteCatalog",
    };
    const TMultiLang store;
    for (const char* key : keys) {
        // getTranslation returns "" for a key it cannot find, so a non-empty result shows that
        // both the en and ja tables hold the key.
        EXPECT_NE(store.getTranslation("en", key), "") << key;
        EXPECT_NE(store.getTranslation("ja", key), "") << key;
    }
    // Unlike FileNotFound, the English layer caption carries no trailing blank, so adding " 1"
    // gives exactly "Layer 1".
    EXPECT_EQ(store.getTranslation("en", "lblLayerCaption") + " 1", "Layer 1");
}

// Built-in entries come in id order ignoring case (am, de, en, es, fr, it, ja, pb, pl, ro, ru, tr,
// zh-cn), which is why 日本語 sits between Italiano and Brazilian Portuguese.
TEST(MultiLang, LanguageMenuIsSortedByIdIgnoringCase)
{
    const TMultiLang store;
    std::vector<std::string> names;
    for (const auto& entry : store.languageMenuEntries()) {
        names.push_back(entry.name);
        // Every menu entry's code must equal its id.
        EXPECT_EQ(entry.code, entry.id);
    }
    const std::vector<std::string> expected = {
        "Armenian", "Deutsch", "English", "Español", "Français", "Italiano", "日本語",
        "Brazilian Portuguese", "Polski", "Romanian", "Русский", "Türkçe", "Simplified Chinese ",
    };
    EXPECT_EQ(names, expected);

    TMultiLang mixed;
    // The ids are imported in the column order b, A, c, and the menu must list them sorted as A,
    // b, c.
    ASSERT_TRUE(mixed.importTSVText("x\ttwo-letter-codes\tb\tA\tc\n"
                                    "x\tLanguageName\tBee\tAy\tSee\n"));
    std::vector<std::string> ids;
    for (const auto& entry : mixed.languageMenuEntries())
        ids.push_back(entry.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "b", "c"}));
}

TEST(MultiLang, AddTranslationRefusesASecondPhrase)
{
    TMultiLang store;
    // clearLanguages empties the store, English included, so every lookup finds nothing until
    // phrases are added again.
    store.clearLanguages();
    EXPECT_FALSE(store.isSupported("en"));
    EXPECT_EQ(store.getTranslation("en", "miFile"), "");

    // Adding to an id the store lacks creates that language.
    store.addTranslation("eo", "miFile", "&Dosiero");
    EXPECT_TRUE(store.isSupported("eo"));
    // A second phrase for an existing language and key throws TranslationError, and the first
    // phrase stays.
    EXPECT_THROW(store.addTranslation("eo", "miFile", "Dosiero"), TranslationError);
    EXPECT_EQ(store.getTranslation("eo", "miFile"), "&Dosiero");
    // Keys are case-sensitive, so this is another key.
    store.addTranslation("eo", "MIFILE", "x");
    // Without an English table there is nothing to fall back to.
    EXPECT_EQ(store.getTranslation("eo", "miEdit"), "");
}

// Every store starts from the same built-in table; what one adds is its own.
TEST(MultiLang, AddingToABuiltInLanguageLeavesOtherStoresAlone)
{
    // Both stores are built from the same built-in table.
    TMultiLang changed;
    TMultiLang other;
    changed.addTranslation("en", "addedKey", "mine");
    // Built-in keys count as present, so overwriting LanguageName throws just as any other
    // duplicate does.
    EXPECT_THROW(changed.addTranslation("en", "LanguageName", "Mine"), TranslationError);
    EXPECT_EQ(changed.getTranslation("en", "addedKey"), "mine");
    // de lacks addedKey, so the lookup falls back to this store's English table, which now holds
    // it.
    EXPECT_EQ(changed.getTranslation("de", "addedKey"), "mine");  // through the English fallback
    EXPECT_EQ(changed.getTranslation("en", "LanguageName"), "English");

    EXPECT_EQ(other.getTranslation("en", "addedKey"), "");
    EXPECT_EQ(TMultiLang().getTranslation("en", "addedKey"), "");
    other.loadBuiltInTable();
    EXPECT_EQ(other.getTranslation("en", "addedKey"), "");
    changed.loadBuiltInTable();
    EXPECT_EQ(changed.getTranslation("en", "addedKey"), "");
    // builtInEnglish gives the key itself back when the English built-in table lacks it, whereas
    // getTranslation gives "".
    EXPECT_EQ(builtInEnglish("addedKey"), "addedKey");
}

// One file to import and what must hold afterwards; the lookups run against the store after
// importTSV.
struct ImportCase {
    const char* name;
    // Raw bytes written to the file, so BOMs, UTF-16 and invalid bytes reach the importer as they
    // are.
    std::string file;
    // The ImportResult the import must report, since none of these cases is an error.
    ImportResult result;
    std::vector<Lookup> lookups;
    std::vector<std::string> ids;  // languages after the import; empty: not checked
    int menuEntries = -1;           // -1: not checked
};

// The cases pin down the row rules. A line starting with // is skipped even if it holds tabs. A
// row needs at least four tab-separated fields: the first is ignored, the second is the key, and
// the rest are one cell per id of the codes row. Rows before the codes row are dropped, as are
// empty ids and cells beyond the ids. An empty cell leaves that language without the key, so
// lookups in it fall back to English.
std::vector<ImportCase> importCases()
{
    // With no usable codes row, as in the empty, binary, or three-field files, the result is
    // BuiltInRestored and the built-in table, with its 13 menu entries, comes back. Ids are listed
    // sorted. Languages without a LanguageName get no menu entry. A UTF-8 BOM is skipped, UTF-16LE
    // with its mark is decoded, \r\n, \r, \n and a missing last line end all end a row, and bytes
    // that are not UTF-8 become U+FFFD (EF BF BD).
    return {
        {"codes row only: a successful import of nameless languages",
         "x\ttwo-letter-codes\ten\tde\n",
         ImportResult::Imported,
         {{"de", "two-letter-codes", "de"}, {"en", "miFile", ""}, {"ja", "miFile", ""}},
         {"de", "en"},
         0},
        {"comment lines are skipped even with tabs",
         "// header\ta\tb\tc\n"
         "//x\ttwo-letter-codes\tfr\tit\n"
         "x\ttwo-letter-codes\ten\tde\n"
         "//\tmiFile\tFile\tDatei\n"
         "x\tmiEdit\tEdit\tBearbeiten\n",
         ImportResult::Imported,
         {{"en", "miFile", ""}, {"de", "miEdit", "Bearbeiten"}},
         {"de", "en"}},
        {"three fields are ignored, so nothing is stored",
         "x\ttwo-letter-codes\ten\n"
         "x\tmiFile\tFile\n",
         ImportResult::BuiltInRestored,
         {{"en", "miFile", "&File"}, {"ja", "miFile", "ファイル(&f)"}},
         {},
         13},
        {"an empty English cell leaves English without the key",
         "x\ttwo-letter-codes\ten\tde\n"
         "x\tgreeting\t\tHallo\n",
         ImportResult::Imported,
         {{"de", "greeting", "Hallo"}, {"en", "greeting", ""}},
         {}},
        {"rows before the codes row store nothing",
         "x\tmiFile\tFile\tDatei\n"
         "x\ttwo-letter-codes\ten\tde\n",
         ImportResult::Imported,
         {{"en", "miFile", ""}, {"de", "miFile", ""}},
         {}},
        {"more ids than columns: the missing language falls back",
         "x\ttwo-letter-codes\ten\tde\tfr\n"
         "x\tmiFile\tFile\tDatei\n",
         ImportResult::Imported,
         {{"fr", "miFile", "File"}, {"de", "miFile", "Datei"}},
         {"de", "en", "fr"}},
        {"cells under no id are dropped",
         "x\ttwo-letter-codes\ten\n"  // three fields: ignored
         "x\ttwo-letter-codes\ten\t\n"
         "x\tmiFile\tFile\tDatei\tFichier\n",
         ImportResult::Imported,
         {{"en", "miFile", "File"}},
         {"en"}},
        {"phrases are stored exactly as written",
         "x\ttwo-letter-codes\ten\tde\n"
         "x\tk\t \"&Save\" \t\n"
         "\tk2\t\tx\ty\tz\n",
         ImportResult::Imported,
         {{"en", "k", " \"&Save\" "}, {"de", "k", " \"&Save\" "}, {"de", "k2", "x"}},
         {}},
        {"byte-order mark and every line end",
         "\xEF\xBB\xBFx\ttwo-letter-codes\ten\tde\r\n"
         "x\ta\tA\tÄ\r"
         "x\tb\tB\tBe\n"
         "x\tc\tC\tCe",
         ImportResult::Imported,
         {{"de", "a", "Ä"}, {"de", "b", "Be"}, {"de", "c", "Ce"}, {"en", "c", "C"}},
         {}},
        {"UTF-16 saved by a spreadsheet",
         utf16le(u"x\ttwo-letter-codes\ten\tde\nx\tk\tK\tÄ\n"),
         ImportResult::Imported,
         {{"de", "k", "Ä"}, {"en", "k", "K"}},
         {}},
        {"bytes that are not UTF-8 become replacement characters",
         "x\ttwo-letter-codes\ten\tde\n"
         "x\tk\tA\xFF\tB\xC3\n",
         ImportResult::Imported,
         {{"en", "k", "A\xEF\xBF\xBD"}, {"de", "k", "B\xEF\xBF\xBD"}},
         {}},
        {"an empty file restores the built-in table", "", ImportResult::BuiltInRestored,
         {{"en", "miFile", "&File"}}, {}},
        {"no codes row restores the built-in table",
         "x\tmiFile\tFile\tDatei\n",
         ImportResult::BuiltInRestored,
         {{"en", "miFile", "&File"}},
         {}},
        {"binary data restores the built-in table",
         raw("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\t\x01\x02\t\xFE\xFF\t\0\t"),
         ImportResult::BuiltInRestored,
         {{"en", "miFile", "&File"}},
         {}},
        {"a huge line is kept whole",
         "x\ttwo-letter-codes\ten\tde\n"
         "x\tk\t" + std::string(2'000'000, 'a') + "\tb\n",
         ImportResult::Imported,
         {{"en", "k", std::string(2'000'000, 'a')}, {"de", "k", "b"}},
         {}},
    };
}

TEST(MultiLang, ImportTSV)
{
    // Each case writes its content to the same path inside this folder before importing it.
    TempFolder folder;
    for (const auto& c : importCases()) {
        SCOPED_TRACE(c.name);
        TMultiLang store;
        // Something imported earlier must be gone afterwards, whatever the outcome.
        ASSERT_TRUE(store.importTSVText("x\ttwo-letter-codes\teo\teo2\nx\tmiFile\tDosiero\t\n"));
        const auto file = folder / "import.tsv";
        putFile(file, c.file);

        const auto result = store.importTSV(file);
        // The result converts to true on success, with the ImportResult in *result; otherwise
        // error() holds the message.
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(*result, c.result);
        EXPECT_FALSE(store.isSupported("eo"));
        expectLookups(store, c.lookups);
        if (!c.ids.empty()) {
            EXPECT_EQ(store.languageIds(), c.ids);
        }
        if (c.menuEntries >= 0) {
            EXPECT_EQ(store.languageMenuEntries().size(), static_cast<std::size_t>(c.menuEntries));
        }
    }
}

TEST(MultiLang, FailedImportKeepsTheStore)
{
    TempFolder folder;
    const std::string earlier = "x\ttwo-letter-codes\teo\teo2\nx\tLanguageName\tEsperanto\t\n";
    const struct {
        const char* name;
        std::filesystem::path path;
        std::string content;  // written when not empty
        ImportResult result;  // when no error
        // A fragment the error message must contain; nullptr means the import must succeed with
        // result instead.
        const char* errorPart;
    } cases[] = {
        {"missing file", folder / "missing.tsv", "", ImportResult::FileNotFound, nullptr},
        {"duplicate key", folder / "dup.tsv",
         "x\ttwo-letter-codes\ten\tde\nx\tmiFile\tFile\tDatei\n\nx\tmiFile\tFile2\t\n", {}, "line 4"},
        {"duplicate id in the codes row", folder / "dupid.tsv", "x\ttwo-letter-codes\ten\ten\n", {}, "two-letter-codes"},
        {"a folder", folder.path(), "", {}, "folder"},
        {"UTF-16 with an odd byte count", folder / "odd.tsv", "\xFF\xFEx", {}, "odd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMultiLang store;
        ASSERT_TRUE(store.importTSVText(earlier));
        // Empty content writes nothing, so the missing file stays missing and the folder case
        // passes the folder itself as the path.
        if (!c.content.empty())
            putFile(c.path, c.content);

        const auto result = store.importTSV(c.path);
        if (c.errorPart) {
            ASSERT_FALSE(result);
            EXPECT_NE(result.error().find(c.errorPart), std::string::npos) << result.error();
        } else {
            ASSERT_TRUE(result) << result.error();
            EXPECT_EQ(*result, c.result);
        }
        // The earlier eo table survives every case, the FileNotFound result included.
        EXPECT_EQ(store.languageIds(), (std::vector<std::string>{"eo", "eo2"}));
        EXPECT_EQ(store.getTranslation("eo", "LanguageName"), "Esperanto");
    }
}

// A table within the size limit that still needs more memory than there is is refused with a
// message naming it, and the store keeps what it had.
TEST(MultiLang, ATableTooBigForMemoryKeepsTheStore)
{
    // The cap comes from test support, and its message says it does not work under
    // AddressSanitizer, so the test is skipped there.
    if (!test::memoryCapsWork())
        GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
    TempFolder folder;
    std::string table = "x\ttwo-letter-codes\taa\tbb\tcc\n";
    // The table grows past 60 MiB (60 << 20 = 62,914,560 bytes) of short rows, each a new key in
    // three languages, which keeps it within the size limit while its parsed form needs far more
    // memory.
    for (int row = 0; table.size() < (std::size_t{60} << 20); ++row)
        table += "x\tk" + std::to_string(row) + "\ta\tb\tc\n";
    putFile(folder / "big.tsv", table);
    // Releasing the builder string keeps its 60 MiB from counting against the cap below.
    table.clear();
    table.shrink_to_fit();
    TMultiLang store;
    ASSERT_EQ(store.importTSVText("x\ttwo-letter-codes\teo\teo2\nx\tLanguageName\tEsperanto\t\n").value(),
              ImportResult::Imported);
    const std::string expected = "Not enough memory to read \"" + (folder / "big.tsv").string() + "\".";
    // The import runs under a 160 MiB cap (167,772,160 bytes), and the check passes only if
    // runWithMemoryCap reports "ok" for the lambda.
    EXPECT_EQ(test::runWithMemoryCap(std::size_t{160} << 20,
                                     [&] {
                                         const auto result = store.importTSV(folder / "big.tsv");
                                         // The import must fail with exactly the not-enough-memory
                                         // message naming the file, and the eo table must still be
                                         // there.
                                         return !result && result.error() == expected &&
                                                store.languageIds() == std::vector<std::string>{"eo", "eo2"};
                                     }),
              "ok");
}

TEST(MultiLang, DuplicateKeyMessageNamesLanguageAndKey)
{
    TMultiLang store;
    const auto result = store.importTSVText("x\ttwo-letter-codes\ten\tde\n"
                                            "x\tmiFile\tFile\tDatei\n"
                                            "x\tmiFile\t\tDatei2\n");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("line 3"), std::string::npos) << result.error();
    EXPECT_NE(result.error().find("\"de\""), std::string::npos) << result.error();
    EXPECT_NE(result.error().find("\"miFile\""), std::string::npos) << result.error();
    // The failed import left the built-in table in place, so English miFile is still "&File".
    EXPECT_EQ(store.getTranslation("en", "miFile"), "&File");
}

// A failure made in English below the window comes back in the user's language with its
// arguments, whatever those hold; anything else is left as it is.
TEST(MultiLang, FailuresAreReworded)
{
    const TMultiLang store;
    // in(lang) wraps one language's lookups as a TTranslate; lang is captured by value so the
    // translator does not depend on the caller's string.
    const auto in = [&store](const std::string& lang) {
        return TTranslate([&store, lang](std::string_view key) { return store.getTranslation(lang, key); });
    };
    // Builds the text a lower layer would produce: the built-in English phrase with its arguments
    // filled in.
    const auto english = [](std::string_view key, const std::vector<std::string>& args) {
        return fillInPhrase(builtInEnglish(key), args);
    };
    // The name holds backslashes, pattern characters and placeholder-like %2, %1, $1 and \1.
    // Because the expected text fills these same arguments into the translated phrase, none of
    // them may be read as a pattern or filled in again.
    const std::string oddName = "C:\\p\\[a]*(b)+?.hwc %2 %1 $1 \\1";
    // Every language is run, English included, where rewording must give the text back unchanged.
    for (const std::string& lang : store.languageIds()) {
        SCOPED_TRACE(lang);
        const TTranslate translate = in(lang);
        const auto said = [&translate](std::string_view key, const std::vector<std::string>& args) {
            return fillInPhrase(translate(key), args);
        };
        struct Case {
            std::string made;  // by a lower layer, in English
            std::string read;  // by the user
        };
        // Several cases nest: the reason argument is itself an English phrase or a filled message,
        // and the expected text translates it too.
        const Case cases[] = {
            {english("CannotWriteFile", {"/home/u/bag.hwc", "No space left on device"}),
             said("CannotWriteFile", {"/home/u/bag.hwc", "No space left on device"})},
            {english("CannotReadFile", {oddName, "Is a directory"}),
             said("CannotReadFile", {oddName, "Is a directory"})},
            {english("CannotReadFile", {"", ""}), said("CannotReadFile", {"", ""})},
            // A reason the program gave is said in the language as well, however deep.
            {english("CannotReadFile", {"dir", builtInEnglish("ReasonIsFolder")}),
             said("CannotReadFile", {"dir", translate("ReasonIsFolder")})},
            {english("CannotCreateFolder", {"/data", builtInEnglish("ReasonNameInTheWay")}),
             said("CannotCreateFolder", {"/data", translate("ReasonNameInTheWay")})},
            {english("CannotWriteFile", {"a.hwc", english("CannotReadFile", {"b.json", "Permission denied"})}),
             said("CannotWriteFile", {"a.hwc", said("CannotReadFile", {"b.json", "Permission denied"})})},
            {english("CannotWriteFile", {"a.hwc", builtInEnglish("ReasonContentNotProduced")}),
             said("CannotWriteFile", {"a.hwc", translate("ReasonContentNotProduced")})},
            {english("CannotExtractInto", {"/data/demo", "Not a zip archive"}),
             said("CannotExtractInto", {"/data/demo", "Not a zip archive"})},
            {english("BuiltInArchiveDamaged", {"invalid base64"}), said("BuiltInArchiveDamaged", {"invalid base64"})},
            {english("PdfNotStarted", {"out %1.pdf"}), said("PdfNotStarted", {"out %1.pdf"})},
            {english("PdfNotFinished", {"out.pdf"}), said("PdfNotFinished", {"out.pdf"})},
            {english("PdfPageRefused", {"out.pdf", "210.000000", "297.000000"}),
             said("PdfPageRefused", {"out.pdf", "210.000000", "297.000000"})},
            {builtInEnglish("PrinterNotStarted"), translate("PrinterNotStarted")},
            {english("PrinterCannotWrite", {"/tmp/x: the printer.pdf"}),
             said("PrinterCannotWrite", {"/tmp/x: the printer.pdf"})},
            {builtInEnglish("PrinterNotFinished"), translate("PrinterNotFinished")},
            {english("IronListMissing", {"irons.json"}), said("IronListMissing", {"irons.json"})},
            {english("IronGroupUnreadable", {"irons.json", "1"}), said("IronGroupUnreadable", {"irons.json", "1"})},
            {english("IronGroupsUnreadable", {"irons.json", "12"}), said("IronGroupsUnreadable", {"irons.json", "12"})},
            {english("NotEnoughMemoryToRead", {"hw_options.ini"}), said("NotEnoughMemoryToRead", {"hw_options.ini"})},
            {english("CannotReadFile", {"irons.json", english("JsonKeyRepeated", {"p"})}),
             said("CannotReadFile", {"irons.json", said("JsonKeyRepeated", {"p"})})},
        };
        for (const Case& c : cases) {
            // translatedFailure must turn each English text made by english() into the same
            // message built from the translated phrase.
            EXPECT_EQ(translatedFailure(translate, c.made), c.read);
            // German phrases differ from the English ones, so for de every expected text must
            // actually change, and a translator that returned its input unchanged would fail here.
            if (lang == "de") {
                EXPECT_NE(c.read, c.made);
            }
        }
    }

    // Texts that only look like a message must come back unchanged: empty, unknown, cut short,
    // with text before them, with a trailing extra character, or a bare key.
    const std::string untouched[] = {
        "",
        "Something else went wrong",
        "Cannot write \"a.hwc\"",             // the sentence cut short
        "Error: Cannot write \"a.hwc\": full",  // more before it
        "the printer could not be started.",
        "%1: the PDF could not be startedx",
        "CannotWriteFile",
    };
    for (const std::string& text : untouched) {
        EXPECT_EQ(translatedFailure(in("de"), text), text);
        EXPECT_EQ(translatedFailure(in("en"), text), text);
    }
    // English, no language at all, and a table that lacks the keys leave a failure as it is.
    const std::string failure = english("CannotWriteFile", {"a.hwc", "No space left on device"});
    EXPECT_EQ(translatedFailure(in("en"), failure), failure);
    // A default TTranslate, a table that gives "" for every key, and one that echoes the key all
    // leave the English failure as it was.
    EXPECT_EQ(translatedFailure(TTranslate(), failure), failure);
    EXPECT_EQ(translatedFailure([](std::string_view) { return std::string(); }, failure), failure);
    EXPECT_EQ(translatedFailure([](std::string_view key) { return std::string(key); }, failure), failure);
}

TEST(MultiLang, TheResourceFileIsWhatTheProgramCarries)
{
    // The path is built from HW_TEST_DATA_DIR, so it depends on where the build puts the test
    // data.
    const std::filesystem::path resource = std::filesystem::path(HW_TEST_DATA_DIR) / "../../resources/translations.tsv";
    ASSERT_TRUE(std::filesystem::exists(resource));
    // The built-in table text must equal the resource file byte for byte.
    EXPECT_EQ(builtInTranslationTable(), test::fileContent(resource));

    // A translator's copy loads through the import to the same content.
    const TMultiLang builtIn;
    TMultiLang imported;
    const auto result = imported.importTSV(resource);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, ImportResult::Imported);
    ASSERT_EQ(imported.languageIds(), builtIn.languageIds());
    // Each imported language table must compare equal as a whole to the built-in one, not only on
    // sampled keys.
    for (const auto& id : builtIn.languageIds())
        EXPECT_EQ(*imported.language(id), *builtIn.language(id)) << id;
}

}  // namespace
}  // namespace hw

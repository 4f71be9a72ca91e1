/*
 * Tests the help menu commands. Page commands open an address chosen by command and interface
 * language, document and About commands show their texts, and the translators' entry explains
 * itself and offers to save the built-in translation table. Script cases run through a headless
 * session whose printed lines are scanned. Window cases use TAppSession with scripted dialogs and
 * replace its onOpenUrl, onShowDocument and onShowAbout hooks to see what would reach a window.
 */
#include "app/help_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_session.h"
#include "canvas/editor.h"
#include "common/multi_lang.h"
#include "tests/support/script_session.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

using Kind = test::ScriptedDialogs::Kind;

// Keeps only the printed lines that start with "open ", the form in which a script session reports
// an address it opens.
std::vector<std::string> opened(const std::vector<std::string>& printed)
{
    std::vector<std::string> lines;
    std::copy_if(printed.begin(), printed.end(), std::back_inserter(lines),
                 [](const std::string& line) { return line.starts_with("open "); });
    return lines;
}

// What a script session in the language prints when it runs the command.
std::vector<std::string> printedBy(const char* command, const std::string& langId)
{
    // A fresh script session per call, so no language or printed line carries over between cases.
    std::vector<std::string> printed;
    test::ScriptSession s(THeadlessPlatform{}, [&printed](const std::string& line) { printed.push_back(line); });
    // The language is applied before the command runs, because the chosen address and texts depend
    // on it.
    s.session().session().applyLanguage(langId);
    const Status run = s.run(std::string("action ") + command + "\n");
    EXPECT_TRUE(run) << run.error();
    return printed;
}

TEST(HelpCommands, PageCommandsOpenTheSitesPageInTheInterfaceLanguage)
{
    struct Case {
        const char* command;
        const char* lang;
        const char* url;
    };
    // English and Japanese have separate addresses for the site's own pages, while the social
    // pages are the same in both. German has no pages of its own, so it gets the English address.
    const Case cases[] = {
        {"actVisitWebsite", "en", "https://hidewright.org/download/"},
        {"actVisitWebsite", "ja", "https://hidewright.org/ja/download/"},
        {"actVisitTwitter", "en", "https://x.com/hidewright"},
        {"actVisitTwitter", "ja", "https://x.com/hidewright"},
        {"actVisitYouTube", "en", "https://www.youtube.com/@hidewright"},
        {"actVisitYouTube", "ja", "https://www.youtube.com/@hidewright"},
        {"actHowToUseMandala", "en", "https://hidewright.org/guide/mandala-mode/"},
        {"actHowToUseMandala", "ja", "https://hidewright.org/ja/guide/mandala-mode/"},
        {"actViewHotKeyList", "en", "https://hidewright.org/guide/shortcut-keys/"},
        {"actViewHotKeyList", "ja", "https://hidewright.org/ja/guide/shortcut-keys/"},
        {"actVisitFAQ", "en", "https://hidewright.org/faq/"},
        {"actVisitFAQ", "ja", "https://hidewright.org/ja/faq/"},
        {"actViewReleaseNotes", "en", "https://hidewright.org/release-notes/"},
        {"actViewReleaseNotes", "ja", "https://hidewright.org/ja/release-notes/"},
        // The site has no German pages.
        {"actVisitFAQ", "de", "https://hidewright.org/faq/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.lang);
        // Exactly one open line must be printed, so a command that opened two pages or none fails.
        EXPECT_EQ(opened(printedBy(c.command, c.lang)), std::vector<std::string>{std::string("open ") + c.url});
    }
}

TEST(HelpCommands, DocumentsAndAboutShowTheirTextsInScripts)
{
    struct Case {
        const char* command;
        const char* lang;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"actShowLicenseAgreement", "en", {"MIT License", "Copyright (c) 2026 the Hidewright developers"}},
        {"actShowDonation", "en", {"donation", "https://hidewright.org/donate/"}},
        {"actShowDonation", "ja", {"https://hidewright.org/ja/donate/"}},
        {"actShowAbout", "en", {"Hidewright ver2.8.3", "true scale"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.lang);
        const std::vector<std::string> printed = printedBy(c.command, c.lang);
        // Document and About texts reach a script as a message line. Each expected fragment must
        // appear in that one line, and no page may be opened.
        const auto message = std::find_if(printed.begin(), printed.end(),
                                          [](const std::string& line) { return line.starts_with("message: "); });
        ASSERT_NE(message, printed.end());
        for (const std::string& part : c.parts)
            EXPECT_NE(message->find(part), std::string::npos) << *message;
        EXPECT_TRUE(opened(printed).empty());
    }
}

TEST(HelpCommands, WindowHooksTakeThePagesAndAFailedOpenIsShown)
{
    test::TempFolder temp;
    test::ScriptedDialogs dialogs;
    TAppSession session({temp / "data", temp / "data/repository", temp / "data/catalogs"}, dialogs, nullptr);
    TCommandTable& commands = session.editor().commands;

    std::vector<std::string> urls;
    THelpDocument document;
    THelpAbout about;
    // Each hook records what it receives. onOpenUrl returning true reports the address as opened,
    // so no message dialog should follow.
    session.onOpenUrl = [&urls](const std::string& url) {
        urls.push_back(url);
        return true;
    };
    session.onShowDocument = [&document](const THelpDocument& d) { document = d; };
    session.onShowAbout = [&about](const THelpAbout& a) { about = a; };

    ASSERT_TRUE(commands.execute("actVisitFAQ"));
    ASSERT_TRUE(commands.execute("actShowLicenseAgreement"));
    EXPECT_EQ(document.title, "Show License Agreement");
    EXPECT_TRUE(document.text.starts_with("MIT License"));
    ASSERT_TRUE(commands.execute("actShowAbout"));
    EXPECT_EQ(about.title, "About Hidewright");
    EXPECT_EQ(about.program, "Hidewright");
    EXPECT_EQ(about.version, "2.8.3");
    EXPECT_EQ(urls, std::vector<std::string>{"https://hidewright.org/faq/"});
    // None of the three commands may show a message: the address opened, and the texts went to
    // their hooks.
    EXPECT_TRUE(dialogs.texts(Kind::Message).empty());

    // No browser, or none at all: the user learns the address that did not open.
    session.onOpenUrl = [](const std::string&) { return false; };
    ASSERT_TRUE(commands.execute("actVisitYouTube"));
    session.onOpenUrl = nullptr;
    ASSERT_TRUE(commands.execute("actVisitWebsite"));
    const auto messages = dialogs.texts(Kind::Message);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("https://www.youtube.com/@hidewright"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("https://hidewright.org/download/"), std::string::npos) << messages[1];
}

TEST(HelpCommands, TheTranslatorsEntryExplainsAndSavesTheTableToStartFrom)
{
    struct Case {
        const char* lang;
        TDialogResult save;
        bool chooseFile;
        bool written;
    };
    // Each row gives the answer to the save question and whether the file dialog returns a path;
    // only yes with a chosen file writes the table. The German row checks that the saved table is
    // the same whatever the interface language.
    const Case cases[] = {
        {"en", TDialogResult::Yes, true, true},
        {"de", TDialogResult::Yes, true, true},
        {"en", TDialogResult::No, false, false},
        {"en", TDialogResult::Yes, false, false},  // the file dialog cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + (c.written ? " saved" : " not saved"));
        test::TempFolder temp;
        test::ScriptedDialogs dialogs;
        TAppSession session({temp / "data", temp / "data/repository", temp / "data/catalogs"}, dialogs, nullptr);
        session.applyLanguage(c.lang);
        const auto file = temp / "mine.tsv";
        dialogs.answerYesNo(c.save);
        // The file answer is queued only after yes, since no file dialog should come when the
        // answer is no.
        if (c.save == TDialogResult::Yes)
            dialogs.answerSaveFile(c.chooseFile ? std::optional<std::string>(file.string()) : std::nullopt);
        ASSERT_TRUE(session.editor().commands.execute("miBecomeATranslator"));

        // The how-to in the language, then the question, in the language too.
        const auto messages = dialogs.texts(Kind::Message);
        ASSERT_EQ(messages.size(), 1u);
        // Both the how-to text and the question are expected in the applied language, as the
        // editor translates them.
        EXPECT_EQ(messages[0], session.editor().translate("BecomeATranslatorHowTo"));
        EXPECT_EQ(dialogs.texts(Kind::YesNo),
                  std::vector<std::string>{session.editor().translate("SaveTranslationTableQ")});
        ASSERT_EQ(std::filesystem::exists(file), c.written);
        if (!c.written)
            continue;
        // The file is the import format: it loads back as the program's own table.
        EXPECT_EQ(test::fileContent(file), builtInTranslationTable());
        TMultiLang imported;
        const auto result = imported.importTSV(file);
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(*result, TMultiLang::ImportResult::Imported);
        EXPECT_EQ(imported.getTranslation("de", "miFile"), "&Datei");
    }
}

}  // namespace
}  // namespace hw

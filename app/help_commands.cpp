/*
 * Registers the Help commands on the editor's command table and builds the texts they show. Page
 * commands look their address up in kHelpPages by command name and ask the session's onOpenUrl to
 * open it, falling back to a message that shows the address. The licence, donation and about
 * commands build their text in the editor's language and pass it to onShowDocument or onShowAbout,
 * or to a plain message when the platform sets neither. The Language menu's translator entry
 * explains how to contribute and saves the built-in translation table where the user chooses.
 */
#include "app/help_commands.h"

#include <algorithm>
#include <iterator>

#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/menu_layout.h"
#include "common/atomic_file.h"
#include "common/dialogs.h"
#include "common/multi_lang.h"
#include "common/version.h"

namespace hw {

namespace {

// One page of the site: the command that opens it, its address in English and in Japanese, and
// whether it opens in the browser.
struct THelpPage {
    const char* command;
    const char* en;
    const char* ja;
    // Opened by its command in the browser; otherwise named in a text of the documents window.
    bool browser = true;
};

// Every address of the site the program knows. The X and YouTube pages serve both languages.
constexpr THelpPage kHelpPages[] = {
    {"actVisitWebsite", "https://hidewright.org/download/", "https://hidewright.org/ja/download/"},
    {"actVisitTwitter", "https://x.com/hidewright", "https://x.com/hidewright"},
    {"actVisitYouTube", "https://www.youtube.com/@hidewright", "https://www.youtube.com/@hidewright"},
    {"actHowToUseMandala", "https://hidewright.org/guide/mandala-mode/", "https://hidewright.org/ja/guide/mandala-mode/"},
    {"actViewHotKeyList", "https://hidewright.org/guide/shortcut-keys/", "https://hidewright.org/ja/guide/shortcut-keys/"},
    {"actVisitFAQ", "https://hidewright.org/faq/", "https://hidewright.org/ja/faq/"},
    {"actViewReleaseNotes", "https://hidewright.org/release-notes/", "https://hidewright.org/ja/release-notes/"},
    {"actShowDonation", "https://hidewright.org/donate/", "https://hidewright.org/ja/donate/", false},
};

constexpr const char* kCopyright = "Copyright (c) 2026 the Hidewright developers";

void openPage(TAppSession& session, const std::string& url)
{
    // A missing hook counts as a failure, like a hook that returns false; either way the user sees
    // the address to open by hand.
    const bool opened = session.onOpenUrl && session.onOpenUrl(url);
    if (!opened)
        session.dialogs().showMessage(session.editor().translate("WebPageNotOpened") + "\n" + url);
}

void showDocument(TAppSession& session, const THelpDocument& document)
{
    if (session.onShowDocument)
        session.onShowDocument(document);
    else
        session.dialogs().showMessage(document.text);
}

}  // namespace

std::string commandTitle(const TEditor& editor, std::string_view command)
{
    std::string caption = editor.translate(command);
    // Example: "&About..." loses the ampersand, then the trailing dots, giving "About"; a caption
    // that is empty or only dots and spaces yields the command name.
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    while (!caption.empty() && (caption.back() == '.' || caption.back() == ' '))
        caption.pop_back();
    return caption.empty() ? std::string(command) : caption;
}

std::string translationFileFilter(const TEditor& editor)
{
    return editor.translate("TranslationFileType") + "|*.tsv";
}

std::string helpPageUrl(std::string_view command, const std::string& langId)
{
    // A linear search; the first entry with this command name wins.
    const auto page = std::find_if(std::begin(kHelpPages), std::end(kHelpPages),
                                   [command](const THelpPage& p) { return command == p.command; });
    if (page == std::end(kHelpPages))
        return {};
    // Every langId other than "ja", the empty one included, gets the English address.
    return langId == "ja" ? page->ja : page->en;
}

std::string THelpAbout::text() const
{
    return program + " ver" + version + "\n" + description + "\n" + copyright;
}

THelpDocument licenseDocument(const TEditor& editor)
{
    return {commandTitle(editor, "actShowLicenseAgreement"), std::string(embeddedLicenseText())};
}

THelpDocument donationDocument(const TEditor& editor)
{
    std::string text = editor.translate("DonationFree") + "\n\n" + editor.translate("DonationHelps") + "\n\n" +
                       editor.translate("DonationWhere") + "\n";
    // The donation page is not opened in the browser; its address is written into this text
    // instead, in the editor's current language.
    text += helpPageUrl("actShowDonation", editor.FLangID);
    text += "\n\n" + editor.translate("DonationThanks");
    return {commandTitle(editor, "actShowDonation"), std::move(text)};
}

THelpAbout aboutBox(const TEditor& editor)
{
    return {commandTitle(editor, "actShowAbout"), kProgramName, kProgramVersion,
            editor.translate("AboutDescription"), kCopyright};
}

namespace {

// The Language menu's invitation: how a translation reaches the project, then the built-in table
// to start from, saved where the translator says.
void offerTranslationTable(TAppSession& session)
{
    const TEditor& e = session.editor();
    TDialogs& dialogs = session.dialogs();
    dialogs.showMessage(e.translate(kBecomeATranslatorMessageKey));
    // Any answer but Yes stops here, after the explanation has been shown.
    if (dialogs.askYesNo(e.translate(kSaveTranslationTableQuestionKey)) != TDialogResult::Yes)
        return;
    const auto file =
        dialogs.saveFile(commandTitle(e, kMiBecomeATranslator), translationFileFilter(e), "translations.tsv");
    if (!file)
        return;
    // The table is written atomically, so a failed write leaves any existing file as it was; the
    // failure is shown translated.
    if (const Status written = writeFileAtomically(*file, builtInTranslationTable()); !written)
        dialogs.showError(e.translateFailure(written.error()));
}

}  // namespace

void installHelpCommands(TAppSession& session)
{
    TAppSession* s = &session;
    TCommandTable& commands = session.editor().commands;
    // Pages marked not for the browser are skipped here; actShowDonation is registered below to
    // show its document instead.
    for (const THelpPage& page : kHelpPages) {
        if (!page.browser)
            continue;
        // Each lambda captures `s`, a pointer to the session, so the session must outlive the
        // command table's entries.
        const std::string command = page.command;
        // The language is read when the command runs: the user may have switched it.
        commands.add(page.command, nullptr, [s, command] { openPage(*s, helpPageUrl(command, s->editor().FLangID)); });
    }
    commands.add("actShowLicenseAgreement", nullptr, [s] { showDocument(*s, licenseDocument(s->editor())); });
    commands.add("actShowDonation", nullptr, [s] { showDocument(*s, donationDocument(s->editor())); });
    commands.add(kMiBecomeATranslator.data(), nullptr, [s] { offerTranslationTable(*s); });
    commands.add("actShowAbout", nullptr, [s] {
        const THelpAbout about = aboutBox(s->editor());
        if (s->onShowAbout)
            s->onShowAbout(about);
        else
            s->dialogs().showMessage(about.text());
    });
}

}  // namespace hw

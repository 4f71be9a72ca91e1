#pragma once
// The Help menu's commands: the web pages of the program's site, opened in the system browser in
// the interface language where the site has one, the licence and donation texts and the about
// box. Opening and showing are the platform's (TAppSession::onOpenUrl, onShowDocument,
// onShowAbout).

#include <string>
#include <string_view>

namespace hw {

class TAppSession;
class TEditor;

// A command's caption as the title of the window or dialog it opens: no accelerator, no
// trailing dots; the command's name when it has no caption.
std::string commandTitle(const TEditor& editor, std::string_view command);

// The file-dialog filter of translation tables ("Hidewright Translation TSV File|*.tsv").
std::string translationFileFilter(const TEditor& editor);

// The address a page command opens for the language ("ja", "en", ...); empty for any other
// command. Languages the site has no pages in get the English ones.
std::string helpPageUrl(std::string_view command, const std::string& langId);

// A text of the documents window.
struct THelpDocument {
    std::string title;
    std::string text;
};

// What the about box shows.
struct THelpAbout {
    std::string title;
    std::string program;
    std::string version;
    std::string description;
    std::string copyright;
    // Every line of it, for a plain message.
    std::string text() const;
};

// The documents window's pages and the about box, in the editor's language.
THelpDocument licenseDocument(const TEditor& editor);
THelpDocument donationDocument(const TEditor& editor);
THelpAbout aboutBox(const TEditor& editor);

// Registers the Help menu's page commands, actShowLicenseAgreement, actShowDonation and
// actShowAbout. Call once per session.
void installHelpCommands(TAppSession& session);

// The bytes of resources/license.txt, embedded at build time.
std::string_view embeddedLicenseText();

}  // namespace hw

#pragma once
// The application as the main window runs it, without the window: start-up in its fixed order,
// the project commands with their save question, the title, the demo projects, the autosave
// timer and shut-down. The Qt window binds its widgets to this; scripts and tests drive it
// directly with their own dialogs.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_paths.h"
#include "app/help_commands.h"
#include "canvas/hw_options.h"
#include "common/json_file.h"
#include "common/result.h"
#include "stitching/iron_tree.h"
#include "stitching/pricking_iron.h"
#include "stitching/project_file.h"

namespace hw {

class TAutoSave;
struct TRecoveredWork;
class TDialogs;
class TEditor;
class TextLayout;

inline constexpr const char* kProjectFileFilter = "Hidewright|*.hwc";
// The iron tree as a control: its value is the chosen child's text ("Diamond 4mm(5)").
inline constexpr const char* kIronTreeControl = "tvPrickingIrons";

// What the platform tells the start-up.
struct TStartupArgs {
    // The project named on the command line, if any.
    std::optional<std::filesystem::path> projectFile;
    // The system's preferred language id ("ja", "de", ...); empty when unknown.
    std::string systemLanguage;
    // The installed font families, for the text tool's list when the options hold none.
    std::vector<std::string> fontFamilies;
};

class TAppSession {
public:
    using Output = std::function<void(const std::string& line)>;

    // `dialogs` and `textLayout` (may be null) belong to the platform and outlive the session.
    // `progress` (may be empty) takes the steps of long work. Autosave failures are shown
    // through `dialogs`, once per change.
    TAppSession(TAppPaths paths, TDialogs& dialogs, const TextLayout* textLayout, Output progress = {});
    ~TAppSession();
    TAppSession(const TAppSession&) = delete;
    TAppSession& operator=(const TAppSession&) = delete;

    TEditor& editor() { return *editor_; }
    TDialogs& dialogs() { return dialogs_; }
    const TAppPaths& paths() const { return paths_; }
    TPrickingIronGroups& irons() { return irons_; }
    // How shapes are read from a project or the clipboard: holes find their irons in the
    // library, shapes without a line type get the palette's, and messages speak the language.
    TProjectReadOptions projectReadOptions();
    TPrickingIronTree& ironTree() { return ironTree_; }
    // The stitch tool's iron as last chosen in the tree (or at start-up).
    const std::optional<TIronChoice>& currentIron() const { return currentIron_; }
    // A click in the tree; a choice goes to the stitch tool and the fixed-pitch box.
    void chooseIron(TIronTreePos pos);
    // Rebuilds the tree from the library (after it changed, or its names did): the stitch tool
    // keeps its iron, and the tree shows it where it is now, or nothing when its group is gone.
    void rebuildIronTree();
    // Main-window values stored with the options (text font, dimension settings, ...).
    OptionsWindowSettings& windowSettings() { return windowSettings_; }

    // Start-up: folders, iron library, options and language, then the command-line project or a
    // crashed run's autosave, a new version's demos and release notes, and the demo project when
    // nothing else was opened. Fails only when the per-user folders cannot be made;
    // a bad options file, iron file, autosave file or command-line project is reported and
    // start-up goes on with what could be read. An options or iron file that exists but cannot
    // be read is kept as "<name>.unreadable" (the user is told once), so that shut-down does
    // not write defaults over it.
    Status startUp(const TStartupArgs& args);
    // Only the options and the iron library, for runs that never shut down (scripts, exports):
    // the language stays English, nothing on disk changes, and problems go to `progress`.
    void loadUserData();
    // Shut-down: writes the options and the irons. The first failure is returned, in the current
    // language, for the caller to show; the others are still attempted.
    Status shutDown();

    // "file.hwc - Hidewright ver2.8.3", or "Hidewright ver2.8.3" for an unnamed project.
    std::string title() const;
    // Empty for an unnamed project.
    const std::filesystem::path& projectFile() const { return projectFile_; }
    // The "Open demo project at startup" panel: shown while a demo is open.
    bool demoPanelVisible() const { return demoPanelVisible_; }
    // The demo file for the current language: demo folder + "demo_2.0.8_ja.hwc" or "..._en.hwc".
    std::filesystem::path demoProjectFile() const;

    // Closing the window: asks to save a changed document; false when the user cancelled or
    // the save failed (which is shown). Once it returns true the autosave timer stays idle, so
    // a discarded document is not written again while the window goes away.
    bool closeQuery();
    // The project commands. Each returns what went wrong (a cancelled question included) so
    // scripts can stop; the window shows the message. Commands run from the command table
    // show failures other than a cancel through the dialogs.
    Status actNewProjectExecute();
    Status actLoadProjectExecute();
    Status actSaveProjectExecute();
    Status actSaveProjectAsExecute();
    Status actOpenDemoProjectExecute();
    // Replaces the translations by a TSV file the user picks (a missing file changes nothing).
    Status actImportTranslationFileExecute();
    // Without file dialogs: open asks to save first; save makes `file` the project's name.
    Status openProject(const std::filesystem::path& file);
    Status saveProject(const std::filesystem::path& file);
    // Writes the document to `file` as a project save does, touching neither the project's
    // name nor its change mark (autosave, export to .hwc).
    Status writeProjectCopy(const std::filesystem::path& file) const;

    // The current language for everything headless: the editor, the options, the document and
    // the iron names (the tree is relabelled). The window re-labels its widgets after this.
    void applyLanguage(const std::string& langId);

    // The window's one-second timer. Does nothing while a project command runs: its dialogs
    // run the event loop, and the document on screen may be one the user just discarded.
    void timerTick();
    // This run's autosave file; deleted once the document is saved, replaced by another, or
    // discarded on close.
    std::filesystem::path autosaveFile() const;

    // The release notes text shown on the first run of a version.
    static std::string releaseNotes();

    // Tells the window that the title, the demo panel, the layer panel or the iron tree may
    // have changed (calls onStateChanged); for code that changes them from outside.
    void stateChanged();

    // --- the window listens ---
    // The title, the demo panel, the layer panel or the iron tree may have changed.
    std::function<void()> onStateChanged;
    // Long work starts (true) and ends (false): the busy cursor.
    std::function<void(bool busy)> onBusy;
    void setBusy(bool busy);
    // Shows the release notes; when empty they go to the dialogs as a message.
    std::function<void(const std::string& text)> onShowReleaseNotes;
    // actClose: the window closes itself (which runs closeQuery).
    std::function<void()> onCloseRequested;
    // The store's languages were replaced (translation import): rebuild the Language menu. The
    // current language is not re-applied.
    std::function<void()> onLanguageMenuChanged;
    // Opens a web page in the system browser; false when it could not, which the user is told.
    std::function<bool(const std::string& url)> onOpenUrl;
    // The modal documents window (licence, donation page); when empty the text goes to the
    // dialogs as a message.
    std::function<void(const THelpDocument& document)> onShowDocument;
    // The about box; when empty its text goes to the dialogs as a message.
    std::function<void(const THelpAbout& about)> onShowAbout;

private:
    Status askToSave(const std::string& command);
    void registerCommands();
    // A line for the user, put into words when it is shown: at start-up the language is chosen
    // only after the files have been read.
    using Note = std::function<std::string()>;
    // Reads the library and the options; with `keepUnreadable` a file that cannot be read is
    // set aside and a line for the user is added to `notes`.
    void readIronLibrary(bool keepUnreadable, std::vector<Note>& notes);
    void readOptionsFile(const std::vector<std::string>& fontFamilies, bool keepUnreadable, std::vector<Note>& notes);
    // Renames `file` to "<name>.unreadable"; the note tells the user where it went. `whatKey`
    // and `replacementKey` are the phrases saying which file failed (with the reason as %1) and
    // what is used instead. When the rename fails, `blocked` is set so shut-down leaves the file
    // alone.
    Note keepUnreadableFile(const std::filesystem::path& file, const char* whatKey, const std::string& why,
                            const char* replacementKey, bool& blocked);
    void chooseTextFont();
    // The document was replaced (new, opened, demo): what was autosaved of the old one goes.
    void documentReplaced();
    // Start-up: loads what a crashed run left behind.
    std::optional<TRecoveredWork> recoverAutosave();
    // Loads without asking to save first; `noLayerHighlight` is the check box for the loaded
    // project. A failure has been shown through the dialogs already.
    Status loadProjectFile(const std::filesystem::path& file, bool noLayerHighlight);
    Status openWithoutAsking(const std::filesystem::path& file);
    // A failure the user has seen already or caused (a Cancel): commands do not show it again.
    Status cancelled(const std::string& message);
    void showFailure(const Status& status);
    void showReleaseNotes();
    // Unpacks the demo archive into the data folder, keeping newer files there.
    void unpackDemos();
    // The control `tvPrickingIrons` was set: the child the tree shows with that text is clicked.
    void chooseIronNamed(const std::string& text);
    // The current iron to the editor and the fixed-pitch box.
    void handIronToEditor();
    // `tvPrickingIrons` follows the tree: its children's texts and the one selected.
    void mirrorIronChoice();

    TAppPaths paths_;
    TDialogs& dialogs_;
    Output progress_;
    std::unique_ptr<TEditor> editor_;
    TPrickingIronGroups irons_;
    TPrickingIronTree ironTree_;
    std::optional<TIronChoice> currentIron_;
    OptionsWindowSettings windowSettings_;
    std::unique_ptr<TAutoSave> autoSave_;
    std::filesystem::path projectFile_;
    // The tracing images of the open project, written back as they were read.
    std::vector<Json> backdrops_;
    bool demoPanelVisible_ = false;
    bool failureShown_ = false;
    // Project commands (and ticks) running; the autosave timer waits for them.
    int commandDepth_ = 0;
    // closeQuery let the window close.
    bool closing_ = false;
    // A leftover autosave file is being loaded; the loader shows its own failures.
    bool recovering_ = false;
    // An unreadable file that could not be set aside is never overwritten.
    bool keepOptionsFile_ = false;
    bool keepIronsFile_ = false;
    bool mirroringIronChoice_ = false;
};

// The bytes of resources/release_notes.txt, embedded at build time.
std::string_view embeddedReleaseNotes();

}  // namespace hw

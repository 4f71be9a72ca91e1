#pragma once
// The editor as the command line runs it: no window, dialogs answered from the script (or
// cancelled and printed), the project file, exports and the autosave timer wired as the window
// wires them. `--export` and `--script` both run through here.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/headless_export.h"
#include "common/json_file.h"
#include "common/result.h"
#include "stitching/pricking_iron.h"

namespace hw {

class TAutoSave;
class TEditor;
class TEditorScript;
class TScriptDialogs;
class TextLayout;
struct CommandLine;

// What only the platform can do; either may be null (text shapes then get no outline, and
// ".png" is not offered).
struct THeadlessPlatform {
    const TextLayout* textLayout = nullptr;
    TImageWriter* imageWriter = nullptr;
};

class THeadlessSession {
public:
    using Output = std::function<void(const std::string& line)>;

    // `output` takes what a script prints (status lines, dialog texts); `progress` the steps of
    // long work, for standard error.
    THeadlessSession(TAppPaths paths, THeadlessPlatform platform, Output output, Output progress);
    ~THeadlessSession();
    THeadlessSession(const THeadlessSession&) = delete;
    THeadlessSession& operator=(const THeadlessSession&) = delete;

    TEditor& editor() { return *editor_; }
    TScriptDialogs& dialogs() { return *dialogs_; }
    const TExportFormats& exportFormats() const { return formats_; }
    // Empty for an unnamed project.
    const std::filesystem::path& projectFile() const { return projectFile_; }

    // The user's options and iron library from the data folder, as the window starts.
    void loadUserData();

    // As the window's project commands: a changed document is offered for saving first, and a
    // Cancel there stops the command (an error here, so a script does not run on regardless).
    Status newProject();
    Status openProject(const std::filesystem::path& file);
    // Saves under this name, which becomes the project's.
    Status saveProject(const std::filesystem::path& file);
    // Writes the drawing; the project's name and change mark stay as they are.
    Status exportTo(const std::filesystem::path& file, const TExportSettings& settings = {},
                    const std::vector<std::string>& givenOptions = {});

    // The window's one-second timer: autosave.
    void timerTick();

    Status runScript(const std::filesystem::path& file);

private:
    // Offers to save a changed document first; fails when the user cancelled or saving failed.
    Status askToSave(const std::string& command);
    Status writeProjectCopy(const std::filesystem::path& file) const;
    void registerFormats();

    TAppPaths paths_;
    THeadlessPlatform platform_;
    Output output_;
    Output progress_;
    std::unique_ptr<TScriptDialogs> dialogs_;
    std::unique_ptr<TEditor> editor_;
    TPrickingIronGroups irons_;
    std::unique_ptr<TAutoSave> autoSave_;
    TExportFormats formats_;
    std::filesystem::path projectFile_;
    // The tracing images of the open project, written back as they were read.
    std::vector<Json> backdrops_;
};

// `hidewright --export`: loads the project and writes the output file. Progress and dialog
// texts go to `progress`.
Status runExportCommand(const CommandLine& commandLine, THeadlessPlatform platform,
                        const THeadlessSession::Output& progress);

// `hidewright --script`.
Status runScriptCommand(const CommandLine& commandLine, THeadlessPlatform platform,
                        const THeadlessSession::Output& output, const THeadlessSession::Output& progress);

}  // namespace hw

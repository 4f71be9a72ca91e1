#pragma once
// The editor as the command line runs it: the application session the window runs, with
// dialogs answered from the script (or cancelled and printed) and the export formats.
// `--export` and `--script` both run through here.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/headless_export.h"
#include "common/result.h"

namespace hw {

class TAppSession;
class TPdfPrinterFactory;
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
    TPdfPrinterFactory* pdf = nullptr;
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

    TAppSession& session() { return *session_; }
    TEditor& editor();
    TScriptDialogs& dialogs() { return *dialogs_; }
    const TExportFormats& exportFormats() const { return formats_; }
    // Empty for an unnamed project.
    const std::filesystem::path& projectFile() const;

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
    void registerFormats();

    THeadlessPlatform platform_;
    Output output_;
    Output progress_;
    // Declared before the session, which asks through them until it is gone.
    std::unique_ptr<TScriptDialogs> dialogs_;
    std::unique_ptr<TAppSession> session_;
    TExportFormats formats_;
};

// `hidewright --export`: loads the project and writes the output file. Progress and dialog
// texts go to `progress`.
Status runExportCommand(const CommandLine& commandLine, THeadlessPlatform platform,
                        const THeadlessSession::Output& progress);

// `hidewright --script`.
Status runScriptCommand(const CommandLine& commandLine, THeadlessPlatform platform,
                        const THeadlessSession::Output& output, const THeadlessSession::Output& progress);

}  // namespace hw

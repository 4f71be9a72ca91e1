#pragma once
// Writing the document a few seconds after editing stops, and picking up what a crashed run
// left behind. The project file writer and reader come in as callbacks: they live above this
// layer, and this code only decides when and where.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/result.h"
#include "model/undo_history.h"

namespace hw {

class TDocumentController;

// Quiet time after the last edit, and the least time between two writes.
inline constexpr std::chrono::seconds kAutoSaveDelay{3};

// A number 0 ... 9999 drawn once per run, so runs side by side keep separate autosave files.
std::string drawRandomStr();

enum class TAutoSaveOutcome { Idle, Saved, Failed };

class TAutoSave {
public:
    // Writes the current document to the given file as a project save does, replacing the
    // file only when complete, and touches nothing else: no title, no change mark.
    using Writer = std::function<Status(const std::filesystem::path& file)>;
    // Loads the given project file into the document as opening it does.
    using Loader = std::function<Status(const std::filesystem::path& file)>;

    TAutoSave(TDocumentController& document, std::filesystem::path appDataPath, std::string randomStr,
              Writer writer, TClock clock = {});

    // appDataPath + "autosave_" + FRandomStr + ".tmp".
    std::filesystem::path autosaveFileName() const;

    // The window's TimerAutoSave calls this every second. With `useAutoSave` (FUseAutoSave)
    // and a project file, the project file itself is rewritten; otherwise the autosave file.
    // The document stays marked changed either way: nothing was saved where the user asked.
    TAutoSaveOutcome tick(bool useAutoSave, const std::filesystem::path& projectFile);

    // After a save or a discard by the user; false when there was no file to delete.
    bool deleteAutosaveFile();

    // Start-up: opens the newest "autosave*.tmp" of the application-data folder, renamed to
    // "delete_anytime*.tmp" first so a file that crashes the loader is not tried again. The
    // file is deleted once loaded and the document is marked changed. Returns the name the
    // document was recovered from (for the title), nothing when there was nothing to recover
    // or it did not load; a file that did not load is kept under its new name.
    std::optional<std::filesystem::path> recover(const Loader& load);

    // A write or a recovery failed; reported once per change, not on every tick.
    std::function<void(const std::string& message)> onError;

    const std::string FRandomStr;

private:
    TDocumentController& document_;
    std::filesystem::path appDataPath_;
    Writer writer_;
    TClock clock_;
    // When the last write failed, and for which change it was reported.
    std::optional<TDateTime> failedAt_;
    std::optional<TDateTime> reportedChange_;
};

}  // namespace hw

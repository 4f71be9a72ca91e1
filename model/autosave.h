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

// What a start-up got back of a run that ended without saving.
struct TRecoveredWork {
    // The autosave file it was read from, renamed "delete_anytime..." before loading; gone now.
    std::filesystem::path file;
    // The project the work belonged to; empty for a drawing that never had a name.
    std::filesystem::path projectFile;
    // When it was written.
    TDateTime savedAt;
};

// Each run owns its autosave file: it holds a lock on "autosave_N.lock" beside it for as long
// as it runs, and only a file whose lock nobody holds (its run has ended) is recovered. The lock
// file also keeps the name of the project being worked on, so that recovered work gets its
// name back.
class TAutoSave {
public:
    // Writes the current document to the given file as a project save does, replacing the
    // file only when complete, and touches nothing else: no title, no change mark.
    using Writer = std::function<Status(const std::filesystem::path& file)>;
    // Loads the given project file into the document as opening it does.
    using Loader = std::function<Status(const std::filesystem::path& file)>;

    // `randomStr` is the number tried first; another is drawn when that one belongs to another
    // run or to a crashed run's leftover.
    TAutoSave(TDocumentController& document, std::filesystem::path appDataPath, std::string randomStr,
              Writer writer, TClock clock = {});
    // Gives up the lock; the lock file goes too unless an autosave file is left for recovery.
    ~TAutoSave();
    TAutoSave(const TAutoSave&) = delete;
    TAutoSave& operator=(const TAutoSave&) = delete;

    // appDataPath + "autosave_" + FRandomStr + ".tmp".
    std::filesystem::path autosaveFileName() const;

    // The window's TimerAutoSave calls this every second. With `useAutoSave` (FUseAutoSave)
    // and a project file, the project file itself is rewritten; otherwise the autosave file.
    // The document stays marked changed either way: nothing was saved where the user asked.
    TAutoSaveOutcome tick(bool useAutoSave, const std::filesystem::path& projectFile);

    // After a save or a discard by the user; false when there was no file to delete.
    bool deleteAutosaveFile();

    // Start-up: opens the newest "autosave*.tmp" of the application-data folder that no running
    // program owns, renamed to "delete_anytime*.tmp" first so a file that crashes the loader is
    // not tried again. The file is deleted once loaded and the document is marked changed.
    // Nothing when there was nothing to recover or it did not load; a file that did not load is
    // kept under its new name. Lock files left by ended runs without an autosave file go.
    std::optional<TRecoveredWork> recover(const Loader& load);

    // A write or a recovery failed; reported once per change, not on every tick.
    std::function<void(const std::string& message)> onError;

private:
    std::filesystem::path lockFileName() const;
    // Takes the lock of a free number, drawing new ones while the number is taken.
    bool claimFileName();
    // Keeps the project's name in the lock file for a later recovery.
    void recordProjectFile(const std::filesystem::path& projectFile);

    std::string FRandomStr;
    TDocumentController& document_;
    std::filesystem::path appDataPath_;
    Writer writer_;
    TClock clock_;
    // The locked lock file, once this run has written an autosave file.
    int lockFd_ = -1;
    std::optional<std::string> recordedProject_;
    // When the last write failed, and for which change it was reported.
    std::optional<TDateTime> failedAt_;
    std::optional<TDateTime> reportedChange_;
};

}  // namespace hw

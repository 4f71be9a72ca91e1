#include "model/autosave.h"

#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "model/document_controller.h"

namespace hw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAutosavePrefix = "autosave";
constexpr std::string_view kRecoveredPrefix = "delete_anytime";
constexpr std::string_view kAutosaveExtension = ".tmp";

bool isAutosaveFileName(const std::string& name)
{
    return name.size() >= kAutosavePrefix.size() + kAutosaveExtension.size() && name.starts_with(kAutosavePrefix) &&
           name.ends_with(kAutosaveExtension);
}

// The newest leftover; older ones wait for the next start.
std::optional<fs::path> newestAutosaveFile(const fs::path& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return std::nullopt;
    std::optional<fs::path> newest;
    fs::file_time_type newestTime{};
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file(ec) || !isAutosaveFileName(entry.path().filename().string()))
            continue;
        const fs::file_time_type time = entry.last_write_time(ec);
        if (ec)
            continue;
        if (!newest || time > newestTime) {
            newest = entry.path();
            newestTime = time;
        }
    }
    return newest;
}

}  // namespace

std::string drawRandomStr()
{
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, 9999);
    return std::to_string(pick(device));
}

TAutoSave::TAutoSave(TDocumentController& document, fs::path appDataPath, std::string randomStr, Writer writer,
                     TClock clock)
    : FRandomStr(std::move(randomStr)),
      document_(document),
      appDataPath_(std::move(appDataPath)),
      writer_(std::move(writer)),
      clock_(std::move(clock))
{
}

fs::path TAutoSave::autosaveFileName() const
{
    return appDataPath_ / (std::string(kAutosavePrefix) + "_" + FRandomStr + std::string(kAutosaveExtension));
}

TAutoSaveOutcome TAutoSave::tick(bool useAutoSave, const fs::path& projectFile)
{
    TShapeList& doc = *document_.PathList;
    if (!doc.FIsChanged || !(doc.FLastChangeTime > doc.FLastSavedTime))
        return TAutoSaveOutcome::Idle;
    const TDateTime now = clock_ ? clock_() : systemNow();
    if (now - doc.FLastOperatedTime < kAutoSaveDelay || now - doc.FLastSavedTime < kAutoSaveDelay)
        return TAutoSaveOutcome::Idle;
    if (failedAt_ && now - *failedAt_ < kAutoSaveDelay)
        return TAutoSaveOutcome::Idle;

    // A project file that is gone (a recovered document still names its deleted autosave
    // file) would take the writes out of reach of the next recovery.
    std::error_code ec;
    const bool toProject = useAutoSave && !projectFile.empty() && fs::exists(projectFile, ec);
    const fs::path target = toProject ? projectFile : autosaveFileName();
    const Status written = writer_ ? writer_(target) : Status(Failure{"No writer for " + target.string()});
    if (!written) {
        failedAt_ = now;
        if (reportedChange_ != doc.FLastChangeTime) {
            reportedChange_ = doc.FLastChangeTime;
            if (onError)
                onError(written.error());
        }
        return TAutoSaveOutcome::Failed;
    }
    failedAt_.reset();
    doc.FLastSavedTime = now;
    doc.FIsChanged = true;
    return TAutoSaveOutcome::Saved;
}

bool TAutoSave::deleteAutosaveFile()
{
    std::error_code ec;
    return fs::remove(autosaveFileName(), ec);
}

std::optional<fs::path> TAutoSave::recover(const Loader& load)
{
    const std::optional<fs::path> found = newestAutosaveFile(appDataPath_);
    if (!found || !load)
        return std::nullopt;

    std::string name = found->filename().string();
    name.replace(0, kAutosavePrefix.size(), kRecoveredPrefix);
    fs::path file = found->parent_path() / name;
    std::error_code ec;
    fs::rename(*found, file, ec);
    if (ec)
        file = *found;  // still worth loading; it stays where it is

    const Status loaded = load(file);
    if (!loaded) {
        if (onError)
            onError(loaded.error());
        return std::nullopt;
    }
    fs::remove(file, ec);
    markChanged(*document_.PathList, true, clock_ ? clock_() : systemNow());
    return file;
}

}  // namespace hw

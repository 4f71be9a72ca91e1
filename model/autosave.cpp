#include "model/autosave.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "model/document_controller.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAutosavePrefix = "autosave";
constexpr std::string_view kRecoveredPrefix = "delete_anytime";
constexpr std::string_view kAutosaveExtension = ".tmp";
constexpr std::string_view kLockExtension = ".lock";

bool isAutosaveFileName(const std::string& name)
{
    return name.size() >= kAutosavePrefix.size() + kAutosaveExtension.size() && name.starts_with(kAutosavePrefix) &&
           name.ends_with(kAutosaveExtension);
}

fs::path lockFileOf(fs::path autosaveFile)
{
    return autosaveFile.replace_extension(kLockExtension);
}

// The leftovers, newest first.
std::vector<fs::path> autosaveFilesNewestFirst(const fs::path& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return {};
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file(ec) || !isAutosaveFileName(entry.path().filename().string()))
            continue;
        const fs::file_time_type time = entry.last_write_time(ec);
        if (!ec)
            found.emplace_back(time, entry.path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> files;
    for (auto& [time, file] : found)
        files.push_back(std::move(file));
    return files;
}

// Opens and locks a lock file; -1 when a running program holds it. The lock belongs to the open
// file, so it is given up when the program ends however it ends. Where the file system has no
// locks, the file is used unlocked: autosave must go on working there.
int lockFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat opened {};
    struct stat named {};
    // A lock taken on a file that its owner deleted meanwhile guards nothing.
    if (held || ::fstat(fd, &opened) != 0 || ::stat(file.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return text;
}

// Deletes a lock file while still holding its lock, so nobody takes it over in between.
void removeLockFile(const fs::path& file, int fd)
{
    ::unlink(file.c_str());
    ::close(fd);
}

TDateTime modificationTime(const fs::path& file)
{
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(file, ec);
    if (ec)
        return systemNow();
    return std::chrono::time_point_cast<TDateTime::duration>(std::chrono::file_clock::to_sys(time));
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

TAutoSave::~TAutoSave()
{
    if (lockFd_ < 0)
        return;
    std::error_code ec;
    if (fs::exists(autosaveFileName(), ec))
        ::close(lockFd_);
    else
        removeLockFile(lockFileName(), lockFd_);
}

fs::path TAutoSave::autosaveFileName() const
{
    return appDataPath_ / (std::string(kAutosavePrefix) + "_" + FRandomStr + std::string(kAutosaveExtension));
}

fs::path TAutoSave::lockFileName() const
{
    return lockFileOf(autosaveFileName());
}

bool TAutoSave::claimFileName()
{
    for (int attempt = 0; lockFd_ < 0 && attempt < 100; ++attempt) {
        if (attempt > 0)
            FRandomStr = drawRandomStr();
        const int fd = lockFile(lockFileName());
        if (fd < 0)
            continue;
        // Unlocked, but the autosave file is there: a crashed run's work, waiting to be recovered.
        std::error_code ec;
        if (fs::exists(autosaveFileName(), ec)) {
            ::close(fd);
            continue;
        }
        lockFd_ = fd;
        recordedProject_.reset();
    }
    return lockFd_ >= 0;
}

void TAutoSave::recordProjectFile(const fs::path& projectFile)
{
    const std::string name = projectFile.string();
    if (recordedProject_ == name)
        return;
    // Best effort: without it a recovery only loses the name.
    if (::ftruncate(lockFd_, 0) == 0 &&
        ::pwrite(lockFd_, name.data(), name.size(), 0) == static_cast<ssize_t>(name.size()))
        recordedProject_ = name;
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

    // A project file that is gone would take the writes out of reach of the next recovery.
    std::error_code ec;
    const bool toProject = useAutoSave && !projectFile.empty() && fs::exists(projectFile, ec);
    Status written;
    if (toProject) {
        written = writer_ ? writer_(projectFile) : Status(Failure{"No writer for " + projectFile.string()});
    } else if (!claimFileName()) {
        written = Failure{"No autosave file could be locked in " + appDataPath_.string()};
    } else {
        recordProjectFile(projectFile);
        written = writer_ ? writer_(autosaveFileName()) : Status(Failure{"No writer for autosave"});
    }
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

std::optional<TRecoveredWork> TAutoSave::recover(const Loader& load)
{
    if (!load)
        return std::nullopt;
    std::optional<TRecoveredWork> result;
    for (const fs::path& found : autosaveFilesNewestFirst(appDataPath_)) {
        if (found == autosaveFileName() && lockFd_ >= 0)
            continue;
        const fs::path lock = lockFileOf(found);
        const int fd = lockFile(lock);
        if (fd < 0)
            continue;  // its program is still running
        TRecoveredWork work{found, fs::path(readAll(fd)), modificationTime(found)};

        std::string name = found.filename().string();
        name.replace(0, kAutosavePrefix.size(), kRecoveredPrefix);
        work.file = found.parent_path() / name;
        std::error_code ec;
        fs::rename(found, work.file, ec);
        if (ec)
            work.file = found;  // still worth loading; it stays where it is

        const Status loaded = load(work.file);
        removeLockFile(lock, fd);
        if (!loaded) {
            if (onError)
                onError(loaded.error());
            return std::nullopt;
        }
        fs::remove(work.file, ec);
        markChanged(*document_.PathList, true, clock_ ? clock_() : systemNow());
        result = std::move(work);
        break;  // older leftovers wait for the next start
    }

    // Lock files whose program ended and left no autosave file behind.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(appDataPath_, ec)) {
        const fs::path& lock = entry.path();
        const std::string name = lock.filename().string();
        if (!name.starts_with(kAutosavePrefix) || !name.ends_with(kLockExtension))
            continue;
        std::error_code gone;
        fs::path data = lock;
        if (fs::exists(data.replace_extension(kAutosaveExtension), gone))
            continue;
        if (const int fd = lockFile(lock); fd >= 0)
            removeLockFile(lock, fd);
    }
    return result;
}

}  // namespace hw

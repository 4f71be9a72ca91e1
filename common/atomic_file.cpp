#include "common/atomic_file.h"

#include "common/multi_lang.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hw {

namespace fs = std::filesystem;

namespace {

// The random part of a temporary file's name.
constexpr std::size_t kSuffixLength = 10;

std::string errnoText(int error)
{
    return std::generic_category().message(error);
}

Failure writeFailure(const fs::path& file, const std::string& reason)
{
    return Failure{fillInPhrase(builtInEnglish("CannotWriteFile"), {file.string(), reason})};
}

Failure readFailure(const fs::path& file, const std::string& reason)
{
    return Failure{fillInPhrase(builtInEnglish("CannotReadFile"), {file.string(), reason})};
}

// Renaming over a link would replace the link by a plain file; write where it points instead.
fs::path followLinks(fs::path path)
{
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path link = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

std::string uniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned long long mixed = ticks ^ (static_cast<unsigned long long>(::getpid()) << 32) ^
                                     (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    for (unsigned long long v = mixed; s.size() < kSuffixLength; v /= 36)
        s += digits[v % 36];
    return s;
}

bool writeAll(int fd, std::string_view bytes, int& error)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

class FileDescriptorSink : public ByteSink {
public:
    explicit FileDescriptorSink(int fd) : fd_(fd) {}

    bool write(std::string_view bytes) override
    {
        if (error_ != 0)
            return false;
        buffer_.append(bytes);
        return buffer_.size() < kFlushSize || flush();
    }

    bool flush()
    {
        if (error_ != 0)
            return false;
        const bool ok = writeAll(fd_, buffer_, error_);
        if (ok)
            written_ += buffer_.size();
        buffer_.clear();
        return ok;
    }

    int error() const { return error_; }
    std::size_t written() const { return written_; }

private:
    static constexpr std::size_t kFlushSize = 64 * 1024;
    int fd_;
    int error_ = 0;
    std::size_t written_ = 0;
    std::string buffer_;
};

// Owns the temporary file until it has been renamed over the target.
class TemporaryFile {
public:
    TemporaryFile(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }

    // Returns 0 or the errno of a failed close (delayed write errors show up here on some systems).
    int close()
    {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

    void keep() { path_.clear(); }

private:
    int fd_;
    fs::path path_;
};

// The time this program started; temporary files older than that belong to no save under way.
// File times come from a coarser clock than this one, so only files a minute older count.
const fs::file_time_type kProgramStart = fs::file_time_type::clock::now();
constexpr std::chrono::minutes kSweepMargin{1};
// ".NAME.<suffix>.tmp", as writeFileAtomically names its temporary files.
bool isTemporaryFileName(const std::string& name)
{
    constexpr std::string_view kExtension = ".tmp";
    if (name.size() < 2 + 1 + kSuffixLength + kExtension.size() || name[0] != '.' || !name.ends_with(kExtension))
        return false;
    const std::string_view rest = std::string_view(name).substr(0, name.size() - kExtension.size());
    const std::string_view suffix = rest.substr(rest.size() - kSuffixLength);
    return rest[rest.size() - kSuffixLength - 1] == '.' &&
           std::all_of(suffix.begin(), suffix.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A save that was killed leaves its temporary file behind, possibly hundreds of megabytes. The
// first write into a folder removes those older than this program: no save under way owns them.
void sweepLeftoverTemporaryFiles(const fs::path& folder)
{
    static std::mutex mutex;
    static std::set<fs::path> swept;
    {
        const std::lock_guard lock(mutex);
        if (!swept.insert(folder).second)
            return;
    }
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::error_code ignored;
        if (isTemporaryFileName(entry.path().filename().string()) && entry.is_regular_file(ignored) &&
            entry.last_write_time(ignored) < kProgramStart - kSweepMargin && !ignored)
            fs::remove(entry.path(), ignored);
    }
}

void syncFolder(const fs::path& folder)
{
    // Makes the rename itself durable; some file systems refuse fsync on folders, which is harmless.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Status writeFileAtomically(const fs::path& target, const ContentWriter& writer)
{
    const fs::path file = followLinks(target);
    if (!file.has_filename())
        return writeFailure(target, "no file name");
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // First, so that a disk filled by leftovers has room again.
    sweepLeftoverTemporaryFiles(folder);

    int fd = -1;
    fs::path tempPath;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = folder / ("." + file.filename().string() + "." + uniqueSuffix() + ".tmp");
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return writeFailure(target, errnoText(errno));
    }
    if (fd < 0)
        return writeFailure(target, "no free temporary file name");
    TemporaryFile temp(fd, tempPath);

    // A replaced file keeps its permissions; a new one gets the defaults of the user's umask.
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);

    FileDescriptorSink sink(fd);
    Status produced;
    try {
        produced = writer(sink);
    } catch (const std::exception& e) {
        return writeFailure(target, e.what());
    } catch (...) {
        return writeFailure(target, "unexpected error");
    }
    if (sink.error() != 0)
        return writeFailure(target, errnoText(sink.error()));
    if (!produced)
        return writeFailure(target,
                            produced.error().empty() ? builtInEnglish("ReasonContentNotProduced") : produced.error());
    if (!sink.flush())
        return writeFailure(target, errnoText(sink.error()));
    if (::fsync(fd) != 0)
        return writeFailure(target, errnoText(errno));
    // Every byte was reported written; the file must hold them all before it replaces the target.
    struct stat written {};
    if (::fstat(fd, &written) != 0)
        return writeFailure(target, errnoText(errno));
    if (static_cast<std::size_t>(written.st_size) != sink.written())
        return writeFailure(target, errnoText(EIO));
    if (const int error = temp.close(); error != 0)
        return writeFailure(target, errnoText(error));
    if (::rename(temp.path().c_str(), file.c_str()) != 0)
        return writeFailure(target, errnoText(errno));
    temp.keep();
    syncFolder(folder);
    return Status::success();
}

Status writeFileAtomically(const fs::path& target, std::string_view bytes)
{
    return writeFileAtomically(target, [bytes](ByteSink& sink) -> Status {
        if (!sink.write(bytes))
            return Failure{"write error"};
        return Status::success();
    });
}

Result<std::string> readWholeFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return readFailure(path, errnoText(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return readFailure(path, errnoText(errno));
    if (S_ISDIR(info.st_mode))
        return readFailure(path, builtInEnglish("ReasonIsFolder"));

    // Read straight into the string: a project file can be hundreds of megabytes.
    std::string content;
    std::size_t expected = 64 * 1024;
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        expected = static_cast<std::size_t>(info.st_size) + 1;  // + 1: the read that finds the end
    content.resize(expected);
    std::size_t length = 0;
    for (;;) {
        if (length == content.size())
            content.resize(content.size() * 2);
        const ssize_t n = ::read(fd, content.data() + length, content.size() - length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return readFailure(path, errnoText(errno));
        }
        if (n == 0)
            break;
        length += static_cast<std::size_t>(n);
    }
    content.resize(length);
    return content;
}

}  // namespace hw

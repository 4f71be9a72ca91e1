#pragma once
// Zip archives through libzip: embedded pictures of backdrops and catalog items, the built-in
// repository and demo-project archives. Archives come from files users pass around, so every
// read tolerates corrupt data and extraction never writes outside its folder.

#include "common/result.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

struct ZipEntry {
    std::string name;  // UTF-8, "/" between folders
    std::string data;
    // Kept in the archive as local time to two seconds; the time of writing when absent. A
    // fixed time makes the archive's bytes reproducible.
    std::optional<std::time_t> modified{};
};

// Decides for one file entry whether extractSelected writes it, given the file it would become.
using ZipExtractFilter = std::function<bool(const std::filesystem::path& target, std::time_t modified)>;

// A read-only archive held in memory.
class ZipArchive {
public:
    static Result<ZipArchive> fromBytes(std::string bytes);
    static Result<ZipArchive> fromFile(const std::filesystem::path& path);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    // Entry names in archive order, folder entries ("name/") included.
    const std::vector<std::string>& entryNames() const { return names_; }

    // The uncompressed content of the entry with exactly this name. Damaged data (bad
    // checksum, broken compression) is an error.
    Result<std::string> read(std::string_view name) const;

    // Writes every entry below `folder` (created when missing). All names are checked first:
    // an entry whose path is absolute, has a drive letter, contains a backslash or a ".."
    // component, or runs through a symbolic link, fails the extraction before anything is
    // written. Existing files are replaced.
    Status extractTo(const std::filesystem::path& folder) const;

    // Like extractTo, with the same checks of every name, but writes only the file entries
    // `filter` accepts, each with the entry's modification time. Every file entry is read
    // before anything is written, so a damaged archive leaves the folder as it was. Returns
    // the target of every file entry, written or not, in archive order.
    Result<std::vector<std::filesystem::path>> extractSelected(const std::filesystem::path& folder,
                                                               const ZipExtractFilter& filter) const;

private:
    struct State;
    explicit ZipArchive(std::unique_ptr<State> state);
    Result<std::string> readIndex(std::size_t index) const;

    std::unique_ptr<State> state_;
    std::vector<std::string> names_;
};

// An archive with every entry compressed with Deflate; entry names must be unique and not
// empty.
Result<std::string> makeZipArchive(const std::vector<ZipEntry>& entries);
Status writeZipFile(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

// Entries larger than this are refused when reading, so a crafted archive cannot exhaust memory.
inline constexpr std::uint64_t kMaxZipEntrySize = 512ull * 1024 * 1024;

}  // namespace hw

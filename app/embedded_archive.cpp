#include "app/embedded_archive.h"

#include <chrono>
#include <system_error>

#include "common/base64.h"
#include "common/multi_lang.h"
#include "common/zip_archive.h"

namespace hw {

namespace fs = std::filesystem;

namespace {

bool isRepositoryIndex(const fs::path& target)
{
    const std::string name = target.filename().string();
    return name == kRepositoryTreeFileName || name == kRepositoryIndexFileName;
}

// Whether the entry is to be written over what is at `target` now.
bool shouldWrite(const fs::path& target, std::time_t entryTime)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::exists(status))
        return true;
    if (isRepositoryIndex(target))
        return false;
    const auto fileTime = fs::last_write_time(target, ec);
    if (ec)
        return false;  // a file we cannot even look at is better left alone
    // Whole seconds, as the archive keeps them: a file written from the entry is not newer
    // than itself.
    const auto fileSeconds =
        std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(fileTime)).time_since_epoch();
    return std::chrono::seconds(entryTime) > fileSeconds;
}

}  // namespace

Result<std::vector<fs::path>> unpackEmbeddedArchive(std::string_view base64, const fs::path& folder)
{
    auto bytes = base64Decode(base64);
    if (!bytes)
        return Failure{fillInPhrase(builtInEnglish("BuiltInArchiveDamaged"), {bytes.error()})};
    auto archive = ZipArchive::fromBytes(std::move(bytes).value());
    if (!archive)
        return Failure{fillInPhrase(builtInEnglish("BuiltInArchiveDamaged"), {archive.error()})};
    return archive->extractSelected(folder, shouldWrite);
}

}  // namespace hw

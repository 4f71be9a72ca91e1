/*
 * Works out the per-user data folder and its repository and catalog subfolders from an override,
 * XDG_DATA_HOME or HOME, then creates them as a separate step. resolveAppPaths never touches the
 * disk, so createAppFolders must run before anything writes there.
 */
#include "app/app_paths.h"

#include <cstdlib>
#include <system_error>

#include "common/multi_lang.h"

namespace hw {

namespace {

constexpr const char* kAppFolderName = "hidewright";

std::string environment(const char* name)
{
    // An unset variable reads as empty, so the callers' empty checks cover both unset and empty
    // values.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

Result<TAppPaths> resolveAppPaths(const std::string& dataDirOverride)
{
    namespace fs = std::filesystem;
    fs::path base;
    if (!dataDirOverride.empty()) {
        base = fs::path(dataDirOverride);
    } else {
        const fs::path xdg = environment("XDG_DATA_HOME");
        if (!xdg.empty() && xdg.is_absolute()) {
            base = xdg / kAppFolderName;
        } else {
            const std::string home = environment("HOME");
            if (home.empty())
                return Failure{"cannot find the application-data folder: HOME is not set (use --data-dir)"};
            base = fs::path(home) / ".local" / "share" / kAppFolderName;
        }
    }
    std::error_code ec;
    // If the path cannot be made absolute, the error is ignored and the path is kept as it stands.
    const fs::path absolute = fs::absolute(base, ec);
    if (!ec)
        base = absolute;
    return TAppPaths{base, base / "repository", base / "catalogs"};
}

Status createAppFolders(const TAppPaths& paths)
{
    for (const auto* folder : {&paths.FAppDataPath, &paths.FRepositoryPath, &paths.FCatalogPath}) {
        std::error_code ec;
        std::filesystem::create_directories(*folder, ec);
        // When no error is reported but the path is still not a folder, the name-in-the-way reason
        // is given instead of an empty message.
        if (ec || !std::filesystem::is_directory(*folder))
            return Failure{fillInPhrase(builtInEnglish("CannotCreateFolder"),
                                        {folder->string(), ec ? ec.message() : builtInEnglish("ReasonNameInTheWay")})};
    }
    return {};
}

}  // namespace hw

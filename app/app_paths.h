#pragma once
// Where the per-user files live: options, irons, autosave files, the repository and catalogs.

#include <filesystem>
#include <string>

#include "common/result.h"

namespace hw {

struct TAppPaths {
    std::filesystem::path FAppDataPath;
    std::filesystem::path FRepositoryPath;
    std::filesystem::path FCatalogPath;
};

// The folder names below the data folder. Without `dataDirOverride` (--data-dir) the data
// folder is "hidewright" under $XDG_DATA_HOME, or under ~/.local/share when that is unset or
// not absolute (as the XDG rules ask). Touches nothing on disk.
Result<TAppPaths> resolveAppPaths(const std::string& dataDirOverride);

// Creates the data folder and its subfolders where missing; the error names the folder.
Status createAppFolders(const TAppPaths& paths);

}  // namespace hw

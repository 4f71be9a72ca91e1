#pragma once
// Archives the program carries inside itself as Base64 text of a ZIP archive (the demo projects,
// the system repository) and their unpacking into the per-user folder.

#include <filesystem>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace hw {

// In the demo folder, and as "demo/" + name in the demo archive.
inline constexpr const char* kDemoProjectEn = "demo_2.0.8_en.hwc";
inline constexpr const char* kDemoProjectJa = "demo_2.0.8_ja.hwc";

// Unpacked files the user keeps editing; a newer archive never replaces them.
inline constexpr std::string_view kRepositoryTreeFileName = "repository_tree.json";
inline constexpr std::string_view kRepositoryIndexFileName = "repository_index.txt";

// Writes every file entry to `folder` + its name when no such file exists, or when the entry is
// newer than the file and is not a repository index (kRepositoryTreeFileName,
// kRepositoryIndexFileName); untouched files stay as they are. Written files take the entry's
// time, so unpacking the same archive again changes nothing. Returns the target of every file
// entry, written or not.
//
// Damaged text or archive, or an entry name that would lead out of `folder` (absolute, "..",
// through a symbolic link), is an error before anything is written.
Result<std::vector<std::filesystem::path>> unpackEmbeddedArchive(std::string_view base64,
                                                                  const std::filesystem::path& folder);

// The demo projects: "demo/" + kDemoProjectEn and "demo/" + kDemoProjectJa. Built from the
// source when the program is built.
std::string_view demoArchiveBase64();

}  // namespace hw

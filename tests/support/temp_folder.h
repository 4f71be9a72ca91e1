#pragma once
// A fresh, empty folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hw::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Every file and folder below the folder, relative and sorted, for "nothing else was
    // written" checks.
    std::vector<std::string> listing() const;

private:
    std::filesystem::path path_;
};

// Plain file access for setting up and checking a test (empty content when unreadable).
std::string fileContent(const std::filesystem::path& file);
void putFile(const std::filesystem::path& file, std::string_view content);

}  // namespace hw::test

#pragma once
// Inputs the fuzzers once broke the program with, kept under tests/data/fuzz/<target>/ so that
// the ordinary suites replay every one of them. Header only: the data folder is known to the
// test programs, not to the support library.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/temp_folder.h"

namespace hw::test {

struct FuzzInput {
    std::string name;  // file name, for the failure message
    std::string bytes;
};

// The saved inputs of one fuzz target, sorted by name.
inline std::vector<FuzzInput> fuzzInputs(const std::string& target)
{
    std::vector<FuzzInput> inputs;
    const std::filesystem::path folder = std::filesystem::path(HW_TEST_DATA_DIR) / "fuzz" / target;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file())
            inputs.push_back({entry.path().filename().string(), fileContent(entry.path())});
    }
    std::sort(inputs.begin(), inputs.end(), [](const FuzzInput& a, const FuzzInput& b) { return a.name < b.name; });
    return inputs;
}

}  // namespace hw::test

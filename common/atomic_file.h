#pragma once
// Whole-file reads and all-or-nothing file replacement. A save that fails half-way must never
// cost the user the previous version of the file, so writes go to a temporary file in the
// target's folder, are flushed to disk and only then renamed over the target.

#include "common/result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hw {

// Where a content writer puts its bytes.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when the bytes could not be written (disk full, I/O error); the writer should stop.
    virtual bool write(std::string_view bytes) = 0;
};

// Produces the file's content. A failure, a false from the sink or an exception abandons the
// write and leaves the target as it was.
using ContentWriter = std::function<Status(ByteSink&)>;

// Replaces (or creates) `target`. A symbolic link is followed so that the link survives. Errors
// name the file.
Status writeFileAtomically(const std::filesystem::path& target, const ContentWriter& writer);
Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole content of a file, or an error naming it.
Result<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace hw

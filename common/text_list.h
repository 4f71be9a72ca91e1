#pragma once
// Text-list files: one entry a line, every line (the last one too) ended by CR LF. Reading is
// lenient about line ends (CR LF, LF or CR) and the byte-order mark.

#include "common/result.h"
#include "common/text_encoding.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

// Lines of a text; a final line end does not start another (empty) line.
std::vector<std::string> splitLines(std::string_view text);

Result<std::vector<std::string>> readTextList(const std::filesystem::path& path);

// A line holding CR or LF would come back as two lines, so such a list is refused.
Result<std::string> textListBytes(const std::vector<std::string>& lines, ByteOrderMark mark = ByteOrderMark::Omit);
Status writeTextList(const std::filesystem::path& path, const std::vector<std::string>& lines,
                     ByteOrderMark mark = ByteOrderMark::Omit);

}  // namespace hw

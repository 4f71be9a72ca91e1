#pragma once
// Base64 with the standard alphabet and "=" padding, for pictures and archives embedded in
// JSON files.

#include "common/result.h"

#include <string>
#include <string_view>

namespace hw {

// With lineLength > 0 the text is broken into lines of that many characters separated by CR LF
// (no line end after the last one), as embedded pictures are stored.
std::string base64Encode(std::string_view bytes, int lineLength = 0);

// Whitespace anywhere is ignored and missing final padding is tolerated; any other character
// outside the alphabet, misplaced "=" or a truncated final group is an error.
Result<std::string> base64Decode(std::string_view text);

}  // namespace hw

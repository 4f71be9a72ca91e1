#pragma once
// Character encodings of the program's text files: UTF-8, optionally behind a byte-order mark.

#include "common/result.h"

#include <string>
#include <string_view>

namespace hw {

enum class ByteOrderMark { Write, Omit };

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A file's text as UTF-8, the encoding taken from its byte-order mark: a UTF-8 mark is skipped,
// UTF-16 text (either byte order) is converted, anything unmarked is taken as UTF-8 unchanged.
Result<std::string> decodeFileText(std::string_view bytes);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t codePoint);

// Decodes one code point from the front of `text` and drops its bytes. Malformed, overlong or
// surrogate sequences yield U+FFFD and drop one byte, so a broken string never stops a writer.
char32_t takeUtf8(std::string_view& text);

}  // namespace hw

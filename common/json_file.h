#pragma once
// The JSON file convention shared by project, iron, repository, catalog and font-set files:
// one line of compact JSON that is pure ASCII (every character below U+0020 or above U+007F
// as \uXXXX with upper-case hexadecimal UTF-16 units), UTF-8 with a byte-order mark, CR LF at
// the end. Readers are lenient: any whitespace, any key order, with or without the mark.

#include "common/result.h"
#include "common/text_encoding.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace hw {

// Keys stay in insertion order, as the files list them.
using Json = nlohmann::ordered_json;

// Deeper documents are refused on reading and writing; no file of the program comes near it.
inline constexpr int kMaxJsonDepth = 512;

// The compact ASCII text of `value`, without byte-order mark or line end. Floating-point
// numbers are printed with 17 significant digits and ".0" on integral values, which is exactly
// formatFloat17's text for every value that is a single; non-finite numbers become null.
// Throws std::invalid_argument for binary values and for nesting deeper than kMaxJsonDepth.
std::string toJsonText(const Json& value);

// The bytes of a JSON file: optional byte-order mark, toJsonText, CR LF.
std::string toJsonFileBytes(const Json& value, ByteOrderMark mark = ByteOrderMark::Write);

// Writes through writeFileAtomically; errors name the file.
Status writeJsonFile(const std::filesystem::path& path, const Json& value,
                     ByteOrderMark mark = ByteOrderMark::Write);

// Frees a value without allocating. The library's own destructor first gathers the children of
// an array or object in a list it allocates, and after an allocation has failed there may be no
// room for that list: the destructor would end the program. Readers release what they built
// with this when they give up. Values nested deeper than kMaxJsonDepth are freed the usual way
// below that depth.
void releaseJson(Json& value) noexcept;

// Parses file bytes (byte-order mark detected and skipped). A malformed or too deeply nested
// text, or an object that gives a key twice, gives an error describing what went wrong. Throws
// nothing but std::bad_alloc, which the two functions below turn into a refusal of the file.
Result<Json> parseJson(std::string_view bytes);

// Parses the bytes of a file as parseJson does; errors name the file.
Result<Json> parseJsonFile(std::string_view bytes, const std::filesystem::path& path);

// Reads and parses a file; errors name the file.
Result<Json> readJsonFile(const std::filesystem::path& path);

}  // namespace hw

#pragma once
// Value encodings shared by every JSON file of the program. Writers produce today's form;
// readers also accept what older files hold: JSON numbers and booleans where strings are
// written now, 15-digit float texts, "true"/"false" for booleans. Every reader returns nothing
// for a value that does not convert, so the caller can name the key in its message.

#include "common/geometry_types.h"
#include "common/json_file.h"

#include <optional>
#include <string_view>

namespace hw {

// "1.7999999523162842" for 1.8f, "10.0" for 10 (formatFloat17 in a JSON string).
Json floatString(float value);
// "-1" / "0".
Json boolString(bool value);
// "829".
Json intString(long long value);
// [x, y] as unquoted numbers with the 17-digit text of each single (see toJsonText).
Json pointArray(TPointF point);

// A numeric string ("." as decimal separator, exponent allowed), a JSON number, or a JSON
// boolean (true = 1, false = 0). Non-numeric text, NaN or infinite values and, for floats,
// magnitudes beyond the single range give nothing.
std::optional<float> readFloat(const Json& value);
// A double as a single. Doubles just above the largest single still round to it (older
// 15-digit files hold "3.40282346638529E38" for it); non-finite values and those beyond the
// rounding boundary give nothing.
std::optional<float> toSingle(double value);
std::optional<double> readDouble(const Json& value);

// JSON booleans; numbers and numeric strings (0 is false, any other number true, so "-1" is
// true); "true"/"false" in any case.
std::optional<bool> readBool(const Json& value);
// The string part of readBool.
std::optional<bool> boolFromText(std::string_view text);

// A decimal integer string or an integral JSON number within the int range.
std::optional<int> readInt(const Json& value);

// A JSON array of exactly two values that readFloat accepts.
std::optional<TPointF> readPoint(const Json& value);

// The member `key` of `object`, or null when `object` is no object or lacks the key.
const Json* findMember(const Json& object, std::string_view key);

}  // namespace hw

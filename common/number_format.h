#pragma once
// Number texts for files and exports. None of these depend on the user's locale: the decimal
// separator is always ".".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

// General format with 15 significant digits, as in path strings: no trailing zeros, no ".0",
// upper-case exponent for non-zero magnitudes below 0.0001 or with more than 15 integer digits
// (1.5E-5). Single values are widened exactly before printing.
std::string formatGeneral15(double value);

// The same with an explicit number of significant digits (1..17).
std::string formatGeneral(double value, int significantDigits);

// The 17-significant-digit float text of project and iron files, with ".0" appended to
// integral results: 0 -> "0.0", 10 -> "10.0", 1.8f -> "1.7999999523162842".
std::string formatFloat17(float value);

// The same texts written at `out`, which has room for kMaxNumberText characters, for writers
// that build large texts without a string per number; each returns the end of the text.
inline constexpr int kMaxNumberText = 32;
char* writeGeneral(char* out, double value, int significantDigits);
char* writeFloat17(char* out, float value);
// formatFloat17's rule for any double: 17 significant digits, ".0" on integral values.
char* writeNumber17(char* out, double value);
// The same appended to `out`.
void appendGeneral(std::string& out, double value, int significantDigits);
void appendFloat17(std::string& out, float value);
void appendInt(std::string& out, long long value);

// Fixed notation with `decimals` digits after the point ("0.50", "10.000").
std::string formatFixed(double value, int decimals);

std::string formatInt(long long value);
// Booleans of project files: "-1" for true, "0" for false.
std::string formatBool(bool value);

// Reads a decimal number with "." (leading/trailing blanks allowed, exponents accepted).
// Returns nothing for empty text, junk after the number, or a non-finite result.
std::optional<double> parseDouble(std::string_view text);
// The value of a plain decimal ("-12.375": a sign, digits, a point, digits; no exponent, no
// blanks) of at most 15 digits, exactly as parseDouble reads it but much faster; nothing for
// any other text.
std::optional<double> parsePlainDecimal(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
std::optional<long long> parseInt(std::string_view text);

}  // namespace hw

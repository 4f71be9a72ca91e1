#include "common/json_text_writer.h"

#include "common/ascii_text.h"
#include "common/number_format.h"
#include "common/text_encoding.h"

#include <algorithm>
#include <cmath>

namespace hw {

namespace {

void appendUtf16Unit(std::string& out, char32_t unit)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kUpperHexDigits[(unit >> shift) & 0xF];
}

// Printable ASCII other than the quote and the backslash goes out as it is.
bool plainByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b <= 0x7F && c != '"' && c != '\\';
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    while (!text.empty()) {
        // Runs of plain bytes are copied whole; a file's texts are mostly such runs.
        std::size_t plain = 0;
        while (plain < text.size() && plainByte(text[plain]))
            ++plain;
        out.append(text.data(), plain);
        text.remove_prefix(plain);
        if (text.empty())
            break;
        const char32_t cp = takeUtf8(text);
        if (cp == '"') {
            out += "\\\"";
        } else if (cp == '\\') {
            out += "\\\\";
        } else if (cp < 0x20 || cp > 0x7F) {
            if (cp > 0xFFFF) {
                appendUtf16Unit(out, 0xD800 + ((cp - 0x10000) >> 10));
                appendUtf16Unit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                appendUtf16Unit(out, cp);
            }
        } else {
            out += static_cast<char>(cp);
        }
    }
    out += '"';
}

char* writeJsonNumber(char* out, double value)
{
    if (!std::isfinite(value))
        return std::copy_n("null", 4, out);  // JSON has no text for them; a reader then rejects the value
    return writeNumber17(out, value);
}

void appendJsonNumber(std::string& out, double value)
{
    char buf[kMaxNumberText];
    out.append(buf, writeJsonNumber(buf, value));
}

void TJsonTextWriter::integer(long long value)
{
    separate();
    appendInt(out_, value);
}

}  // namespace hw

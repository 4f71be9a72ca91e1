/*
 * Converts file bytes to UTF-8 text and moves single code points between UTF-8 and char32_t.
 * decodeFileText picks the encoding from the byte-order mark and passes UTF-16 to decodeUtf16,
 * which builds its output through appendUtf8. takeUtf8 is the reading counterpart: it consumes one
 * code point per call and never fails, so callers can loop until the view is empty.
 */
#include "common/text_encoding.h"

namespace hw {

namespace {

// U+FFFD, the Unicode replacement character, used for every unpaired surrogate, out-of-range value
// and malformed sequence.
constexpr char32_t kReplacement = 0xFFFD;

Result<std::string> decodeUtf16(std::string_view bytes, bool bigEndian)
{
    // A trailing half unit cannot be decoded, so the whole text is refused rather than guessed.
    if (bytes.size() % 2 != 0)
        return Failure{"UTF-16 text with an odd number of bytes"};
    auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char16_t unit = unitAt(i);
        // The size is even, so i + 2 < size means a full second unit exists; a high surrogate as
        // the final unit falls through and is replaced.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 2 < bytes.size()) {
            const char16_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A low surrogate alone, or a high one not followed by a low one, becomes U+FFFD, and
        // decoding goes on with the next unit.
        appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : char32_t(unit));
    }
    return out;
}

}  // namespace

Result<std::string> decodeFileText(std::string_view bytes)
{
    // The UTF-8 mark is tested first; UTF-16 marks are two bytes and cannot be confused with it.
    if (bytes.starts_with(kUtf8ByteOrderMark))
        return std::string(bytes.substr(kUtf8ByteOrderMark.size()));
    if (bytes.starts_with("\xFF\xFE"))
        return decodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return decodeUtf16(bytes.substr(2), true);
    // Unmarked bytes are not validated here; invalid UTF-8 only shows when a reader meets it, for
    // instance through takeUtf8.
    return std::string(bytes);
}

void appendUtf8(std::string& out, char32_t cp)
{
    // Values that UTF-8 cannot carry are written as U+FFFD, so the output is always well-formed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Example: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t takeUtf8(std::string_view& text)
{
    // An empty view yields U+FFFD and stays empty, so a loop must test for emptiness itself.
    if (text.empty())
        return kReplacement;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    }
    // Continuation bytes (0x80..0xBF) and leads of 0xF8 and above match no branch and keep length
    // 0, which marks them invalid below.
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        smallest = 0x10000;
    }
    bool valid = length != 0 && text.size() >= length;
    for (std::size_t i = 1; valid && i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        valid = (b & 0xC0) == 0x80;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Comparing with the smallest value of each length rejects overlong forms: C0 80 decodes to 0,
    // below 0x80. Dropping only one byte lets the next call resync on whatever follows.
    if (!valid || cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        text.remove_prefix(1);
        return kReplacement;
    }
    text.remove_prefix(length);
    return cp;
}

}  // namespace hw

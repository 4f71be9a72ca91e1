/*
 * Encodes bytes as Base64 with "=" padding and optional CRLF line wrapping, and decodes such text
 * back while skipping whitespace. Decoding packs 6-bit values four at a time into three bytes,
 * then turns a trailing group of two or three values into one or two bytes, so padding may also be
 * left out. Most errors give the offset of the offending character.
 */
#include "common/base64.h"

#include <array>
#include <cstdint>

namespace hw {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte to its alphabet index, and every other byte to -1 so that base64Decode can reject
// it.
constexpr std::array<std::int8_t, 256> makeDecodeTable()
{
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kDecode = makeDecodeTable();

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::string base64Encode(std::string_view bytes, int lineLength)
{
    std::string plain;
    plain.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Each full run of three bytes becomes a 24-bit number, split into four 6-bit indices.
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
        plain += kAlphabet[(n >> 18) & 63];
        plain += kAlphabet[(n >> 12) & 63];
        plain += kAlphabet[(n >> 6) & 63];
        plain += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One leftover byte gives two characters and "==": "A" (0x41) becomes "QQ==". Two leftover
    // bytes give three characters and "=".
    if (rest > 0) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2)
            n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        plain += kAlphabet[(n >> 18) & 63];
        plain += kAlphabet[(n >> 12) & 63];
        plain += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        plain += '=';
    }
    // Without a positive length, or when the text fits on one line, it is returned unwrapped.
    if (lineLength <= 0 || plain.size() <= static_cast<std::size_t>(lineLength))
        return plain;

    const auto width = static_cast<std::size_t>(lineLength);
    std::string wrapped;
    wrapped.reserve(plain.size() + plain.size() / width * 2);
    // Lines are joined by CRLF with none at the end. At width 76, a 100-character text becomes 76
    // characters, CRLF, then 24.
    for (std::size_t start = 0; start < plain.size(); start += width) {
        if (start > 0)
            wrapped += "\r\n";
        wrapped.append(plain, start, width);
    }
    return wrapped;
}

Result<std::string> base64Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;    // sextets in the current group
    int padding = 0;  // "=" seen so far
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (isBlank(c))
            continue;
        if (c == '=') {
            // An "=" needs at least two values before it in the group. The group cannot exceed
            // four places, so a third "=", or "=" after three values plus one "=", fails.
            if (count < 2 || count + padding >= 4)
                return Failure{"misplaced \"=\" at offset " + std::to_string(pos)};
            ++padding;
            continue;
        }
        const int value = kDecode[static_cast<unsigned char>(c)];
        if (value < 0)
            return Failure{"invalid Base64 character at offset " + std::to_string(pos)};
        // Once padding is seen, only blanks or further "=" may follow.
        if (padding > 0)
            return Failure{"data after \"=\" at offset " + std::to_string(pos)};
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // A single leftover value holds only 6 bits, too few for a byte.
    if (count == 1)
        return Failure{"truncated Base64 text"};
    if (padding > 0 && count + padding != 4)
        return Failure{"truncated Base64 text"};
    // Two values hold 12 bits, and the top 8 give one byte: "QQ" packs to 1040, and 1040 >> 4 is
    // 65, the byte "A". Three values hold 18 bits and give two bytes.
    if (count == 2) {
        out += static_cast<char>((group >> 4) & 0xFF);
    } else if (count == 3) {
        out += static_cast<char>((group >> 10) & 0xFF);
        out += static_cast<char>((group >> 2) & 0xFF);
    }
    return out;
}

}  // namespace hw

/*
 * Creates, formats and parses 128-bit identifiers and hashes them for unordered containers. Random
 * identifiers come from one 64-bit engine per thread, seeded on first use. toString and parse
 * share hyphenAfter, so text written by one is read back by the other with the same byte order.
 */
#include "common/guid.h"

#include "common/ascii_text.h"

#include <random>

namespace hw {

namespace {

// Hyphens follow these byte indices in the registry form.
constexpr bool hyphenAfter(std::size_t byteIndex)
{
    // Gives the 8-4-4-4-12 groups of hex digits of the registry text.
    return byteIndex == 3 || byteIndex == 5 || byteIndex == 7 || byteIndex == 9;
}

// 32 hex digits plus 4 hyphens, without the braces.
constexpr std::size_t kBareLength = 36;

// thread_local gives each thread its own engine, seeded once on first use, so no locking is
// needed.
std::mt19937_64& generator()
{
    // One random_device word is too little seed for a 19937-bit state; fill it properly so
    // two sessions never share a sequence.
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::array<std::uint32_t, 16> seed{};
        for (auto& word : seed)
            word = device();
        std::seed_seq sequence(seed.begin(), seed.end());
        return std::mt19937_64(sequence);
    }();
    return engine;
}

}  // namespace

TGUID TGUID::create()
{
    TGUID guid;
    auto& engine = generator();
    // Two 64-bit draws fill the 16 bytes, lowest byte of each word first.
    for (std::size_t i = 0; i < guid.bytes.size(); i += 8) {
        std::uint64_t word = engine();
        for (std::size_t k = 0; k < 8; ++k) {
            guid.bytes[i + k] = static_cast<std::uint8_t>(word);
            word >>= 8;
        }
    }
    // Sets the high nibble of byte 6 to 4 for the version and the top two bits of byte 8 to binary
    // 10 for the variant; the other 122 bits stay random.
    guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0Fu) | 0x40u);
    guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3Fu) | 0x80u);
    return guid;
}

std::string TGUID::toString() const
{
    std::string text;
    text.reserve(kBareLength + 2);
    text += '{';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += kUpperHexDigits[bytes[i] >> 4];
        text += kUpperHexDigits[bytes[i] & 0x0Fu];
        if (hyphenAfter(i))
            text += '-';
    }
    text += '}';
    return text;
}

std::optional<TGUID> TGUID::parse(std::string_view text)
{
    // A 38-character text must be the bare form inside both braces; any remaining length other
    // than 36 is refused below.
    if (text.size() == kBareLength + 2) {
        if (text.front() != '{' || text.back() != '}')
            return std::nullopt;
        text = text.substr(1, kBareLength);
    }
    if (text.size() != kBareLength)
        return std::nullopt;

    TGUID guid;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < guid.bytes.size(); ++i) {
        // Two digits per byte, high first; a negative hexDigitValue rejects any other character.
        // The 36 positions hold exactly 16 digit pairs and 4 hyphens, so pos never runs past the
        // text.
        const int high = hexDigitValue(text[pos]);
        const int low = hexDigitValue(text[pos + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        guid.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
        pos += 2;
        if (hyphenAfter(i)) {
            if (text[pos] != '-')
                return std::nullopt;
            ++pos;
        }
    }
    return guid;
}

}  // namespace hw

std::size_t std::hash<hw::TGUID>::operator()(const hw::TGUID& guid) const noexcept
{
    // The bytes are random already (or a file's copy of random bytes): FNV-1a is plenty.
    std::uint64_t h = 14695981039346656037ull;
    for (auto b : guid.bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    // Where size_t is narrower than 64 bits only its low bits are kept.
    return static_cast<std::size_t>(h);
}

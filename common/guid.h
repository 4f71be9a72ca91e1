#pragma once
// 128-bit identifiers of shapes, templates, repository folders and catalog entries.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

struct TGUID {
    // In the order the registry text shows them, so byte order is text order.
    std::array<std::uint8_t, 16> bytes{};

    // The all-zero identifier; files use it for "none" (a shape without leather).
    static constexpr TGUID empty() { return {}; }
    // Random, version 4, RFC 4122 variant.
    static TGUID create();

    constexpr bool isEmpty() const { return *this == TGUID{}; }

    // "{01234567-89AB-CDEF-0123-456789ABCDEF}".
    std::string toString() const;

    // The registry form in either case, with or without its braces. Anything else (other
    // grouping, missing hyphens, one brace only, blanks) gives nullopt.
    static std::optional<TGUID> parse(std::string_view text);

    friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
    friend constexpr auto operator<=>(const TGUID&, const TGUID&) = default;
};

}  // namespace hw

template <>
struct std::hash<hw::TGUID> {
    std::size_t operator()(const hw::TGUID& guid) const noexcept;
};

#include "common/stroke_dash.h"

#include "common/ascii_text.h"

#include <array>
#include <utility>

namespace hw {

namespace {

constexpr std::array<std::pair<TStrokeDash, std::string_view>, 6> kDashNames{{
    {TStrokeDash::Solid, "Solid"},
    {TStrokeDash::Dash, "Dash"},
    {TStrokeDash::Dot, "Dot"},
    {TStrokeDash::DashDot, "DashDot"},
    {TStrokeDash::DashDotDot, "DashDotDot"},
    {TStrokeDash::Custom, "Custom"},
}};

}  // namespace

std::string_view strokeDashToText(TStrokeDash dash)
{
    for (const auto& [value, name] : kDashNames)
        if (value == dash)
            return name;
    // Only reachable through a cast from a bad integer; Solid is what a reader would assume.
    return "Solid";
}

std::optional<TStrokeDash> textToStrokeDash(std::string_view text)
{
    for (const auto& [value, name] : kDashNames)
        if (equalsIgnoringAsciiCase(name, text))
            return value;
    return std::nullopt;
}

}  // namespace hw

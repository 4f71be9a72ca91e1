#pragma once
// Dash styles of shapes and line-palette entries, and their names in project and option files.

#include <optional>
#include <string_view>

namespace hw {

enum class TStrokeDash { Solid, Dash, Dot, DashDot, DashDotDot, Custom };

// "Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Custom".
std::string_view strokeDashToText(TStrokeDash dash);

// Any of those names regardless of case; nullopt for anything else.
std::optional<TStrokeDash> textToStrokeDash(std::string_view text);

}  // namespace hw

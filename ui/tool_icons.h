#pragma once
// The icons of the tool bar's buttons: line drawings compiled into the program
// (resources/icons/tools/<button>.svg), stroked in the colour of the window's text.

#include <QColor>
#include <QIcon>

#include <string_view>

namespace hw {

// The SVG text of the button's icon; empty for a button without one.
std::string_view toolIconSvg(std::string_view toolButton);

// The button's icon in `color`; null for a button without one.
QIcon toolIcon(std::string_view toolButton, const QColor& color);

}  // namespace hw

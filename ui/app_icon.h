#pragma once
// The program's icon, drawn from the SVG compiled into the program.

#include <QIcon>

#include <string_view>

namespace hw {

// The SVG text of resources/icons/hidewright.svg.
std::string_view embeddedApplicationIconSvg();

// The icon at the usual window and task-bar sizes; null only if the SVG were unreadable.
QIcon applicationIcon();

}  // namespace hw

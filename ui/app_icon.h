#pragma once
// The program's icon, drawn from the SVG compiled into the program.

#include <QByteArray>
#include <QIcon>

#include <initializer_list>
#include <string_view>

namespace hw {

// The SVG text of resources/icons/hidewright.svg.
std::string_view embeddedApplicationIconSvg();

// The icon at the usual window and task-bar sizes; null only if the SVG were unreadable.
QIcon applicationIcon();

// An icon drawn from SVG text at each of the pixel sizes; null when the SVG is unreadable.
QIcon iconFromSvg(const QByteArray& svg, std::initializer_list<int> sizes);

}  // namespace hw

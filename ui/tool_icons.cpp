#include "ui/tool_icons.h"

#include <QByteArray>

#include "ui/app_icon.h"
#include "ui/tool_icon_list.h"

namespace hw {

std::string_view toolIconSvg(std::string_view toolButton)
{
    for (const auto& [name, svg] : kEmbeddedToolIcons)
        if (name == toolButton)
            return svg();
    return {};
}

QIcon toolIcon(std::string_view toolButton, const QColor& color)
{
    const std::string_view svg = toolIconSvg(toolButton);
    if (svg.empty())
        return {};
    // The drawings stroke in currentColor, which the renderer does not know: the window's text
    // colour takes its place, so the icons stay readable on a dark theme too.
    QByteArray text(svg.data(), static_cast<qsizetype>(svg.size()));
    text.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return iconFromSvg(text, {16, 24, 32, 48, 64});
}

}  // namespace hw

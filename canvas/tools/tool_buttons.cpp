#include "canvas/tools/tool_buttons.h"

namespace hw {

const std::vector<TToolButton>& toolButtons()
{
    static const std::vector<TToolButton> buttons = {
        {"sbSelect", U'A', "", "Select", false},
        {"sbDot", U'D', "", "Dot", false},
        {"sbLine", U'L', "tabTop_Line", "Line", false},
        {"sbBezier", U'B', "", "Bezier", false},
        {"sbCircle", U'E', "tabTop_Ellipse", "Circle/Ellipse", false},
        {"sbRect", U'R', "tabTop_Rect", "Rectangle", false},
        {"sbArc", U'V', "tabTop_Arc", "Arc", false},
        {"sbText", U'T', "tabTop_Text", "Text", true},
        {"sbCenterLine", U'C', "tabTop_CenterLine", "Center Lines", true},
        {"sbDistMarkLine", U'M', "tabTop_DistMarking", "Distance Marks", true},
        {"sbDimensionLine", U'#', "tabTop_Dimension", "Dimension", true},
        {"sbStitch", U'P', "tabTop_Pricking", "Stitching", true},
        {"sbMentori", U'X', "tabTop_Mentori", "Beveling", true},
        {"sbOffset", U'O', "tabTop_Offset", "Offset", true},
        {"sbTrimming", U'!', "tabTop_Trimming", "Trimming", true},
        {"sbBackdrop", U'W', "tabTop_Backdrop", "Tracing", true},
        {"sbMandala", U'Q', "", "Mandala", false},
        {"sbLeatherSimulator", U'U', "", "Leather Simulator", false},
    };
    return buttons;
}

const TToolButton* findToolButton(std::string_view name)
{
    for (const TToolButton& b : toolButtons())
        if (b.name == name)
            return &b;
    return nullptr;
}

const TToolButton* toolButtonForKey(char32_t typed)
{
    if (typed >= U'a' && typed <= U'z')
        typed = typed - U'a' + U'A';
    for (const TToolButton& b : toolButtons())
        if (b.key == typed)
            return &b;
    return nullptr;
}

}  // namespace hw

/*
 * Holds the tool bar's button table and answers lookups into it by tool, by button name or by
 * typed key. The table is built once, on the first call, and lives for the rest of the program, so
 * the references and pointers the lookups return stay valid. Lookup by tool indexes the table by
 * the enumerator's value, which depends on the rows being listed in exactly the order of TToolId.
 */
#include "canvas/tools/tool_buttons.h"

namespace hw {

const std::vector<TToolButton>& toolButtons()
{
    static const std::vector<TToolButton> buttons = {
        {TToolId::Select, "sbSelect", U'A', "", "Select", false},
        {TToolId::Dot, "sbDot", U'D', "", "Dot", false},
        {TToolId::Line, "sbLine", U'L', "tabTop_Line", "Line", false},
        {TToolId::Bezier, "sbBezier", U'B', "", "Bezier", false},
        {TToolId::Circle, "sbCircle", U'E', "tabTop_Ellipse", "Circle/Ellipse", false},
        {TToolId::Rect, "sbRect", U'R', "tabTop_Rect", "Rectangle", false},
        {TToolId::Arc, "sbArc", U'V', "tabTop_Arc", "Arc", false},
        {TToolId::Text, "sbText", U'T', "tabTop_Text", "Text", true},
        {TToolId::CenterLine, "sbCenterLine", U'C', "tabTop_CenterLine", "Center Lines", true},
        {TToolId::DistMarks, "sbDistMarkLine", U'M', "tabTop_DistMarking", "Distance Marks", true},
        {TToolId::Dimension, "sbDimensionLine", U'#', "tabTop_Dimension", "Dimension", true},
        {TToolId::Stitch, "sbStitch", U'P', "tabTop_Pricking", "Stitching", true},
        {TToolId::Bevel, "sbMentori", U'X', "tabTop_Mentori", "Beveling", true},
        {TToolId::Offset, "sbOffset", U'O', "tabTop_Offset", "Offset", true},
        {TToolId::Trim, "sbTrimming", U'!', "tabTop_Trimming", "Trimming", true},
        {TToolId::Backdrop, "sbBackdrop", U'W', "tabTop_Backdrop", "Tracing", true},
        {TToolId::Mandala, "sbMandala", U'Q', "", "Mandala", false},
        {TToolId::LeatherSimulator, "sbLeatherSimulator", U'U', "", "Leather Simulator", false},
    };
    return buttons;
}

const TToolButton& toolButton(TToolId id)
{
    // Text is the eighth enumerator, so it reads row 7, the sbText row. Reordering either the enum
    // or the table without the other would return the wrong button.
    return toolButtons()[static_cast<size_t>(id)];
}

const TToolButton* findToolButton(std::string_view name)
{
    // Linear scan by exact name; the first match wins.
    for (const TToolButton& b : toolButtons())
        if (b.name == name)
            return &b;
    return nullptr;
}

const TToolButton* toolButtonForKey(char32_t typed)
{
    // Only ASCII a to z are folded, so 't' finds the 'T' row. Symbol keys such as '#' and '!' are
    // compared unchanged.
    if (typed >= U'a' && typed <= U'z')
        typed = typed - U'a' + U'A';
    for (const TToolButton& b : toolButtons())
        if (b.key == typed)
            return &b;
    return nullptr;
}

}  // namespace hw

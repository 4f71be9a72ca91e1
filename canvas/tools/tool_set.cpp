/*
 * Builds the editor's full set of tools, every one bound to the same tool context. Sixteen
 * concrete tools are made first, in a fixed order. Then each button that still has no tool gets a
 * placeholder tool carrying that button's id, so the result holds one tool for every TToolId. A
 * tool's position in the vector is not its TToolId value: Trim comes before Offset and Bevel here,
 * while the enum has Bevel, Offset, Trim. Look a tool up by id(), not by index.
 */
#include "canvas/tools/tool_set.h"

#include <algorithm>

#include "canvas/tools/arc_tool.h"
#include "canvas/tools/bevel_tool.h"
#include "canvas/tools/bezier_tool.h"
#include "canvas/tools/center_line_tool.h"
#include "canvas/tools/circle_tool.h"
#include "canvas/tools/dimension_tool.h"
#include "canvas/tools/dist_mark_tool.h"
#include "canvas/tools/dot_tool.h"
#include "canvas/tools/line_tool.h"
#include "canvas/tools/mandala_tool.h"
#include "canvas/tools/offset_tool.h"
#include "canvas/tools/placeholder_tool.h"
#include "canvas/tools/rect_tool.h"
#include "canvas/tools/select_tool.h"
#include "canvas/tools/stitch_tool.h"
#include "canvas/tools/text_tool.h"
#include "canvas/tools/tool_buttons.h"
#include "canvas/tools/trim_tool.h"
#include "model/hw_path.h"

namespace hw {

std::vector<std::unique_ptr<TCanvasTool>> makeTools(TToolContext& ctx)
{
    std::vector<std::unique_ptr<TCanvasTool>> tools;
    // The select tool must stay first, as the header states.
    tools.push_back(std::make_unique<TSelectTool>(ctx));
    tools.push_back(std::make_unique<TDotTool>(ctx));
    tools.push_back(std::make_unique<TLineTool>(ctx));
    tools.push_back(std::make_unique<TBezierTool>(ctx));
    tools.push_back(std::make_unique<TCircleTool>(ctx));
    tools.push_back(std::make_unique<TRectTool>(ctx));
    tools.push_back(std::make_unique<TArcTool>(ctx));
    tools.push_back(std::make_unique<TTextTool>(ctx));
    tools.push_back(std::make_unique<TCenterLineTool>(ctx));
    tools.push_back(std::make_unique<TDistMarkTool>(ctx));
    tools.push_back(std::make_unique<TDimensionTool>(ctx));
    tools.push_back(std::make_unique<TStitchTool>(ctx));
    tools.push_back(std::make_unique<TTrimTool>(ctx));
    tools.push_back(std::make_unique<TOffsetTool>(ctx));
    tools.push_back(std::make_unique<TBevelTool>(ctx));
    tools.push_back(std::make_unique<TMandalaTool>(ctx));
    // Buttons whose tools come later: they switch, select and drag already.
    for (const TToolButton& b : toolButtons())
        if (std::none_of(tools.begin(), tools.end(), [&b](const auto& t) { return t->id() == b.id; }))
            tools.push_back(std::make_unique<TPlaceholderTool>(ctx, b.id));
    // With the current button table, the placeholders are made for Backdrop and LeatherSimulator.
    // They are appended after the sixteen concrete tools, in button order.
    return tools;
}

}  // namespace hw

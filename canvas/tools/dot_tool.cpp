/*
 * Each click becomes one dot shape with the current pen, centred on the click point and sized by
 * the view's dot radius.
 */
#include "canvas/tools/dot_tool.h"

#include <utility>

#include "canvas/tools/tool_context.h"
#include "canvas/view_state.h"
#include "model/hw_path.h"

namespace hw {

TDotTool::TDotTool(TToolContext& ctx) : TDrawingTool(ctx) {}

bool TDotTool::click(TPointF p, const TMouseEvent&)
{
    auto dot = newShape();
    dot->drawDotPath(p, ctx_.view().FStrokeDefs.DotRadius);
    addFigure(std::move(dot));
    return true;
}

}  // namespace hw

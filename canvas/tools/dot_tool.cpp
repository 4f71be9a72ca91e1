#include "canvas/tools/dot_tool.h"

#include <utility>

#include "canvas/editor.h"
#include "model/hw_path.h"

namespace hw {

TDotTool::TDotTool(TEditor& editor) : TDrawingTool(editor) {}

bool TDotTool::click(TPointF p, const TMouseEvent&)
{
    auto dot = newShape();
    dot->drawDotPath(p, editor_.FView.FStrokeDefs.DotRadius);
    addFigure(std::move(dot));
    return true;
}

}  // namespace hw

#include "canvas/tools/bezier_tool.h"

#include <utility>

#include "canvas/canvas2d.h"
#include "canvas/tools/tool_context.h"
#include "canvas/render_scene.h"
#include "canvas/view.h"
#include "model/hw_path.h"

namespace hw {

TBezierTool::TBezierTool(TToolContext& ctx) : TDrawingTool(ctx) {}

bool TBezierTool::click(TPointF p, const TMouseEvent&)
{
    const Step clicked = step();
    points().push_back(p);
    if (clicked != Step::End)
        return true;
    const std::vector<TPointF>& pts = points();
    auto curve = newShape();
    curve->drawBezierPath(pts[0], pts[1], pts[2], pts[3]);
    addFigure(std::move(curve));
    return true;
}

void TBezierTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    if (step() == Step::Start)
        return;
    // The mouse stands in for the points still to come: the end, and the second control point
    // until it is clicked, so the curve leaves the start as it will.
    const TPointF mouse = mouseWorld();
    const std::vector<TPointF>& pts = points();
    const TPointF start = pts[0];
    const TPointF cp1 = pts.size() > 1 ? pts[1] : start;
    const TPointF cp2 = pts.size() > 2 ? pts[2] : mouse;
    auto curve = newShape();
    curve->drawBezierPath(start, cp1, cp2, mouse);
    paintPreview(canvas, scene, *curve);

    const TStroke handle{scene.view.FColor_Drawing, 1, TStrokeDash::Solid, 0.6f};
    canvas.strokeLine(worldToScreen(scene.view, start), worldToScreen(scene.view, cp1), handle);
    canvas.strokeLine(worldToScreen(scene.view, cp2), worldToScreen(scene.view, mouse), handle);
}

}  // namespace hw

/*
 * Wraps a select tool whose drags and click selection are left as they are, and takes back the
 * left clicks no drag used. A click on empty canvas commits offsets of the selected shapes at the
 * options distance, using the mouse point; each mouse move passes that point on for the offset
 * radius shown. paintOverlay recomputes every selected outline's offset pieces from the mouse on
 * each paint, with control legs for Bezier pieces.
 */
#include "canvas/tools/offset_tool.h"

#include "canvas/canvas2d.h"
#include "canvas/controls.h"
#include "model/shape_offsets.h"
#include "canvas/render_scene.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "model/document_controller.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Colour of the Bezier control legs and their squares.
constexpr TAlphaColor kControlLegColor = 0xFF0000FF;
// Half the side of the squares round the new control points, in pixels.
constexpr float kControlMark = 2;

} // namespace

TOffsetTool::TOffsetTool(TToolContext& ctx)
    : ctx_(ctx), gestures_(ctx, [this](const TMouseEvent& e) { return click(e); })
{
    // Offset distance, default 3, between 0 and 1000.
    ctx_.controls().declareNumber("nbOffsetDist", 3, 0, 1000, 0.1);
}

float TOffsetTool::distance() const
{
    return static_cast<float>(ctx_.controls().number("nbOffsetDist"));
}

bool TOffsetTool::mouseMove(const TMouseEvent& e)
{
    gestures_.mouseMove(e);
    ctx_.showOffsetRadius(screenToWorld(ctx_.view(), e.pos));
    // The preview follows the mouse.
    return true;
}

bool TOffsetTool::click(const TMouseEvent& e)
{
    // Shapes under the mouse are for the click selection; empty canvas makes the offsets.
    if (e.shift.alt)
        return false;
    const TPointF m = screenToWorld(ctx_.view(), e.pos);
    // The two hit tests differ in one flag; a hit in either leaves the click to the selection, so
    // offsets come only from empty canvas.
    if (!ctx_.hitTest(m, false, true, false, false).empty() || !ctx_.hitTest(m, false, true, true, false).empty())
        return false;
    ctx_.commitOffsets(distance(), m);
    return true;
}

void TOffsetTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    const TViewState& view = scene.view;
    const TPointF m = screenToWorld(view, view.FLastMousePos);
    const TStroke stroke{view.FStrokeDefs.OffsetTempColor, 1, TStrokeDash::Solid, 1};
    const TStroke leg{kControlLegColor, 1, TStrokeDash::Solid, 1};
    for (const auto& s : scene.shapes()) {
        if (!s->FSelected || s->FShapeType == TShapeKind::Dot || s->FShapeType == TShapeKind::Hole)
            continue;
        // A curve's copy may come in several pieces, each shown with its own control legs.
        for (const auto& o : offsetShape(*s, distance(), m)) {
            canvas.strokePath(worldToScreen(view, o->FData), stroke);
            if (o->FShapeType != TShapeKind::Bezier)
                continue;
            // The start joins the first control point and the end the second, each control point
            // boxed in a square 4 pixels wide.
            const TPointF st = worldToScreen(view, o->FStartPt);
            const TPointF c1 = worldToScreen(view, o->FBezierCp1);
            const TPointF c2 = worldToScreen(view, o->FBezierCp2);
            const TPointF ep = worldToScreen(view, o->FEndPt);
            canvas.strokeLine(st, c1, leg);
            canvas.strokeLine(ep, c2, leg);
            for (const TPointF c : {c1, c2})
                canvas.strokeRect({c.x - kControlMark, c.y - kControlMark, c.x + kControlMark, c.y + kControlMark},
                                  leg);
        }
    }
}

} // namespace hw

/*
 * Builds a rectangle from two clicks. The first click stores a corner in the tool's point list,
 * and the second click turns the two corners into four separate line shapes, added as one figure.
 * The click and the live preview work out the opposite corner through the same function, so the
 * outline drawn while the mouse moves is the one a click would make. The width and height options
 * declared in the constructor override the mouse on either axis.
 */
#include "canvas/tools/rect_tool.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/canvas2d.h"
#include "canvas/controls.h"
#include "canvas/render_scene.h"
#include "canvas/tools/tool_context.h"
#include "common/number_format.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Upper bound of both side boxes. The lower bound is 0.01, so a fixed side always has some length.
constexpr float kMaxSide = 100000;

// The four sides from p1 round to p1 again: top, right, bottom, left.
std::array<std::pair<TPointF, TPointF>, 4> rectangleSides(TPointF p1, TPointF p2)
{
    const TPointF topRight(p2.x, p1.y);
    const TPointF bottomLeft(p1.x, p2.y);
    return {{{p1, topRight}, {topRight, p2}, {p2, bottomLeft}, {bottomLeft, p1}}};
}

}  // namespace

TRectTool::TRectTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    TControls& c = ctx.controls();
    c.declareCheck("chkRectWidth", false);
    c.declareNumber("nbRectWidth", 100, 0.01, kMaxSide);
    c.declareCheck("chkRectHeight", false);
    c.declareNumber("nbRectHeight", 60, 0.01, kMaxSide);
}

// Shift squares the drag first. With first at (0,0) and to at (30,-10), the larger offset 30 keeps
// each axis's sign, giving (30,-30). A checked width or height then replaces that axis, measured
// from first in the positive direction whichever way the mouse went.
TPointF TRectTool::oppositeCorner(TPointF first, TPointF to, bool shift) const
{
    TPointF q = to;
    if (shift) {
        const TPointF d = to - first;
        const float side = std::max(std::fabs(d.x), std::fabs(d.y));
        q = first + TPointF(std::copysign(side, d.x), std::copysign(side, d.y));
    }
    const TControls& c = ctx_.controls();
    if (c.checked("chkRectWidth"))
        q.x = first.x + static_cast<float>(c.number("nbRectWidth"));
    if (c.checked("chkRectHeight"))
        q.y = first.y + static_cast<float>(c.number("nbRectHeight"));
    return q;
}

bool TRectTool::click(TPointF p, const TMouseEvent& e)
{
    // The step comes only from whether a corner is stored, so clearing points() is what returns
    // the tool to its first step.
    switch (step()) {
    case Step::FirstCorner:
        points().push_back(p);
        return true;
    case Step::OppositeCorner: {
        const TPointF p1 = points().front();
        const TPointF p2 = oppositeCorner(p1, p, e.shift.shift);
        // A rectangle without area would be lines of no length, or two lines on top of each other.
        if (p2.x == p1.x || p2.y == p1.y) {
            // The attempt is dropped with nothing added; returning true still marks the click as
            // taken.
            points().clear();
            return true;
        }
        std::vector<std::unique_ptr<THW_Path>> sides;
        for (const auto& [from, to] : rectangleSides(p1, p2)) {
            auto line = newShape();
            line->drawLinePath(from, to);
            sides.push_back(std::move(line));
        }
        // The four lines are handed over together as one figure rather than as four separate
        // additions.
        addFigure(std::move(sides));
        return true;
    }
    }
    return false;
}

void TRectTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    if (step() != Step::OppositeCorner)
        return;
    const TPointF p1 = points().front();
    const TPointF p2 = oppositeCorner(p1, mouseWorld(), scene.view.FLastShiftState.shift);
    // One scratch path is redrawn for each side and painted before the next side overwrites it.
    THW_Path side(0, 0, 0, TStrokeDash::Solid, -1);
    for (const auto& [from, to] : rectangleSides(p1, p2)) {
        side.drawLinePath(from, to);
        paintPreview(canvas, scene, side);
    }
    paintReadout(canvas, scene,
                 {scene.translate("Width=") + formatFixed(std::fabs(p2.x - p1.x), 2) + "mm",
                  scene.translate("Height=") + formatFixed(std::fabs(p2.y - p1.y), 2) + "mm"});
}

}  // namespace hw

#include "canvas/tools/center_line_tool.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "canvas/canvas2d.h"
#include "canvas/controls.h"
#include "canvas/render_scene.h"
#include "canvas/renderer.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "model/draw_palette.h"
#include "model/geometry.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Screen coordinates are rounded to this (mm) when they become world points.
constexpr float kWorldRounding = 0.0011f;

}  // namespace

TCenterLineTool::TCenterLineTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    ctx_.controls().declareNumber("nbNumDividingCenter", 2, 1, 1000);
    ctx_.controls().declareNumber("nbCenterLineLength", 10, 0.01, 10000);
    ctx_.controls().declareCheck("chkDrawEdges", false);
}

bool TCenterLineTool::onSnapCandidate(TPointF p, const TMouseEvent& e) const
{
    if (ctx_.view().FStickyExists)
        return true;
    // The snap search passes over a target exactly under the mouse, so a click placed right on
    // one leaves no sticky point; look for it from one pixel beside.
    const std::optional<TPointF> target = ctx_.findSnapTarget(e.pos + TPointF(1, 0), 1.5f, false, false);
    return target && distanceBetween(*target, p) <= kWorldRounding;
}

std::vector<std::unique_ptr<THW_Path>> TCenterLineTool::crossLines(TPointF a, TPointF b) const
{
    std::vector<std::unique_ptr<THW_Path>> lines;
    if (a == b)
        return lines;
    const TControls& c = ctx_.controls();
    const long n = std::max(1L, std::lround(c.number("nbNumDividingCenter")));
    const float half = static_cast<float>(c.number("nbCenterLineLength")) / 2;
    const bool edges = c.checked("chkDrawEdges");
    const TPointF across = perpendicular(unitVector(a, b), true) * half;
    for (long i = edges ? 0 : 1; i <= (edges ? n : n - 1); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const TPointF at = a + (b - a) * t;
        auto line = newShape();
        line->drawLinePath(at - across, at + across);
        lines.push_back(std::move(line));
    }
    return lines;
}

bool TCenterLineTool::click(TPointF p, const TMouseEvent& e)
{
    // A click beside every snap target is swallowed: selecting what lies under it would surprise
    // a user who only missed the point, and the first point stays for the next try.
    if (!onSnapCandidate(p, e))
        return true;
    switch (step()) {
    case Step::First:
        points().push_back(p);
        return true;
    case Step::Second: {
        const TPointF first = points().front();
        addFigure(crossLines(first, p));
        return true;
    }
    }
    return true;
}

void TCenterLineTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    if (step() != Step::Second)
        return;
    const TPointF a = points().front();
    const TPointF b = mouseWorld();
    auto band = newShape();
    band->drawLinePath(a, b);
    paintPreview(canvas, scene, *band);
    const TLinePalette& pal = scene.pallet;
    const TStroke stroke{pal.FCurrentColor, 2 * screenLineThickness(scene.view.FScale.x, pal.FCurrentThickness),
                         pal.FCurrentDash, 1.0f};
    for (const auto& line : crossLines(a, b))
        canvas.strokeLine(worldToScreen(scene.view, line->FStartPt), worldToScreen(scene.view, line->FEndPt), stroke);
}

}  // namespace hw

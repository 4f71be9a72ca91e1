/*
 * Builds circles and ellipses from two clicks: the first stores the centre, and the second click
 * (or the mouse while painting) gives a corner whose offsets become the radii, unless the size
 * boxes fix them. Radii within the tolerance make one ellipse shape. Other radii go to
 * makeEllipseBeziers with the palette's current pen. Both click and paintOverlay pass through
 * radii and then figure, so the preview shows exactly what a click adds.
 */
#include "canvas/tools/circle_tool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/controls.h"
#include "canvas/render_scene.h"
#include "canvas/tools/tool_context.h"
#include "common/number_format.h"
#include "model/draw_palette.h"
#include "model/ellipse_beziers.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Clicked points carry single-precision noise; radii meant to differ by exactly the tolerance
// must still make a circle.
constexpr double kRadiusNoise = 1e-4;

bool isCircle(TPointF radii)
{
    // Compared in double, with kRadiusNoise added to the tolerance, so float noise in either
    // radius cannot turn a circle into an ellipse.
    return std::fabs(double(radii.x) - radii.y) <= kCircleRadiusTolerance + kRadiusNoise;
}

}  // namespace

TCircleTool::TCircleTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    TControls& c = ctx_.controls();
    c.declareCheck("chkEllipseXlen", false);
    c.declareNumber("nbEllipseXlen", 50, 0.01, 10000);
    c.declareCheck("chkEllipseYlen", false);
    c.declareNumber("nbEllipseYlen", 30, 0.01, 10000);
}

TPointF TCircleTool::radii(TPointF c, TPointF q, bool shift) const
{
    const TControls& controls = ctx_.controls();
    if (controls.checked("chkEllipseXlen")) {
        const double w = controls.number("nbEllipseXlen");
        // The Y box counts only when the X box is ticked; otherwise the height follows the width.
        const double h = controls.checked("chkEllipseYlen") ? controls.number("nbEllipseYlen") : w;
        // The boxes hold full sizes, so half of each is added to the centre: X box 50 alone gives
        // q = c + (25, 25), a circle of radius 25.
        q = c + TPointF(static_cast<float>(w / 2), static_cast<float>(h / 2));
    }
    TPointF r(std::fabs(q.x - c.x), std::fabs(q.y - c.y));
    // Shift makes a circle from the larger offset: offsets (4, 7) give radii (7, 7).
    if (shift)
        r.x = r.y = std::max(r.x, r.y);
    return r;
}

std::vector<std::unique_ptr<THW_Path>> TCircleTool::figure(TPointF c, TPointF radii) const
{
    std::vector<std::unique_ptr<THW_Path>> shapes;
    // A flat ellipse would be curves lying back to back on a line.
    if (!(radii.x > 0) || !(radii.y > 0))
        return shapes;
    if (isCircle(radii)) {
        auto circle = newShape();
        // Takes diameters, both from the x radius, so a near-circle is stored as an exact one.
        circle->drawEllipsePath(c, 2 * radii.x, 2 * radii.x);
        shapes.push_back(std::move(circle));
        return shapes;
    }
    const TLinePalette& pal = ctx_.palette();
    return makeEllipseBeziers(c, radii.x, radii.y, pal.currentPaletteIndex(), pal.FCurrentColor,
                              pal.FCurrentThickness, pal.FCurrentDash);
}

bool TCircleTool::click(TPointF p, const TMouseEvent& e)
{
    switch (step()) {
    case Step::Centre:
        points().push_back(p);
        return true;
    case Step::Point:
        // No size: the figure is dropped; addFigure empties the points either way.
        addFigure(figure(points().front(), radii(points().front(), p, e.shift.shift)));
        return true;
    }
    return false;
}

void TCircleTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    if (step() != Step::Point)
        return;
    const TPointF c = points().front();
    // The preview reads Shift from the view state, since painting has no mouse event.
    const TPointF r = radii(c, mouseWorld(), scene.view.FLastShiftState.shift);
    for (const auto& shape : figure(c, r))
        paintPreview(canvas, scene, *shape);
    if (isCircle(r))
        paintReadout(canvas, scene, {"R = " + formatFixed(r.x, 2) + "mm"});
    else
        paintReadout(canvas, scene, {"R = " + formatFixed(r.x, 2) + " x " + formatFixed(r.y, 2) + "mm"});
}

}  // namespace hw

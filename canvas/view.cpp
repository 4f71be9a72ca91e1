/*
 * Converts between canvas pixels and world millimetres: pixel = world × FScale + FOffset, and the
 * inverse is rounded to micrometres. On top of that it picks grid steps, zooms about the mouse,
 * fits a set of shapes to the canvas, and sets the view's and palette's colours for black or white
 * background. Snapping reaches screenToWorld as a search callback. stickySnapSearch offers the one
 * sticky point, and only for the exact last mouse position.
 */
#include "canvas/view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/draw_palette.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Nearest thousandth, ties to even: a world position never carries more than a micrometre.
float roundToMicrons(float v)
{
    // The multiply is done in double so scaling by 1000 loses no float precision; for example,
    // 12.34567 becomes 12.346.
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 1000.0) / 1000.0);
}

}  // namespace

TPointF screenToWorld(const TViewState& view, TPointF p, const TSnapSearch& snap)
{
    // Ctrl held in the last mouse state turns snapping off. A snap target is returned as found,
    // without rounding; with no target in range, the plain conversion follows.
    if (snap && !view.FLastShiftState.ctrl) {
        if (const std::optional<TPointF> target = snap(p, kSnapRadiusPixels))
            return *target;
    }
    // Example: with offset 100 and scale 10, pixel 250 gives (250 − 100) / 10 = 15 mm.
    return {roundToMicrons((p.x - view.FOffset.x) / view.FScale.x),
            roundToMicrons((p.y - view.FOffset.y) / view.FScale.y)};
}

TPointF worldToScreen(const TViewState& view, TPointF p)
{
    return {p.x * view.FScale.x + view.FOffset.x, p.y * view.FScale.y + view.FOffset.y};
}

TPathData worldToScreen(const TViewState& view, TPathData path)
{
    path.Scale(view.FScale.x, view.FScale.y);
    path.Translate(view.FOffset.x, view.FOffset.y);
    return path;
}

TRectF visibleWorldRect(const TViewState& view)
{
    // The top-left is canvas pixel 0,0 mapped back, and the bottom-right is the canvas size mapped
    // back.
    return {-view.FOffset.x / view.FScale.x, -view.FOffset.y / view.FScale.y,
            (view.canvasWidth - view.FOffset.x) / view.FScale.x, (view.canvasHeight - view.FOffset.y) / view.FScale.y};
}

TSnapSearch stickySnapSearch(const TViewState& view)
{
    // The search captures view by reference, so it must not outlive it. It ignores the radius.
    return [&view](TPointF screen, float) -> std::optional<TPointF> {
        if (view.FStickyExists && screen == view.FLastMousePos)
            return view.FStickyPoint;
        return std::nullopt;
    };
}

float gridStepFor(float scale)
{
    // Past 10 mm the ladder goes on, so that a big sheet seen whole keeps a readable grid.
    static constexpr std::array<float, 9> kLadder = {0.1f, 0.5f, 1.0f, 5.0f, 10.0f, 50.0f, 100.0f, 500.0f, 1000.0f};
    // Picks the smallest step that spans at least 10 pixels. At 3 px/mm, 1 mm spans 3 px and 5 mm
    // spans 15 px, so 5 mm is chosen; past the ladder, 1000 mm.
    for (float step : kLadder)
        if (step * scale >= 10)
            return step;
    return kLadder.back();
}

TPointF nearestGridNode(const TViewState& view, TPointF p)
{
    // Only the x scale is used, and both axes share the step.
    const double step = gridStepFor(view.FScale.x);
    return {static_cast<float>(std::round(p.x / step) * step), static_cast<float>(std::round(p.y / step) * step)};
}

void zoomAboutMouse(TViewState& view, int delta)
{
    const TPointF anchor = screenToWorld(view, view.FLastMousePos);
    // A delta of 500 doubles the scale and −500 halves it; 120 gives 2^0.24, about 1.18×.
    const float factor = std::pow(2.0f, static_cast<float>(delta) / 500.0f);
    float scale = view.FScale.x * factor;
    if (scale < kMinWheelScale)
        scale = kMinWheelScale;
    else if (scale > kMaxWheelScale)
        scale = kMaxWheelScale;
    view.FScale = {scale, scale};
    // The offset shifts so that the world point under the mouse before the zoom is under it again
    // afterwards.
    view.FOffset += view.FLastMousePos - worldToScreen(view, anchor);
}

std::optional<TRectF> shapesBounds(const std::vector<THW_Path*>& shapes)
{
    // Gathers control points, plus the line-to and curve-to points of the path for every shape
    // that is not a line. An empty list gives no bounds.
    std::optional<TRectF> bounds;
    auto include = [&bounds](TPointF p) {
        if (!bounds)
            bounds = TRectF(p, p);
        else
            bounds = TRectF(std::min(bounds->Left, p.x), std::min(bounds->Top, p.y), std::max(bounds->Right, p.x),
                            std::max(bounds->Bottom, p.y));
    };
    for (THW_Path* shape : shapes) {
        for (TPointF p : shape->getControlPoints(false, false, false))
            include(p);
        if (shape->FShapeType == TShapeKind::Line)
            continue;
        for (const TPathPoint& p : shape->FData.points())
            if (p.Kind == TPathPointKind::LineTo || p.Kind == TPathPointKind::CurveTo)
                include(p.Point);
    }
    return bounds;
}

void viewAll(TViewState& view, const std::optional<TRectF>& bounds)
{
    if (!bounds) {
        // With no bounds, a default of 10 px per mm is used, with the world origin at the canvas
        // corner.
        view.FScale = {10, 10};
        view.FOffset = {0, 0};
        return;
    }
    // A 5 mm margin on each side. Width and height count as at least 10 mm, so a dot or a straight
    // line cannot give a huge scale.
    const TRectF r = bounds->inflated(5, 5);
    const double w = std::max(static_cast<double>(r.width()), 10.0);
    const double h = std::max(static_cast<double>(r.height()), 10.0);
    const double fit = std::min(view.canvasWidth / w, view.canvasHeight / h);
    // One decimal, rounded down: rounded up, a drawing that fills the canvas one way would run
    // off it.
    double s = std::floor(fit * 10 + 1e-9) / 10;
    // A drawing metres across on a small canvas: hundredths.
    if (s == 0)
        s = std::floor(fit * 100 + 1e-9) / 100;
    // Example: a 200 × 100 mm drawing is 210 × 110 with margins. On a 1000 × 500 pixel canvas, fit
    // = min(4.76, 4.54) = 4.54, floored to 4.5, then raised to kMinViewAllScale if lower.
    const auto scale = static_cast<float>(std::max(s, static_cast<double>(kMinViewAllScale)));
    view.FScale = {scale, scale};
    // The drawing with its margin in the middle of the canvas, both ways.
    const double spareX = std::max(0.0, (double(view.canvasWidth) - double(r.width()) * scale) / 2);
    const double spareY = std::max(0.0, (double(view.canvasHeight) - double(r.height()) * scale) / 2);
    // Rounded to whole pixels. When the scaled drawing is wider than the canvas, spare is 0 and
    // the margin's left edge lands on pixel 0.
    view.FOffset = {static_cast<float>(std::nearbyint(spareX - r.Left * scale)),
                    static_cast<float>(std::nearbyint(spareY - r.Top * scale))};
}

void applyBackgroundMode(TViewState& view, TLinePalette& palette, bool black, TAlphaColor whiteBackground)
{
    view.FIsBlackBackgroundMode = black;
    // The palette is switched before its stitching-hole entry is read below, so that colour
    // follows the mode just set.
    palette.setBlackBackgroundMode(black);
    view.backgroundColor = black ? 0xFF000000 : whiteBackground;
    view.rulerBackgroundColor = black ? 0xFF303030 : whiteBackground;
    view.gridColor = black ? 0xFFFFFFFF : 0xFF000000;
    view.FHandleColor = black ? 0xFFFFFFFF : 0xFF666666;
    view.FColor_Drawing = black ? 0xFF00FFFF : 0xFF00BBBB;
    view.FColor_Centerline = black ? 0xFFFFC0CB : 0xFFFF4500;
    view.FColor_StitchingHole = palette.entry(kStitchingHolePaletteIndex).color();
    view.FMandalaSectionColor = black ? 0xFFFFFFFF : 0xFFA9A9A9;
    view.FMandalaSectionColor2 = 0xFFFF0000;

    TStrokeDefs& d = view.FStrokeDefs;
    d.RulerColor = black ? 0xFFFFA500 : 0xFFFF8C00;
    d.RulerTextColor = black ? 0xFFFFFFFF : 0xFF333333;
    d.SelectionColor = 0xFFFF5500;
    d.SelectionThickness = 2.0f;
    d.DotRadius = 0.45f;
    d.RulerThickness = 1.0f;
    d.RulerPathColor = 0xFF0000FF;
    d.OffsetTempColor = black ? 0xFFFF00FF : 0xFFBB00BB;
}

}  // namespace hw

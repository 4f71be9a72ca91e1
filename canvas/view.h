#pragma once
// The mapping between the document's millimetres and the canvas's pixels, and everything that
// changes it: zoom about the mouse, View All, the grid step and the background colour scheme.

#include <functional>
#include <optional>
#include <vector>

#include "canvas/view_state.h"
#include "common/alpha_color.h"
#include "common/geometry_types.h"
#include "model/path_data.h"

namespace hw {

class TEditor;
class THW_Path;
class TLinePalette;

// Zoom limits of the wheel (pixels per millimetre). View All may go beyond them.
inline constexpr float kMinWheelScale = 0.5f;
inline constexpr float kMaxWheelScale = 200.0f;
// View All never yields less: a scale of 0 would make every screen-to-world conversion divide
// by zero.
inline constexpr float kMinViewAllScale = 0.01f;
// How close (pixels) a snap target must be for screenToWorld with snapping.
inline constexpr float kSnapRadiusPixels = 5.0f;

// The snap target nearest the screen point within the radius (pixels), in world mm.
using TSnapSearch = std::function<std::optional<TPointF>(TPointF screen, float radiusPixels)>;

// World position of a screen point, each coordinate rounded to 0.001 mm. With a search, a
// target within kSnapRadiusPixels wins unless Ctrl was held at the last event.
TPointF screenToWorld(const TViewState& view, TPointF p, const TSnapSearch& snap = {});
// The same with the editor's own snap search (the sticky point under the mouse).
TPointF screenToWorld(const TEditor& editor, TPointF p, bool snap);
// The target the last mouse move found, for that mouse position only.
TSnapSearch stickySnapSearch(const TViewState& view);
TPointF worldToScreen(const TViewState& view, TPointF p);
TPathData worldToScreen(const TViewState& view, TPathData path);
// The world rectangle the canvas shows.
TRectF visibleWorldRect(const TViewState& view);

// The minor step (mm) of the grid, the rulers and grid snapping: the first of 0.1, 0.5, 1, 5,
// 10, 50, 100, 500, 1000 that is at least 10 pixels long on screen, else 1000.
float gridStepFor(float scale);
// The grid node nearest to a world point: each coordinate rounded to a multiple of the step.
TPointF nearestGridNode(const TViewState& view, TPointF p);

// Wheel zoom by delta (120 a notch) about FLastMousePos, within the wheel's limits.
void zoomAboutMouse(TViewState& view, int delta);

// Extreme points of the shapes (control points, plus the path's line and curve points for all
// but lines); nothing for an empty list.
std::optional<TRectF> shapesBounds(const std::vector<THW_Path*>& shapes);

// Fits the bounds (world mm) with a 5 mm margin into the canvas, both ways, at the largest scale
// of one decimal that fits (of two below 0.1), and centres them; nothing fitted gives scale 10
// at the origin.
void viewAll(TViewState& view, const std::optional<TRectF>& bounds);

// Sets the colours of the background mode, and the palette's entries to show that mode's
// colours. whiteBackground is the option used as the white mode's canvas colour.
void applyBackgroundMode(TViewState& view, TLinePalette& palette, bool black, TAlphaColor whiteBackground);

}  // namespace hw

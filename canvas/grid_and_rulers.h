#pragma once
// What the view paints besides the document: the background grid, the two edge rulers beside
// the canvas, and the measuring ruler laid across it.

#include <optional>
#include <string>
#include <vector>

#include "canvas/canvas2d.h"
#include "canvas/view_state.h"
#include "model/path_data.h"

namespace hw {

struct TRenderScene;
class TIntersections;
class TShapeList;

// Pixels of the canvas's edges the rulers stand on: pbRulerX above it, pbRulerY to its left.
inline constexpr float kEdgeRulerThickness = 25.0f;

// Grid lines over the whole canvas, gridStepFor the view's scale apart.
void drawGrid(TCanvas2D& canvas, const TViewState& view);

enum class TRulerAxis { X, Y };

// One edge ruler; the canvas is the ruler itself, as long as the drawing canvas and
// kEdgeRulerThickness thick. A label is never drawn over the one before it. `clickedPoints`: the
// points the active tool has taken so far.
void drawEdgeRuler(TCanvas2D& canvas, const TViewState& view, TRulerAxis axis,
                   const std::vector<TPointF>& clickedPoints = {});

// The route along the shapes from the measuring ruler's start to its end.
struct TMeasuringRoute {
    std::optional<double> length;  // mm, when the end can be reached
    std::vector<TPathData> joints; // world mm, from the end back to the start
};

// Builds the route network over the document and connects start to end along the shapes.
TMeasuringRoute findMeasuringRoute(const TShapeList& shapes, const TIntersections& intersections, TPointF start,
                                   TPointF end);

struct TMeasuringRulerPicture {
    TPointF start;  // world mm
    TPointF end;    // world mm
    TAlphaColor color = 0xFFFFFFFF;  // text colour: the scale line type's
    TMeasuringRoute route;
    std::string totalLengthCaption = "Total Len=";
};

void drawMeasuringRuler(TCanvas2D& canvas, const TViewState& view, const TMeasuringRulerPicture& picture);

// Where the measuring ruler ends now: the mouse (snapped), held to the horizontal or vertical
// through the start with Shift.
TPointF measuringRulerEnd(const TRenderScene& scene);
// The measuring ruler as the editor shows it, with its route over the document.
void drawMeasuringRuler(TCanvas2D& canvas, const TRenderScene& scene);

}  // namespace hw

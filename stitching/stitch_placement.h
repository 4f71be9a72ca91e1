#pragma once
// Laying stitching holes along the drawing the way a pricking iron walks a seam: the pieces every
// placement shares (the hole's direction, holes already there, the order links), the automatic
// pricking of a closed outline with one click, and the walk along a route to a clicked point.
// Nothing here asks the user anything; the stitch tool (canvas/tools/stitch_tool) drives it.

#include <memory>
#include <optional>
#include <vector>

#include "common/geometry_types.h"
#include "model/draw_palette.h"

namespace hw {

class TDocumentController;
class THW_Path;
class TShapeList;
struct TPrickingIron;

// How the walks choose their pitch (the stitch tab's radio group and the options).
struct TPitchSettings {
    enum class Mode { Fixed, Auto, SetNumberOfHoles };
    Mode mode = Mode::Fixed;
    double fixedPitch = 4;   // nbFixedPitchLen: the working pitch
    int numberOfHoles = 10;  // nbNumOfStitchingHoles
    double precision = 0.001;  // FAutoPitchPrecision
    int steps = 50;            // FAutoPitchSteps
    double stopGap = 0.1;      // FAutoPitchStopGap
    bool forceFitLastPrick = true;  // FForceFitLastPrick
};

// The pen of line type #37 as built in (white on the dark background, 1.0, dotted).
inline TLinePen builtInHolePen()
{
    const BuiltInLineType& t = builtInLineTypes()[kStitchingHolePaletteIndex];
    return {t.blackMode, t.thickness, t.dash, kStitchingHolePaletteIndex};
}

// Where new holes go and what they are made with; `lastStitchId` is FLastStitch, which outlives a
// run and is updated by every hole made. The editor passes its palette's entry #37 as `holePen`
// (editor_.FPalette.entry(kStitchingHolePaletteIndex)); without an iron no hole is made.
struct TStitchContext {
    TDocumentController& document;  // the shapes, the active layer, fresh ids
    std::shared_ptr<TPrickingIron> iron;
    bool inverted = false;  // FIsInvertedStitchMode
    int& lastStitchId;      // -1 for none
    TLinePen holePen = builtInHolePen();
};

// directionAngle: the unit direction from a to b and the rotation of a hole whose blade runs
// along it (degrees).
struct THoleDirection {
    TPointF unit;
    float rotation = 0;
};
THoleDirection directionAngle(TPointF a, TPointF b);

// segmentDirectionAt: the straight piece of the shapes' outlines that p lies on, as the shape
// and the unit vector in the shape's drawing direction; nothing when no piece qualifies.
struct TPieceDirection {
    const THW_Path* shape = nullptr;
    TPointF unit;
};
std::optional<TPieceDirection> segmentDirectionAt(const std::vector<THW_Path*>& shapes, TPointF p);

// findHoleNear: the first stitching hole of the active layer whose centre lies closer than r
// (by distance alone, whatever the zoom: no hole is ever doubled at any scale).
THW_Path* findHoleNear(const TDocumentController& document, TPointF p, double r);

// linkToLastStitch: `hole` follows FLastStitch in sewing order when that hole is still in the
// document and its centre lies closer than 1.8 pitches; `hole` becomes FLastStitch either way.
void linkToLastStitch(TStitchContext& context, THW_Path& hole, double pitch);

// A new hole at `at`, turned by `rotation`, made with the context's iron and pen, with a fresh
// id, linked by linkToLastStitch and added to the active layer. Null without an iron.
THW_Path* addHole(TStitchContext& context, TPointF at, float rotation, double pitch);

// shapesEndingAt: lines, curves and arcs of every layer with an end within 0.1 mm of p; a shape
// with both ends there counts twice.
std::vector<THW_Path*> shapesEndingAt(const TShapeList& shapes, TPointF p);
// collectClosedOutline: the closed loop through `shape` in which every joint joins exactly two
// shapes; empty when there is none.
std::vector<THW_Path*> collectClosedOutline(const TShapeList& shapes, THW_Path& shape);
bool outlineRevisited(TPointF c, const std::vector<TPointF>& positions);

// autoPrickOutline: holes all round a closed outline from `start`, the pitch searched in Auto
// mode so that the closing gap is as small as it gets; the last hole links to the first. Other
// modes walk with the fixed pitch. An outline the pitch circle meets nowhere gets nothing.
struct TPrickResult {
    double pitch = 0;    // the pitch used (the best estimate)
    int positions = 0;   // holes placed plus positions skipped for holes already there
    double gap = 0;      // the closing gap of the walk placed
};
TPrickResult autoPrickOutline(TStitchContext& context, const std::vector<THW_Path*>& outline, TPointF start,
                              const TPitchSettings& settings);

// placeAlongRoute: holes along the route's shapes from `from` (the run's last hole) to `target`,
// the pitch searched as the mode says. `route` may come in either order, e.g. as
// TVertexNetwork::getActualPathList gives it (target first). `routeLength` is the route's length
// (the end vertex's FMinDist). Position 0 is `from` itself, which keeps its hole. Holes already
// there (active layer) are neither doubled nor walked back over. `endlessLoop` is set when a walk
// ran past 5000 mm: the tool shows "Endless loop error"; nothing is placed when no walk remained.
struct TRouteResult {
    int positions = 0;
    double startEstimate = 0;  // E, the estimate of the first trial
    double bestEstimate = 0;   // the pitch of the walk placed
    bool endlessLoop = false;
};
TRouteResult placeAlongRoute(TStitchContext& context, const std::vector<THW_Path*>& route, double routeLength,
                             TPointF from, TPointF target, const TPitchSettings& settings);

}  // namespace hw

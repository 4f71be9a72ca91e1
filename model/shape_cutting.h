#pragma once
// Cutting shapes where others cross them: the piece of a line, curve, arc or circle between the
// crossings on either side of a point cut away, a curve split in two at a point on it, and the
// V of a notch cut into an edge.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class THW_Path;
class TIntersections;

// Start, control points and end of a cubic Bézier curve.
using TBezierPoints = std::array<TPointF, 4>;

// Those of a BEZIER shape.
TBezierPoints controlPolygon(const THW_Path& curve);
// Draws `shape` as the curve of those points.
void setBezier(THW_Path& shape, const TBezierPoints& curve);
// A new BEZIER shape of those points with the pen of `shape`, no id and layer 0: a piece of it.
std::unique_ptr<THW_Path> bezierPieceOf(const THW_Path& shape, const TBezierPoints& curve);

// The two halves of a cubic Bézier curve split at a parameter (de Casteljau).
struct TBezierHalves {
    TBezierPoints first;
    TBezierPoints second;
};

// The curve split at its point nearest `pt`; none when that point lies more than 3 mm from `pt`
// or round-equals an end of the curve.
std::optional<TBezierHalves> splitBezierCurve(const TBezierPoints& curve, TPointF pt);

// The points where `shape` meets other shapes, in the order of the set's list.
std::vector<TPointF> intersectionPointsOf(const TIntersections& all, const THW_Path& shape);

// What is left of a shape once the piece around a point is cut away.
struct TShapeCut {
    // New shapes for what is left, with the pen of the shape cut, no id and layer 0. A line piece
    // of 0.1 mm or less and an arc piece of 0.4 mm or less are dropped.
    std::vector<std::unique_ptr<THW_Path>> pieces;
    // A curve's first piece, which the curve itself is to become; none when the shape goes and
    // the pieces take its place.
    std::optional<TBezierPoints> keptCurve;
};

// Cuts away the piece of `shape` between the two points of `cuts` nearest `where` along it, one
// on either side; a side without one is cut at the shape's end, so that a shape crossed nowhere
// goes whole, and so does a circle crossed fewer than twice. On a curve, arc or circle, cut
// points more than 0.1 mm off its outline are passed over, and a curve cut within 0.1 mm of an
// end is not cut there. None for a shape that cannot be cut: only lines, curves, arcs and circles
// (ellipses of equal width and height) can.
std::optional<TShapeCut> cutAwayPieceAt(const THW_Path& shape, TPointF where, const std::vector<TPointF>& cuts);

// The V of a notch at the edge point `first`, opening towards `towards`: `depth` millimetres deep,
// its arms `angleDegrees` apart and one and a half times the depth long.
struct TNotchGeometry {
    TPointF first;    // the point on the edge (P1)
    TPointF tip;      // depth millimetres from the edge, towards the second point
    TPointF armEnd1;  // the arms run from the tip back across the edge
    TPointF armEnd2;
    // Unit directions of the arms: the direction from the tip's side towards the edge, turned by
    // +/- half the angle.
    TPointF arm1;
    TPointF arm2;
};
TNotchGeometry notchGeometry(TPointF first, TPointF towards, float depth, float angleDegrees);

}  // namespace hw

#pragma once
// Edits of one shape that the select tool's gestures make: moving it whole, moving one of its
// end points, moving a Bezier control point, and the joint rules between two curves.

#include "common/geometry_types.h"

namespace hw {

class THW_Path;

// Every defining point moves by `by`; the outline follows (rebuilt by the shape's builder, or
// translated for text, outlines, holes and ellipses, which keeps their rotation).
void moveShapeBy(THW_Path& shape, TPointF by);

// Which end of a shape is dragged: an ellipse's "start" is its centre, its "end" a corner.
struct TEdgeDraggingInfo {
    bool FDraggingStartPt = false;
    bool FDraggingEndPt = false;
    THW_Path* FHWPath = nullptr;
};

// The shape with its dragged end at `to` (world mm). `keepDirection` is the Shift key: a line's
// end slides along the line, a curve keeps its control points, an ellipse becomes a circle.
// `dotRadius` is the radius a dragged dot is rebuilt with.
void moveEdge(THW_Path& shape, const TEdgeDraggingInfo& edge, TPointF to, bool keepDirection, float dotRadius);

// The control point of a Bezier curve being dragged.
struct TBezierEditingInfo {
    bool IsBezierEditing = false;
    THW_Path* p = nullptr;
    bool IsCP1 = false;
};

// The joint at the dragged control point's side of the curve, and that control point.
TPointF jointOf(const TBezierEditingInfo& info);
TPointF controlPointOf(const TBezierEditingInfo& info);

enum class TJointRule {
    Flat,        // the other control point on the far side of the same line through the joint
    SameLength,  // the other control point keeps its direction and takes this one's distance
    Symmetric,   // the other control point mirrors this one through the joint
};

// Applies the rule to the neighbour's control point at the joint (a line neighbour turns about
// the joint for Symmetric). False when the neighbour has nothing to change.
bool applyJointRule(const TBezierEditingInfo& info, THW_Path& neighbour, TJointRule rule);

}  // namespace hw

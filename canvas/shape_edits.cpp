/*
 * Applies the select tool's drag edits to one THW_Path: moving it whole, dragging one end, and
 * setting a neighbour's control point at a Bezier joint. Lines, curves, arcs, dots and resized
 * ellipses are rebuilt by their own draw*Path builder from new defining points, so the outline
 * matches them; holes, text and other outlines moved whole are shifted point by point.
 * applyJointRule reads the joint and the control point through jointOf and controlPointOf.
 */
#include "canvas/shape_edits.h"

#include <cmath>
#include <numbers>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "stitching/hole_builders.h"

namespace hw {

namespace {

void translateOutline(THW_Path& s, TPointF by)
{
    // Shifting rather than rebuilding keeps whatever form the outline has, a rotation included;
    // resetBoundary follows because every stored point changed.
    s.FData.Translate(by.x, by.y);
    s.FStartPt += by;
    s.FEndPt += by;
    s.FCenter += by;
    s.resetBoundary();
}

double angleOf(TPointF v)
{
    return std::atan2(double(v.y), double(v.x)) * 180 / std::numbers::pi;
}

// The sweep from `fromDeg` to `toDeg` turning the way `sweep` turns, never a whole turn.
float sweepTurning(double fromDeg, double toDeg, float sweep)
{
    // fmod keeps the sign of the difference, so s lies in (-360, 360) and is then moved to the
    // sweep's side: from 170 to -170 gives -340, which becomes 20 for a positive sweep and stays
    // -340 for a negative one. Equal angles give 0, never 360.
    double s = std::fmod(toDeg - fromDeg, 360.0);
    if (sweep >= 0 && s < 0)
        s += 360;
    if (sweep < 0 && s > 0)
        s -= 360;
    return static_cast<float>(s);
}

TPointF onCircle(TPointF centre, float radius, TPointF towards)
{
    const TPointF d = towards - centre;
    const double length = std::hypot(double(d.x), double(d.y));
    if (length == 0)
        return centre + TPointF(radius, 0);
    // Scales the offset to the radius: centre (0, 0), radius 5 and towards (6, 8) have length 10
    // and yield (3, 4).
    return centre + d * static_cast<float>(radius / length);
}

TPointF direction(TPointF from, TPointF to)
{
    return unitVector(from, to);
}

}  // namespace

void moveShapeBy(THW_Path& s, TPointF by)
{
    switch (s.FShapeType) {
    case TShapeKind::Line:
        s.drawLinePath(s.FStartPt + by, s.FEndPt + by);
        return;
    case TShapeKind::Bezier:
        s.drawBezierPath(s.FStartPt + by, s.FBezierCp1 + by, s.FBezierCp2 + by, s.FEndPt + by);
        return;
    case TShapeKind::Arc:
        s.drawArcPath(s.FCenter + by, {s.FWidth, s.FHeight}, s.FStartPt + by, s.FEndPt + by, s.FSweepAngle);
        return;
    case TShapeKind::Dot:
        s.drawDotPath(s.FCenter + by, s.FWidth / 2);
        return;
    case TShapeKind::Hole:
        translateOutline(s, by);
        s.FStitchIn += by;
        s.FStitchOut += by;
        return;
    case TShapeKind::Ellipse:
    case TShapeKind::Text:
    case TShapeKind::Other:
        translateOutline(s, by);
        return;
    }
}

void moveEdge(THW_Path& s, const TEdgeDraggingInfo& edge, TPointF to, bool keepDirection, float dotRadius)
{
    const bool start = edge.FDraggingStartPt;
    switch (s.FShapeType) {
    case TShapeKind::Line: {
        const TPointF fixed = start ? s.FEndPt : s.FStartPt;
        TPointF moved = to;
        if (keepDirection) {
            const TPointF u = direction(fixed, start ? s.FStartPt : s.FEndPt);
            const TPointF v = to - fixed;
            // Projects the pointer onto the line's own direction through the fixed end: fixed (0,
            // 0), dragged end (10, 0) and pointer (7, 3) give (7, 0).
            moved = fixed + u * (v.x * u.x + v.y * u.y);
        }
        if (start)
            s.drawLinePath(moved, s.FEndPt);
        else
            s.drawLinePath(s.FStartPt, moved);
        return;
    }
    case TShapeKind::Bezier: {
        const TPointF by = to - (start ? s.FStartPt : s.FEndPt);
        // Without Shift the control point beside the dragged end moves with it by the same offset;
        // with Shift both control points stay put.
        const TPointF cp1 = start && !keepDirection ? s.FBezierCp1 + by : s.FBezierCp1;
        const TPointF cp2 = !start && !keepDirection ? s.FBezierCp2 + by : s.FBezierCp2;
        if (start)
            s.drawBezierPath(to, cp1, cp2, s.FEndPt);
        else
            s.drawBezierPath(s.FStartPt, cp1, cp2, to);
        return;
    }
    case TShapeKind::Arc: {
        // The dragged end snaps to the circle of radius FWidth, and the sweep is recomputed to
        // keep the old sweep's turning sense.
        const TPointF moved = onCircle(s.FCenter, s.FWidth, to);
        const TPointF newStart = start ? moved : s.FStartPt;
        const TPointF newEnd = start ? s.FEndPt : moved;
        const float sweep =
            sweepTurning(angleOf(newStart - s.FCenter), angleOf(newEnd - s.FCenter), s.FSweepAngle);
        s.drawArcPath(s.FCenter, {s.FWidth, s.FHeight}, newStart, newEnd, sweep);
        return;
    }
    case TShapeKind::Ellipse: {
        if (start) {
            moveShapeBy(s, to - s.FCenter);
            return;
        }
        const TPointF d = to - s.FCenter;
        // The end is a corner of the bounding box: centre (0, 0) and pointer (3, -4) give 6 by 8;
        // with Shift both become sqrt2 times 5, the circle whose square's corner lies at that
        // distance.
        float w = 2 * std::fabs(d.x);
        float h = 2 * std::fabs(d.y);
        if (keepDirection)
            w = h = std::numbers::sqrt2_v<float> * std::hypot(d.x, d.y);
        s.drawEllipsePath(s.FCenter, w, h);
        return;
    }
    case TShapeKind::Hole:
        // The hole is rebuilt at `to` with its own inversion, iron and rotation; without an iron
        // it is then shifted so its centre lands on `to`.
        createStitchPath(s, to, s.FStitchInversed, s.FPrickingIron, s.FRotation, 0);
        if (!s.FPrickingIron)
            moveShapeBy(s, to - s.FCenter);
        return;
    case TShapeKind::Dot:
        // The dot is rebuilt with the caller's radius, not its own.
        s.drawDotPath(to, dotRadius);
        return;
    case TShapeKind::Text:
    case TShapeKind::Other:
        return;
    }
}

TPointF jointOf(const TBezierEditingInfo& info)
{
    return info.IsCP1 ? info.p->FStartPt : info.p->FEndPt;
}

TPointF controlPointOf(const TBezierEditingInfo& info)
{
    return info.IsCP1 ? info.p->FBezierCp1 : info.p->FBezierCp2;
}

// The neighbour's end at the joint is its start only when that start equals the joint exactly;
// otherwise its end is used.
bool applyJointRule(const TBezierEditingInfo& info, THW_Path& n, TJointRule rule)
{
    const TPointF joint = jointOf(info);
    const TPointF control = controlPointOf(info);
    const float ownLength = distanceBetween(joint, control);
    const TPointF away = direction(control, joint);  // from the control point through the joint
    if (n.FShapeType == TShapeKind::Line) {
        if (rule != TJointRule::Symmetric)
            return false;
        const bool atStart = n.FStartPt == joint;
        const TPointF far = atStart ? n.FEndPt : n.FStartPt;
        // The line turns about the joint to the far side from the control point, keeping its
        // length: joint (0, 0), control (-3, 0) and far end (0, 5) give (5, 0).
        const TPointF turned = joint + away * distanceBetween(joint, far);
        if (atStart)
            n.drawLinePath(joint, turned);
        else
            n.drawLinePath(turned, joint);
        return true;
    }
    if (n.FShapeType != TShapeKind::Bezier)
        return false;
    const bool atStart = n.FStartPt == joint;
    const TPointF other = atStart ? n.FBezierCp1 : n.FBezierCp2;
    TPointF moved;
    switch (rule) {
    case TJointRule::Flat:
        moved = joint + away * distanceBetween(joint, other);
        break;
    case TJointRule::SameLength:
        moved = joint + direction(joint, other) * ownLength;
        break;
    case TJointRule::Symmetric:
        // Mirror through the joint: joint (10, 10) and control (7, 12) give (13, 8).
        moved = joint * 2 - control;
        break;
    }
    if (atStart)
        n.drawBezierPath(n.FStartPt, moved, n.FBezierCp2, n.FEndPt);
    else
        n.drawBezierPath(n.FStartPt, n.FBezierCp1, moved, n.FEndPt);
    return true;
}

}  // namespace hw

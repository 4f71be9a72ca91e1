/*
 * Geometry for joining line shapes: extending two lines to where they cross, merging a line with a
 * collinear one it touches, snapping curve ends onto line ends, and rounding a corner with an arc.
 * Each function returns new end points or a TFillet for the caller to apply. A fillet comes from
 * filletBetween and is then applied to each line with lineCutBackToFillet, side 0 for the first
 * line and 1 for the second.
 */
#include "model/line_joins.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/vector2d.h"

namespace hw {

namespace {

// Parameter of p along the unit direction u from x.
double along(TPointF p, TPointF x, TPointF u)
{
    return (double(p.x) - x.x) * u.x + (double(p.y) - x.y) * u.y;
}

// A line of the form y = k x + c (or x = c) moved by r across itself; the other line crossing it.
struct LineEq {
    bool vertical = false;
    double k = 0, c = 0;
};

LineEq equationOf(const THW_Path& line)
{
    if (line.FIsVerticalLine)
        return {true, 0, line.FStartPt.x};
    return {false, line.FLine_param_a, line.FLine_param_b};
}

// Moving y = k x + c by r across itself changes c by r * sqrt(k*k + 1): for k = 1 and r = 1, c
// grows by about 1.414. A vertical line moves by r in x.
LineEq movedBy(LineEq l, double r)
{
    if (l.vertical)
        l.c += r;
    else
        l.c += r * std::sqrt(l.k * l.k + 1);
    return l;
}

// Parallel lines, both vertical or with slopes within 1e-12, give no point. For y = x and y = -x +
// 2, x = 2 / 2 = 1 and y = 1.
std::optional<V2> crossing(LineEq a, LineEq b)
{
    if (a.vertical && b.vertical)
        return std::nullopt;
    if (a.vertical)
        return V2{a.c, b.k * a.c + b.c};
    if (b.vertical)
        return V2{b.c, a.k * b.c + a.c};
    if (std::fabs(a.k - b.k) < 1e-12)
        return std::nullopt;
    const double x = (b.c - a.c) / (a.k - b.k);
    return V2{x, a.k * x + a.c};
}

}  // namespace

bool linesParallel(const THW_Path& a, const THW_Path& b)
{
    const TPointF ua = unitVector(a.FStartPt, a.FEndPt);
    const TPointF ub = unitVector(b.FStartPt, b.FEndPt);
    return roundEqual(ua, ub) || roundEqual(ua, TPointF() - ub);
}

std::optional<TLinesAtCrossing> linesMovedToCrossing(THW_Path& a, THW_Path& b)
{
    if (a.FShapeType != TShapeKind::Line || b.FShapeType != TShapeKind::Line)
        return std::nullopt;
    const TIntersectionList found = calcPairIntersections(&a, &b, nullptr, true);
    if (found.size() != 1)
        return std::nullopt;
    const TPointF x = found.front()->FPoint;
    const auto isEnd = [x](const THW_Path& l) { return roundEqual(l.FStartPt, x) || roundEqual(l.FEndPt, x); };
    // When the crossing is already an end of both lines there is nothing to move.
    if (isEnd(a) && isEnd(b))
        return std::nullopt;
    // For (0,0)-(10,0) and a crossing at (12,0), the end is 2 away and the start 12, so the line
    // becomes (0,0)-(12,0).
    const auto moved = [x](const THW_Path& l) -> TLineEnds {
        // On equal distances the end point moves.
        if (distanceBetween(l.FStartPt, x) < distanceBetween(l.FEndPt, x))
            return {x, l.FEndPt};
        return {l.FStartPt, x};
    };
    return TLinesAtCrossing{x, moved(a), moved(b)};
}

TLineEnds joinedCollinearLine(const THW_Path& line, const THW_Path& touching)
{
    TPointF s = line.FStartPt;
    TPointF e = line.FEndPt;
    // The end of `line` shared with `touching` takes touching's far end; the last branch needs no
    // match. For (0,0)-(5,0) and (5,0)-(9,0) it gives (0,0)-(9,0).
    if (roundEqual(s, touching.FStartPt))
        s = touching.FEndPt;
    else if (roundEqual(s, touching.FEndPt))
        s = touching.FStartPt;
    else if (roundEqual(e, touching.FEndPt))
        e = touching.FStartPt;
    else
        e = touching.FEndPt;
    return {s, e};
}

TLineEnds curveEndsOnLines(const THW_Path& curve, const std::vector<const THW_Path*>& lines)
{
    // Equal points are left alone; each line is checked in list order against the ends as snapped
    // so far.
    const auto near = [](TPointF a, TPointF b) { return !(a == b) && distanceBetween(a, b) < 0.1f; };
    TPointF start = curve.FStartPt;
    TPointF end = curve.FEndPt;
    for (const THW_Path* l : lines) {
        if (near(start, l->FStartPt))
            start = l->FStartPt;
        else if (near(start, l->FEndPt))
            start = l->FEndPt;
        if (near(end, l->FEndPt))
            end = l->FEndPt;
        else if (near(end, l->FStartPt))
            end = l->FStartPt;
    }
    return {start, end};
}

TPointF cornerReference(const THW_Path& line, TPointF corner)
{
    // A quarter of the way in from the corner end: (0,0)-(8,0) with corner (0,0) gives (2,0).
    if (roundEqual(line.FStartPt, corner))
        return line.FStartPt + (line.FEndPt - line.FStartPt) * 0.25f;
    if (roundEqual(line.FEndPt, corner))
        return line.FEndPt + (line.FStartPt - line.FEndPt) * 0.25f;
    return line.FClickedPoint;
}

std::optional<TFillet> filletBetween(const THW_Path& first, const THW_Path& second, TPointF x, float r)
{
    const LineEq e1 = equationOf(first);
    const LineEq e2 = equationOf(second);
    std::vector<V2> centres;
    // Moving each line r to either side gives up to four crossings, the centres of the circles of
    // radius r tangent to both; parallel lines give none.
    for (const double s1 : {double(r), -double(r)})
        for (const double s2 : {double(r), -double(r)})
            if (const auto c = crossing(movedBy(e1, s1), movedBy(e2, s2)))
                centres.push_back(*c);
    if (centres.empty())
        return std::nullopt;

    // Of the four circles tangent to both lines, the one whose centre lies nearest the direction
    // halfway between those to the reference points.
    const TPointF g =
        unitVector({}, unitVector(x, cornerReference(first, x)) + unitVector(x, cornerReference(second, x)));
    V2 c = centres.front();
    double best = -1;
    for (const V2 candidate : centres) {
        const double dist = len(v2(unitVector(x, pt(candidate))) - v2(g));
        if (best < 0 || dist < best) {
            best = dist;
            c = candidate;
        }
    }
    const TPointF centre = pt(c);
    // h is the tangent length from the corner: a right angle with r = 1 has its centre at (1,1),
    // cx = √2 and h = 1. The max keeps a negative difference out of the root.
    const double cx = len(c - v2(x));
    const float h = static_cast<float>(std::sqrt(std::max(0.0, cx * cx - double(r) * r)));
    // On each line, the point h from the corner on the centre's side, and the direction to it.
    const auto tangent = [&](const THW_Path& l, TPointF& dir) {
        dir = unitVector(l.FStartPt, l.FEndPt);
        if (distanceBetween(x - h * dir, centre) < distanceBetween(x + h * dir, centre))
            dir = TPointF() - dir;
        return x + h * dir;
    };
    TFillet f;
    f.corner = x;
    f.setback = h;
    f.tangents[0] = tangent(first, f.directions[0]);
    f.tangents[1] = tangent(second, f.directions[1]);
    const TPointF t1 = f.tangents[0];
    const TPointF t2 = f.tangents[1];

    // Degrees from t1 to t2 about the centre, brought into (-180, 180]: tangents (1,0) and (0,1)
    // about (1,1) give 180 - (-90) = 270, turned into -90.
    double sweep =
        (std::atan2(double(t2.y) - c.y, double(t2.x) - c.x) - std::atan2(double(t1.y) - c.y, double(t1.x) - c.x)) *
        180 / std::numbers::pi;
    while (sweep > 180)
        sweep -= 360;
    while (sweep <= -180)
        sweep += 360;
    f.arc = std::make_unique<THW_Path>(first.FPaletteIndex, first.FColor, first.FThickness, first.FDash, -1);
    f.arc->FLayerID = first.FLayerID;
    f.arc->drawArcPath(centre, {r, r}, t1, t2, static_cast<float>(sweep));
    return f;
}

std::optional<TLineEnds> lineCutBackToFillet(const THW_Path& line, const TFillet& fillet, size_t side)
{
    const TPointF t = fillet.tangents.at(side);
    const TPointF u = fillet.directions.at(side);
    const double ts = along(line.FStartPt, fillet.corner, u);
    const double te = along(line.FEndPt, fillet.corner, u);
    // ts and te are positions along the direction from the corner to the tangent point. When the
    // farther end is not past the setback the line would vanish. For (0,0)-(10,0), corner (0,0)
    // and setback 1, te = 10 wins, giving (1,0)-(10,0).
    if (roundTo2(std::max(ts, te) - fillet.setback) <= 0)
        return std::nullopt;
    if (te > ts)
        return TLineEnds{t, line.FEndPt};
    return TLineEnds{line.FStartPt, t};
}

}  // namespace hw

#include "model/shape_cutting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"

namespace hw {

namespace {

// A split point must lie this close (mm) to the curve.
constexpr float kSplitReach = 3.0f;
// Pieces this short (mm, at two decimals) or shorter are dropped.
constexpr double kShortestLinePiece = 0.1;
constexpr double kShortestArcPiece = 0.4;
// A cut this close (mm) to a curve's end leaves nothing on that side.
constexpr float kCurveEndReach = 0.1f;
// Intersection points are looked for on the outline within this reach (mm).
constexpr float kOnOutlineReach = 0.1f;
// A notch's arms are this many times its depth long.
constexpr float kNotchArmFactor = 1.5f;

// No limit to a reach, and no distance found yet.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

TPointF lerp(TPointF a, TPointF b, float t)
{
    return a * (1 - t) + b * t;
}

std::unique_ptr<THW_Path> pieceOf(const THW_Path& s)
{
    return std::make_unique<THW_Path>(s.FPaletteIndex, s.FColor, s.FThickness, s.FDash, -1);
}

// Distances along a shape's flattened outline. A closed outline (a circle) includes the edge
// from its last point back to its first, so that walks wrap round it.
class TOutlineWalk {
public:
    TOutlineWalk(const THW_Path& s, bool closed) : intervals_(s.getIntervals(false)), closed_(closed)
    {
        if (closed_ && !intervals_.empty())
            intervals_.emplace_back(intervals_.back().bottomRight(), intervals_.front().topLeft());
        starts_.reserve(intervals_.size());
        for (const TRectF& i : intervals_) {
            starts_.push_back(length_);
            length_ += distanceBetween(i.topLeft(), i.bottomRight());
        }
    }

    double length() const { return length_; }

    // How far along the outline the point nearest `p` lies; none when that point is farther
    // than `reach`.
    std::optional<double> positionOf(TPointF p, double reach) const
    {
        std::optional<double> best;
        double bestDistance = 0;
        for (size_t i = 0; i < intervals_.size(); ++i) {
            const TPointF a = intervals_[i].topLeft();
            const TPointF d = intervals_[i].bottomRight() - a;
            const double length2 = double(d.x) * d.x + double(d.y) * d.y;
            double t = 0;
            if (length2 > 0)
                t = std::clamp(((double(p.x) - a.x) * d.x + (double(p.y) - a.y) * d.y) / length2, 0.0, 1.0);
            const double fx = a.x + t * d.x - p.x;
            const double fy = a.y + t * d.y - p.y;
            const double distance = std::hypot(fx, fy);
            if (distance <= reach && (!best || distance < bestDistance)) {
                best = starts_[i] + t * std::sqrt(length2);
                bestDistance = distance;
            }
        }
        return best;
    }

    // From `from` to `to` walking forward (direction > 0) or backward; none against the
    // direction of an open outline. On a closed outline a walk of zero goes all the way round
    // backward, so that a cut at the point cut around is behind it only once.
    std::optional<double> walk(double from, double to, int direction) const
    {
        double d = direction > 0 ? to - from : from - to;
        if (closed_) {
            d = std::fmod(d, length_);
            if (d < 0 || (d == 0 && direction < 0))
                d += length_;
            return d;
        }
        if (d < 0 || (d == 0 && direction < 0))
            return std::nullopt;
        return d;
    }

private:
    std::vector<TRectF> intervals_;
    std::vector<double> starts_;
    double length_ = 0;
    bool closed_;
};

struct TCurveCuts {
    TPointF a;       // the cut behind the point cut around
    TPointF b;       // the cut ahead of it
    double aAt = 0;  // their distances along the outline from its start
    double bAt = 0;
    bool aFound = false;  // an intersection, not the start or end point
    bool bFound = false;
};

// The cuts nearest `where` on either side along the outline; the start and end points when
// there are none. `where` is measured where it meets the outline, not at the end of the segment
// it hit, so that intersections sharing one flattened segment with it are told apart. Ties keep
// the earlier intersection.
TCurveCuts curveCuts(const THW_Path& s, const TOutlineWalk& outline, TPointF where, const std::vector<TPointF>& points)
{
    TCurveCuts cuts{s.FStartPt, s.FEndPt, 0, outline.length(), false, false};
    const double q = outline.positionOf(where, kUnbounded).value_or(0);
    double back = kUnbounded;
    double ahead = kUnbounded;
    for (const TPointF p : points) {
        const std::optional<double> at = outline.positionOf(p, kOnOutlineReach);
        if (!at)
            continue;
        if (const auto d = outline.walk(q, *at, -1); d && *d < back) {
            back = *d;
            cuts.a = p;
            cuts.aAt = *at;
            cuts.aFound = true;
        }
        if (const auto d = outline.walk(q, *at, 1); d && *d < ahead) {
            ahead = *d;
            cuts.b = p;
            cuts.bAt = *at;
            cuts.bFound = true;
        }
    }
    return cuts;
}

// The pieces left of a line cut around `where`.
std::vector<std::unique_ptr<THW_Path>> linePieces(const THW_Path& line, TPointF where,
                                                  const std::vector<TPointF>& points)
{
    const TPointF s = line.FStartPt;
    const TPointF e = line.FEndPt;
    std::vector<TPointF> startSide{s};
    std::vector<TPointF> endSide{e};
    const float reach = distanceBetween(where, s);
    const auto listed = [](const std::vector<TPointF>& list, TPointF p) {
        return std::find(list.begin(), list.end(), p) != list.end();
    };
    for (const TPointF p : points) {
        if (distanceBetween(p, s) < reach) {
            if (!listed(startSide, p))
                startSide.push_back(p);
        } else if (!listed(endSide, p)) {
            endSide.push_back(p);
        }
    }
    const auto nearest = [where](const std::vector<TPointF>& list) {
        TPointF best = list.front();
        float bestDistance = distanceBetween(best, where);
        for (const TPointF p : list) {
            if (const float d = distanceBetween(p, where); d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
        return best;
    };
    const TPointF A = nearest(startSide);
    const TPointF B = nearest(endSide);
    const float a = distanceBetween(s, A);
    const float b = distanceBetween(e, B);
    const float c = distanceBetween(s, B);
    const float d = distanceBetween(e, A);

    std::vector<std::unique_ptr<THW_Path>> pieces;
    const auto keep = [&](TPointF from, TPointF to, float length) {
        if (roundTo2(length) <= kShortestLinePiece)
            return;
        auto piece = pieceOf(line);
        piece->drawLinePath(from, to);
        pieces.push_back(std::move(piece));
    };
    if (c + d > a + b) {
        keep(s, A, a);
        keep(e, B, b);
    } else {
        keep(s, B, c);
        keep(e, A, d);
    }
    return pieces;
}

// Degrees of the direction from `centre` to `p`, y down (clockwise positive).
double angleFrom(TPointF centre, TPointF p)
{
    return std::atan2(double(p.y) - centre.y, double(p.x) - centre.x) * 180 / std::numbers::pi;
}

std::unique_ptr<THW_Path> arcPiece(const THW_Path& arc, TPointF from, TPointF to, double length)
{
    const TPointF c = arc.FCenter;
    double sweep = std::acos(std::clamp(double(cosineBetween(from - c, to - c)), -1.0, 1.0)) * 180 / std::numbers::pi;
    if (length > std::numbers::pi * arc.FWidth)
        sweep = 360 - sweep;
    if (arc.FSweepAngle < 0)
        sweep = -sweep;
    auto piece = pieceOf(arc);
    piece->drawArcPath(c, {arc.FWidth, arc.FHeight}, from, to, static_cast<float>(sweep));
    return piece;
}

std::vector<std::unique_ptr<THW_Path>> arcPieces(const THW_Path& arc, const TOutlineWalk& outline,
                                                 const TCurveCuts& cut)
{
    std::vector<std::unique_ptr<THW_Path>> pieces;
    const double before = cut.aAt;
    const double after = outline.length() - cut.bAt;
    if (roundTo2(before) > kShortestArcPiece && !roundEqual(cut.a, arc.FStartPt))
        pieces.push_back(arcPiece(arc, arc.FStartPt, cut.a, before));
    if (roundTo2(after) > kShortestArcPiece && !roundEqual(cut.b, arc.FEndPt))
        pieces.push_back(arcPiece(arc, cut.b, arc.FEndPt, after));
    return pieces;
}

// The arc of the circle that runs from a to b the other way round from the point cut around,
// which lies on the piece from a forward to b.
std::unique_ptr<THW_Path> circlePiece(const THW_Path& circle, const std::vector<TRectF>& intervals,
                                      const TCurveCuts& cut)
{
    if (roundEqual(cut.a, cut.b))
        return nullptr;
    // The way the outline runs: clockwise on screen when its signed area is positive (y down).
    double area = 0;
    for (const TRectF& i : intervals)
        area += double(i.Left) * i.Bottom - double(i.Right) * i.Top;
    const double way = area >= 0 ? 1 : -1;
    const TPointF c = circle.FCenter;
    double ahead = std::fmod(way * (angleFrom(c, cut.b) - angleFrom(c, cut.a)), 360.0);
    if (ahead < 0)
        ahead += 360;
    const auto sweep = static_cast<float>(-way * (360 - ahead));
    auto piece = pieceOf(circle);
    piece->drawArcPath(c, {circle.FWidth / 2, circle.FHeight / 2}, cut.a, cut.b, sweep);
    return piece;
}

// A curve's pieces: the first, when cut, stays in the curve itself.
TShapeCut curvePieces(const THW_Path& s, const TCurveCuts& cut)
{
    TShapeCut out;
    const bool innerA = distanceBetween(cut.a, s.FStartPt) >= kCurveEndReach;
    const bool innerB = distanceBetween(cut.b, s.FEndPt) >= kCurveEndReach;
    std::optional<TBezierHalves> atA = innerA ? splitBezierCurve(controlPolygon(s), cut.a) : std::nullopt;
    std::optional<TBezierHalves> atB;
    if (atA) {
        if (innerB)
            atB = splitBezierCurve(atA->second, cut.b);
    } else if (innerB) {
        atB = splitBezierCurve(controlPolygon(s), cut.b);
    }
    if (atB)
        out.pieces.push_back(bezierPieceOf(s, atB->second));
    if (atA)
        out.keptCurve = atA->first;
    return out;
}

}  // namespace

TBezierPoints controlPolygon(const THW_Path& curve)
{
    return {curve.FStartPt, curve.FBezierCp1, curve.FBezierCp2, curve.FEndPt};
}

void setBezier(THW_Path& shape, const TBezierPoints& curve)
{
    shape.drawBezierPath(curve[0], curve[1], curve[2], curve[3]);
}

std::unique_ptr<THW_Path> bezierPieceOf(const THW_Path& shape, const TBezierPoints& curve)
{
    auto piece = pieceOf(shape);
    setBezier(*piece, curve);
    return piece;
}

std::vector<TPointF> intersectionPointsOf(const TIntersections& all, const THW_Path& shape)
{
    std::vector<TPointF> points;
    for (const TIntersection* ict : all.intersectionsOf(&shape))
        points.push_back(ict->FPoint);
    return points;
}

std::optional<TShapeCut> cutAwayPieceAt(const THW_Path& s, TPointF where, const std::vector<TPointF>& cuts)
{
    switch (s.FShapeType) {
    case TShapeKind::Line:
        return TShapeCut{linePieces(s, where, cuts), std::nullopt};
    case TShapeKind::Arc: {
        const TOutlineWalk outline(s, false);
        return TShapeCut{arcPieces(s, outline, curveCuts(s, outline, where, cuts)), std::nullopt};
    }
    case TShapeKind::Ellipse: {
        // An oval is not cut: its pieces would not be circular arcs.
        if (s.FWidth != s.FHeight)
            return std::nullopt;
        // Without two crossings nothing but the whole circle lies between the cuts: it goes, as a
        // line, arc or curve without crossings does.
        const TOutlineWalk outline(s, true);
        const TCurveCuts cut = curveCuts(s, outline, where, cuts);
        TShapeCut out;
        if (cut.aFound && cut.bFound)
            if (auto piece = circlePiece(s, s.getIntervals(false), cut))
                out.pieces.push_back(std::move(piece));
        return out;
    }
    case TShapeKind::Bezier: {
        const TOutlineWalk outline(s, false);
        return curvePieces(s, curveCuts(s, outline, where, cuts));
    }
    case TShapeKind::Dot:
    case TShapeKind::Hole:
    case TShapeKind::Text:
    case TShapeKind::Other:
        break;
    }
    return std::nullopt;
}

std::optional<TBezierHalves> splitBezierCurve(const TBezierPoints& curve, TPointF pt)
{
    const auto [start, cp1, cp2, end] = curve;
    const BezierSample nearest = nearestBezierSample({start, cp1, cp2, end}, pt);
    const TPointF P = nearest.point;
    if (distanceBetween(P, pt) > kSplitReach || roundEqual(P, start) || roundEqual(P, end))
        return std::nullopt;
    const auto t = static_cast<float>(nearest.t);
    const TPointF q0 = lerp(start, cp1, t);
    const TPointF r0 = start * ((1 - t) * (1 - t)) + cp1 * (2 * t * (1 - t)) + cp2 * (t * t);
    return TBezierHalves{{start, q0, r0, P}, {P, P + (P - r0) * ((1 - t) / t), lerp(cp2, end, t), end}};
}

TNotchGeometry notchGeometry(TPointF first, TPointF towards, float depth, float angleDegrees)
{
    TNotchGeometry g;
    g.first = first;
    // From the tip's side towards the edge.
    const TPointF along = roundEqual(towards, first) ? TPointF(-1, 0) : unitVector(towards, first);
    g.arm1 = rotateDirection(along, angleDegrees / 2);
    g.arm2 = rotateDirection(along, -angleDegrees / 2);
    g.tip = first - along * depth;
    g.armEnd1 = g.tip + g.arm1 * (kNotchArmFactor * depth);
    g.armEnd2 = g.tip + g.arm2 * (kNotchArmFactor * depth);
    return g;
}

}  // namespace hw

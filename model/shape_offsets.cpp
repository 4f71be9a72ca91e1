#include "model/shape_offsets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/vector2d.h"

namespace hw {

namespace {

// Below this a leg or a derivative counts as having no direction.
constexpr double kNoLength = 1e-9;

using Cubic = std::array<V2, 4>;

// The normal (B'.y, -B'.x) / |B'| of the cubic at t = 0 or 1. Where the derivative vanishes (a
// control point on its end point) the direction of the curve there is taken from the next point
// that differs.
V2 endNormal(const Cubic& p, bool atEnd)
{
    V2 d = atEnd ? 3.0 * (p[3] - p[2]) : 3.0 * (p[1] - p[0]);
    if (len(d) < kNoLength)
        d = atEnd ? p[3] - p[1] : p[2] - p[0];
    if (len(d) < kNoLength)
        d = p[3] - p[0];
    const double l = len(d);
    if (l < kNoLength)
        return {};
    return {d.y / l, -d.x / l};
}

// Crossing of the line through a with direction da and the line through b with direction db.
std::optional<V2> crossLines(V2 a, V2 da, V2 b, V2 db)
{
    const double den = cross(da, db);
    if (len(da) < kNoLength || len(db) < kNoLength || std::fabs(den) < 1e-12 * len(da) * len(db))
        return std::nullopt;
    const double t = cross(b - a, db) / den;
    return a + t * da;
}

// The control polygon moved by k: the end points along their normals, each control point where
// its end leg, moved with its end point, crosses the middle leg moved by k along its own normal.
// Where two legs are parallel (a straight curve, or a control point on its end point) there is no
// crossing, and the control point moves with its end point instead, which is exact for the
// straight case.
Cubic offsetPolygon(const Cubic& p, double k)
{
    const V2 n0 = endNormal(p, false);
    const V2 n1 = endNormal(p, true);
    const V2 s = p[0] + k * n0;
    const V2 e = p[3] + k * n1;
    const V2 mid = p[2] - p[1];
    std::optional<V2> c1, c2;
    if (len(mid) >= kNoLength) {
        const V2 nm{mid.y / len(mid), -mid.x / len(mid)};
        const V2 through = p[1] + k * nm;
        c1 = crossLines(s, p[1] - p[0], through, mid);
        c2 = crossLines(e, p[2] - p[3], through, mid);
    }
    return {s, c1.value_or(p[1] + k * n0), c2.value_or(p[2] + k * n1), e};
}

V2 cubicAt(const Cubic& p, double t)
{
    const double u = 1 - t;
    return (u * u * u) * p[0] + (3 * u * u * t) * p[1] + (3 * u * t * t) * p[2] + (t * t * t) * p[3];
}

// De Casteljau's halves at t = 0.5.
std::pair<Cubic, Cubic> halves(const Cubic& p)
{
    const V2 a = 0.5 * (p[0] + p[1]);
    const V2 b = 0.5 * (p[1] + p[2]);
    const V2 c = 0.5 * (p[2] + p[3]);
    const V2 ab = 0.5 * (a + b);
    const V2 bc = 0.5 * (b + c);
    const V2 mid = 0.5 * (ab + bc);
    return {{p[0], a, ab, mid}, {mid, bc, c, p[3]}};
}

// Distance from q to the cubic: the nearest of a few samples, refined by ternary search.
double distanceToCubic(const Cubic& p, V2 q)
{
    constexpr int kSamples = 32;
    int best = 0;
    double bestD = len(q - p[0]);
    for (int i = 1; i <= kSamples; ++i) {
        const double d = len(q - cubicAt(p, double(i) / kSamples));
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    double lo = std::max(0.0, double(best - 1) / kSamples);
    double hi = std::min(1.0, double(best + 1) / kSamples);
    for (int i = 0; i < 40; ++i) {
        const double m1 = lo + (hi - lo) / 3;
        const double m2 = hi - (hi - lo) / 3;
        if (len(q - cubicAt(p, m1)) < len(q - cubicAt(p, m2)))
            hi = m2;
        else
            lo = m1;
    }
    return std::min(bestD, len(q - cubicAt(p, (lo + hi) / 2)));
}

// How far points along the copy stray from lying d from the piece it was made from.
double offsetError(const Cubic& piece, const Cubic& copy, double d)
{
    constexpr int kSamples = 16;
    double worst = 0;
    for (int i = 1; i <= kSamples; ++i)
        worst = std::max(worst, std::fabs(distanceToCubic(piece, cubicAt(copy, double(i) / (kSamples + 1))) - d));
    return worst;
}

// Leather is cut along the copy, so it has to keep well within 0.05 mm of the distance.
constexpr double kOffsetTolerance = 0.01;
// A copy that never settles (the curve turns tighter than the distance, so its true offset folds
// over itself) stops at 2^8 pieces.
constexpr int kMaxSplits = 8;

// The offset of a cubic is not a cubic, so one moved control polygon can only approximate it, and
// the deeper the curve bends the worse. Where it strays too far the curve is halved and each half
// moved on its own: the copies, in order, meet end to end.
void offsetPieces(const Cubic& p, double k, int depth, std::vector<Cubic>& out)
{
    const Cubic copy = offsetPolygon(p, k);
    if (depth >= kMaxSplits || offsetError(p, copy, std::fabs(k)) <= kOffsetTolerance) {
        out.push_back(copy);
        return;
    }
    const auto [first, second] = halves(p);
    offsetPieces(first, k, depth + 1, out);
    offsetPieces(second, k, depth + 1, out);
}

std::unique_ptr<THW_Path> blankLike(const THW_Path& shape)
{
    auto out = std::make_unique<THW_Path>(shape.FPaletteIndex, shape.FColor, shape.FThickness, shape.FDash, -1);
    out->FLayerID = shape.FLayerID;
    return out;
}

std::unique_ptr<THW_Path> offsetLine(const THW_Path& line, float d, TPointF m)
{
    const TPointF s = line.FStartPt;
    const TPointF e = line.FEndPt;
    const auto moved = [&](TPointF p) -> TPointF {
        if (roundTo2(s.x) == roundTo2(e.x))
            return {p.x + (m.x >= s.x ? d : -d), p.y};
        if (roundTo2(s.y) == roundTo2(e.y))
            return {p.x, p.y + (m.y >= s.y ? d : -d)};
        const double slope = (double(e.y) - s.y) / (double(e.x) - s.x);
        const double l = -1 / slope;
        const double nl = std::sqrt(l * l + 1);
        const V2 n{1 / nl, l / nl};
        const V2 plus = v2(p) + double(d) * n;
        const V2 minus = v2(p) - double(d) * n;
        return len(plus - v2(m)) < len(minus - v2(m)) ? pt(plus) : pt(minus);
    };
    auto out = blankLike(line);
    out->drawLinePath(moved(s), moved(e));
    return out;
}

std::vector<std::unique_ptr<THW_Path>> offsetBezier(const THW_Path& curve, float d, TPointF m)
{
    const Cubic p = {v2(curve.FStartPt), v2(curve.FBezierCp1), v2(curve.FBezierCp2), v2(curve.FEndPt)};
    std::vector<std::unique_ptr<THW_Path>> out;
    const auto add = [&](V2 a, V2 b, V2 c, V2 e) {
        out.push_back(blankLike(curve));
        out.back()->drawBezierPath(pt(a), pt(b), pt(c), pt(e));
    };
    const auto allEqual = [&](auto coordinate) {
        return std::all_of(p.begin(), p.end(), [&](V2 q) { return coordinate(q) == coordinate(p[0]); });
    };
    std::optional<V2> shift;
    if (allEqual([](V2 q) { return q.x; }))
        shift = V2{m.x > p[0].x ? d : -d, 0};
    else if (allEqual([](V2 q) { return q.y; }))
        shift = V2{0, m.y > p[0].y ? d : -d};
    if (shift) {
        add(p[0] + *shift, p[1] + *shift, p[2] + *shift, p[3] + *shift);
        return out;
    }
    // The side of m is the side of the curve point nearest to it. Comparing how near the moved
    // end points lie would put the copy of an arch inside it for an m just above its middle;
    // that comparison only decides for an m on the curve itself.
    TPointF nearest;
    const double t = curve.findNearestBezierT(m, nearest);
    const double u = 1 - t;
    const V2 tangent =
        (-3 * u * u) * p[0] + (9 * t * t - 12 * t + 3) * p[1] + (6 * t - 9 * t * t) * p[2] + (3 * t * t) * p[3];
    const V2 away = v2(m) - v2(nearest);
    const double side = cross(away, tangent);
    const bool onSide = len(tangent) > kNoLength && std::fabs(side) > 1e-6 * len(tangent);
    double bestK = 0;
    double bestSum = 0;
    for (const double k : {-double(d), double(d)}) {
        const Cubic c = offsetPolygon(p, k);
        const V2 v = p[0] + k * endNormal(c, false);
        const V2 w = p[3] + k * endNormal(c, true);
        const double sum = len(v - v2(m)) + len(w - v2(m));
        if (onSide ? (side > 0) == (k > 0) : (k < 0 || sum < bestSum)) {
            bestK = k;
            bestSum = sum;
            if (onSide)
                break;
        }
    }
    // Every piece goes to the side chosen for the whole curve: halves run the same way, so the
    // same k moves them all to the same side.
    std::vector<Cubic> pieces;
    offsetPieces(p, bestK, 0, pieces);
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Neighbours' ends differ only by rounding; sharing one point makes them meet exactly.
        if (i > 0)
            pieces[i][0] = pieces[i - 1][3];
        add(pieces[i][0], pieces[i][1], pieces[i][2], pieces[i][3]);
    }
    return out;
}

std::unique_ptr<THW_Path> offsetArc(const THW_Path& arc, float d, TPointF m)
{
    // Outwards when m lies beyond the arc: the ray from the centre to m meets it.
    auto arcCopy = arc.createCopy();
    THW_Path ray(0, 0, 1, TStrokeDash::Solid, -1);
    ray.drawLinePath(arc.FCenter, m);
    const float k = calcPairIntersections(&ray, arcCopy.get()).empty() ? -d : d;
    const TPointF radius(arc.FWidth + k, arc.FHeight + k);
    // A radius that would pass through zero turns the arc inside out: nothing is made.
    if (roundTo2(radius.x) <= 0 || roundTo2(radius.y) <= 0)
        return nullptr;
    const TPointF c = arc.FCenter;
    auto out = blankLike(arc);
    out->drawArcPath(c, radius, arc.FStartPt + k * unitVector(c, arc.FStartPt),
                     arc.FEndPt + k * unitVector(c, arc.FEndPt), arc.FSweepAngle);
    return out;
}

std::unique_ptr<THW_Path> offsetEllipse(const THW_Path& ellipse, float d, TPointF m)
{
    const float r = distanceBetween(m, ellipse.FCenter);
    const float k = r > ellipse.FWidth / 2 ? d : -d;
    const float width = ellipse.FWidth + 2 * k;
    const float height = ellipse.FHeight + 2 * k;
    if (roundTo2(width) <= 0 || roundTo2(height) <= 0)
        return nullptr;
    auto out = blankLike(ellipse);
    out->drawEllipsePath(ellipse.FCenter, width, height);
    return out;
}

}  // namespace

std::vector<std::unique_ptr<THW_Path>> offsetShape(const THW_Path& shape, float d, TPointF m)
{
    std::unique_ptr<THW_Path> one;
    switch (shape.FShapeType) {
    case TShapeKind::Line:
        one = offsetLine(shape, d, m);
        break;
    case TShapeKind::Bezier:
        return offsetBezier(shape, d, m);
    case TShapeKind::Arc:
        one = offsetArc(shape, d, m);
        break;
    case TShapeKind::Ellipse:
        one = offsetEllipse(shape, d, m);
        break;
    case TShapeKind::Dot:
    case TShapeKind::Hole:
    case TShapeKind::Text:
    case TShapeKind::Other:
        break;
    }
    std::vector<std::unique_ptr<THW_Path>> out;
    if (one)
        out.push_back(std::move(one));
    return out;
}

}  // namespace hw

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

#include "model/geometry.h"
#include "model/hw_path.h"

namespace hw {

namespace {

constexpr float kIntervalFlatness = 0.25f;
constexpr float kOnPathThreshold = 0.1f;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

float intervalLength(const TRectF& interval)
{
    return distanceBetween(interval.topLeft(), interval.bottomRight());
}

// The interval rp lies on: within threshold of its line and no farther from either end than the
// interval is long (at 2 decimals). The nearest end decides between candidates, the first wins
// ties.
std::optional<int> intervalUnder(const std::vector<TRectF>& intervals, TPointF rp, float threshold)
{
    std::optional<int> found;
    float foundNearness = 0;
    for (size_t i = 0; i < intervals.size(); ++i) {
        const TPointF a = intervals[i].topLeft();
        const TPointF b = intervals[i].bottomRight();
        const float length = distanceBetween(a, b);
        if (length == 0)
            continue;
        const float d1 = distanceBetween(a, rp);
        const float d2 = distanceBetween(b, rp);
        const double roundedLength = roundTo2(length);
        if (roundedLength < roundTo2(d1) || roundedLength < roundTo2(d2))
            continue;
        if (!(heightOverBase(length, d2, d1) < threshold))
            continue;
        const float nearness = std::min(d1, d2);
        if (!found || nearness < foundNearness) {
            found = static_cast<int>(i);
            foundNearness = nearness;
        }
    }
    return found;
}

// Into [-180, 180], the range drawArcPath gives start angles in.
float normalizedDegrees(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a > 180)
        a -= 360;
    else if (a < -180)
        a += 360;
    return static_cast<float>(a);
}

}  // namespace

std::vector<TRectF> THW_Path::getIntervals(bool DoReverse) const
{
    // The string form holds 15 significant digits, enough to give back every single-precision
    // point unchanged, so a direct copy flattens to the same outline without the text detour.
    TPathData outline = FData;
    outline.Flatten(kIntervalFlatness);

    std::vector<TRectF> intervals;
    intervals.reserve(outline.points().size());
    TPointF current;
    for (const TPathPoint& p : outline.points()) {
        switch (p.Kind) {
        case TPathPointKind::MoveTo:
            current = p.Point;
            break;
        case TPathPointKind::LineTo:
        case TPathPointKind::CurveTo:  // an unfinished curve that flattening left as a straight step
            intervals.emplace_back(current, p.Point);
            current = p.Point;
            break;
        case TPathPointKind::Close:
            // No interval, but the pen is back at the start of the figure for whatever follows.
            current = p.Point;
            break;
        }
    }

    if (DoReverse) {
        std::reverse(intervals.begin(), intervals.end());
        for (TRectF& interval : intervals)
            interval = TRectF(interval.bottomRight(), interval.topLeft());
    }
    return intervals;
}

double THW_Path::calcTotalLength() const
{
    double total = 0;
    for (const TRectF& interval : getIntervals(false))
        total += intervalLength(interval);
    return total;
}

double THW_Path::calcLengthBetween(int fromIndex, int toIndex, int direction) const
{
    const std::vector<TRectF> intervals = getIntervals(false);
    const int count = static_cast<int>(intervals.size());
    // An index off the outline would never be reached and the walk would not end.
    if (fromIndex < 0 || fromIndex >= count || toIndex < 0 || toIndex >= count)
        return kNaN;
    const auto lengthOf = [&intervals](int i) { return double(intervalLength(intervals[static_cast<size_t>(i)])); };

    // Only the sign counts: a larger step could jump over toIndex for ever.
    const int step = direction > 0 ? 1 : (direction < 0 ? -1 : 0);
    if (step == 0)
        return fromIndex == toIndex ? lengthOf(fromIndex) : kNaN;
    const bool wrapsRound = FShapeType == TShapeKind::Ellipse;
    if (!wrapsRound && (toIndex - fromIndex) * step < 0)
        return kNaN;

    double total = 0;
    for (int i = fromIndex;; i += step) {
        if (i < 0 || i >= count)
            i = step > 0 ? 0 : count - 1;
        total += lengthOf(i);
        if (i == toIndex)
            return total;
    }
}

double THW_Path::calcLengthFromAPoint(TPointF fromPt, int direction) const
{
    const std::vector<TRectF> intervals = getIntervals(false);
    const std::optional<int> under = intervalUnder(intervals, fromPt, kOnPathThreshold);
    if (!under)
        return 0;
    const auto idx = static_cast<size_t>(*under);
    double total = 0;
    if (direction > 0) {
        total = distanceBetween(fromPt, intervals[idx].bottomRight());
        for (size_t i = idx + 1; i < intervals.size(); ++i)
            total += intervalLength(intervals[i]);
    } else {
        total = distanceBetween(fromPt, intervals[idx].topLeft());
        for (size_t i = 0; i < idx; ++i)
            total += intervalLength(intervals[i]);
    }
    return total;
}

bool THW_Path::isOnPath(TPointF rp, int& intervalIdx, float Threshold) const
{
    const std::optional<int> under = intervalUnder(getIntervals(false), rp, Threshold);
    intervalIdx = under.value_or(-1);
    return under.has_value();
}

bool THW_Path::inRange(TPointF rsp, TPointF rep, bool AllowPartial)
{
    const TRectF r = TRectF(rsp, rep).normalized();
    // An empty outline's boundary is its start-end rectangle, which may run either way.
    const TRectF b = getBoundary(false).normalized();
    if (!AllowPartial)
        return b.Left >= r.Left && b.Right <= r.Right && b.Top >= r.Top && b.Bottom <= r.Bottom;
    if (FShapeType == TShapeKind::Hole) {
        return r.contains(b.topLeft()) || r.contains({b.Right, b.Top}) || r.contains(b.bottomRight()) ||
               r.contains({b.Left, b.Bottom});
    }
    // Deliberately generous: the renderer only needs to skip what is surely out of sight.
    const bool xOverlap = b.Left <= r.Right && b.Right >= r.Left;
    const bool yOverlap = b.Top <= r.Bottom && b.Bottom >= r.Top;
    return xOverlap || yOverlap;
}

bool THW_Path::isAPointInsideShape(TPointF pt)
{
    return getBoundary(false).normalized().contains(pt);
}

bool THW_Path::doesItIntersectWith(THW_Path& tp)
{
    constexpr float kNearEnough = 0.01f;
    const TRectF a = getBoundary(false).normalized();
    const TRectF b = tp.getBoundary(false).normalized();
    const float gapX = std::max(a.Left, b.Left) - std::min(a.Right, b.Right);
    const float gapY = std::max(a.Top, b.Top) - std::min(a.Bottom, b.Bottom);
    return gapX <= kNearEnough && gapY <= kNearEnough;
}

bool THW_Path::calcCrossPointWith(const THW_Path& line2, TPointF& pt) const
{
    const double a1 = FLine_param_a;
    const double b1 = FLine_param_b;
    const double a2 = line2.FLine_param_a;
    const double b2 = line2.FLine_param_b;
    if ((FIsHorizontalLine && line2.FIsHorizontalLine) || (FIsVerticalLine && line2.FIsVerticalLine) ||
        roundTo2(a2 - a1) == 0)
        return false;

    double x = 0;
    double y = 0;
    if (line2.FIsHorizontalLine) {
        y = b2;
        x = FIsVerticalLine ? double(FStartPt.x) : (b2 - b1) / a1;
    } else if (line2.FIsVerticalLine) {
        x = line2.FStartPt.x;
        y = a1 * x + b1;
    } else if (FIsHorizontalLine) {
        y = b1;
        x = (b1 - b2) / a2;
    } else if (FIsVerticalLine) {
        x = FStartPt.x;
        y = a2 * x + b2;
    } else {
        x = (b2 - b1) / (a1 - a2);
        y = a1 * x + b1;
    }
    pt = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

double THW_Path::findNearestBezierT(TPointF pt, TPointF& ActualPt) const
{
    const BezierSample s = nearestBezierSample({FStartPt, FBezierCp1, FBezierCp2, FEndPt}, pt);
    ActualPt = s.point;
    return s.t;
}

bool THW_Path::convertArcToBezier()
{
    if (FShapeType != TShapeKind::Arc || !(std::fabs(FSweepAngle) <= 180))
        return false;

    const double sweepRadians = std::fabs(double(FSweepAngle)) * std::numbers::pi / 180;
    const auto handle = static_cast<float>(4.0 / 3.0 * std::tan(sweepRadians / 4) * FWidth);
    const TPointF start = FStartPt;
    const TPointF end = FEndPt;
    const TPointF centre = FCenter;

    // m points from the centre towards the middle of the arc. At half a turn the two radii
    // cancel, and m is then the tangent at both ends.
    const bool halfTurn = std::fabs(FSweepAngle) == 180;
    const TPointF m = halfTurn ? rotateDirection(start - centre, FSweepAngle > 0 ? 90.0f : -90.0f)
                               : unitVector(centre, end) + unitVector(centre, start);
    const TPointF towardsMiddle = centre + m;
    const auto tangentAt = [&](TPointF p) {
        if (halfTurn)
            return m;
        const TPointF t = rotateDirection(unitVector(centre, p), 90);
        const TPointF minusT{-t.x, -t.y};
        return distanceBetween(p + t, towardsMiddle) < distanceBetween(p + minusT, towardsMiddle) ? t : minusT;
    };

    drawBezierPath(start, start + handle * tangentAt(start), end + handle * tangentAt(end), end);
    return true;
}

std::vector<std::unique_ptr<THW_Path>> THW_Path::splitArc()
{
    std::vector<std::unique_ptr<THW_Path>> pieces;
    // Also refuses a NaN or infinite sweep read from a damaged file.
    if (FShapeType != TShapeKind::Arc || !(std::fabs(FSweepAngle) > 90) || !std::isfinite(FSweepAngle))
        return pieces;

    const int count = static_cast<int>(std::trunc(std::fabs(FSweepAngle) / 90)) + 1;
    const float w = FSweepAngle / static_cast<float>(count);
    const TPointF centre = FCenter;
    const TPointF radius{FWidth, FHeight};
    const TPointF end = FEndPt;
    TPointF start = FStartPt;
    // Counted rather than "while the rest exceeds 90": rounding of the remaining sweep could
    // otherwise cut one more sliver.
    for (int i = 0; i < count - 1; ++i) {
        std::unique_ptr<THW_Path> piece = createCopy();
        const TPointF pieceEnd = rotatePointAround(start, centre, w);
        piece->drawArcPath(centre, radius, start, pieceEnd, w);
        pieces.push_back(std::move(piece));
        start = pieceEnd;
    }
    drawArcPath(centre, radius, start, end, w);
    return pieces;
}

bool THW_Path::reversePath()
{
    if (!isOpenCurve(FShapeType))
        return true;

    bool complete = true;
    const std::vector<TPathPoint>& points = FData.points();
    if (!points.empty()) {
        TPathData reversed;
        reversed.reserve(points.size());
        TPointF lastAdded = points.back().Point;
        reversed.MoveTo(lastAdded);
        for (size_t i = points.size() - 1; i-- > 0;) {
            // Only straight steps can be walked backwards point by point.
            if (points[i + 1].Kind != TPathPointKind::LineTo) {
                complete = false;
                break;
            }
            if (!(points[i].Point == lastAdded)) {
                lastAdded = points[i].Point;
                reversed.LineTo(lastAdded);
            }
        }
        FData = std::move(reversed);
    }

    std::swap(FStartPt, FEndPt);
    std::swap(FBezierCp1, FBezierCp2);
    if (FShapeType == TShapeKind::Arc) {
        // The outline now begins where the old sweep ended; a stale start angle would be saved
        // with the shape.
        FStartAngle = normalizedDegrees(double(FStartAngle) + FSweepAngle);
    }
    FSweepAngle = -FSweepAngle;
    if (FShapeType == TShapeKind::Line)
        calcLineParam();  // b follows the start point
    resetBoundary();
    if (!complete) {
        // Half an outline would be saved with the shape: draw it anew from the reversed
        // defining points instead.
        if (FShapeType == TShapeKind::Line)
            drawLinePath(FStartPt, FEndPt);
        else if (FShapeType == TShapeKind::Bezier)
            drawBezierPath(FStartPt, FBezierCp1, FBezierCp2, FEndPt);
        else
            drawArcPath(FCenter, {FWidth, FHeight}, FStartPt, FEndPt, FSweepAngle);
    }
    return complete;
}

bool THW_Path::getFirstTwoPoints(TPointF& pt1, TPointF& pt2) const
{
    pt1 = {};
    for (const TPathPoint& p : FData.points()) {
        if (p.Kind == TPathPointKind::MoveTo) {
            pt1 = p.Point;
        } else if (!(p.Point == pt1)) {
            pt2 = p.Point;
            return true;
        }
    }
    return false;
}

TPointF THW_Path::calcCenter()
{
    const TPointF c = getBoundary(false).normalized().center();
    FData.Translate(-c.x, -c.y);
    // The cached boundary described the outline before the move.
    resetBoundary();
    return {};
}

}  // namespace hw
